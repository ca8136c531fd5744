#include "Worksheet.h"

#include "FieldPicture.h"
#include "Fonts.h"
#include "robot_exam_print.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The page, in millimetres.
constexpr double PageWidth = 210, PageHeight = 297;
constexpr double MarginX = 15, MarginY = 12;
constexpr double ContentWidth = PageWidth - 2 * MarginX;
constexpr double SlotHeight = (PageHeight - 2 * MarginY) / 2; // two variants per page
constexpr double FieldTop = 36;      // from the slot's top: heading and question above
constexpr double FieldMaxWidth = 82; // the program goes to the right of the field
constexpr double FieldMaxHeight = SlotHeight - FieldTop - 6;
constexpr double FieldNaturalScale = 0.25; // millimetres per picture pixel: 10 mm cells
constexpr double ProgramGap = 10;          // between the field and a program beside it
constexpr double ProgramBelow = 4;         // between the field and a program under it
// The program is printed at 11 points, or smaller down to 9 where it would not fit; never
// smaller, and never cut.
constexpr double ProgramPoints = 11, ProgramMinPoints = 9;
constexpr int Resolution = 1200; // dots per inch of the PDF's coordinates
// The exam's picture shades the target cell; the sheet does so in this grey.
constexpr TColor TargetShade = clSilver;

// The window's fonts: its labels (DejaVu Sans for "MS Sans Serif") and its program editor
// ("Courier New", Liberation Mono).
const QString TextFace = QStringLiteral("DejaVu Sans");
const QString ProgramFace = QStringLiteral("Courier New");

