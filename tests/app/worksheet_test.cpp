// The worksheet: the PDF the real program writes without a window, rendered back to pixels
// and read as text, and the command's errors.
#include "Worksheet.h"
#include "robot_generate.h"
#include "robot_sheet_layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

class Worksheet : public ::testing::Test {
protected:
    QString Write(const QString& name, const std::string& bytes) {
        const QString path = Dir.filePath(name);
        std::ofstream f(path.toStdString(), std::ios::binary);
        f << bytes;
        return path;
    }
    QString WriteTaskFile(const QString& name, const robot::TTask& t) {
        return Write(name, robot::WriteTask(t));
    }
    // Runs a tool and returns its standard output; fails the test when it does not exit 0.
    QByteArray Tool(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0)
            << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
    // The PDF is read back with poppler's tools, which a Windows build under wine lacks.
    static bool HavePoppler() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }
    QTemporaryDir Dir;
};

// The old 2011 default task on a 4 x 3 field with one wall.
robot::TTask Older4x3() {
    robot::TTask t = robot::DefaultTask(4, 3);
    t.Is2013 = false;
    t.Walls = {u"B1C1"};
    return t;
}

// Mean grey level of the rendered page over a box given in pixels of the window's picture.
struct TPage {
    QImage Image;
    double Dpi;
    QRectF Field; // millimetres
    int PictureWidth;

    QPointF At(double x, double y) const {
        const double mmPerPixel = Field.width() / PictureWidth;
        return {(Field.left() + x * mmPerPixel) * Dpi / 25.4,
                (Field.top() + y * mmPerPixel) * Dpi / 25.4};
    }
    double Grey(double x0, double y0, double x1, double y1) const {
        const QPointF a = At(x0, y0), b = At(x1, y1);
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(a.y()); y <= static_cast<int>(b.y()); ++y)
            for (int x = static_cast<int>(a.x()); x <= static_cast<int>(b.x()); ++x, ++n)
                sum += qGray(Image.pixel(x, y));
        return n ? sum / n : -1;
    }
    QColor Colour(double x, double y) const { return Image.pixelColor(At(x, y).toPoint()); }
};

