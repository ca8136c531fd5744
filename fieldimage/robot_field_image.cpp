#include "robot_field_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace robot::fieldimage {

namespace {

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

TDark Darkness(const TImage& image) {
    TDark d;
    d.W = image.Width;
    d.H = image.Height;
    const std::size_t n = static_cast<std::size_t>(d.W) * static_cast<std::size_t>(d.H);
    d.D.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.Rgb[i * 3];
        d.D[i] = static_cast<std::uint8_t>(255 - ((306 * p[0] + 601 * p[1] + 117 * p[2]) >> 10));
    }
    return d;
}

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

// ---------------------------------------------------------------------------------------------
// The grid: thin lines at equal distances inside the border.

// The middle value; of an even count the lower of the two middle ones.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    const std::size_t m = (v.size() - 1) / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
    return v[m];
}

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

// The profile of the pixel lines from..to (columns for vertical lines) over along0..along1.
// The stretch is cut into bands of 8 pixels or more, and a pixel line's value is the lower
// quartile of its band means: bands that cross a line of the other direction (whose dots
// stand in step and would read as lines a few pixels apart), a wall across, a filled cell or
// a disc rank high and drop out, so that only what runs the whole way counts.
TProfile Profile(const TDark& d, bool vertical, int from, int to, int along0, int along1) {
    TProfile p;
    p.From = from;
    const int n = std::max(0, to - from + 1), len = along1 - along0 + 1;
    p.P.assign(static_cast<std::size_t>(n), 0.0);
    if (len <= 0 || n == 0)
        return p;
    const int bands = std::clamp(len / 8, 1, 48);
    std::vector<double> sums(static_cast<std::size_t>(bands) * n, 0.0);
    std::vector<int> heights(static_cast<std::size_t>(bands), 0);
    for (int a = along0; a <= along1; ++a) {
        const int band = static_cast<int>(static_cast<long long>(a - along0) * bands / len);
        ++heights[static_cast<std::size_t>(band)];
        double* row = &sums[static_cast<std::size_t>(band) * n];
        for (int i = 0; i < n; ++i)
            row[i] += d.Line(vertical, from + i, a);
    }
    std::vector<double> values(static_cast<std::size_t>(bands));
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(bands / 4);
    for (int i = 0; i < n; ++i) {
        for (int band = 0; band < bands; ++band)
            values[static_cast<std::size_t>(band)] = sums[static_cast<std::size_t>(band) * n + i] /
                                                     heights[static_cast<std::size_t>(band)];
        std::nth_element(values.begin(), at, values.end());
        p.P[static_cast<std::size_t>(i)] = *at;
    }
    return p;
}

// The strongest contrast within tol of pos, and where it is.
std::pair<double, int> PeakNear(const TProfile& p, double pos, double tol, int r) {
    double best = -1e9;
    int at = static_cast<int>(std::lround(pos));
    for (int x = static_cast<int>(std::ceil(pos - tol));
         x <= static_cast<int>(std::floor(pos + tol)); ++x) {
        const double c = p.Contrast(x, r);
        if (c > best) {
            best = c;
            at = x;
        }
    }
    return {best, at};
}

struct TAxis {
    int N = 0;
    std::vector<double> Lines; // N + 1 positions, the border's first and last
    std::vector<int> Shifted;  // inner lines found off their equal-distance place
};

// The number of cells along one direction between the border lines lo and hi: the largest N
// from 9 down to 2 whose every inner line stands out clearly of the paper while the middle
// halves of most of its cells hold no line nearly as strong (a field of ten columns is no
// field of five or two).
bool FindAxis(const TProfile& p, double lo, double hi, TAxis& axis) {
    for (int n = 9; n >= 2; --n) {
        const double s = (hi - lo) / n;
        if (s < MinCell)
            continue;
        const int r = std::max(2, static_cast<int>(std::lround(s / 4)));
        const double tol = std::max(1.5, 0.08 * s);
        std::vector<double> strengths;
        for (int k = 1; k < n; ++k)
            strengths.push_back(PeakNear(p, lo + k * s, tol, r).first);
        const double weakest = *std::min_element(strengths.begin(), strengths.end());
        const double typical = Median(strengths);
        // Cells with a line-like mark in their middle half: a disc may make one; a finer grid
        // makes one in most.
        int marked = 0;
        for (int k = 0; k < n; ++k) {
            double inside = 0;
            for (int x = static_cast<int>(std::ceil(lo + k * s + s / 4 + tol));
                 x <= static_cast<int>(std::floor(lo + (k + 1) * s - s / 4 - tol)); ++x)
                inside = std::max(inside, p.Contrast(x, r));
            marked += inside >= 0.6 * typical || inside >= 2 * weakest;
        }
        if (weakest < 1.5 || 2 * marked > n)
            continue;
        axis.N = n;
        axis.Lines.clear();
        for (int k = 0; k <= n; ++k)
            axis.Lines.push_back(k < n ? lo + k * s : hi);
        return true;
    }
    return false;
}

// The place of each inner line of Axis, measured in the middle halves of the cells of the
// other direction only, in the cell where the line stands out least: lines of the other
// direction, walls along or across, a filled cell or a disc do not move it. Lines found off their
// equal-distance place are listed in Shifted.
void PlaceLines(const TDark& d, bool vertical, TAxis& axis, const TAxis& other) {
    const double s = (axis.Lines.back() - axis.Lines.front()) / axis.N;
    const double so = (other.Lines.back() - other.Lines.front()) / other.N;
    const int r = std::max(2, static_cast<int>(std::lround(s / 4)));
    const double tol = std::max(1.5, 0.08 * s);
    axis.Shifted.clear();
    for (int k = 1; k < axis.N; ++k) {
        const double at = axis.Lines[static_cast<std::size_t>(k)];
        TProfile p;
        p.From = static_cast<int>(std::floor(at - tol)) - r - 2;
        const int to = static_cast<int>(std::ceil(at + tol)) + r + 2;
        for (int i = p.From; i <= to; ++i) {
            std::vector<double> means;
            for (int j = 0; j < other.N; ++j) {
                const int a0 =
                    static_cast<int>(std::ceil(other.Lines[static_cast<std::size_t>(j)] + so / 4));
                const int a1 = static_cast<int>(
                    std::floor(other.Lines[static_cast<std::size_t>(j + 1)] - so / 4));
                double sum = 0;
                for (int a = a0; a <= a1; ++a)
                    sum += d.Line(vertical, i, a);
                means.push_back(a1 >= a0 ? sum / (a1 - a0 + 1) : 0);
            }
            p.P.push_back(*std::min_element(means.begin(), means.end()));
        }
        // The centre of the line: the mean position of its contrast around the peak.
        const int peak = PeakNear(p, at, tol, r).second;
        const int half = std::max(1, r / 2);
        double sum = 0, weight = 0;
        for (int x = peak - half; x <= peak + half; ++x) {
            const double c = std::max(0.0, p.Contrast(x, r));
            sum += c * x;
            weight += c;
        }
        const double centre = weight > 0 ? sum / weight : peak;
        axis.Lines[static_cast<std::size_t>(k)] = centre;
        if (std::abs(centre - at) > std::max(1.5, 0.06 * s))
            axis.Shifted.push_back(k);
    }
}

