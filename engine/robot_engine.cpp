#include "robot_engine.h"

#include "robot_directions.h"
#include "robot_run.h"

#include <optional>

#include <algorithm>
#include <array>
#include <cstdint>

namespace robot {

namespace {

Text Address(char16_t Col, int Row) {
    return Text(1, Col).append(IntToText(Row));
}

// Replaces the first "%s" of a message pattern.
Text Format(std::u16string_view pattern, std::u16string_view arg) {
    Text s(pattern);
    const auto p = s.find(u"%s");
    if (p != Text::npos)
        s.replace(p, 2, arg);
    return s;
}

// A decimal number, or 0 when the text is not one (the interpreter's rule for jump targets).
int NumberOrZero(std::u16string_view s) {
    int v = 0;
    return ParseDecimal(s, v) ? v : 0;
}

} // namespace

Text JoinLines(const TStrings& Lines) {
    Text all;
    for (const Text& l : Lines)
        all.append(l).push_back(u'\n');
    return all;
}

ERobotError::ERobotError(Text message) : FMessage(std::move(message)), FUtf8(ToUtf8(FMessage)) {}

const TStrings& DefaultWalls() {
    static const TStrings walls = {u"a2b2", u"a3b3", u"a4b4", u"b5b4", u"d6e6", u"d4e4", u"d2e2"};
    return walls;
}

const TStrings& DefaultProgram2013() {
    static const TStrings lines = {
        u"ПОКА слева свободно ИЛИ сверху свободно",
        u"  ЕСЛИ слева свободно ТО",
        u"        влево",
        u"  ИНАЧЕ вверх",
        u"  КОНЕЦ",
        u"КОНЕЦ",
    };
    return lines;
}

std::vector<TCellAddress> PathCells(std::u16string_view Entry) {
    std::vector<TCellAddress> cells;
    cells.reserve(Entry.size() / 2);
    for (std::size_t i = 0; i + 1 < Entry.size(); i += 2)
        cells.push_back({Entry[i], Entry[i + 1] - u'0'});
    return cells;
}

const TStrings& KeyWords2013() {
    static const TStrings words = {u"ПОКА",  u"пока",  u"ЕСЛИ",  u"если", u"ТО",  u"то", u"КОНЕЦ",
                                   u"конец", u"ИНАЧЕ", u"иначе", u"ИЛИ",  u"или", u"И",  u"и"};
    return words;
}

const TStrings& SideWords2013() {
    static const TStrings words = [] {
        TStrings w;
        for (const TDirection& d : Directions)
            w.emplace_back(d.SideUpper);
        for (const TDirection& d : Directions)
            w.emplace_back(d.Side);
        w.insert(w.end(), {u"СВОБОДНО", u"свободно"});
        return w;
    }();
    return words;
}

const TStrings& MoveWords2013() {
    // Up and down first, as the editor has always listed them.
    static const TStrings words = [] {
        TStrings w;
        for (const char16_t c : u"udlr")
            if (c != 0)
                w.emplace_back(DirectionOf(c).MoveUpper);
        for (const char16_t c : u"udlr")
            if (c != 0)
                w.emplace_back(DirectionOf(c).Move);
        return w;
    }();
    return words;
}

const std::array<std::pair<int, int>, 4>& DefaultPairs2011() {
    // ur, rd, dl, lu
    static const std::array<std::pair<int, int>, 4> pairs = {{{2, 1}, {1, 3}, {3, 0}, {0, 2}}};
    return pairs;
}

// ---------------------------------------------------------------------------------------------
// Field

TField::TField() {
    SetWalls(DefaultWalls());
}

void TField::SetWalls(TStrings walls) {
    FWalls = std::move(walls);
    RebuildIndex();
}

void TField::LowerCaseWalls() {
    for (auto& w : FWalls)
        w = LowerCase(std::move(w));
    RebuildIndex();
}

void TField::SetSize(int W, int H) {
    LastCol = static_cast<char16_t>(u'a' + W - 1);
    LastRow = H;
}

namespace {

// The index key of Col1 Row1 Col2 Row2 (see IndexKey); inline, as IsFree asks on every side.
inline bool KeyOf(char16_t c1, int r1, char16_t c2, int r2, std::size_t& key) {
    // Only Latin letters are indexed, and LowerChar folds no other character into a..z, so
    // folding A..Z is enough.
    auto fold = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    };
    c1 = fold(c1);
    c2 = fold(c2);
    if (c1 < u'a' || c1 > u'z' || c2 < u'a' || c2 > u'z' || r1 < 1 || r1 > 9 || r2 < 1 || r2 > 9)
        return false;
    key = ((static_cast<std::size_t>(c1 - u'a') * 9 + static_cast<std::size_t>(r1 - 1)) * 26 +
           static_cast<std::size_t>(c2 - u'a')) *
              9 +
          static_cast<std::size_t>(r2 - 1);
    return true;
}

// The direction error of IsFree, out of line so that IsFree stays small.
[[noreturn]] [[gnu::noinline]] void BadDirection(char16_t Dir) {
    throw EInOutError(Format(u"Неверное направление '%s'. Допустимые направления: u (up, "
                             u"вверх), d (down, вниз), r (right, вправо) и l (left, влево).",
                             Text(1, Dir)));
}

// The whole-entry search of the list, for keys the index cannot hold.
[[gnu::noinline]] bool ScanWalls(const TStrings& walls, char16_t Col1, int Row1, char16_t Col2,
                                 int Row2) {
    const Text key = Address(Col1, Row1) + Address(Col2, Row2);
    const Text reverse = Address(Col2, Row2) + Address(Col1, Row1);
    for (const auto& w : walls)
        if (SameText(w, key) || SameText(w, reverse))
            return true;
    return false;
}

} // namespace

