#pragma once
// "Разбор": the window's view of why each cell does or does not qualify. A check box in the
// bottom panel (Ctrl+R from anywhere in the window) turns it on; while it is on, every solve
// run also computes the outcome of every start cell, and the field picture shows them beneath
// the grid, walls and target: cells that do not qualify filled by the kind of outcome, the
// path of the cell under the mouse with a dot where its run ended, and that cell's sentence in
// the bottom panel. The outcomes go whenever the results go and when the target moves, so the
// picture never shows outcomes of another field. While the box is off nothing is computed and
// the picture is exactly the plain one.
#include "Canvas.h"
#include "robot_explain.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class TMainForm;

// Fill colours of the cells that do not qualify ($00BBGGRR).
inline constexpr TColor clBreaksCell = 0x00C8C8FF; // light red
inline constexpr TColor clStopsCell = 0x00AAFFFF;  // light yellow
inline constexpr TColor clLoopsCell = 0x0050B4FF;  // orange, also past the step limit
inline constexpr TColor clErrorCell = 0x00C0C0C0;  // grey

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

    TMainForm& FForm;
    QCheckBox* FCheckBox = nullptr;
    QString FNotice; // the bottom panel's own text
    std::optional<robot::TFieldAnalysis> FOutcomes;
    TSnapshot FSnapshot;
    QString FHoverCell;
};
