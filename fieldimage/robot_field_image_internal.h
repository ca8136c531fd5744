// What the picture reader's files share: the darkness of a picture, the frame's bands and the
// steps each file gives the others.
#pragma once

#include "robot_field_image.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace robot::fieldimage::detail {

// Darkness is 255 minus a pixel's luminance: 0 white, 255 black. Distances are in pixels.
constexpr int MinRun = 24;    // shortest border side: two cells of 12 pixels
constexpr double MinCell = 8; // smallest cell read
constexpr int MaxRectangles = 6;

// Wall decisions on the ink of a side, 0 as thin as the grid, 1 as thick as the walls.
constexpr double WallAt = 0.5, DoubtBelow = 0.3, DoubtAbove = 0.7;
// Target decisions on the strongest colour difference of a cell from the paper (0..255).
constexpr int TargetSure = 32, TargetFaint = 14;

struct TDark {
    int W = 0, H = 0;
    std::vector<std::uint8_t> D;
    int At(int x, int y) const { return D[static_cast<std::size_t>(y) * W + x]; }
    // A pixel named across and along a line: for a vertical line (x, y), else (y, x).
    int Line(bool vertical, int across, int along) const {
        return vertical ? At(across, along) : At(along, across);
    }
    int Across(bool vertical) const { return vertical ? W : H; }
    int Along(bool vertical) const { return vertical ? H : W; }
};

TDark Darkness(const TImage& image);

// The frame as the reader takes it, upright: four dark lines, each a band of pixel lines from
// T0 to T1 across and from A to B along.
struct TBand {
    int T0 = 0, T1 = 0, A = 0, B = 0;
    double Centre() const { return (T0 + T1) / 2.0; }
    int Thickness() const { return T1 - T0 + 1; }
};

struct TRect {
    TBand Top, Bottom, Left, Right;
};

// The grid (robot_field_grid.cpp).

double Median(std::vector<double> v);

// The profile of one direction: P[i] is the mean darkness of the pixel line at From + i
// (columns for vertical lines), over the inside of the border.
struct TProfile {
    int From = 0;
    std::vector<double> P;
    double At(int pos) const {
        const int i = std::clamp(pos - From, 0, static_cast<int>(P.size()) - 1);
        return P[static_cast<std::size_t>(i)];
    }
    // How much the line at pos stands out of the paper at distance r on both sides.
    double Contrast(int pos, int r) const { return At(pos) - (At(pos - r) + At(pos + r)) / 2; }
};

TProfile Profile(const TDark& d, bool vertical, int from, int to, int along0, int along1);

struct TAxis {
    int N = 0;
    std::vector<double> Lines; // N + 1 positions, the border's first and last
    std::vector<int> Shifted;  // inner lines found off their equal-distance place
};

bool FindAxis(const TProfile& p, double lo, double hi, TAxis& axis);
void PlaceLines(const TDark& d, bool vertical, TAxis& axis, const TAxis& other);

// Walls (robot_field_grid.cpp).

struct TInk {
    double Mass = 0;  // ink across the line, in pixels of full darkness (a line's width)
    double Width = 0; // width of the line's ink whatever its darkness; 0 when seldom visible
};

int Percentile(const std::array<int, 256>& hist, int count, double p);
TInk SideInk(const TDark& d, bool vertical, double pos, double along0, double along1, double s,
             double full);

// The reading inside a frame (robot_field_marks.cpp).

std::string ColumnLetter(int col);
bool ReadInside(const TImage& image, const TDark& d, const TRect& rect, TFieldReading& out);

// Frames and straightening (robot_field_frame.cpp).

// The picture with light paper: a dark (dark-mode) page is inverted.
struct TPage {
    const TImage* Rgb = nullptr;
    TImage InvertedRgb; // the picture inverted, when it is
    TDark Dark;
};

TPage PageOf(const TImage& image);

// A dark blob of the picture that may be a field's frame: its corners, roughly.
struct TBlob {
    TCorners Corners{};
    double Area = 0;
};

std::vector<TBlob> FindBlobs(const TDark& d, int threshold);

// A frame found: its corners on the middle of its lines, the lines' width, and how much of
// its sides the ink covers.
struct TFrame {
    TCorners Corners{};
    double Thickness = 1;
    double Coverage = 0; // the least share of a side's samples on the line
};

bool FitFrame(const TDark& d, int threshold, const TCorners& rough, TFrame& frame);

// The field inside the frame, straightened: a rectangle with the frame's lines at Margin from
// its edges. Where the frame stands upright already, its pixels are copied as they are.
struct TStraight {
    TImage Rgb;
    double Left = 0, Top = 0, Right = 0, Bottom = 0; // the frame's lines
    double Thickness = 1;
};

bool Straighten(const TImage& image, const TFrame& frame, TStraight& out);
bool InsideQuad(const TCorners& q, const TPoint& p);
std::vector<int> InkThresholds(const TDark& d);
bool ReadFrame(const TPage& page, const TFrame& frame, bool keep, TFieldReading& out);

} // namespace robot::fieldimage::detail
