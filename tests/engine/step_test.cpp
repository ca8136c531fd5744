#include "engine_test_util.h"
#include "random_task.h"
#include "robot_step.h"

#include <gtest/gtest.h>

#include <random>

namespace robot::test {
namespace {

// One step in a few words: "entry kind line cell", a test's answer after it, "стоп" after a
// move into a wall.
std::string Show(const TRobotStep& s) {
    static const char* const kinds[] = {"move", "test", "jump", "end"};
    std::string out = std::to_string(s.Entry) + " " + kinds[s.Kind] + " " + std::to_string(s.Line) +
                      " " + U8(CellAddress(s.Col, s.Row));
    if (s.Kind == stTest)
        out += s.Result ? " да" : " нет";
    if (s.Broke)
        out += " стоп";
    return out;
}

std::vector<std::string> Show(const std::vector<TRobotStep>& steps, std::size_t most = 100) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < steps.size() && i < most; ++i)
        out.push_back(Show(steps[i]));
    return out;
}

// The start-up field, target a6, with a program: compiled from source, or put in the store
// as it is (compiled), or the 2011 commands.
TRobotEngine Prepared(bool is2013, const TStrings& program, bool compiled = false) {
    TRobotEngine e;
    e.Is2013 = is2013;
    if (!is2013 || compiled)
        e.ProgMemo = program;
    e.Prepare(6, 6, is2013 && !compiled ? program : TStrings{});
    if (is2013 && compiled)
        e.ProgMemo = program;
    return e;
}

TEST(Compiler, KeepsTheSourceLineOfEveryEntry) {
    TCompiler c;
    TStrings target;
    c.CompileProgram(DefaultProgram2013(), target);
    // ?l|u 8, ?l 4, l, >6, 0, u, 0, >0, 0: the headers on their ПОКА and ЕСЛИ, the jump and the
    // no-operation of ИНАЧЕ on its line, each КОНЕЦ's entries on its own.
    EXPECT_EQ(c.EntryLines, (std::vector<int>{0, 1, 2, 3, 3, 3, 4, 5, 5}));
    // A condition over two lines belongs to its ПОКА; blank lines count.
    c.CompileProgram({u"", u"пока слева свободно", u"или сверху свободно вверх", u"", u"конец"},
                     target);
    EXPECT_EQ(c.EntryLines, (std::vector<int>{1, 2, 4, 4}));
    c.CompileProgram({}, target);
    EXPECT_TRUE(c.EntryLines.empty());
}

TEST(Stepper, StepsOfEveryKindWithTheirLinesAndOutcome) {
    struct Case {
        const char* what;
        bool is2013;
        TStrings program;
        bool compiled;
        char16_t col;
        int row;
        std::vector<std::string> steps; // the first ones, at most ten
        std::size_t count;
        TOutcomeKind kind;
    };
    const Case cases[] = {
        {"the start-up program from a1",
         true,
         DefaultProgram2013(),
         false,
         u'a',
         1,
         {"0 test 1 a1 да", "1 test 2 a1 нет", "4 end 4 a1", "5 move 4 a2", "6 end 5 a2",
          "7 jump 6 a2", "0 test 1 a2 да", "1 test 2 a2 нет", "4 end 4 a2", "5 move 4 a3"},
         32,
         okQualifies},
        {"a move into a wall is the last step",
         true,
         {u"ВВЕРХ", u"ВПРАВО"},
         false,
         u'a',
         1,
         {"0 move 1 a2", "1 move 2 a2 стоп"},
         2,
         okBreaks},
        {"a loop ends where its state would repeat",
         true,
         {u"ПОКА СЛЕВА СВОБОДНО", u"КОНЕЦ"},
         false,
         u'b',
         1,
         {"0 test 1 b1 да", "1 jump 2 b1"},
         2,
         okLoops},
        {"a store not compiled here has no lines",
         true,
         {u"u", u">2", u"0"},
         true,
         u'a',
         1,
         {"0 move 0 a2", "1 jump 0 a2", "2 end 0 a2"},
         3,
         okStops},
        {"blank entry 0: no step", true, {u" ", u"u"}, true, u'a', 6, {}, 0, okStops},
        {"an entry that raises is no step",
         true,
         {u"u", u"x"},
         true,
         u'a',
         1,
         {"0 move 0 a2"},
         1,
         okError},
        {"2011: a test per side, a move per cell, the command's number as its line",
         false,
         {u"ur", u"dl", u""},
         false,
         u'e',
         5,
         {"0 test 1 e5 да", "0 move 1 f5", "0 test 1 f5 да", "0 move 1 f5 стоп"},
         4,
         okBreaks},
        {"2011: a false test ends the command",
         false,
         {u"ll", u"dd"},
         false,
         u'c',
         2,
         {"0 test 1 c2 да", "0 move 1 b2", "0 test 1 b2 нет", "1 test 2 b2 да", "1 move 2 b1",
          "1 test 2 b1 нет"},
         6,
         okStops},
    };
    for (const Case& c : cases) {
        const TRobotEngine e = Prepared(c.is2013, c.program, c.compiled);
        const TCellTrace t = TraceCell(e, c.col, c.row);
        EXPECT_EQ(Show(t.Steps, 10), c.steps) << c.what;
        EXPECT_EQ(t.Steps.size(), c.count) << c.what;
        EXPECT_EQ(t.Outcome.Kind, c.kind) << c.what;
    }
}

