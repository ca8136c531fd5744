// robot-solve --field-image: the field of a picture printed as option values or JSON, solved
// with a program, an exam text or a task file, overridden by --size, --walls and --target,
// and files that give no field refused.
#include "cli_test_util.h"
#include "field_drawing.h"

#include <gmock/gmock.h>

namespace robot::test {
namespace {

using fieldimage::testing::DrawField;
using fieldimage::testing::TFieldStyle;
using fieldimage::testing::TTargetMark;
using ::testing::HasSubstr;

// The start-up field: 6 x 6, its seven walls, the target a6 filled grey.
TFieldStyle StartUpStyle() {
    // The d-e walls are listed here in the reverse of the order the tests expect in the output, so
    // a reader that merely kept this order would not match.
    TFieldStyle s;
    s.Walls = {"a2b2", "a3b3", "a4b4", "b5b4", "d6e6", "d4e4", "d2e2"};
    s.Target = TTargetMark::tmGrey;
    s.TargetCell = "a6";
    s.Labels = true;
    return s;
}

// Draws a field into the test's own scratch folder, so that pictures reach the program as real
// files and go away with the folder.
class RobotSolveFieldImage : public TScratchDir {
protected:
    // Returns the path, ready to be an argument. A second picture in one test needs its own name,
    // since writing to the same one replaces the first file.
    std::string Picture(const TFieldStyle& s, const std::string& name = "field.png") {
        return WriteFile(name, DrawField(s));
    }
};

// Reading alone has two output shapes, option lines and a JSON object, and both are compared whole
// for a clear picture and for a doubtful one.
TEST_F(RobotSolveFieldImage, AloneItPrintsTheFieldAsOptionValues) {
    const std::string startUp = Picture(StartUpStyle());
    TRun r = RunSolve({"--field-image", startUp});
    EXPECT_EQ(r.Code, 0);
    // The wall list is quoted because it contains spaces: pasted into a command line, it stays one
    // argument.
    EXPECT_EQ(r.Out, "--size 6x6\n"
                     "--walls \"a2b2, a3b3, a4b4, b5b4, d2e2, d4e4, d6e6\"\n"
                     "--target a6\n");
    // A picture read without doubts leaves the error output empty.
    EXPECT_EQ(r.Err, "");
    r = RunSolve({"--field-image", startUp, "--json"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "{\"size\": \"6x6\", \"walls\": [\"a2b2\", \"a3b3\", \"a4b4\", \"b5b4\", "
                     "\"d2e2\", \"d4e4\", \"d6e6\"], \"target\": \"a6\", \"uncertain\": []}\n");

    // No target, and a side half-way between the grid and a wall: read as the nearer one and
    // listed as a doubt.
    TFieldStyle doubtful;
    // Width and height differ, so swapping them would show up as 2x3.
    doubtful.W = 3;
    doubtful.H = 2;
    doubtful.Walls = {"a1b1"};
    doubtful.WallWidth = doubtful.BorderWidth = 4;
    doubtful.HalfWalls = {"c2c1"};
    const std::string file = Picture(doubtful, "doubtful.png");
    r = RunSolve({"--field-image", file});
    EXPECT_EQ(r.Code, 0);
    // The doubtful side c2c1 is listed among the walls as well as in the doubt. What is not an
    // option value, the missing target included, goes on lines that start with #.
    EXPECT_EQ(r.Out, "--size 3x2\n"
                     "--walls \"a1b1, c2c1\"\n"
                     "# цели на картинке нет\n"
                     "# сомнение: стенка c2c1: отрезок толще линий сетки, но тоньше стен\n");
    r = RunSolve({"--field-image", file, "--json"});
    // The same doubt split into members: the kind, the place and the reason, which the plain form
    // joins into one line.
    EXPECT_EQ(r.Out, "{\"size\": \"3x2\", \"walls\": [\"a1b1\", \"c2c1\"], \"target\": null, "
                     "\"uncertain\": [{\"what\": \"wall\", \"where\": \"c2c1\", \"why\": "
                     "\"отрезок толще линий сетки, но тоньше стен\"}]}\n");

    // The picture on the standard input.
    r = RunSolve({"--field-image", "-"}, DrawField(StartUpStyle()));
    // Here the bytes of the picture themselves are the input. RunSolve takes them as a string with
    // a length, so zero bytes inside do not cut them short.
    EXPECT_EQ(r.Code, 0);
    EXPECT_THAT(r.Out, ::testing::StartsWith("--size 6x6\n"));
}

TEST_F(RobotSolveFieldImage, WithAProgramItSolvesTheFieldOfThePicture) {
    const std::string startUp = Picture(StartUpStyle());
    // The robot-language program goes into a file, one command line per text line, because the
    // runs below name it by path.
    const std::string program = WriteFile("prog.txt", [] {
        std::string s;
        for (const auto& l : StartUpProgramLines())
            s += l + "\n";
        return s;
    }());
    TRun r = RunSolve({"--field-image", startUp, "--program", program});
    EXPECT_EQ(r.Code, 0);
    // The picture shows the start-up field, so the known start-up answer is also the expected one
    // here.
    EXPECT_EQ(r.Out, StartUpPlain());
    EXPECT_EQ(r.Err, "");
    // The JSON object of the solve run carries the reading.
    r = RunSolve({"--field-image", startUp, "--program", program, "--json"});
    std::string expected = StartUpJson();
    // Removes the closing brace and newline of StartUpJson so that the field_image member can be
    // added after the error.
    expected.resize(expected.size() - 2);
    EXPECT_EQ(r.Out, expected + ", \"field_image\": {\"size\": \"6x6\", \"walls\": [\"a2b2\", "
                                "\"a3b3\", \"a4b4\", \"b5b4\", \"d2e2\", \"d4e4\", \"d6e6\"], "
                                "\"target\": \"a6\", \"uncertain\": []}}\n");

    // --size, --walls and --target given as well win over the picture.
    const std::string walls = "a2b2 a3b3 a4b4 b5b4 d2e2 d4e4 d6e6";
    // Given is what stands beside --field-image; Same spells out the whole resulting field for a
    // run without a picture.
    struct TOverride {
        std::vector<std::string> Given, Same;
    };
    // Each row overrides one property and keeps the other two from the picture. The first two rows
    // of Same omit --size, as the default field is 6x6 too; in the third the picture's walls still
    // fit the larger 7x7.
    const std::vector<TOverride> overrides = {
        {{"--target", "f1"}, {"--walls", walls, "--target", "f1"}},
        {{"--walls", "a1b1"}, {"--walls", "a1b1", "--target", "a6"}},
        {{"--size", "7x7"}, {"--size", "7x7", "--walls", walls, "--target", "a6"}},
    };
    for (const TOverride& o : overrides) {
        std::vector<std::string> withPicture = {"--field-image", startUp, "--program", program};
        std::vector<std::string> spelledOut = {"--program", program};
        withPicture.insert(withPicture.end(), o.Given.begin(), o.Given.end());
        spelledOut.insert(spelledOut.end(), o.Same.begin(), o.Same.end());
        // On a mismatch the first given option is printed, which tells the three cases apart.
        EXPECT_EQ(RunSolve(withPicture).Out, RunSolve(spelledOut).Out) << o.Given[0];
    }

    // A doubt goes to stderr when the solve output has no place for it.
    TFieldStyle doubtful = StartUpStyle();
    doubtful.WallWidth = doubtful.BorderWidth = 4;
    // Adds one side of in-between thickness to the start-up field, enough to raise a single doubt.
    doubtful.HalfWalls = {"f2f1"};
    r = RunSolve({"--field-image", Picture(doubtful, "d.png"), "--program", program});
    EXPECT_EQ(r.Code, 0);
    // The doubt is a warning, so the exit code stays 0. Plain results have no # lines, hence the
    // error output with the option's name in front.
    EXPECT_EQ(r.Err, "robot-solve: --field-image: сомнение: стенка f2f1: отрезок толще линий "
                     "сетки, но тоньше стен\n");
}

TEST_F(RobotSolveFieldImage, AnExamTextAndATaskFileTakeTheirFieldFromThePicture) {
    TFieldStyle style = StartUpStyle();
    // Walls and target differ from those of the start-up field, so a run that ignored the picture
    // would not be solving the same task.
    style.Walls = {"a1b1", "c3c2", "e5f5"};
    style.TargetCell = "d2";
    const std::string picture = Picture(style);
    const std::string exam = WriteFile("task.txt", "НАЧАЛО\n"
                                                   "ПОКА <слева свободно> вниз\n"
                                                   "ПОКА <снизу свободно> вправо\n"
                                                   "КОНЕЦ\n");
    // The field drawn above, written as options for the runs that get no picture.
    const std::vector<std::string> field = {"--size",         "6x6",      "--walls",
                                            "a1b1 c3c2 e5f5", "--target", "d2"};
    // Takes the first list by value and appends to that copy, so the shared field list can be
    // reused for each run.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    TRun fromPicture = RunSolve({"--field-image", picture, "--exam", "--program", exam});
    TRun spelledOut = RunSolve(with({"--exam", "--program", exam}, field));
    EXPECT_EQ(fromPicture.Code, 0);
    EXPECT_EQ(fromPicture.Out, spelledOut.Out);

    // The question's cell in the text wins over the picture's mark; --target over both.
    const std::string asked = WriteFile("asked.txt", "в клетке F6?\n"
                                                     "НАЧАЛО\nПОКА <слева свободно> вниз\nКОНЕЦ\n");
    // Neither run has --target: both must take F6 from the question, which is f1 on this field,
    // while the picture still supplies size and walls in place of d2's field.
    EXPECT_EQ(RunSolve({"--field-image", picture, "--exam", "--program", asked}).Out,
              RunSolve(with({"--exam", "--program", asked},
                            {"--size", "6x6", "--walls", "a1b1 c3c2 e5f5"}))
                  .Out);

    // A task file gives the program, the picture the field.
    const std::string task = WriteFile("t.robot.json", R"({"format": "ege-robot-task",
        "version": 1, "size": "4x4", "walls": [], "target": "a1", "form": "2011"})");
    // The 4x4 size, the empty wall list and a1 from the task file all give way to the picture.
    // What remains of the file is its form, so the run without a picture needs --form 2011.
    EXPECT_EQ(RunSolve({"--field-image", picture, "--task", task}).Out,
              RunSolve(with({"--form", "2011"}, field)).Out);
}

// Two fields on one picture: the larger read with a doubt about the other, --field K picks one.
TEST_F(RobotSolveFieldImage, FieldPicksOneOfSeveral) {
    // Differs from the start-up field in size, walls and target, so the output shows at once which
    // of the two was read.
    TFieldStyle small;
    small.W = 3;
    small.H = 2;
    small.Walls = {"a1b1"};
    const std::string page =
        WriteFile("two.png", fieldimage::testing::EncodeImage(
                                 fieldimage::testing::RenderFields(small, StartUpStyle()), 0));
    TRun r = RunSolve({"--field-image", page});
    EXPECT_EQ(r.Code, 0);
    // The small field is passed to the drawing first, yet number 1 is the larger one. Choosing it
    // without being asked is reported as a doubt, not as an error.
    EXPECT_EQ(r.Out, "--size 6x6\n"
                     "--walls \"a2b2, a3b3, a4b4, b5b4, d2e2, d4e4, d6e6\"\n"
                     "--target a6\n"
                     "# сомнение: поле 1 из 2: на картинке полей: 2; прочитано самое "
                     "большое\n");
    r = RunSolve({"--field-image", page, "--field", "2", "--json"});
    EXPECT_EQ(r.Code, 0);
    // An explicit number settles the choice, so there is no doubt left; the fields member still
    // tells how many the picture holds.
    EXPECT_EQ(r.Out, "{\"size\": \"3x2\", \"walls\": [\"a1b1\"], \"target\": null, "
                     "\"fields\": 2, \"uncertain\": []}\n");
    struct TCase {
        std::string Field, Message;
    };
    // Numbers start from 1, so 0 is refused like a word. The value 3 is a valid number and fails
    // only once the picture turns out to hold two fields.
    for (const TCase& c :
         std::vector<TCase>{{"0", "--field: '0' — не номер поля: укажите целое число от 1"},
                            {"x", "--field: 'x' — не номер поля"},
                            {"3", "two.png': на картинке полей: 2, поля 3 на ней нет"}}) {
        r = RunSolve({"--field-image", page, "--field", c.Field});
        EXPECT_EQ(r.Code, 64) << c.Field;
        EXPECT_THAT(r.Err, HasSubstr(c.Message)) << c.Field;
    }
    // Without --field-image there is nothing to pick from, so the option is refused.
    r = RunSolve({"--field", "2"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_THAT(r.Err, HasSubstr("--field"));
}

TEST_F(RobotSolveFieldImage, FilesWithoutAFieldAndBadCombinationsAreBadArguments) {
    const std::string picture = Picture(StartUpStyle());
    // The name ends in .png but the content is text, so the refusal has to come from the bytes and
    // not from the extension.
    const std::string text = WriteFile("notes.png", "ПОКА справа свободно\n");
    TFieldStyle empty;
    // A field of one cell has a frame but no lines inside it, which leaves no grid to recognise.
    empty.W = empty.H = 1;
    const std::string frame = Picture(empty, "frame.png");
    struct TCase {
        const char* What;
        std::vector<std::string> Args;
        std::string Message;
    };
    // Serves twice: as the folder given in place of a picture, and as the place where a missing
    // file is looked for.
    const std::string folder = Dir.string();
    // The 3x3 case adds --explain because --size beside a picture that is merely read is refused
    // for another reason, as the next row shows. There a4b4 fails since row 4 lies beyond a height
    // of 3.
    const std::vector<TCase> cases = {
        {"missing file", {"--field-image", folder + "/none.png"}, "не удаётся открыть"},
        {"folder", {"--field-image", folder}, "это папка"},
        {"no picture",
         {"--field-image", text},
         "notes.png': это не картинка PNG, JPEG или WebP, или она повреждена"},
        {"no field",
         {"--field-image", frame},
         "frame.png': на картинке не найдено поле: внутри рамки нет сетки"},
        {"a size the walls do not fit",
         {"--field-image", picture, "--size", "3x3", "--explain"},
         "--field-image: стенка a4b4 с картинки не помещается в поле --size 3x3"},
        {"an option when only reading",
         {"--field-image", picture, "--size", "6x6"},
         "--field-image: без --program, --exam и --task картинка только читается, --size ей "
         "ни к чему"},
        {"both on the standard input",
         {"--field-image", "-", "--program", "-"},
         "--field-image: стандартный ввод уже читает --program -"},
        {"with --generate",
         {"--field-image", picture, "--generate", "3"},
         "--field-image: не сочетается с --generate"},
    };
    for (const TCase& c : cases) {
        const TRun r = RunSolve(c.Args);
        EXPECT_EQ(r.Code, 64) << c.What;
        EXPECT_EQ(r.Out, "") << c.What;
        // Messages with a file name are matched from that name on, because the folder in front of
        // it has a random part.
        EXPECT_THAT(r.Err, HasSubstr(c.Message)) << c.What;
    }
}

} // namespace
} // namespace robot::test