// ---------------------------------------------------------------------------------------------
// Walls: the ink of each interior cell side.

struct TInk {
    double Mass = 0;  // ink across the line, in pixels of full darkness (a line's width)
    double Width = 0; // width of the line's ink whatever its darkness; 0 when seldom visible
};

// The p-th fraction of the darkness values in a histogram.
int Percentile(const std::array<int, 256>& hist, int count, double p) {
    const int want = static_cast<int>(p * count);
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += hist[static_cast<std::size_t>(v)];
        if (seen > want)
            return v;
    }
    return 255;
}

// The ink of the side on the line at pos (vertical: a column), between the crossings at
// along0 and along1, with cells of s pixels across. Full is the darkness of the border.
TInk SideInk(const TDark& d, bool vertical, double pos, double along0, double along1, double s,
             double full) {
    const double q = std::max(2.0, (along1 - along0) / 4);
    const int a0 = static_cast<int>(std::ceil(along0 + q)),
              a1 = static_cast<int>(std::floor(along1 - q));
    const double half = std::max(2.0, s / 4);
    const int lo = static_cast<int>(std::ceil(pos - half)),
              hi = static_cast<int>(std::floor(pos + half));
    const int outer = static_cast<int>(std::lround(0.42 * s));
    const int maxAcross = d.Across(vertical) - 1;
    const int x0 = std::max(0, lo), x1 = std::min(maxAcross, hi);
    const int near = static_cast<int>(half) + 1, far = std::max(outer, near);
    const int centre = static_cast<int>(std::lround(pos));
    std::vector<double> masses, widths;
    for (int a = a0; a <= a1; ++a) {
        // The paper of this pixel line on either side of the line: its lightest pixel there,
        // so that a disc or a letter reaching into it does not count as paper; a filled cell
        // is paper all through.
        std::array<int, 2> paper{255, 255};
        for (int k = near; k <= far; ++k) {
            paper[0] =
                std::min(paper[0], d.Line(vertical, std::clamp(centre - k, 0, maxAcross), a));
            paper[1] =
                std::min(paper[1], d.Line(vertical, std::clamp(centre + k, 0, maxAcross), a));
        }
        // A pixel's ink is its share of the way from the darker of the two papers to full
        // darkness: a wall beside a filled cell counts as much as one between white cells, and
        // the blurred edge of a fill that ends on the line counts nothing.
        const int darker = std::max(paper[0], paper[1]);
        const double span = std::max(1.0, full - darker);
        // Only the ink that joins the line counts: a stroke of a figure drawn beside it, apart
        // by paper, does not.
        auto inkAt = [&](int x) {
            return std::clamp((d.Line(vertical, x, a) - darker) / span, 0.0, 1.0);
        };
        int from = std::clamp(centre, x0, x1);
        for (int x = std::max(x0, centre - 1); x <= std::min(x1, centre + 1); ++x)
            if (inkAt(x) > inkAt(from))
                from = x;
        double mass = 0, peak = 0;
        for (int dir = -1; dir <= 1; dir += 2)
            for (int x = dir < 0 ? from : from + 1; x >= x0 && x <= x1; x += dir) {
                const double ink = inkAt(x);
                if (ink < 0.04)
                    break;
                mass += ink;
                peak = std::max(peak, ink);
            }
        masses.push_back(mass);
        if (peak >= 0.1)
            widths.push_back(mass / peak);
    }
    TInk ink;
    if (masses.empty())
        return ink;
    // The mean of the middle 60 % of the rows: the ends of a wall and stray marks drop out.
    std::sort(masses.begin(), masses.end());
    const std::size_t cut = masses.size() / 5;
    ink.Mass = std::accumulate(masses.begin() + static_cast<std::ptrdiff_t>(cut),
                               masses.end() - static_cast<std::ptrdiff_t>(cut), 0.0) /
               static_cast<double>(masses.size() - 2 * cut);
    if (widths.size() * 5 >= masses.size())
        ink.Width = Median(widths);
    return ink;
}

// ---------------------------------------------------------------------------------------------
// The target: the marked cell.

struct TCellColour {
    std::array<int, 3> Inside{}; // the median colour of the cell's inside
    std::array<int, 3> Middle{}; // the mean colour of its middle
    double Figure = 0; // the share of its inside in strokes far from the inside's own colour
};

int ColourDistance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c)
        d = std::max(d, std::abs(a[c] - b[c]));
    return d;
}

TCellColour CellColour(const TImage& image, double x0, double x1, double y0, double y1) {
    const double sx = x1 - x0, sy = y1 - y0;
    const int ix0 = static_cast<int>(std::ceil(x0 + 0.22 * sx)),
              ix1 = static_cast<int>(std::floor(x1 - 0.22 * sx));
    const int iy0 = static_cast<int>(std::ceil(y0 + 0.22 * sy)),
              iy1 = static_cast<int>(std::floor(y1 - 0.22 * sy));
    std::array<std::array<int, 256>, 3> hist{};
    int count = 0;
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const std::uint8_t* p = &image.Rgb[(static_cast<std::size_t>(y) * image.Width + x) * 3];
            for (int c = 0; c < 3; ++c)
                ++hist[static_cast<std::size_t>(c)][p[c]];
            ++count;
        }
    TCellColour colour;
    for (int c = 0; c < 3; ++c)
        colour.Inside[static_cast<std::size_t>(c)] =
            count ? Percentile(hist[static_cast<std::size_t>(c)], count, 0.5) : 255;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = std::max(1.0, 0.07 * sx), hy = std::max(1.0, 0.07 * sy);
    std::array<long, 3> sum{};
    int n = 0;
    for (int y = static_cast<int>(std::ceil(cy - hy)); y <= static_cast<int>(std::floor(cy + hy));
         ++y)
        for (int x = static_cast<int>(std::ceil(cx - hx));
             x <= static_cast<int>(std::floor(cx + hx)); ++x) {
            const std::uint8_t* p = &image.Rgb[(static_cast<std::size_t>(y) * image.Width + x) * 3];
            for (int c = 0; c < 3; ++c)
                sum[static_cast<std::size_t>(c)] += p[c];
            ++n;
        }
    for (int c = 0; c < 3; ++c)
        colour.Middle[static_cast<std::size_t>(c)] =
            n ? static_cast<int>(sum[static_cast<std::size_t>(c)] / n) : 255;
    int strokes = 0;
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const std::uint8_t* p = &image.Rgb[(static_cast<std::size_t>(y) * image.Width + x) * 3];
            strokes += ColourDistance({p[0], p[1], p[2]}, colour.Inside) >= 80;
        }
    colour.Figure = count ? static_cast<double>(strokes) / count : 0;
    return colour;
}