TEST(Stepper, FinishesWithTheStepThatEndsTheRunAndKeepsItsOwnCopyOfTheTask) {
    TRobotEngine e = Prepared(true, {u"ВВЕРХ"});
    TStepper stepper(e, u'a', 5);
    e.Field.SetWalls({u"a5a6"}); // an edit after the start changes nothing for the run
    e.ProgMemo.clear();
    TRobotStep step;
    ASSERT_TRUE(stepper.Next(step));
    EXPECT_EQ(Show(step), "0 move 1 a6");
    EXPECT_TRUE(stepper.Finished()); // the end of the list is seen at once
    EXPECT_EQ(stepper.Outcome().Kind, okQualifies);
    EXPECT_FALSE(stepper.Next(step));

    // Past the step limit: 1000 steps, then the outcome.
    Text away;
    for (int i = 0; i < 501; ++i)
        away += u"ВПРАВО ВЛЕВО ";
    const TCellTrace t = TraceCell(Prepared(true, {away}), u'a', 1);
    EXPECT_EQ(t.Steps.size(), static_cast<std::size_t>(StepLimit));
    EXPECT_EQ(t.Outcome.Kind, okStepLimit);
}

TEST(Stepper, DescribesEachStepInWords) {
    auto step = [](TStepKind kind, char16_t letter, Text condition, bool result, bool broke) {
        TRobotStep s;
        s.Kind = kind;
        s.Letter = letter;
        s.Condition = std::move(condition);
        s.Result = result;
        s.Broke = broke;
        s.Col = u'b';
        s.Row = 3;
        s.Target = 7;
        return s;
    };
    EXPECT_EQ(U8(DescribeStep(step(stMove, u'u', u"", false, false))), "вверх → b3");
    EXPECT_EQ(U8(DescribeStep(step(stMove, u'r', u"", false, true))), "вправо → b3 (стена)");
    EXPECT_EQ(U8(DescribeStep(step(stMove, u'u', u"", false, false), 6)), "вверх → B4");
    EXPECT_EQ(U8(DescribeStep(step(stTest, 0, u"l|u&d", true, false))),
              "слева свободно или сверху свободно и снизу свободно? да");
    EXPECT_EQ(U8(DescribeStep(step(stTest, 0, u"U", false, false))), "сверху свободно? нет");
    // A jump names the line it leads to, or the end; the entry only where lines are unknown.
    TRobotStep jump = step(stJump, 0, u"", false, false);
    EXPECT_EQ(U8(DescribeStep(jump)), "переход к 7");
    jump.TargetLine = 3;
    EXPECT_EQ(U8(DescribeStep(jump)), "переход к строке 3");
    jump.TargetLine = 0;
    EXPECT_EQ(U8(DescribeStep(jump)), "переход к концу программы");
    EXPECT_EQ(U8(DescribeStep(step(stEnd, 0, u"", false, false))), "конец");
}

// The move words and the words that compile into jumps and no-operations, for checking that
// a step's line holds the word it was compiled from.
bool LineHolds(const Text& line, const TRobotStep& s) {
    auto has = [&](std::u16string_view w) { return line.find(w) != Text::npos; };
    switch (s.Kind) {
    case stMove:
        return has(s.Letter == u'u'   ? u"ВВЕРХ"
                   : s.Letter == u'd' ? u"ВНИЗ"
                   : s.Letter == u'l' ? u"ВЛЕВО"
                                      : u"ВПРАВО");
    case stTest:
        return has(u"ПОКА") || has(u"ЕСЛИ");
    default:
        return has(u"КОНЕЦ") || has(u"ИНАЧЕ");
    }
}

