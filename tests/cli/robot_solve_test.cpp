// robot-solve run in-process: outputs, exit codes, program files and bad arguments.
#include "cli_test_util.h"
#include "robot_modes.h"

#include <gmock/gmock.h>

using namespace robot;
using namespace robot::test;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Never ends on a cell whose left side is free, because the body of the loop is empty; where the
// left is blocked it ends at once.
const std::string LoopingProgram = "ПОКА СЛЕВА СВОБОДНО КОНЕЦ";

// ---------------------------------------------------------------------------------------------
// The start-up task and the outputs of each outcome

TEST(RobotSolve, StartUpTaskPrintsTheTwentyOneCellsInRunOrderThenTheCount) {
    const TRun r = RunSolve({});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, StartUpPlain());
    EXPECT_EQ(r.Err, "");
    // A result is the whole path: the start cell followed by each cell entered. This one starts in
    // e4 and ends in the target a6.
    EXPECT_THAT(r.Out, HasSubstr("\ne4e5d5c5b5a5a6\n"));
}

TEST(RobotSolve, StartUpTaskAsJson) {
    const TRun r = RunSolve({"--json"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, StartUpJson());
    EXPECT_EQ(r.Err, "");
}

TEST(RobotSolve, ExplicitDefaultsGiveTheStartUpTask) {
    const TRun r = RunSolve({"--size", "6x6", "--target", "A6", "--form", "2013"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, StartUpPlain());
}

TEST(RobotSolve, Default2011ProgramQualifiesNoCell) {
    TRun r = RunSolve({"--form", "2011"});
    EXPECT_EQ(r.Code, 0);
    // In the 2011 form a cell qualifies when its run ends in the cell where it began, whatever the
    // target. Finding none is still a success with code 0.
    EXPECT_EQ(r.Out, "Подходит клеток: 0\n");
    r = RunSolve({"--form", "2011", "--json"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "{\"form\": \"2011\", \"count\": 0, \"results\": [], \"error\": null}\n");
    EXPECT_EQ(r.Err, "");
}

TEST(RobotSolve, LoopingProgramStopsAtB1KeepingA6) {
    TRun r = RunSolve({"--program", "-"}, LoopingProgram);
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "a6\n");
    EXPECT_EQ(r.Err, "Ошибка: Эта программа зацикливается.\n");
    r = RunSolve({"--program", "-", "--json"}, LoopingProgram);
    EXPECT_EQ(r.Code, 1);
    // With --json the error moves into the object and stderr stays empty. The count is null rather
    // than 1, since the cells after b1 were not run, while those found so far stay in the results.
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"count\": null, \"results\": [\"a6\"], \"error\": "
                     "{\"kind\": \"runtime\", \"message\": \"Эта программа зацикливается.\"}}\n");
    EXPECT_EQ(r.Err, "");
}

TEST(RobotSolve, SyntaxErrorNamesTheOneBasedLine) {
    const std::string program = "\n\nВЛЕВО\nКАРАМБА\nВПРАВО\n";
    TRun r = RunSolve({"--program", "-"}, program);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'КАРАМБА'.\nстрока 4\n");
    r = RunSolve({"--program", "-", "--json"}, program);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"count\": null, \"results\": [], \"error\": {\"kind\": "
                     "\"syntax\", \"message\": \"Неверная команда 'КАРАМБА'.\", \"line\": 4}}\n");
    EXPECT_EQ(r.Err, "");
}

TEST(RobotSolve, SyntaxErrorLinesStayInsideTheText) {
    struct TCase {
        std::string Program, Err;
    };
    const std::vector<TCase> cases = {
        // A typed at sign is an ordinary word on its own line.
        {"ВЛЕВО @ ВЛЕВА", "Ошибка: Неверная команда '@'.\nстрока 1\n"},
        {"ВЛЕВО\n@\nВЛЕВО", "Ошибка: Неверная команда '@'.\nстрока 2\n"},
        // A missing КОНЕЦ names the last line, trailing empty lines included.
        {"ПОКА СЛЕВА СВОБОДНО\n\n\n", "Ошибка: Нет команды 'КОНЕЦ'.\nстрока 3\n"},
        {"ЕСЛИ СЛЕВА СВОБОДНО\nВЛЕВО", "Ошибка: Ожидается слово ТО после условия.\nстрока 2\n"},
    };
    for (const auto& c : cases) {
        const TRun r = RunSolve({"--program", "-"}, c.Program);
        EXPECT_EQ(r.Code, 2) << c.Program;
        EXPECT_EQ(r.Out, "") << c.Program;
        EXPECT_EQ(r.Err, c.Err) << c.Program;
    }
}

