#include "AnalysisLayer.h"

#include "Application.h"
#include "FieldView.h"
#include "OutcomePicture.h"
#include "Task.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

QString ToQString(const robot::Text& s) {
    return QString::fromStdU16String(s);
}

// Ctrl+R, also with a Russian layout, where the key reads as К.
bool IsToggleKey(const QKeyEvent& Key) {
    const auto mods = Key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier |
                                         Qt::MetaModifier);
    return mods == Qt::ControlModifier && (Key.key() == Qt::Key_R || Key.key() == 0x041A);
}

} // namespace

TAnalysisLayer::TAnalysisLayer(TTask& Task, TFieldView& View, QWidget* Panel, QLabel* Notice)
    : FTask(Task), FView(View), FPanel(Panel), FNoticeLabel(Notice) {
    FCheckBox = new QCheckBox(QStringLiteral("Разбор"), Panel);
    FCheckBox->setObjectName(QStringLiteral("AnalysisBox"));
    FCheckBox->setFont(Notice->font());
    FCheckBox->setToolTip(
        QStringLiteral("Показать, что делает робот из каждой клетки и почему она подходит или "
                       "нет (Ctrl+R)"));
    // Reached with Tab after the solve button, with the mouse or with Ctrl+R; a click leaves
    // the focus where it is.
    FCheckBox->setFocusPolicy(Qt::TabFocus);
    FCheckBox->setChecked(false);
    FCheckBox->show();
    FNotice = Notice->text();
    connect(FCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { Toggled(); }); });
    QWidget* field = View.FieldWidget();
    field->setMouseTracking(true);
    field->installEventFilter(this);
    Panel->installEventFilter(this);
    qApp->installEventFilter(this);
    PlaceCheckBox();
    // The fills beneath the marked cells, the path under the mouse above them.
    FLayers.Beneath = [this](TCanvas& c) { DrawCells(c); };
    FLayers.AboveMarks = [this](TCanvas& c) { DrawHoverPath(c); };
    View.AddLayers(&FLayers);
    FObserver = Task.Observe([this](TTaskChanges What) { TaskChanged(What); });
}

TAnalysisLayer::~TAnalysisLayer() {
    qApp->removeEventFilter(this);
    FTask.StopObserving(FObserver);
    FView.RemoveLayers(&FLayers);
}

bool TAnalysisLayer::IsOn() const {
    return FCheckBox->isChecked();
}

void TAnalysisLayer::TaskChanged(unsigned What) {
    if (What & tcSolved)
        SolveRunEnded();
    else if (What & ~tcProgram)
        Clear();
}

void TAnalysisLayer::Clear() {
    FOutcomes.reset();
    FHoverCell.clear();
    ShowNotice();
}

void TAnalysisLayer::SolveRunEnded() {
    if (!IsOn())
        return;
    FOutcomes = robot::AnalyseField(FTask.Engine);
    FIs2013 = FTask.Is2013();
    FView.Redraw();
}

const robot::TFieldAnalysis* TAnalysisLayer::Outcomes() const {
    if (!IsOn() || !FOutcomes)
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
    return FHoverCell + QStringLiteral(": ") + ToQString(robot::DescribeOutcome(*o, FIs2013));
}

void TAnalysisLayer::DrawCells(TCanvas& Canvas) {
    const robot::TFieldAnalysis* a = Outcomes();
    if (!a)
        return;
    Canvas.Pen.Style = psClear;
    for (const robot::TCellOutcome& o : a->Cells) {
        const QPoint centre = FView.CellCenter(o.StartCol, o.StartRow);
        const int x = centre.x() - 20, y = centre.y() - 20;
        Canvas.Brush = {OutcomePicture::FillOf(o.Kind), bsSolid};
        Canvas.Rectangle(x, y, x + 41, y + 41);
    }
}

void TAnalysisLayer::DrawHoverPath(TCanvas& Canvas) {
    if (const robot::TCellOutcome* o = OutcomeAt(FHoverCell))
        FieldPicture::DrawPath(Canvas, robot::PathCells(FHoverCell.toStdU16String() + o->Path),
                               FTask.H());
}

void TAnalysisLayer::Toggled() {
    FHoverCell.clear();
    ShowNotice();
    FView.Redraw();
}

void TAnalysisLayer::SetHover(const QString& Cell) {
    const QString cell = OutcomeAt(Cell) ? Cell : QString();
    if (cell == FHoverCell)
        return;
    FHoverCell = cell;
    ShowNotice();
    FView.Redraw();
}

void TAnalysisLayer::ShowNotice() {
    QLabel* label = FNoticeLabel;
    const QString full = HoverText();
    if (full.isEmpty()) {
        label->setText(FNotice);
        label->setToolTip(QString());
    } else {
        // As much as fits left of the check box; the whole sentence in the hint.
        const int room = FCheckBox->x() - label->x() - 6;
        label->setText(label->fontMetrics().elidedText(full, Qt::ElideRight, room));
        label->setToolTip(full);
    }
    label->adjustSize();
}

void TAnalysisLayer::PlaceCheckBox() {
    FCheckBox->adjustSize();
    const QWidget* panel = FPanel;
    FCheckBox->move(std::max(0, panel->width() - FCheckBox->width() - 8),
                    std::max(0, (panel->height() - FCheckBox->height()) / 2));
}

bool TAnalysisLayer::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (!Watched->isWidgetType() ||
            static_cast<QWidget*>(Watched)->window() != FView.FieldWidget()->window() ||
            !IsToggleKey(*key))
            return false;
        // The window's own key: the editor never sees it.
        if (!key->isAutoRepeat())
            FCheckBox->toggle();
        return true;
    }
    case QEvent::MouseMove:
        if (Watched == FView.FieldWidget()) {
            const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
            Guarded([&] { SetHover(FView.CellAt(p)); });
        }
        return false;
    case QEvent::Leave:
        if (Watched == FView.FieldWidget())
            Guarded([&] { SetHover(QString()); });
        return false;
    case QEvent::Resize:
        if (Watched == FPanel)
            PlaceCheckBox();
        return false;
    default:
        return false;
    }
}