QString Q(const robot::Text& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList ToQStrings(const robot::TStrings& lines) {
    QStringList out;
    for (const robot::Text& l : lines)
        out << Q(l);
    return out;
}

std::string Utf8(const QString& s) {
    return s.toStdString();
}

double Units(double mm) {
    return mm * Resolution / 25.4;
}

QRectF UnitsRect(double left, double top, double width, double height) {
    return QRectF(Units(left), Units(top), Units(width), Units(height));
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

// Where a variant goes: its page (from 0), its half of the page (0 upper, 1 lower; 0 for a
// variant on a page of its own), and the box (millimetres) and size of its program.
struct TPlacement {
    int Page = 0;
    int Slot = 0;
    QRectF Program;
    double Points = ProgramPoints;
};

const int ProgramFlags = Qt::AlignLeft | Qt::AlignTop;

// The largest size from ProgramPoints down to ProgramMinPoints, in half points, at which the
// program fits the box (millimetres); 0 when it fits at none.
double FittingPoints(const QPaintDevice& device, const QRectF& box, const QString& program) {
    const QRectF r = UnitsRect(box.left(), box.top(), box.width(), box.height());
    for (double size = ProgramPoints; size >= ProgramMinPoints; size -= 0.5) {
        const QRectF used =
            QFontMetricsF(Font(ProgramFace, size), &device).boundingRect(r, ProgramFlags, program);
        if (used.height() <= r.height() && used.width() <= r.width())
            return size;
    }
    return 0;
}

// The program's place with the field in Slot and the variant's part of the page ending at
// Bottom (millimetres from the top): beside the field, or else under it across the whole
// width. False when it fits neither.
bool PlaceProgram(const QPaintDevice& device, const TSheetVariant& v, int slot, double bottom,
                  TPlacement& placement) {
    const QRectF field = SheetFieldRect(slot, v.Task.W, v.Task.H);
    const double left = field.right() + ProgramGap;
    const QString program = v.ExamProgram.join(QLatin1Char('\n'));
    for (const QRectF& box :
         {QRectF(left, field.top(), MarginX + ContentWidth - left, bottom - field.top()),
          QRectF(MarginX, field.bottom() + ProgramBelow, ContentWidth,
                 bottom - field.bottom() - ProgramBelow)}) {
        if (const double points = FittingPoints(device, box, program); points > 0) {
            placement.Slot = slot;
            placement.Program = box;
            placement.Points = points;
            return true;
        }
    }
    return false;
}

// Two variants a page, in order; a variant whose program fits neither beside nor under its
// field in a half page gets a page of its own. Raises ESheetError naming the first
// variant whose program does not fit even there.
std::vector<TPlacement> PlanSheet(const std::vector<TSheetVariant>& variants,
                                  const QPaintDevice& device) {
    std::vector<TPlacement> plan;
    int page = 0, slot = 0;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const TSheetVariant& v = variants[i];
        TPlacement placement;
        if (PlaceProgram(device, v, slot, MarginY + (slot + 1) * SlotHeight - 6, placement)) {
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
        if (!PlaceProgram(device, v, 0, PageHeight - MarginY, placement))
            throw ESheetError(
                Utf8(QStringLiteral("вариант %1 (%2): программа (строк: %3) не помещается на "
                                    "страницу даже шрифтом %4 пт, а обрезать её нельзя")
                         .arg(i + 1)
                         .arg(v.FileName)
                         .arg(v.ExamProgram.size())
                         .arg(ProgramMinPoints)));
        placement.Page = page++;
        plan.push_back(placement);
    }
    return plan;
}

void DrawVariant(QPainter& p, const TSheetVariant& v, int number, const TPlacement& placement) {
    const int slot = placement.Slot;
    const double top = MarginY + slot * SlotHeight;
    const robot::TTask& t = v.Task;
    p.setPen(Qt::black);
    QString heading = QStringLiteral("Вариант %1").arg(number);
    if (!t.Title.empty())
        heading += QStringLiteral(". ") + Q(t.Title);
    DrawFitted(p, QRectF(MarginX, top, ContentWidth, 8), heading, Font(TextFace, 14, true),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    DrawFitted(p, QRectF(MarginX, top + 9, ContentWidth, FieldTop - 11), v.Question,
               Font(TextFace, 11), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);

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
                const QPoint centre = FieldPicture::CellCenter(t.TargetCol, t.TargetRow, t.H);
                c.Brush = {TargetShade, bsSolid};
                c.FillRect(centre.x() - 20, centre.y() - 20, centre.x() + 20, centre.y() + 20);
            };
        const FieldPicture::TExtraLayers* layers[] = {&shade};
        FieldPicture::Compose(canvas, picture, state, walls, layers);
    }
    p.restore();

    p.setPen(Qt::black);
    p.setFont(Font(ProgramFace, placement.Points));
    const QRectF& box = placement.Program;
    p.drawText(UnitsRect(box.left(), box.top(), box.width(), box.height()), ProgramFlags,
               v.ExamProgram.join(QLatin1Char('\n')));
}

void DrawCutLine(QPainter& p) {
    QPen pen(QColor(160, 160, 160));
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(Units(0.2));
    p.setPen(pen);
    const double y = MarginY + SlotHeight - 3;
    p.drawLine(QPointF(Units(MarginX), Units(y)), QPointF(Units(PageWidth - MarginX), Units(y)));
}

// The answer key: "Вариант k: N" in columns, on pages of their own.
void DrawAnswers(QPdfWriter& writer, QPainter& p, const std::vector<TSheetVariant>& variants) {
    constexpr double RowHeight = 7, ColumnWidth = 60, ListTop = MarginY + 16;
    const int rows = static_cast<int>((PageHeight - MarginY - ListTop) / RowHeight);
    const int perPage = 3 * rows;
    for (std::size_t first = 0; first < variants.size(); first += perPage) {
        writer.newPage();
        p.setPen(Qt::black);
        DrawFitted(p, QRectF(MarginX, MarginY, ContentWidth, 10),
                   QStringLiteral("Ответы (количество клеток)"), Font(TextFace, 16, true),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
        p.setFont(Font(TextFace, 12));
        for (std::size_t i = first; i < std::min(variants.size(), first + perPage); ++i) {
            const int k = static_cast<int>(i - first);
            const QRectF r = UnitsRect(MarginX + (k / rows) * ColumnWidth,
                                       ListTop + (k % rows) * RowHeight, ColumnWidth, RowHeight);
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("Вариант %1: %2").arg(i + 1).arg(variants[i].Answer));
        }
    }
}

const QString Usage = QStringLiteral("Запуск: ege-robot --sheet ФАЙЛ.robot.json... --pdf ЛИСТ.pdf");

} // namespace

