// The window's task without a window: what each change announces, the rules it keeps before
// it announces (results, answer, program store, walls inside the field), and edit groups.
#include "Task.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Task.Observe([this](TTaskChanges What) { Seen.push_back(What); });
    }
    // As after a completed solve run with one marked cell.
    void Solved() {
        Task.StartSolveRun();
        Task.Engine.Results = {u"a1a2"};
        Task.EndSolveRun(1);
        Seen.clear();
    }
    TTask Task;
    std::vector<TTaskChanges> Seen;
};

TEST_F(TaskTest, EachEditAnnouncesItsKindAndEmptiesWhatItMakesStale) {
    TWallLine line;
    line.Kind = 1;
    line.Col = 1;
    line.Row = 1;
    line.Name = QStringLiteral("a5b5");
    const struct {
        const char* what;
        std::function<void(TTask&)> change;
        TTaskChanges kinds;
        bool resultsStay, answerStays;
    } cases[] = {
        {"wall", [&](TTask& t) { t.ToggleWall(line); }, tcWalls | tcResults, false, false},
        {"walls", [](TTask& t) { t.SetWalls({"a1b1"}); }, tcWalls | tcResults, false, false},
        {"size", [](TTask& t) { t.SetSize(6, 6); }, tcSize | tcResults, false, false},
        {"form", [](TTask& t) { t.SetIs2013(false); }, tcForm | tcResults, false, true},
        {"target", [](TTask& t) { t.SetTarget(u'c', 2); }, tcTarget | tcResults, false, false},
        {"program", [](TTask& t) { t.SetProgram2013({u"ВВЕРХ"}); }, tcProgram, true, true},
        {"pairs", [](TTask& t) { t.SetPairs2011({}); }, tcProgram, true, true},
        {"run", [](TTask& t) { t.StartSolveRun(); }, tcResults, false, false},
    };
    for (const auto& c : cases) {
        Solved();
        c.change(Task);
        EXPECT_EQ(Seen, std::vector<TTaskChanges>{c.kinds}) << c.what;
        EXPECT_EQ(Task.Results().empty(), !c.resultsStay) << c.what;
        EXPECT_EQ(Task.Answer().has_value(), c.answerStays) << c.what;
        Task.SetIs2013(true);
    }
    // Setting what is there already is no change; a size always is (the size boxes' event).
    Seen.clear();
    Task.SetIs2013(true);
    Task.SetTarget(Task.TargetCol(), Task.TargetRow());
    Task.SetProgram2013(Task.Program2013());
    EXPECT_TRUE(Seen.empty());
}

TEST_F(TaskTest, AnEditGroupAnnouncesOnceAndObserversChangesComeNext) {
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

TEST_F(TaskTest, WallsStayInsideTheFieldWithTheirDrawingRecords) {
    // A wall of a release beyond the picture's edge is not kept.
    TWallLine outside;
    outside.Kind = 1;
    outside.Col = 1;
    outside.Row = -2;
    outside.Name = QStringLiteral("a8b8");
    const QStringList start = Task.WallTexts();
    Task.ToggleWall(outside);
    EXPECT_EQ(Task.WallTexts(), start);
    EXPECT_EQ(Seen, std::vector<TTaskChanges>{tcWalls | tcResults}) << "still a change";

    // Width 8 to 5 in one step: g3h3 survives the trimming of column f, but not the field.
    Task.SetSize(8, 6);
    Task.SetWalls({"g3h3", "a2b2", "f1f2"});
    Task.SetTarget(u'h', 2);
    Task.SetSize(5, 6);
    EXPECT_EQ(Task.WallTexts(), QStringList({"a2b2"}));
    EXPECT_EQ(Task.TargetCol(), u'e');
    // Height 6 to 2: the top rows stay, a wall below them is renumbered outside and goes.
    Task.SetWalls({"a3b3", "a5b5"});
    Task.SetSize(5, 2);
    EXPECT_EQ(Task.WallTexts(), QStringList({"a1b1"}));
    Task.SetWalls({"a1b1", "a2a1"});
    for (const TWallEntry& w : Task.Walls())
        EXPECT_TRUE(w.Line) << w.Text.toStdString();
    Task.WallsInPlace()[0].Text = QStringLiteral("A1B1");
    Task.LowerCaseWalls();
    EXPECT_EQ(Task.WallTexts(), QStringList({"a1b1", "a2a1"}));
}

TEST_F(TaskTest, TheProgramStoreFollowsFormAndProgram) {
    EXPECT_EQ(Task.Engine.ProgMemo, robot::DefaultProgram2013());
    Task.SetIs2013(false);
    EXPECT_EQ(Task.Engine.ProgMemo, (robot::TStrings{u"ur", u"rd", u"dl", u"lu"}));
    Task.SetPairs2011({{{0, 1}, {1, 0}, {2, 3}, {3, 2}}});
    EXPECT_EQ(Task.Engine.ProgMemo, (robot::TStrings{u"lr", u"rl", u"ud", u"du"}));
    Task.SetProgram2013({u"ВВЕРХ"});
    EXPECT_EQ(Task.Engine.ProgMemo.size(), 4u) << "the 2013 program is not the 2011 store";
    Task.SetIs2013(true);
    EXPECT_EQ(Task.Engine.ProgMemo, (robot::TStrings{u"ВВЕРХ"}));
}

} // namespace
