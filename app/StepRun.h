#pragma once
// The step run: the robot program watched from one start cell, entry by entry. A Shift+click
// on a cell of the field (or F8 with the mouse over a cell, or on the field's cursor cell) starts
// it; the bottom of the window then holds the run's line of text and its controls: "Шаг" (F8),
// "Пуск/Пауза" (Space while the field has the focus), "Стоп" (Esc) and the speed (1 to 20 steps a
// second, remembered in the settings). The robot is drawn on the field as a figure gliding from
// cell to cell, with the path walked so far; a move into a wall stops at the wall, marked red. The
// program line being run is lit in the editor (on the 2011 page its pair of lists is framed),
// a test's answer shows in the bottom line, and at the end the outcome's sentence, with a
// loop's round drawn.
//
// Reads the task (field, form, program) when a run starts and works on a copy; any change of
// the task stops the run. Changes nothing of the task. Draws through the field view's layers;
// with no run the picture, the editor and the window are exactly as without it.
#include "FieldView.h"
#include "StepPlayer.h"
#include "TaskModel.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <utility>

class QFrame;
class TKeyTable;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class TqxCustomMemo;

class TStepRun : public QObject {
public:
    // Panel: the window's bottom panel; the run's controls cover it and the strip above it
    // while a run is on. Editor: the program editor of the 2013 page. Pairs: the four pairs
    // of lists of the 2011 page, side list and move list. Keys gets F8, Esc and Space.
    TStepRun(TTaskModel& Task, TFieldView& View, QWidget* Panel, TqxCustomMemo* Editor,
             std::array<std::pair<QWidget*, QWidget*>, 4> Pairs, TKeyTable& Keys);
    ~TStepRun() override;
    TStepRun(const TStepRun&) = delete;
    TStepRun& operator=(const TStepRun&) = delete;

    // A run from the cell, playing or paused; the one before it ends. False when the program
    // does not compile (OnSyntaxError is told; no run then).
    bool Start(char16_t Col, int Row, bool Play);
    void Stop();
    void Step();      // one step at once, the run paused
    void PlayPause(); // playing or paused, the other way round
    bool Running() const { return FPlayer != nullptr; }
    const TStepPlayer* Player() const { return FPlayer.get(); }

    // The cell F8 starts a run from ahead of the cell under the mouse ("a6"; empty for none):
    // the field's keyboard cursor while the field has the focus.
    std::function<QString()> FocusCell;
    // When set and false, no run starts (while a pupil practises and has not answered yet).
    std::function<bool()> MayStart;
    // The compile error of the program a run was to start with.
    std::function<void(const robot::ESyntaxError&)> OnSyntaxError;
    // Milliseconds of a steady clock; the animation's time. Tests set their own and call Tick.
    std::function<double()> Clock;
    // One frame: the time since the last one passes.
    void Tick();

    // The controls, for the tests.
    QWidget* Controls() const { return FControls; }
    QLabel* TextLabel() const { return FText; }
    QPushButton* StepButton() const { return FStepButton; }
    QPushButton* PlayButton() const { return FPlayButton; }
    QPushButton* StopButton() const { return FStopButton; }
    QSlider* SpeedSlider() const { return FSpeed; }
    QFrame* PairFrame() const { return FPairFrame; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls(QWidget* Panel);
    void PlaceControls();
    void Resume();   // after a step or play asked for: frames from now on, and Show
    void Show();     // the lit line, the text, the picture, after any change of the play
    void ShowText(); // the bottom line
    void ShowLine(); // the lit line or the framed pair
    QString FullText() const;
    void DrawPath(TCanvas& Canvas) const;
    void DrawRobot(TCanvas& Canvas) const;
    void SetSpeed(int Speed);

    TTaskModel& FTask;
    TFieldView& FView;
    QWidget* FPanel;
    TqxCustomMemo* FEditor;
    std::array<std::pair<QWidget*, QWidget*>, 4> FPairs;
    int FObserver = 0;
    FieldPicture::TExtraLayers FLayers;

    std::unique_ptr<TStepPlayer> FPlayer;
    bool FIs2013 = true; // of the run
    int FH = 6;          // of the run
    double FLastTick = 0;
    QTimer* FTimer = nullptr;
    QString FHoverCell; // the cell under the mouse, for F8
    Qt::FocusPolicy FFieldFocus = Qt::NoFocus;

    QWidget* FControls = nullptr;
    QLabel* FText = nullptr;
    bool FTwoLines = false; // the sentence takes two lines
    QPushButton* FStepButton = nullptr;
    QPushButton* FPlayButton = nullptr;
    QPushButton* FStopButton = nullptr;
    QSlider* FSpeed = nullptr;
    QFrame* FPairFrame = nullptr;
};
