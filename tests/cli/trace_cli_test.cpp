/*
 * Runs robot-solve with --trace and checks what it prints and the exit code it returns. Each test
 * hands RunSolve an argument list and, where the program comes from --program -, the text for
 * standard input, then examines the returned TRun. A walk gives exit code 0 even when it ends in a
 * crash, a loop or a run-time error; a syntax error gives 2 and bad arguments give 64. The JSON
 * form is also compared with --explain for the same task, so the two reports have to change
 * together. The tests share no mutable state and can run in any order.
 */
#include "cli_test_util.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace robot::test {
namespace {

// The walk of the start-up program from a1: up the left column, one round of the loop per
// cell, until neither side is free in a6.
const char* const StartUpFromA1 = R"(0: строка 1, слева свободно или сверху свободно? да
1: строка 2, слева свободно? нет
4: строка 4, конец
5: строка 4, вверх → a2
6: строка 5, конец
7: строка 6, переход к строке 1
0: строка 1, слева свободно или сверху свободно? да
1: строка 2, слева свободно? нет
4: строка 4, конец
5: строка 4, вверх → a3
6: строка 5, конец
7: строка 6, переход к строке 1
0: строка 1, слева свободно или сверху свободно? да
1: строка 2, слева свободно? нет
4: строка 4, конец
5: строка 4, вверх → a4
6: строка 5, конец
7: строка 6, переход к строке 1
0: строка 1, слева свободно или сверху свободно? да
1: строка 2, слева свободно? нет
4: строка 4, конец
5: строка 4, вверх → a5
6: строка 5, конец
7: строка 6, переход к строке 1
0: строка 1, слева свободно или сверху свободно? да
1: строка 2, слева свободно? нет
4: строка 4, конец
5: строка 4, вверх → a6
6: строка 5, конец
7: строка 6, переход к строке 1
0: строка 1, слева свободно или сверху свободно? нет
8: строка 6, конец
a1: приходит в отмеченную клетку за 5 ходов)";

TEST(RobotSolveTrace, StartUpTaskFromA1) {
    const TRun r = RunSolve({"--trace", "a1"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    // The raw string stops right after its last bracket, so the final line break is added here;
    // std::string makes the + a concatenation.
    EXPECT_EQ(r.Out, StartUpFromA1 + std::string("\n"));
    EXPECT_EQ(r.Err, "");
}

TEST(RobotSolveTrace, LoopingBreakingAnd2011Walks) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string program;
        std::string out;
    };
    // In the loop case the test at entry 0 is met again in b1 after the jump, the same entry and
    // cell as at the start, hence 0 commands before a cycle of 2. In the 2011 case a successful
    // move stays on the same command: "ur" takes e5 to f5, is tested again there and then hits the
    // wall, so "ll" is not reached. The Russian word for moves follows the number: "3 хода" here,
    // "5 ходов" in the start-up walk.
    const Case cases[] = {
        {"a loop is told once its state repeats",
         {"--trace", "B1"},
         "ПОКА СЛЕВА СВОБОДНО КОНЕЦ\n",
         "0: строка 1, слева свободно? да\n"
         "1: строка 1, переход к строке 1\n"
         "b1: зацикливается: после 0 команд повторяет цикл из 2 команд\n"},
        {"a move into a wall is the last line",
         {"--trace", "a1"},
         "ВВЕРХ\nВПРАВО\n",
         "0: строка 1, вверх → a2\n"
         "1: строка 2, вправо → a2 (стена)\n"
         "a1: разбивается у стены, пытаясь пойти вправо из a2\n"},
        {"2011: a test and a move per cell, the command's number",
         {"--trace", "e5", "--form", "2011"},
         "ur\nll\n",
         "0: строка 1, сверху свободно? да\n"
         "0: строка 1, вправо → f5\n"
         "0: строка 1, сверху свободно? да\n"
         "0: строка 1, вправо → f5 (стена)\n"
         "e5: разбивается у стены, пытаясь пойти вправо из f5\n"},
        {"every task option applies",
         {"--trace", "a1", "--size", "3x2", "--walls", "", "--target", "c2"},
         "ВПРАВО ВПРАВО ВВЕРХ\n",
         "0: строка 1, вправо → b1\n"
         "1: строка 1, вправо → c1\n"
         "2: строка 1, вверх → c2\n"
         "a1: приходит в отмеченную клетку за 3 хода\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Added to every case, so the program text always goes in through standard input and the
        // table holds only the options that differ.
        args.insert(args.end(), {"--program", "-"});
        const TRun r = RunSolve(args, c.program);
        EXPECT_EQ(r.Code, 0) << c.what << "\n" << r.Err;
        EXPECT_EQ(r.Out, c.out) << c.what;
    }
}

TEST(RobotSolveTrace, JsonHasEveryStepAndTheExplainObject) {
    const TRun r =
        RunSolve({"--trace", "b1", "--json", "--program", "-"}, "ПОКА СЛЕВА СВОБОДНО\nКОНЕЦ\n");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "{\"start\": \"b1\", \"steps\": [{\"entry\": 0, \"kind\": \"test\", \"line\": 1, "
              "\"command\": \"слева свободно\", \"cell\": \"b1\", \"result\": true, \"target\": "
              "null}, {\"entry\": "
              "1, \"kind\": \"jump\", \"line\": 2, \"command\": \"переход к строке 1\", \"cell\": "
              "\"b1\", \"result\": null, \"target\": 0}], \"outcome\": {\"start\": \"b1\", "
              "\"label\": \"B6\", "
              "\"outcome\": "
              "\"loops\", \"end\": \"b1\", \"moves\": 0, \"entries\": 2, \"path\": \"\", "
              "\"cycle_start\": 0, \"cycle_length\": 2}}\n");

    // The walk and the outcome agree with --explain's object for the cell.
    const auto trace = nlohmann::json::parse(RunSolve({"--trace", "e4", "--json"}).Out);
    // Cells are listed column by column from a1, six rows to a column: e is column 4 and row 4 is
    // index 3, so e4 is 4 * 6 + 3 = 27. Another order of cells or another start-up size would need
    // a new index.
    const auto explain = nlohmann::json::parse(RunSolve({"--explain", "--json"}).Out);
    EXPECT_EQ(trace["outcome"], explain["cells"][27]);
    std::string path;
    for (const auto& s : trace["steps"])
        if (s["kind"] == "move")
            path += s["cell"].get<std::string>();
    // A move step's cell is the one arrived in, so joining them gives the path, which leaves out
    // the start cell.
    EXPECT_EQ(path, trace["outcome"]["path"]);
    EXPECT_EQ(trace["steps"].size(), trace["outcome"]["entries"]);
}

