// robot-solve interrupted while it writes: a signal delivered by strace at each rename and
// fsync of a set swap and of --save-task, and a kill that leaves temporaries for the next run
// to remove. The folder holds the whole old set or the whole new one, and nothing else is
// left. Skipped with a message where strace is missing or may not trace.
#include "cli_test_util.h"
#include "scratch_files.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <map>
#include <regex>

#ifdef __linux__
#include <sys/wait.h>

namespace robot::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Every entry under a folder (one level of subfolders) by name, with a file's bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> m;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        m[fs::relative(e.path(), dir).string()] =
            e.is_directory() ? std::string("(folder)") : Slurp(e.path());
    return m;
}

class Interrupted : public TScratchDir {
protected:
    void SetUp() override {
        TScratchDir::SetUp();
        if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "strace is missing or may not trace here (scripts/setup --test "
                            "installs it)";
    }

    // robot-solve in Dir under strace with Strace's options; the exit code, 128 + the signal
    // for a process ended by one. The leak checker of a sanitized build cannot work under
    // ptrace and is turned off.
    int Run(const std::string& strace, const std::vector<std::string>& args) {
        std::string command = "cd " + Quoted(Dir.string()) +
                              " && ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null " + strace +
                              " " + Quoted(ROBOT_SOLVE_PATH);
        for (const auto& a : args) {
            command += ' ';
            command += Quoted(a);
        }
        command += " </dev/null >stdout 2>stderr";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Entries of Dir besides the test's own files and the names given.
    std::vector<std::string> Leftovers(const std::vector<std::string>& expected) {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(Dir)) {
            const std::string name = e.path().filename().string();
            if (name != "stdout" && name != "stderr" &&
                std::find(expected.begin(), expected.end(), name) == expected.end())
                left.push_back(name);
        }
        return left;
    }

    // A set of Count variants from Seed, with the teacher's own file beside (and a folder,
    // which makes the swap go file by file).
    std::map<std::string, std::string> MakeSet(const fs::path& dir, int seed, bool withFolder) {
        fs::remove_all(dir);
        EXPECT_EQ(
            RunSolve({"--generate", "3", "--seed", std::to_string(seed), "--out", dir.string()})
                .Code,
            0);
        Spit(dir / "notes.txt", "the teacher's own file");
        if (withFolder)
            fs::create_directory(dir / "sub");
        return Contents(dir);
    }
};

// SIGINT at every rename of the swap (three variants and answers.txt written into the new
// folder, then the exchange in one step, or the files aside and in one by one) and at every
// fsync: the old set or the new one, exit 130, nothing left over.
TEST_F(Interrupted, SetSwapAtEachRenameAndFsyncLeavesTheOldOrTheNewSet) {
    const fs::path d = Dir / "d";
    for (const bool withFolder : {false, true}) {
        const auto fresh = MakeSet(d, 2, withFolder);
        std::vector<std::string> injections;
        for (int k = 1; k <= (withFolder ? 13 : 5); ++k)
            injections.push_back("-e inject=rename:signal=SIGINT:when=" + std::to_string(k));
        injections.push_back("-e inject=renameat2:signal=SIGINT:when=1");
        for (int k = 1; k <= 6; ++k)
            injections.push_back("-e inject=fsync:signal=SIGINT:when=" + std::to_string(k));
        bool sawNew = false, sawOld = false;
        for (const std::string& inject : injections) {
            SCOPED_TRACE(inject + (withFolder ? " (with a folder)" : ""));
            const auto old = MakeSet(d, 1, withFolder);
            const int code = Run(inject, {"--generate", "3", "--seed", "2", "--out", "d"});
            const auto now = Contents(d);
            EXPECT_TRUE(now == old || now == fresh) << "neither the old set nor the new one";
            EXPECT_TRUE(code == 130 || (code == 0 && now == fresh)) << code;
            sawOld = sawOld || now == old;
            sawNew = sawNew || (now == fresh && code == 130);
            EXPECT_THAT(Leftovers({"d"}), ::testing::IsEmpty());
        }
        EXPECT_TRUE(sawOld && sawNew);
    }
    // Into a folder that was not there: all of it or no folder.
    for (int k = 1; k <= 5; ++k) {
        fs::remove_all(d);
        const int code = Run("-e inject=rename:signal=SIGINT:when=" + std::to_string(k),
                             {"--generate", "3", "--out", "d"});
        EXPECT_EQ(code, 130) << k;
        EXPECT_TRUE(!fs::exists(d) || Contents(d).size() == 4u) << k;
        EXPECT_THAT(Leftovers({"d"}), ::testing::IsEmpty()) << k;
    }
}

