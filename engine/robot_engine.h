// The robot task engine: the field with its walls and target, the compiler of the structured
// robot language into the internal command list, the interpreters of both program forms and
// the solve run over every cell. Standard library only.
#pragma once

#include "robot_text.h"

#include <array>
#include <bitset>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace robot {

using TStrings = std::vector<Text>;

// The lines as one text, each followed by a line feed.
Text JoinLines(const TStrings& Lines);

// Common base of the engine's exceptions: carries the message text (UTF-16).
class ERobotError : public std::exception {
public:
    explicit ERobotError(Text message);
    const Text& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    Text FMessage;
    std::string FUtf8;
};

// Every error found while a robot program runs.
class EInOutError : public ERobotError {
public:
    using ERobotError::ERobotError;
};

// A compile error of the robot language, with the 1-based number of the source line it was
// found on (0 when no line is known).
class ESyntaxError : public ERobotError {
public:
    explicit ESyntaxError(Text message, int line = 0)
        : ERobotError(std::move(message)), FLine(line) {}
    int Line() const noexcept { return FLine; }

private:
    int FLine;
};

// A cell: column letter ('a' = leftmost) and row number (1 = bottom).
struct TCellAddress {
    char16_t Col = u'a';
    int Row = 1;
    bool operator==(const TCellAddress&) const = default;
};

// The cells of a result entry (start cell, then the path) or of a path alone: two characters
// per cell, a column letter and a row digit, one cell after the other. A last character
// without its pair is no cell.
std::vector<TCellAddress> PathCells(std::u16string_view Entry);

// Executed internal commands allowed per start cell in the 2013 form.
inline constexpr int StepLimit = 1000;

// The message of a 2013 run past the step limit.
const Text& LoopingMessage();

// The seven walls of the start-up field, in the order they are added.
const TStrings& DefaultWalls();

// The field: wall records, the size snapshot of the last solve run and the target cell.
// Cell addresses are a column letter ('a' = leftmost) and a row number (1 = bottom).
class TField {
public:
    TField();

    // Wall records: four characters each, two neighbouring cells in either order, any case.
    const TStrings& Walls() const { return FWalls; }
    void SetWalls(TStrings walls);
    void LowerCaseWalls(); // every record replaced by its lower-case form

    // Size snapshot: letter of the rightmost column and number of the top row.
    char16_t LastCol = u'f';
    int LastRow = 6;
    void SetSize(int W, int H); // LastCol := 'a' + W - 1, LastRow := H

    char16_t TargetCol = u'a';
    int TargetRow = 6;

    // True when Col1 Row1 Col2 Row2 or its reverse is a whole entry of Walls (case ignored).
    bool IsWall(char16_t Col1, int Row1, char16_t Col2, int Row2) const;
    // True when the robot in (Col, Row) could step towards Dir (u/d/l/r, also upper case).
    // The border counts as a wall. Any other Dir raises EInOutError.
    bool IsFree(char16_t Col, int Row, char16_t Dir) const;
    // One step towards Dir (u/d/l/r, lower case only; anything else raises EInOutError).
    // Does not test walls: callers test IsFree first.
    static void MoveRobot(char16_t& Col, int& Row, char16_t Dir);

private:
    void RebuildIndex();
    static bool IndexKey(char16_t c1, int r1, char16_t c2, int r2, std::size_t& key);

    TStrings FWalls;
    // Every record of the form letter digit letter digit (letters a..z, digits 1..9, any case)
    // as one bit; IsWall answers from it for keys of that form and scans the list otherwise.
    std::bitset<26 * 9 * 26 * 9> FIndex;
};

// Compiles the structured robot language into the internal command list.
class TCompiler {
public:
    // ПОКА and ЕСЛИ nested deeper than this are refused with a syntax error instead of
    // exhausting the stack (the parser recurses once per level).
    static constexpr int MaxNesting = 1000;

    // Empties Target and fills it with the compiled program. Raises ESyntaxError.
    void CompileProgram(const TStrings& Source, TStrings& Target);
    // 0-based index of the source line of the last word read; kept after the compilation.
    int SourceLine = 0;
    // For each entry of the last Target, the 0-based source line it was compiled from: the
    // line of the move word, of ПОКА or ЕСЛИ for a loop's or a test's header, of ИНАЧЕ or
    // КОНЕЦ for the jumps and no-operations that close a construct.
    std::vector<int> EntryLines;
    // After a compilation without error, when text follows the top-level КОНЕЦ (text the
    // program ignores): the 0-based line of that КОНЕЦ and the line where the text after it
    // starts. Both -1 when nothing follows, and after an error.
    int StrayEndLine = -1;
    int IgnoredFromLine = -1;

private:
    struct TWord {
        Text Word;
        bool Mark = false; // a line mark, never a word of the source
    };
    void NormalizeSource(const TStrings& Source);
    Text NextWord();
    void PushBackWord(const Text& Word);
    Text ParseStatements();
    Text ParseCondition();
    void ParseWhile(int Line);
    void ParseIf(int Line);
    void Append(Text entry);
    void Append(Text entry, int Line);
    void PatchJump(std::size_t Entry);

