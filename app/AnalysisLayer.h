#pragma once
// "Разбор": the window's view of why each cell does or does not qualify. A check box in the
// bottom panel (Ctrl+R from anywhere in the window) turns it on; while it is on, every solve
// run also computes the outcome of every start cell, and the field picture shows them beneath
// the grid, walls and target: cells that do not qualify filled by the kind of outcome, the
// path of the cell under the mouse with a dot where its run ended, and that cell's sentence in
// the bottom panel's notice. While the box is off nothing is computed and the picture is
// exactly the plain one.
//
// Cells are named as the picture labels them (E1 for e6 on a field 6 rows high), a loop in
// cells and moves ("ходит по кругу A2 → B2 → A2 (2 хода)"), its round drawn as a closed line
// of its own colour; a key to the fills lies under the field while the box is on.
//
// Reads the task (its engine after a solve run) and the field view; changes nothing of the
// task. Its outcomes go with every change of the task but a change of the program alone, so
// the picture never shows outcomes of another field, target, form or run. Draws through the
// view's layers; owns the check box and writes the notice label it is given.
//
// The notice label is the bottom panel's line: the sentence of the cell under the mouse, else
// a notice about the program (SetProgramNotice), else the label's own text. While the box is
// on or a notice is shown the panel wants room for two lines (OnPanelHeight), so a sentence
// wraps instead of being cut; its hint (the whole text) stays while the mouse is on the line.
#include "Canvas.h"
#include "FieldPicture.h"
#include "robot_explain.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QWidget;
class TFieldView;
class TKeyTable;
class TSolveRun;
class TTaskModel;

class TAnalysisLayer : public QObject {
public:
    // Panel: where the check box goes (at its right end); Notice: the label in it whose text
    // the sentence of the cell under the mouse replaces.
    // The outcomes are those of Solver's last run; Keys gets Ctrl+R.
    TAnalysisLayer(TTaskModel& Task, TSolveRun& Solver, TFieldView& View, QWidget* Panel,
                   QLabel* Notice, TKeyTable& Keys);
    ~TAnalysisLayer() override;
    TAnalysisLayer(const TAnalysisLayer&) = delete;
    TAnalysisLayer& operator=(const TAnalysisLayer&) = delete;

    QCheckBox* CheckBox() const { return FCheckBox; }
    bool IsOn() const;

    // Forgets the outcomes (no redraw); done on every change of the task but the program's.
    void Clear();
    // After a solve run that ran its cells (completed or stopped at a run-time error): with
    // the box on, the outcomes of the engine's task, and the picture redrawn. Done when the
    // task announces the end of a run.
    void SolveRunEnded();

    // The outcomes shown, or null when there are none (box off or none computed).
    const robot::TFieldAnalysis* Outcomes() const;
    // The cell whose path is shown ("" when none) and the text of the bottom panel for it.
    const QString& HoverCell() const { return FHoverCell; }
    QString HoverText() const;

    // A notice about the program for the bottom panel ("" for none).
    void SetProgramNotice(const QString& Notice);
    // The bottom panel's height: one line (25 pixels, as designed), or two while the box is
    // on or a notice is shown; told to OnPanelHeight whenever it changes.
    int PanelHeight() const;
    std::function<void(int Height)> OnPanelHeight;

    // Parts of the field picture: the fills, beneath the marked cells; the path of the cell
    // under the mouse, above them; the key, in the room KeyRoom takes below the field.
    void DrawCells(TCanvas& Canvas);
    void DrawHoverPath(TCanvas& Canvas);
    int KeyRoom(int Width) const;
    void DrawKey(TCanvas& Canvas, int Top, int Width);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    const robot::TCellOutcome* OutcomeAt(const QString& Cell) const;
    void TaskChanged(unsigned What);
    void Toggled();
    void SetHover(const QString& Cell);
    void PlaceCheckBox();
    void ShowNotice();
    void FitPanel();

    TTaskModel& FTask;
    TSolveRun& FSolver;
    TFieldView& FView;
    QWidget* FPanel;
    QLabel* FNoticeLabel;
    int FObserver = 0;
    QCheckBox* FCheckBox = nullptr;
    QString FNotice; // the notice's own text
    std::optional<robot::TFieldAnalysis> FOutcomes;
    bool FIs2013 = true; // the form the outcomes were computed for
    int FH = 6;          // and the field's height
    QString FHoverCell;
    QString FProgramNotice; // shown in place of the label's own text
    bool FOverLine = false; // the mouse is on the notice label
    FieldPicture::TExtraLayers FLayers;
};