TEST_F(Worksheet, RealProgramWritesPagesWithBorderWallsTextAndAnswerKey) {
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not on PATH";
    const QString a = WriteTaskFile("a.robot.json", robot::DefaultTask(6, 6)); // start-up task
    const QString b = WriteTaskFile("b.robot.json", Older4x3());
    robot::TTask c = robot::DefaultTask(9, 9);
    c.Title = u"Большое поле";
    const QString cPath = WriteTaskFile("c.robot.json", c);
    const QString pdf = Dir.filePath("лист.pdf");

    // No display and no platform named: the command must not need a window.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(EGE_ROBOT_PATH), {"--sheet", a, b, cPath, "--pdf", pdf});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    // Text: real, searchable, Cyrillic; two variants a page, then the key on its own page.
    const QString text = QString::fromUtf8(Tool("pdftotext", {"-layout", pdf, "-"}));
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("Вариант 1") && pages[0].contains("Вариант 2"));
    EXPECT_TRUE(pages[0].contains("в закрашенной") && pages[0].contains("(клетка A1)?"));
    EXPECT_TRUE(pages[0].contains("в той же клетке, с которой он начал"));
    for (const char* line : {"НАЧАЛО", "ПОКА <слева свободно ИЛИ сверху свободно>", "    ТО влево",
                             "    ИНАЧЕ вверх", "  КОНЕЦ ЕСЛИ", "КОНЕЦ ПОКА",
                             "ПОКА <сверху свободно> вправо", "ПОКА <слева свободно> вверх"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(pages[1].contains("Вариант 3. Большое поле"));
    EXPECT_FALSE(pages[1].contains("Вариант 4"));
    EXPECT_TRUE(pages[2].contains("Вариант 1: 21"));
    EXPECT_TRUE(pages[2].contains("Вариант 2: 0"));
    EXPECT_FALSE(pages[2].contains("НАЧАЛО"));
    // Every word inside the page's 15 mm side margins, also the long program lines beside
    // the wide 9 x 9 field (positions in points of the 595-point-wide page).
    const QString boxes = QString::fromUtf8(Tool("pdftotext", {"-bbox", pdf, "-"}));
    const QRegularExpression word(R"re(xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re");
    int words = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext(); ++words) {
        const auto w = m.next();
        EXPECT_GE(w.captured(1).toDouble(), 42.0);
        EXPECT_LE(w.captured(2).toDouble(), 595.0 - 42.0) << w.captured(0).toStdString();
    }
    EXPECT_GT(words, 100);

    // The first page as pixels: the start-up field in the upper half, the 4 x 3 one below.
    const QString png = Dir.filePath("page");
    Tool("pdftoppm", {"-r", "200", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, png});
    TPage page{QImage(png + ".png"), 200, SheetFieldRect(0, 6, 6), 275};
    ASSERT_FALSE(page.Image.isNull());
    // The border around 5 .. 245 on all four sides, white just outside and inside.
    EXPECT_LT(page.Grey(4, 60, 6, 200), 60);
    EXPECT_LT(page.Grey(244, 60, 246, 200), 60);
    EXPECT_LT(page.Grey(60, 4, 200, 6), 60);
    EXPECT_LT(page.Grey(60, 244, 200, 246), 60);
    EXPECT_GT(page.Grey(1, 60, 2, 200), 240);
    EXPECT_GT(page.Grey(60, 250, 200, 251), 240) << "below the border, above the letters";
    // The start-up walls (3 pixels on grid lines x = 45, x = 165, y = 85) and, beside them,
    // grid segments without a wall that show only the thin dotted line.
    struct TSegment {
        double X0, Y0, X1, Y1;
        bool Wall;
    };
    for (const TSegment& s : std::vector<TSegment>{{44, 170, 46, 200, true},   // a2 b2
                                                   {44, 130, 46, 160, true},   // a3 b3
                                                   {44, 90, 46, 120, true},    // a4 b4
                                                   {50, 84, 80, 86, true},     // b5 b4
                                                   {164, 10, 166, 40, true},   // d6 e6
                                                   {164, 90, 166, 120, true},  // d4 e4
                                                   {164, 170, 166, 200, true}, // d2 e2
                                                   {44, 10, 46, 40, false},    // a6 b6
                                                   {44, 50, 46, 80, false},    // a5 b5
                                                   {204, 90, 206, 120, false}, // e4 f4
                                                   {90, 44, 120, 46, false},   // c6 c5
                                                   {170, 164, 200, 166, false}})
        if (s.Wall)
            EXPECT_LT(page.Grey(s.X0, s.Y0, s.X1, s.Y1), 90) << s.X0 << "," << s.Y0;
        else
            EXPECT_GT(page.Grey(s.X0, s.Y0, s.X1, s.Y1), 140) << s.X0 << "," << s.Y0;
    // The target a6 shaded grey over the whole cell, as the exam's picture has it, with no
    // red disc; no other cell is marked.
    EXPECT_NEAR(page.Grey(8, 8, 42, 42), 192, 20);
    for (const auto& [x, y] : {std::pair{25, 25}, {10, 10}, {40, 40}, {10, 40}}) {
        const QColor c = page.Colour(x, y);
        EXPECT_TRUE(std::abs(c.red() - c.blue()) < 12 && std::abs(c.red() - c.green()) < 12 &&
                    c.red() > 150 && c.red() < 230)
            << x << "," << y << ": " << c.name().toStdString();
    }
    EXPECT_GT(page.Grey(130, 130, 160, 160), 240);
    EXPECT_GT(page.Grey(48, 8, 82, 42), 240) << "the cell beside the target stays white";
    // The 2011 field below: its border and its one wall b1 c1 (x = 85 in the bottom row), no
    // target.
    TPage lower{page.Image, 200, SheetFieldRect(1, 4, 3), 195};
    EXPECT_LT(lower.Grey(4, 40, 6, 100), 60);
    EXPECT_LT(lower.Grey(40, 124, 140, 126), 60);
    EXPECT_LT(lower.Grey(84, 90, 86, 120), 60);
    EXPECT_GT(lower.Grey(84, 10, 86, 40), 110);
    EXPECT_GT(lower.Grey(15, 15, 35, 35), 240);
}

