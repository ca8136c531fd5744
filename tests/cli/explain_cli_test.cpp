/*
 * Runs robot-solve with --explain, which tells how the run from each cell ends, and with
 * --what-if, which counts qualifying cells after toggling each wall. Plain output is split into
 * lines and checked by position. JSON output is checked as a literal prefix, which fixes spacing
 * and key order, and then parsed for the rest. Several tests compare these reports with a solve
 * run of the same task, so the modes cannot drift apart. One short looping program serves as the
 * shared failing input: it makes a solve run fail, while the reports still exit with 0.
 */
#include "cli_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace robot::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Splits on newlines. A newline at the very end adds no empty line, so the sizes checked below
// count printed lines exactly, while an empty line in the middle would be kept and counted.
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The loop body is empty, so the tested condition cannot change. A cell with its left side free
// loops for good, and one with a wall or the border on its left stops at once.
const std::string Looping = "ПОКА СЛЕВА СВОБОДНО КОНЕЦ\n";

TEST(RobotSolveExplain, StartUpTaskPlain) {
    const TRun r = RunSolve({"--explain"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const auto lines = Lines(r.Out);
    // Has to be an ASSERT, since the indexes below would otherwise run past the end. Cells go
    // column by column from the bottom up, so the index is column * 6 + row - 1: e6 is 4 * 6 + 5 =
    // 29.
    ASSERT_EQ(lines.size(), 37u); // 36 cells and the count
    EXPECT_EQ(lines[0], "a1: приходит в отмеченную клетку за 5 ходов");
    // Also covers the singular: 1 takes "ход", while 5 above and 0 in the looping test take
    // "ходов".
    EXPECT_EQ(lines[4], "a5: приходит в отмеченную клетку за 1 ход");
    // From b2 the left side is walled, so the robot goes up through b3 to b4. There the walls a4b4
    // and b5b4 close the left and the top, and it stops outside the target.
    EXPECT_EQ(lines[7], "b2: останавливается в b4");
    EXPECT_EQ(lines[29], "e6: останавливается в e6");
    EXPECT_EQ(lines[35], "f6: останавливается в e6");
    EXPECT_EQ(lines[36], "Подходит клеток: 21");
}

TEST(RobotSolveExplain, StartUpTaskJsonAgreesWithTheSolveRun) {
    const TRun r = RunSolve({"--explain", "--json"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The path leaves out the starting cell and so has one address per move. The 32 entries match
    // the compiled listing of this program: each of the five moves up passes six lines, and the
    // final loop test and the last line add two.
    EXPECT_THAT(r.Out, StartsWith("{\"form\": \"2013\", \"count\": 21, \"solve_error\": null, "
                                  "\"cells\": [{\"start\": \"a1\", \"label\": \"A6\", "
                                  "\"outcome\": \"qualifies\", "
                                  "\"end\": \"a6\", \"moves\": 5, \"entries\": 32, \"path\": "
                                  "\"a2a3a4a5a6\"}, {\"start\": \"a2\""));
    EXPECT_EQ(r.Out.back(), '\n');
    const auto j = nlohmann::json::parse(r.Out);
    std::vector<std::string> qualifying;
    // Start and path joined give the full route, such as "a1a2a3a4a5a6", the form in which
    // StartUpResults() holds its answers. The comparison covers the order of the cells as well as
    // which of them qualify.
    for (const auto& c : j["cells"])
        if (c["outcome"] == "qualifies")
            qualifying.push_back(c["start"].get<std::string>() + c["path"].get<std::string>());
    EXPECT_EQ(qualifying, StartUpResults());
}

TEST(RobotSolveExplain, LoopingProgramRunsEveryCellAndSaysWhereTheWindowStops) {
    TRun r = RunSolve({"--explain", "--program", "-"}, Looping);
    ASSERT_EQ(r.Code, 0) << r.Err;
    auto lines = Lines(r.Out);
    // 36 cells, the count, and one more line saying where a solve run would stop. That last line
    // is absent when no cell fails.
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[5], "a6: приходит в отмеченную клетку за 0 ходов");
    // The repeated cycle is the loop test and the jump back to it, hence two commands, and nothing
    // comes before it. The next line shows b2 stopping instead, because the wall a2b2 is on its
    // left.
    EXPECT_EQ(lines[6], "b1: зацикливается: после 0 команд повторяет цикл из 2 команд");
    EXPECT_EQ(lines[7], "b2: останавливается в b2");
    EXPECT_EQ(lines[36], "Подходит клеток: 1");
    EXPECT_EQ(lines[37], "Решение в окне остановится на клетке b1: Эта программа зацикливается.");
    // The solve run of the same task stops there with the same message.
    const TRun solved = RunSolve({"--program", "-"}, Looping);
    // A solve run exits with 1 at the first failing cell but keeps the answers found before it,
    // here a6. The --explain run above reports the same failure with exit code 0 and goes on to
    // the remaining cells.
    EXPECT_EQ(solved.Code, 1);
    EXPECT_EQ(solved.Out, "a6\n");
    EXPECT_EQ(solved.Err, "Ошибка: Эта программа зацикливается.\n");

    r = RunSolve({"--explain", "--json", "--program", "-"}, Looping);
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_THAT(r.Out, StartsWith("{\"form\": \"2013\", \"count\": 1, \"solve_error\": {\"at\": "
                                  "\"b1\", \"message\": \"Эта программа зацикливается.\"}, "));
    // "cycle_start" and "cycle_length" count program entries, not moves: the robot stays in b1, so
    // "moves" is 0 and "path" is empty although two entries were run.
    EXPECT_THAT(
        r.Out,
        HasSubstr("{\"start\": \"b1\", \"label\": \"B6\", \"outcome\": \"loops\", \"end\": \"b1\", "
                  "\"moves\": 0, \"entries\": 2, \"path\": \"\", \"cycle_start\": 0, "
                  "\"cycle_length\": 2}"));
}

TEST(RobotSolveExplain, EachOutcomeCarriesOnlyItsOwnKeys) {
    // 3 x 2, no walls: from the top row the robot breaks going up; from a1 and b1 it moves up
    // and right and stops in c2; from c1 it reaches c2, the target.
    TRun r = RunSolve({"--explain", "--json", "--size", "3x2", "--target", "c2", "--program", "-"},
                      "ВВЕРХ ВПРАВО");
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Parsed as ordered_json because the plain json type sorts object keys, and the order of keys
    // is compared below.
    auto j = nlohmann::ordered_json::parse(r.Out);
    std::map<std::string, std::vector<std::string>> keysByOutcome;
    // Gathers keys over all four runs of this test, as no single program gives every outcome. A
    // later cell with the same outcome replaces the earlier list, so the last one seen is
    // compared.
    auto collect = [&](const nlohmann::ordered_json& doc) {
        for (const auto& c : doc["cells"]) {
            std::vector<std::string> keys;
            for (const auto& [k, v] : c.items())
                keys.push_back(k);
            keysByOutcome[c["outcome"]] = keys;
        }
    };
    collect(j);
    // Cells by address (row 1 at the bottom) and by the picture's label (row 1 at the top).
    std::vector<std::string> named;
    // The label's row is the height plus 1 minus the address row: in this field 2 high, a1 gives 2
    // + 1 - 1 = 2, so A2.
    for (const auto& c : j["cells"])
        named.push_back(c["start"].get<std::string>() + "=" + c["label"].get<std::string>());
    EXPECT_EQ(named,
              (std::vector<std::string>{"a1=A2", "a2=A1", "b1=B2", "b2=B1", "c1=C2", "c2=C1"}));
    const std::vector<std::string> common = {"start", "label",   "outcome", "end",
                                             "moves", "entries", "path"};
    // Extra keys go after the common ones, so the test requires them at the end of the object and
    // in the order given.
    auto with = [&](std::initializer_list<std::string> extra) {
        std::vector<std::string> k = common;
        k.insert(k.end(), extra);
        return k;
    };
    // Index 1 is a2, in the top row, where the first command ВВЕРХ already meets the border.
    EXPECT_EQ(j["cells"][1]["blocked"], "u");
    // 2011: a command that is not two letters is an error in every cell.
    r = RunSolve({"--explain", "--json", "--form", "2011", "--program", "-"}, "lr\nabc\n");
    ASSERT_EQ(r.Code, 0) << r.Err;
    j = nlohmann::ordered_json::parse(r.Out);
    EXPECT_EQ(j["form"], "2011");
    EXPECT_EQ(j["solve_error"]["at"], "a1");
    collect(j);
    r = RunSolve({"--explain", "--json", "--program", "-"}, Looping);
    collect(nlohmann::ordered_json::parse(r.Out));
    // 501 pairs make 1002 commands in a straight line, so there is no loop to detect. From a1 the
    // robot steps to b1 and back and does not touch the target. The run is cut off at entry 1001,
    // one short of the program's length, which gives the "step_limit" outcome.
    r = RunSolve({"--explain", "--json", "--program", "-"}, [] {
        std::string s;
        for (int i = 0; i < 501; ++i)
            s += "ВПРАВО ВЛЕВО\n";
        return s;
    }());
    j = nlohmann::ordered_json::parse(r.Out);
    EXPECT_EQ(j["cells"][0]["entries"], 1001);
    collect(j);
    // operator[] gives an empty list for an outcome that did not occur, so these checks also fail
    // when one of the six was not produced.
    EXPECT_EQ(keysByOutcome["qualifies"], common);
    EXPECT_EQ(keysByOutcome["stops"], common);
    EXPECT_EQ(keysByOutcome["breaks"], with({"blocked"}));
    EXPECT_EQ(keysByOutcome["loops"], with({"cycle_start", "cycle_length"}));
    EXPECT_EQ(keysByOutcome["step_limit"], common);
    EXPECT_EQ(keysByOutcome["error"], with({"message"}));
}

TEST(RobotSolveWhatIf, StartUpTaskPlainAndJson) {
    TRun r = RunSolve({"--what-if"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    const auto lines = Lines(r.Out);
    // A 6 x 6 field has 30 inner sides between columns and 30 between rows. The 61st line is the
    // count for the unchanged field.
    ASSERT_EQ(lines.size(), 61u);
    // "+" means the wall is absent and gets added, "-" that it is present and gets removed; the
    // number is the count after that change. a2b2 is one of the field's walls, hence "-".
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"a1b1 +: 16", "a2a1 +: 15", "a2b2 -: 24"}));
    EXPECT_EQ(lines[59], "f6f5 +: 21");
    EXPECT_EQ(lines[60], "Подходит клеток: 21");

    r = RunSolve({"--what-if", "--json"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_THAT(r.Out,
                StartsWith("{\"count\": 21, \"segments\": [{\"wall\": \"a1b1\", \"present\": "
                           "false, \"count\": 16, \"solve_error\": null}, {\"wall\": "
                           "\"a2a1\", \"present\": false, \"count\": 15, \"solve_error\": "
                           "null}, {\"wall\": \"a2b2\", \"present\": true, \"count\": 24, "
                           "\"solve_error\": null}, "));
    const auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j["segments"].size(), 60u);
    // Removing b5b4 and solving that field gives the same count.
    for (const auto& s : j["segments"])
        if (s["wall"] == "b5b4") {
            // The start-up walls without b5b4. "present" describes the field before the toggle, so
            // it is true for this segment.
            const TRun solved = RunSolve({"--walls", "a2b2 a3b3 a4b4 d6e6 d4e4 d2e2", "--json"});
            EXPECT_EQ(nlohmann::json::parse(solved.Out)["count"], s["count"]);
            EXPECT_EQ(s["present"], true);
        }
}

TEST(RobotSolveWhatIf, LoopingProgramNamesWhereEachToggledSolveRunStops) {
    const TRun r = RunSolve({"--what-if", "--json", "--program", "-"}, Looping);
    ASSERT_EQ(r.Code, 0) << r.Err;
    const auto j = nlohmann::json::parse(r.Out);
    // Only a6, the target itself, qualifies. Cells of column a have the border on their left and
    // do not loop whichever wall is toggled, so the first failing cell is found in column b.
    EXPECT_EQ(j["count"], 1);
    for (const auto& s : j["segments"]) {
        // Only a wall between a1 and b1 keeps b1 from looping; b2 to b4 are walled off on
        // the left already, so the run then stops at b5.
        const std::string at = s["wall"] == "a1b1" ? "b5" : "b1";
        EXPECT_EQ(s["solve_error"]["at"], at) << s["wall"];
        EXPECT_EQ(s["solve_error"]["message"], "Эта программа зацикливается.");
    }
}

TEST(RobotSolveExplain, SyntaxErrorExitsTwo) {
    for (const std::string mode : {"--explain", "--what-if"}) {
        TRun r = RunSolve({mode, "--program", "-"}, "ВЛЕВО\nИНАЧЕ");
        EXPECT_EQ(r.Code, 2) << mode;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'ИНАЧЕ'.\nстрока 2\n");
        r = RunSolve({mode, "--json", "--program", "-"}, "ВЛЕВО\nИНАЧЕ");
        EXPECT_EQ(r.Code, 2) << mode;
        EXPECT_EQ(r.Err, "");
        const std::string error = "\"error\": {\"kind\": \"syntax\", \"message\": \"Неверная "
                                  "команда 'ИНАЧЕ'.\", \"line\": 2}}\n";
        // Each mode keeps its usual keys beside the error: --explain has "form" and "solve_error",
        // --what-if has neither. The count is null and not 0, so a failed run cannot be read as
        // one without qualifying cells.
        EXPECT_EQ(r.Out, mode == "--explain"
                             ? "{\"form\": \"2013\", \"count\": null, \"solve_error\": null, "
                               "\"cells\": [], " +
                                   error
                             : "{\"count\": null, \"segments\": [], " + error);
    }
}

TEST(RobotSolveExplain, BadCombinationsExitSixtyFour) {
    const std::vector<std::vector<std::string>> cases = {
        {"--explain", "--what-if"},       {"--explain", "--compiled"},
        {"--what-if", "--compiled"},      {"--explain", "--save-task", "t.robot.json"},
        {"--what-if", "--generate", "2"}, {"--explain=1"},
        {"--what-if", "--what-if"},
    };
    for (const auto& args : cases) {
        const TRun r = RunSolve(args);
        // The remainder keeps the index valid for the row with a single argument: 1 % 1 is 0, so
        // that argument is printed twice. For longer rows it is 1.
        EXPECT_EQ(r.Code, 64) << args[0] << " " << args[1 % args.size()];
        EXPECT_EQ(r.Out, "");
        EXPECT_THAT(r.Err, StartsWith("robot-solve: --"));
    }
}

} // namespace
} // namespace robot::test