// The source in lines broken at random spaces: the same program for the compiler.
TStrings Broken(const Text& source, std::mt19937& rng) {
    TStrings lines(1);
    for (char16_t c : source) {
        if (c == u' ' && rng() % 3 == 0)
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

TEST(Stepper, RandomTasksStepAsTheSolveRunRunsAndEndAsTheAnalysisSays) {
    std::mt19937 rng(2025);
    for (int i = 0; i < 300; ++i) {
        TRandomTask t = RandomTask(rng, 9);
        t.Source = Broken(t.Source[0], rng);
        const TSolveAnswer solved = SolveTask(t, t.Walls);
        TRobotEngine e = EngineFor(t, t.Walls);
        e.Prepare(t.W, t.H, t.Source);
        const TFieldAnalysis a = AnalyseField(e);
        TStrings qualified; // as the solve run finds them, up to where it stops
        bool stopped = false;
        for (const TCellOutcome& cell : a.Cells) {
            const TCellTrace trace = TraceCell(e, cell.StartCol, cell.StartRow);
            const TCellOutcome& o = trace.Outcome;
            const std::string where =
                "task " + std::to_string(i) + " " + U8(CellAddress(cell.StartCol, cell.StartRow));
            ASSERT_EQ(o, cell) << where;
            if (!stopped && o.Kind == okQualifies)
                qualified.push_back(CellAddress(o.StartCol, o.StartRow) + o.Path);
            stopped = stopped || o.StopsSolveRun();
            // The cells of the path: after every move (2013), after every command (2011).
            Text path;
            char16_t col = o.StartCol;
            int row = o.StartRow;
            for (const TRobotStep& s : trace.Steps) {
                const bool moved = s.Col != col || s.Row != row;
                EXPECT_EQ(moved, s.Kind == stMove && !s.Broke) << where;
                if (t.Is2013 ? moved : (s.Kind == stTest && !s.Result) || s.Broke)
                    path += CellAddress(s.Col, s.Row);
                col = s.Col;
                row = s.Row;
                if (t.Is2013) {
                    ASSERT_GE(s.Line, 1) << where;
                    ASSERT_LE(s.Line, static_cast<int>(t.Source.size())) << where;
                    EXPECT_TRUE(LineHolds(t.Source[static_cast<std::size_t>(s.Line - 1)], s))
                        << where << " entry " << s.Entry;
                } else {
                    EXPECT_EQ(s.Line, s.Entry + 1) << where;
                }
            }
            // A jump's line is the line of the step that follows it; the end has none.
            for (std::size_t k = 0; k < trace.Steps.size(); ++k) {
                const TRobotStep& s = trace.Steps[k];
                if (s.Kind != stJump)
                    continue;
                if (s.TargetLine == 0) {
                    EXPECT_EQ(k + 1, trace.Steps.size()) << where;
                } else if (k + 1 < trace.Steps.size()) {
                    EXPECT_EQ(trace.Steps[k + 1].Line, s.TargetLine) << where;
                }
            }
            EXPECT_EQ(U8(path), U8(o.Path)) << where;
            EXPECT_EQ(U8(CellAddress(col, row)), U8(CellAddress(o.EndCol, o.EndRow))) << where;
            if (t.Is2013) {
                // Every entry started is a step, but for the one past the limit or that raised.
                const bool unfinished = o.Kind == okStepLimit || o.Kind == okError;
                EXPECT_EQ(static_cast<int>(trace.Steps.size()), o.Entries - (unfinished ? 1 : 0))
                    << where;
            }
            if (o.Kind == okLoops) {
                // The cycle's first step starts in the cell the run ends in.
                const std::size_t first = static_cast<std::size_t>(o.CycleStart);
                ASSERT_LT(first, trace.Steps.size()) << where;
                const TRobotStep* before = first > 0 ? &trace.Steps[first - 1] : nullptr;
                EXPECT_EQ(U8(before ? CellAddress(before->Col, before->Row)
                                    : CellAddress(o.StartCol, o.StartRow)),
                          U8(CellAddress(o.EndCol, o.EndRow)))
                    << where;
            }
        }
        EXPECT_EQ(U8(qualified), U8(solved.Results)) << "task " << i;
    }
}

} // namespace
} // namespace robot::test