TEST(RobotSolve, JsonEscapesControlCharactersAndKeepsCyrillic) {
    // A blank separates words here but a tab does not. The bad word therefore runs over the tab up
    // to the blank, and the JSON text writes the tab as an escape.
    const TRun r = RunSolve({"--program", "-", "--json"}, "ВЛЕВО\tX \"q\\");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"count\": null, \"results\": [], \"error\": {\"kind\": "
                     "\"syntax\", \"message\": \"Неверная команда 'ВЛЕВО\\tX'.\", \"line\": 1}}\n");
}

TEST(RobotSolve, RunTimeErrorOf2011Command) {
    // Lines of the 2011 form are not compiled, so a bad one shows only when a run reaches it: code
    // 1, not 2. A run has to get past the entry u to finish, so no cell can be listed before the
    // error.
    const TRun r = RunSolve({"--form", "2011", "--program", "-"}, "ur\nu\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'u'. Команда должна содержать два символа.\n");
}

TEST(RobotSolve, Program2011LinesAreTheStoreEntriesAsTheyStand) {
    // On a 2 x 2 field "lr" leaves the left column where it is (left is never free there) and
    // breaks in the right one; the empty second entry ends the program before the bad third.
    const TRun r =
        RunSolve({"--form", "2011", "--size", "2x2", "--program", "-"}, "  lr \t\n\nbad entry\n");
    // In a pair the first letter is the side tested and the second the move, repeated while that
    // side is free. Blanks and tabs around the pair are dropped. A command that never moves still
    // adds its cell to the path, giving a1a1, where an empty program gives a1.
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "a1a1\na2a2\nПодходит клеток: 2\n");
}

TEST(RobotSolve, TargetIsUsedByThe2013Form) {
    // Without walls the start-up program ends every run in a6; a target elsewhere gets none.
    TRun r = RunSolve({"--walls", "", "--target", "b2"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "Подходит клеток: 0\n");
    // Without --target the goal is the top cell of column a, here a2. From a2 the program goes to
    // b2 and b1, from b2 to c2 and c1; every other start breaks against an edge.
    r = RunSolve({"--size", "3x2", "--program", "-"}, "ВПРАВО ВНИЗ");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "Подходит клеток: 0\n"); // target a2: nobody ends there
    r = RunSolve({"--size", "3x2", "--target", "C1", "--program", "-"}, "ВПРАВО ВНИЗ");
    EXPECT_EQ(r.Out, "b2c2c1\nПодходит клеток: 1\n");
}

// ---------------------------------------------------------------------------------------------
// Walls

