#pragma once
// The per-cell outcomes of a robot program drawn on the field picture: the fill of each start
// cell by its outcome, the path of one cell with its loop, and the key to the fills. Plain
// drawing on a canvas in pixels of the field picture (FieldGeometry), for the window's
// "Разбор" and for any other picture of the field (a worksheet page).
#include "Canvas.h"
#include "robot_explain.h"

#include <QFont>
#include <QSize>

namespace OutcomePicture {

// Fill colours of the cells that do not qualify ($00BBGGRR); a qualifying cell is lime.
inline constexpr TColor clBreaksCell = 0x00C8C8FF; // light red
inline constexpr TColor clStopsCell = 0x00AAFFFF;  // light yellow
inline constexpr TColor clLoopsCell = 0x0050B4FF;  // orange, also past the step limit
inline constexpr TColor clErrorCell = 0x00C0C0C0;  // grey
// The round of a loop, drawn over the path that leads to it.
inline constexpr TColor clCycleLine = clFuchsia;

TColor FillOf(robot::TOutcomeKind Kind);

// Every start cell of Outcomes filled by its outcome, on a field H rows high.
void DrawFills(TCanvas& Canvas, const robot::TFieldAnalysis& Outcomes, int H);

// What the robot does from one start cell: its path in blue with a dot where it ends, as the
// 2011 page draws a path; for a loop the path only up to where the round starts, and the round
// as a closed line in clCycleLine with a ring on the cell it starts and ends in (the ring alone
// when the round makes no move).
void DrawOutcomePath(TCanvas& Canvas, const robot::TCellOutcome& Outcome, int H);

// The key to the fills, one line of swatches with their words ("стена", "остановка", "цикл",
// "ошибка"), wrapped onto more lines where Width is too narrow for one. KeySize is the room
// it takes; DrawKey draws it with its top-left corner at (X, Y) on a white ground.
QFont KeyFont();
QSize KeySize(int Width);
void DrawKey(TCanvas& Canvas, int X, int Y, int Width);

} // namespace OutcomePicture