bool TField::IndexKey(char16_t c1, int r1, char16_t c2, int r2, std::size_t& key) {
    return KeyOf(c1, r1, c2, r2, key);
}

void TField::RebuildIndex() {
    FIndex.reset();
    for (const auto& w : FWalls) {
        // Both orders are set, so that one test answers for a record and its reverse.
        std::size_t key = 0, reverse = 0;
        if (w.size() == 4 && w[1] >= u'1' && w[1] <= u'9' && w[3] >= u'1' && w[3] <= u'9' &&
            IndexKey(w[0], w[1] - u'0', w[2], w[3] - u'0', key) &&
            IndexKey(w[2], w[3] - u'0', w[0], w[1] - u'0', reverse)) {
            FIndex.set(key);
            FIndex.set(reverse);
        }
    }
}

bool TField::IsWall(char16_t Col1, int Row1, char16_t Col2, int Row2) const {
    // The records are compared as whole texts without regard to case. Keys of the form
    // letter digit letter digit are answered from the index, which holds exactly the records
    // of that form in both orders; any other key (not produced by the robot) is searched for
    // in the list.
    std::size_t k = 0;
    if (KeyOf(Col1, Row1, Col2, Row2, k))
        return FIndex[k];
    return ScanWalls(FWalls, Col1, Row1, Col2, Row2);
}

bool TField::IsFree(char16_t Col, int Row, char16_t Dir) const {
    // The neighbour towards Dir; the border is never free.
    char16_t col2 = Col;
    int row2 = Row;
    switch (Dir) {
    case u'u':
    case u'U':
        if (Row == LastRow)
            return false;
        ++row2;
        break;
    case u'd':
    case u'D':
        if (Row == 1)
            return false;
        --row2;
        break;
    case u'l':
    case u'L':
        if (Col == u'a')
            return false;
        --col2;
        break;
    case u'r':
    case u'R':
        if (Col == LastCol)
            return false;
        ++col2;
        break;
    default:
        BadDirection(Dir);
    }
    // IsWall, with its index lookup written out here: this is the robot's innermost question.
    std::size_t k = 0;
    if (KeyOf(Col, Row, col2, row2, k))
        return !FIndex[k];
    return !IsWall(Col, Row, col2, row2);
}

void TField::MoveRobot(char16_t& Col, int& Row, char16_t Dir) {
    const int i = DirectionIndex(Dir);
    if (i < 0)
        throw EInOutError(Format(u"Неверное направление '%s'", Text(1, Dir)));
    const TDirection& d = Directions[static_cast<std::size_t>(i)];
    Col = static_cast<char16_t>(Col + d.Dx);
    Row += d.Dy;
}

// ---------------------------------------------------------------------------------------------
// Compiler

