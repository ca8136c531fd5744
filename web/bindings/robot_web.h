// The page's view of the engine (robot_web.cpp): plain C++ values, so that the same code runs
// natively (the speed comparison) and in WebAssembly behind embind (robot_embind.cpp).
#pragma once

#include "robot_engine.h"
#include "robot_step.h"
#include "robot_taskfile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace robot::web {

struct TSolveResult {
    bool Ok = false;
    int Count = 0;
    std::vector<std::string> Results; // result entries: start cell, then the path
    std::string Error;                // "Ошибка: …" as the window's box says it
    int ErrorLine = 0;                // 1-based editor line of a syntax error, 0 for none
    bool Syntax = false;
};

// One start cell's outcome for the page: its kind (TOutcomeKind), the sentence the window
// shows, the path up to its end or to the start of a loop's round, and the round.
struct TCellView {
    std::string Cell;
    int Kind = 0;
    std::string Sentence;
    std::vector<std::string> Path, Cycle;
};

struct TAnalysisResult {
    bool Ok = false;
    int Count = 0, SolveStop = -1;
    std::vector<TCellView> Cells; // in run order
    std::string Error;
    int ErrorLine = 0;
};

struct TWhatIfView {
    std::string Wall;
    bool Present = false;
    int Count = 0;
    bool Stops = false; // the solve run would stop with StopMessage
    std::string StopMessage;
};

struct TStepView {
    bool Taken = false; // a step was taken (false once the run has ended)
    bool Finished = false;
    int Line = 0; // 2013: the 1-based editor line; 2011: the number of the command
    std::string Cell;
    bool Move = false, Broke = false;
    std::string Letter;
    std::string Text;  // DescribeStep in the picture's labels
    TCellView Outcome; // once Finished
};

struct TExamView {
    bool Ok = false;
    std::string Form;
    std::vector<std::string> Lines;
    std::vector<int> SourceLines;
    std::string ErrorMessage;
    int ErrorLine = 0;
    std::vector<int> NoteLines;
    std::vector<std::string> Notes;
    std::string QuestionForm; // "2013", "2011" or "" when the text asks nothing we know
    int QuestionLine = 0;
    std::string Target; // the question's target inside the field, or ""
    int ProgramFirstLine = 0, ProgramLastLine = 0;
    std::vector<int> LineRoles; // TExamLineRole per line
};

struct TFieldView {
    bool Found = false;
    std::string Error;
    int W = 0, H = 0;
    std::vector<double> ColumnLines, RowLines;
    std::vector<std::string> Walls;
    std::string Target;
    std::vector<std::string> SideWalls;
    std::vector<int> SideIsWall, SideDoubtful;
    // Each side's place: vertical, grid line index and row, or column and line index
    // (TSideReading).
    std::vector<int> SideVertical, SideCol, SideRow;
    std::vector<std::string> DoubtKinds, DoubtPlaces, DoubtReasons;
};

// The task of the page: a task file's task (a TTaskValue with its title, question and other
// keys), so that a file opened and saved again loses nothing.
class TWebTask {
public:
    TWebTask();

    int W() const { return FTask.W; }
    int H() const { return FTask.H; }
    void SetSize(int W, int H);
    std::vector<std::string> Walls() const;
    bool HasWall(const std::string& Record) const;
    // Removes the wall or adds it (TTaskValue::ToggleWall); false when nothing changed.
    bool ToggleWall(const std::string& Record);
    void SetWalls(const std::vector<std::string>& Records);
    std::string Target() const;
    bool SetTarget(const std::string& Cell);
    bool Is2013() const { return FTask.Is2013; }
    void SetIs2013(bool Is2013) { FTask.Is2013 = Is2013; }
    std::vector<std::string> Program2013() const;
    void SetProgram2013(const std::vector<std::string>& Lines);
    std::vector<int> Pairs2011() const; // side, move, side, move …
    void SetPair(int K, int Side, int Move);

    std::string ToJson() const;
    // Reads a task file's text in place of the task; the message when it cannot ("" when read).
    std::string Load(const std::string& Bytes);

    TSolveResult Solve() const;
    int SolveCount() const; // the count alone, -1 on an error (the speed comparison)
    TAnalysisResult Analyse() const;
    std::vector<TWhatIfView> WhatIf() const;

    // The step run: "" when started, else the error of the program.
    std::string StartStep(const std::string& Cell);
    TStepView NextStep();
    std::string StepStartText() const;
    void StopStep();

private:
    bool PrepareEngine(TRobotEngine& Engine, std::string& Error, int& ErrorLine) const;

    TTask FTask;
    std::unique_ptr<TStepper> FStepper;
    char16_t FStepStartCol = u'a';
    int FStepStartRow = 1;
    bool FStepIs2013 = true;
    int FStepH = 6;
};

// The dialog "Из условия…": the translation for the page's form PageForm ("2013" or "2011")
// as the window's dialog makes it (the question's form first, else the page's), with the
// lines of its notes as the dialog shows them, whether OK may set the task and, for the 2011
// form, the four pairs (side, move, …).
struct TExamDialogView {
    TExamView Translation;
    std::vector<std::string> NoteTexts;
    bool Acceptable = false;
    std::vector<int> Pairs;
};
TExamDialogView ExamDialog(const std::string& Source, const std::string& PageForm, int W, int H);

// The dialog "Поле с картинки": a reading whose sides the user may toggle, and its summary.
class TWebPicture {
public:
    TWebPicture(const std::vector<std::uint8_t>& Rgba, int Width, int Height);
    const TFieldView& Reading() const { return FView; }
    void ToggleSide(int Side);
    std::vector<std::string> Walls() const;
    std::string Summary() const;

private:
    TFieldView FView;
};

// "E1" for e6 on a field 6 rows high.
std::string CellLabelOf(const std::string& Cell, int H);
// Form "2013", "2011" or "" (the question's); cells of the notes as the picture labels them.
TExamView TranslateExamText(const std::string& Source, const std::string& Form, int W, int H);
// The field of a picture the browser decoded: 4 bytes per pixel, rows from the top.
TFieldView ReadFieldPixels(const std::vector<std::uint8_t>& Rgba, int Width, int Height);
// The 2011 lists' items and the editor's word groups (0 key words, 1 sides, 2 moves).
std::vector<std::string> SideWords();
std::vector<std::string> MoveWords();
std::vector<std::string> EditorWords(int Group);

} // namespace robot::web