// The 2013 start-up task with another program.
robot::TTask WithProgram(robot::TStrings program) {
    robot::TTask t = robot::DefaultTask(6, 6);
    t.Program2013 = std::move(program);
    return t;
}

// Ten ЕСЛИ/ИНАЧЕ blocks: 42 lines in the exam's notation.
robot::TStrings TenIfs() {
    robot::TStrings p;
    const char16_t* sides[] = {u"слева", u"сверху", u"справа", u"снизу"};
    const char16_t* moves[] = {u"влево", u"вверх", u"вправо", u"вниз"};
    for (int i = 0; i < 10; ++i) {
        p.push_back(robot::Text(u"ЕСЛИ ") + sides[i % 4] + u" свободно И " + sides[(i + 1) % 4] +
                    u" свободно ТО");
        p.push_back(moves[i % 4]);
        p.push_back(u"ИНАЧЕ");
        p.push_back(moves[(i + 1) % 4]);
        p.push_back(u"КОНЕЦ");
    }
    return p;
}

TEST_F(Worksheet, ProgramsAreNeverCutNorSmallerThanNinePoints) {
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not on PATH";
    // 1: beside its field; 2: 42 lines, a page of its own; 3: a line too wide for the room
    // beside the field, wrapped there; 4: beside again, in the lower half.
    const QString pdf = Dir.filePath("long.pdf");
    QStringList files;
    const robot::TTask tasks[] = {
        robot::DefaultTask(6, 6), WithProgram(TenIfs()),
        WithProgram(
            {u"ПОКА справа свободно И сверху свободно ИЛИ слева свободно", u"влево", u"КОНЕЦ"}),
        robot::DefaultTask(6, 6)};
    for (const robot::TTask& t : tasks)
        files << WriteTaskFile(QStringLiteral("t%1.robot.json").arg(files.size()), t);
    QString err;
    ASSERT_EQ(RunSheetCommand(QStringList{"--sheet"} << files << "--pdf" << pdf, err), 0)
        << err.toStdString();

    const QString text = QString::fromUtf8(Tool("pdftotext", {"-layout", pdf, "-"}));
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("Вариант 1") && !pages[0].contains("Вариант 2"));
    EXPECT_TRUE(pages[1].contains("Вариант 2") && !pages[1].contains("Вариант 3"));
    EXPECT_TRUE(pages[2].contains("Вариант 3") && pages[2].contains("Вариант 4"));
    // Every line of the long program, its last КОНЕЦ included.
    const QStringList exam = ReadSheetVariant(files[1]).ExamProgram;
    ASSERT_EQ(exam.size(), 42);
    int at = 0;
    for (const QString& line : exam) {
        const qsizetype found = pages[1].indexOf(line.trimmed(), at);
        ASSERT_GE(found, 0) << "line " << exam.indexOf(line) + 1 << ": " << line.toStdString();
        at = static_cast<int>(found + line.trimmed().size());
    }
    // The size of every program word, from its width: Liberation Mono advances 0.6 of the
    // size per character. Program words are those of the exam's notation.
    const QString boxes = QString::fromUtf8(Tool("pdftotext", {"-bbox", pdf, "-"}));
    const QStringList pageBoxes = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts);
    const QRegularExpression word(
        R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]+)<)re");
    const QStringList programWords = {"НАЧАЛО", "КОНЕЦ", "ЕСЛИ", "ИНАЧЕ", "вверх", "вправо"};
    int measured = 0;
    double wideLineTop = 0, wideLineLeft = 0, continuationLeft = 0;
    // Points of the page: the variants start under the description of the commands.
    const double variantsTop = robot::sheet::SlotsTop * 72 / 25.4;
    for (int k = 1; k <= 3; ++k)
        for (auto m = word.globalMatch(pageBoxes[k]); m.hasNext();) {
            const auto w = m.next();
            if (w.captured(2).toDouble() < variantsTop)
                continue;
            if (w.captured(4) == QStringLiteral("&lt;справа")) { // pdftotext escapes "<"
                wideLineTop = w.captured(2).toDouble();
                wideLineLeft = w.captured(1).toDouble();
            }
            if (k == 3 && w.captured(4) == QStringLiteral("слева") && wideLineTop > 0 &&
                continuationLeft == 0)
                continuationLeft = w.captured(1).toDouble();
            if (!programWords.contains(w.captured(4)))
                continue;
            const double points = (w.captured(3).toDouble() - w.captured(1).toDouble()) /
                                  (0.6 * w.captured(4).size());
            EXPECT_GE(points, 8.95) << w.captured(0).toStdString();
            ++measured;
        }
    EXPECT_GT(measured, 40);
    // The wide line stands beside the field of the upper half, and its continuation one
    // character inside the bracket (in points of the page).
    EXPECT_LT(wideLineTop, SheetFieldRect(0, 6, 6).bottom() * 72 / 25.4);
    EXPECT_GT(wideLineLeft, SheetFieldRect(0, 6, 6).right() * 72 / 25.4);
    EXPECT_GT(continuationLeft, wideLineLeft + 4) << "the continuation inside the bracket";
    EXPECT_LT(continuationLeft, wideLineLeft + 8);
}