// ---------------------------------------------------------------------------------------------

std::string ColumnLetter(int col) {
    return std::string(1, static_cast<char>('a' + col));
}

std::string GridLinePlace(bool vertical, int k, int H) {
    if (vertical)
        return "между столбцами " + ColumnLetter(k - 1) + " и " + ColumnLetter(k);
    return "между строками " + std::to_string(H - k) + " и " + std::to_string(H - k + 1);
}

// The field inside one rectangle, or false when it holds no grid.
bool ReadInside(const TImage& image, const TDark& d, const TRect& rect, TFieldReading& out) {
    const double left = rect.Left.Centre(), right = rect.Right.Centre();
    const double top = rect.Top.Centre(), bottom = rect.Bottom.Centre();
    const int inX0 = static_cast<int>(std::ceil(left + rect.Left.Thickness() / 2.0 + 2));
    const int inX1 = static_cast<int>(std::floor(right - rect.Right.Thickness() / 2.0 - 2));
    const int inY0 = static_cast<int>(std::ceil(top + rect.Top.Thickness() / 2.0 + 2));
    const int inY1 = static_cast<int>(std::floor(bottom - rect.Bottom.Thickness() / 2.0 - 2));
    if (inX1 - inX0 < MinRun / 2 || inY1 - inY0 < MinRun / 2)
        return false;
    const TProfile columns = Profile(d, true, static_cast<int>(std::floor(left)),
                                     static_cast<int>(std::ceil(right)), inY0, inY1);
    const TProfile rows = Profile(d, false, static_cast<int>(std::floor(top)),
                                  static_cast<int>(std::ceil(bottom)), inX0, inX1);
    TAxis ax, ay;
    if (!FindAxis(columns, left, right, ax) || !FindAxis(rows, top, bottom, ay))
        return false;
    PlaceLines(d, true, ax, ay);
    PlaceLines(d, false, ay, ax);

    TFieldReading r;
    r.Found = true;
    r.W = ax.N;
    r.H = ay.N;
    r.ColumnLines = ax.Lines;
    r.RowLines = ay.Lines;
    const int W = r.W, H = r.H;
    for (int k : ax.Shifted)
        r.Doubts.push_back({TDoubtKind::dkGrid, GridLinePlace(true, k, H),
                            "линии сетки стоят на неравных расстояниях"});
    for (int k : ay.Shifted)
        r.Doubts.push_back({TDoubtKind::dkGrid, GridLinePlace(false, k, H),
                            "линии сетки стоят на неравных расстояниях"});

    // The darkness of the border's ink, the measure of full ink.
    std::vector<double> core;
    for (int y = inY0; y <= inY1; ++y) {
        int m = 0;
        for (int x = rect.Left.T0; x <= rect.Left.T1; ++x)
            m = std::max(m, d.At(x, y));
        core.push_back(m);
    }
    const double full = std::max(64.0, Median(core));
    const double border = (rect.Top.Thickness() + rect.Bottom.Thickness() + rect.Left.Thickness() +
                           rect.Right.Thickness()) /
                          4.0;

    // Every interior side in run order of its cells: the right side, then the upper one.
    std::vector<TInk> inks;
    for (int c = 0; c < W; ++c)
        for (int row = H - 1; row >= 0; --row) {
            if (c + 1 < W) {
                TSideReading side;
                side.Vertical = true;
                side.Col = c + 1;
                side.Row = row;
                side.Wall = CellName(c, row, H) + CellName(c + 1, row, H);
                r.Sides.push_back(side);
                const double s = (r.ColumnLines[static_cast<std::size_t>(c + 2)] -
                                  r.ColumnLines[static_cast<std::size_t>(c)]) /
                                 2;
                inks.push_back(SideInk(d, true, r.ColumnLines[static_cast<std::size_t>(c + 1)],
                                       r.RowLines[static_cast<std::size_t>(row)],
                                       r.RowLines[static_cast<std::size_t>(row + 1)], s, full));
            }
            if (row > 0) {
                TSideReading side;
                side.Vertical = false;
                side.Col = c;
                side.Row = row;
                side.Wall = CellName(c, row - 1, H) + CellName(c, row, H);
                r.Sides.push_back(side);
                const double s = (r.RowLines[static_cast<std::size_t>(row + 1)] -
                                  r.RowLines[static_cast<std::size_t>(row - 1)]) /
                                 2;
                inks.push_back(SideInk(d, false, r.RowLines[static_cast<std::size_t>(row)],
                                       r.ColumnLines[static_cast<std::size_t>(c)],
                                       r.ColumnLines[static_cast<std::size_t>(c + 1)], s, full));
            }
        }

    // The grid's ink: the thinner sides' typical mass (most sides are no walls). A side stands
    // out of the grid when it carries half as much ink again (twice the grid's is a wall,
    // whatever the frame's width); the walls' ink is the typical mass of those.
    std::vector<double> masses;
    for (const TInk& ink : inks)
        masses.push_back(ink.Mass);
    std::sort(masses.begin(), masses.end());
    const double grid =
        masses.size() < 8
            ? masses.front()
            : Median(std::vector<double>(
                  masses.begin(), masses.begin() + static_cast<std::ptrdiff_t>(masses.size() / 2)));
    const double stand = grid + std::max(0.6, 0.5 * grid);
    std::vector<double> standing, standingWidths;
    for (const TInk& ink : inks)
        if (ink.Mass >= stand) {
            standing.push_back(ink.Mass);
            standingWidths.push_back(ink.Width);
        }
    double walls = std::max(2 * grid, grid + 1);
    if (standing.size() >= 2) {
        // Of an even count the thicker middle one: of a wall and a doubtful side, the wall.
        std::sort(standing.begin(), standing.end());
        walls = standing[standing.size() / 2];
    } else if (standing.size() == 1)
        walls = std::max(standing.front(), walls);
    walls = std::max(walls, grid + 0.4);
    std::sort(standingWidths.begin(), standingWidths.end());
    const double wallWidth =
        standingWidths.empty() ? border : standingWidths[standingWidths.size() / 2];
    // No side stands out, and the sides are as heavy as a heavy frame: every side is a wall
    // (or the grid is drawn as heavily as the frame, which the picture cannot tell apart).
    const bool allWalls = standing.empty() && grid >= std::max(2.0, 0.7 * border);
    if (allWalls)
        r.Doubts.push_back({TDoubtKind::dkGrid, "все стороны клеток",
                            "все стороны так же толсты, как рамка: прочитаны как стенки"});

    for (std::size_t i = 0; i < r.Sides.size(); ++i) {
        TSideReading& side = r.Sides[i];
        const TInk& ink = inks[i];
        side.Ink = allWalls ? 1 : (ink.Mass - grid) / (walls - grid);
        side.IsWall = side.Ink >= WallAt;
        if (side.Ink > DoubtBelow && side.Ink < DoubtAbove) {
            side.Doubtful = true;
            r.Doubts.push_back({TDoubtKind::dkWall, side.Wall,
                                ink.Width >= 0.75 * wallWidth
                                    ? "отрезок бледнее стен, но темнее линий сетки"
                                    : "отрезок толще линий сетки, но тоньше стен"});
        }
        if (side.IsWall)
            r.Walls.push_back(side.Wall);
    }

    // The target: the cell that differs most from the paper, inside or in its middle.
    std::vector<TCellColour> colours;
    std::array<std::vector<double>, 3> insides;
    for (int c = 0; c < W; ++c)
        for (int row = 0; row < H; ++row) {
            colours.push_back(CellColour(image, r.ColumnLines[static_cast<std::size_t>(c)],
                                         r.ColumnLines[static_cast<std::size_t>(c + 1)],
                                         r.RowLines[static_cast<std::size_t>(row)],
                                         r.RowLines[static_cast<std::size_t>(row + 1)]));
            for (std::size_t ch = 0; ch < 3; ++ch)
                insides[ch].push_back(colours.back().Inside[ch]);
        }
    std::array<int, 3> paper{};
    for (std::size_t ch = 0; ch < 3; ++ch)
        paper[ch] = static_cast<int>(Median(insides[ch]));
    auto cellOf = [&](int i) { return CellName(i / H, i % H, H); };
    const int cells = static_cast<int>(colours.size());
    auto fill = [&](int i) {
        return ColourDistance(colours[static_cast<std::size_t>(i)].Inside, paper);
    };
    auto score = [&](int i) {
        return std::max(fill(i),
                        ColourDistance(colours[static_cast<std::size_t>(i)].Middle, paper));
    };
    // A shaded cell (evenly filled) wins over a figure drawn in another (strokes on paper: a
    // robot, as task pictures show it): the figure is a note.
    auto strokes = [&](int i) { return colours[static_cast<std::size_t>(i)].Figure; };
    int shaded = -1;
    for (int i = 0; i < cells; ++i)
        if (fill(i) >= TargetSure && strokes(i) < 0.2 && (shaded < 0 || fill(i) > fill(shaded)))
            shaded = i;
    int best = shaded;
    if (best < 0)
        for (int i = 0; i < cells; ++i)
            if (score(i) >= TargetFaint && (best < 0 || score(i) > score(best)))
                best = i;
    if (best >= 0) {
        r.Target = cellOf(best);
        if (score(best) < TargetSure)
            r.Doubts.push_back(
                {TDoubtKind::dkTarget, r.Target, "клетка отмечена бледно: цель ли это?"});
        for (int i = 0; i < cells; ++i) {
            if (i == best)
                continue;
            const bool figure =
                strokes(i) >= 0.03 || (fill(i) < TargetFaint && score(i) >= TargetSure);
            if (shaded >= 0 && figure)
                r.Notes.push_back("в клетке " + cellOf(i) +
                                  " нарисована фигура (робот?); целью взята закрашенная клетка " +
                                  r.Target);
            else if (score(i) >= TargetSure)
                r.Doubts.push_back({TDoubtKind::dkTarget, cellOf(i),
                                    "отмечена и эта клетка; целью взята " + r.Target});
        }
    }
    out = std::move(r);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Straightening: the frame found as a quadrilateral of four dark lines, whatever the picture's
// turn or keystone, and the field mapped by a homography onto a rectangle, where the grid,
// the walls and the target are read.

// The picture with light paper: a dark (dark-mode) page is inverted.
struct TPage {
    const TImage* Rgb = nullptr;
    TImage InvertedRgb; // the picture inverted, when it is
    TDark Dark;
};

TPage PageOf(const TImage& image) {
    TPage page;
    page.Dark = Darkness(image);
    std::array<int, 256> hist{};
    for (std::size_t i = 0; i < page.Dark.D.size(); i += 7)
        ++hist[page.Dark.D[i]];
    const int count = static_cast<int>((page.Dark.D.size() + 6) / 7);
    page.Rgb = &image;
    if (Percentile(hist, count, 0.5) > 140) {
        page.InvertedRgb = image;
        for (std::uint8_t& v : page.InvertedRgb.Rgb)
            v = static_cast<std::uint8_t>(255 - v);
        page.Rgb = &page.InvertedRgb;
        for (std::uint8_t& v : page.Dark.D)
            v = static_cast<std::uint8_t>(255 - v);
    }
    return page;
}

double Distance(const TPoint& a, const TPoint& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// A straight line a x + b y = c with a² + b² = 1.
struct TLine {
    double A = 0, B = 0, C = 0;
};

// The line through the points by least squares across it; its direction from their spread.
TLine FitLine(const std::vector<TPoint>& pts) {
    double mx = 0, my = 0;
    for (const TPoint& p : pts) {
        mx += p.X;
        my += p.Y;
    }
    mx /= static_cast<double>(pts.size());
    my /= static_cast<double>(pts.size());
    double sxx = 0, syy = 0, sxy = 0;
    for (const TPoint& p : pts) {
        sxx += (p.X - mx) * (p.X - mx);
        syy += (p.Y - my) * (p.Y - my);
        sxy += (p.X - mx) * (p.Y - my);
    }
    // The normal is the direction of least spread.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy) + std::acos(-1.0) / 2;
    TLine l{std::cos(angle), std::sin(angle), 0};
    l.C = l.A * mx + l.B * my;
    return l;
}

bool Intersect(const TLine& p, const TLine& q, TPoint& at) {
    const double det = p.A * q.B - p.B * q.A;
    if (std::abs(det) < 1e-9)
        return false;
    at = {(p.C * q.B - p.B * q.C) / det, (p.A * q.C - p.C * q.A) / det};
    return true;
}

// A dark blob of the picture that may be a field's frame: its corners, roughly.
struct TBlob {
    TCorners Corners{};
    double Area = 0;
};

// The blobs of pixels at least Threshold dark (joined across corners), on a copy of the
// picture shrunk by taking the darkest pixel of each block, so that thin lines stay; their
// rough corners are their outermost points towards the four diagonals.
std::vector<TBlob> FindBlobs(const TDark& d, int threshold) {
    const int f = std::max(1, (std::max(d.W, d.H) + 999) / 1000);
    const int mw = (d.W + f - 1) / f, mh = (d.H + f - 1) / f;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(mw) * mh, 0);
    for (int y = 0; y < d.H; ++y) {
        const std::uint8_t* row = &d.D[static_cast<std::size_t>(y) * d.W];
        std::uint8_t* m = &mask[static_cast<std::size_t>(y / f) * mw];
        for (int bx = 0, x = 0; bx < mw; ++bx) {
            const int end = std::min(d.W, x + f);
            std::uint8_t dark = 0;
            for (; x < end; ++x)
                dark = std::max(dark, row[x]);
            if (dark >= threshold)
                m[bx] = 1;
        }
    }
    std::vector<TBlob> blobs;
    std::vector<int> stack;
    const int minSide = std::max(2, MinRun / f);
    for (int start = 0; start < mw * mh; ++start) {
        if (mask[static_cast<std::size_t>(start)] != 1)
            continue;
        int x0 = mw, x1 = -1, y0 = mh, y1 = -1;
        // Outermost towards top left (least x + y), top right (most x - y), bottom right (most
        // x + y) and bottom left (most y - x).
        std::array<int, 4> best{std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
        std::array<int, 4> at{};
        stack.assign(1, start);
        mask[static_cast<std::size_t>(start)] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % mw, y = i / mw;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            if (x + y < best[0]) {
                best[0] = x + y;
                at[0] = i;
            }
            if (x - y > best[1]) {
                best[1] = x - y;
                at[1] = i;
            }
            if (x + y > best[2]) {
                best[2] = x + y;
                at[2] = i;
            }
            if (y - x > best[3]) {
                best[3] = y - x;
                at[3] = i;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= mw || ny >= mh)
                        continue;
                    std::uint8_t& m = mask[static_cast<std::size_t>(ny) * mw + nx];
                    if (m == 1) {
                        m = 2;
                        stack.push_back(ny * mw + nx);
                    }
                }
        }
        if (x1 - x0 + 1 < minSide || y1 - y0 + 1 < minSide)
            continue;
        TBlob b;
        for (std::size_t k = 0; k < 4; ++k)
            b.Corners[k] = {(at[k] % mw) * f + (f - 1) / 2.0, (at[k] / mw) * f + (f - 1) / 2.0};
        b.Area = static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1) * f * f;
        blobs.push_back(b);
    }
    std::sort(blobs.begin(), blobs.end(),
              [](const TBlob& a, const TBlob& b) { return a.Area > b.Area; });
    return blobs;
}

