/*
 * Turns a picture of a field into a task by way of a dialog in which the reading can be corrected.
 * Clipboard images and file bytes are brought to the same RGB buffer, the dialog passes that
 * buffer with its current options to ReadField, and the result in FReading drives the summary, the
 * OK button and the preview. The frame widget keeps copies of the corners and reports drags and
 * clicks through callbacks, while the preview refers to the dialog's own reading, so a toggled
 * side needs just a repaint. Coordinates in the readings are picture pixels; both widgets scale
 * them on drawing and divide by the same scale on mouse input. The task is changed after the
 * dialog is accepted, from the reading as it stands then.
 */
#include "FieldImageDialog.h"

#include "TextConvert.h"

#include "Application.h"
#include "TaskModel.h"
#include "robot_labels.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using robot::fieldimage::TCorners;
using robot::fieldimage::TDoubt;
using robot::fieldimage::TDoubtKind;
using robot::fieldimage::TFieldReading;
using robot::fieldimage::TImage;
using robot::fieldimage::TPoint;

namespace {

// The preview's largest size; a smaller picture is shown at most twice its size.
constexpr int PreviewWidth = 640, PreviewHeight = 480;
// The corner handles' radius, in pixels of the widget.
constexpr double HandleRadius = 6;

// Rows are copied one at a time because QImage pads each scan line to a multiple of four bytes,
// while Rgb is packed: at width 5 a row is 15 bytes in Rgb but 16 in the QImage. Rgb must hold
// Width * Height * 3 bytes.
QImage QtImageOf(const TImage& Image) {
    QImage q(Image.Width, Image.Height, QImage::Format_RGB888);
    for (int y = 0; y < Image.Height; ++y)
        std::copy_n(Image.Rgb.data() + static_cast<std::size_t>(y) * Image.Width * 3,
                    static_cast<std::size_t>(Image.Width) * 3, q.scanLine(y));
    return q;
}

// A place the reader names with cell addresses (rows from the bottom: a cell "c6", a wall
// record "c3d3", a grid line "между строками 2 и 3") as the window names it, in the field
// picture's labels on a field H rows high: "C1", "C4–D4", "между строками 4 и 5".
QString PlaceInLabels(const std::string& Where, int H) {
    // The form of the text is told by its length first, two characters for a cell and four for a
    // wall, and then by its opening words.
    const QString where = QString::fromStdString(Where);
    auto label = [H](QStringView address) {
        return ToQString(robot::AddressLabel(ToText(address.toString()), H));
    };
    if (where.size() == 2)
        return label(where);
    if (where.size() == 4)
        return label(QStringView(where).left(2)) + QStringLiteral("–") +
               label(QStringView(where).mid(2));
    const QString columns = QStringLiteral("между столбцами "),
                  rows = QStringLiteral("между строками ");
    // Upper-casing the column letters also changes the conjunction between them, so it is put back
    // afterwards: "c и d" becomes "C И D" and then "C и D".
    if (where.startsWith(columns))
        return columns + where.mid(columns.size())
                             .toUpper()
                             .replace(QStringLiteral(" И "), QStringLiteral(" и "));
    if (where.startsWith(rows)) {
        const QStringList numbers = where.mid(rows.size()).split(QStringLiteral(" и "));
        // Counting rows from the other end reverses their order, so the second number is flipped
        // and written first; 2 and 3 then come out as 4 and 5, not 5 and 4.
        if (numbers.size() == 2)
            return rows + QString::number(robot::FlipRow(numbers[1].toInt(), H)) +
                   QStringLiteral(" и ") + QString::number(robot::FlipRow(numbers[0].toInt(), H));
    }
    // A text that fits none of the forms, or a row text that doesn't split into two numbers, is
    // shown as the reader gave it.
    return where;
}

// A dkField doubt shows its place untouched, while the other kinds go through PlaceInLabels. The
// texts are handed to one arg call together, which replaces the markers in a single pass, so a
// "%1" inside a reason would not be taken for a marker.
QString DoubtText(const TDoubt& d, int H) {
    if (d.What == TDoubtKind::dkField)
        return QStringLiteral("%1: %2").arg(QString::fromStdString(d.Where),
                                            QString::fromStdString(d.Why));
    const char* what = d.What == TDoubtKind::dkWall     ? "стенка"
                       : d.What == TDoubtKind::dkTarget ? "цель"
                                                        : "сетка";
    return QStringLiteral("%1 %2: %3")
        .arg(QString::fromUtf8(what), PlaceInLabels(d.Where, H), QString::fromStdString(d.Why));
}

} // namespace

