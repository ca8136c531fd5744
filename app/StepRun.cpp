#include "StepRun.h"

#include "Application.h"
#include "Controls.h"
#include "KeyTable.h"
#include "OutcomePicture.h"
#include "Settings.h"
#include "TextConvert.h"
#include "qxMemo.h"
#include "robot_labels.h"
#include "robot_task.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString SpeedKey = QStringLiteral("StepRun/Speed");
constexpr int DefaultSpeed = 5;
// The run's strip: the bottom panel and one line of text above it.
constexpr int StripHeight = 50;
constexpr int SecondTextLine = 15; // what a second line of the sentence takes
// The robot figure: an orange disc with two eyes, on the cell's centre.
constexpr TColor clRobot = 0x0000A5FF;
constexpr int RobotRadius = 11;

// The steady clock of the animation, in milliseconds.
double SteadyMs() {
    // Shared by all callers and started by the first, so a reading means something only as a
    // difference from another.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

TStepRun::TStepRun(TTaskModel& Task, TFieldView& View, QWidget* Panel, TqxCustomMemo* Editor,
                   std::array<std::pair<QWidget*, QWidget*>, 4> Pairs, TKeyTable& Keys)
    : FTask(Task), FView(View), FPanel(Panel), FEditor(Editor), FPairs(Pairs) {
    Clock = SteadyMs;
    CreateControls(Panel);
    FTimer = new QTimer(this);
    // A frame at the screen's rate; the time a frame stands for comes from the clock.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    FTimer->setInterval(std::max(1, static_cast<int>(std::lround(1000 / rate))));
    connect(FTimer, &QTimer::timeout, this, [this] { Guarded([this] { Tick(); }); });

    FLayers.AboveMarks = [this](TCanvas& c) { DrawPath(c); };
    FLayers.OnTop = [this](TCanvas& c) { DrawRobot(c); };
    FView.AddLayers(&FLayers);
    FObserver = Task.Observe([this](TTaskChanges) {
        // Whatever changes, the run no longer shows this task.
        if (Running())
            Stop();
    });
    View.FieldWidget()->setMouseTracking(true);
    // The field's mouse and the panel's place come through here.
    qApp->installEventFilter(this);
    // F8 steps a run, or starts one paused from the cell under the mouse; held, it steps on.
    Keys.Add(
        QStringLiteral("Шаг робота; без шагов — начать с клетки под указателем или курсором поля"),
        {QKeySequence(Qt::Key_F8)},
        [this] {
            // From the field's keyboard cursor while the field has the focus, else from the
            // cell under the mouse.
            const QString focusCell = FocusCell ? FocusCell() : QString();
            const QString cell = focusCell.isEmpty() ? FHoverCell : focusCell;
            if (Running())
                Step();
            else if (!cell.isEmpty() && Start(cell[0].unicode(), cell.mid(1).toInt(), false))
                Step();
        },
        TKeyTable::kfRepeats | TKeyTable::kfAnyModifiers);
    Keys.Add(
        QStringLiteral("Стоп: закончить шаги"), {QKeySequence(Qt::Key_Escape)}, [this] { Stop(); },
        TKeyTable::kfRepeats | TKeyTable::kfAnyModifiers, nullptr, [this] { return Running(); });
    Keys.Add(
        QStringLiteral("Пуск/Пауза шагов (на поле)"), {QKeySequence(Qt::Key_Space)},
        [this] { PlayPause(); }, TKeyTable::kfRepeats, View.FieldWidget(),
        [this] { return Running(); });
}

TStepRun::~TStepRun() {
    qApp->removeEventFilter(this);
    FTask.StopObserving(FObserver);
    FView.RemoveLayers(&FLayers);
}

void TStepRun::CreateControls(QWidget* Panel) {
    FControls = new QWidget(Panel->parentWidget());
    FControls->setObjectName(QStringLiteral("StepRunControls"));
    FControls->setAutoFillBackground(true);
    // In the font of the panel's own notice.
    const auto* notice = Panel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    FControls->setFont(notice ? notice->font() : Panel->font());
    auto* rows = new QVBoxLayout(FControls);
    rows->setContentsMargins(8, 2, 4, 1);
    rows->setSpacing(1);
    FText = new QLabel(FControls);
    FText->setObjectName(QStringLiteral("StepRunText"));
    FText->setTextFormat(Qt::PlainText);
    rows->addWidget(FText);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(3);
    rows->addLayout(buttons);
    auto button = [&](const QString& Text, const QString& Hint) {
        auto* b = new QPushButton(Text, FControls);
        b->setToolTip(Hint);
        // Reached with Tab as well as with the keys named in the hints; a click leaves the
        // focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        b->setFixedHeight(22);
        buttons->addWidget(b);
        return b;
    };
    FStepButton = button(QStringLiteral("Шаг"), QStringLiteral("Один шаг программы (F8)"));
    FPlayButton = button(QStringLiteral("Пуск/Пауза"),
                         QStringLiteral("Идти дальше или остановиться (пробел на поле)"));
    FStopButton = button(QStringLiteral("Стоп"), QStringLiteral("Закончить просмотр (Esc)"));
    FSpeed = new QSlider(Qt::Horizontal, FControls);
    FSpeed->setRange(TStepPlayer::MinSpeed, TStepPlayer::MaxSpeed);
    FSpeed->setFocusPolicy(Qt::TabFocus);
    FSpeed->setAccessibleName(QStringLiteral("Скорость"));
    FSpeed->setValue(std::clamp(ProgramSettings().value(SpeedKey, DefaultSpeed).toInt(),
                                TStepPlayer::MinSpeed, TStepPlayer::MaxSpeed));
    FSpeed->setToolTip(QStringLiteral("Скорость: %1 шагов в секунду").arg(FSpeed->value()));
    buttons->addWidget(FSpeed, 1);
    connect(FStepButton, &QPushButton::clicked, this, [this] { Guarded([this] { Step(); }); });
    connect(FPlayButton, &QPushButton::clicked, this, [this] { Guarded([this] { PlayPause(); }); });
    connect(FStopButton, &QPushButton::clicked, this, [this] { Guarded([this] { Stop(); }); });
    connect(FSpeed, &QSlider::valueChanged, this,
            [this](int v) { Guarded([this, v] { SetSpeed(v); }); });
    FControls->hide();

    FPairFrame = new QFrame(FPairs[0].first ? FPairs[0].first->parentWidget() : Panel);
    FPairFrame->setObjectName(QStringLiteral("StepRunPair"));
    FPairFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    FPairFrame->setLineWidth(2);
    QPalette pal = FPairFrame->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    FPairFrame->setPalette(pal);
    FPairFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    FPairFrame->hide();
}

void TStepRun::PlaceControls() {
    const QRect p = FPanel->geometry();
    // A sentence of two lines takes one line more, upwards.
    const int height = StripHeight + (FTwoLines ? SecondTextLine : 0);
    FControls->setGeometry(p.x(), p.bottom() + 1 - height, p.width(), height);
    FControls->raise();
}

void TStepRun::SetSpeed(int Speed) {
    ProgramSettings().setValue(SpeedKey, Speed);
    FSpeed->setToolTip(QStringLiteral("Скорость: %1 шагов в секунду").arg(Speed));
    if (FPlayer)
        FPlayer->SetSpeed(Speed);
}

bool TStepRun::Start(char16_t Col, int Row, bool Play) {
    if (MayStart && !MayStart())
        return false;
    Stop();
    // The solve run's set-up, on an engine of its own: the task stays as it is.
    robot::TRobotEngine engine;
    const bool is2013 = FTask.Is2013();
    const robot::TProblem problem = robot::ProblemOf(FTask.Value());
    try {
        robot::PrepareProblem(engine, problem);
    } catch (const robot::ESyntaxError& e) {
        if (OnSyntaxError)
            OnSyntaxError(e);
        return false;
    }
    FPlayer = std::make_unique<TStepPlayer>(engine, Col, Row);
    FPlayer->SetSpeed(FSpeed->value());
    FPlayer->SetPlaying(Play);
    FIs2013 = is2013;
    FH = problem.H;
    PlaceControls();
    FControls->show();
    // Space reaches the field while the run is on.
    QWidget* field = FView.FieldWidget();
    FFieldFocus = field->focusPolicy();
    field->setFocusPolicy(static_cast<Qt::FocusPolicy>(FFieldFocus | Qt::ClickFocus));
    field->setFocus();
    FLastTick = Clock();
    FTimer->start();
    Show();
    return true;
}

// Without a run this returns at once, so callers need not check. The player goes before the
// redraw: the layers find FPlayer null and leave the picture without path and robot.
void TStepRun::Stop() {
    if (!FPlayer)
        return;
    FTimer->stop();
    FPlayer.reset();
    FControls->hide();
    FPairFrame->hide();
    if (FEditor)
        FEditor->SetLitLine(-1);
    FView.FieldWidget()->setFocusPolicy(FFieldFocus);
    FView.Redraw();
}

// Pauses, then takes a step even if the shown one is still gliding; the robot then goes on from
// the cell that glide was heading for.
void TStepRun::Step() {
    if (!FPlayer)
        return;
    FPlayer->SetPlaying(false);
    FPlayer->StepOnce();
    Resume();
}

void TStepRun::PlayPause() {
    if (!FPlayer)
        return;
    FPlayer->SetPlaying(!FPlayer->Playing());
    Resume();
}

// The clock is read anew because Tick may have stopped the timer long ago. Otherwise ten idle
// seconds would arrive as one frame and, at 5 steps a second, play some 50 steps at once.
void TStepRun::Resume() {
    FLastTick = Clock();
    FTimer->start();
    Show();
}

void TStepRun::Tick() {
    if (!FPlayer)
        return;
    const double now = Clock();
    // A clock that steps back counts as no time passed, so the phase never runs backwards.
    const double passed = std::max(0.0, now - FLastTick);
    FLastTick = now;
    const bool wasFinished = FPlayer->Finished();
    if (FPlayer->Advance(passed) || FPlayer->Finished() != wasFinished)
        Show();
    // No frames while nothing moves; a step or play asked for starts them again.
    if (FPlayer->Idle())
        FTimer->stop();
}

// Needs a run: ShowLine and FullText use FPlayer without a check. Redraw comes last and calls
// DrawPath and DrawRobot through the layers.
void TStepRun::Show() {
    ShowLine();
    ShowText();
    // Keeps the button pressed in while playing, and lets it up when the run pauses or ends by
    // itself.
    FPlayButton->setDown(FPlayer->Playing());
    FView.Redraw();
}

void TStepRun::ShowLine() {
    const robot::TRobotStep* s = FPlayer->Current();
    const int line = s && !FPlayer->Finished() ? s->Line - 1 : -1;
    if (FIs2013) {
        if (FEditor)
            FEditor->SetLitLine(line);
        return;
    }
    if (line < 0 || line >= static_cast<int>(FPairs.size()) || !FPairs[line].first) {
        FPairFrame->hide();
        return;
    }
    // One frame round both widgets of the pair. It reaches 3 pixels beyond them, so its 2-pixel
    // line leaves a pixel free.
    const QRect r = FPairs[line].first->geometry().united(FPairs[line].second->geometry());
    FPairFrame->setGeometry(r.adjusted(-3, -3, 3, 3));
    FPairFrame->show();
    FPairFrame->raise();
}

// The end is asked about first, because Current() still gives the last step after the run is over.
QString TStepRun::FullText() const {
    if (FPlayer->Finished())
        return ToQString(robot::CellLabel(FPlayer->StartCol(), FPlayer->StartRow(), FH) + u": " +
                         robot::DescribeOutcomeInLabels(FPlayer->Outcome(), FIs2013, FH));
    if (const robot::TRobotStep* s = FPlayer->Current())
        return ToQString(robot::DescribeStep(*s, FH));
    return QStringLiteral("Начало: ") +
           ToQString(robot::CellLabel(FPlayer->StartCol(), FPlayer->StartRow(), FH));
}

void TStepRun::ShowText() {
    const QString full = FullText();
    const int room = std::max(10, FControls->width() - 14);
    // The whole sentence where two lines hold it; cut with "…" only beyond the second.
    const QString shown = TwoLines(full, FText->font(), room, room);
    const bool two = shown.contains(QLatin1Char('\n'));
    if (two != FTwoLines) {
        FTwoLines = two;
        PlaceControls();
    }
    FText->setText(shown);
    FText->setToolTip(full);
}

void TStepRun::DrawPath(TCanvas& Canvas) const {
    if (!FPlayer)
        return;
    if (FPlayer->Finished() && FPlayer->Outcome().Kind == robot::okLoops) {
        // The path up to the round and the round itself, as the analysis draws a loop.
        OutcomePicture::DrawOutcomePath(Canvas, FPlayer->Outcome(), FH);
        return;
    }
    // The cells walked, then on to where the robot stands now, as a path of the 2011 page.
    Canvas.Brush.Style = bsClear;
    Canvas.Pen = {clBlue, 1, psSolid};
    const auto& walked = FPlayer->Walked();
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const QPoint c = FieldGeometry::CellCenter(walked[i].Col, walked[i].Row, FH);
        if (i == 0)
            Canvas.MoveTo(c.x(), c.y());
        else
            Canvas.LineTo(c.x(), c.y());
    }
    const TStepPlayer::TPosition at = FPlayer->RobotAt();
    const QPoint robot = FieldGeometry::CellCenter(at.Col, at.Row, FH);
    Canvas.LineTo(robot.x(), robot.y());
}