QRectF SheetFieldRect(int Slot, int W, int H) {
    const QSize picture = FieldPicture::PictureSize(W, H);
    const double scale = std::min(
        {FieldNaturalScale, FieldMaxWidth / picture.width(), FieldMaxHeight / picture.height()});
    return QRectF(MarginX, MarginY + Slot * SlotHeight + FieldTop, picture.width() * scale,
                  picture.height() * scale);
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
        v.ExamProgram = ToQStrings(t.Is2013 ? robot::ExamProgram2013(t.Program2013)
                                            : robot::ExamProgram2011(problem.Program));
    } catch (const robot::ESyntaxError& e) {
        throw ESheetError(Utf8(name + QStringLiteral("программа не компилируется: ") +
                               Q(e.Message()) + QStringLiteral(" (строка %1)").arg(e.Line())));
    } catch (const robot::EInOutError& e) {
        throw ESheetError(Utf8(name + QStringLiteral("у задачи нет ответа: ") + Q(e.Message())));
    }
    v.Question = t.Question.empty()
                     ? Q(robot::ExamQuestion(t.Is2013, t.H, t.TargetCol, t.TargetRow))
                     : Q(t.Question);
    return v;
}

void WriteSheet(const std::vector<TSheetVariant>& Variants, const QString& PdfPath) {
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
        const std::vector<TPlacement> plan = PlanSheet(Variants, writer);
        for (std::size_t i = 0; i < Variants.size(); ++i) {
            if (i > 0 && plan[i].Page != plan[i - 1].Page)
                writer.newPage();
            if (plan[i].Slot == 1) // a page with two variants
                DrawCutLine(p);
            DrawVariant(p, Variants[i], static_cast<int>(i) + 1, plan[i]);
        }
        DrawAnswers(writer, p, Variants);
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
           (Args[0] == QLatin1String("--sheet") || Args[0] == QLatin1String("--pdf"));
}

int RunSheetCommand(const QStringList& Args, QString& Err) {
    QStringList files;
    QString pdf;
    bool inFiles = false, pdfGiven = false;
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
        } else if (a.startsWith(QLatin1String("--"))) {
            return bad(QStringLiteral("неизвестный параметр %1").arg(a));
        } else if (inFiles) {
            files << a;
        } else {
            return bad(QStringLiteral("лишний аргумент %1").arg(a));
        }
    }
    if (files.isEmpty())
        return bad(QStringLiteral("после --sheet нужен хотя бы один файл задачи"));
    if (!pdfGiven || pdf.isEmpty())
        return bad(QStringLiteral("нужен параметр --pdf с именем файла PDF"));
    // Temporaries of a killed earlier run that the writer removes are told.
    struct TPolicyScope {
        ~TPolicyScope() { robot::SetWritePolicy({}); }
    } policyScope;
    robot::SetWritePolicy({false, [&Err](const std::string& notice) {
                               Err += QStringLiteral("ege-robot: ") +
                                      QString::fromStdString(notice) + QLatin1Char('\n');
                           }});
    for (const QString& f : files)
        if (pdf != QLatin1String("-") &&
            robot::SameFile(robot::PathFromUtf8(Utf8(f)), robot::PathFromUtf8(Utf8(pdf))))
            return bad(QStringLiteral("--pdf %1 — это файл задачи %2: лист заданий записал бы "
                                      "поверх него")
                           .arg(pdf, f));
    std::vector<TSheetVariant> variants;
    try {
        for (const QString& f : files) {
            variants.push_back(ReadSheetVariant(f));
            const TSheetVariant& v = variants.back();
            if (v.Task.Answer && *v.Task.Answer != v.Answer)
                Err += QStringLiteral("ege-robot: %1: в файле ответ %2, решение даёт %3; в "
                                      "ключе ответов %3\n")
                           .arg(f)
                           .arg(*v.Task.Answer)
                           .arg(v.Answer);
        }
    } catch (const ESheetError& e) {
        Err += QStringLiteral("ege-robot: ") + QString::fromUtf8(e.what()) + QLatin1Char('\n');
        return 64;
    }
    try {
        WriteSheet(variants, pdf);
    } catch (const ESheetError& e) {
        Err += QStringLiteral("ege-robot: ") + QString::fromUtf8(e.what()) + QLatin1Char('\n');
        return 64;
    }
    return 0;
}

int SheetMain(int argc, char** argv) {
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
