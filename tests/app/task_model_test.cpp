// The window's task and its solve run without a window: what each change announces, what it
// takes from the last run (results, answer), and edit groups.
#include "SolveRun.h"
#include "TaskModel.h"
#include "TextConvert.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class TaskModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Task.Observe([this](TTaskChanges What) { Seen.push_back(What); });
    }
    // As after a completed solve run of the start-up task.
    void Solved() {
        Solver.Solve();
        ASSERT_EQ(Solver.Answer(), std::optional<int>(21));
        Seen.clear();
    }
    TTaskModel Task;
    TSolveRun Solver{Task};
    std::vector<TTaskChanges> Seen;
};

TEST_F(TaskModelTest, EachEditAnnouncesItsKindAndEmptiesWhatItMakesStale) {
    const struct {
        const char* what;
        std::function<void(TTaskModel&)> change;
        TTaskChanges kinds;
        bool resultsStay, answerStays;
    } cases[] = {
        {"wall", [](TTaskModel& t) { t.ToggleWall("a5b5"); }, tcWalls | tcResults, false, false},
        {"walls", [](TTaskModel& t) { t.SetWalls({"a1b1"}); }, tcWalls | tcResults, false, false},
        {"size", [](TTaskModel& t) { t.SetSize(6, 5); }, tcSize | tcResults, false, false},
        {"form", [](TTaskModel& t) { t.SetIs2013(false); }, tcForm | tcResults, false, true},
        {"target", [](TTaskModel& t) { t.SetTarget(u'c', 2); }, tcTarget | tcResults, false, false},
        {"program", [](TTaskModel& t) { t.SetProgram2013({u"ВВЕРХ"}); }, tcProgram, true, true},
        {"pairs", [](TTaskModel& t) { t.SetPairs2011({}); }, tcProgram, true, true},
    };
    for (const auto& c : cases) {
        Task.SetSize(6, 6);
        Task.SetWalls(ToQStringList(robot::DefaultWalls()));
        Task.SetTarget(u'a', 6);
        Task.SetIs2013(true);
        Task.SetProgram2013(robot::DefaultProgram2013());
        Solved();
        c.change(Task);
        EXPECT_EQ(Seen, std::vector<TTaskChanges>{c.kinds}) << c.what;
        EXPECT_EQ(Solver.Results().empty(), !c.resultsStay) << c.what;
        EXPECT_EQ(Solver.Answer().has_value(), c.answerStays) << c.what;
    }
    // Setting what is there already is no change.
    Seen.clear();
    Task.SetIs2013(Task.Is2013());
    Task.SetTarget(Task.TargetCol(), Task.TargetRow());
    Task.SetProgram2013(Task.Program2013());
    Task.SetSize(Task.W(), Task.H());
    EXPECT_TRUE(Seen.empty());
}

TEST_F(TaskModelTest, ASolveRunAnnouncesItsStartAndItsEnd) {
    Solver.Solve();
    EXPECT_EQ(Seen, (std::vector<TTaskChanges>{tcResults, tcSolved}));
    EXPECT_EQ(Solver.Results().size(), 21u);

    // A run-time error: what the run found, no answer, the error passed on.
    Seen.clear();
    Task.SetProgram2013({u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"});
    EXPECT_THROW(Solver.Solve(), robot::EInOutError);
    EXPECT_EQ(Seen, (std::vector<TTaskChanges>{tcProgram, tcResults, tcSolved}));
    EXPECT_EQ(Solver.Results().size(), 1u);
    EXPECT_FALSE(Solver.Answer());

    // A syntax error: nothing found, no end announced.
    Seen.clear();
    Task.SetProgram2013({u"ПОКА"});
    EXPECT_THROW(Solver.Solve(), robot::ESyntaxError);
    EXPECT_EQ(Seen, (std::vector<TTaskChanges>{tcProgram, tcResults}));
    EXPECT_TRUE(Solver.Results().empty());

    // The 2011 form solves the pairs: on a 2 x 2 field walled in, every robot stays home.
    Task.SetIs2013(false);
    Task.SetSize(2, 2);
    Task.SetWalls({"a1b1", "a2b2", "a1a2", "b1b2"});
    Solver.Solve();
    EXPECT_EQ(Solver.Answer(), std::optional<int>(4));
}

TEST_F(TaskModelTest, AnEditGroupAnnouncesOnceAndObserversChangesComeNext) {
    {
        TTaskEdit edit(Task);
        TTaskEdit inner(Task);
        Task.SetSize(7, 7);
        Task.SetTarget(u'b', 3);
        Task.SetProgram2013({u"ВНИЗ"});
        EXPECT_TRUE(Seen.empty());
    }
    EXPECT_EQ(Seen, std::vector<TTaskChanges>{tcSize | tcTarget | tcProgram | tcResults});

    // A change made by an observer is announced after the round, to every observer.
    Seen.clear();
    std::vector<TTaskChanges> second;
    const int id = Task.Observe([&](TTaskChanges What) {
        second.push_back(What);
        if (What & tcTarget)
            Task.SetProgram2013({u"ВЛЕВО"});
    });
    Task.SetTarget(u'a', 1);
    EXPECT_EQ(Seen, (std::vector<TTaskChanges>{tcTarget | tcResults, tcProgram}));
    EXPECT_EQ(second, Seen);
    Task.StopObserving(id);
    Task.SetTarget(u'a', 2);
    EXPECT_EQ(second.size(), 2u);
}

TEST_F(TaskModelTest, WallsAreLowerCaseWallsOfTheField) {
    // A wall of a release beyond the picture's edge is not kept, but the click is a change.
    const QStringList start = Task.WallTexts();
    Task.ToggleWall("a8b8");
    Task.ToggleWall("a1c1");
    EXPECT_EQ(Task.WallTexts(), start);
    EXPECT_EQ(Seen, (std::vector<TTaskChanges>{tcWalls | tcResults, tcWalls | tcResults}));

    // Width 8 to 5 in one step: g3h3 survives the trimming of column f, but not the field.
    Task.SetSize(8, 6);
    Task.SetWalls({"G3H3", "A2b2", "f1f2"});
    EXPECT_EQ(Task.WallTexts(), QStringList({"g3h3", "a2b2", "f1f2"}));
    Task.SetTarget(u'h', 2);
    Task.SetSize(5, 6);
    EXPECT_EQ(Task.WallTexts(), QStringList({"a2b2"}));
    EXPECT_EQ(Task.TargetCol(), u'e');
    // Height 6 to 2: the top rows stay, a wall below them is renumbered outside and goes.
    Task.SetWalls({"a3b3", "a5b5"});
    Task.SetSize(5, 2);
    EXPECT_EQ(Task.WallTexts(), QStringList({"a1b1"}));
    // A click names the wall in any case.
    Task.ToggleWall("A1B1");
    EXPECT_TRUE(Task.WallTexts().isEmpty());
}

TEST_F(TaskModelTest, ASizeChangeStraightBackBringsBackWhatItRemoved) {
    Task.SetSize(6, 5);
    Task.SetSize(6, 6);
    EXPECT_EQ(Task.WallTexts(), ToQStringList(robot::DefaultWalls()));
    Task.SetSize(6, 5);
    Task.ToggleWall("a1b1"); // any other edit forgets it
    Task.SetSize(6, 6);
    EXPECT_FALSE(Task.WallTexts().contains("a2b2"));
}

} // namespace