// The remaining text is kept as a sequence of words. A line mark is a separate entry flagged
// as such, so no word of the source can ever be taken for one.
void TCompiler::NormalizeSource(const TStrings& Source) {
    // Source = line { line-mark line }; words are separated by spaces only, the whole text is
    // upper-cased, and every character at or below the space is trimmed from both ends of it.
    FWords.clear();
    FPos = 0;
    for (std::size_t i = 0; i < Source.size(); ++i) {
        if (i > 0)
            FWords.push_back({Text(), true});
        const Text& line = Source[i];
        std::size_t p = 0;
        while (p <= line.size()) {
            auto q = line.find(u' ', p);
            if (q == Text::npos)
                q = line.size();
            if (q > p)
                FWords.push_back({UpperCase(line.substr(p, q - p)), false});
            p = q + 1;
        }
    }
    auto blank = [](char16_t c) { return c <= u' '; };
    // Leading end of the whole text (the blank words go in one erase: a long blank first
    // line must not cost a move of every later word per word).
    std::size_t first = 0;
    while (first < FWords.size() && !FWords[first].Mark) {
        Text& w = FWords[first].Word;
        std::size_t b = 0;
        while (b < w.size() && blank(w[b]))
            ++b;
        if (b < w.size()) {
            w.erase(0, b);
            break;
        }
        ++first;
    }
    FWords.erase(FWords.begin(), FWords.begin() + static_cast<std::ptrdiff_t>(first));
    // Trailing end.
    while (!FWords.empty() && !FWords.back().Mark) {
        Text& w = FWords.back().Word;
        std::size_t e = w.size();
        while (e > 0 && blank(w[e - 1]))
            --e;
        if (e > 0) {
            w.erase(e);
            break;
        }
        FWords.pop_back();
    }
}

Text TCompiler::NextWord() {
    while (FPos < FWords.size()) {
        const TWord& w = FWords[FPos++];
        if (w.Mark) {
            ++SourceLine;
            continue;
        }
        return w.Word;
    }
    return Text();
}

void TCompiler::PushBackWord(const Text& Word) {
    if (Word.empty())
        return;
    // The word put back is always the one just read, so stepping back restores it; line marks
    // before it stay passed.
    if (FPos > 0 && !FWords[FPos - 1].Mark && FWords[FPos - 1].Word == Word)
        --FPos;
    else
        FWords.insert(FWords.begin() + static_cast<std::ptrdiff_t>(FPos), TWord{Word, false});
}

void TCompiler::Append(Text entry) {
    Append(std::move(entry), SourceLine);
}

void TCompiler::Append(Text entry, int Line) {
    FTarget->push_back(std::move(entry));
    EntryLines.push_back(Line);
}

void TCompiler::CompileProgram(const TStrings& Source, TStrings& Target) {
    Target.clear();
    EntryLines.clear();
    FTarget = &Target;
    SourceLine = 0;
    StrayEndLine = IgnoredFromLine = -1;
    FDepth = 0;
    NormalizeSource(Source);
    // The text is followed by " КОНЕЦ": an empty text thus starts with the empty word.
    if (FWords.empty())
        FWords.push_back({Text(), false});
    FWords.push_back({u"КОНЕЦ", false});
    try {
        const Text w = ParseStatements();
        FTarget = nullptr;
        if (!w.empty())
            throw ESyntaxError(u"Неверная команда '" + w + u"'.");
    } catch (const ESyntaxError& e) {
        FTarget = nullptr;
        throw ESyntaxError(e.Message(), SourceLine + 1);
    }
    // A КОНЕЦ of the source ended the program when words of the source are left before the
    // appended one; SourceLine stays at that КОНЕЦ.
    int line = SourceLine;
    for (std::size_t p = FPos; p + 1 < FWords.size(); ++p) {
        if (FWords[p].Mark) {
            ++line;
        } else {
            StrayEndLine = SourceLine;
            IgnoredFromLine = line;
            break;
        }
    }
}

// statements = { move | "ПОКА" while | "ЕСЛИ" if } ( "КОНЕЦ" | other word )
// Returns the word that ended the list; the empty word stands for "КОНЕЦ".
Text TCompiler::ParseStatements() {
    for (;;) {
        if (FPos >= FWords.size())
            throw ESyntaxError(u"Нет команды 'КОНЕЦ'.");
        const Text w = NextWord();
        if (w == u"КОНЕЦ")
            return Text();
        if (w == u"ПОКА" || w == u"ЕСЛИ") {
            if (++FDepth > MaxNesting)
                throw ESyntaxError(u"Слишком глубокая вложенность команд ПОКА и ЕСЛИ.");
            if (w == u"ПОКА")
                ParseWhile(SourceLine);
            else
                ParseIf(SourceLine);
            --FDepth;
        } else if (const char16_t move = MoveLetterOf(w)) {
            Append(Text(1, move));
        } else {
            return w;
        }
    }
}

