#pragma once
// "Разбор": the window's view of why each cell does or does not qualify. A check box in the
// bottom panel (Ctrl+R from anywhere in the window) turns it on; while it is on, every solve
// run also computes the outcome of every start cell, and the field picture shows them beneath
// the grid, walls and target: cells that do not qualify filled by the kind of outcome, the
// path of the cell under the mouse with a dot where its run ended (a loop's round drawn as a
// closed line of its own colour), a key to the fills under the field, and that cell's
// sentence in the bottom panel, cells named as the picture labels them. The outcomes go
// whenever the results go and when the target moves, so the picture never shows outcomes of
// another field. While the box is off nothing is computed and the picture is exactly the
// plain one.
//
// The layer also owns the bottom panel's line: the sentence of the cell under the mouse,
// else a notice about the program (SetProgramNotice), else the window's own notice. While the
// box is on or a notice is shown the panel has room for two lines, so a sentence wraps
// instead of being cut; its hint (the whole text) stays while the mouse is on the line.
#include "Canvas.h"
#include "robot_explain.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class TMainForm;

class TAnalysisLayer : public QObject {
public:
    explicit TAnalysisLayer(TMainForm& Form);
    ~TAnalysisLayer() override;
    TAnalysisLayer(const TAnalysisLayer&) = delete;
    TAnalysisLayer& operator=(const TAnalysisLayer&) = delete;

    QCheckBox* CheckBox() const { return FCheckBox; }
    bool IsOn() const;

    // Forgets the outcomes (no redraw): the results were cleared or the target moved.
    void Clear();
    // After a solve run that ran its cells (completed or stopped at a run-time error): with
    // the box on, the outcomes of the engine's task, and the picture redrawn.
    void SolveRunEnded();

    // The outcomes shown, or null when there are none (box off, none computed, or stale).
    const robot::TFieldAnalysis* Outcomes() const;
    // The cell whose path is shown (its address, "" when none) and the text of the bottom
    // panel for it, the cell named by its label.
    const QString& HoverCell() const { return FHoverCell; }
    QString HoverText() const;

    // A notice about the program for the bottom panel ("" for none).
    void SetProgramNotice(const QString& Notice);
    // The bottom panel's height: one line, or two while the box is on or a notice is shown.
    int BottomPanelHeight() const;

    // Parts of the field picture: the fills, beneath the marked cells; the path of the cell
    // under the mouse, above them; the key, below the field in the room KeyRoom gives for a
    // picture Width pixels wide (none while the box is off).
    void DrawCells(TCanvas& Canvas);
    void DrawHoverPath(TCanvas& Canvas);
    int KeyRoom(int Width) const;
    void DrawKey(TCanvas& Canvas, QSize Picture);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // What the outcomes were computed for; when the window's task differs, they are stale.
    struct TSnapshot {
        robot::TStrings Results;
        QStringList Walls;
        int W = 0, H = 0;
        char16_t TargetCol = 0;
        int TargetRow = 0;
        bool Is2013 = true;
        bool operator==(const TSnapshot&) const = default;
    };
    TSnapshot Current() const;
    const robot::TCellOutcome* OutcomeAt(const QString& Cell) const;
    void Toggled();
    void SetHover(const QString& Cell);
    void PlaceCheckBox();
    void ShowNotice();
    void FitPanel();

    TMainForm& FForm;
    QCheckBox* FCheckBox = nullptr;
    QString FNotice;        // the bottom panel's own text
    QString FProgramNotice; // about the program, shown in its place
    std::optional<robot::TFieldAnalysis> FOutcomes;
    TSnapshot FSnapshot;
    QString FHoverCell;
    bool FOverLine = false; // the mouse is on the bottom panel's line
    int FGrown = 0;         // pixels the window grew by to make room for the second line
};
