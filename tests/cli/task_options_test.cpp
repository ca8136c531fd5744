// robot-solve with task files: --task with the options that override it, --save-task and
// --with-answer, and bad task files as bad arguments.
#include "cli_test_util.h"
#include "robot_taskfile.h"

#include <gmock/gmock.h>

using namespace robot;
using namespace robot::test;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

const std::string Head = R"({"format": "ege-robot-task", "version": 1)";

class RobotSolveTask : public TScratchDir {
protected:
    std::string Task(const std::string& rest) {
        return WriteFile(std::string("t").append(std::to_string(++FileCount)).append(".robot.json"),
                         std::string(Head).append(rest).append("}"));
    }
    std::string Slurp(const std::string& path) {
        std::ifstream f(PathFromUtf8(path), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string PathIn(const std::string& name) { return PathToUtf8(Dir / name); }
    int FileCount = 0;
};

TEST_F(RobotSolveTask, TaskFileSolvesAsTheSameOptionsWould) {
    struct TCase {
        const char* What;
        std::string File;
        std::vector<std::string> TaskArgs, SameAs;
        std::string In = {};
    };
    const std::string prog = WriteFile("prog.txt", "ВПРАВО ВНИЗ\n");
    const TCase cases[] = {
        {"format and version only: the start-up task", "", {}, {}},
        {"size and walls only",
         R"(, "size": "4x3", "walls": ["a1b1", "B2B3"])",
         {},
         {"--size", "4x3", "--walls", "a1b1 B2B3"}},
        {"every key",
         R"(, "size": "3x2", "walls": [], "target": "C1", "form": "2013",
            "program2013": ["ВПРАВО", "ВНИЗ"], "answer": 5)",
         {},
         {"--size", "3x2", "--walls", "", "--target", "c1", "--program", prog}},
        {"2011 form runs the file's commands",
         R"(, "size": "2x2", "form": "2011", "program2011": ["ur", "dl", "rd", "lu"])",
         {},
         {"--size", "2x2", "--form", "2011", "--program", "-"},
         "ur\ndl\nrd\nlu\n"},
        {"--size overrides: walls and target default for it",
         "",
         {"--size", "5x4"},
         {"--size", "5x4"}},
        {"--walls overrides", R"(, "walls": ["a1b1"])", {"--walls", ""}, {"--walls", ""}},
        {"--target overrides",
         R"(, "target": "b2", "walls": [])",
         {"--target", "a6"},
         {"--walls", ""}},
        {"--form takes the file's program of that form",
         R"(, "program2011": ["uu", "dd", "ll", "rr"])",
         {"--form", "2011"},
         {"--form", "2011", "--program", "-"},
         "uu\ndd\nll\nrr\n"},
        {"--program overrides",
         R"(, "program2013": ["КАРАМБА"])",
         {"--program", prog},
         {"--program", prog}},
        {"--json and --compiled work on the file",
         R"(, "program2013": ["ВЛЕВО"])",
         {"--compiled", "--json"},
         {"--compiled", "--json", "--program", "-"},
         "ВЛЕВО"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> args = {"--task", Task(c.File)};
        args.insert(args.end(), c.TaskArgs.begin(), c.TaskArgs.end());
        const TRun got = RunSolve(args);
        const TRun want = RunSolve(c.SameAs, c.In);
        EXPECT_EQ(got.Code, want.Code);
        EXPECT_EQ(got.Out, want.Out);
        EXPECT_EQ(got.Err, want.Err);
    }
    EXPECT_EQ(RunSolve({"--task", Task("")}).Out, StartUpPlain());
}

TEST_F(RobotSolveTask, BadTaskFilesAreBadArguments) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Err;
    };
    const std::string missing = PathIn("нет.robot.json");
    const TCase cases[] = {
        {{"--task", missing},
         "--task: Не удаётся открыть файл задания «" + missing + "»: нет такого файла или папки."},
        {{"--task", WriteFile("broken.robot.json", "{\n\"format\"")},
         "broken.robot.json»: Файл задания не является правильным JSON: ошибка в строке 2, "
         "столбце 9."},
        {{"--task", WriteFile("v2.robot.json", R"({"format": "ege-robot-task", "version": 2})")},
         ".robot.json»: Файл задания записан более новой"},
        {{"--task", Task(R"(, "form": "2012")")}, ".robot.json»: Ключ \"form\": \"2012\""},
        {{"--task", Task(R"(, "walls": ["f6g6"])")}, ".robot.json»: Ключ \"walls\", элемент 1:"},
        // Values of the file must fit a size given on the command line.
        {{"--task", Task(R"(, "walls": ["e5f5"])"), "--size", "5x5"},
         "--task: стенка файла задания не помещается в поле --size 5x5: стенка 'e5f5': клетка "
         "'f5' лежит вне поля 5x5"},
        {{"--task", Task(R"(, "target": "f6")"), "--size", "5x6"},
         "--task: конечная клетка файла задания не помещается в поле --size 5x6: клетка 'f6' "
         "лежит вне поля"},
        {{"--task", Task(""), "--size", "10x1"}, "--size: '10x1' — не размер поля"},
        {{"--task", Task(""), "--task", Task("")}, "--task: параметр указан больше одного раза"},
        {{"--task"}, "--task"},
    };
    for (const auto& c : cases) {
        const TRun r = RunSolve(c.Args);
        EXPECT_EQ(r.Code, 64) << c.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_THAT(r.Err, StartsWith("robot-solve: "));
        EXPECT_THAT(r.Err, HasSubstr(c.Err));
    }
}

