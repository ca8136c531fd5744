#pragma once
// "Разбор": the window's view of why each cell does or does not qualify. A check box in the
// bottom panel (Ctrl+R from anywhere in the window) turns it on; while it is on, every solve
// run also computes the outcome of every start cell, and the field picture shows them beneath
// the grid, walls and target: cells that do not qualify filled by the kind of outcome, the
// path of the cell under the mouse with a dot where its run ended, and that cell's sentence in
// the bottom panel's notice. While the box is off nothing is computed and the picture is
// exactly the plain one.
//
// Reads the task (its engine after a solve run) and the field view; changes nothing of the
// task. Its outcomes go with every change of the task but a change of the program alone, so
// the picture never shows outcomes of another field, target, form or run. Draws through the
// view's layers; owns the check box and writes the notice label it is given.
#include "Canvas.h"
#include "FieldPicture.h"
#include "robot_explain.h"

#include <QObject>
#include <QString>
#include <optional>

class QCheckBox;
class QLabel;
class QWidget;
class TFieldView;
class TTask;

class TAnalysisLayer : public QObject {
public:
    // Panel: where the check box goes (at its right end); Notice: the label in it whose text
    // the sentence of the cell under the mouse replaces.
    TAnalysisLayer(TTask& Task, TFieldView& View, QWidget* Panel, QLabel* Notice);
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

    // Parts of the field picture: the fills, beneath the marked cells; the path of the cell
    // under the mouse, above them.
    void DrawCells(TCanvas& Canvas);
    void DrawHoverPath(TCanvas& Canvas);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    const robot::TCellOutcome* OutcomeAt(const QString& Cell) const;
    void TaskChanged(unsigned What);
    void Toggled();
    void SetHover(const QString& Cell);
    void PlaceCheckBox();
    void ShowNotice();

    TTask& FTask;
    TFieldView& FView;
    QWidget* FPanel;
    QLabel* FNoticeLabel;
    int FObserver = 0;
    QCheckBox* FCheckBox = nullptr;
    QString FNotice; // the notice's own text
    std::optional<robot::TFieldAnalysis> FOutcomes;
    bool FIs2013 = true; // the form the outcomes were computed for
    QString FHoverCell;
    FieldPicture::TExtraLayers FLayers;
};