TEST_F(Interrupted, SaveTaskAtItsFsyncsAndRenameKeepsAWholeFile) {
    ASSERT_EQ(RunSolve({"--save-task", (Dir / "t.robot.json").string()}).Code, 0);
    const std::string old = Slurp(Dir / "t.robot.json");
    for (const std::string inject :
         {"-e inject=fsync:signal=SIGINT:when=1", "-e inject=fsync:signal=SIGTERM:when=1",
          "-e inject=rename:signal=SIGHUP:when=1", "-e inject=fsync:signal=SIGINT:when=2"}) {
        SCOPED_TRACE(inject);
        Spit(Dir / "t.robot.json", old);
        const int code = Run(inject, {"--size", "4x4", "--save-task", "t.robot.json"});
        EXPECT_TRUE(code == 130 || code == 143 || code == 129) << code;
        const std::string now = Slurp(Dir / "t.robot.json");
        EXPECT_TRUE(now == old || now.find("\"4x4\"") != std::string::npos);
        EXPECT_THAT(Leftovers({"t.robot.json"}), ::testing::IsEmpty());
    }
}

// The bytes reach the disk before the rename, and the rename before the next step: the
// temporary's fsync, the rename over the file, the folder's fsync.
TEST_F(Interrupted, SaveFlushesTheTemporaryThenRenamesThenFlushesTheFolder) {
    const int code = Run("-e trace=openat,fsync,rename -o trace", {"--save-task", "t.robot.json"});
    ASSERT_EQ(code, 0);
    // strace writes the trace file (-o trace after -o /dev/null wins).
    const std::string trace = Slurp(Dir / "trace");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        trace, m,
        std::regex(R"re(openat\(AT_FDCWD, "(t\.robot\.json\.~[0-9-]+\.tmp)".*= ([0-9]+))re")))
        << trace;
    const std::string temp = m[1], fd = m[2];
    const std::size_t open = m.position(0);
    const std::size_t flush = trace.find("fsync(" + fd + ")", open);
    const std::size_t rename = trace.find("rename(\"" + temp + "\", \"t.robot.json\") = 0", open);
    ASSERT_NE(flush, std::string::npos) << trace;
    ASSERT_NE(rename, std::string::npos) << trace;
    EXPECT_LT(flush, rename);
    const std::string after = trace.substr(rename);
    ASSERT_TRUE(std::regex_search(
        after, m, std::regex(R"re(openat\(AT_FDCWD, "\.", O_RDONLY.*O_DIRECTORY.*= ([0-9]+))re")))
        << trace;
    EXPECT_NE(trace.find("fsync(" + std::string(m[1]) + ")", rename), std::string::npos) << trace;
}

// SIGKILL leaves the temporaries; the next run to the same place removes them and says so.
TEST_F(Interrupted, TemporariesOfAKilledRunAreRemovedByTheNextAndTold) {
    const fs::path d = Dir / "d";
    const auto old = MakeSet(d, 1, true);
    EXPECT_EQ(Run("-e inject=rename:signal=SIGKILL:when=7",
                  {"--generate", "3", "--seed", "2", "--out", "d"}),
              128 + SIGKILL);
    EXPECT_NE(Contents(d), old); // killed half-way through the swap, file by file
    EXPECT_EQ(Run("-e inject=fsync:signal=SIGKILL:when=1", {"--save-task", "t.robot.json"}),
              128 + SIGKILL);
    EXPECT_THAT(Leftovers({"d"}), ::testing::Not(::testing::IsEmpty()));

    EXPECT_EQ(Run("", {"--save-task", "t.robot.json"}), 0);
    EXPECT_THAT(Slurp(Dir / "stderr"),
                HasSubstr("robot-solve: удалён временный файл «t.robot.json.~"));
    EXPECT_EQ(Run("", {"--generate", "3", "--seed", "1", "--out", "d"}), 0);
    const std::string told = Slurp(Dir / "stderr");
    EXPECT_THAT(told, HasSubstr("robot-solve: прежние файлы набора возвращены из временной папки "
                                "«d/.variants.~"));
    EXPECT_THAT(told, HasSubstr("robot-solve: удалена временная папка «d/.variants.~"));
    EXPECT_EQ(Contents(d), old);
    EXPECT_THAT(Leftovers({"d", "t.robot.json"}), ::testing::IsEmpty());
}

} // namespace
} // namespace robot::test

#endif