// A frame found: its corners on the middle of its lines, the lines' width, and how much of
// its sides the ink covers.
struct TFrame {
    TCorners Corners{};
    double Thickness = 1;
    double Coverage = 0; // the least share of a side's samples on the line
};

// The frame around a blob's rough corners: along each side, in from outside, the first dark
// pixel is the frame's outer edge; a line fitted through those edges (the points off it left
// out: a label touching the frame, a wall meeting it) and moved in by half the frame's width
// is the side.
bool FitFrame(const TDark& d, int threshold, const TCorners& rough, TFrame& frame) {
    const TPoint centre{(rough[0].X + rough[1].X + rough[2].X + rough[3].X) / 4,
                        (rough[0].Y + rough[1].Y + rough[2].Y + rough[3].Y) / 4};
    const int f = std::max(1, (std::max(d.W, d.H) + 999) / 1000);
    std::array<TLine, 4> lines;
    std::vector<double> widths;
    frame.Coverage = 1;
    for (std::size_t k = 0; k < 4; ++k) {
        const TPoint a = rough[k], b = rough[(k + 1) % 4];
        const double len = Distance(a, b);
        if (len < MinRun)
            return false;
        // The normal pointing out of the field.
        TPoint n{(b.Y - a.Y) / len, -(b.X - a.X) / len};
        const TPoint mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        if ((mid.X - centre.X) * n.X + (mid.Y - centre.Y) * n.Y < 0)
            n = {-n.X, -n.Y};
        const double out = 2 * f + 4, in = 2 * f + 6 + 0.08 * len;
        constexpr int samples = 40;
        std::vector<TPoint> edges;
        std::vector<double> runs;
        for (int i = 0; i < samples; ++i) {
            const double t = 0.08 + 0.84 * i / (samples - 1);
            const TPoint p{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
            // Of the dark runs across the side, the one whose outer edge is nearest the rough
            // side (through the frame's outer corners): a label beside the frame is farther.
            double edge = 0, width = 0, runEdge = 0;
            bool found = false, inRun = false;
            int light = 0;
            for (double s = out; s >= -in; s -= 0.5) {
                const int x = static_cast<int>(std::lround(p.X + n.X * s)),
                          y = static_cast<int>(std::lround(p.Y + n.Y * s));
                const bool dark = x >= 0 && y >= 0 && x < d.W && y < d.H && d.At(x, y) >= threshold;
                if (dark) {
                    if (!inRun) {
                        inRun = true;
                        runEdge = s;
                        if (found && std::abs(s) >= std::abs(edge))
                            break; // farther in than the run found
                        if (s < out) {
                            found = true;
                            edge = s;
                        }
                    }
                    if (found && edge == runEdge)
                        width = edge - s + 0.5;
                    light = 0;
                } else if (inRun && ++light > 3) {
                    inRun = false;
                }
            }
            if (found) {
                edges.push_back({p.X + n.X * edge, p.Y + n.Y * edge});
                runs.push_back(std::max(0.5, width));
            }
        }
        if (edges.size() < samples / 2)
            return false;
        // Two rounds: the points far off the first line are left out.
        TLine line = FitLine(edges);
        for (int round = 0; round < 2; ++round) {
            std::vector<double> off;
            for (const TPoint& e : edges)
                off.push_back(std::abs(line.A * e.X + line.B * e.Y - line.C));
            const double tol = std::max(1.0, 2.5 * Median(off));
            std::vector<TPoint> kept;
            std::vector<double> keptRuns;
            for (std::size_t i = 0; i < edges.size(); ++i)
                if (off[i] <= tol) {
                    kept.push_back(edges[i]);
                    keptRuns.push_back(runs[i]);
                }
            if (kept.size() < samples / 2)
                return false;
            edges.swap(kept);
            runs.swap(keptRuns);
            line = FitLine(edges);
        }
        frame.Coverage = std::min(frame.Coverage, static_cast<double>(edges.size()) / samples);
        // The line's normal pointing out, then moved in by half the width.
        if (line.A * n.X + line.B * n.Y < 0)
            line = {-line.A, -line.B, -line.C};
        const double width = Median(runs);
        widths.push_back(width);
        line.C -= width / 2;
        lines[k] = line;
    }
    // Side k runs from corner k to corner k + 1: corner k is where sides k - 1 and k meet.
    for (std::size_t k = 0; k < 4; ++k)
        if (!Intersect(lines[(k + 3) % 4], lines[k], frame.Corners[k]))
            return false;
    frame.Thickness = Median(widths);
    // A frame is a convex quadrilateral near its rough corners.
    for (std::size_t k = 0; k < 4; ++k) {
        const TPoint& p = frame.Corners[(k + 3) % 4];
        const TPoint& q = frame.Corners[k];
        const TPoint& r = frame.Corners[(k + 1) % 4];
        const double cross = (q.X - p.X) * (r.Y - q.Y) - (q.Y - p.Y) * (r.X - q.X);
        if (cross <= 0 || Distance(q, rough[k]) > 4 * f + 0.1 * Distance(p, q) + frame.Thickness)
            return false;
        // Corners between 60 and 120 degrees.
        const double cosine = ((p.X - q.X) * (r.X - q.X) + (p.Y - q.Y) * (r.Y - q.Y)) /
                              (Distance(p, q) * Distance(r, q));
        if (std::abs(cosine) > 0.5)
            return false;
    }
    return true;
}

// The map of the unit square onto a quadrilateral: (0, 0), (1, 0), (1, 1), (0, 1) to its
// corners in order.
struct THomography {
    double A = 1, B = 0, C = 0, D = 0, E = 1, F = 0, G = 0, H = 0;
    TPoint At(double u, double v) const {
        const double w = G * u + H * v + 1;
        return {(A * u + B * v + C) / w, (D * u + E * v + F) / w};
    }
};

bool SquareTo(const TCorners& q, THomography& h) {
    const double sx = q[0].X - q[1].X + q[2].X - q[3].X, sy = q[0].Y - q[1].Y + q[2].Y - q[3].Y;
    const double dx1 = q[1].X - q[2].X, dx2 = q[3].X - q[2].X, dy1 = q[1].Y - q[2].Y,
                 dy2 = q[3].Y - q[2].Y;
    const double den = dx1 * dy2 - dx2 * dy1;
    if (std::abs(den) < 1e-9)
        return false;
    h.G = (sx * dy2 - dx2 * sy) / den;
    h.H = (dx1 * sy - sx * dy1) / den;
    h.A = q[1].X - q[0].X + h.G * q[1].X;
    h.B = q[3].X - q[0].X + h.H * q[3].X;
    h.C = q[0].X;
    h.D = q[1].Y - q[0].Y + h.G * q[1].Y;
    h.E = q[3].Y - q[0].Y + h.H * q[3].Y;
    h.F = q[0].Y;
    return true;
}

// Longest side of a straightened field, in pixels: larger ones are shrunk.
constexpr int MaxStraightSide = 1000;

// The field inside the frame, straightened: a rectangle with the frame's lines at Margin from
// its edges. Where the frame stands upright already, its pixels are copied as they are.
struct TStraight {
    TImage Rgb;
    double Left = 0, Top = 0, Right = 0, Bottom = 0; // the frame's lines
    double Thickness = 1;
};

// The picture at half its size, each pixel the mean of four.
TImage Halved(const TImage& image) {
    TImage h;
    h.Width = image.Width / 2;
    h.Height = image.Height / 2;
    h.Rgb.resize(static_cast<std::size_t>(h.Width) * h.Height * 3);
    const std::size_t stride = static_cast<std::size_t>(image.Width) * 3;
    for (int y = 0; y < h.Height; ++y) {
        const std::uint8_t* a = &image.Rgb[static_cast<std::size_t>(2 * y) * stride];
        const std::uint8_t* b = a + stride;
        std::uint8_t* o = &h.Rgb[static_cast<std::size_t>(y) * h.Width * 3];
        for (int x = 0; x < h.Width; ++x, a += 6, b += 6, o += 3)
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>((a[c] + a[c + 3] + b[c] + b[c + 3] + 2) / 4);
    }
    return h;
}

bool Straighten(const TImage& image, const TFrame& frame, TStraight& out) {
    const TCorners& q = frame.Corners;
    const double w = (Distance(q[0], q[1]) + Distance(q[3], q[2])) / 2,
                 h = (Distance(q[0], q[3]) + Distance(q[1], q[2])) / 2;
    const double scale = std::min(1.0, MaxStraightSide / std::max(w, h));
    const int ow = static_cast<int>(std::lround(w * scale)),
              oh = static_cast<int>(std::lround(h * scale));
    const int margin = static_cast<int>(std::ceil(frame.Thickness * scale / 2)) + 5;
    if (ow < MinRun / 2 || oh < MinRun / 2)
        return false;
    out.Thickness = std::max(1.0, frame.Thickness * scale);
    const bool upright = scale == 1 && std::abs(q[0].X - q[3].X) < 0.75 &&
                         std::abs(q[1].X - q[2].X) < 0.75 && std::abs(q[0].Y - q[1].Y) < 0.75 &&
                         std::abs(q[3].Y - q[2].Y) < 0.75;
    TImage& r = out.Rgb;
    if (upright) {
        const double left = (q[0].X + q[3].X) / 2, right = (q[1].X + q[2].X) / 2,
                     top = (q[0].Y + q[1].Y) / 2, bottom = (q[3].Y + q[2].Y) / 2;
        const int x0 = static_cast<int>(std::floor(left)) - margin,
                  y0 = static_cast<int>(std::floor(top)) - margin;
        r.Width = static_cast<int>(std::ceil(right)) + margin - x0 + 1;
        r.Height = static_cast<int>(std::ceil(bottom)) + margin - y0 + 1;
        r.Rgb.assign(static_cast<std::size_t>(r.Width) * r.Height * 3, 255);
        const int from = std::max(0, x0), to = std::min(image.Width, x0 + r.Width);
        for (int y = 0; y < r.Height; ++y) {
            const int sy = y + y0;
            if (sy < 0 || sy >= image.Height || to <= from)
                continue;
            std::copy_n(&image.Rgb[(static_cast<std::size_t>(sy) * image.Width + from) * 3],
                        static_cast<std::size_t>(to - from) * 3,
                        &r.Rgb[(static_cast<std::size_t>(y) * r.Width + (from - x0)) * 3]);
        }
        out.Left = left - x0;
        out.Right = right - x0;
        out.Top = top - y0;
        out.Bottom = bottom - y0;
        return true;
    }
    // A field shrunk to less than half is sampled from the picture halved (once or more).
    TCorners corners = q;
    TImage halved;
    const TImage* source = &image;
    double shrink = scale;
    while (shrink < 0.5 && source->Width >= 8 && source->Height >= 8) {
        halved = Halved(*source);
        source = &halved;
        shrink *= 2;
        for (TPoint& c : corners)
            c = {(c.X - 0.5) / 2, (c.Y - 0.5) / 2};
    }
    THomography map;
    if (!SquareTo(corners, map))
        return false;
    r.Width = ow + 2 * margin + 1;
    r.Height = oh + 2 * margin + 1;
    r.Rgb.assign(static_cast<std::size_t>(r.Width) * r.Height * 3, 255);
    if (source->Width < 2 || source->Height < 2)
        return false;
    // Fields shrunk from the picture as it is are sampled four times a pixel. Along a row of
    // samples the map's numerators and denominator grow by the same steps.
    const int n = shrink < 1 && source == &image ? 2 : 1;
    const TImage& from = *source;
    const std::size_t stride = static_cast<std::size_t>(from.Width) * 3;
    const double maxX = from.Width - 1, maxY = from.Height - 1;
    std::vector<double> sums(static_cast<std::size_t>(r.Width) * 3);
    for (int y = 0; y < r.Height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double dx = n == 1 ? 0 : (i - 0.5) / 2, dy = n == 1 ? 0 : (j - 0.5) / 2;
                const double v = (y + dy - margin) / oh, du = 1.0 / ow;
                double u = (dx - margin) / ow;
                double nx = map.A * u + map.B * v + map.C, ny = map.D * u + map.E * v + map.F,
                       w = map.G * u + map.H * v + 1;
                for (int x = 0; x < r.Width;
                     ++x, nx += map.A * du, ny += map.D * du, w += map.G * du) {
                    double* sum = &sums[static_cast<std::size_t>(x) * 3];
                    const double sx = nx / w, sy = ny / w;
                    if (!(sx >= 0 && sy >= 0 && sx <= maxX && sy <= maxY)) {
                        sum[0] += 255;
                        sum[1] += 255;
                        sum[2] += 255;
                        continue;
                    }
                    const int ix = std::min(static_cast<int>(sx), from.Width - 2),
                              iy = std::min(static_cast<int>(sy), from.Height - 2);
                    const double fx = sx - ix, fy = sy - iy;
                    const std::uint8_t* p = &from.Rgb[static_cast<std::size_t>(iy) * stride +
                                                      static_cast<std::size_t>(ix) * 3];
                    for (std::size_t c = 0; c < 3; ++c) {
                        const double top = p[c] + (p[c + 3] - p[c]) * fx,
                                     bottom =
                                         p[stride + c] + (p[stride + c + 3] - p[stride + c]) * fx;
                        sum[c] += top + (bottom - top) * fy;
                    }
                }
            }
        std::uint8_t* o = &r.Rgb[static_cast<std::size_t>(y) * r.Width * 3];
        for (std::size_t k = 0; k < sums.size(); ++k)
            o[k] = static_cast<std::uint8_t>(sums[k] / (n * n) + 0.5);
    }
    out.Left = out.Top = margin;
    out.Right = margin + ow;
    out.Bottom = margin + oh;
    return true;
}