TEST(RobotSolveTrace, ErrorsAndBadArguments) {
    TRun r = RunSolve({"--trace", "a1", "--program", "-"}, "ВВЕРХ\nПОКА\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'КОНЕЦ' в условии.\nстрока 2\n");
    // With --json the same error moves to standard output as an object with no steps and a null
    // outcome; the exit code stays 2.
    r = RunSolve({"--trace", "a1", "--json", "--program", "-"}, "ВВЕРХ\nПОКА\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out,
              "{\"start\": \"a1\", \"steps\": [], \"outcome\": null, \"error\": {\"kind\": "
              "\"syntax\", \"message\": \"Неверная команда 'КОНЕЦ' в условии.\", \"line\": 2}}\n");
    // A run-time error ends the walk with its outcome, exit 0 as for --explain.
    r = RunSolve({"--trace", "a1", "--form", "2011", "--program", "-"}, "lr\nabc\n");
    // The walk gets as far as it can: "lr" finds no way left in a1, control passes to "abc", and
    // the error shows up there, after the first step is already printed.
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "0: строка 1, слева свободно? нет\n"
                     "a1: ошибка: Неверная команда 'abc'. Команда должна содержать два символа.\n");

    // The start-up field has rows 1 to 6, so a7 is just outside; d1 is one column past a 3x3
    // field, and "a" has no row. The last four are modes that cannot be combined with --trace.
    const std::vector<std::vector<std::string>> bad = {
        {"--trace", "a7"},
        {"--trace", "d1", "--size", "3x3"},
        {"--trace", "a"},
        {"--trace"},
        {"--trace", "a1", "--trace", "a2"},
        {"--trace", "a1", "--explain"},
        {"--trace", "a1", "--what-if"},
        {"--trace", "a1", "--compiled"},
        {"--trace", "a1", "--generate", "2"},
    };
    for (const auto& args : bad) {
        r = RunSolve(args);
        EXPECT_EQ(r.Code, 64) << args.back();
        EXPECT_EQ(r.Out, "") << args.back();
        // Looks for the start of a message that names an option, without tying the test to the
        // wording.
        EXPECT_NE(r.Err.find("robot-solve: --"), std::string::npos) << r.Err;
    }
}

} // namespace
} // namespace robot::test
