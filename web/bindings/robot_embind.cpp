// The JavaScript face of robot_web.h: the task as a class, every result as a plain object of
// arrays and strings, so that the page reads them without embind's vector wrappers.
#include "robot_web.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

using emscripten::val;
using namespace robot::web;

namespace {

// Builds a new JavaScript array by converting the items one at a time with val, so the page may
// change it without touching the task. An empty vector gives an empty array, not null. T has to be
// a type embind can convert by itself, such as int or std::string; structs go through the object
// builders below.
template <class T> val Array(const std::vector<T>& Items) {
    val a = val::array();
    for (std::size_t i = 0; i < Items.size(); ++i)
        a.set(i, val(Items[i]));
    return a;
}

// The way back from JavaScript: reads the length once, then converts item by item in order. Items
// has to be array-like and hold strings.
std::vector<std::string> Strings(const val& Items) {
    std::vector<std::string> out;
    const unsigned n = Items["length"].as<unsigned>();
    for (unsigned i = 0; i < n; ++i)
        out.push_back(Items[i].as<std::string>());
    return out;
}

// Shared by Analyse and NextStep, so the outcome of a finished step run has the same fields as a
// cell of the analysis.
val CellObject(const TCellView& c) {
    val o = val::object();
    o.set("cell", c.Cell);
    o.set("kind", c.Kind);
    o.set("sentence", c.Sentence);
    o.set("path", Array(c.Path));
    o.set("cycle", Array(c.Cycle));
    return o;
}

// A free function bound as a method: embind passes the object as the first argument. The detour is
// needed because the member returns a std::vector, and no vector type is registered in this
// module. The wrappers below exist for the same reason.
val Walls(const TWebTask& T) {
    return Array(T.Walls());
}
void SetWalls(TWebTask& T, const val& Records) {
    T.SetWalls(Strings(Records));
}
val Program2013(const TWebTask& T) {
    return Array(T.Program2013());
}
void SetProgram2013(TWebTask& T, const val& Lines) {
    T.SetProgram2013(Strings(Lines));
}
// The array is flat: pair k has its side at index 2k and its move at 2k + 1.
val Pairs2011(const TWebTask& T) {
    return Array(T.Pairs2011());
}

// Each field is set on success and on failure alike, so the page should test ok before it uses
// count. The results may hold entries even when ok is false, since TWebTask::Solve copies them
// after an error too.
val Solve(const TWebTask& T) {
    const TSolveResult r = T.Solve();
    val o = val::object();
    o.set("ok", r.Ok);
    o.set("count", r.Count);
    o.set("results", Array(r.Results));
    o.set("error", r.Error);
    o.set("errorLine", r.ErrorLine);
    o.set("syntax", r.Syntax);
    return o;
}

val Analyse(const TWebTask& T) {
    const TAnalysisResult r = T.Analyse();
    val o = val::object();
    o.set("ok", r.Ok);
    o.set("count", r.Count);
    o.set("solveStop", r.SolveStop);
    // Filled by hand because Array would hand a TCellView to val, and that struct is not
    // registered with embind.
    val cells = val::array();
    for (std::size_t i = 0; i < r.Cells.size(); ++i)
        cells.set(i, CellObject(r.Cells[i]));
    o.set("cells", cells);
    o.set("error", r.Error);
    o.set("errorLine", r.ErrorLine);
    return o;
}

// An empty array also stands for a task that could not be prepared or analysed; the error text is
// not passed on here.
val WhatIf(const TWebTask& T) {
    val a = val::array();
    const std::vector<TWhatIfView> w = T.WhatIf();
    for (std::size_t i = 0; i < w.size(); ++i) {
        val o = val::object();
        o.set("wall", w[i].Wall);
        o.set("present", w[i].Present);
        o.set("count", w[i].Count);
        o.set("stops", w[i].Stops);
        o.set("stopMessage", w[i].StopMessage);
        a.set(i, o);
    }
    return a;
}

// Takes the task by non-const reference because each call moves the current run one step on.
val NextStep(TWebTask& T) {
    const TStepView s = T.NextStep();
    val o = val::object();
    o.set("taken", s.Taken);
    o.set("finished", s.Finished);
    o.set("line", s.Line);
    o.set("cell", s.Cell);
    o.set("move", s.Move);
    o.set("broke", s.Broke);
    o.set("letter", s.Letter);
    o.set("text", s.Text);
    // Without this field the page sees outcome as undefined, so it has to test finished first.
    if (s.Finished)
        o.set("outcome", CellObject(s.Outcome));
    return o;
}

val TranslateExamObject(const TExamView& v) {
    val o = val::object();
    o.set("ok", v.Ok);
    o.set("form", v.Form);
    o.set("lines", Array(v.Lines));
    o.set("sourceLines", Array(v.SourceLines));
    o.set("errorMessage", v.ErrorMessage);
    o.set("errorLine", v.ErrorLine);
    // Notes and NoteLines are parallel vectors, filled together in TranslateExamText; here entry i
    // of both becomes one object.
    val notes = val::array();
    for (std::size_t i = 0; i < v.Notes.size(); ++i) {
        val n = val::object();
        n.set("line", v.NoteLines[i]);
        n.set("message", v.Notes[i]);
        notes.set(i, n);
    }
    o.set("notes", notes);
    o.set("questionForm", v.QuestionForm);
    o.set("questionLine", v.QuestionLine);
    o.set("target", v.Target);
    o.set("programFirstLine", v.ProgramFirstLine);
    o.set("programLastLine", v.ProgramLastLine);
    o.set("lineRoles", Array(v.LineRoles));
    return o;
}

val TranslateExam(const std::string& Source, const std::string& Form, int W, int H) {
    return TranslateExamObject(TranslateExamText(Source, Form, W, H));
}

val ReadingObject(const TFieldView& v) {
    val o = val::object();
    o.set("found", v.Found);
    o.set("error", v.Error);
    o.set("w", v.W);
    o.set("h", v.H);
    o.set("columnLines", Array(v.ColumnLines));
    o.set("rowLines", Array(v.RowLines));
    o.set("walls", Array(v.Walls));
    o.set("target", v.Target);
    // The index in this array is the number that toggleSide takes, so no side may be left out or
    // moved.
    val sides = val::array();
    for (std::size_t i = 0; i < v.SideWalls.size(); ++i) {
        val s = val::object();
        s.set("wall", v.SideWalls[i]);
        // The flags are stored as 1 or 0; the comparison turns them into real JavaScript booleans.
        s.set("isWall", v.SideIsWall[i] != 0);
        s.set("doubtful", v.SideDoubtful[i] != 0);
        s.set("vertical", v.SideVertical[i] != 0);
        s.set("col", v.SideCol[i]);
        s.set("row", v.SideRow[i]);
        sides.set(i, s);
    }
    o.set("sides", sides);
    // Three parallel vectors joined by index; ToggleSide keeps them in step by erasing from all
    // three.
    val doubts = val::array();
    for (std::size_t i = 0; i < v.DoubtKinds.size(); ++i) {
        val d = val::object();
        d.set("what", v.DoubtKinds[i]);
        d.set("where", v.DoubtPlaces[i]);
        d.set("why", v.DoubtReasons[i]);
        doubts.set(i, d);
    }
    o.set("doubts", doubts);
    return o;
}

// Pixels: a Uint8Array or Uint8ClampedArray of Width * Height * 4 bytes.
std::vector<std::uint8_t> Bytes(const val& Pixels) {
    std::vector<std::uint8_t> rgba(Pixels["length"].as<std::size_t>());
    // The view points straight into the vector's memory, so one JavaScript set call fills all the
    // bytes. The vector gets its full size first and the view is used at once: an allocation that
    // grows the WebAssembly memory would detach the view.
    val(emscripten::typed_memory_view(rgba.size(), rgba.data())).call<void>("set", Pixels);
    return rgba;
}

// The new object belongs to the JavaScript side, which has to call delete() on it to free the
// memory. The byte count is checked later, in ReadFieldPixels, so a mismatch shows up as an error
// in the reading.
TWebPicture* NewPicture(const val& Pixels, int Width, int Height) {
    return new TWebPicture(Bytes(Pixels), Width, Height);
}
// A copy of the state at this moment; after toggleSide the page has to ask again to see the
// change.
val PictureReading(const TWebPicture& P) {
    return ReadingObject(P.Reading());
}
val PictureWalls(const TWebPicture& P) {
    return Array(P.Walls());
}

// The pairs are flat, as in Pairs2011, and stay empty unless the text gave an acceptable 2011
// program.
val ExamDialogObject(const std::string& Source, const std::string& PageForm, int W, int H) {
    const TExamDialogView d = ExamDialog(Source, PageForm, W, H);
    val o = val::object();
    o.set("translation", TranslateExamObject(d.Translation));
    o.set("notes", Array(d.NoteTexts));
    o.set("acceptable", d.Acceptable);
    o.set("pairs", Array(d.Pairs));
    return o;
}

val SideWordList() {
    return Array(SideWords());
}
val MoveWordList() {
    return Array(MoveWords());
}
val EditorWordList(int Group) {
    return Array(EditorWords(Group));
}

} // namespace

