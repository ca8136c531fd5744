#include "AnalysisLayer.h"

#include "Application.h"
#include "Controls.h"
#include "FieldGeometry.h"
#include "FieldView.h"
#include "KeyTable.h"
#include "OutcomePicture.h"
#include "SolveRun.h"
#include "TaskModel.h"
#include "TextConvert.h"
#include "robot_labels.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTextLayout>
#include <QTimer>

namespace {

constexpr int OneLinePanel = 25; // the bottom panel as designed
constexpr int SecondLine = 15;   // what a second line of its text takes
constexpr int KeyGap = 4;        // between the labels under the field and the key

} // namespace

TAnalysisLayer::TAnalysisLayer(TTaskModel& Task, TSolveRun& Solver, TFieldView& View,
                               QWidget* Panel, QLabel* Notice, TKeyTable& Keys)
    : FTask(Task), FSolver(Solver), FView(View), FPanel(Panel), FNoticeLabel(Notice) {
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
    Notice->setTextFormat(Qt::PlainText); // a sentence is never read as markup
    Notice->installEventFilter(this);
    connect(FCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { Toggled(); }); });
    QWidget* field = View.FieldWidget();
    field->setMouseTracking(true);
    field->installEventFilter(this);
    Panel->installEventFilter(this);
    // Ctrl+R, also with a Russian layout, where the key reads as К; a held key toggles once.
    Keys.Add(QStringLiteral("Разбор: включить или выключить"),
             {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::CTRL | Qt::Key(0x041A))},
             [this] { FCheckBox->toggle(); });
    PlaceCheckBox();
    // The fills beneath the marked cells, the path under the mouse above them.
    FLayers.Beneath = [this](TCanvas& c) { DrawCells(c); };
    FLayers.AboveMarks = [this](TCanvas& c) { DrawHoverPath(c); };
    FLayers.RoomBelow = [this](int Width) { return KeyRoom(Width); };
    FLayers.Below = [this](TCanvas& c, int Top, int Width) { DrawKey(c, Top, Width); };
    View.AddLayers(&FLayers);
    FObserver = Task.Observe([this](TTaskChanges What) { TaskChanged(What); });
}

TAnalysisLayer::~TAnalysisLayer() {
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
    FOutcomes = robot::AnalyseField(FSolver.Engine());
    FIs2013 = FTask.Is2013();
    FH = FTask.H();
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
    return ToQString(robot::CellLabel(o->StartCol, o->StartRow, FH) + u": " +
                     robot::DescribeOutcomeInLabels(*o, FIs2013, FH));
}

void TAnalysisLayer::SetProgramNotice(const QString& Notice) {
    if (Notice == FProgramNotice)
        return;
    FProgramNotice = Notice;
    FitPanel();
    ShowNotice();
}

int TAnalysisLayer::PanelHeight() const {
    return IsOn() || !FProgramNotice.isEmpty() ? OneLinePanel + SecondLine : OneLinePanel;
}

void TAnalysisLayer::DrawCells(TCanvas& Canvas) {
    if (const robot::TFieldAnalysis* a = Outcomes())
        OutcomePicture::DrawFills(Canvas, *a, FH);
}

void TAnalysisLayer::DrawHoverPath(TCanvas& Canvas) {
    if (const robot::TCellOutcome* o = OutcomeAt(FHoverCell))
        OutcomePicture::DrawOutcomePath(Canvas, *o, FH);
}

int TAnalysisLayer::KeyRoom(int Width) const {
    if (!IsOn())
        return 0;
    return KeyGap + OutcomePicture::KeySize(Width - FieldGeometry::Margin).height();
}

void TAnalysisLayer::DrawKey(TCanvas& Canvas, int Top, int Width) {
    if (IsOn())
        OutcomePicture::DrawKey(Canvas, FieldGeometry::Margin, Top + KeyGap,
                                Width - FieldGeometry::Margin);
}

void TAnalysisLayer::Toggled() {
    FHoverCell.clear();
    FitPanel();
    ShowNotice();
    FView.Redraw(); // with the room for the key, or without it
}

void TAnalysisLayer::FitPanel() {
    if (OnPanelHeight)
        OnPanelHeight(PanelHeight());
    PlaceCheckBox();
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
    const QString hover = HoverText();
    const QString text = !hover.isEmpty()            ? hover
                         : !FProgramNotice.isEmpty() ? FProgramNotice
                                                     : FNotice;
    if (PanelHeight() == OneLinePanel) {
        label->setText(text); // the panel as designed
        label->setToolTip(QString());
    } else {
        // Two lines, the first left of the check box, the second under it across the panel;
        // the whole text in the hint.
        const int first = FCheckBox->x() - label->x() - 6;
        const int second = FPanel->width() - 2 * label->x();
        label->setText(TwoLines(text, label->font(), std::max(first, 1), std::max(second, 1)));
        label->setToolTip(text == FNotice ? QString() : text);
    }
    label->adjustSize();
}

void TAnalysisLayer::PlaceCheckBox() {
    FCheckBox->adjustSize();
    const QWidget* panel = FPanel;
    // On the first line, where it is in the one-line panel.
    FCheckBox->move(std::max(0, panel->width() - FCheckBox->width() - 8),
                    std::max(0, (OneLinePanel - FCheckBox->height()) / 2));
}

bool TAnalysisLayer::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::MouseMove:
        if (Watched == FView.FieldWidget()) {
            const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
            Guarded([&] { SetHover(FView.CellAt(p)); });
        }
        return false;
    case QEvent::Enter:
        if (Watched == FNoticeLabel)
            FOverLine = true;
        return false;
    case QEvent::Leave:
        if (Watched == FView.FieldWidget()) {
            // Onto the notice line the sentence stays, for its hint: the line's Enter comes
            // right after this Leave.
            QTimer::singleShot(0, this, [this] {
                Guarded([this] {
                    if (!FOverLine && !FView.FieldWidget()->underMouse())
                        SetHover(QString());
                });
            });
        } else if (Watched == FNoticeLabel) {
            FOverLine = false;
            Guarded([&] { SetHover(QString()); });
        }
        return false;
    case QEvent::Resize:
        if (Watched == FPanel) {
            PlaceCheckBox();
            ShowNotice();
        }
        return false;
    default:
        return false;
    }
}