// The straightened field's darkness, stretched so that its frame is nearly black: a light grey
// or coloured frame reads as a black one.
TDark StretchedDarkness(const TStraight& s) {
    TDark d = Darkness(s.Rgb);
    std::vector<double> frame;
    const int x = static_cast<int>(std::lround(s.Left));
    for (int y = static_cast<int>(s.Top + 2); y < static_cast<int>(s.Bottom - 2); y += 2) {
        int m = 0;
        for (int dx = -static_cast<int>(s.Thickness / 2) - 1;
             dx <= static_cast<int>(s.Thickness / 2) + 1; ++dx)
            m = std::max(m, d.At(std::clamp(x + dx, 0, d.W - 1), y));
        frame.push_back(m);
    }
    std::array<int, 256> hist{};
    int count = 0;
    for (std::size_t i = 0; i < d.D.size(); i += 7, ++count)
        ++hist[d.D[i]];
    const double ink = Median(frame), light = Percentile(hist, count, 0.5);
    if (ink >= 200 || ink - light < 20)
        return d;
    const double gain = std::min(5.0, 230 / (ink - light));
    for (std::uint8_t& v : d.D)
        v = static_cast<std::uint8_t>(std::clamp((v - light) * gain, 0.0, 255.0));
    return d;
}

// The rectangle ReadInside takes, from the straightened frame's lines.
TRect RectOf(const TStraight& s) {
    const int t = std::max(1, static_cast<int>(std::lround(s.Thickness)));
    auto band = [t](double centre, double from, double to) {
        TBand b;
        b.T0 = static_cast<int>(std::lround(centre - (t - 1) / 2.0));
        b.T1 = b.T0 + t - 1;
        b.A = static_cast<int>(std::floor(from));
        b.B = static_cast<int>(std::ceil(to));
        return b;
    };
    return {band(s.Top, s.Left, s.Right), band(s.Bottom, s.Left, s.Right),
            band(s.Left, s.Top, s.Bottom), band(s.Right, s.Top, s.Bottom)};
}