TEST_F(Worksheet, SameVariantsGiveTheSameBytesButTheCreationDate) {
    // Separate runs of the real program: nothing of a process (hash seeds, addresses) may
    // reach the file.
    const QString a = WriteTaskFile("a.robot.json", robot::DefaultTask(6, 6));
    const QString b = WriteTaskFile("b.robot.json", Older4x3());
    QByteArray bytes[2];
    for (QByteArray& out : bytes) {
        const QString pdf = Dir.filePath("same.pdf");
        QFile::remove(pdf);
        QProcess run;
        run.start(QStringLiteral(EGE_ROBOT_PATH), {"--sheet", a, b, "--pdf", pdf});
        ASSERT_TRUE(run.waitForFinished(60000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        out = f.readAll();
        const qsizetype date = out.indexOf("/CreationDate (");
        ASSERT_GE(date, 0);
        out.remove(date, out.indexOf(')', date) + 1 - date);
    }
    EXPECT_FALSE(bytes[0].isEmpty());
    EXPECT_TRUE(bytes[0] == bytes[1]);
}

struct TBadSheet {
    const char* what;
    QStringList args; // FILE stands for a good task file, OUT for the PDF in the folder
    int code;
    const char* message; // a part of the messages
};

void PrintTo(const TBadSheet& c, std::ostream* os) {
    *os << c.what;
}

class WorksheetErrors : public Worksheet, public ::testing::WithParamInterface<TBadSheet> {};

TEST_P(WorksheetErrors, NameTheFaultAndWriteNothing) {
#ifdef Q_OS_WIN
    if (QByteArray(GetParam().what).contains("through_a_link"))
        GTEST_SKIP() << "QFile::link makes a shortcut file on Windows, not a link";
#endif
    const QString good = WriteTaskFile("good.robot.json", robot::DefaultTask(6, 6));
    robot::TTask loops = robot::DefaultTask(6, 6);
    loops.Program2013 = {u"ПОКА слева свободно КОНЕЦ"};
    robot::TTask broken = robot::DefaultTask(6, 6);
    broken.Program2013 = {u"вверх", u"ПОКА слева"};
    robot::TStrings huge;
    for (int i = 0; i < 60; ++i)
        huge.insert(huge.end(), {u"ЕСЛИ слева свободно ТО", u"влево", u"КОНЕЦ"});
    const QString files[][2] = {{"FILE", good},
                                {"HUGE", WriteTaskFile("huge.robot.json", WithProgram(huge))},
                                {"LOOPS", WriteTaskFile("loops.robot.json", loops)},
                                {"BROKEN", WriteTaskFile("broken.robot.json", broken)},
                                {"NOTJSON", Write("bad.robot.json", "{\"format\": ")},
                                {"MISSING", Dir.filePath("нет.robot.json")},
                                {"OUT", Dir.filePath("out.pdf")},
                                {"NOFOLDER", Dir.filePath("нет/out.pdf")},
                                {"LINK", Dir.filePath("link.pdf")}};
    QFile::link(good, Dir.filePath("link.pdf"));
    QStringList args;
    for (QString a : GetParam().args) {
        for (const auto& [key, value] : files)
            if (a == key)
                a = value;
        args << a;
    }
    QString err;
    EXPECT_EQ(RunSheetCommand(args, err), GetParam().code);
    EXPECT_TRUE(err.contains(QString::fromUtf8(GetParam().message))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Dir.filePath("out.pdf")));
    // The task files are untouched, also through a link.
    EXPECT_EQ(robot::ReadTaskFile(robot::PathFromUtf8(good.toStdString())).W, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorksheetErrors,
    ::testing::Values(
        TBadSheet{"no_files", {"--sheet", "--pdf", "OUT"}, 64, "нужен хотя бы один файл"},
        TBadSheet{"no_pdf", {"--sheet", "FILE"}, 64, "нужен параметр --pdf"},
        TBadSheet{"pdf_without_name", {"--sheet", "FILE", "--pdf"}, 64, "после --pdf нужно"},
        TBadSheet{"pdf_twice",
                  {"--pdf", "OUT", "--sheet", "FILE", "--pdf", "OUT"},
                  64,
                  "--pdf указан дважды"},
        TBadSheet{"unknown_option",
                  {"--sheet", "FILE", "--landscape", "--pdf", "OUT"},
                  64,
                  "неизвестный параметр --landscape"},
        TBadSheet{"missing_file",
                  {"--sheet", "FILE", "MISSING", "--pdf", "OUT"},
                  64,
                  "нет.robot.json»: нет такого файла или папки"},
        TBadSheet{"not_json",
                  {"--sheet", "NOTJSON", "--pdf", "OUT"},
                  64,
                  "bad.robot.json»: Файл задания не является правильным JSON"},
        TBadSheet{"no_compile",
                  {"--sheet", "BROKEN", "--pdf", "OUT"},
                  64,
                  "программа не компилируется: Ожидается слово 'СВОБОДНО' вместо 'КОНЕЦ'. "
                  "(строка 2)"},
        TBadSheet{"no_answer",
                  {"--sheet", "LOOPS", "--pdf", "OUT"},
                  64,
                  "у задачи нет ответа: Эта программа зацикливается."},
        TBadSheet{"program_too_long_for_a_page",
                  {"--sheet", "FILE", "HUGE", "--pdf", "OUT"},
                  64,
                  "huge.robot.json): программа (строк: 182) не помещается на страницу даже "
                  "шрифтом 9 пт"},
        TBadSheet{"unwritable_pdf",
                  {"--sheet", "FILE", "--pdf", "NOFOLDER"},
                  64,
                  "out.pdf»: не удаётся записать файл: нет такого файла или папки"},
        TBadSheet{"pdf_over_a_task_file",
                  {"--sheet", "LOOPS", "FILE", "--pdf", "FILE"},
                  64,
                  "это файл задачи"},
        TBadSheet{"pdf_over_a_task_file_through_a_link",
                  {"--sheet", "FILE", "--pdf", "LINK"},
                  64,
                  "это файл задачи"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Worksheet, StoredAnswerThatDiffersIsReportedAndTheKeyHoldsTheSolvedOne) {
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not on PATH";
    robot::TTask t = robot::DefaultTask(6, 6);
    t.Answer = 20;
    const QString file = WriteTaskFile("t.robot.json", t);
    QString err;
    const QString pdf = Dir.filePath("t.pdf");
    EXPECT_EQ(RunSheetCommand({"--sheet", file, "--pdf", pdf}, err), 0);
    EXPECT_TRUE(err.contains("в файле ответ 20, решение даёт 21")) << err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(Tool("pdftotext", {pdf, "-"})).contains("Вариант 1: 21"));
}

// A set as robot-solve --generate N --out DIR writes it with the defaults: variant-01.robot.json
// ... with the answer filled, and answers.txt.
QString WriteDefaultSet(const QString& dir, int count) {
    robot::TGenerateOptions o;
    o.Count = count;
    const robot::TGenerateResult g = robot::GenerateVariants(o);
    EXPECT_EQ(g.Variants.size(), static_cast<std::size_t>(count));
    QDir().mkpath(dir);
    QString answers;
    for (std::size_t i = 0; i < g.Variants.size(); ++i) {
        const robot::TVariant& v = g.Variants[i];
        robot::TTask t = robot::DefaultTask(o.W, o.H);
        t.Walls = v.Walls;
        t.TargetCol = v.TargetCol;
        t.TargetRow = v.TargetRow;
        t.Program2013 = v.Program;
        t.Answer = v.Answer;
        std::ofstream(QStringLiteral("%1/variant-%2.robot.json")
                          .arg(dir)
                          .arg(i + 1, 2, 10, QLatin1Char('0'))
                          .toStdString(),
                      std::ios::binary)
            << robot::WriteTask(t);
        answers += QStringLiteral("%1 %2\n").arg(i + 1).arg(v.Answer);
    }
    std::ofstream(QStringLiteral("%1/answers.txt").arg(dir).toStdString(), std::ios::binary)
        << answers.toStdString();
    return dir;
}

TEST_F(Worksheet, DefaultSetOfThirtyTakesFifteenPagesAndTheKeyEveryPageNumbered) {
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not on PATH";
    const QString set = WriteDefaultSet(Dir.filePath("set"), 30);
    const QString pdf = Dir.filePath("set.pdf");
    QString err;
    ASSERT_EQ(RunSheetCommand({"--sheet", set, "--pdf", pdf}, err), 0) << err.toStdString();
    EXPECT_EQ(err, "") << "answers.txt agrees with every solved count";
    const QString text = QString::fromUtf8(Tool("pdftotext", {"-layout", pdf, "-"}));
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 16);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        EXPECT_EQ(pages[k].count(QStringLiteral("стр. %1 из 16").arg(k + 1)), 1);
        if (k == 15)
            break;
        // Two variants in order, each with the name line, under the robot's commands.
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Вариант %1\n").arg(2 * k + 1)) ||
                    pages[k].contains(QStringLiteral("Вариант %1 ").arg(2 * k + 1)));
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Вариант %1 ").arg(2 * k + 2)));
        EXPECT_EQ(pages[k].count("Фамилия, имя"), 2);
        EXPECT_EQ(pages[k].count("Система команд исполнителя РОБОТ"), 1);
        EXPECT_EQ(pages[k].count("РОБОТ уцелеет и остановится в закрашенной клетке"), 2);
    }
    QFile answers(set + "/answers.txt");
    ASSERT_TRUE(answers.open(QIODevice::ReadOnly));
    for (const QByteArray& line : answers.readAll().split('\n'))
        if (!line.isEmpty()) {
            EXPECT_TRUE(pages[15].contains(
                QStringLiteral("Вариант %1: %2")
                    .arg(QString(line.split(' ')[0]), QString(line.split(' ')[1]))))
                << line.toStdString();
        }
}

