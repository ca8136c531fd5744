#include "AnalysisLayer.h"

#include "Application.h"
#include "FieldGeometry.h"
#include "OutcomePicture.h"
#include "Unit1.h"
#include "robot_labels.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextLayout>
#include <QTimer>

namespace {

QString ToQString(const robot::Text& s) {
    return QString::fromStdU16String(s);
}

// Text in at most two lines of Width pixels, broken at spaces; a rest that does not fit the
// second line ends with "…".
QString TwoLines(const QString& Text, const QFont& Font, int Width) {
    QTextLayout layout(Text, Font);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(Width);
        if (lines.size() == 1) {
            lines << QFontMetrics(Font).elidedText(Text.mid(line.textStart()).trimmed(),
                                                   Qt::ElideRight, Width);
            break;
        }
        lines << Text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

constexpr int OneLinePanel = 25; // the bottom panel as designed
constexpr int SecondLine = 15;   // what a second line of its text takes
constexpr int KeyGap = 4;        // between the labels under the field and the key

// Ctrl+R, also with a Russian layout, where the key reads as К.
bool IsToggleKey(const QKeyEvent& Key) {
    const auto mods = Key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier |
                                         Qt::MetaModifier);
    return mods == Qt::ControlModifier && (Key.key() == Qt::Key_R || Key.key() == 0x041A);
}

} // namespace

TAnalysisLayer::TAnalysisLayer(TMainForm& Form) : FForm(Form) {
    FCheckBox = new QCheckBox(QStringLiteral("Разбор"), Form.Panel2);
    FCheckBox->setObjectName(QStringLiteral("AnalysisBox"));
    FCheckBox->setFont(Form.Label4->font());
    FCheckBox->setToolTip(
        QStringLiteral("Показать, что делает робот из каждой клетки и почему она подходит или "
                       "нет (Ctrl+R)"));
    // Reached with Tab after the solve button, with the mouse or with Ctrl+R; a click leaves
    // the focus where it is.
    FCheckBox->setFocusPolicy(Qt::TabFocus);
    FCheckBox->setChecked(false);
    FCheckBox->show();
    FNotice = Form.Label4->text();
    Form.Label4->setTextFormat(Qt::PlainText); // a sentence is never read as markup
    connect(FCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { Toggled(); }); });
    Form.Field->setMouseTracking(true);
    Form.Field->installEventFilter(this);
    Form.Panel2->installEventFilter(this);
    Form.Label4->installEventFilter(this);
    qApp->installEventFilter(this);
    PlaceCheckBox();
}

TAnalysisLayer::~TAnalysisLayer() {
    qApp->removeEventFilter(this);
}

bool TAnalysisLayer::IsOn() const {
    return FCheckBox->isChecked();
}

TAnalysisLayer::TSnapshot TAnalysisLayer::Current() const {
    return {FForm.Results,
            FForm.WallTexts(),
            FForm.WSpinEdit->Value(),
            FForm.HSpinEdit->Value(),
            FForm.TargetCol,
            FForm.TargetRow,
            FForm.Is2013};
}

void TAnalysisLayer::Clear() {
    FOutcomes.reset();
    FHoverCell.clear();
    ShowNotice();
}

void TAnalysisLayer::SolveRunEnded() {
    if (!IsOn())
        return;
    FOutcomes = robot::AnalyseField(FForm.Engine);
    FSnapshot = Current();
    FForm.DrawField();
}

const robot::TFieldAnalysis* TAnalysisLayer::Outcomes() const {
    if (!IsOn() || !FOutcomes || !(Current() == FSnapshot))
        return nullptr;
    return &*FOutcomes;
}

const robot::TCellOutcome* TAnalysisLayer::OutcomeAt(const QString& Cell) const {
    const robot::TFieldAnalysis* a = Outcomes();
    if (!a || Cell.size() != 2)
        return nullptr;
    for (const robot::TCellOutcome& o : a->Cells)
        if (ToQString(robot::CellAddress(o.StartCol, o.StartRow)) == Cell)
            return &o;
    return nullptr;
}

QString TAnalysisLayer::HoverText() const {
    const robot::TCellOutcome* o = OutcomeAt(FHoverCell);
    if (!o)
        return QString();
    const int H = FSnapshot.H;
    return ToQString(robot::CellLabel(o->StartCol, o->StartRow, H) + u": " +
                     robot::DescribeOutcomeInLabels(*o, FSnapshot.Is2013, H));
}

void TAnalysisLayer::SetProgramNotice(const QString& Notice) {
    if (Notice == FProgramNotice)
        return;
    FProgramNotice = Notice;
    FitPanel();
    ShowNotice();
}

int TAnalysisLayer::BottomPanelHeight() const {
    return IsOn() || !FProgramNotice.isEmpty() ? OneLinePanel + SecondLine : OneLinePanel;
}

