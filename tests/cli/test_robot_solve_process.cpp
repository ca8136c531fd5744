// robot-solve run as a process: the exact bytes on stdout and stderr and the exit status, as
// scripts see them. Needs a POSIX shell; on other systems the in-process tests cover the same.
#include "cli_test_util.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/wait.h>
#endif

using namespace robot::test;
using ::testing::HasSubstr;

namespace {

// Runs the built program through the shell, with its three standard streams tied to files in the
// scratch directory.
class RobotSolveProcess : public TScratchDir {
protected:
    // The skip returns from SetUp at once, so on Windows no scratch directory is made and the test
    // bodies don't run.
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "needs a POSIX shell";
#endif
        TScratchDir::SetUp();
    }

    // Inside single quotes the shell changes nothing, so only the quote itself needs care: a'b
    // becomes 'a'\''b'. An empty string becomes '', which keeps the empty value of --walls as an
    // argument.
    static std::string ShellQuoted(const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    // Binary mode and stream buffer iterators keep each byte, including spaces and line ends.
    std::string ReadBack(const std::string& name) {
        std::ifstream f(Dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    // Each call reuses the same three file names, so the output is copied into the result before
    // the next call overwrites it. Without input, stdin is an empty file, so the program can't
    // wait on a terminal.
    TRun Exec(const std::vector<std::string>& args, const std::string& in = {}) {
        const std::string input = WriteFile("stdin", in);
        std::string command = ShellQuoted(ROBOT_SOLVE_PATH);
        for (const auto& a : args)
            command += " " + ShellQuoted(a);
        command += " <" + ShellQuoted(input) + " >" + ShellQuoted((Dir / "stdout").string()) +
                   " 2>" + ShellQuoted((Dir / "stderr").string());
        TRun r;
        const int status = std::system(command.c_str());
#ifndef _WIN32
        // A process that didn't exit normally gets a code outside 0 to 255, so it can't be
        // mistaken for an expected exit code.
        r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
#else
        r.Code = status;
#endif
        r.Out = ReadBack("stdout");
        r.Err = ReadBack("stderr");
        return r;
    }
};

TEST_F(RobotSolveProcess, NoArgumentsSolveTheStartUpTask) {
    const TRun r = Exec({});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, StartUpPlain());
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(Exec({"--json"}).Out, StartUpJson());
}

TEST_F(RobotSolveProcess, ExitCodesAndStreams) {
    // The empty loop never ends where the left side is free. From a6 it isn't, so the program
    // stops on the target at once, and that cell is still printed along with the error.
    TRun r = Exec({"--program", "-"}, "ПОКА СЛЕВА СВОБОДНО КОНЕЦ\r\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "a6\n");
    EXPECT_EQ(r.Err, "Ошибка: Эта программа зацикливается.\n");

    r = Exec({"--program", "-"}, "\r\n\r\nВЛЕВО\r\nКАРАМБА\r\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'КАРАМБА'.\nстрока 4\n");

    r = Exec({"--size", "10x6"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, HasSubstr("'10x6'"));

    r = Exec({"--unknown-flag"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, HasSubstr("--unknown-flag"));

    r = Exec({"--help"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_THAT(r.Out, HasSubstr("Usage: robot-solve"));
    EXPECT_EQ(r.Err, "");
}

TEST_F(RobotSolveProcess, Windows1251FileAndCompiledList) {
    const std::string path =
        WriteFile("prog.txt", ToCp1251("ПОКА СЛЕВА СВОБОДНО\r\nВЛЕВО\r\nКОНЕЦ\r\n"));
    TRun r = Exec({"--compiled", "--program", path});
    EXPECT_EQ(r.Code, 0);
    // Entries count from 0: the test at 0 names entry 3 as its way out of the loop, and >0 at
    // entry 2 goes back to the test.
    EXPECT_EQ(r.Out, "?l 3\nl\n>0\n0\n");
    r = Exec({"--program", path, "--target", "a1", "--walls", "", "--size", "2x2", "--json"});
    EXPECT_EQ(r.Code, 0);
    // Row 1 holds the two cells that fit: a1 is already on the target and b1 moves left to it.
    // From a2 and b2 the robot ends in a2.
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"count\": 2, \"results\": [\"a1\", \"b1a1\"], "
                     "\"error\": null}\n");
    EXPECT_EQ(r.Err, "");
}

} // namespace