bool InsideQuad(const TCorners& q, const TPoint& p) {
    for (std::size_t k = 0; k < 4; ++k) {
        const TPoint& a = q[k];
        const TPoint& b = q[(k + 1) % 4];
        if ((b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X) < 0)
            return false;
    }
    return true;
}

// The darkness a frame's pixels have at least: half-way from the paper to the darkest ink there
// is, and (tried when that finds no field) nearer the paper, for light grey frames beside black
// text. None when the picture holds no ink at all.
std::vector<int> InkThresholds(const TDark& d) {
    std::array<int, 256> hist{};
    const std::size_t step = std::max<std::size_t>(1, d.D.size() / 100'000);
    int count = 0;
    for (std::size_t i = 0; i < d.D.size(); i += step, ++count)
        ++hist[d.D[i]];
    const int paper = Percentile(hist, count, 0.5), ink = Percentile(hist, count, 0.998);
    std::vector<int> thresholds;
    if (ink - paper >= 25) {
        thresholds.push_back(paper + std::max(40, (ink - paper) / 2));
        thresholds.push_back(paper + std::max(25, (ink - paper) * 2 / 9));
    }
    if (thresholds.size() == 2 && thresholds[1] >= thresholds[0])
        thresholds.pop_back();
    return thresholds;
}

// The field inside a frame: straightened and read.
bool ReadFrame(const TPage& page, const TFrame& frame, bool keep, TFieldReading& out) {
    TStraight s;
    if (!Straighten(*page.Rgb, frame, s))
        return false;
    const TDark d = StretchedDarkness(s);
    TFieldReading r;
    if (!ReadInside(s.Rgb, d, RectOf(s), r))
        return false;
    r.Corners = frame.Corners;
    if (keep)
        r.Straightened = std::move(s.Rgb);
    out = std::move(r);
    return true;
}

} // namespace