TEST_F(Worksheet, SubsetKeepsItsNumbersAndDuplexStartsTheKeyOnANewSheet) {
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not on PATH";
    const QString set = WriteDefaultSet(Dir.filePath("class6"), 12);
    // A reprint of two variants, and a file that names its number itself.
    robot::TTask own = robot::DefaultTask(6, 6);
    own.OtherKeys.push_back({"variant", "27"});
    const QString ownFile = WriteTaskFile("lost.robot.json", own);
    const QString pdf = Dir.filePath("subset.pdf");
    for (const bool duplex : {false, true}) {
        SCOPED_TRACE(duplex ? "duplex" : "one side");
        QStringList args = {"--sheet",
                            set + "/variant-05.robot.json",
                            set + "/variant-12.robot.json",
                            ownFile,
                            set + "/variant-01.robot.json",
                            set + "/variant-02.robot.json",
                            "--pdf",
                            pdf};
        if (duplex)
            args << "--duplex";
        QString err;
        ASSERT_EQ(RunSheetCommand(args, err), 0) << err.toStdString();
        const QString text = QString::fromUtf8(Tool("pdftotext", {"-layout", pdf, "-"}));
        const QStringList pages = text.split(QLatin1Char('\f'));
        // Variants 5 and 12 on page 1, 27 and 1 on page 2, 2 on page 3; with duplex an empty
        // page 4, so that the key starts on the front of a new sheet.
        const int total = duplex ? 5 : 4;
        ASSERT_GE(pages.size(), total);
        EXPECT_TRUE(pages[0].contains("Вариант 5 ") && pages[0].contains("Вариант 12 "));
        EXPECT_TRUE(pages[1].contains("Вариант 27 ") && pages[1].contains("Вариант 1 "));
        EXPECT_TRUE(pages[2].contains("Вариант 2 "));
        EXPECT_FALSE(text.contains("Вариант 3 ") || text.contains("Вариант 4 "));
        if (duplex) {
            EXPECT_EQ(pages[3].trimmed(), QStringLiteral("стр. 4 из 5"));
        }
        const QString& key = pages[total - 1];
        EXPECT_TRUE(key.contains("Ответы") && key.contains("Вариант 5: ") &&
                    key.contains("Вариант 12: ") && key.contains("Вариант 27: 21") &&
                    key.contains("Вариант 2: "));
        EXPECT_TRUE(key.contains(QStringLiteral("стр. %1 из %1").arg(total)));
    }
}

