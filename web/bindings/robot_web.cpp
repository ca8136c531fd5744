// The page's view of the engine: one task value held here (a task file's TTask), and the solve
// run, the analysis, the step run, the exam-text translation, task files and the picture
// reader's core over it. Every rule stays in engine/, taskfile/ and fieldimage/; this file only
// moves values between them and JavaScript. Text crosses as UTF-8 strings; cells as addresses
// ("a6"); nothing thrown here reaches JavaScript: every failure is a result with its message.
#include "robot_web.h"

#include "robot_directions.h"
#include "robot_exam.h"
#include "robot_explain.h"
#include "robot_field_image.h"
#include "robot_labels.h"
#include "robot_step.h"
#include "robot_task_rules.h"
#include "robot_taskfile.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace robot::web {

namespace {

std::string U8(std::u16string_view s) {
    return ToUtf8(s);
}

Text U16(std::string_view s) {
    return FromUtf8(s);
}

Text Address(char16_t Col, int Row) {
    return CellAddress(Col, Row);
}

} // namespace

// No step run exists yet, so NextStep gives an empty view until StartStep succeeds.
TWebTask::TWebTask() : FTask(DefaultTask(6, 6)) {}

// Sizes out of range are pulled in without a report: SetSize(1, 12) gives a field 2 wide and 9
// high. The upper bound keeps a row to one digit, and the two-character cell addresses used
// throughout this code depend on that.
void TWebTask::SetSize(int W, int H) {
    FTask.SetSize(std::clamp(W, 2, 9), std::clamp(H, 2, 9));
}

std::vector<std::string> TWebTask::Walls() const {
    std::vector<std::string> walls;
    for (const Text& w : FTask.Walls)
        walls.push_back(U8(w));
    return walls;
}

// A wall is two cell addresses in a row, and the same wall can be named from either of its cells,
// so both orders count as a match.
bool TWebTask::HasWall(const std::string& Record) const {
    const Text r = LowerCase(U16(Record));
    return std::any_of(FTask.Walls.begin(), FTask.Walls.end(), [&](const Text& w) {
        // For "B1A1" the lower-case form is "b1a1" and the swapped one "a1b1". The length test has
        // to come first, because substr(2) throws on a text shorter than two characters.
        return SameText(w, r) || (r.size() == 4 && SameText(w, r.substr(2) + r.substr(0, 2)));
    });
}

bool TWebTask::ToggleWall(const std::string& Record) {
    return FTask.ToggleWall(U16(Record));
}

void TWebTask::SetWalls(const std::vector<std::string>& Records) {
    TStrings walls;
    for (const std::string& r : Records)
        walls.push_back(U16(r));
    FTask.SetWalls(walls);
}

std::string TWebTask::Target() const {
    return U8(Address(FTask.TargetCol, FTask.TargetRow));
}

// The cell is checked against the current size, so a caller that changes both sets the size first.
// CheckCell writes to locals, which leaves the old target in place when the cell is refused.
bool TWebTask::SetTarget(const std::string& Cell) {
    char16_t col = 0;
    int row = 0;
    if (CheckCell(Cell, FTask.W, FTask.H, col, row) != TCellFault::cfNone)
        return false;
    FTask.TargetCol = col;
    FTask.TargetRow = row;
    return true;
}

std::vector<std::string> TWebTask::Program2013() const {
    std::vector<std::string> lines;
    for (const Text& l : FTask.Program2013)
        lines.push_back(U8(l));
    return lines;
}

// The lines are stored unparsed. A syntax error comes out later, when the task is solved or
// prepared for analysis or stepping.
void TWebTask::SetProgram2013(const std::vector<std::string>& Lines) {
    FTask.Program2013.clear();
    for (const std::string& l : Lines)
        FTask.Program2013.push_back(U16(l));
}

// Flattens the pairs in program order: (0, 1), (2, 3) becomes 0, 1, 2, 3.
std::vector<int> TWebTask::Pairs2011() const {
    std::vector<int> pairs;
    for (const auto& [side, move] : FTask.Program2011) {
        pairs.push_back(side);
        pairs.push_back(move);
    }
    return pairs;
}

// K picks one of the four loops; Side and Move are direction numbers 0 to 3. If one value is out
// of range the whole call is ignored, with no report to the caller.
void TWebTask::SetPair(int K, int Side, int Move) {
    if (K < 0 || K > 3 || Side < 0 || Side > 3 || Move < 0 || Move > 3)
        return;
    FTask.Program2011[static_cast<std::size_t>(K)] = {Side, Move};
}