const char* DoubtKindName(TDoubtKind Kind) {
    switch (Kind) {
    case TDoubtKind::dkWall:
        return "wall";
    case TDoubtKind::dkTarget:
        return "target";
    case TDoubtKind::dkGrid:
        return "grid";
    case TDoubtKind::dkField:
        return "field";
    }
    return "wall";
}

std::string CellName(int Col, int RowFromTop, int H) {
    return ColumnLetter(Col) + std::to_string(H - RowFromTop);
}

TImage ImageFromRgba(int Width, int Height, const std::uint8_t* Rgba) {
    TImage image;
    if (Width <= 0 || Height <= 0 || !Rgba)
        return image;
    image.Width = Width;
    image.Height = Height;
    const std::size_t n = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    image.Rgb.resize(n * 3);
    const std::uint8_t* p = Rgba;
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        const int a = p[3];
        for (std::size_t c = 0; c < 3; ++c)
            image.Rgb[i * 3 + c] =
                static_cast<std::uint8_t>((p[c] * a + 255 * (255 - a) + 127) / 255);
    }
    return image;
}

bool StraightenPicture(const TImage& Image, TImage& Straightened, TCorners& Corners) {
    if (Image.Width <= 0 || Image.Height <= 0 ||
        Image.Rgb.size() != static_cast<std::size_t>(Image.Width) * Image.Height * 3)
        return false;
    const TPage page = PageOf(Image);
    for (int t : InkThresholds(page.Dark))
        for (const TBlob& blob : FindBlobs(page.Dark, t)) {
            TFrame frame;
            TStraight s;
            if (FitFrame(page.Dark, t, blob.Corners, frame) && Straighten(*page.Rgb, frame, s)) {
                Straightened = std::move(s.Rgb);
                Corners = frame.Corners;
                return true;
            }
        }
    return false;
}