void TStepRun::DrawRobot(TCanvas& Canvas) const {
    if (!FPlayer)
        return;
    const robot::TRobotStep* s = FPlayer->Current();
    if (s && s->Broke) {
        // The wall (or the border) the robot ran into, in red over the black.
        const FieldGeometry::TSide side = FieldGeometry::CellSide(s->Col, s->Row, FH, s->Letter);
        Canvas.Pen = {clRed, 3, psSolid};
        Canvas.MoveTo(side.From.x(), side.From.y());
        Canvas.LineTo(side.To.x(), side.To.y());
    }
    const TStepPlayer::TPosition at = FPlayer->RobotAt();
    const QPoint centre = FieldGeometry::CellCenter(at.Col, at.Row, FH);
    const int x = centre.x(), y = centre.y();
    Canvas.Pen = {clBlack, 1, psSolid};
    Canvas.Brush = {clRobot, bsSolid};
    Canvas.Ellipse(x - RobotRadius, y - RobotRadius, x + RobotRadius + 1, y + RobotRadius + 1);
    Canvas.Brush = {clBlack, bsSolid};
    Canvas.Pen.Style = psClear;
    Canvas.Rectangle(x - 5, y - 4, x - 1, y);
    Canvas.Rectangle(x + 2, y - 4, x + 6, y);
}

bool TStepRun::eventFilter(QObject* Watched, QEvent* Event) {
    QWidget* field = FView.FieldWidget();
    const QEvent::Type type = Event->type();
    if (Watched == FPanel && (type == QEvent::Resize || type == QEvent::Move)) {
        if (Running()) {
            PlaceControls();
            ShowText();
        }
        return false;
    }
    if (Watched == field && (type == QEvent::MouseMove || type == QEvent::Leave ||
                             type == QEvent::MouseButtonRelease)) {
        if (type == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
            FHoverCell = FView.CellAt(p);
        } else if (type == QEvent::Leave) {
            FHoverCell.clear();
        } else if (type == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(Event);
            const QPoint p = m->position().toPoint();
            const QString cell = FView.CellAt(p);
            // Shift alone on a cell, not on a grid line, where the click toggles a wall.
            if (m->button() == Qt::LeftButton && m->modifiers() == Qt::ShiftModifier &&
                !cell.isEmpty() &&
                FieldGeometry::LineAt(p.x(), p.y(), FTask.W(), FTask.H()).Kind == 0)
                Guarded([&] { Start(cell[0].unicode(), cell.mid(1).toInt(), true); });
        }
        return false;
    }
    return false;
}
