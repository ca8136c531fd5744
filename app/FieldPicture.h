#pragma once
// The field picture: the whole composition of the field (background, marked cells with the
// paths of the 2011 form, dotted grid with its labels, border, walls, target) onto any canvas,
// in pixels of the window's picture. The window composes it on its off-screen bitmap; the
// worksheet on a PDF page through a scaled painter, where it stays vector drawing.
#include "Canvas.h"
#include "robot_engine.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The geometry of one wall on the field picture (pixels of FieldBitmap, grid lines counted
// from the left and from the top).
struct TWallLine {
    std::uint8_t Kind = 0; // 0 no segment, 1 vertical, 2 horizontal
    // Kind 1: index of the vertical grid line (the wall separates column Col - 1 from Col);
    // kind 2: column index of the two cells.
    std::int32_t Col = 0;
    // Kind 1: row of the two cells counted from the top (0 = top row); kind 2: index of the
    // horizontal grid line counted from the top.
    std::int32_t Row = 0;
    // The wall text as it read when the record was made; not kept up to date afterwards.
    QString Name;
};

// An entry of the wall list: the wall text (two neighbouring cell addresses) and its drawing
// record, made by the first redraw that meets the entry.
struct TWallEntry {
    QString Text;
    std::unique_ptr<TWallLine> Line;
};

namespace FieldPicture {

// Cells are 40 pixels; the grid starts 5 pixels from the left and the top, and a strip of 30
// pixels on the right and at the bottom holds the labels.
inline constexpr int CellSize = 40;
inline constexpr int Margin = 5;

// The picture of a W x H field: (40 W + 35) x (40 H + 35) pixels.
inline QSize PictureSize(int W, int H) {
    return QSize(CellSize * W + 35, CellSize * H + 35);
}

// What the picture shows besides the walls.
struct TFieldState {
    int W = 6, H = 6;
    const robot::TStrings* Results = nullptr; // marked cells with their paths; may be null
    bool Is2013 = true;                       // the target, or else the paths
    char16_t TargetCol = u'a';
    int TargetRow = 6;
};

// The centre of a cell ("a6") on a field H rows high.
QPoint CellCenter(const QString& Address, int H);
// The drawing record of a wall text c1 r1 c2 r2 on a field H rows high.
TWallLine DeriveWallLine(const QString& Text, int H);
// One result entry's path (blue line through the cell centres, a dot on the last).
void DrawPath(TCanvas& Canvas, const QString& Entry, int H);
// The red disc with a white rim on the target cell.
void DrawTarget(TCanvas& Canvas, char16_t Col, int Row, int H);

// The whole picture on Canvas, the background filling Area from (0, 0). Walls get their
// drawing records where they have none, and a wall outside the field is deleted from the
// list, as the window's redraw does.
void Compose(TCanvas& Canvas, QSize Area, const TFieldState& State, std::vector<TWallEntry>& Walls);

} // namespace FieldPicture