TEST(RobotSolve, DefaultWallsOnlyOnTheSixBySixFieldWithoutWallsGiven) {
    // Without walls the start-up program reaches a6 from every cell.
    EXPECT_THAT(RunSolve({"--walls", ""}).Out, HasSubstr("Подходит клеток: 36\n"));
    EXPECT_THAT(RunSolve({"--walls="}).Out, HasSubstr("Подходит клеток: 36\n"));
    EXPECT_THAT(RunSolve({"--walls", " , "}).Out, HasSubstr("Подходит клеток: 36\n"));
    for (const char* size : {"5x6", "6x5"}) // either side off six is another field
        EXPECT_THAT(RunSolve({"--size", size}).Out, HasSubstr("Подходит клеток: 30\n")) << size;
    // The start-up walls given in other case and separators give the start-up answer.
    const TRun r = RunSolve({"--walls", "A2B2,a3b3  A4b4 ,B5B4,\td6e6,d4e4 d2e2"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, StartUpPlain());
}

TEST(RobotSolve, WallRecordsAreKeptAsTyped) {
    TStrings walls;
    std::string error;
    ASSERT_TRUE(cli::ParseWalls("A2B2,,b3A3 \t c1C2", 3, 3, walls, error)) << error;
    EXPECT_EQ(walls, (TStrings{u"A2B2", u"b3A3", u"c1C2"}));
    // The vector still holds three walls from the call above, so this shows that ParseWalls
    // empties it first.
    ASSERT_TRUE(cli::ParseWalls("", 3, 3, walls, error));
    EXPECT_TRUE(walls.empty());
    // Duplicates are allowed, like a list that holds a wall twice.
    ASSERT_TRUE(cli::ParseWalls("a1b1 b1a1 a1b1", 2, 2, walls, error));
    EXPECT_EQ(walls.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Bad arguments: exit 64, a message naming the value, nothing on stdout

struct TBadCase {
    std::vector<std::string> Args;
    // Searched for anywhere in stderr. Most values stand in their quotes, so that 'a' cannot match
    // by chance inside another word.
    std::string Named; // part of the message
};

void PrintTo(const TBadCase& c, std::ostream* os) {
    for (const auto& a : c.Args)
        *os << "'" << a << "' ";
}

class BadArgument : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadArgument, ExitsWith64NamingTheValue) {
    const TRun r = RunSolve(GetParam().Args, "ВЛЕВО");
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, HasSubstr(GetParam().Named));
    EXPECT_THAT(r.Err, StartsWith("robot-solve: "));
    // One line saying what is wrong, in Russian, then where the usage is.
    EXPECT_THAT(r.Err, EndsWith("\nСправка: robot-solve --help\n"));
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 2) << r.Err;
    // Some Cyrillic letter (GoogleTest's simple regular expressions on Windows have no classes).
    EXPECT_NE(r.Err.find_first_of("\xD0\xD1"), std::string::npos) << r.Err;
}

// The walls fail in different ways: a1c1 is not adjacent, a1a1 is one cell twice, a1b2 is
// diagonal, and f6g6 is well formed but leaves the field, so only g6 is named. A size allows 2 to
// 9 each way, without sign or blanks. An option given twice is refused even when the second is
// written as --size=5x5.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArgument,
    ::testing::Values(
        TBadCase{{"--bogus"}, "--bogus"}, TBadCase{{"stray"}, "stray"}, TBadCase{{"-x"}, "-x"},
        TBadCase{{"--size"}, "--size"}, TBadCase{{"--size", "10x6"}, "'10x6'"},
        TBadCase{{"--size", "6x1"}, "'6x1'"}, TBadCase{{"--size", "6"}, "'6'"},
        TBadCase{{"--size", "6x6x6"}, "'6x6x6'"}, TBadCase{{"--size", "+6x6"}, "'+6x6'"},
        TBadCase{{"--size", " 6x6"}, "' 6x6'"}, TBadCase{{"--size", ""}, "''"},
        TBadCase{{"--size", "99999999999x6"}, "99999999999x6"},
        TBadCase{{"--size", "6x6", "--size=5x5"}, "--size"},
        TBadCase{{"--walls", "a1c1"}, "'a1c1'"}, TBadCase{{"--walls", "a1a1"}, "'a1a1'"},
        TBadCase{{"--walls", "a1b2"}, "'a1b2'"}, TBadCase{{"--walls", "a2b2,a1b"}, "'a1b'"},
        TBadCase{{"--walls", "a1b1c"}, "'a1b1c'"}, TBadCase{{"--walls", "j1j2"}, "'j1j2'"},
        TBadCase{{"--walls", "a0a1"}, "'a0a1'"}, TBadCase{{"--walls", "a1;b1"}, "'a1;b1'"},
        TBadCase{{"--walls", "аб12"}, "'аб12'"},
        TBadCase{{"--walls", "f6g6"}, "'g6'"}, // outside the 6 x 6 field
        TBadCase{{"--size", "3x3", "--walls", "c3c4"}, "'c4'"},
        TBadCase{{"--target", "a7"}, "'a7'"}, TBadCase{{"--target", "g1"}, "'g1'"},
        TBadCase{{"--target", "a"}, "'a'"}, TBadCase{{"--target", "a10"}, "'a10'"},
        TBadCase{{"--target", ""}, "''"}, TBadCase{{"--form", "2012"}, "'2012'"},
        TBadCase{{"--form", "2011", "--compiled"}, "--compiled"}, TBadCase{{"--json=1"}, "--json"},
        TBadCase{{"--json", "--json"}, "--json"},
        TBadCase{{"--program", "no such file.txt"}, "'no such file.txt'"},
        TBadCase{{"--program"}, "--program: нужно значение FILE"},
        TBadCase{{"--json", "-"}, "'-': лишний аргумент"}));