// condition = side "СВОБОДНО" { ( "И" | "ИЛИ" ) side "СВОБОДНО" }
// side = "СЛЕВА" | "СПРАВА" | "СВЕРХУ" | "СНИЗУ"
Text TCompiler::ParseCondition() {
    Text cond;
    Text w = NextWord();
    for (;;) {
        if (const char16_t side = SideLetterOf(w))
            cond += side;
        else
            throw ESyntaxError(u"Неверная команда '" + w + u"' в условии.");
        w = NextWord();
        if (w != u"СВОБОДНО")
            throw ESyntaxError(u"Ожидается слово 'СВОБОДНО' вместо '" + w + u"'.");
        w = NextWord();
        if (w == u"И") {
            cond += u'&';
        } else if (w == u"ИЛИ") {
            cond += u'|';
        } else {
            PushBackWord(w);
            return cond;
        }
        w = NextWord();
    }
}

// The jump at Entry, emitted without its target, gets the newest entry as its target.
void TCompiler::PatchJump(std::size_t Entry) {
    (*FTarget)[Entry] += IntToText(static_cast<long long>(FTarget->size() - 1));
}

// while = condition statements   (after "ПОКА")
// at h: ?c M; the body; >h; at M: 0
void TCompiler::ParseWhile(int Line) {
    const Text cond = ParseCondition();
    const std::size_t h = FTarget->size();
    Append(u"?" + cond + u" ", Line);
    const Text w = ParseStatements();
    if (!w.empty())
        throw ESyntaxError(u"Неверная команда '" + w + u"'.");
    Append(Text(u">").append(IntToText(static_cast<long long>(h))));
    Append(u"0");
    PatchJump(h);
}

// if = condition "ТО" statements [ "ИНАЧЕ" statements ]   (after "ЕСЛИ"; one КОНЕЦ closes it)
// at h: ?c M; then-part; at M: 0                 without ИНАЧЕ
// at h: ?c E; then-part; at j: >M; at E: 0; else-part; at M: 0
void TCompiler::ParseIf(int Line) {
    const Text cond = ParseCondition();
    const std::size_t h = FTarget->size();
    Append(u"?" + cond + u" ", Line);
    if (NextWord() != u"ТО")
        throw ESyntaxError(u"Ожидается слово ТО после условия.");
    Text w = ParseStatements();
    if (w.empty()) {
        Append(u"0");
        PatchJump(h);
        return;
    }
    if (w == u"ИНАЧЕ") {
        const std::size_t j = FTarget->size();
        Append(u">");
        Append(u"0");
        PatchJump(h);
        w = ParseStatements();
        if (!w.empty())
            throw ESyntaxError(u"Неверная команда '" + w + u"'.");
        Append(u"0");
        PatchJump(j);
        return;
    }
    throw ESyntaxError(u"Неверная команда '" + w + u"'.");
}

// ---------------------------------------------------------------------------------------------
// Interpreter

namespace run {

TStep DecodeStep(const Text& entry) {
    TStep step;
    const char16_t first = entry.empty() ? u'\0' : entry[0];
    if (entry == u"0") {
        step.Kind = TStep::skNop;
    } else if (first == u'>') {
        step.Target = NumberOrZero(std::u16string_view(entry).substr(1));
        // never compiled; a jump before the first entry is malformed
        step.Kind = step.Target < 0 ? TStep::skMalformed : TStep::skJump;
    } else if (first == u'd' || first == u'l' || first == u'r' || first == u'u') {
        step.Kind = TStep::skMove;
        step.Letter = first;
    } else if (first == u'?') {
        const auto space = entry.find(u' ');
        if (space == Text::npos) {
            step.Kind = TStep::skMalformed;
            return step;
        }
        step.Condition = std::u16string_view(entry).substr(1, space - 1);
        step.Target = NumberOrZero(std::u16string_view(entry).substr(space + 1));
        step.Kind = step.Target < 0 ? TStep::skMalformed : TStep::skTest;
        const auto n = step.Condition.size();
        step.Simple = n % 2 == 1;
        for (std::size_t i = 1; step.Simple && i < n; i += 2)
            step.Simple = step.Condition[i] == u'|' || step.Condition[i] == u'&';
    } else {
        step.Kind = TStep::skUnknown;
    }
    return step;
}

} // namespace run

