// The worksheet: the PDF the real program writes without a window, rendered back to pixels
// and read as text, and the command's errors.
#include "Worksheet.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    // The target a6 as a red disc; no cell is marked.
    const QColor target = page.Colour(25, 25);
    EXPECT_TRUE(target.red() > 200 && target.green() < 80 && target.blue() < 80);
    EXPECT_GT(page.Grey(110, 110, 130, 130), 240);
    // The 2011 field below: its border and its one wall b1 c1 (x = 85 in the bottom row), no
    // target.
    TPage lower{page.Image, 200, SheetFieldRect(1, 4, 3), 195};
    EXPECT_LT(lower.Grey(4, 40, 6, 100), 60);
    EXPECT_LT(lower.Grey(40, 124, 140, 126), 60);
    EXPECT_LT(lower.Grey(84, 90, 86, 120), 60);
    EXPECT_GT(lower.Grey(84, 10, 86, 40), 110);
    EXPECT_GT(lower.Grey(15, 15, 35, 35), 240);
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
    const QString good = WriteTaskFile("good.robot.json", robot::DefaultTask(6, 6));
    robot::TTask loops = robot::DefaultTask(6, 6);
    loops.Program2013 = {u"ПОКА слева свободно КОНЕЦ"};
    robot::TTask broken = robot::DefaultTask(6, 6);
    broken.Program2013 = {u"вверх", u"ПОКА слева"};
    const QString files[][2] = {{"FILE", good},
                                {"LOOPS", WriteTaskFile("loops.robot.json", loops)},
                                {"BROKEN", WriteTaskFile("broken.robot.json", broken)},
                                {"NOTJSON", Write("bad.robot.json", "{\"format\": ")},
                                {"MISSING", Dir.filePath("нет.robot.json")},
                                {"OUT", Dir.filePath("out.pdf")},
                                {"NOFOLDER", Dir.filePath("нет/out.pdf")}};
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
        TBadSheet{
            "missing_file", {"--sheet", "FILE", "MISSING", "--pdf", "OUT"}, 64, "нет.robot.json: "},
        TBadSheet{"not_json", {"--sheet", "NOTJSON", "--pdf", "OUT"}, 64, "bad.robot.json: "},
        TBadSheet{"no_compile",
                  {"--sheet", "BROKEN", "--pdf", "OUT"},
                  64,
                  "программа не компилируется: Ожидается слово 'СВОБОДНО' вместо 'КОНЕЦ'. "
                  "(строка 2)"},
        TBadSheet{"no_answer",
                  {"--sheet", "LOOPS", "--pdf", "OUT"},
                  64,
                  "у задачи нет ответа: Эта программа зацикливается."},
        TBadSheet{"unwritable_pdf",
                  {"--sheet", "FILE", "--pdf", "NOFOLDER"},
                  73,
                  "не удаётся записать файл"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Worksheet, StoredAnswerThatDiffersIsReportedAndTheKeyHoldsTheSolvedOne) {
    robot::TTask t = robot::DefaultTask(6, 6);
    t.Answer = 20;
    const QString file = WriteTaskFile("t.robot.json", t);
    QString err;
    const QString pdf = Dir.filePath("t.pdf");
    EXPECT_EQ(RunSheetCommand({"--sheet", file, "--pdf", pdf}, err), 0);
    EXPECT_TRUE(err.contains("в файле ответ 20, решение даёт 21")) << err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(Tool("pdftotext", {pdf, "-"})).contains("Вариант 1: 21"));
}

} // namespace