std::string TWebTask::ToJson() const {
    return WriteTask(FTask);
}

// Returns an empty string on success, otherwise the error message.
std::string TWebTask::Load(const std::string& Bytes) {
    try {
        // ReadTask throws before the assignment takes place, so a file that cannot be read leaves
        // the current task as it was.
        FTask = ReadTask(Bytes);
        // The argument is a copy, so SetWalls does not read from the very list it is replacing.
        FTask.SetWalls(TStrings(FTask.Walls)); // lower case, as the window takes a file's walls
        return {};
    } catch (const ETaskFileError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Works on a new engine each time, so nothing is carried over from an earlier solve and the task
// itself stays unchanged.
TSolveResult TWebTask::Solve() const {
    TSolveResult r;
    TRobotEngine engine;
    try {
        r.Count = SolveProblem(engine, ProblemOf(FTask));
        // Reached only when SolveProblem has returned without throwing.
        r.Ok = true;
    } catch (const ESyntaxError& e) {
        // Of the three handlers only this one has a line number to report, so Syntax tells the
        // page that ErrorLine means something. The general handler has to stay last, or it would
        // take the exceptions that derive from std::exception before the specific ones are tried.
        r.Error = "Ошибка: " + U8(e.Message());
        r.ErrorLine = e.Line();
        r.Syntax = true;
    } catch (const EInOutError& e) {
        r.Error = "Ошибка: " + U8(e.Message());
    } catch (const std::exception& e) {
        r.Error = "Ошибка: " + std::string(e.what());
    }
    // Placed after the handlers on purpose: whatever the engine had collected before an error
    // still reaches the page.
    for (const Text& entry : engine.Results)
        r.Results.push_back(U8(entry));
    return r;
}

// The same solve as Solve but without converting results or messages to UTF-8; -1 stands for any
// failure.
int TWebTask::SolveCount() const {
    TRobotEngine engine;
    try {
        return SolveProblem(engine, ProblemOf(FTask));
    } catch (const std::exception&) {
        return -1;
    }
}

// The common first step of Analyse, WhatIf and StartStep. On failure it returns false and fills
// Error; ErrorLine is written for a syntax error alone, so callers have to give it a starting
// value.
bool TWebTask::PrepareEngine(TRobotEngine& Engine, std::string& Error, int& ErrorLine) const {
    try {
        PrepareProblem(Engine, ProblemOf(FTask));
        return true;
    } catch (const ESyntaxError& e) {
        Error = "Ошибка: " + U8(e.Message());
        ErrorLine = e.Line();
    } catch (const std::exception& e) {
        Error = "Ошибка: " + std::string(e.what());
    }
    return false;
}

namespace {

// Turns an engine outcome into cell lists the page can draw: Path is the way up to the end or to
// the start of the loop, and Cycle is the loop itself. Is2013 and H are parameters because a step
// run passes the values stored at its start, not the task's present ones.
TCellView ViewOf(const TCellOutcome& o, bool Is2013, int H) {
    TCellView v;
    v.Cell = U8(Address(o.StartCol, o.StartRow));
    v.Kind = static_cast<int>(o.Kind);
    v.Sentence = U8(DescribeOutcomeInLabels(o, Is2013, H));
    // o.Path holds the cells after the moves, so the start cell is put in front.
    const Text path = Address(o.StartCol, o.StartRow) + o.Path;
    // Each cell takes two characters. With CycleStartMoves at 3 the cut falls at 2 + 2 * 3 = 8
    // characters: the start cell and three more, with the repeated part left to Cycle. The max
    // keeps a negative number from turning into a huge unsigned length. For other outcomes npos
    // keeps the whole path.
    const std::size_t lead = o.Kind == okLoops
                                 ? 2 + 2 * static_cast<std::size_t>(std::max(0, o.CycleStartMoves))
                                 : Text::npos;
    for (const TCellAddress& c : PathCells(path.substr(0, lead)))
        v.Path.push_back(U8(Address(c.Col, c.Row)));
    for (const TCellAddress& c : PathCells(CyclePath(o)))
        v.Cycle.push_back(U8(Address(c.Col, c.Row)));
    return v;
}

} // namespace

TAnalysisResult TWebTask::Analyse() const {
    TAnalysisResult r;
    TRobotEngine engine;
    // A task that cannot be prepared comes back with its message and no cells.
    if (!PrepareEngine(engine, r.Error, r.ErrorLine))
        return r;
    try {
        const TFieldAnalysis a = AnalyseField(engine);
        r.Ok = true;
        r.Count = a.Count;
        r.SolveStop = a.SolveStop;
        for (const TCellOutcome& o : a.Cells)
            r.Cells.push_back(ViewOf(o, FTask.Is2013, FTask.H));
    } catch (const std::exception& e) {
        r.Error = "Ошибка: " + std::string(e.what());
    }
    return r;
}

// Gives all the segments or none: a failed preparation or analysis yields an empty list, and the
// message is dropped.
std::vector<TWhatIfView> TWebTask::WhatIf() const {
    std::vector<TWhatIfView> out;
    TRobotEngine engine;
    std::string error;
    int line = 0;
    if (!PrepareEngine(engine, error, line))
        return out;
    try {
        for (const TSegmentWhatIf& s : AnalyseWalls(engine).Segments) {
            // Segments without a wall record are left out, so a position in the result is not the
            // engine's segment index.
            if (s.Wall.empty())
                continue;
            TWhatIfView v;
            v.Wall = U8(s.Wall);
            v.Present = s.Present;
            v.Count = s.Count;
            // A zero StopCol means that no stop was recorded, and then StopMessage is left empty.
            v.Stops = s.StopCol != 0;
            if (v.Stops)
                v.StopMessage = U8(s.StopMessage);
            out.push_back(std::move(v));
        }
    } catch (const std::exception&) {
        // Throws away the entries built before the exception, so the page never shows a partial
        // answer.
        out.clear();
    }
    return out;
}

// Returns an empty string when the run is ready, otherwise the message to show.
std::string TWebTask::StartStep(const std::string& Cell) {
    // The old run goes first, so after a failed start NextStep finds no stepper and cannot
    // continue the previous run.
    FStepper.reset();
    char16_t col = 0;
    int row = 0;
    if (CheckCell(Cell, FTask.W, FTask.H, col, row) != TCellFault::cfNone)
        return "Ошибка: нет такой клетки";
    TRobotEngine engine;
    std::string error;
    int line = 0;
    if (!PrepareEngine(engine, error, line))
        return error;
    FStepper = std::make_unique<TStepper>(engine, col, row);
    // The start, form and height are stored with the run because NextStep and StepStartText need
    // them later, and the task may be resized or switched to the other form in the meantime.
    FStepStartCol = col;
    FStepStartRow = row;
    FStepIs2013 = FTask.Is2013;
    FStepH = FTask.H;
    return {};
}

TStepView TWebTask::NextStep() {
    TStepView v;
    // Without a run the caller gets a default view, not an error.
    if (!FStepper)
        return v;
    TRobotStep step;
    // Next returns false when it has no step to give; the finish is still checked below, so the
    // outcome is delivered in that case too.
    if (FStepper->Next(step)) {
        v.Taken = true;
        v.Line = step.Line;
        v.Cell = U8(Address(step.Col, step.Row));
        v.Move = step.Kind == stMove;
        v.Broke = step.Broke;
        // A zero letter means the step has none and becomes an empty string. The cast to char
        // suits ASCII letters only.
        v.Letter = step.Letter ? std::string(1, static_cast<char>(step.Letter)) : std::string();
        v.Text = U8(DescribeStep(step, FStepH));
    }
    // Asked after Next, so the last step and the outcome can arrive in the same view.
    v.Finished = FStepper->Finished();
    if (v.Finished)
        v.Outcome = ViewOf(FStepper->Outcome(), FStepIs2013, FStepH);
    return v;
}

// Makes sense after a successful StartStep. StopStep leaves the stored start alone, so the text
// can still be read after the run ends.
std::string TWebTask::StepStartText() const {
    return U8(CellLabel(FStepStartCol, FStepStartRow, FStepH));
}

void TWebTask::StopStep() {
    FStepper.reset();
}

std::string CellLabelOf(const std::string& Cell, int H) {
    return U8(AddressLabel(U16(Cell), H));
}

// A Form other than "2013" or "2011", the empty string included, goes to the translator as efNone.
TExamView TranslateExamText(const std::string& Source, const std::string& Form, int W, int H) {
    TExamOptions options;
    options.Form = Form == "2013"   ? TExamForm::ef2013
                   : Form == "2011" ? TExamForm::ef2011
                                    : TExamForm::efNone;
    options.W = W;
    options.H = H;
    options.PictureLabels = true;
    const TExamTranslation t = TranslateExam(U16(Source), options);
    TExamView v;
    v.Ok = t.Ok;
    // This is never empty: whatever is not ef2011 is reported as "2013". QuestionForm below can be
    // empty, and ExamDialog relies on that difference.
    v.Form = t.Form == TExamForm::ef2011 ? "2011" : "2013";
    for (const Text& l : t.Lines)
        v.Lines.push_back(U8(l));
    v.SourceLines = t.SourceLines;
    v.ErrorMessage = U8(t.ErrorMessage);
    v.ErrorLine = t.ErrorLine;
    // Both vectors grow together, since the page's note objects are made by pairing them by index.
    for (const TExamNote& n : t.Notes) {
        v.NoteLines.push_back(n.Line);
        v.Notes.push_back(U8(n.Message));
    }
    v.QuestionForm = t.Question.Form == TExamForm::ef2011   ? "2011"
                     : t.Question.Form == TExamForm::ef2013 ? "2013"
                                                            : "";
    v.QuestionLine = t.Question.Line;
    // Target stays empty when the question names no cell or names one outside the W by H field.
    if (t.Question.HasTarget && t.Question.TargetInside)
        v.Target = U8(Address(t.Question.TargetCol, t.Question.TargetRow));
    v.ProgramFirstLine = t.ProgramFirstLine;
    v.ProgramLastLine = t.ProgramLastLine;
    // The page gets the enum's number, so reordering TExamLineRole changes what the page reads.
    for (TExamLineRole role : t.LineRoles)
        v.LineRoles.push_back(static_cast<int>(role));
    return v;
}

TFieldView ReadFieldPixels(const std::vector<std::uint8_t>& Rgba, int Width, int Height) {
    TFieldView v;
    fieldimage::TImage image;
    // The order matters. Signs are tested first, then the pixel count in long long, because 65536
    // * 65536 does not fit in 32 bits. Only after that limit is the byte count worked out in
    // std::size_t, which has 32 bits in a wasm32 build.
    if (Width <= 0 || Height <= 0 ||
        static_cast<long long>(Width) * Height > fieldimage::MaxImagePixels ||
        Rgba.size() != static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4) {
        v.Error = "Поле не прочитано: картинка слишком велика или пуста.";
        return v;
    }
    image.Width = Width;
    image.Height = Height;
    image.Rgb.resize(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 3);
    // Transparent pixels laid over white, as the decoder of the other builds does.
    for (std::size_t i = 0, n = image.Rgb.size() / 3; i < n; ++i) {
        // The + 127 rounds to the nearest value. A channel of 100 with alpha 128 gives 12800 +
        // 32385 + 127 = 45312, and divided by 255 that is 177. Alpha 255 keeps the channel
        // unchanged and alpha 0 gives 255.
        const unsigned a = Rgba[4 * i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            image.Rgb[3 * i + c] =
                static_cast<std::uint8_t>((Rgba[4 * i + c] * a + 255 * (255 - a) + 127) / 255);
    }
    try {
        const fieldimage::TFieldReading r = fieldimage::ReadField(image);
        v.Found = r.Found;
        v.Error = r.Error;
        v.W = r.W;
        v.H = r.H;
        v.ColumnLines = r.ColumnLines;
        v.RowLines = r.RowLines;
        v.Walls = r.Walls;
        v.Target = r.Target;
        // One push into each vector per side keeps them the same length; the shared index is the
        // side number ToggleSide expects.
        for (const fieldimage::TSideReading& s : r.Sides) {
            v.SideWalls.push_back(s.Wall);
            v.SideIsWall.push_back(s.IsWall ? 1 : 0);
            v.SideDoubtful.push_back(s.Doubtful ? 1 : 0);
            v.SideVertical.push_back(s.Vertical ? 1 : 0);
            v.SideCol.push_back(s.Col);
            v.SideRow.push_back(s.Row);
        }
        for (const fieldimage::TDoubt& d : r.Doubts) {
            v.DoubtKinds.push_back(fieldimage::DoubtKindName(d.What));
            v.DoubtPlaces.push_back(d.Where);
            v.DoubtReasons.push_back(d.Why);
        }
    } catch (const std::exception& e) {
        // Needed because the exception may come after Found was already copied from the reading.
        v.Found = false;
        v.Error = e.what();
    }
    return v;
}

// The words follow the order of Directions. The one with letter u carries a trailing space, so it
// is not equal to the bare d.Side.
std::vector<std::string> SideWords() {
    std::vector<std::string> words;
    for (const TDirection& d : Directions)
        words.push_back(U8(d.Side) + (d.Letter == u'u' ? " " : ""));
    return words;
}

std::vector<std::string> MoveWords() {
    std::vector<std::string> words;
    for (const TDirection& d : Directions)
        words.push_back(U8(d.Move));
    return words;
}

// Group 0 gives the key words and 1 the side words; any other number gives the move words, with no
// range error.
std::vector<std::string> EditorWords(int Group) {
    const TStrings& list = Group == 0   ? KeyWords2013()
                           : Group == 1 ? SideWords2013()
                                        : MoveWords2013();
    std::vector<std::string> words;
    for (const Text& w : list)
        words.push_back(U8(w));
    return words;
}

} // namespace robot::web

namespace robot::web {

namespace {

// A place the reader names with cell addresses ("c6", "c3d3", "между строками 2 и 3") in the
// field picture's labels on a field H rows high: "C1", "C4–D4", "между строками 4 и 5".
std::string PlaceInLabels(const std::string& Where, int H) {
    // Lengths are in bytes: two make one cell, four a wall between two cells. The Russian phrases
    // handled below are far longer, as each Cyrillic letter takes two bytes in UTF-8.
    if (Where.size() == 2)
        return CellLabelOf(Where, H);
    if (Where.size() == 4)
        return CellLabelOf(Where.substr(0, 2), H) + "–" + CellLabelOf(Where.substr(2), H);
    const std::string columns = "между столбцами ", rows = "между строками ", both = " и ";
    if (Where.starts_with(columns)) {
        std::string rest = Where.substr(columns.size());
        // Raises the ASCII column letters only; the bytes of the Cyrillic "и" lie outside a to z
        // and pass unchanged.
        for (char& c : rest)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return columns + rest;
    }
    if (Where.starts_with(rows)) {
        const std::string rest = Where.substr(rows.size());
        const std::size_t at = rest.find(both);
        int first = 0, second = 0;
        // Flipping reverses the order, so the second row is written first to keep the numbers
        // rising: on a field 6 high, rows 2 and 3 become 5 and 4 and are shown as 4 and 5. If the
        // separator or a number is missing, the text is returned as it came.
        if (at != std::string::npos && ParseDecimal(U16(rest.substr(0, at)), first) &&
            ParseDecimal(U16(rest.substr(at + both.size())), second))
            return rows + std::to_string(FlipRow(second, H)) + both +
                   std::to_string(FlipRow(first, H));
    }
    return Where;
}

} // namespace

TExamDialogView ExamDialog(const std::string& Source, const std::string& PageForm, int W, int H) {
    TExamDialogView d;
    // The first pass names no form, which leaves the choice to the text itself.
    d.Translation = TranslateExamText(Source, "", W, H);
    // The page's form is used only when the question does not name one. A question that does name
    // one wins, and the user is told below that OK changes the page.
    if (d.Translation.QuestionForm.empty() && d.Translation.Form != PageForm)
        d.Translation = TranslateExamText(Source, PageForm, W, H);
    const TExamView& t = d.Translation;
    const bool is2011 = t.Form == "2011";
    // The 2011 page has exactly four pairs to fill, so a correct translation with three or five
    // lines is still refused there.
    d.Acceptable = t.Ok && (!is2011 || t.Lines.size() == 4);
    const bool empty = Trim(U16(Source)).empty();
    auto& notes = d.NoteTexts;
    // Blank input is tested first, so the user sees a hint and not whatever error an empty text
    // may give.
    if (empty)
        notes.push_back("Вставьте текст задачи (Ctrl+V): программа появится справа.");
    else if (!t.Ok)
        notes.push_back("Ошибка в строке " + std::to_string(t.ErrorLine) + ": " + t.ErrorMessage);
    else if (is2011 && t.Lines.size() != 4)
        notes.push_back("На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в программе " +
                        std::to_string(t.Lines.size()) +
                        ": программу можно решить на странице ЕГЭ-2013.");
    if (!empty && t.Form != PageForm)
        notes.push_back("Вопрос задачи относится к странице ЕГЭ-" + t.Form +
                        ": программа переведена для неё, и OK перейдёт на эту страницу.");
    constexpr std::size_t MaxNotesShown = 12; // a long text may bring thousands of notes
    // With 15 notes, 12 are listed and the closing line counts the other 3.
    const std::size_t shown = std::min(t.Notes.size(), MaxNotesShown);
    for (std::size_t i = 0; i < shown; ++i)
        notes.push_back("Строка " + std::to_string(t.NoteLines[i]) + ": " + t.Notes[i]);
    if (t.Notes.size() > shown)
        notes.push_back("… и ещё примечаний: " + std::to_string(t.Notes.size() - shown) + ".");
    if (d.Acceptable && is2011)
        for (const std::string& line : t.Lines) {
            // The first letter of a line is the side and the second the move, giving eight numbers
            // for four lines in the flat order of Pairs2011. A missing letter is passed on as 0,
            // so a short line is not read past its end.
            const Text l = U16(line);
            d.Pairs.push_back(DirectionIndex(l.size() > 0 ? l[0] : 0));
            d.Pairs.push_back(DirectionIndex(l.size() > 1 ? l[1] : 0));
        }
    return d;
}

// The picture is read once, here; the pixels are not kept, and later changes are made to FView
// alone. A failed reading is stored in FView as a message.
TWebPicture::TWebPicture(const std::vector<std::uint8_t>& Rgba, int Width, int Height)
    : FView(ReadFieldPixels(Rgba, Width, Height)) {}

// Side is an index into the list of sides given to the page; a number outside it is ignored.
void TWebPicture::ToggleSide(int Side) {
    if (Side < 0 || static_cast<std::size_t>(Side) >= FView.SideWalls.size())
        return;
    const std::size_t s = static_cast<std::size_t>(Side);
    FView.SideIsWall[s] = !FView.SideIsWall[s];
    // A click on a doubtful side counts as the user's decision: its doubt is removed and does not
    // come back if the side is clicked again.
    if (FView.SideDoubtful[s]) {
        FView.SideDoubtful[s] = 0;
        // Goes from the end because erase shifts the later entries down. The test i-- > 0 visits n
        // - 1 down to 0 and stops correctly although i is unsigned.
        for (std::size_t i = FView.DoubtKinds.size(); i-- > 0;)
            if (FView.DoubtKinds[i] == "wall" && FView.DoubtPlaces[i] == FView.SideWalls[s]) {
                // The same index has to go from all three lists, or the remaining kinds, places
                // and reasons would no longer belong together.
                FView.DoubtKinds.erase(FView.DoubtKinds.begin() + static_cast<std::ptrdiff_t>(i));
                FView.DoubtPlaces.erase(FView.DoubtPlaces.begin() + static_cast<std::ptrdiff_t>(i));
                FView.DoubtReasons.erase(FView.DoubtReasons.begin() +
                                         static_cast<std::ptrdiff_t>(i));
            }
    }
}

// Built from the flags each time, so it includes the user's clicks; FView.Walls keeps what the
// reader found.
std::vector<std::string> TWebPicture::Walls() const {
    std::vector<std::string> walls;
    for (std::size_t i = 0; i < FView.SideWalls.size(); ++i)
        if (FView.SideIsWall[i])
            walls.push_back(FView.SideWalls[i]);
    return walls;
}

std::string TWebPicture::Summary() const {
    if (!FView.Found)
        return "Поле не прочитано: " + FView.Error + ".";
    // The wall count comes from Walls(), so it follows each click, while the target is the one the
    // reader found.
    std::string text = "Поле " + std::to_string(FView.W) + "x" + std::to_string(FView.H) +
                       ", стенок: " + std::to_string(Walls().size()) + ", цель: " +
                       (FView.Target.empty() ? "нет" : PlaceInLabels(FView.Target, FView.H)) + ".";
    // The whole section disappears once the last doubt has been settled.
    if (!FView.DoubtKinds.empty()) {
        text += "\nСомнения (в рамках):";
        for (std::size_t i = 0; i < FView.DoubtKinds.size(); ++i) {
            const std::string& k = FView.DoubtKinds[i];
            text += "\n  ";
            // Any kind other than "wall" and "target" is shown as a doubt about the grid.
            text += k == "wall" ? "стенка" : k == "target" ? "цель" : "сетка";
            text +=
                " " + PlaceInLabels(FView.DoubtPlaces[i], FView.H) + ": " + FView.DoubtReasons[i];
        }
    }
    text += "\nЩелчок по стороне клетки ставит или убирает стенку.";
    return text;
}

} // namespace robot::web