bool TRobotEngine::RunProgram2013(char16_t StartCol, int StartRow, Text& Path,
                                  run::TProgram& Program, run::TFreeSides& Sides) {
    Path.clear();
    run::TRunState state;
    state.Col = StartCol;
    state.Row = StartRow;
    run::TNoLoopWatch watch;
    switch (run::Run2013<true>(Program, Sides, state, Path, watch)) {
    case run::TRunEnd::reEnded:
        return state.Col == Field.TargetCol && state.Row == Field.TargetRow;
    case run::TRunEnd::reStepLimit:
        throw EInOutError(LoopingMessage());
    default:
        return false; // not run, or the robot broke
    }
}

bool TRobotEngine::RunProgram2011(char16_t StartCol, int StartRow, Text& Path) {
    Path.clear();
    run::TFreeSides sides(Field);
    run::TRunState state;
    state.Col = StartCol;
    state.Row = StartRow;
    return run::Run2011<true>(ProgMemo, sides, state, Path) == run::TRunEnd::reEnded &&
           state.Col == StartCol && state.Row == StartRow;
}

TStrings TRobotEngine::Program2011(const std::array<std::pair<int, int>, 4>& Pairs) {
    static constexpr std::u16string_view letters = DirectionLetters;
    TStrings program;
    for (const auto& [side, move] : Pairs) {
        Text entry;
        if (side >= 0 && side < 4)
            entry += letters[static_cast<std::size_t>(side)];
        if (move >= 0 && move < 4)
            entry += letters[static_cast<std::size_t>(move)];
        program.push_back(entry);
    }
    return program;
}

const Text& LoopingMessage() {
    static const Text message = u"Эта программа зацикливается.";
    return message;
}

void TRobotEngine::Prepare(int W, int H, const TStrings& Source) {
    Field.SetSize(W, H);
    Results.clear();
    Field.LowerCaseWalls();
    if (!Is2013)
        return;
    if (FCompiled && Source == FCompiledSource && ProgMemo == FCompiledProgram) {
        Compiler.SourceLine = FCompiledSourceLine;
        Compiler.EntryLines = FCompiledLines;
        Compiler.StrayEndLine = FCompiledStrayEndLine;
        Compiler.IgnoredFromLine = FCompiledIgnoredFromLine;
        return;
    }
    FCompiled = false;
    Compiler.CompileProgram(Source, ProgMemo);
    FCompiledSource = Source;
    FCompiledProgram = ProgMemo;
    FCompiledLines = Compiler.EntryLines;
    FCompiledSourceLine = Compiler.SourceLine;
    FCompiledStrayEndLine = Compiler.StrayEndLine;
    FCompiledIgnoredFromLine = Compiler.IgnoredFromLine;
    FCompiled = true;
}

void SetUpEngine(TRobotEngine& Engine, const TProblem& Problem) {
    Engine.Field.SetWalls(Problem.Walls);
    Engine.Field.TargetCol = Problem.TargetCol;
    Engine.Field.TargetRow = Problem.TargetRow;
    Engine.Is2013 = Problem.Is2013;
    if (!Problem.Is2013)
        Engine.ProgMemo = Problem.Program;
}

int SolveProblem(TRobotEngine& Engine, const TProblem& Problem,
                 const std::function<void()>& OnResult) {
    SetUpEngine(Engine, Problem);
    return Engine.Solve(Problem.W, Problem.H, Problem.Program, OnResult);
}

int TRobotEngine::Solve(int W, int H, const TStrings& Source,
                        const std::function<void()>& OnResult) {
    Prepare(W, H, Source);
    int count = 0;
    // Shared by the runs of every cell; made afresh after OnResult, which may change the
    // program or the field.
    std::optional<run::TProgram> program(std::in_place, ProgMemo);
    std::optional<run::TFreeSides> sides(std::in_place, Field);
    Text path;
    for (char16_t col = u'a'; col <= Field.LastCol; ++col) {
        for (int row = 1; row <= Field.LastRow; ++row) {
            const bool qualifies = Is2013 ? RunProgram2013(col, row, path, *program, *sides)
                                          : RunProgram2011(col, row, path);
            if (qualifies) {
                ++count;
                Results.push_back(Address(col, row) + path);
                if (OnResult) {
                    OnResult();
                    program.emplace(ProgMemo);
                    sides.emplace(Field);
                }
            }
        }
    }
    return count;
}

} // namespace robot