// The quoted names are what the page calls, so renaming one breaks the page without a compile
// error. Members that take and return numbers, booleans or strings are bound directly; those with
// vectors or structs go through the wrappers above. A Task made with new in JavaScript also needs
// delete().
EMSCRIPTEN_BINDINGS(robot_web) {
    emscripten::class_<TWebTask>("Task")
        .constructor<>()
        .function("w", &TWebTask::W)
        .function("h", &TWebTask::H)
        .function("setSize", &TWebTask::SetSize)
        .function("walls", &Walls)
        .function("setWalls", &SetWalls)
        .function("hasWall", &TWebTask::HasWall)
        .function("toggleWall", &TWebTask::ToggleWall)
        .function("target", &TWebTask::Target)
        .function("setTarget", &TWebTask::SetTarget)
        .function("is2013", &TWebTask::Is2013)
        .function("setIs2013", &TWebTask::SetIs2013)
        .function("program2013", &Program2013)
        .function("setProgram2013", &SetProgram2013)
        .function("pairs2011", &Pairs2011)
        .function("setPair", &TWebTask::SetPair)
        .function("toJson", &TWebTask::ToJson)
        .function("load", &TWebTask::Load)
        .function("solve", &Solve)
        .function("solveCount", &TWebTask::SolveCount)
        .function("analyse", &Analyse)
        .function("whatIf", &WhatIf)
        .function("startStep", &TWebTask::StartStep)
        .function("nextStep", &NextStep)
        .function("stepStartText", &TWebTask::StepStartText)
        .function("stopStep", &TWebTask::StopStep);
    emscripten::function("cellLabel", &CellLabelOf);
    emscripten::function("translateExam", &TranslateExam);
    // NewPicture returns a raw pointer, which embind refuses to bind unless allow_raw_pointers is
    // given.
    emscripten::class_<TWebPicture>("Picture")
        .constructor(&NewPicture, emscripten::allow_raw_pointers())
        .function("reading", &PictureReading)
        .function("toggleSide", &TWebPicture::ToggleSide)
        .function("walls", &PictureWalls)
        .function("summary", &TWebPicture::Summary);
    emscripten::function("examDialog", &ExamDialogObject);
    emscripten::function("sideWords", &SideWordList);
    emscripten::function("moveWords", &MoveWordList);
    emscripten::function("editorWords", &EditorWordList);
}