void TAnalysisLayer::DrawCells(TCanvas& Canvas) {
    const robot::TFieldAnalysis* a = Outcomes();
    if (!a) {
        if (FOutcomes && IsOn())
            Clear(); // the task changed under them
        return;
    }
    OutcomePicture::DrawFills(Canvas, *a, FSnapshot.H);
}

void TAnalysisLayer::DrawHoverPath(TCanvas& Canvas) {
    if (const robot::TCellOutcome* o = OutcomeAt(FHoverCell))
        OutcomePicture::DrawOutcomePath(Canvas, *o, FSnapshot.H);
}

int TAnalysisLayer::KeyRoom(int Width) const {
    if (!IsOn())
        return 0;
    return KeyGap + OutcomePicture::KeySize(Width - FieldGeometry::Margin).height();
}

void TAnalysisLayer::DrawKey(TCanvas& Canvas, QSize Picture) {
    const int room = KeyRoom(Picture.width());
    if (room == 0)
        return;
    OutcomePicture::DrawKey(Canvas, FieldGeometry::Margin, Picture.height() - room + KeyGap,
                            Picture.width() - FieldGeometry::Margin);
}

void TAnalysisLayer::Toggled() {
    FHoverCell.clear();
    FitPanel();
    FForm.ResizePicture(); // room for the key, or none
    ShowNotice();
}

void TAnalysisLayer::SetHover(const QString& Cell) {
    const QString cell = OutcomeAt(Cell) ? Cell : QString();
    if (cell == FHoverCell)
        return;
    FHoverCell = cell;
    ShowNotice();
    FForm.DrawField();
}

void TAnalysisLayer::ShowNotice() {
    QLabel* label = FForm.Label4;
    const QString hover = HoverText();
    const QString text = !hover.isEmpty()            ? hover
                         : !FProgramNotice.isEmpty() ? FProgramNotice
                                                     : FNotice;
    if (BottomPanelHeight() == OneLinePanel) {
        label->setText(text); // the panel as designed
        label->setToolTip(QString());
    } else {
        // Up to two lines left of the check box; the whole text in the hint.
        const int room = FCheckBox->x() - label->x() - 6;
        label->setText(TwoLines(text, label->font(), std::max(room, 1)));
        label->setToolTip(text == FNotice ? QString() : text);
    }
    label->adjustSize();
}

void TAnalysisLayer::FitPanel() {
    const int height = BottomPanelHeight();
    if (FForm.BottomPanelHeight == height)
        return;
    FForm.BottomPanelHeight = height;
    if (height > OneLinePanel) {
        // The left half keeps every control above the taller panel: the window grows where
        // it has not the room.
        const int need = TMainForm::DesignClientHeight - OneLinePanel + height;
        FGrown = std::max(0, need - FForm.height());
        if (FGrown > 0)
            FForm.resize(FForm.width(), FForm.height() + FGrown);
    } else if (FGrown > 0) {
        FForm.resize(FForm.width(), FForm.height() - FGrown);
        FGrown = 0;
    }
    FForm.Realign();
    PlaceCheckBox();
}

void TAnalysisLayer::PlaceCheckBox() {
    FCheckBox->adjustSize();
    const QWidget* panel = FForm.Panel2;
    FCheckBox->move(std::max(0, panel->width() - FCheckBox->width() - 8),
                    std::max(0, (OneLinePanel - FCheckBox->height()) / 2));
}

bool TAnalysisLayer::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (!Watched->isWidgetType() || static_cast<QWidget*>(Watched)->window() != &FForm ||
            !IsToggleKey(*key))
            return false;
        // The window's own key: the editor never sees it.
        if (!key->isAutoRepeat())
            FCheckBox->toggle();
        return true;
    }
    case QEvent::MouseMove:
        if (Watched == FForm.Field) {
            const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
            Guarded([&] { SetHover(FForm.CellAt(p.x(), p.y())); });
        }
        return false;
    case QEvent::Enter:
        if (Watched == FForm.Label4)
            FOverLine = true;
        return false;
    case QEvent::Leave:
        if (Watched == FForm.Field) {
            // Onto the bottom line the sentence stays, for its hint; the line's Enter comes
            // right after this Leave.
            QTimer::singleShot(0, this, [this] {
                Guarded([this] {
                    if (!FOverLine && !FForm.Field->underMouse())
                        SetHover(QString());
                });
            });
        } else if (Watched == FForm.Label4) {
            FOverLine = false;
            Guarded([&] { SetHover(QString()); });
        }
        return false;
    case QEvent::Resize:
        if (Watched == FForm.Panel2) {
            PlaceCheckBox();
            ShowNotice();
        }
        return false;
    default:
        return false;
    }
}
