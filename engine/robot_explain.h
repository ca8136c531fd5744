// Why each cell does or does not qualify: the outcome of the program from every start cell,
// with a proof of looping where the robot goes round for ever, and what toggling one wall
// would change. Runs on the interpreter of the solve run, so that an outcome always agrees
// with what the solve run does in that cell.
#pragma once

#include "robot_engine.h"

#include <cstdint>
#include <vector>

namespace robot {

enum TOutcomeKind : std::uint8_t {
    okQualifies, // the run ends normally on the target (2013) or the start cell (2011)
    okStops,     // the run ends normally on another cell (also a 2013 program whose entry 0
                 // is blank: the robot is not run)
    okBreaks,    // the robot tried to move through a wall or the border
    okLoops,     // 2013: a state (cell, entry index) repeats, so the run never ends
    okStepLimit, // 2013: more than StepLimit entries executed with no repeated state
    okError,     // any other run-time error
};

// What happens from one start cell. Cells are a column letter and a row number (1 = bottom).
struct TCellOutcome {
    TOutcomeKind Kind = okStops;
    char16_t StartCol = u'a';
    int StartRow = 1;
    // Where the robot is when the run ends or the outcome is decided.
    char16_t EndCol = u'a';
    int EndRow = 1;
    int Moves = 0; // cells moved
    // 2013: entries started (the move that breaks and the final no-operation included; past
    // the step limit StepLimit + 1, the count at which the solve run gives up); for a loop,
    // the entries executed before the repeated state would execute again. 2011: commands
    // taken up (the one that breaks or raises included).
    int Entries = 0;
    Text Path;            // as the interpreter builds it, up to the decision
    char16_t Blocked = 0; // okBreaks: the direction letter l, r, u or d
    // okLoops: entries executed before the first visit of the repeated state, and in one
    // round of the cycle; Entries = CycleStart + CycleLength.
    int CycleStart = 0;
    int CycleLength = 0;
    // okLoops: moves made before the cycle starts; the moves of one round are the rest of
    // Path (Moves - CycleStartMoves of them), which ends where the cycle started.
    int CycleStartMoves = 0;
    Text Message; // okError

    // The solve run stops at this cell with a message box.
    bool StopsSolveRun() const { return Kind == okLoops || Kind == okStepLimit || Kind == okError; }
    // The message of that box, without its "Ошибка: " in front.
    const Text& SolveMessage() const { return Kind == okError ? Message : LoopingMessage(); }

    bool operator==(const TCellOutcome&) const = default;
};

// Every cell of the field in run order (a1, a2 .. a-top, b1 ..).
struct TFieldAnalysis {
    std::vector<TCellOutcome> Cells;
    int Count = 0;      // qualifying cells over the whole field
    int SolveStop = -1; // index into Cells of the cell where the solve run stops, or -1
};

// The count over the field with one interior segment's wall toggled.
struct TSegmentWhatIf {
    Text Wall;            // the left cell first (a1b1) or the upper cell first (a2a1)
    bool Present = false; // the wall is there now (and the toggle removes it)
    int Count = 0;
    // Where the solve run would stop, with the message; StopCol 0 when it would complete.
    char16_t StopCol = 0;
    int StopRow = 0;
    Text StopMessage;
};

struct TWhatIf {
    int Count = 0; // as the field is
    // For each cell in run order, the segment to its right and then the segment above it.
    std::vector<TSegmentWhatIf> Segments;
};

// Both work on an engine prepared as the solve run prepares it (TRobotEngine::Prepare: the
// size, the lower-cased walls, the compiled program) and leave it as it was. They raise
// nothing but std::bad_alloc: a run-time error is an outcome.
TFieldAnalysis AnalyseField(TRobotEngine& E);
TWhatIf AnalyseWalls(TRobotEngine& E);

// okLoops: one round of the cycle as addresses, the cell the cycle starts in first and, when
// the round moves at all, again last ("a2b2a2"); empty for any other outcome.
Text CyclePath(const TCellOutcome& Outcome);

// A short Russian sentence for an outcome with cells as addresses (robot-solve's names), such
// as "приходит в отмеченную клетку за 6 ходов", "останавливается в b4" or "зацикливается: после
// 4 команд повторяет цикл из 6 команд".
Text DescribeOutcome(const TCellOutcome& Outcome, bool Is2013);
// The sentence the window shows: cells as the picture labels them on a field H rows high
// ("останавливается в B3"), and a loop in cells and moves (LoopSentence).
Text DescribeOutcomeInLabels(const TCellOutcome& Outcome, bool Is2013, int H);
// A loop of the robot told in the picture's labels, from one round of it as addresses
// (CyclePath): "зацикливается: ходит по кругу A2 → B2 → A2 (2 хода)", or "зацикливается: стоит
// на месте, повторяя проверки" for a round without a move. A long round names its first cells
// and the last one.
Text LoopSentence(std::u16string_view CyclePath, int H);

// "ход", "хода" or "ходов" after the count N, as after "за"; "команды" or "команд" after N,
// as after "после" and "из".
Text MovesWord(int N);
Text CommandsWordGenitive(int N);

// The two-character address of a cell.
Text CellAddress(char16_t Col, int Row);

} // namespace robot
