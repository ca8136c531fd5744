#pragma once
// The geometry of the field picture, apart from any widget: cells of 40 pixels with the grid
// starting 5 pixels from the left and the top, label strips of 30 pixels below and on the
// right. Cell addresses are column letter and row digit ("a1" bottom left); pixels are those
// of the picture; W and H are the field's width and height in cells. Every function depends
// only on its arguments.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The geometry of one wall on the field picture (grid lines counted from the left and from
// the top).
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

namespace FieldGeometry {

constexpr int CellSize = 40;
constexpr int Margin = 5;      // from the picture's left and top edge to the grid
constexpr int LabelStrip = 30; // below and right of the grid, for the labels

// The picture of a W x H field.
QSize PictureSize(int W, int H);
// The centre pixel of the cell at Address on a field H rows high.
QPoint CellCenter(const QString& Address, int H);
// The centre pixel of the cell in column Col ('a' = leftmost) and row Row (1 = bottom).
QPoint CellCenter(char16_t Col, int Row, int H);
// The centre of a place between cells: column index ColIndex (0 = a) and row Row (1 = bottom),
// each possibly fractional (a robot on its way), rounded to the nearest pixel.
QPoint CellCenter(double ColIndex, double Row, int H);
// The square of a cell, 40 x 40 pixels from its top-left grid crossing, as a mark fills it.
QRect CellRect(char16_t Col, int Row, int H);
// One side of a cell towards Dir (l, r, u, d), as a wall on it is drawn: from the grid
// crossing at its top or left end, 39 pixels along (a line stops before its end point).
struct TSide {
    QPoint From, To;
};
TSide CellSide(char16_t Col, int Row, int H, char16_t Dir);
// The drawing record of a wall text c1 r1 c2 r2 on a field H rows high (Kind 0 for a text
// shorter than four characters).
TWallLine DeriveWallLine(const QString& Text, int H);
// The wall a click at (X, Y) names: within 3 pixels right of an inner grid line and 3 left
// of the next cell's edge, not at a crossing; Kind 0 for none. Its Name is the wall text,
// the left or upper cell first.
TWallLine LineAt(int X, int Y, int W, int H);
// The address of the cell (X, Y) lies in, its edges included; empty outside the grid.
QString CellAt(int X, int Y, int W, int H);

} // namespace FieldGeometry