TImage FieldImageOf(const QImage& Image) {
    // ARGB32 holds colours not multiplied by alpha, which the blending below relies on, and gives
    // one QRgb per pixel, which makes the cast of the scan line valid.
    const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
    TImage t;
    t.Width = argb.width();
    t.Height = argb.height();
    t.Rgb.reserve(static_cast<std::size_t>(t.Width) * t.Height * 3);
    for (int y = 0; y < t.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < t.Width; ++x) {
            const int a = qAlpha(line[x]);
            // Each channel is mixed with white by its alpha, and the 127 rounds the division to
            // the nearest value. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127; at
            // alpha 255 the channel stays as it was, and at alpha 0 it becomes 255.
            for (const int v : {qRed(line[x]), qGreen(line[x]), qBlue(line[x])})
                t.Rgb.push_back(static_cast<std::uint8_t>((v * a + 255 * (255 - a) + 127) / 255));
        }
    }
    return t;
}

// ---------------------------------------------------------------------------------------------

TFieldImageFrame::TFieldImageFrame(QWidget* Parent, const QImage& Picture)
    : QWidget(Parent), FPicture(Picture) {
    setObjectName(QStringLiteral("FieldImageFrame"));
    setMinimumSize(200, 150);
    setToolTip(QStringLiteral("Рамка поля: углы можно перетащить, поле прочитается заново"));
}

// Takes copies and schedules a repaint, but doesn't call OnCornersMoved, so the dialog can set the
// frame after a reading without starting another one.
void TFieldImageFrame::SetFrames(const TCorners& Corners, const std::vector<TCorners>& Fields,
                                 int Current) {
    FCorners = Corners;
    FFields = Fields;
    FCurrent = Current;
    update();
}

QSize TFieldImageFrame::sizeHint() const {
    // The smallest of the three factors keeps the proportions: 1600 x 1200 gets 0.4 and becomes
    // 640 x 480, while 200 x 100 gets 2 and becomes 400 x 200. The max with 1 avoids a division by
    // zero for an empty picture.
    const double s = std::min({2.0, double(PreviewWidth) / std::max(1, FPicture.width()),
                               double(PreviewHeight) / std::max(1, FPicture.height())});
    return QSize(static_cast<int>(FPicture.width() * s), static_cast<int>(FPicture.height() * s));
}

// Worked out from the current widget size on each call, so a resize leaves nothing stale. An 800 x
// 600 picture in a 400 x 400 widget gets min(0.5, 0.67) = 0.5 and fills the upper 300 pixels. The
// picture sits at the top left, so conversions need a factor but no offset. The limit of 2 in
// sizeHint doesn't apply here.
double TFieldImageFrame::Scale() const {
    return std::min(double(width()) / std::max(1, FPicture.width()),
                    double(height()) / std::max(1, FPicture.height()));
}

QPointF TFieldImageFrame::ToWidget(const TPoint& P) const {
    return QPointF(P.X * Scale(), P.Y * Scale());
}

QPointF TFieldImageFrame::CornerPoint(int K) const {
    return ToWidget(FCorners.at(static_cast<std::size_t>(K)));
}

// The mean of the four corners, which lies inside the frame as long as the frame is convex. An
// index outside FFields throws from at.
QPointF TFieldImageFrame::FieldPoint(int I) const {
    const TCorners& q = FFields.at(static_cast<std::size_t>(I));
    return (ToWidget(q[0]) + ToWidget(q[1]) + ToWidget(q[2]) + ToWidget(q[3])) / 4;
}

void TFieldImageFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture keeps its proportions and may leave a strip of the widget uncovered, so the
    // background is filled first.
    p.fillRect(rect(), palette().window());
    const double scale = Scale();
    p.drawImage(QRectF(0, 0, FPicture.width() * scale, FPicture.height() * scale), FPicture);
    p.setRenderHint(QPainter::Antialiasing);
    auto polygon = [this](const TCorners& q) {
        return QPolygonF({ToWidget(q[0]), ToWidget(q[1]), ToWidget(q[2]), ToWidget(q[3])});
    };
    // The other fields, dashed: a click inside one reads it.
    p.setPen(QPen(QColor(0, 150, 0), 2, Qt::DashLine));
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (static_cast<int>(i) != FCurrent)
            p.drawPolygon(polygon(FFields[i]));
    // The frame being read is drawn after the dashed ones so that it stays on top where they
    // overlap.
    p.setPen(QPen(QColor(0, 90, 255), 2));
    p.drawPolygon(polygon(FCorners));
    // The brush is set only now: the polygons above must stay unfilled or they would hide the
    // picture, while the handles get a mostly opaque white disc.
    p.setBrush(QColor(255, 255, 255, 200));
    for (const TPoint& c : FCorners)
        p.drawEllipse(ToWidget(c), HandleRadius, HandleRadius);
}

void TFieldImageFrame::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton)
        return;
    FDragged = -1;
    // A handle can be caught up to 12 widget pixels from its centre, twice its drawn radius. The
    // limit shrinks to each hit, so the nearest corner wins: with distances 10 and then 7 the
    // second is taken. At equal distances the later corner is taken.
    double best = 2.0 * HandleRadius;
    for (int k = 0; k < 4; ++k) {
        const QPointF d = CornerPoint(k) - Event->position();
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= best) {
            best = distance;
            FDragged = k;
        }
    }
}

void TFieldImageFrame::mouseMoveEvent(QMouseEvent* Event) {
    // Without a caught corner there is nothing to move, and a scale of zero could not be divided
    // by below.
    const double scale = Scale();
    if (FDragged < 0 || scale <= 0)
        return;
    const QPointF at = Event->position() / scale;
    // The corner is held on the picture even when the mouse leaves the widget: at a width of 800
    // its X stays within 0 to 799. The upper bound must not fall below zero, so this needs a
    // picture that is not empty; the dialog makes the frame only for such a picture.
    FCorners[static_cast<std::size_t>(FDragged)] = {
        std::clamp(at.x(), 0.0, double(FPicture.width() - 1)),
        std::clamp(at.y(), 0.0, double(FPicture.height() - 1))};
    update();
    if (OnCornersMoved) {
        // The callback receives a reference, so it is given a copy that stays the same even if the
        // callback leads to SetFrames. It runs on every move of a drag, and in the dialog each run
        // is a complete new reading.
        const TCorners corners = FCorners;
        Guarded([&] { OnCornersMoved(corners); });
    }
}

