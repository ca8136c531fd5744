// The field read from a picture: a screenshot, a scan or a photo of a robot task's field gives
// the field's size, its interior walls and its target cell. Standard library only, on decoded
// pixels (robot_image_decode.h decodes the files), so that robot-solve on every system, the
// window and the web page share it.
//
// The rule of the reader: a picture either gives a field, with every wall and target decision
// that the picture does not settle clearly listed as a doubt with its place, or it is an
// error with a message; a partial field is never given as a result. What is read:
// - the frame: a blob of dark pixels (dark against the page's paper; a dark-mode page is
//   inverted first) whose outline is a quadrilateral of four straight lines, found whatever
//   the picture's turn or keystone; the picture inside it is straightened by a homography, and
//   everything below is read on the straightened field. Several frames with a field inside
//   are several fields, largest first;
// - the grid inside it: thin lines, solid or dotted, black to light grey, at equal distances,
//   2 to 9 columns and rows (the largest count whose every line is present);
// - the walls: a cell side whose line carries clearly more ink than the grid's lines (twice
//   the grid's is a wall, whatever the frame's width), as much as the other walls do; when
//   every side is as heavy as a heavy frame, every side is a wall, with a doubt;
// - the target: the cell whose inside is filled (grey or colour) or carries a disc or dot in
//   its middle; an evenly shaded cell wins over strokes drawn in another (a robot figure),
//   which are a note; none when no cell is marked.
// Letters and numbers around the field, page text and margins lie outside the border and are
// not looked at. Cell names follow robot-solve: column letter and row digit, a1 bottom left.
// Messages are Russian, as the window and robot-solve show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace robot::fieldimage {

// A decoded picture: 3 bytes (red, green, blue) per pixel, rows from the top.
struct TImage {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb;
};

// Largest picture read, in pixels (a 5000 x 5000 screenshot); larger ones are refused
// before their pixels are allocated.
inline constexpr long long MaxImagePixels = 25'000'000;

// The picture of Width x Height pixels of 4 bytes each (red, green, blue, alpha; rows from the
// top), transparent pixels laid over white.
TImage ImageFromRgba(int Width, int Height, const std::uint8_t* Rgba);

// A point of a picture, in pixels (x to the right, y down).
struct TPoint {
    double X = 0, Y = 0;
};
// The four corners of a field's frame on the picture: top left, top right, bottom right,
// bottom left (as the field stands, whatever the picture's turn).
using TCorners = std::array<TPoint, 4>;

// A place the picture does not settle clearly.
enum class TDoubtKind { dkWall, dkTarget, dkGrid, dkField };
struct TDoubt {
    TDoubtKind What = TDoubtKind::dkWall;
    // A wall record ("c3d3"), a cell ("c6"), a grid line ("между столбцами c и d") or a field
    // ("поле 1 из 2").
    std::string Where;
    std::string Why; // what was seen, in Russian
};
// "wall", "target", "grid" or "field".
const char* DoubtKindName(TDoubtKind Kind);

// One interior cell side as read.
struct TSideReading {
    bool Vertical = true; // a side between two columns (else between two rows)
    // Vertical: the grid line's index from the left (1..W-1) and the row from the top
    // (0..H-1); horizontal: the column (0..W-1) and the line's index from the top (1..H-1).
    int Col = 0, Row = 0;
    std::string Wall;    // its wall record: left cell first, or upper cell first
    double Ink = 0;      // 0 as thin as the grid, 1 as thick as the walls
    bool IsWall = false; // the decision (for a doubtful side the nearer one)
    bool Doubtful = false;
};

// What a picture gave.
struct TFieldReading {
    bool Found = false;
    std::string Error; // why no field was read (Found false)
    int W = 0, H = 0;
    // The frame's corners on the picture; the field is read on the picture straightened by
    // them (Straightened, when asked for), where its frame is a rectangle.
    TCorners Corners{};
    TImage Straightened;
    // Every field found on the picture, largest first, by its frame's corners; Field is the
    // index of the one read.
    std::vector<TCorners> Fields;
    int Field = 0;
    // Pixel positions on the straightened picture of the W + 1 vertical grid lines (left to
    // right, the border first and last) and of the H + 1 horizontal ones (top to bottom).
    std::vector<double> ColumnLines, RowLines;
    std::vector<TSideReading> Sides;
    // The walls read, in run order of their cells (a1, a2, ..., b1, ...): for each cell the
    // side to its right, then the side above it.
    std::vector<std::string> Walls;
    std::string Target; // "c6", or empty for none
    std::vector<TDoubt> Doubts;
    // What was seen and is not part of the field, in Russian (a robot drawn in a cell).
    std::vector<std::string> Notes;
};

// What to read of a picture.
struct TReadOptions {
    // Which of several fields on the picture: 1 is the largest, 2 the next and so on; 0 the
    // largest as well, with a doubt naming the others.
    int Field = 0;
    // The frame's corners as given (the window's corner handles): the field is read inside
    // them, with no search for a frame.
    bool CornersGiven = false;
    TCorners Corners{};
    // Keep the straightened picture in the reading.
    bool KeepStraightened = false;
};

// Reads the field of a decoded picture.
TFieldReading ReadField(const TImage& Image, const TReadOptions& Options = {});
// The same on RGBA pixels (as ImageFromRgba takes them).
TFieldReading ReadFieldRgba(int Width, int Height, const std::uint8_t* Rgba,
                            const TReadOptions& Options = {});

// The reader's first step alone (for measuring it): the frame of the picture's largest field
// found and the picture straightened inside it. False when no frame is found.
bool StraightenPicture(const TImage& Image, TImage& Straightened, TCorners& Corners);

// The cell address of column Col (0 = a) and row Row counted from the top on a field H rows
// high ("a1" is the bottom-left cell).
std::string CellName(int Col, int RowFromTop, int H);

} // namespace robot::fieldimage