TEST(RobotSolve, HelpGoesToStdoutWithExitZero) {
    // Each option must head a line of its own, after two blanks. The blank after the name matters:
    // without it a name would also be satisfied by a longer one that begins with it, as --walls by
    // --walls-count.
    for (const std::string flag : {"--help", "-h"}) {
        const TRun r = RunSolve({flag});
        EXPECT_EQ(r.Code, 0);
        EXPECT_THAT(r.Out, HasSubstr("Использование: robot-solve [ПАРАМЕТРЫ]"));
        EXPECT_THAT(r.Out, HasSubstr("\"error\": null"));
        EXPECT_EQ(r.Err, "");
        // Every option has its line, and no line is left in English.
        for (const auto& option : cli::OptionTable())
            EXPECT_THAT(r.Out, HasSubstr("\n  " + std::string(option.Name) + " ")) << option.Name;
        EXPECT_THAT(r.Out, Not(HasSubstr("Usage")));
        EXPECT_THAT(r.Out, Not(HasSubstr(" the ")));
    }
    // Help wins over what follows it, not over an error before it.
    EXPECT_EQ(RunSolve({"--json", "--help", "--bogus"}).Code, 0);
    EXPECT_EQ(RunSolve({"--bogus", "--help"}).Code, 64);
}

TEST(RobotSolve, ModeTableNamesOnlyOptionsOfTheOptionTable) {
    // Modes refer to options by name only, which the compiler cannot check; a misspelled name in
    // one of the lists would never match an option.
    auto known = [](std::string_view name) {
        for (const auto& o : cli::OptionTable())
            if (o.Name == name)
                return true;
        return false;
    };
    int plain = 0;
    for (const auto& m : cli::ModeTable()) {
        EXPECT_TRUE(m.Name.empty() || known(m.Name)) << m.Name;
        EXPECT_TRUE(m.Run) << m.Name;
        plain += m.Name.empty() ? 1 : 0;
        for (const auto* list : {&m.Takes, &m.Needs, &m.Excludes})
            for (const auto name : *list)
                EXPECT_TRUE(known(name)) << m.Name << ": " << name;
    }
    EXPECT_EQ(plain, 1); // the solve run, when no output mode is given
}

TEST(RobotSolve, TwoOutputModesAreRefusedWhicheverComesFirst) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--explain", "--compiled"},
                                                                  {"--compiled", "--explain"}}) {
        const TRun r = RunSolve(args);
        EXPECT_EQ(r.Code, 64);
        // The message names the two options in the same order both times, so it does not follow
        // the order in which they were typed.
        EXPECT_THAT(r.Err, StartsWith("robot-solve: --compiled: не сочетается с --explain\n"));
    }
}

// ---------------------------------------------------------------------------------------------
// --compiled

TEST(RobotSolve, CompiledListsTheInternalCommands) {
    TRun r = RunSolve({"--compiled"});
    EXPECT_EQ(r.Code, 0);
    // Entries are numbered from 0. "?l|u 8" leaves the loop for entry 8 when neither side is free,
    // "?l 4" goes to the other branch when the left is blocked, ">6" skips that branch after the
    // move l, and ">0" starts the loop again. The entries "0" are landing places that do nothing:
    // from 4 the run goes on to u at 5.
    EXPECT_EQ(r.Out, "?l|u 8\n?l 4\nl\n>6\n0\nu\n0\n>0\n0\n");
    EXPECT_EQ(r.Err, "");
    r = RunSolve({"--compiled", "--json", "--program", "-"}, "ПОКА СЛЕВА СВОБОДНО ВЛЕВО КОНЕЦ");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "{\"compiled\": [\"?l 3\", \"l\", \">0\", \"0\"], \"error\": null}\n");
    // An empty program is valid and gives an empty list, while a syntax error gives null.
    r = RunSolve({"--compiled", "--json", "--program", "-"}, "");
    EXPECT_EQ(r.Out, "{\"compiled\": [], \"error\": null}\n");
    r = RunSolve({"--compiled", "--program", "-"}, "\n\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "");
}