TFieldReading ReadFieldRgba(int Width, int Height, const std::uint8_t* Rgba,
                            const TReadOptions& Options) {
    if (Width <= 0 || Height <= 0 || !Rgba ||
        static_cast<long long>(Width) * Height > MaxImagePixels) {
        TFieldReading r;
        r.Error = "картинка пуста";
        return r;
    }
    return ReadField(ImageFromRgba(Width, Height, Rgba), Options);
}

TFieldReading ReadField(const TImage& Image, const TReadOptions& Options) {
    TFieldReading r;
    if (Image.Width <= 0 || Image.Height <= 0 ||
        Image.Rgb.size() != static_cast<std::size_t>(Image.Width) * Image.Height * 3) {
        r.Error = "картинка пуста";
        return r;
    }
    if (Options.Field < 0) {
        r.Error = "номер поля на картинке — от 1";
        return r;
    }
    const TPage page = PageOf(Image);
    const std::vector<int> thresholds = InkThresholds(page.Dark);

    struct TFound {
        TFieldReading Reading;
        TFrame Frame;
        double Area = 0;
    };
    std::vector<TFound> fields;
    bool anyFrame = false;
    if (Options.CornersGiven) {
        // The corners as given, moved onto the frame's lines when these are near.
        TFrame frame;
        frame.Corners = Options.Corners;
        frame.Thickness = 2;
        frame.Coverage = 1;
        for (int t : thresholds) {
            TFrame fitted;
            if (FitFrame(page.Dark, t, Options.Corners, fitted)) {
                frame = fitted;
                break;
            }
        }
        TFound found;
        found.Frame = frame;
        if (ReadFrame(page, frame, Options.KeepStraightened, found.Reading))
            fields.push_back(std::move(found));
        anyFrame = true;
    }
    for (std::size_t ti = 0; ti < thresholds.size() && !Options.CornersGiven && fields.empty();
         ++ti) {
        const std::vector<TBlob> blobs = FindBlobs(page.Dark, thresholds[ti]);
        int tried = 0;
        for (const TBlob& blob : blobs) {
            if (tried == MaxRectangles * 2)
                break;
            const TPoint centre{(blob.Corners[0].X + blob.Corners[2].X) / 2,
                                (blob.Corners[0].Y + blob.Corners[2].Y) / 2};
            if (std::any_of(fields.begin(), fields.end(),
                            [&](const TFound& f) { return InsideQuad(f.Frame.Corners, centre); }))
                continue;
            ++tried;
            TFound found;
            if (!FitFrame(page.Dark, thresholds[ti], blob.Corners, found.Frame))
                continue;
            anyFrame = true;
            if (!ReadFrame(page, found.Frame, Options.KeepStraightened, found.Reading))
                continue;
            const TCorners& q = found.Frame.Corners;
            found.Area = std::abs((q[2].X - q[0].X) * (q[3].Y - q[1].Y) -
                                  (q[3].X - q[1].X) * (q[2].Y - q[0].Y)) /
                         2;
            fields.push_back(std::move(found));
        }
    }
    if (fields.empty()) {
        r.Error = !anyFrame
                      ? "на картинке не найдено поле: нет прямоугольной рамки из тёмных линий"
                      : "на картинке не найдено поле: внутри рамки нет сетки от 2 до 9 клеток "
                        "в ширину и в высоту";
        return r;
    }
    std::stable_sort(fields.begin(), fields.end(),
                     [](const TFound& a, const TFound& b) { return a.Area > b.Area; });
    const int n = static_cast<int>(fields.size());
    if (Options.Field > n) {
        r.Error = "на картинке полей: " + std::to_string(n) + ", поля " +
                  std::to_string(Options.Field) + " на ней нет";
        return r;
    }
    const int index = std::max(1, Options.Field) - 1;
    r = std::move(fields[static_cast<std::size_t>(index)].Reading);
    r.Field = index;
    for (const TFound& f : fields)
        r.Fields.push_back(f.Frame.Corners);
    std::vector<TDoubt> doubts;
    if (n > 1 && Options.Field == 0)
        doubts.push_back({TDoubtKind::dkField, "поле 1 из " + std::to_string(n),
                          "на картинке полей: " + std::to_string(n) + "; прочитано самое большое"});
    if (fields[static_cast<std::size_t>(index)].Frame.Coverage < 0.75)
        doubts.push_back({TDoubtKind::dkField, "рамка поля",
                          "рамка поля видна не вся: то ли это поле и всё ли оно?"});
    r.Doubts.insert(r.Doubts.begin(), doubts.begin(), doubts.end());
    return r;
}

} // namespace robot::fieldimage
