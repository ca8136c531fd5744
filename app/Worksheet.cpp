#include "Worksheet.h"

#include "TextConvert.h"

#include "FieldPicture.h"
#include "Fonts.h"
#include "robot_exam_print.h"
#include "robot_sheet_layout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <map>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace robot::sheet;

constexpr int Resolution = 1200; // dots per inch of the PDF's coordinates
// The exam's picture shades the target cell; the sheet does so in this grey.
constexpr TColor TargetShade = clSilver;

// The window's fonts: its labels (DejaVu Sans for "MS Sans Serif") and its program editor
// ("Courier New", Liberation Mono).
const QString TextFace = QStringLiteral("DejaVu Sans");
const QString ProgramFace = QStringLiteral("Courier New");

std::string Utf8(const QString& s) {
    return s.toStdString();
}

double Units(double mm) {
    return mm * Resolution / 25.4;
}

QRectF UnitsRect(double left, double top, double width, double height) {
    return QRectF(Units(left), Units(top), Units(width), Units(height));
}

QRectF Mm(const TBox& b) {
    return QRectF(b.Left, b.Top, b.Width, b.Height);
}

QFont Font(const QString& face, double points, bool bold = false) {
    QFont f(face);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Draws text into the box (millimetres), shrinking the font until it fits in both directions.
void DrawFitted(QPainter& p, const QRectF& box, const QString& text, QFont font, int flags) {
    const QRectF r = UnitsRect(box.left(), box.top(), box.width(), box.height());
    for (double size = font.pointSizeF(); size > 6; size -= 0.5) {
        font.setPointSizeF(size);
        const QRectF used = QFontMetricsF(font, p.device()).boundingRect(r, flags, text);
        if (used.height() <= r.height() && used.width() <= r.width())
            break;
    }
    p.setFont(font);
    p.drawText(r, flags, text);
}

// The robot's commands as the exam describes them, at the top of every page: the 2013 form's
// text on a page with a variant of that form, the 2011 form's otherwise.
const QString Commands2013 = QStringLiteral(
    "Система команд исполнителя РОБОТ, «живущего» в прямоугольном лабиринте на клетчатой "
    "плоскости: вверх, вниз, влево, вправо. При выполнении любой из этих команд РОБОТ "
    "перемещается на одну клетку соответственно: вверх ↑, вниз ↓, влево ←, вправо →. Четыре "
    "команды проверяют истинность условия отсутствия стены у каждой стороны той клетки, где "
    "находится РОБОТ: сверху свободно, снизу свободно, слева свободно, справа свободно. Цикл "
    "ПОКА <условие> последовательность команд КОНЕЦ ПОКА выполняется, пока условие истинно. В "
    "конструкции ЕСЛИ <условие> ТО команда1 ИНАЧЕ команда2 КОНЕЦ ЕСЛИ выполняется команда1 "
    "(если условие истинно) или команда2 (если условие ложно). Если РОБОТ начнёт движение в "
    "сторону стены, то он разрушится и программа прервётся.");
const QString Commands2011 = QStringLiteral(
    "Система команд исполнителя РОБОТ, «живущего» в прямоугольном лабиринте на клетчатой "
    "плоскости: вверх, вниз, влево, вправо. При выполнении любой из этих команд РОБОТ "
    "перемещается на одну клетку соответственно: вверх ↑, вниз ↓, влево ←, вправо →. Четыре "
    "команды проверяют истинность условия отсутствия стены у каждой стороны той клетки, где "
    "находится РОБОТ: сверху свободно, снизу свободно, слева свободно, справа свободно. Цикл "
    "ПОКА <условие> команда выполняется, пока условие истинно, иначе происходит переход на "
    "следующую строку. Если РОБОТ начнёт движение в сторону стены, то он разрушится и "
    "программа прервётся.");

// Where a variant goes: its page (from 0), its half of the page (0 upper, 1 lower; 0 for a
// variant on a page of its own), and the box (millimetres), size and lines of its program.
struct TPlacement {
    int Page = 0;
    int Slot = 0;
    QRectF Program;
    double Points = ProgramPoints;
    QStringList Lines;
};

// The program's place with the field in Slot: beside the field, or, where Under allows,
// under it across the whole width. False when it fits neither; TooWide then tells whether a
// line was too wide even wrapped.
bool PlaceProgram(const TSheetVariant& v, int slot, bool alone, bool under, TPlacement& placement,
                  bool& tooWide) {
    const robot::TStrings exam = ToTexts(v.ExamProgram);
    std::vector<TBox> boxes = {ProgramBeside(slot, v.Task.W, v.Task.H, alone)};
    if (under)
        boxes.push_back(ProgramUnder(slot, v.Task.W, v.Task.H, alone));
    tooWide = true;
    for (const TBox& box : boxes) {
        const TFit fit = FitProgram(exam, box);
        if (fit.Points > 0) {
            placement.Slot = slot;
            placement.Program = Mm(box);
            placement.Points = fit.Points;
            placement.Lines = ToQStringList(fit.Lines);
            return true;
        }
        tooWide = tooWide && fit.TooWide;
    }
    return false;
}

// Two variants a page, in order, each program beside its field (under it only on a field
// nine columns wide, where no room is left beside it); a variant whose program fits in no
// half page gets a page of its own. Raises ESheetError naming the first variant whose
// program does not fit even there.
std::vector<TPlacement> PlanSheet(const std::vector<TSheetVariant>& variants) {
    std::vector<TPlacement> plan;
    int page = 0, slot = 0;
    bool tooWide = false;
    for (const TSheetVariant& v : variants) {
        TPlacement placement;
        if (PlaceProgram(v, slot, false, v.Task.W >= 9, placement, tooWide)) {
            placement.Page = page;
            plan.push_back(placement);
            if (++slot == 2) {
                ++page;
                slot = 0;
            }
            continue;
        }
        if (slot != 0)
            ++page;
        slot = 0;
        if (!PlaceProgram(v, 0, true, true, placement, tooWide))
            throw ESheetError(Utf8(
                QStringLiteral("вариант %1 (%2): ").arg(v.Number).arg(v.FileName) +
                (tooWide ? QStringLiteral("строка программы не помещается по ширине страницы "
                                          "даже шрифтом %1 пт и не переносится")
                               .arg(ProgramMinPoints)
                         : QStringLiteral("программа (строк: %1) не помещается на страницу даже "
                                          "шрифтом %2 пт, а обрезать её нельзя")
                               .arg(v.ExamProgram.size())
                               .arg(ProgramMinPoints))));
        placement.Page = page++;
        plan.push_back(placement);
    }
    return plan;
}

void DrawDescription(QPainter& p, bool is2013) {
    p.setPen(Qt::black);
    DrawFitted(p, QRectF(MarginX, MarginY, ContentWidth, DescriptionHeight - 3),
               is2013 ? Commands2013 : Commands2011, Font(TextFace, 8.5),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
}

void DrawPageNumber(QPainter& p, int page, int pages) {
    p.setPen(Qt::black);
    p.setFont(Font(TextFace, 9));
    p.drawText(
        UnitsRect(MarginX, PageHeight - MarginY - FooterHeight + 2, ContentWidth, FooterHeight - 2),
        Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
        QStringLiteral("стр. %1 из %2").arg(page).arg(pages));
}

void DrawVariant(QPainter& p, const TSheetVariant& v, const TPlacement& placement) {
    const int slot = placement.Slot;
    const double top = SlotsTop + slot * SlotHeight;
    const robot::TTask& t = v.Task;
    p.setPen(Qt::black);
    // The pupil's name and class on the heading's line, at its right end.
    const QString pupil = QStringLiteral("Фамилия, имя ____________________  Класс ______");
    const QFont pupilFont = Font(TextFace, 10);
    const double pupilWidth =
        QFontMetricsF(pupilFont, p.device()).horizontalAdvance(pupil) * 25.4 / Resolution;
    QString heading = QStringLiteral("Вариант %1").arg(v.Number);
    if (!t.Title.empty())
        heading += QStringLiteral(". ") + ToQString(t.Title);
    DrawFitted(p, QRectF(MarginX, top, ContentWidth - pupilWidth - 4, 8), heading,
               Font(TextFace, 14, true), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    p.setFont(pupilFont);
    p.drawText(UnitsRect(MarginX + ContentWidth - pupilWidth, top + 1.5, pupilWidth, 7),
               Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, pupil);
    DrawFitted(p, QRectF(MarginX, top + QuestionTop, ContentWidth, FieldTop - QuestionTop - 2),
               v.Question, Font(TextFace, 10.5), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);

    // The field as the window composes it, without marked cells, and with the target cell
    // shaded as the exam's picture has it instead of the window's red disc: pixels of the
    // window's picture scaled to millimetres.
    const QRectF field = SheetFieldRect(slot, t.W, t.H);
    const QSize picture = FieldPicture::PictureSize(t.W, t.H);
    robot::TTaskValue lowered = t;
    lowered.SetWalls(t.Walls);
    const robot::TStrings& walls = lowered.Walls;
    p.save();
    p.translate(Units(field.left()), Units(field.top()));
    const double scale = Units(field.width()) / picture.width();
    p.scale(scale, scale);
    {
        TCanvas canvas(p);
        // Without the 2013 form's disc; the shade goes beneath the grid and the walls.
        const FieldPicture::TFieldState state{t.W, t.H, nullptr, false, t.TargetCol, t.TargetRow};
        FieldPicture::TExtraLayers shade;
        if (t.Is2013)
            shade.Beneath = [&t](TCanvas& c) {
                c.Brush = {TargetShade, bsSolid};
                c.FillRect(FieldGeometry::CellRect(t.TargetCol, t.TargetRow, t.H));
            };
        const FieldPicture::TExtraLayers* layers[] = {&shade};
        FieldPicture::Compose(canvas, picture, state, walls, layers);
    }
    p.restore();

    // The program line by line at the pitch the layout counted with.
    p.setPen(Qt::black);
    const QFont font = Font(ProgramFace, placement.Points);
    p.setFont(font);
    const double ascent = QFontMetricsF(font, p.device()).ascent();
    const QRectF& box = placement.Program;
    for (qsizetype i = 0; i < placement.Lines.size(); ++i)
        p.drawText(QPointF(Units(box.left()), Units(box.top() + static_cast<double>(i) *
                                                                    LineHeight(placement.Points)) +
                                                  ascent),
                   placement.Lines[i]);
}

void DrawCutLine(QPainter& p) {
    QPen pen(QColor(160, 160, 160));
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(Units(0.2));
    p.setPen(pen);
    const double y = SlotsTop + SlotHeight - SlotGap / 2;
    p.drawLine(QPointF(Units(MarginX), Units(y)), QPointF(Units(PageWidth - MarginX), Units(y)));
}

// The answer key: "Вариант k: N" in columns, on pages of their own.
constexpr double KeyRowHeight = 7, KeyColumnWidth = 60, KeyListTop = MarginY + 16;
constexpr int KeyRows = static_cast<int>((SlotsBottom - KeyListTop) / KeyRowHeight);
constexpr std::size_t KeyPerPage = 3 * KeyRows;

int KeyPages(std::size_t variants) {
    return static_cast<int>((variants + KeyPerPage - 1) / KeyPerPage);
}

void DrawAnswers(QPdfWriter& writer, QPainter& p, const std::vector<TSheetVariant>& variants,
                 int firstPage, int pages) {
    int page = firstPage;
    for (std::size_t first = 0; first < variants.size(); first += KeyPerPage) {
        writer.newPage();
        p.setPen(Qt::black);
        DrawFitted(p, QRectF(MarginX, MarginY, ContentWidth, 10),
                   QStringLiteral("Ответы (количество клеток)"), Font(TextFace, 16, true),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
        p.setFont(Font(TextFace, 12));
        for (std::size_t i = first; i < std::min(variants.size(), first + KeyPerPage); ++i) {
            const int k = static_cast<int>(i - first);
            const QRectF r =
                UnitsRect(MarginX + (k / KeyRows) * KeyColumnWidth,
                          KeyListTop + (k % KeyRows) * KeyRowHeight, KeyColumnWidth, KeyRowHeight);
            p.drawText(
                r, Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("Вариант %1: %2").arg(variants[i].Number).arg(variants[i].Answer));
        }
        DrawPageNumber(p, ++page, pages);
    }
}

const QString Usage = QStringLiteral(
    "Запуск: ege-robot --sheet ФАЙЛ.robot.json... | ПАПКА --pdf ЛИСТ.pdf [--duplex]");

// "variant-" followed by digits and ".robot.json", as robot-solve --generate --out names its
// files; the number, or 0 for any other name.
int VariantFileNumber(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^variant-([0-9]{1,6})\\.robot\\.json$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The number the variant of a task file keeps on any sheet: the file's own "variant" key (a
// whole number from 1), or else the number of its name; 0 when it has neither.
int VariantNumber(const robot::TTask& t, const QString& fileName) {
    for (const auto& [key, value] : t.OtherKeys)
        if (key == "variant") {
            bool ok = false;
            const int n = QString::fromStdString(value).toInt(&ok);
            if (ok && n >= 1)
                return n;
        }
    return VariantFileNumber(QFileInfo(fileName).fileName());
}

// True for the answer list robot-solve writes beside the variants: answers.txt, or lines of
// two whole numbers.
bool LooksLikeAnswerList(const QString& fileName) {
    if (QFileInfo(fileName).fileName() == QLatin1String("answers.txt"))
        return true;
    QFile f(fileName);
    if (!QFileInfo(fileName).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4096);
    static const QRegularExpression lines(QStringLiteral("^([0-9]+ [0-9]+\\r?\\n)+$"));
    return !head.isEmpty() && lines.match(QString::fromLatin1(head)).hasMatch();
}

// The answer list of a set: variant number → count; false when a line is not "k n".
bool ReadAnswerList(const QString& fileName, std::map<int, int>& answers) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = f.read(1 << 20).split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(' ');
        bool okK = false, okN = false;
        if (parts.size() != 2)
            return false;
        const int k = parts[0].toInt(&okK), n = parts[1].toInt(&okN);
        if (!okK || !okN)
            return false;
        answers[k] = n;
    }
    return true;
}

} // namespace

QRectF SheetFieldRect(int Slot, int W, int H) {
    return Mm(FieldBox(Slot, W, H));
}

TSheetVariant ReadSheetVariant(const QString& FileName) {
    TSheetVariant v;
    v.FileName = FileName;
    const QString name = QStringLiteral("%1: ").arg(FileName);
    try {
        v.Task = robot::ReadTaskFile(robot::PathFromUtf8(Utf8(FileName)));
    } catch (const robot::ETaskFileError& e) {
        throw ESheetError(e.what()); // names the file
    }
    const robot::TTask& t = v.Task;
    robot::TRobotEngine engine;
    const robot::TProblem problem = robot::ProblemOf(t);
    try {
        v.Answer = robot::SolveProblem(engine, problem); // compiles first in the 2013 form
        v.ExamProgram = ToQStringList(t.Is2013 ? robot::ExamProgram2013(t.Program2013)
                                               : robot::ExamProgram2011(problem.Program));
    } catch (const robot::ESyntaxError& e) {
        throw ESheetError(Utf8(name + QStringLiteral("программа не компилируется: ") +
                               ToQString(e.Message()) +
                               QStringLiteral(" (строка %1)").arg(e.Line())));
    } catch (const robot::EInOutError& e) {
        throw ESheetError(
            Utf8(name + QStringLiteral("у задачи нет ответа: ") + ToQString(e.Message())));
    }
    v.Number = VariantNumber(t, FileName);
    v.Question = t.Question.empty()
                     ? ToQString(robot::ExamQuestion(t.Is2013, t.H, t.TargetCol, t.TargetRow))
                     : ToQString(t.Question);
    return v;
}

void WriteSheet(const std::vector<TSheetVariant>& Variants, const QString& PdfPath, bool Duplex) {
    const std::vector<TPlacement> plan = PlanSheet(Variants);
    const int variantPages = plan.empty() ? 0 : plan.back().Page + 1;
    // Printed on both sides, the key starts on a sheet of its own: an empty page before it
    // when the variants end on the front of a sheet.
    const int blank = Duplex && variantPages % 2 == 1 ? 1 : 0;
    const int pages = variantPages + blank + KeyPages(Variants.size());
    // The whole PDF is made in memory and then written as every file of the program is
    // (robot_file_io.h).
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(Resolution);
        writer.setTitle(QStringLiteral("Задача о роботе: %1 вар.").arg(Variants.size()));
        writer.setCreator(QStringLiteral("ege-robot"));
        QPainter p(&writer);
        if (!p.isActive())
            throw ESheetError(Utf8(QStringLiteral("%1: не удаётся записать файл").arg(PdfPath)));
        for (std::size_t i = 0; i < Variants.size(); ++i) {
            const bool newPage = i == 0 || plan[i].Page != plan[i - 1].Page;
            if (newPage) {
                if (i > 0)
                    writer.newPage();
                bool is2013 = false;
                for (std::size_t k = i; k < Variants.size() && plan[k].Page == plan[i].Page; ++k)
                    is2013 = is2013 || Variants[k].Task.Is2013;
                DrawDescription(p, is2013);
                DrawPageNumber(p, plan[i].Page + 1, pages);
            }
            if (plan[i].Slot == 1) // a page with two variants
                DrawCutLine(p);
            DrawVariant(p, Variants[i], plan[i]);
        }
        if (blank) {
            writer.newPage();
            DrawPageNumber(p, variantPages + 1, pages);
        }
        DrawAnswers(writer, p, Variants, variantPages + blank, pages);
    }
    if (PdfPath == QLatin1String("-")) {
        // Standard output, byte for byte.
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        const auto size = static_cast<std::size_t>(file.data().size());
        if (std::fwrite(file.data().constData(), 1, size, stdout) != size ||
            std::fflush(stdout) != 0)
            throw ESheetError("стандартный вывод: не удаётся записать лист заданий");
        return;
    }
    std::string why;
    if (!robot::WriteFileSafely(
            robot::PathFromUtf8(Utf8(PdfPath)),
            std::string_view(file.data().constData(), static_cast<std::size_t>(file.data().size())),
            &why))
        throw ESheetError(Utf8(QStringLiteral("«%1»: не удаётся записать файл: ").arg(PdfPath)) +
                          why);
}

bool IsSheetCommand(const QStringList& Args) {
    return !Args.isEmpty() &&
           (Args[0] == QLatin1String("--sheet") || Args[0] == QLatin1String("--pdf") ||
            Args[0] == QLatin1String("--duplex"));
}

bool IsHelpCommand(const QStringList& Args) {
    return !Args.isEmpty() &&
           (Args[0] == QLatin1String("--help") || Args[0] == QLatin1String("-h"));
}

QString CommandLineHelp() {
    return QStringLiteral(
        "Запуск: ege-robot [ФАЙЛ.robot.json]\n"
        "        ege-robot --sheet ФАЙЛ.robot.json... | ПАПКА --pdf ЛИСТ.pdf [--duplex]\n"
        "\n"
        "Без параметров открывается окно задачи о роботе; с файлом задания окно открывает его.\n"
        "\n"
        "  --sheet ФАЙЛ... | ПАПКА  напечатать варианты листом заданий, окно не открывается\n"
        "                          (дисплей не нужен). ПАПКА — набор, сделанный командой\n"
        "                          robot-solve --generate N --out ПАПКА: берутся её файлы\n"
        "                          variant-NN.robot.json по порядку, а ответы проверяются\n"
        "                          по answers.txt. Каждый вариант сохраняет свой номер: из\n"
        "                          ключа \"variant\" файла или из его имени (variant-05 —\n"
        "                          «Вариант 5»).\n"
        "  --pdf ЛИСТ.pdf          куда записать лист: A4, два варианта на странице, номера\n"
        "                          страниц, в конце ключ ответов; - вместо имени —\n"
        "                          стандартный вывод.\n"
        "  --duplex                для двусторонней печати: ключ ответов начинается с нового\n"
        "                          листа (перед ним при необходимости пустая страница).\n"
        "  --help                  эта справка.\n"
        "\n"
        "Коды выхода: 0 — окно закрыто или лист записан; 1 — окно не открылось (нет\n"
        "графического сеанса или ошибка при запуске); 64 — неверный параметр, файл задания,\n"
        "который нельзя прочитать или напечатать, или PDF, который нельзя записать;\n"
        "70 — внутренняя ошибка.\n");
}

int RunSheetCommand(const QStringList& Args, QString& Err) {
    QStringList sources;
    QString pdf;
    bool inFiles = false, pdfGiven = false, duplex = false;
    auto bad = [&Err](const QString& message) {
        Err +=
            QStringLiteral("ege-robot: ") + message + QLatin1Char('\n') + Usage + QLatin1Char('\n');
        return 64;
    };
    for (qsizetype i = 0; i < Args.size(); ++i) {
        const QString& a = Args[i];
        if (a == QLatin1String("--sheet")) {
            inFiles = true;
        } else if (a == QLatin1String("--pdf")) {
            if (pdfGiven)
                return bad(QStringLiteral("--pdf указан дважды"));
            if (i + 1 >= Args.size())
                return bad(QStringLiteral("после --pdf нужно имя файла PDF"));
            pdf = Args[++i];
            pdfGiven = true;
            inFiles = false;
        } else if (a == QLatin1String("--duplex")) {
            duplex = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return bad(QStringLiteral("неизвестный параметр %1").arg(a));
        } else if (inFiles) {
            sources << a;
        } else {
            return bad(QStringLiteral("лишний аргумент %1").arg(a));
        }
    }
    if (sources.isEmpty())
        return bad(QStringLiteral("после --sheet нужен хотя бы один файл задачи или папка"));
    if (!pdfGiven || pdf.isEmpty())
        return bad(QStringLiteral("нужен параметр --pdf с именем файла PDF"));

    // A folder stands for its variant files in the order of their numbers, with its
    // answers.txt to check them against.
    struct TSource {
        QString File;
        QString Answers; // the folder's answer list, if it has one
    };
    std::vector<TSource> files;
    for (const QString& s : sources) {
        if (!QFileInfo(s).isDir()) {
            if (LooksLikeAnswerList(s))
                return bad(QStringLiteral("%1 — это список ответов, а не задание; чтобы "
                                          "напечатать набор из папки, укажите саму папку: "
                                          "--sheet %2")
                               .arg(s, QDir::toNativeSeparators(QFileInfo(s).path())));
            files.push_back({s, {}});
            continue;
        }
        const QDir dir(s);
        std::vector<std::pair<int, QString>> numbered;
        for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot))
            if (const int n = VariantFileNumber(name); n > 0)
                numbered.push_back({n, name});
        if (numbered.empty())
            return bad(QStringLiteral("в папке %1 нет файлов вариантов variant-NN.robot.json "
                                      "(их делает robot-solve --generate N --out ПАПКА)")
                           .arg(s));
        std::sort(numbered.begin(), numbered.end());
        const QString answers = dir.filePath(QStringLiteral("answers.txt"));
        for (const auto& [n, name] : numbered)
            files.push_back(
                {dir.filePath(name), QFileInfo(answers).isFile() ? answers : QString()});
    }
    // Temporaries of a killed earlier run that the writer removes are told.
    struct TPolicyScope {
        ~TPolicyScope() { robot::SetWritePolicy({}); }
    } policyScope;
    robot::SetWritePolicy({false, [&Err](const std::string& notice) {
                               Err += QStringLiteral("ege-robot: ") +
                                      QString::fromStdString(notice) + QLatin1Char('\n');
                           }});
    for (const TSource& f : files)
        if (pdf != QLatin1String("-") &&
            robot::SameFile(robot::PathFromUtf8(Utf8(f.File)), robot::PathFromUtf8(Utf8(pdf))))
            return bad(QStringLiteral("--pdf %1 — это файл задачи %2: лист заданий записал бы "
                                      "поверх него")
                           .arg(pdf, f.File));
    std::vector<TSheetVariant> variants;
    std::map<QString, std::map<int, int>> lists; // answer lists read, by file
    try {
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QString& f = files[i].File;
            variants.push_back(ReadSheetVariant(f));
            TSheetVariant& v = variants.back();
            if (v.Number == 0) // neither a "variant" key nor a variant file name
                v.Number = static_cast<int>(i) + 1;
            if (v.Task.Answer && *v.Task.Answer != v.Answer)
                Err += QStringLiteral("ege-robot: %1: в файле ответ %2, решение даёт %3; в "
                                      "ключе ответов %3\n")
                           .arg(f)
                           .arg(*v.Task.Answer)
                           .arg(v.Answer);
            if (files[i].Answers.isEmpty())
                continue;
            auto list = lists.find(files[i].Answers);
            if (list == lists.end()) {
                list = lists.emplace(files[i].Answers, std::map<int, int>{}).first;
                if (!ReadAnswerList(files[i].Answers, list->second))
                    Err += QStringLiteral("ege-robot: %1: не список ответов (строки «номер "
                                          "ответ»), варианты по нему не проверены\n")
                               .arg(files[i].Answers);
            }
            const auto listed = list->second.find(v.Number);
            if (listed != list->second.end() && listed->second != v.Answer)
                Err += QStringLiteral("ege-robot: %1: у варианта %2 ответ %3, решение даёт %4; "
                                      "в ключе ответов %4\n")
                           .arg(files[i].Answers)
                           .arg(v.Number)
                           .arg(listed->second)
                           .arg(v.Answer);
        }
    } catch (const ESheetError& e) {
        Err += QStringLiteral("ege-robot: ") + QString::fromUtf8(e.what()) + QLatin1Char('\n');
        return 64;
    }
    try {
        WriteSheet(variants, pdf, duplex);
    } catch (const ESheetError& e) {
        Err += QStringLiteral("ege-robot: ") + QString::fromUtf8(e.what()) + QLatin1Char('\n');
        return 64;
    }
    return 0;
}

namespace {

// Qt's own notes (an unset XDG_RUNTIME_DIR on a machine without a desktop session, say) are
// English and tell a teacher nothing: the command's messages are its own. Only Qt's critical
// and fatal messages still reach standard error.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const QByteArray bytes = (message + QLatin1Char('\n')).toUtf8();
        std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    }
}

} // namespace

int SheetMain(int argc, char** argv) {
    qInstallMessageHandler(QuietQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's hashes would otherwise be seeded anew in every process, and the order of the
    // fonts in the PDF with them: the same variants give the same bytes (but for the
    // creation date), so a sheet can be checked against its folder.
    QHashSeed::setDeterministicGlobalSeed();
    int code = 70;
    QString err;
    try {
        QGuiApplication app(argc, argv);
        LoadShippedFonts();
        QStringList args = QGuiApplication::arguments();
        args.removeFirst();
        code = RunSheetCommand(args, err);
    } catch (const std::exception& e) {
        err += QStringLiteral("ege-robot: внутренняя ошибка: ") + QString::fromUtf8(e.what()) +
               QLatin1Char('\n');
    }
    const QByteArray bytes = err.toUtf8();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    return code;
}