void TFieldImageFrame::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton)
        return;
    // Remembered before the reset, because releasing a dragged corner inside another field must
    // not count as a click on that field. A press and release on a handle without movement counts
    // as a drag too.
    const bool dragged = FDragged >= 0;
    FDragged = -1;
    if (dragged || !OnFieldClicked)
        return;
    const double scale = Scale();
    if (scale <= 0)
        return;
    // The frames are stored in picture pixels, so the point is converted once instead of scaling
    // every polygon.
    const QPointF at = Event->position() / scale;
    for (std::size_t i = 0; i < FFields.size(); ++i) {
        const TCorners& q = FFields[i];
        if (static_cast<int>(i) != FCurrent &&
            QPolygonF({QPointF(q[0].X, q[0].Y), QPointF(q[1].X, q[1].Y), QPointF(q[2].X, q[2].Y),
                       QPointF(q[3].X, q[3].Y)})
                .containsPoint(at, Qt::OddEvenFill)) {
            // The first frame containing the point wins where frames overlap. The return must
            // follow at once: the dialog's handler may call SetFrames, which replaces FFields
            // while this loop is still going through it.
            Guarded([&] { OnFieldClicked(static_cast<int>(i)); });
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------

TFieldImagePreview::TFieldImagePreview(QWidget* Parent, const QImage& Picture,
                                       TFieldReading& Reading)
    : QWidget(Parent), FPicture(Picture), FReading(Reading) {
    setObjectName(QStringLiteral("FieldImagePreview"));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(200, 150);
}

// Only the picture is handed over. The lines and sides come through the FReading reference, so the
// owner has to store the new reading before calling this, as the dialog's Read does.
void TFieldImagePreview::SetPicture(const QImage& Picture) {
    FPicture = Picture;
    update();
}

QSize TFieldImagePreview::sizeHint() const {
    const double s = std::min({2.0, double(PreviewWidth) / std::max(1, FPicture.width()),
                               double(PreviewHeight) / std::max(1, FPicture.height())});
    return QSize(static_cast<int>(FPicture.width() * s), static_cast<int>(FPicture.height() * s));
}

double TFieldImagePreview::Scale() const {
    return std::min(double(width()) / std::max(1, FPicture.width()),
                    double(height()) / std::max(1, FPicture.height()));
}

QPointF TFieldImagePreview::ToWidget(double X, double Y) const {
    return QPointF(X * Scale(), Y * Scale());
}

// Side must be a valid index, as it isn't checked. A vertical side lies on column line Col between
// row lines Row and Row + 1, a horizontal one on row line Row between column lines Col and Col +
// 1. With row lines at 40 and 80, a vertical side has its middle at 60, before scaling.
QPointF TFieldImagePreview::SideMiddle(int Side) const {
    const auto& s = FReading.Sides[static_cast<std::size_t>(Side)];
    const auto& cols = FReading.ColumnLines;
    const auto& rows = FReading.RowLines;
    if (s.Vertical)
        return ToWidget(
            cols[static_cast<std::size_t>(s.Col)],
            (rows[static_cast<std::size_t>(s.Row)] + rows[static_cast<std::size_t>(s.Row + 1)]) /
                2);
    return ToWidget(
        (cols[static_cast<std::size_t>(s.Col)] + cols[static_cast<std::size_t>(s.Col + 1)]) / 2,
        rows[static_cast<std::size_t>(s.Row)]);
}

int TFieldImagePreview::SideAt(QPointF Point) const {
    const double scale = Scale();
    // After a failed reading the lines and sides can't be relied on, so no side is offered for a
    // click.
    if (scale <= 0 || !FReading.Found)
        return -1;
    const double x = Point.x() / scale, y = Point.y() / scale;
    const auto& cols = FReading.ColumnLines;
    const auto& rows = FReading.RowLines;
    int best = -1;
    double bestDistance = 1e9;
    for (std::size_t i = 0; i < FReading.Sides.size(); ++i) {
        const auto& s = FReading.Sides[i];
        // Across the side's line, and along it from one crossing to the next.
        double across, from, to, along;
        if (s.Vertical) {
            across = std::abs(x - cols[static_cast<std::size_t>(s.Col)]);
            from = rows[static_cast<std::size_t>(s.Row)];
            to = rows[static_cast<std::size_t>(s.Row + 1)];
            along = y;
        } else {
            across = std::abs(y - rows[static_cast<std::size_t>(s.Row)]);
            from = cols[static_cast<std::size_t>(s.Col)];
            to = cols[static_cast<std::size_t>(s.Col + 1)];
            along = x;
        }
        // For a side from 40 to 80 the cell is 40 and the margin 8: the point may be up to 8
        // pixels off the line and must lie strictly between 48 and 72 along it. On an even grid
        // this keeps the zones of crossing sides apart, so a click near a crossing picks neither.
        // If several sides still qualify, the nearest is kept, and the earlier one at equal
        // distance.
        const double cell = to - from, margin = cell / 5;
        if (across <= cell / 5 && along > from + margin && along < to - margin &&
            across < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = across;
        }
    }
    return best;
}

void TFieldImagePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double scale = Scale();
    p.drawImage(QRectF(0, 0, FPicture.width() * scale, FPicture.height() * scale), FPicture);
    // Read keeps the last straightened picture when a new reading fails, so the picture is still
    // drawn here, but without marks that would belong to no valid reading.
    if (!FReading.Found)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const auto& cols = FReading.ColumnLines;
    const auto& rows = FReading.RowLines;
    // The average cell width in widget pixels, from which the marks take their size. Column lines
    // from 0 to 400 with W = 10 at scale 0.5 give 20: walls 3 pixels thick by the lower limit,
    // doubt squares 10 pixels wide.
    const double cell = (cols.back() - cols.front()) / FReading.W * scale;
    auto line = [&](const robot::fieldimage::TSideReading& s) {
        if (s.Vertical)
            return QLineF(ToWidget(cols[static_cast<std::size_t>(s.Col)],
                                   rows[static_cast<std::size_t>(s.Row)]),
                          ToWidget(cols[static_cast<std::size_t>(s.Col)],
                                   rows[static_cast<std::size_t>(s.Row + 1)]));
        return QLineF(
            ToWidget(cols[static_cast<std::size_t>(s.Col)], rows[static_cast<std::size_t>(s.Row)]),
            ToWidget(cols[static_cast<std::size_t>(s.Col + 1)],
                     rows[static_cast<std::size_t>(s.Row)]));
    };
    // The walls read, over the picture's own.
    p.setPen(QPen(QColor(0, 90, 255, 170), std::max(3.0, cell / 10), Qt::SolidLine, Qt::FlatCap));
    for (const auto& s : FReading.Sides)
        if (s.IsWall)
            p.drawLine(line(s));
    // The doubtful sides and the grid lines off their place, framed.
    p.setPen(QPen(QColor(255, 140, 0), 2));
    p.setBrush(Qt::NoBrush);
    // SideMiddle already returns widget pixels, as cell is measured in, so stepping back a quarter
    // of a cell centres a square half a cell wide on the side.
    for (std::size_t i = 0; i < FReading.Sides.size(); ++i)
        if (FReading.Sides[i].Doubtful)
            p.drawRect(QRectF(SideMiddle(static_cast<int>(i)) - QPointF(cell / 4, cell / 4),
                              QSizeF(cell / 2, cell / 2)));
    // The target, ringed: red when clear, orange when doubtful.
    if (!FReading.Target.empty()) {
        const int c = FReading.Target[0] - 'a',
                  rowFromTop = FReading.H - (FReading.Target[1] - '0');
        const QPointF centre = ToWidget(
            (cols[static_cast<std::size_t>(c)] + cols[static_cast<std::size_t>(c + 1)]) / 2,
            (rows[static_cast<std::size_t>(rowFromTop)] +
             rows[static_cast<std::size_t>(rowFromTop + 1)]) /
                2);
        const bool doubtful =
            std::any_of(FReading.Doubts.begin(), FReading.Doubts.end(), [&](const TDoubt& d) {
                return d.What == TDoubtKind::dkTarget && d.Where == FReading.Target;
            });
        p.setPen(QPen(doubtful ? QColor(255, 140, 0) : QColor(220, 0, 0), 2));
        p.drawEllipse(centre, cell / 3, cell / 3);
    }
}

void TFieldImagePreview::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton)
        return;
    // Only the release point decides; where the button was pressed is not looked at.
    const int side = SideAt(Event->position());
    if (side >= 0 && OnSideClicked)
        Guarded([&] { OnSideClicked(side); });
}

