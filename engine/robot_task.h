// The robot task as one plain value: the field (size, walls, target), the program form and
// both programs. The window's task, a task file's and robot-solve's are this value; the solve
// run takes it through ProblemOf. Its setters keep it consistent: walls are lower-cased on
// entry, and a wall that is not two neighbouring cells of the field is dropped.
#pragma once

#include "robot_engine.h"

#include <array>
#include <utility>

namespace robot {

// The 2011 program as four (side, move) pairs, each an index into Directions
// (robot_directions.h), that is into "lrud"; the window's lists use -1 for none.
using TPairs2011 = std::array<std::pair<int, int>, 4>;

// The task's defaults for a W x H field: the start-up walls on 6 x 6 and none on other
// sizes; the target in column a of the top row.
TStrings DefaultWallsFor(int W, int H);
inline constexpr char16_t DefaultTargetCol = u'a';
inline int DefaultTargetRow(int H) {
    return H;
}

// True when Wall is four characters naming two cells of a W x H field that share a side,
// in either order, lower case.
bool IsFieldWall(std::u16string_view Wall, int W, int H);

struct TTaskValue {
    int W = 6, H = 6;                // 2 to 9 cells each
    TStrings Walls = DefaultWalls(); // in list order
    char16_t TargetCol = DefaultTargetCol;
    int TargetRow = 6;
    bool Is2013 = true;
    TStrings Program2013 = DefaultProgram2013(); // the editor's lines exactly
    TPairs2011 Program2011 = DefaultPairs2011();

    bool operator==(const TTaskValue&) const = default;

    // A new size, by the rules of the size boxes: rows come and go at the bottom and columns
    // on the right, and walls and target follow. Losing rows deletes the walls that touch the
    // lost ones and keeps the target inside; losing columns deletes the walls that touch the
    // first lost column and moves a target beyond the field into the new last column.
    void SetSize(int NewW, int NewH);
    // Replaces every wall: each lower-cased, those that are no wall of the field dropped.
    void SetWalls(const TStrings& Texts);
    // Removes the wall of that name (letter case ignored), or adds it when there is none and
    // it is a wall of the field. False when nothing changed.
    bool ToggleWall(const Text& Wall);
};

// The start-up task with the defaults of a W x H field.
TTaskValue DefaultTask(int W = 6, int H = 6);

// The task as the solve run takes it: in the 2011 form the pairs become the four commands.
TProblem ProblemOf(const TTaskValue& Task);

// What every run of single cells (the step run, robot-solve's explain and trace) does first:
// SetUpEngine, then TRobotEngine::Prepare of the problem's size and, in the 2013 form, its
// program. ESyntaxError passes through.
void PrepareProblem(TRobotEngine& Engine, const TProblem& Problem);

} // namespace robot