TEST_F(RobotSolveTask, SaveTaskWritesEveryKeyAndPrintsNothing) {
    const std::string out = PathIn("out.robot.json");
    const TRun r = RunSolve({"--size", "3x2", "--walls", "A1B1", "--target", "C1", "--form", "2011",
                             "--program", "-", "--save-task", out},
                            "lr\nud\nuu\ndl\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    TTask want = DefaultTask(3, 2);
    want.Walls = {u"A1B1"};
    want.TargetCol = u'c';
    want.TargetRow = 1;
    want.Is2013 = false;
    want.Program2011 = {{{0, 1}, {2, 3}, {2, 2}, {3, 0}}};
    EXPECT_EQ(Slurp(out), WriteTask(want));

    // Without options: the start-up task with every key; the answer only with --with-answer.
    EXPECT_EQ(RunSolve({"--save-task", out}).Code, 0);
    EXPECT_EQ(Slurp(out), WriteTask(TTask{}));
    EXPECT_EQ(RunSolve({"--save-task", out, "--with-answer"}).Out, "");
    EXPECT_EQ(ReadTaskFile(PathFromUtf8(out)).Answer, 21);
}

TEST_F(RobotSolveTask, WithAnswerStoresTheCountOrNullOnAnError) {
    struct TCase {
        const char* What;
        std::vector<std::string> Args;
        std::string In;
        std::optional<int> Answer;
    };
    const TCase cases[] = {
        {"2013 form", {"--size", "4x3", "--walls", "a1b1, b2b3"}, "", 12},
        {"target nobody reaches", {"--size", "4x3", "--target", "d3"}, "", 0},
        {"2011 form", {"--form", "2011"}, "", 0},
        {"no walls", {"--walls", ""}, "", 36},
        {"looping program", {"--program", "-"}, "ПОКА СЛЕВА СВОБОДНО КОНЕЦ", std::nullopt},
        {"syntax error", {"--program", "-"}, "КАРАМБА", std::nullopt},
    };
    const std::string out = PathIn("answer.robot.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"--save-task", out, "--with-answer"});
        const TRun r = RunSolve(args, c.In);
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(r.Out + r.Err, "");
        const TTask saved = ReadTaskFile(PathFromUtf8(out));
        EXPECT_EQ(saved.Answer, c.Answer);
        // The file solves to the count it holds.
        if (c.Answer) {
            EXPECT_THAT(RunSolve({"--task", out}).Out,
                        HasSubstr("Подходит клеток: " + std::to_string(*c.Answer) + "\n"));
        }
    }
}

TEST_F(RobotSolveTask, ResavingKeepsTheFilesTextsAndKeysAndItsAnswerWhileUnchanged) {
    const std::string in = Task(R"(, "size": "4x4", "title": "Задача", "question": "Сколько?",
        "answer": 7, "teacher": {"class": "11Б"})");
    const std::string out = PathIn("again.robot.json");
    ASSERT_EQ(RunSolve({"--task", in, "--save-task", out}).Code, 0);
    TTask saved = ReadTaskFile(PathFromUtf8(out));
    EXPECT_EQ(saved.Title, u"Задача");
    EXPECT_EQ(saved.Question, u"Сколько?");
    EXPECT_EQ(saved.Answer, 7);
    ASSERT_EQ(saved.OtherKeys.size(), 1u);
    EXPECT_EQ(saved.OtherKeys[0].first, "teacher");
    // Overrides that give the same task keep the answer; a changed task has none.
    ASSERT_EQ(RunSolve({"--task", in, "--size", "4x4", "--save-task", out}).Code, 0);
    EXPECT_EQ(ReadTaskFile(PathFromUtf8(out)).Answer, 7);
    ASSERT_EQ(RunSolve({"--task", in, "--target", "b2", "--save-task", out}).Code, 0);
    saved = ReadTaskFile(PathFromUtf8(out));
    EXPECT_FALSE(saved.Answer.has_value());
    EXPECT_EQ(saved.Title, u"Задача");
    // Saving over the file read is fine.
    ASSERT_EQ(RunSolve({"--task", in, "--save-task", in, "--with-answer"}).Code, 0);
    EXPECT_EQ(ReadTaskFile(PathFromUtf8(in)).Answer, 16);
}

// Paths as users type them, and "-": a chain of missing folders is made, "./" and doubled
// separators are fine, and "-" is standard output for --save-task, standard input for --task.
TEST_F(RobotSolveTask, SaveTaskPathsAsTypedAndDash) {
    for (const std::string name : {"a/b/c.robot.json", "./d.robot.json", "e//f.robot.json"}) {
        const std::string path = PathIn(name);
        std::filesystem::create_directories(Dir / "e");
        const TRun r = RunSolve({"--size", "3x3", "--save-task", path});
        EXPECT_EQ(r.Code, 0) << name << r.Err;
        EXPECT_EQ(ReadTaskFile(PathFromUtf8(path)).W, 3) << name;
    }
    const TRun out = RunSolve({"--size", "3x3", "--save-task", "-"});
    EXPECT_EQ(out.Code, 0);
    EXPECT_EQ(out.Out, Slurp(PathIn("a/b/c.robot.json")));
    EXPECT_FALSE(std::filesystem::exists("-"));
    const TRun in = RunSolve({"--task", "-", "--json"}, out.Out);
    EXPECT_EQ(in.Code, 0) << in.Err;
    EXPECT_EQ(in.Out, RunSolve({"--size", "3x3", "--json"}).Out);
    // A folder that cannot be made leaves nothing behind.
    std::ofstream(Dir / "file") << "x";
    const TRun bad = RunSolve({"--save-task", PathIn("file/x/y.robot.json")});
    EXPECT_EQ(bad.Code, 64);
    EXPECT_TRUE(std::filesystem::is_regular_file(Dir / "file"));
}

TEST_F(RobotSolveTask, SaveTaskRefusals) {
    const std::string out = PathIn("keep.robot.json");
    std::ofstream(PathFromUtf8(out)) << "old";
    std::filesystem::create_directory(Dir / "folder.robot.json");
    struct TCase {
        std::vector<std::string> Args;
        std::string In, Err;
    };
    const TCase cases[] = {
        {{"--with-answer"}, "", "--with-answer: работает только вместе с --save-task"},
        {{"--save-task", out, "--json"}, "", "--save-task: не сочетается с --json"},
        {{"--save-task", out, "--compiled"}, "", "--compiled: не сочетается с --save-task"},
        {{"--save-task", out, "--form", "2011", "--program", "-"},
         "ur\nrd\ndl\n",
         "--save-task: файл задания хранит программу формы 2011 как четыре команды"},
        {{"--save-task", out, "--size", "2x2", "--target", "c1"}, "", "--target:"},
        {{"--save-task", PathIn("folder.robot.json")},
         "",
         "--save-task: Не удаётся записать файл задания «" + PathIn("folder.robot.json") +
             "»: это папка; записывается только обычный файл."},
        {{"--save-task", PathIn("new/")},
         "",
         "--save-task: Не удаётся записать файл задания «" + PathIn("new/") +
             "»: имя кончается разделителем папок — это имя папки, а не файла."},
        {{"--save-task", PathIn("folder.robot.json") + "//"}, "", "это папка"},
        {{"--save-task", PathIn("keep.robot.json/x.robot.json")},
         "",
#ifdef _WIN32
         "нет такого файла или папки"},
#else
         "часть пути — не папка"},
#endif
        {{"--force"}, "", "--force: работает только вместе с --save-task или --out"},
        {{"--program", "-", "--task", "-"}, "", "--task: стандартный ввод уже читает --program -"},
    };
    for (const auto& c : cases) {
        const TRun r = RunSolve(c.Args, c.In);
        EXPECT_EQ(r.Code, 64) << c.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_THAT(r.Err, HasSubstr(c.Err));
        EXPECT_EQ(Slurp(out), "old");
    }
}

} // namespace
