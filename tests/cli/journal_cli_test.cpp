#include "cli_test_util.h"

namespace robot::test {
namespace {

class CheckJournal : public TScratchDir {};

TEST_F(CheckJournal, CountsRightAnswersPerTaskAndNamesBrokenLines) {
    const std::string journal =
        R"({"task": "variant-01.robot.json", "given": 12, "answer": 12, "right": true, "time": "t"})"
        "\n"
        R"({"task": "seed:7:2", "given": 3, "answer": 5, "right": false, "time": "t"})"
        "\n{\"task\": \"variant-01.robot.json\", \"given\": 1\n"
        R"({"task": "variant-01.robot.json", "given": 4, "answer": 12, "right": false, "time": "t"})"
        "\n";
    const std::string file = WriteFile("journal.jsonl", journal);
    TRun r = RunSolve({"--check-journal", file});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, "variant-01.robot.json: верно 1 из 2\n"
                     "seed:7:2: верно 0 из 1\n"
                     "Всего: верно 1 из 3\n"
                     "строка 3: не запись журнала (ожидался один объект JSON)\n");

    r = RunSolve({"--check-journal", "-", "--json"}, journal);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "{\"tasks\": [{\"task\": \"variant-01.robot.json\", \"right\": 1, "
                     "\"answers\": 2}, {\"task\": \"seed:7:2\", \"right\": 0, \"answers\": 1}], "
                     "\"right\": 1, \"answers\": 3, \"broken\": [{\"line\": 3, \"message\": \"не "
                     "запись журнала (ожидался один объект JSON)\"}]}\n");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check-journal", (Dir / "missing.jsonl").string()},
          {"--check-journal", file, "--explain"},
          {"--check-journal", file, "--exam", "--program", file}}) {
        r = RunSolve(args);
        EXPECT_EQ(r.Code, 64) << args.back();
        EXPECT_EQ(r.Out, "");
    }
}

} // namespace
} // namespace robot::test