TEST(RobotSolve, CompiledSyntaxError) {
    TRun r = RunSolve({"--compiled", "--program", "-"}, "ВЛЕВО\nИНАЧЕ");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'ИНАЧЕ'.\nстрока 2\n");
    r = RunSolve({"--compiled", "--json", "--program", "-"}, "ВЛЕВО\nИНАЧЕ");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "{\"compiled\": null, \"error\": {\"kind\": \"syntax\", \"message\": "
                     "\"Неверная команда 'ИНАЧЕ'.\", \"line\": 2}}\n");
    EXPECT_EQ(r.Err, "");
}

// ---------------------------------------------------------------------------------------------
// Program files

class ProgramFile : public TScratchDir {};

TEST_F(ProgramFile, EncodingsAndLineEndsReadTheSameProgram) {
    const auto lines = StartUpProgramLines();
    const std::vector<std::pair<std::string, std::string>> files = {
        {"lf.txt", Joined(lines, "\n")},
        {"crlf.txt", Joined(lines, "\r\n")},
        {"cr.txt", Joined(lines, "\r")},
        {"no-final-end.txt", Joined(lines, "\r\n").substr(0, Joined(lines, "\r\n").size() - 2)},
        {"bom.txt", "\xEF\xBB\xBF" + Joined(lines, "\n")},
        {"cp1251.txt", ToCp1251(Joined(lines, "\r\n"))},
        // Notepad's "Unicode" and "Unicode big endian", and UTF-16 without its mark.
        {"utf16le.txt", ToUtf16("\uFEFF" + Joined(lines, "\r\n"))},
        {"utf16be.txt", ToUtf16("\uFEFF" + Joined(lines, "\r\n"), true)},
        {"utf16le-no-bom.txt", ToUtf16(Joined(lines, "\n"))},
        {"utf16be-no-bom.txt", ToUtf16(Joined(lines, "\n"), true)},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = WriteFile(name, bytes);
        const TRun r = RunSolve({"--program", path});
        EXPECT_EQ(r.Code, 0) << name;
        EXPECT_EQ(r.Out, StartUpPlain()) << name;
        EXPECT_EQ(r.Err, "") << name;
    }
}

TEST_F(ProgramFile, LineNumbersFollowEveryKindOfLineEnd) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        const std::string path =
            WriteFile("p.txt", ToCp1251("ВЛЕВО" + end + end + "КАРАМБА" + end));
        const TRun r = RunSolve({"--program", path});
        EXPECT_EQ(r.Code, 2);
        // The Windows-1251 word comes out as UTF-8.
        EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'КАРАМБА'.\nстрока 3\n");
    }
    // CR LF is one line end, LF CR two.
    const TRun r = RunSolve({"--program", "-"}, "ВЛЕВО\n\rКАРАМБА");
    EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'КАРАМБА'.\nстрока 3\n");
}

