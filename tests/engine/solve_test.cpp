#include "engine_test_util.h"
#include "robot_directions.h"
#include "startup_answer.h"

#include <gtest/gtest.h>

namespace robot::test {
namespace {

TEST(Solve, StartUpTaskQualifiesTwentyOneCellsInRunOrder) {
    TRobotEngine e; // start-up walls and target a6, 2013 form
    int calls = 0;
    const int count = e.Solve(6, 6, DefaultProgram2013(), [&] {
        ++calls;
        EXPECT_EQ(e.Results.size(), static_cast<std::size_t>(calls)); // once per new entry
    });
    EXPECT_EQ(count, 21);
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(U8(e.Results), StartUpResults());
    EXPECT_EQ(U8(e.ProgMemo),
              (std::vector<std::string>{"?l|u 8", "?l 4", "l", ">6", "0", "u", "0", ">0", "0"}));
    EXPECT_EQ(e.Compiler.SourceLine, 5);
}

TEST(Solve, SecondRunGivesTheSameAnswer) {
    TRobotEngine e;
    EXPECT_EQ(e.Solve(6, 6, DefaultProgram2013()), 21);
    EXPECT_EQ(e.Solve(6, 6, DefaultProgram2013()), 21);
    EXPECT_EQ(U8(e.Results), StartUpResults());
}

TEST(Solve, RepeatedSolveFollowsEveryChangeOfProgramAndField) {
    // A solve of the same source again reuses its compilation; each of these changes between
    // two solves must still be seen.
    TRobotEngine e;
    ASSERT_EQ(e.Solve(6, 6, DefaultProgram2013()), 21);
    // The program store changed by hand: compiled again from the source.
    e.ProgMemo = {u"r"};
    EXPECT_EQ(e.Solve(6, 6, DefaultProgram2013()), 21);
    EXPECT_EQ(e.ProgMemo.size(), 9u);
    // Another source, then the first one again; the source line follows each.
    EXPECT_EQ(e.Solve(6, 6, {u"вправо"}), 0); // never ends in a6
    EXPECT_EQ(e.Compiler.SourceLine, 0);
    EXPECT_EQ(e.Solve(6, 6, DefaultProgram2013()), 21);
    EXPECT_EQ(e.Compiler.SourceLine, 5);
    // The compiler used on its own in between.
    TStrings other;
    e.Compiler.CompileProgram({u"вправо"}, other);
    EXPECT_EQ(e.Solve(6, 6, DefaultProgram2013()), 21);
    EXPECT_EQ(e.Compiler.SourceLine, 5);
    // A handler that changes the program during the run: the later cells run the new one.
    int calls = 0;
    const int count = e.Solve(6, 6, DefaultProgram2013(), [&] {
        if (++calls == 1)
            e.ProgMemo = {u"d"}; // every later cell breaks or ends below the target
    });
    EXPECT_EQ(count, 1);
    // A wall added between two solves.
    e.Field.SetWalls({u"a5a6"});
    EXPECT_LT(e.Solve(6, 6, DefaultProgram2013()), 21);
}

TEST(Solve, DefaultProgramOf2011QualifiesNoCell) {
    TRobotEngine e;
    e.Is2013 = false;
    e.ProgMemo = TRobotEngine::Program2011(DefaultPairs2011());
    EXPECT_EQ(U8(e.ProgMemo), (std::vector<std::string>{"ur", "rd", "dl", "lu"}));
    e.Results = {u"stale"};
    int calls = 0;
    EXPECT_EQ(e.Solve(6, 6, DefaultProgram2013(), [&] { ++calls; }), 0);
    EXPECT_TRUE(e.Results.empty());
    EXPECT_EQ(calls, 0);
}

TEST(Solve, LoopingProgramStopsTheRunAndKeepsEarlierResults) {
    TRobotEngine e;
    e.Solve(6, 6, DefaultProgram2013());
    int calls = 0;
    EXPECT_EQ(Outcome([&] { e.Solve(6, 6, {u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"}, [&] { ++calls; }); }),
              RunTimeError(u"Эта программа зацикливается."));
    EXPECT_EQ(U8(e.Results), (std::vector<std::string>{"a6"})); // b1 is the first to loop
    EXPECT_EQ(calls, 1);
}

TEST(Solve, SyntaxErrorRunsNoCell) {
    TRobotEngine e;
    e.Solve(6, 6, DefaultProgram2013());
    int calls = 0;
    const TStrings source = {u"ПОКА слева свободно", u"  влево", u"", u"  влива", u"КОНЕЦ"};
    EXPECT_EQ(Outcome([&] { e.Solve(6, 6, source, [&] { ++calls; }); }),
              SyntaxError(u"Неверная команда 'ВЛИВА'."));
    EXPECT_EQ(e.Compiler.SourceLine, 3);
    EXPECT_TRUE(e.Results.empty());
    EXPECT_EQ(calls, 0);
}

TEST(Solve, TakesTheSizeAndLowerCasesTheWalls) {
    TRobotEngine e;
    e.Field.SetWalls({u"A1B1", u"B2b1"});
    e.Field.TargetCol = u'b';
    e.Field.TargetRow = 2;
    // Every cell goes right, then up, as far as it can.
    const TStrings source = {u"ПОКА СПРАВА СВОБОДНО ВПРАВО КОНЕЦ", u"ПОКА СВЕРХУ СВОБОДНО ВВЕРХ "
                                                                   u"КОНЕЦ"};
    EXPECT_EQ(e.Solve(2, 2, source), 2);
    EXPECT_EQ(e.Field.LastCol, u'b');
    EXPECT_EQ(e.Field.LastRow, 2);
    EXPECT_EQ(U8(e.Field.Walls()), (std::vector<std::string>{"a1b1", "b2b1"}));
    EXPECT_EQ(U8(e.Results), (std::vector<std::string>{"a2b2", "b2"}));

    EXPECT_EQ(e.Solve(3, 2, source), 0); // one column more: everything ends in c2
    EXPECT_EQ(e.Field.LastCol, u'c');
}

TEST(Solve, The2011FormRunsTheStoreAsItIs) {
    TRobotEngine e;
    e.Is2013 = false;
    e.ProgMemo = {u"", u"ur"};
    EXPECT_EQ(e.Solve(2, 3, {u"ЕРУНДА"}), 6); // the source is not compiled
    EXPECT_EQ(U8(e.Results), (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "b3"}));

    e.ProgMemo = {u"rr", u"ll", u"u"};
    EXPECT_EQ(Outcome([&] { e.Solve(2, 3, {}); }),
              RunTimeError(u"Неверная команда 'u'. Команда должна содержать два символа."));
    EXPECT_TRUE(e.Results.empty());
}

TEST(Solve, The2011ProgramIsBuiltFromTheLetterPlaces) {
    EXPECT_EQ(U8(TRobotEngine::Program2011({{{0, 0}, {1, 2}, {3, 1}, {2, 3}}})),
              (std::vector<std::string>{"ll", "ru", "dr", "ud"}));
    TRobotEngine e;
    e.ProgMemo = {u"old", u"store", u"of", u"five", u"entries"};
    e.ProgMemo = TRobotEngine::Program2011({{{3, 3}, {2, 2}, {1, 1}, {0, 0}}});
    EXPECT_EQ(U8(e.ProgMemo), (std::vector<std::string>{"dd", "uu", "rr", "ll"}));
}

TEST(Solve, ProblemSetsUpEveryPartOfTheEngineItNames) {
    // An engine used before keeps nothing of its old task but its compiled program cache.
    TRobotEngine e;
    e.Field.SetWalls({u"a1a2"});
    e.Field.TargetCol = u'f';
    e.ProgMemo = {u"stale"};
    TProblem p{2,
               2,
               {u"A1B1", u"B2b1"},
               u'b',
               2,
               true,
               {u"ПОКА СПРАВА СВОБОДНО ВПРАВО КОНЕЦ", u"ПОКА СВЕРХУ СВОБОДНО ВВЕРХ КОНЕЦ"}};
    EXPECT_EQ(SolveProblem(e, p), 2);
    EXPECT_EQ(U8(e.Results), (std::vector<std::string>{"a2b2", "b2"}));
    EXPECT_EQ(U8(e.Field.Walls()), (std::vector<std::string>{"a1b1", "b2b1"}));

    // The 2011 form: the commands become the store, a 2013 form set before is gone.
    p.Is2013 = false;
    p.Program = {u"", u"ur"};
    EXPECT_EQ(SolveProblem(e, p), 4);
    EXPECT_FALSE(e.Is2013);
    EXPECT_EQ(U8(e.ProgMemo), (std::vector<std::string>{"", "ur"}));
    p.Program = TRobotEngine::Program2011(DefaultPairs2011());
    p.W = p.H = 6;
    p.Walls = DefaultWalls();
    EXPECT_EQ(SolveProblem(e, p), 0);
}

TEST(Solve, PathCellsReadTwoCharactersPerCell) {
    const struct {
        const char16_t* entry;
        std::vector<TCellAddress> cells;
    } cases[] = {
        {u"", {}},
        {u"a6", {{u'a', 6}}},
        {u"e4e5d5", {{u'e', 4}, {u'e', 5}, {u'd', 5}}},
        {u"b2b", {{u'b', 2}}}, // half a cell is none
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathCells(c.entry), c.cells) << U8(Text(c.entry));
}

TEST(Solve, DirectionWordsAreOneTableForCompilerAndEditorLists) {
    // Every side and move word compiles to its letter, in either case.
    for (const TDirection& d : Directions) {
        TCompiler c;
        TStrings out;
        Text line = u"ПОКА ";
        line.append(d.Side).append(u" СВОБОДНО ").append(d.MoveUpper).append(u" КОНЕЦ");
        c.CompileProgram({line}, out);
        EXPECT_EQ(out[0].substr(0, 2), (Text{u'?', d.Letter})) << U8(Text(d.Side));
        EXPECT_EQ(out[1], Text(1, d.Letter)) << U8(Text(d.Move));
        EXPECT_EQ(DirectionOf(d.Letter).Move, d.Move);
        EXPECT_EQ(Directions[static_cast<std::size_t>(DirectionIndex(d.Letter))].Letter, d.Letter);
    }
    EXPECT_EQ(DirectionIndex(u'x'), -1);
    EXPECT_EQ(DirectionIndex(u'L'), -1) << "letters are lower case";
    // The editor's lists keep their order.
    EXPECT_EQ(U8(SideWords2013()),
              (std::vector<std::string>{"СЛЕВА", "СПРАВА", "СВЕРХУ", "СНИЗУ", "слева", "справа",
                                        "сверху", "снизу", "СВОБОДНО", "свободно"}));
    EXPECT_EQ(U8(MoveWords2013()), (std::vector<std::string>{"ВВЕРХ", "ВНИЗ", "ВЛЕВО", "ВПРАВО",
                                                             "вверх", "вниз", "влево", "вправо"}));
}

} // namespace
} // namespace robot::test
