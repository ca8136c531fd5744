// The field read from a picture: a screenshot or a scan of a robot task's field (PNG, JPEG or
// BMP) gives the field's size, its interior walls and its target cell. Standard library and
// the stb image decoder only, so that robot-solve on every system and the window share it.
//
// The rule of the reader: a picture either gives a field, with every wall and target decision
// that the picture does not settle clearly listed as a doubt with its place, or it is an
// error with a message; a partial field is never given as a result. What is read:
// - the outer border: the largest rectangle of long dark lines;
// - the grid inside it: thin lines, solid or dotted, black to light grey, at equal distances,
//   2 to 9 columns and rows (the largest count whose every line is present);
// - the walls: a cell side whose line carries clearly more ink than the grid's lines, as
//   much as the other walls (or the border) do;
// - the target: the one cell whose inside is filled (grey or colour) or carries a disc or dot
//   in its middle; none when no cell is marked.
// Letters and numbers around the field, page text and margins lie outside the border and are
// not looked at. Cell names follow robot-solve: column letter and row digit, a1 bottom left.
// Messages are Russian, as the window and robot-solve show them.
#pragma once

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

// Largest picture decoded, in pixels (a 5000 x 5000 screenshot); larger ones are refused
// before their pixels are allocated.
inline constexpr long long MaxImagePixels = 25'000'000;

// Decodes PNG, JPEG or BMP bytes; transparent pixels are laid over white. False with a message
// in Error when the bytes are not such a picture or it is too large.
bool DecodeImage(std::string_view Bytes, TImage& Image, std::string& Error);

// A place the picture does not settle clearly.
enum class TDoubtKind { dkWall, dkTarget, dkGrid };
struct TDoubt {
    TDoubtKind What = TDoubtKind::dkWall;
    std::string Where; // a wall record ("c3d3"), a cell ("c6") or a grid line ("между c и d")
    std::string Why;   // what was seen, in Russian
};
// "wall", "target" or "grid".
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
    // Pixel positions of the W + 1 vertical grid lines (left to right, the border first and
    // last) and of the H + 1 horizontal ones (top to bottom).
    std::vector<double> ColumnLines, RowLines;
    std::vector<TSideReading> Sides;
    // The walls read, in run order of their cells (a1, a2, ..., b1, ...): for each cell the
    // side to its right, then the side above it.
    std::vector<std::string> Walls;
    std::string Target; // "c6", or empty for none
    std::vector<TDoubt> Doubts;
};

// Reads the field of a decoded picture.
TFieldReading ReadField(const TImage& Image);
// Decodes and reads; an undecodable picture is a reading with its message.
TFieldReading ReadFieldImage(std::string_view Bytes);

// The cell address of column Col (0 = a) and row Row counted from the top on a field H rows
// high ("a1" is the bottom-left cell).
std::string CellName(int Col, int RowFromTop, int H);

} // namespace robot::fieldimage