TEST_F(ProgramFile, ZeroBytesAndBrokenUtf16AreRefusedNamingTheLine) {
    struct TCase {
        std::string Bytes, Message;
    };
    const TCase cases[] = {
        {std::string("ВЛЕВО\r\nВП\0РАВО\n", 18), "в файле нулевой байт на строке 2"},
        {std::string("\r\r\n\0", 4), "в файле нулевой байт на строке 3"},
        // One zero among letters is no UTF-16, even at an even length.
        {std::string("ab\0d", 4), "в файле нулевой байт на строке 1"},
        {ToCp1251("ВЛЕВО\n") + std::string(1, '\0'), "в файле нулевой байт на строке 2"},
        {ToUtf16("\uFEFFвлево\nвп") + std::string(2, '\0'), "в файле нулевой символ на строке 2"},
        {ToUtf16("\uFEFFвлево") + "x",
         "файл в кодировке UTF-16 обрезан: в нём нечётное число байт"},
    };
    for (const auto& c : cases) {
        for (const bool exam : {false, true}) {
            std::vector<std::string> args = {"--program", WriteFile("p.txt", c.Bytes)};
            if (exam)
                args.push_back("--exam");
            const TRun r = RunSolve(args);
            EXPECT_EQ(r.Code, 64) << c.Message;
            EXPECT_EQ(r.Out, "");
            EXPECT_THAT(r.Err, StartsWith("robot-solve: --program: " + c.Message + "\n"));
        }
    }
}

TEST_F(ProgramFile, StandardInputIsReadForDash) {
    const std::string program = Joined(StartUpProgramLines(), "\r\n");
    const TRun r = RunSolve({"--program", "-"}, program);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, StartUpPlain());
}

TEST_F(ProgramFile, EmptyFileIsAnEmptyProgram) {
    for (const std::string bytes : {"", "\xEF\xBB\xBF"}) {
        const std::string path = WriteFile("empty.txt", bytes);
        // An empty 2013 program qualifies no cell at all, not even the target a6, where a run
        // without moves would end.
        EXPECT_EQ(RunSolve({"--program", path}).Out, "Подходит клеток: 0\n");
        // In the 2011 form an empty store qualifies every cell with an empty path.
        EXPECT_EQ(RunSolve({"--form", "2011", "--size", "2x2", "--program", path}).Out,
                  "a1\na2\nb1\nb2\nПодходит клеток: 4\n");
    }
}

TEST_F(ProgramFile, UnreadableOrOversizedFileIsABadArgument) {
    const std::string gone = WriteFile("gone.txt", "") + "-not-there";
    TRun r = RunSolve({"--program", gone});
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, HasSubstr("'" + gone + "'"));
    const auto dir = Dir.u8string();
    r = RunSolve({"--program", std::string(dir.begin(), dir.end())});
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Out, "");
    const std::string big = WriteFile("big.txt", std::string(cli::MaxProgramBytes + 1, ' '));
    r = RunSolve({"--program", big});
    EXPECT_EQ(r.Code, 64);
    EXPECT_THAT(r.Err, HasSubstr("big.txt"));
    r = RunSolve({"--program", "-"}, std::string(cli::MaxProgramBytes + 1, ' '));
    EXPECT_EQ(r.Code, 64);
    // Exactly at the limit is fine.
    r = RunSolve({"--program", "-"}, std::string(cli::MaxProgramBytes, ' '));
    // Blanks alone make an empty program, so a text that fills the limit runs normally and finds
    // no cell.
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "Подходит клеток: 0\n");
}

TEST_F(ProgramFile, FileNameInCyrillic) {
    const std::string path = WriteFile("программа.txt", "ВВЕРХ");
    const TRun r = RunSolve({"--size", "2x2", "--program", path});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "a1a2\nПодходит клеток: 1\n");
}

TEST(RobotSolve, DeepestNestingWithinTheSizeLimitIsASyntaxErrorNotACrash) {
    // The shortest nesting level is 20 bytes in Windows-1251; fill the limit with them, once
    // on one line and once with one line per level. The compiler refuses the level past its
    // nesting limit, on the line where it stands.
    std::string level = ToCp1251("ПОКА СНИЗУ СВОБОДНО ");
    std::string program;
    // The size is counted after the conversion, 20 bytes per level, so the text fits the limit
    // without a level cut in half.
    while (program.size() + level.size() <= cli::MaxProgramBytes)
        program += level;
    // The test needs a text that nests deeper than the compiler allows; otherwise another error,
    // such as the missing КОНЕЦ, would be reported.
    ASSERT_GT(static_cast<int>(program.size() / level.size()), robot::TCompiler::MaxNesting);
    const std::string message = "Ошибка: Слишком глубокая вложенность команд ПОКА и ЕСЛИ.\n";
    TRun r = RunSolve({"--program", "-"}, program);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, message + "строка 1\n");
    // Replacing the closing blank by a line end keeps a level at 20 bytes. Each level now has its
    // own line, so the first one past the limit stands on line MaxNesting + 1.
    level.back() = '\n';
    program.clear();
    while (program.size() + level.size() <= cli::MaxProgramBytes)
        program += level;
    r = RunSolve({"--program", "-"}, program);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, message + "строка " + std::to_string(robot::TCompiler::MaxNesting + 1) + "\n");
}