    std::vector<TWord> FWords; // the remaining text, front at FPos
    std::size_t FPos = 0;
    TStrings* FTarget = nullptr;
    int FDepth = 0; // ПОКА and ЕСЛИ open around the word in hand
};

// The program forms: the 2013 form runs the compiled command list and qualifies a start cell
// when the robot stops in the target; the 2011 form runs up to four two-letter commands and
// qualifies a start cell when the robot comes back to it.
namespace run {
class TProgram;
class TFreeSides;
} // namespace run

class TRobotEngine {
public:
    TField Field;
    TStrings ProgMemo; // the program store the interpreters read
    TStrings Results;  // one entry per qualifying start cell: its address followed by the path
    bool Is2013 = true;
    TCompiler Compiler;

    // The 2011 program from four (side index, move index) pairs, each index 0..3 naming the
    // letter at that place of "lrud".
    static TStrings Program2011(const std::array<std::pair<int, int>, 4>& Pairs);

    // What a solve run does before the first cell: takes the size W x H, empties Results,
    // lower-cases the walls and, in the 2013 form, compiles Source into ProgMemo (the 2011
    // form runs ProgMemo as it is). ESyntaxError passes through.
    void Prepare(int W, int H, const TStrings& Source);
    // The solve run: Prepare, then runs every cell a1, a2 .. a-top, b1 .. and appends each
    // qualifying one to Results, calling OnResult after each append. Returns the count.
    // ESyntaxError and EInOutError pass through unchanged; Results keeps what was found
    // before a run-time error.
    int Solve(int W, int H, const TStrings& Source, const std::function<void()>& OnResult = {});

private:
    // The last program Prepare compiled: its source, what it compiled to and the compiler's
    // SourceLine afterwards. The window solves the same program again on every change of the
    // field, so an unchanged source (with ProgMemo still holding its compilation) is not
    // compiled again.
    TStrings FCompiledSource;
    TStrings FCompiledProgram;
    std::vector<int> FCompiledLines;
    int FCompiledSourceLine = 0;
    int FCompiledStrayEndLine = -1, FCompiledIgnoredFromLine = -1;
    bool FCompiled = false;

    // One start cell of each form: the 2013 one with the decoded command list and the answers
    // about the field's sides that the runs of one solve share (both stay as they are while
    // the runs go on).
    bool RunProgram2011(char16_t StartCol, int StartRow, Text& Path);
    bool RunProgram2013(char16_t StartCol, int StartRow, Text& Path, run::TProgram& Program,
                        run::TFreeSides& Sides);
};

// A task as the solve run takes it: the field, the target, the form and the program. In the
// 2013 form Program holds the source lines, which the run compiles; in the 2011 form the
// commands of the program store, one per entry, as the interpreter reads them.
struct TProblem {
    int W = 6, H = 6;
    TStrings Walls;
    char16_t TargetCol = u'a';
    int TargetRow = 6;
    bool Is2013 = true;
    TStrings Program;
};

// Puts the problem into Engine: walls, target and form, and in the 2011 form the commands as
// the program store. The one way every solver (task files, robot-solve, the generator, the
// worksheet) sets an engine up.
void SetUpEngine(TRobotEngine& Engine, const TProblem& Problem);
// SetUpEngine, then the solve run of the problem's size: the count of qualifying cells, with
// Engine.Results filled. Exceptions as TRobotEngine::Solve.
int SolveProblem(TRobotEngine& Engine, const TProblem& Problem,
                 const std::function<void()>& OnResult = {});

// The six lines of the start-up program of the 2013 form and the four commands of the 2011 one.
const TStrings& DefaultProgram2013();
const std::array<std::pair<int, int>, 4>& DefaultPairs2011();

// The words of the robot language in the three groups the program editor colours, each word
// in upper and in lower case: the key words, the sides with СВОБОДНО, the moves.
const TStrings& KeyWords2013();
const TStrings& SideWords2013();
const TStrings& MoveWords2013();

} // namespace robot
