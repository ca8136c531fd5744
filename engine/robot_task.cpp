/*
 * Keeps a task's walls and target in step with its field size and turns the task into the problem
 * the engine runs. Walls are four-character names, and SetSize, SetWalls and ToggleWall all rely
 * on IsFieldWall to decide which may be in the list. ProblemOf picks the program of the chosen
 * form, and PrepareProblem hands the result to the engine.
 */
#include "robot_task.h"

#include "robot_text.h"

#include <algorithm>
#include <cstdlib>

namespace robot {

TStrings DefaultWallsFor(int W, int H) {
    return W == 6 && H == 6 ? DefaultWalls() : TStrings{};
}

bool IsFieldWall(std::u16string_view Wall, int W, int H) {
    if (Wall.size() != 4)
        return false;
    auto inside = [&](char16_t col, char16_t row) {
        return col >= u'a' && col < u'a' + W && row >= u'1' && row < u'1' + H;
    };
    if (!inside(Wall[0], Wall[1]) || !inside(Wall[2], Wall[3]))
        return false;
    // The cells must differ by one step in one direction: a1b1 gives 1 + 0 and is a wall, a1b2
    // gives 2 and a1a1 gives 0.
    return std::abs(Wall[0] - Wall[2]) + std::abs(Wall[1] - Wall[3]) == 1;
}

void TTaskValue::SetSize(int NewW, int NewH) {
    // Rows are numbered from the bottom, so a change there renumbers all that stay. From 6 rows to
    // 5, wall a3b3 becomes a2b2 and a target in row 6 moves to row 5.
    if (NewH != H) {
        const int d = NewH - H;
        if (d < 0) {
            // Rows are lost at the bottom: walls of row 1 go, the target stays inside.
            std::erase_if(Walls, [](const Text& w) { return w.find(u'1') != Text::npos; });
            TargetRow = std::max(TargetRow + d, 1);
        } else {
            TargetRow += d;
        }
        for (Text& w : Walls) {
            if (w.size() < 4)
                continue; // not a wall: dropped below
            w[1] = static_cast<char16_t>(w[1] + d);
            w[3] = static_cast<char16_t>(w[3] + d);
        }
    }
    if (NewW < W) {
        const char16_t beyond = static_cast<char16_t>(u'a' + NewW);
        std::erase_if(Walls, [&](const Text& w) { return w.find(beyond) != Text::npos; });
        if (TargetCol - u'a' >= NewW)
            TargetCol = static_cast<char16_t>(u'a' + NewW - 1);
    }
    W = NewW;
    H = NewH;
    // Needs the new W and H set above. It also drops walls shifted below row 1: losing two rows
    // turns a2b2 into a0b0.
    std::erase_if(Walls, [&](const Text& w) { return !IsFieldWall(w, W, H); });
}

void TTaskValue::SetWalls(const TStrings& Texts) {
    Walls.clear();
    for (const Text& t : Texts) {
        Text wall = LowerCase(t);
        if (IsFieldWall(wall, W, H))
            Walls.push_back(std::move(wall));
    }
}

bool TTaskValue::ToggleWall(const Text& Wall) {
    const Text wall = LowerCase(Wall);
    const auto found = std::find(Walls.begin(), Walls.end(), wall);
    // Removal comes before the validity check, so a listed name can be taken out even if it is no
    // wall of the field.
    if (found != Walls.end()) {
        Walls.erase(found);
        return true;
    }
    if (!IsFieldWall(wall, W, H))
        return false;
    Walls.push_back(wall);
    return true;
}

TTaskValue DefaultTask(int W, int H) {
    TTaskValue task;
    task.W = W;
    task.H = H;
    task.Walls = DefaultWallsFor(W, H);
    task.TargetCol = DefaultTargetCol;
    task.TargetRow = DefaultTargetRow(H);
    return task;
}

TProblem ProblemOf(const TTaskValue& Task) {
    return {Task.W,
            Task.H,
            Task.Walls,
            Task.TargetCol,
            Task.TargetRow,
            Task.Is2013,
            Task.Is2013 ? Task.Program2013 : TRobotEngine::Program2011(Task.Program2011)};
}

void PrepareProblem(TRobotEngine& Engine, const TProblem& Problem) {
    SetUpEngine(Engine, Problem);
    Engine.Prepare(Problem.W, Problem.H, Problem.Is2013 ? Problem.Program : TStrings());
}

} // namespace robot