TEST(RobotSolve, LongConditionWithinTheSizeLimitRuns) {
    // One condition of about 3800 sides, evaluated on every step of every start cell.
    std::string program = "ПОКА СНИЗУ СВОБОДНО";
    // The size is counted here in UTF-8, where the repeated part has 31 bytes. The last one may
    // pass the mark by fewer than 31, and the closing words add 20, so the reserve of 64 covers
    // both. The conversion to Windows-1251 then only makes the text shorter.
    while (program.size() < cli::MaxProgramBytes - 64)
        program += " И СНИЗУ СВОБОДНО";
    program += " ВНИЗ КОНЕЦ";
    const std::string bytes = ToCp1251(program);
    ASSERT_LE(bytes.size(), cli::MaxProgramBytes);
    const TRun r =
        RunSolve({"--size", "9x9", "--walls", "", "--target", "a1", "--program", "-"}, bytes);
    EXPECT_EQ(r.Code, 0);
    // Only the nine cells of column a come down to a1; the other columns end in their own bottom
    // cell.
    EXPECT_THAT(r.Out, HasSubstr("a9a8a7a6a5a4a3a2a1\n"));
    EXPECT_THAT(r.Out, HasSubstr("Подходит клеток: 9\n"));
}

// ---------------------------------------------------------------------------------------------
// Text helpers

TEST(ProgramText, DecodingAndLineSplitting) {
    struct TCase {
        std::string Bytes;
        TStrings Lines;
    };
    // A line end closes a line and opens no new one: "a\n" is one line, "a\n\n" two. In "a\r\r\nb"
    // the first CR stands alone and the second pairs with the LF, which leaves one empty line
    // between. The bytes D0 9F alone would be П in UTF-8, but the stray CF after them makes the
    // whole text Windows-1251.
    const std::vector<TCase> cases = {
        {"", {}},
        {"\n", {u""}},
        {"\r\n", {u""}},
        {"a", {u"a"}},
        {"a\n", {u"a"}},
        {"a\n\n", {u"a", u""}},
        {"a\r\r\nb", {u"a", u"", u"b"}},
        {"a\n\rb\r", {u"a", u"", u"b"}},
        {"\xEF\xBB\xBFx\r\ny", {u"x", u"y"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", {u"\xFEFF"}}, // only the first mark is dropped
        {"\xCF\xCE\xCA\xC0 \xB8", {u"ПОКА ё"}},    // Windows-1251
        {"\xD0\x9F\xD0\x9E\xD0\x9A\xD0\x90", {u"ПОКА"}},
        {"\xD0\x9F\xCF",
         {u"Рџ"
          u"П"}}, // one bad sequence: all of it is Windows-1251
        {"a\tb\x01", {u"a\tb\x01"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::SplitLines(cli::DecodeProgramText(c.Bytes)), c.Lines) << c.Bytes;
}

TEST(ProgramText, SizeParsing) {
    int w = 0, h = 0;
    // The width comes first, and the x may be a capital. Each side must be a single digit from 2
    // to 9.
    EXPECT_TRUE(cli::ParseSize("2x9", w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 9);
    EXPECT_TRUE(cli::ParseSize("9X2", w, h));
    EXPECT_EQ(w, 9);
    // The last entry begins with a six from another script: only ASCII digits count.
    for (const char* bad :
         {"", "x", "6x", "x6", "1x6", "6x10", "6 x6", "6x6 ", "-6x6", "6x6x6", "6,6", "٦x6"})
        EXPECT_FALSE(cli::ParseSize(bad, w, h)) << bad;
}

} // namespace