TEST_F(Worksheet, FolderIsReadAsItsSetAndTheAnswerListIsNamedAsSuch) {
    const QString set = WriteDefaultSet(Dir.filePath("set"), 3);
    const QString pdf = Dir.filePath("out.pdf");
    QString err;
    // The list given as a task, as "--sheet DIR/*" would.
    EXPECT_EQ(
        RunSheetCommand(
            {"--sheet", set + "/variant-01.robot.json", set + "/answers.txt", "--pdf", pdf}, err),
        64);
    EXPECT_TRUE(err.contains("answers.txt — это список ответов, а не задание"))
        << err.toStdString();
    EXPECT_TRUE(err.contains("--sheet " + QDir::toNativeSeparators(set))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // A folder without variant files.
    err.clear();
    QDir().mkpath(Dir.filePath("empty"));
    EXPECT_EQ(RunSheetCommand({"--sheet", Dir.filePath("empty"), "--pdf", pdf}, err), 64);
    EXPECT_TRUE(err.contains("нет файлов вариантов")) << err.toStdString();
    // An answer of the list that the solve run does not give is reported; the key holds the
    // solved count.
    QFile list(set + "/answers.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QByteArray lines = list.readAll();
    list.close();
    const int second = lines.split('\n')[1].split(' ')[1].toInt();
    lines.replace(QByteArray("\n2 ") + QByteArray::number(second) + "\n",
                  QByteArray("\n2 ") + QByteArray::number(second + 1) + "\n");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(lines);
    list.close();
    err.clear();
    EXPECT_EQ(RunSheetCommand({"--sheet", set, "--pdf", pdf}, err), 0);
    EXPECT_EQ(err, QStringLiteral("ege-robot: %1/answers.txt: у варианта 2 ответ %2, решение даёт "
                                  "%3; в ключе ответов %3\n")
                       .arg(set)
                       .arg(second + 1)
                       .arg(second));
}

TEST_F(Worksheet, HelpIsPrintedInRussianWithoutAWindowAndNoQtNotes) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.remove("XDG_RUNTIME_DIR");
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(EGE_ROBOT_PATH), {"--help"});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    for (const char* part : {"Запуск: ege-robot", "--sheet", "--pdf", "--duplex", "answers.txt"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(run.readAllStandardError(), "");
    // The sheet without a desktop session: nothing on stderr but the command's own messages.
    const QString task = WriteTaskFile("a.robot.json", robot::DefaultTask(6, 6));
    run.start(QStringLiteral(EGE_ROBOT_PATH), {"--sheet", task, "--pdf", Dir.filePath("a.pdf")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardError(), "");
}

} // namespace
