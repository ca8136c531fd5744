// The task value: its setters' rules (walls lower-cased and kept on the field, the size boxes'
// resize rules), the start-up task and the problem the solve run takes from it.
#include "engine_test_util.h"
#include "robot_task.h"

#include <gtest/gtest.h>

namespace robot::test {
namespace {

TEST(TaskValue, SetWallsLowerCasesAndDropsWhatIsNoWallOfTheField) {
    TTaskValue t = DefaultTask(4, 3);
    // Four of the nine names pass. a1c1 joins no neighbours, d3e3 and a1a0 leave the 4 x 3 field,
    // and a1b and the empty text are too short. Order is kept, and b1a1 stays beside a1b1 although
    // both name the same side.
    t.SetWalls({u"A1B1", u"b2B3", u"a1c1", u"d3e3", u"a1a0", u"a1b", u"", u"c3D3", u"b1a1"});
    EXPECT_EQ(U8(t.Walls), (std::vector<std::string>{"a1b1", "b2b3", "c3d3", "b1a1"}));
}

TEST(TaskValue, ToggleWallIgnoresCaseAndNeverAddsAWallOffTheField) {
    TTaskValue t = DefaultTask(6, 6);
    // True is expected for a removal as well as for an addition, so the result only tells that the
    // name was accepted; the list shows which of the two happened.
    EXPECT_TRUE(t.ToggleWall(u"A2B2")) << "a start-up wall, named in upper case";
    EXPECT_EQ(std::count(t.Walls.begin(), t.Walls.end(), u"a2b2"), 0);
    EXPECT_TRUE(t.ToggleWall(u"F6F5"));
    EXPECT_EQ(t.Walls.back(), u"f6f5");
    EXPECT_FALSE(t.ToggleWall(u"f6g6")) << "g is beyond the field";
    EXPECT_FALSE(t.ToggleWall(u"a1c1")) << "no neighbours";
}

TEST(TaskValue, WallsAndTargetFollowTheSize) {
    // Rows are cut and added at the bottom. From height 6 to 5 each row number drops by one: a2b2
    // becomes a1b1, while the old a1b1 and b2b1 would need row 0 and go.
    const TStrings walls = {u"a1b1", u"a2b2", u"b5b4", u"d6e6", u"b2b1"};
    struct TCase {
        const char* What;
        int W, H;
        std::vector<std::string> After;
        char16_t TargetCol;
        int TargetRow;
    };
    // From 6 x 6 with the target in e1.
    const TCase cases[] = {
        {"one row less", 6, 5, {"a1b1", "b4b3", "d5e5"}, u'e', 1},
        {"three rows less", 6, 3, {"b2b1", "d3e3"}, u'e', 1},
        {"rows more", 6, 8, {"a3b3", "a4b4", "b7b6", "d8e8", "b4b3"}, u'e', 3},
        {"columns less", 4, 6, {"a1b1", "a2b2", "b5b4", "b2b1"}, u'd', 1},
        {"columns and rows less", 3, 5, {"a1b1", "b4b3"}, u'c', 1},
        {"columns more", 9, 6, {"a1b1", "a2b2", "b5b4", "d6e6", "b2b1"}, u'e', 1},
    };
    for (const TCase& c : cases) {
        TTaskValue t = DefaultTask(6, 6);
        // Assigned directly, past SetWalls, so the outcome depends on SetSize alone.
        t.Walls = walls;
        t.TargetCol = u'e';
        t.TargetRow = 1;
        t.SetSize(c.W, c.H);
        EXPECT_EQ(t.W, c.W) << c.What;
        EXPECT_EQ(t.H, c.H) << c.What;
        EXPECT_EQ(U8(t.Walls), c.After) << c.What;
        EXPECT_EQ(t.TargetCol, c.TargetCol) << c.What;
        EXPECT_EQ(t.TargetRow, c.TargetRow) << c.What;
    }
}

TEST(TaskValue, StartUpTaskAndItsProblem) {
    const TTaskValue t = DefaultTask();
    EXPECT_EQ(t, TTaskValue()) << "one start-up task";
    EXPECT_EQ(t.Walls, DefaultWalls());
    EXPECT_EQ(DefaultTask(5, 4).Walls, TStrings()) << "other sizes start without walls";
    EXPECT_EQ(DefaultTask(5, 4).TargetRow, 4);

    TRobotEngine e;
    EXPECT_EQ(SolveProblem(e, ProblemOf(t)), 21);
    TTaskValue form2011 = t;
    form2011.Is2013 = false;
    // Each pair holds two list positions, 0 to 3 standing for l, r, u and d, so {3, 2} reads "du".
    // Position -1 adds no letter, which leaves a command of one letter below.
    form2011.Program2011 = {{{0, 1}, {1, 3}, {3, 2}, {2, 0}}};
    EXPECT_EQ(ProblemOf(form2011).Program, (TStrings{u"lr", u"rd", u"du", u"ul"}));
    form2011.Program2011[0] = {-1, 2}; // a list without a choice
    EXPECT_EQ(ProblemOf(form2011).Program[0], u"u");
}

TEST(TaskValue, PrepareProblemSetsUpWithoutRunning) {
    TRobotEngine e;
    TTaskValue t = DefaultTask(4, 3);
    t.SetWalls({u"A1B1"});
    PrepareProblem(e, ProblemOf(t));
    EXPECT_EQ(e.Field.LastCol, u'd');
    EXPECT_EQ(e.Field.LastRow, 3);
    EXPECT_TRUE(e.Field.IsWall(u'a', 1, u'b', 1));
    EXPECT_FALSE(e.ProgMemo.empty()) << "the 2013 program compiled";
    EXPECT_TRUE(e.Results.empty());
    // A loop without condition or end has to fail while compiling, and the exception must reach
    // the caller.
    t.Program2013 = {u"ПОКА"};
    EXPECT_THROW(PrepareProblem(e, ProblemOf(t)), ESyntaxError);
}

} // namespace
} // namespace robot::test