// ---------------------------------------------------------------------------------------------

TFieldImageDialog::TFieldImageDialog(QWidget* Parent, TImage Picture, const QString& DecodeError)
    : QDialog(Parent), FPicture(std::move(Picture)) {
    setObjectName(QStringLiteral("FieldImageDialog"));
    setWindowTitle(QStringLiteral("Поле с картинки"));
    // The dialog is made with new and deletes itself when closed, so a pointer to it must not be
    // kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);

    // Set before the first reading and left in FOptions for the later ones, because the preview is
    // made from FReading.Straightened.
    FOptions.KeepStraightened = true;
    if (DecodeError.isEmpty())
        FReading = robot::fieldimage::ReadField(FPicture, FOptions);
    else
        FReading.Error = DecodeError.toStdString();
    // Kept apart from FReading, which each later reading replaces. The numbers reported by the
    // frame widget are indexes into this list, so it has to stay the same while the dialog is
    // open.
    FFields = FReading.Fields;

    auto* all = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    all->addLayout(pictures, 1);
    if (FPicture.Width > 0 && FPicture.Height > 0) {
        FrameView = new TFieldImageFrame(this, QtImageOf(FPicture));
        FrameView->OnCornersMoved = [this](const TCorners& c) { ReadInside(c); };
        FrameView->OnFieldClicked = [this](int i) { ReadFieldNumber(i); };
        pictures->addWidget(FrameView, 1);
    }
    // The preview is created here or not at all. If the first reading finds no field, Preview
    // stays null even when a dragged corner later succeeds, which is why Read and ToggleSide test
    // it.
    if (FReading.Found) {
        Preview = new TFieldImagePreview(this, QtImageOf(FReading.Straightened), FReading);
        Preview->OnSideClicked = [this](int side) { ToggleSide(side); };
        pictures->addWidget(Preview, 1);
    }
    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("FieldImageSummary"));
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    all->addWidget(SummaryLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    all->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (FrameView) {
        // Without a field found the frame starts a tenth in from the picture's edges.
        const double w = FPicture.Width - 1, h = FPicture.Height - 1;
        // With a picture 801 x 601 the starting frame runs from 80 to 720 across and from 60 to
        // 540 down, leaving its handles within reach. A current index of -1 matches no field, so
        // any frames in the list are drawn dashed and can be clicked.
        FrameView->SetFrames(FReading.Found ? FReading.Corners
                                            : TCorners{TPoint{0.1 * w, 0.1 * h},
                                                       {0.9 * w, 0.1 * h},
                                                       {0.9 * w, 0.9 * h},
                                                       {0.1 * w, 0.9 * h}},
                             FFields, FReading.Found ? FReading.Field : -1);
    }
    OkButton->setEnabled(FReading.Found);
    ShowSummary();
}

