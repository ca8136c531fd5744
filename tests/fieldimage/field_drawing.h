// A second drawing of a robot field, apart from the window's picture: the styles the pictures
// of exam tasks and their collections come in (solid or dotted grid in any grey, walls of any
// width, grey or coloured cells, discs and dots, labels in either row order, page text
// around), at any scale, slightly blurred, as PNG or JPEG. Every shape is drawn with exact
// pixel coverage, so lines at fractional places come out anti-aliased.
#pragma once

#include "robot_field_image.h"

#include <array>
#include <string>
#include <vector>

namespace robot::fieldimage::testing {

enum class TTargetMark { tmNone, tmGrey, tmColour, tmDisc, tmDot };

struct TFieldStyle {
    int W = 6, H = 6;
    double Cell = 40;     // cell size before scaling
    double Scale = 1;     // everything is drawn this many times larger
    double GridWidth = 1; // before scaling
    int GridGrey = 0;     // 0 black .. 220 light grey
    bool Dotted = false;  // 1 on, 2 off
    double WallWidth = 3; // before scaling
    double BorderWidth = 3;
    std::vector<std::string> Walls; // wall records, e.g. "a1b1"
    // Sides drawn between thin and thick: half the wall width, or as wide as a wall but
    // light grey.
    std::vector<std::string> HalfWalls, FaintWalls;
    TTargetMark Target = TTargetMark::tmNone;
    std::string TargetCell = "a6";
    int FillGrey = 190;     // of tmGrey
    std::string AlsoFilled; // a second cell filled light grey (AlsoGrey), or empty
    int AlsoGrey = 200;
    bool Labels = false;
    bool LabelsTopDown = false; // row labels counted from the top (as the window draws them)
    bool PageText = false;
    double Blur = 0;     // the sigma of a Gaussian blur, pixels
    int JpegQuality = 0; // 0: PNG
    // Equal distances are moved: the inner vertical line Index (1..W-1) by Shift pixels.
    int ShiftedLine = 0;
    double Shift = 0;
    // The same for the inner horizontal line Index (1..H-1, from the top).
    int ShiftedRow = 0;
    double RowShift = 0;
    // The colour of the frame and the walls (red, green, blue).
    std::array<int, 3> Ink{0, 0, 0};
    // A robot drawn in this cell (a head, a body, arms and legs in dark lines), or none.
    std::string RobotCell;
    // The picture as photographed or scanned: turned by Rotation degrees (clockwise), its
    // top edge Keystone times its width shorter than the bottom one (a phone held below the
    // page), paper tinted (each channel times Tint / 255), noise of this sigma per channel,
    // and inverted (a dark-mode page). All after the blur and before the JPEG.
    double Rotation = 0, Keystone = 0;
    std::array<int, 3> Tint{255, 255, 255};
    double Noise = 0;
    bool Inverted = false;
};

// The picture's pixels.
TImage RenderField(const TFieldStyle& Style);
// The picture turned, in keystone, tinted, with noise and inverted as the style says.
TImage Photographed(const TImage& Image, const TFieldStyle& Style);
// Two pictures side by side on one page (the second to the right, tops level), then turned,
// tinted and so on as the first style says.
TImage RenderFields(const TFieldStyle& First, const TFieldStyle& Second);
// The picture as a file's bytes (PNG, or JPEG of the style's quality).
std::string EncodeImage(const TImage& Image, int JpegQuality = 0);
std::string DrawField(const TFieldStyle& Style);
// Red, green, blue and alpha bytes as PNG.
std::string EncodeRgbaPng(const std::vector<std::uint8_t>& Pixels, int Width, int Height);
// The picture as WebP: lossy of Quality 1..100, lossless for 0.
std::string EncodeWebp(const TImage& Image, int Quality);

} // namespace robot::fieldimage::testing
