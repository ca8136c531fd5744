/*
 * Runs robot-solve in its --generate mode through RunSolve and checks the exit code, standard
 * output, standard error and the files left on disk. The fixture Generate works in a scratch
 * folder and can feed a generated task back to robot-solve as ordinary options, so that a stored
 * answer is compared with one solved separately. Printed variants are read back line by line as
 * tasks, while --out runs are judged by folder contents before and after. Refusals are expected to
 * exit with 64, or 2 for a program that does not parse, and to change nothing. The progress line
 * is tested on its own, with a clock the test moves by hand.
 */
#include "cli_test_util.h"
#include "robot_generate_cli.h"
#include "robot_taskfile.h"
#include "scratch_files.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <iterator>
#include <map>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace robot::test {
namespace {

// What robot-solve answers for a task, given through the same options a pupil would type.
class Generate : public TScratchDir {
protected:
    // Turns a task back into command-line options and returns the solver's count as text. A
    // nonzero exit is only recorded as a failure here, so the parse below still runs and throws if
    // the output is not JSON.
    std::string SolveAsTyped(const TTask& t) {
        std::string walls;
        // Each wall is followed by a space, so the whole list travels as one argument; a task
        // without walls passes an empty string.
        for (const Text& w : t.Walls)
            walls += ToUtf8(w) + " ";
        std::string program;
        if (t.Is2013) {
            for (const Text& l : t.Program2013)
                program += ToUtf8(l) + "\n";
        } else {
            // Both halves of a pair are indexes into "lrud": 0 is l, 1 is r, 2 is u and 3 is d.
            // The pair (2, 1) therefore becomes the line "ur".
            for (const auto& [side, move] : t.Program2011)
                program += std::string{"lrud"[side], "lrud"[move], '\n'};
        }
        const std::string file = WriteFile("program.txt", program);
        const TRun r = RunSolve({"--size", SizeText(t.W, t.H), "--walls", walls, "--target",
                                 ToUtf8(Text{t.TargetCol}) + std::to_string(t.TargetRow), "--form",
                                 t.Is2013 ? "2013" : "2011", "--program", file, "--json"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        // dump() writes a JSON number as bare digits, which lets the caller compare it with
        // std::to_string of the stored answer.
        return nlohmann::json::parse(r.Out)["count"].dump();
    }
};

TEST_F(Generate, SameSeedGivesTheSameLinesOnEveryMachine) {
    // Fixed bytes: the draws come from std::mt19937's raw output only, so a build with
    // another standard library (the Windows one under wine) must print exactly these.
    const TRun r = RunSolve({"--generate", "2", "--seed", "7", "--answer", "5..15"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // The raw literal keeps its line breaks, so this also demands one JSON object per line and a
    // newline after the last one. A change in the order or number of random draws, or in the key
    // order, shows up here.
    EXPECT_EQ(
        r.Out,
        R"({"format": "ege-robot-task", "version": 1, "size": "6x6", "walls": ["a6b6", "d1e1", "d3e3", "d5e5", "e6f6", "b4b3", "d3d2", "d4d3", "f3f2"], "target": "a1", "form": "2013", "program2013": ["ЕСЛИ справа свободно ТО", "  вниз", "  влево", "КОНЕЦ", "ПОКА сверху свободно И справа свободно И снизу свободно", "  ЕСЛИ слева свободно ТО", "    влево", "  ИНАЧЕ", "    вниз", "  КОНЕЦ", "КОНЕЦ", "ПОКА снизу свободно", "  вниз", "КОНЕЦ"], "program2011": ["ur", "rd", "dl", "lu"], "title": "", "question": "", "answer": 8}
{"format": "ege-robot-task", "version": 1, "size": "6x6", "walls": ["a4b4", "b2c2", "b4c4", "c3d3", "d3e3", "d6e6", "b5b4", "c5c4", "d4d3", "e4e3", "f4f3", "f5f4"], "target": "f2", "form": "2013", "program2013": ["ЕСЛИ сверху свободно ТО", "  вправо", "ИНАЧЕ", "  вниз", "  вниз", "КОНЕЦ", "ЕСЛИ слева свободно И справа свободно ТО", "  вверх", "  вправо", "ИНАЧЕ", "  вверх", "КОНЕЦ", "ПОКА справа свободно", "  вправо", "КОНЕЦ"], "program2011": ["ur", "rd", "dl", "lu"], "title": "", "question": "", "answer": 7}
)");
    // Repeating the command must give the same bytes, and changing only the seed must not.
    EXPECT_EQ(RunSolve({"--generate", "2", "--seed", "7", "--answer", "5..15"}).Out, r.Out);
    EXPECT_NE(RunSolve({"--generate", "2", "--seed", "8", "--answer", "5..15"}).Out, r.Out);
}

// With no --answer on the 6x6 field the answers must lie in 2..34, which is 36 cells less two and
// gives 33 possible values. The run gives no seed, so the checks are bounds and not exact output.
TEST_F(Generate, DefaultRunHasVariedProgramsAndAnswersSpreadOverTwoToCellsLessTwo) {
    const TRun r = RunSolve({"--generate", "100"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::istringstream lines(r.Out);
    std::string line;
    std::set<TStrings> programs;
    std::map<int, int> shares;
    while (std::getline(lines, line)) {
        const TTask t = ReadTask(line);
        // The set drops repeated programs, so its size is the number of different ones among the
        // 100 variants.
        programs.insert(t.Program2013);
        ++shares[*t.Answer];
    }
    EXPECT_GE(programs.size(), 60u);
    for (const auto& [answer, n] : shares) {
        EXPECT_TRUE(answer >= 2 && answer <= 34) << answer;
        // Twice the even share: 2 * 100.0 / 33 is about 6.06, so one answer may occur at most 6
        // times. The 100.0 keeps the division from being cut to a whole number.
        EXPECT_LE(n, 2 * 100.0 / 33) << answer;
    }
    // On a 3 x 3 field the default is 2..7.
    const TRun small = RunSolve({"--generate", "12", "--size", "3x3", "--walls-count", "1..4"});
    ASSERT_EQ(small.Code, 0) << small.Err;
    std::istringstream smallLines(small.Out);
    while (std::getline(smallLines, line)) {
        const int answer = *ReadTask(line).Answer;
        EXPECT_TRUE(answer >= 2 && answer <= 7) << answer;
    }
}

TEST(GenerateProgress, ShownAfterASecondAtMostTenTimesASecondThroughTheWritingAndWipedAtTheEnd) {
    using namespace std::chrono_literals;
    // The lambda given to the progress line reads this variable by reference, so adding to it
    // moves the clock without any waiting.
    cli::TProgressLine::TClock::time_point now{};
    std::ostringstream err;
    {
        // Lives in its own block because the final wipe is written when the object is destroyed;
        // err is compared after the block has ended.
        cli::TProgressLine line(err, 100, [&] { return now; });
        line.Tell(3, 640);
        now += 900ms;
        line.Tell(5, 1280);
        EXPECT_EQ(err.str(), "") << "nothing in the first second";
        // The clock is now 1100 ms past the start, so this call is the first one shown. The next
        // comes 50 ms later and is dropped, the one after that 150 ms after the shown line, and
        // the file count another 100 ms on, which is just long enough.
        now += 200ms;
        line.Tell(12, 3456);
        now += 50ms;
        line.Tell(13, 3520); // too soon after the last one
        now += 100ms;
        line.Tell(100, 9);
        now += 100ms;
        line.Written(40, 101); // then the files
    }
    // Each text starts with a carriage return and is padded to cover the one before. The first is
    // 43 characters wide, the second 41 plus two blanks, the third 26 plus 17 blanks, and the wipe
    // is 43 blanks between two returns. Widths count characters and not bytes, since a Cyrillic
    // letter takes two bytes in UTF-8.
    EXPECT_EQ(err.str(), "\rНайдено вариантов: 12 из 100, попыток: 3456"
                         "\rНайдено вариантов: 100 из 100, попыток: 9  " // blanks over "56"
                         "\rЗаписано файлов: 40 из 101" +
                             std::string(43 - 26, ' ') + "\r" + std::string(43, ' ') + "\r");
    // robot-solve's own standard error in these tests is no terminal: no progress there.
    std::ostringstream quiet;
    // Clearing a line that was never shown must write nothing, not even a carriage return.
    cli::TProgressLine never(quiet, 1, [&] { return now; });
    never.Clear();
    EXPECT_EQ(quiet.str(), "");
}

// One --generate run that writes files. The what text also becomes the test's name, so it must be
// unique and hold only letters, digits and underscores; count must agree with the number after
// --generate in args.
struct TOutCase {
    const char* what;
    std::vector<std::string> args;
    int count;
};

class GenerateOut : public Generate, public ::testing::WithParamInterface<TOutCase> {};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TOutCase& c, std::ostream* os) {
    *os << c.what;
}

// Checks one set from three sides: every variant file is solved again from its own walls, target
// and program, its answer is matched with the JSON summary, and the lines of answers.txt are
// rebuilt from the same values.
TEST_P(GenerateOut, FilesHoldTheAnswersRobotSolveGives) {
    const auto dir = Dir / "new" / "sheet"; // made with its parents
    std::vector<std::string> args = GetParam().args;
    // From C++20 on u8string() returns a type of its own, so the bytes are copied into the
    // std::string that the arguments need.
    const auto u8 = dir.u8string();
    args.insert(args.end(), {"--out", std::string(u8.begin(), u8.end()), "--json"});
    const TRun r = RunSolve(args);
    ASSERT_EQ(r.Code, 0) << r.Err;
    const auto summary = nlohmann::json::parse(r.Out);
    ASSERT_EQ(summary["variants"].size(), static_cast<std::size_t>(GetParam().count));
    std::string answers;
    for (int k = 1; k <= GetParam().count; ++k) {
        // Numbers are padded to two digits: 1 gives variant-01 and 12 gives variant-12.
        const std::string name =
            std::string(k < 10 ? "variant-0" : "variant-") + std::to_string(k) + ".robot.json";
        SCOPED_TRACE(name);
        const TTask t = ReadTaskFile(dir / name);
        ASSERT_TRUE(t.Answer.has_value());
        EXPECT_EQ(SolveAsTyped(t), std::to_string(*t.Answer));
        // File numbers start at 1 and the JSON array at 0, so the summary must list the variants
        // in file order.
        EXPECT_EQ(summary["variants"][k - 1]["answer"], *t.Answer);
        answers += std::to_string(k) + " " + std::to_string(*t.Answer) + "\n";
    }
    // Binary mode keeps the line ends as they are on disk, so answers.txt must use a plain newline
    // on Windows too.
    std::ifstream f(dir / "answers.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), answers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateOut,
    ::testing::Values(
        TOutCase{"lesson", {"--generate", "12", "--seed", "7", "--answer", "5..15"}, 12},
        TOutCase{"older_form_4x5", {"--generate", "4", "--form", "2011", "--size", "4x5"}, 4},
        TOutCase{
            "one_program_9x9", {"--generate", "3", "--size", "9x9", "--walls-count", "20..30"}, 3}),
    [](const auto& info) { return std::string(info.param.what); });

// A set of three may be replaced by another set of three, but a set of two would leave variant-03
// behind from a different run, so it is refused with exit code 64.
TEST_F(Generate, FolderWithVariantsOfALongerRunIsRefusedUntouched) {
    const auto u8 = Dir.u8string();
    const std::string dir(u8.begin(), u8.end());
    ASSERT_EQ(RunSolve({"--generate", "3", "--out", dir}).Code, 0);
    WriteFile("notes.txt", "the teacher's own file");
    // The same run again writes the same names.
    ASSERT_EQ(RunSolve({"--generate", "3", "--seed", "2", "--out", dir}).Code, 0);
    // Read after the second run, so the comparison below shows that the refused third run did not
    // touch the answers of the second.
    std::ifstream before(Dir / "answers.txt", std::ios::binary);
    const std::string answers(std::istreambuf_iterator<char>(before), {});
    const TRun r = RunSolve({"--generate", "2", "--out", dir});
    EXPECT_EQ(r.Code, 64);
    EXPECT_NE(r.Err.find("уже есть 'variant-03.robot.json' другого набора"), std::string::npos)
        << r.Err;
    std::ifstream after(Dir / "answers.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), answers);
    // The second run replaced the set as a whole and kept the teacher's file; nothing else.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir))
        names.push_back(PathToUtf8(entry.path().filename()));
    // A directory iterator gives entries in no set order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"answers.txt", "notes.txt", "variant-01.robot.json",
                                               "variant-02.robot.json", "variant-03.robot.json"}));
}

// --out as users type it, in a folder of its own so that relative spellings can be tried: each
// gives the set in the folder meant, and nothing else is left beside it.
TEST_F(Generate, OutFolderAsUsersTypeIt) {
    const auto home = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it has to be put back at the end. The
    // checks in this test are EXPECT ones for that reason as well: a failed ASSERT would return
    // early and leave later tests in the wrong folder.
    std::filesystem::current_path(Dir);
    std::filesystem::create_directory("d");
    struct TCase {
        std::string Spelling, Folder;
    };
    std::vector<TCase> cases = {{"x", "x"},      {"x/", "x"},   {"x//", "x"},
                                {"a/b/", "a/b"}, {"./x/", "x"}, {"d/", "d"}};
#ifdef _WIN32
    cases.push_back({"x\\", "x"});
    cases.push_back({"a\\b\\", "a/b"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Spelling);
        const TRun r = RunSolve({"--generate", "2", "--out", c.Spelling});
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(r.Err, "");
        std::error_code ec;
        // Three entries are two variants and answers.txt. With the error code a folder that was
        // not created counts as 0 entries and fails the check, where the throwing form would end
        // the test before the directory is restored.
        const auto entries = std::distance(std::filesystem::directory_iterator(c.Folder, ec),
                                           std::filesystem::directory_iterator());
        EXPECT_EQ(entries, 3);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(c.Folder) / "answers.txt"));
        for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
            const std::string name = PathToUtf8(entry.path().filename());
            EXPECT_TRUE(name == "d" || name == "x" || name == "a" || name == "here") << name;
        }
        // Removes the first part of the path, so "a/b" takes away the whole of "a" and the next
        // spelling starts without the folder. The folder "d" stays, because its case is about a
        // folder that already exists.
        if (c.Folder != "d")
            std::filesystem::remove_all(std::filesystem::path(c.Folder).begin()->string());
    }
    // The folder it works in, however named, twice (the second run replaces the set).
    std::filesystem::create_directory("here");
    std::filesystem::current_path("here");
    for (const std::string& here :
         std::vector<std::string>{".", "./", "../here", ".", PathToUtf8(Dir / "here")}) {
        SCOPED_TRACE(here);
        const TRun r = RunSolve({"--generate", "2", "--out", here});
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(r.Err, "");
        std::error_code ec;
        // Counted through "." and not by name: if the folder itself were swapped for a new one,
        // the process would still stand in the old one and would not see the new set there.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(".", ec),
                                std::filesystem::directory_iterator()),
                  3);
    }
    std::filesystem::current_path(Dir);
#ifndef _WIN32
    // A link to a folder that is not there is named, not taken for a file in the way.
    std::filesystem::create_symlink("nowhere", "link");
    const TRun r = RunSolve({"--generate", "2", "--out", "link/"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_THAT(r.Err, ::testing::HasSubstr("«link» — символическая ссылка на несуществующую "
                                            "папку «nowhere»"));
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
#endif
    std::filesystem::current_path(home);
}

#ifndef _WIN32
// A variant file that is a second hard link or a symbolic link is refused before anything is
// written: the swap would split the link or replace it. A read-only answers.txt likewise
// (as root only with --force).
TEST_F(Generate, LinkedOrReadOnlyFilesOfTheSetAreRefusedUntouched) {
    const std::string d = PathToUtf8(Dir / "d");
    ASSERT_EQ(RunSolve({"--generate", "2", "--out", d}).Code, 0);
    // Moves the first variant out of the set, which gives the cases below a real variant file to
    // link to or copy, and leaves its name free.
    std::filesystem::rename(Dir / "d" / "variant-01.robot.json", Dir / "kept.robot.json");
    struct TCase {
        const char* What;
        std::function<void()> Make;
        std::string Message;
    };
    // The read-only case has to stay last: the loop removes only the variant file between cases,
    // so the changed mode of answers.txt would carry over into any case after it. Its message
    // depends on the user because root may write to a file in spite of its permission bits.
    const TCase cases[] = {
        {"hard link",
         [&] {
             std::filesystem::create_hard_link(Dir / "kept.robot.json",
                                               Dir / "d" / "variant-01.robot.json");
         },
         "«variant-01.robot.json»: у файла несколько жёстких ссылок, замена разделила бы их"},
        {"symbolic link",
         [&] {
             // A relative link target is resolved from the folder that holds the link, so
             // "../kept.robot.json" leads from "d" to the file kept in the scratch folder.
             std::filesystem::create_symlink("../kept.robot.json",
                                             Dir / "d" / "variant-01.robot.json");
         },
         "«variant-01.robot.json»: это символическая ссылка; набор вариантов заменяет только "
         "обычные файлы"},
        {"read-only answers",
         [&] {
             std::filesystem::copy_file(Dir / "kept.robot.json",
                                        Dir / "d" / "variant-01.robot.json");
             ::chmod((Dir / "d" / "answers.txt").c_str(), 0444);
         },
         RunningAsRoot() ? "«answers.txt»: файл только для чтения (заменить его можно с --force)"
                         : "«answers.txt»: нет прав на запись в этот файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Make needs the name to be free, since creating a link or copying onto an existing file
        // fails. In the first round there is nothing to remove, which is not an error.
        std::filesystem::remove(Dir / "d" / "variant-01.robot.json");
        c.Make();
        // Both pictures are taken after Make and before the run. The one of the outer folder would
        // show a temporary folder left beside "d".
        const auto before = FolderPicture(Dir / "d");
        const auto kept = FolderPicture(Dir);
        const TRun r = RunSolve({"--generate", "2", "--seed", "3", "--out", d});
        EXPECT_EQ(r.Code, 64);
        EXPECT_THAT(r.Err, ::testing::HasSubstr(c.Message));
        EXPECT_EQ(FolderPicture(Dir / "d"), before);
        EXPECT_EQ(FolderPicture(Dir), kept);
    }
    // The last case left a plain copy as variant-01, so the read-only answers.txt is the one
    // obstacle here. With --force the set is replaced and the new answers.txt must still have mode
    // 0444; the mask drops the bits that are not read, write or execute permissions.
    if (RunningAsRoot()) {
        const TRun r = RunSolve({"--generate", "2", "--seed", "3", "--out", d, "--force"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(std::filesystem::status(Dir / "d" / "answers.txt").permissions() &
                      std::filesystem::perms::all,
                  std::filesystem::perms(0444));
    }
}
#endif

#ifdef __linux__
// A set that does not fit on the disk: the folder stays exactly as it was, and no temporary
// folder is left, whether the folder held an earlier set or did not exist.
TEST_F(Generate, SetThatDoesNotFitLeavesTheFolderAsItWas) {
    TSmallDisk disk;
    const auto mount = Dir / "disk";
    // The root check comes first, so no mount is tried without the rights for it. The size is
    // chosen to hold one set but not two: with 4 KiB pages, 13 small files take 52 KiB, and a
    // second set beside them would need 104 KiB of the 96.
    if (!RunningAsRoot() || !disk.Mount(mount, 96 * 1024))
        GTEST_SKIP() << "mounting a small tmpfs needs root (not root, or not allowed here)";
    const std::string set = PathToUtf8(mount / "set");
    ASSERT_EQ(RunSolve({"--generate", "12", "--out", set}).Code, 0);
    const auto before = FolderPicture(mount / "set");
    // The new set has to fail while the old one is still whole, so this run relies on the
    // replacement being written in full before anything is taken away.
    TRun r = RunSolve({"--generate", "12", "--seed", "2", "--out", set});
    EXPECT_EQ(r.Code, 64);
    EXPECT_THAT(r.Err, ::testing::HasSubstr("на диске нет места"));
    EXPECT_EQ(FolderPicture(mount / "set"), before);
    EXPECT_EQ(FolderPicture(mount).size(), 1u) << "a temporary folder was left";

    // With the disk full, the same failure is tried for a folder that does not exist yet; it must
    // not be left behind empty.
    disk.Fill();
    r = RunSolve({"--generate", "12", "--out", PathToUtf8(mount / "new")});
    EXPECT_EQ(r.Code, 64);
    EXPECT_FALSE(std::filesystem::exists(mount / "new"));
    EXPECT_EQ(FolderPicture(mount).size(), 2u) << "a temporary folder was left"; // set, filler
}
#endif

TEST_F(Generate, WarnsWhenTheGivenProgramCannotShareAPageOfTheSheet) {
    // ЕСЛИ blocks, three lines each in the exam's notation: ten are more than half a page
    // holds beside the field, twenty-five more than a whole page.
    auto ifs = [](int n) {
        // Even blocks test and move right, odd ones left, each on a line of its own. A move is
        // made only if that side is free, so the program never runs into a wall.
        std::string p;
        for (int i = 0; i < n; ++i)
            p += i % 2 ? "ЕСЛИ слева свободно ТО влево КОНЕЦ\n"
                       : "ЕСЛИ справа свободно ТО вправо КОНЕЦ\n";
        return p;
    };
    // At three lines a block the cases come to 30, 75 and 6 lines. The last one expects an empty
    // standard error, which shows that a short program brings no warning.
    const struct {
        int blocks;
        const char* warning;
    } cases[] = {
        {10, "robot-solve: --program: программа не помещается рядом с полем 6x6 в половине "
             "страницы; на листе заданий (ege-robot --sheet) каждый вариант займёт целую "
             "страницу\n"},
        {25, "robot-solve: --program: программа не помещается на страницу с полем 6x6 даже "
             "одна; лист заданий (ege-robot --sheet) из этих вариантов не напечатать\n"},
        {2, ""},
    };
    for (const auto& c : cases) {
        // The range 1..36 covers every count a 6x6 field can have above zero, so the answer limits
        // do not get in the way of the given program. The warning does not change the exit code.
        const TRun r = RunSolve({"--generate", "1", "--program", WriteFile("p.txt", ifs(c.blocks)),
                                 "--answer", "1..36"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Err, c.warning) << c.blocks;
        EXPECT_FALSE(r.Out.empty());
    }
}

TEST_F(Generate, GivenProgramIsUsedForEveryVariant) {
    const std::string file = WriteFile("p.txt", Joined(StartUpProgramLines(), "\n"));
    const TRun r = RunSolve({"--generate", "5", "--program", file, "--answer", "3..30"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::istringstream lines(r.Out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        const TTask t = ReadTask(line);
        std::vector<std::string> program;
        for (const Text& l : t.Program2013)
            program.push_back(ToUtf8(l));
        // Compares the program read back from each variant with the lines that were written to the
        // file, so neither the words nor the indentation may change on the way.
        EXPECT_EQ(program, StartUpProgramLines());
        EXPECT_TRUE(*t.Answer >= 3 && *t.Answer <= 30);
        ++n;
    }
    EXPECT_EQ(n, 5);
}

// A command line that must be refused. Words in capitals such as LOOP or FILE stand for files that
// the test writes first, and message is compared only as a prefix, so it may stop in the middle of
// a sentence.
struct TBadCase {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string message; // the start of stderr
};

class GenerateBad : public Generate, public ::testing::WithParamInterface<TBadCase> {};

void PrintTo(const TBadCase& c, std::ostream* os) {
    *os << c.what;
}

TEST(GenerateLimits, EachDocumentedMaximumIsAcceptedAndOneMoreRefused) {
    struct TCase {
        std::vector<std::string> Args;
        bool Accepted;
    };
    // Most limits come as a pair, the largest value and the next one. The largest seed is 2^32 -
    // 1, the largest answer on 6x6 is its 36 cells, and a 2x2 field has 4 inner sides, 2 between
    // columns and 2 between rows, so 0..5 is one too many.
    const TCase cases[] = {
        {{"--generate", "1", "--seed", "4294967295"}, true},
        {{"--generate", "1", "--seed", "4294967296"}, false},
        {{"--generate", "999", "--size", "9x9"}, true},
        {{"--generate", "1000", "--size", "9x9"}, false},
        // A range whose top is the cell count or the number of inner sides.
        {{"--generate", "1", "--answer", "1..36"}, true},
        {{"--generate", "1", "--answer", "1..37"}, false},
        // Every side a wall: no drawn program can move there, so the top of the range is
        // taken as one end of a wider one.
        {{"--generate", "1", "--size", "2x2", "--answer", "1..2", "--walls-count", "3..4"}, true},
        {{"--generate", "1", "--size", "2x2", "--walls-count", "0..5"}, false},
        // The defaults work on the smallest field too.
        {{"--generate", "3", "--size", "2x2"}, true},
        {{"--generate", "2", "--size", "2x2", "--form", "2011"}, true},
    };
    for (const auto& c : cases) {
        const TRun r = RunSolve(c.Args);
        EXPECT_EQ(r.Code, c.Accepted ? 0 : 64) << c.Args[1] << " " << c.Args.back() << r.Err;
    }
}

TEST_P(GenerateBad, ExitsWithTheCodeAndAClearMessage) {
    std::vector<std::string> args;
    // The cases are built when the tests are registered, before a scratch folder exists, so the
    // capital words are swapped for real paths only here. Each argument is copied because the
    // parameter itself is constant.
    for (std::string a : GetParam().args) {
        // On a field without walls this loop cannot end well: in the left column the right side is
        // still free, so the condition holds and the robot is sent left against the edge. No
        // starting cell counts, which is why never_found expects 0 variants.
        if (a == "LOOP")
            a = WriteFile("loop.txt", "ПОКА слева свободно ИЛИ справа свободно\nвлево\nКОНЕЦ\n");
        else if (a == "BROKEN")
            a = WriteFile("broken.txt", "вверх\nПОКА слева\n");
        else if (a == "THREE")
            a = WriteFile("three.txt", "ur\nrd\ndl\n");
        else if (a == "TASK")
            a = WriteFile("t.robot.json", WriteTask(DefaultTask(6, 6)));
        else if (a == "FILE")
            a = WriteFile("file", "not a folder");
        args.push_back(a);
    }
    const TRun r = RunSolve(args);
    EXPECT_EQ(r.Code, GetParam().code);
    EXPECT_EQ(r.Out, "");
    // substr cuts at the end of the text, so an error shorter than the expected prefix fails the
    // comparison and does not throw.
    EXPECT_EQ(r.Err.substr(0, GetParam().message.size()), GetParam().message) << r.Err;
}

// Code 64 stands for options that are wrong or do not go together, and code 2 for a program file
// with a syntax error, whose message also gives the line in that file.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateBad,
    ::testing::Values(
        TBadCase{
            "zero", {"--generate", "0"}, 64, "robot-solve: --generate: '0' — не число вариантов"},
        TBadCase{"too_many", {"--generate", "1000"}, 64, "robot-solve: --generate: '1000'"},
        TBadCase{"seed_alone",
                 {"--seed", "3"},
                 64,
                 "robot-solve: --seed: работает только вместе с --generate"},
        TBadCase{"out_alone",
                 {"--out", "x"},
                 64,
                 "robot-solve: --out: работает только вместе с --generate"},
        TBadCase{"negative_seed",
                 {"--generate", "1", "--seed", "-1"},
                 64,
                 "robot-solve: --seed: '-1' — не начальное число"},
        TBadCase{"huge_seed",
                 {"--generate", "1", "--seed", "4294967296"},
                 64,
                 "robot-solve: --seed: '4294967296'"},
        TBadCase{"reversed_range",
                 {"--generate", "1", "--answer", "15..5"},
                 64,
                 "robot-solve: --answer: '15..5' — не диапазон"},
        TBadCase{"range_past_the_cells",
                 {"--generate", "1", "--answer", "5..37"},
                 64,
                 "robot-solve: --answer: '5..37' больше 36 — числа клеток поля 6x6"},
        TBadCase{"walls_past_the_sides",
                 {"--generate", "1", "--size", "2x2", "--walls-count", "5"},
                 64,
                 "robot-solve: --walls-count: '5' больше 4"},
        TBadCase{"given_walls",
                 {"--generate", "1", "--walls", "a1b1"},
                 64,
                 "robot-solve: --generate: не сочетается с --walls"},
        TBadCase{"given_target",
                 {"--generate", "1", "--target", "b2"},
                 64,
                 "robot-solve: --generate: не сочетается с --target"},
        TBadCase{"compiled",
                 {"--generate", "1", "--compiled"},
                 64,
                 "robot-solve: --compiled: не сочетается с --generate"},
        TBadCase{"twice",
                 {"--generate", "1", "--generate", "2"},
                 64,
                 "robot-solve: --generate: параметр указан больше одного раза"},
        TBadCase{"never_found",
                 {"--generate", "2", "--program", "LOOP", "--size", "3x3", "--walls-count", "0"},
                 64,
                 "robot-solve: --generate: найдено только 0 из 2 различных вариантов: остальные "
                 "ответы из --answer на этом поле не получаются (попыток: 3000); "},
        TBadCase{"syntax_error",
                 {"--generate", "2", "--program", "BROKEN"},
                 2,
                 "Ошибка: Ожидается слово 'СВОБОДНО' вместо 'КОНЕЦ'.\nстрока 2\n"},
        TBadCase{"older_form_needs_four_commands",
                 {"--generate", "1", "--form", "2011", "--program", "THREE"},
                 64,
                 "robot-solve: --program: задание формы 2011 содержит ровно четыре"},
        TBadCase{"out_is_a_file",
                 {"--generate", "1", "--out", "FILE"},
                 64,
                 "robot-solve: --out: не удаётся записать варианты в"}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace robot::test