void TFieldImageDialog::ReadInside(const TCorners& Corners) {
    FOptions.CornersGiven = true;
    FOptions.Corners = Corners;
    // Zero clears a number left by ReadFieldNumber, which stores I + 1. The frame widget isn't
    // updated here, since during a drag it already shows these corners.
    FOptions.Field = 0;
    Read();
}

// Drops corners given by an earlier drag, so that the field is chosen by its number again; index 0
// is passed on as 1. The frame moves to the new field only if the reading succeeds, otherwise the
// former frame and current index stay.
void TFieldImageDialog::ReadFieldNumber(int I) {
    FOptions.CornersGiven = false;
    FOptions.Field = I + 1;
    Read();
    if (FrameView && FReading.Found)
        FrameView->SetFrames(FReading.Corners, FFields, I);
}

// Replaces the whole reading, so walls toggled by hand before this call are lost.
void TFieldImageDialog::Read() {
    FReading = robot::fieldimage::ReadField(FPicture, FOptions);
    if (FReading.Found && Preview)
        Preview->SetPicture(QtImageOf(FReading.Straightened));
    // Needed after a failed reading as well: SetPicture is skipped then, and without this repaint
    // the old marks would stay on the screen.
    if (Preview)
        Preview->update();
    OkButton->setEnabled(FReading.Found);
    ShowSummary();
}

void TFieldImageDialog::ToggleSide(int Side) {
    auto& s = FReading.Sides.at(static_cast<std::size_t>(Side));
    s.IsWall = !s.IsWall;
    // Any click settles the doubt, whichever way the wall ends up, and a second click turns the
    // wall back without bringing the doubt back. Both the flag, which draws the square, and the
    // matching entries in Doubts, which fill the summary, must go together. Doubts of other kinds
    // remain.
    if (s.Doubtful) {
        s.Doubtful = false;
        std::erase_if(FReading.Doubts, [&](const TDoubt& d) {
            return d.What == TDoubtKind::dkWall && d.Where == s.Wall;
        });
    }
    ShowSummary();
    if (Preview)
        Preview->update();
}

// Built from the IsWall flags on each call, so toggles count at once, in the summary as well as in
// the task.
QStringList TFieldImageDialog::Walls() const {
    QStringList walls;
    for (const auto& s : FReading.Sides)
        if (s.IsWall)
            walls << QString::fromStdString(s.Wall);
    return walls;
}

void TFieldImageDialog::ShowSummary() {
    if (!FReading.Found) {
        SummaryLabel->setText(
            QStringLiteral("Поле не прочитано: %1.").arg(QString::fromStdString(FReading.Error)));
        return;
    }
    // Each arg fills the lowest marker left, so the order of the calls matters. Walls().size()
    // counts the walls as now chosen, not as first read.
    QString text = QStringLiteral("Поле %1x%2, стенок: %3, цель: %4.")
                       .arg(FReading.W)
                       .arg(FReading.H)
                       .arg(Walls().size())
                       .arg(FReading.Target.empty() ? QStringLiteral("нет")
                                                    : PlaceInLabels(FReading.Target, FReading.H));
    if (!FReading.Doubts.empty()) {
        text += QStringLiteral("\nСомнения (в рамках):");
        for (const TDoubt& d : FReading.Doubts)
            text += QStringLiteral("\n  ") + DoubtText(d, FReading.H);
    }
    text += QStringLiteral("\nЩелчок по стороне клетки ставит или убирает стенку.");
    // The click on another field is mentioned only when the first reading found more than one.
    if (FFields.size() > 1)
        text += QStringLiteral("\nЩелчок по другому полю на картинке слева читает его.");
    SummaryLabel->setText(text);
}

// ---------------------------------------------------------------------------------------------

namespace {

void Open(QWidget* Parent, TTaskModel& Task, TFieldImageDialog* dialog) {
    // Parent is the context object, so the connection ends if it is destroyed. Task is held by
    // reference and must outlive the dialog, because open returns at once and the slot runs later.
    // Closing only schedules the deletion, so the dialog still exists when the slot reads it.
    QObject::connect(dialog, &QDialog::accepted, Parent, [&Task, dialog] {
        Guarded([&Task, dialog] { ApplyFieldImage(Task, *dialog); });
    });
    dialog->open();
}

} // namespace

void OpenFieldImageDialog(QWidget* Parent, TTaskModel& Task, const QImage& Picture) {
    Open(Parent, Task, new TFieldImageDialog(Parent, FieldImageOf(Picture)));
}

// A failure to open, a file that is too long and a failed decoding all still open the dialog, with
// the reason as its text, so the user gets the answer in the same place as a failed reading.
void OpenFieldImageFile(QWidget* Parent, TTaskModel& Task, const QString& FileName) {
    QString error;
    TImage picture;
    QFile file(FileName);
    const QString name = QFileInfo(FileName).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("не удаётся открыть %1").arg(name);
    } else if (file.size() > static_cast<qint64>(64) << 20) {
        // The limit is 64 * 1048576 = 67108864 bytes; a file of exactly that size still passes. It
        // is tested before readAll so that a huge file isn't loaded into memory.
        error = QStringLiteral("%1 длиннее 64 МБ").arg(name);
    } else {
        const QByteArray bytes = file.readAll();
        // The file name is put before the decoder's message, so error is not empty after a failure
        // even if the message is. The dialog's constructor tells failure from success by that.
        std::string message;
        if (!robot::fieldimage::DecodeImage(std::string_view(bytes.constData(), bytes.size()),
                                            picture, message))
            error = name + QStringLiteral(": ") + QString::fromStdString(message);
    }
    Open(Parent, Task, new TFieldImageDialog(Parent, std::move(picture), error));
}

QStringList DroppedPictures(const QList<QUrl>& Urls) {
    QStringList files;
    for (const QUrl& url : Urls) {
        if (!url.isLocalFile())
            continue;
        // The part after the last dot decides, in lower case, so "Field.PNG" passes. The content
        // isn't examined here; that is left to decoding. Order and repeated names are kept.
        const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
        if (suffix == QStringLiteral("png") || suffix == QStringLiteral("jpg") ||
            suffix == QStringLiteral("jpeg") || suffix == QStringLiteral("webp") ||
            suffix == QStringLiteral("bmp"))
            files << url.toLocalFile();
    }
    return files;
}

void ApplyFieldImage(TTaskModel& Task, const TFieldImageDialog& Dialog) {
    const TFieldReading& r = Dialog.Reading();
    if (!r.Found)
        return;
    {
        // The inner block ends the edit before Opened is called. The size goes in first, since the
        // walls and the target are addresses on a field of that size. Without a target in the
        // reading, SetTarget isn't called; "c4" would be passed as column 'c' and row 4.
        TTaskEdit edit(Task);
        Task.SetSize(r.W, r.H);
        Task.SetWalls(Dialog.Walls());
        if (!r.Target.empty())
            Task.SetTarget(static_cast<char16_t>(r.Target[0]), r.Target[1] - '0');
    }
    Task.Opened();
}
