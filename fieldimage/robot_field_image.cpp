#include "robot_field_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace robot::fieldimage {

namespace {

// Darkness is 255 minus a pixel's luminance: 0 white, 255 black. Distances are in pixels.
constexpr int StrongInk = 110; // darkness of a pixel of a dark (border or wall) line
constexpr int MaxGap = 2;      // gaps bridged inside one dark line (dots, JPEG noise)
constexpr int MinRun = 24;     // shortest border side: two cells of 12 pixels
constexpr double MinCell = 8;  // smallest cell read
constexpr int MaxBands = 48;   // dark lines kept per direction for the border search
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
        d.D[i] = static_cast<std::uint8_t>(255 - (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    }
    return d;
}

// ---------------------------------------------------------------------------------------------
// The border: a rectangle of four long dark lines.

// Consecutive pixel lines (rows for horizontal lines) each holding a long run of dark pixels;
// [A, B] is the union of their long runs.
struct TBand {
    int T0 = 0, T1 = 0, A = 0, B = 0;
    double Centre() const { return (T0 + T1) / 2.0; }
    int Thickness() const { return T1 - T0 + 1; }
};

std::vector<TBand> FindBands(const TDark& d, bool vertical) {
    std::vector<TBand> bands;
    const int n = d.Across(vertical), len = d.Along(vertical);
    bool open = false;
    TBand band;
    for (int i = 0; i < n; ++i) {
        int bestA = 0, bestB = -1, start = -1, last = -1;
        for (int j = 0; j < len; ++j) {
            if (d.Line(vertical, i, j) < StrongInk)
                continue;
            if (start < 0 || j - last > MaxGap + 1)
                start = j;
            last = j;
            if (last - start > bestB - bestA) {
                bestA = start;
                bestB = last;
            }
        }
        const bool longRun = bestB - bestA + 1 >= MinRun;
        // A run much shorter or longer than the band's starts a band of its own: a dark cell
        // beside the border is no part of it.
        if (longRun && open &&
            std::min(bestB - bestA, band.B - band.A) <
                0.7 * std::max(bestB - bestA, band.B - band.A)) {
            bands.push_back(band);
            open = false;
        }
        if (longRun && open) {
            band.T1 = i;
            band.A = std::min(band.A, bestA);
            band.B = std::max(band.B, bestB);
        } else if (longRun) {
            band = {i, i, bestA, bestB};
            open = true;
        } else if (open) {
            bands.push_back(band);
            open = false;
        }
    }
    if (open)
        bands.push_back(band);
    if (static_cast<int>(bands.size()) > MaxBands) {
        std::nth_element(bands.begin(), bands.begin() + MaxBands, bands.end(),
                         [](const TBand& a, const TBand& b) { return a.B - a.A > b.B - b.A; });
        bands.resize(MaxBands);
        std::sort(bands.begin(), bands.end(),
                  [](const TBand& a, const TBand& b) { return a.T0 < b.T0; });
    }
    return bands;
}

struct TRect {
    TBand Top, Bottom, Left, Right;
    double Area() const {
        return (Right.Centre() - Left.Centre()) * (Bottom.Centre() - Top.Centre());
    }
};

// Every rectangle whose four sides are dark lines reaching from corner to corner, largest
// first.
std::vector<TRect> FindRectangles(const TDark& d) {
    const std::vector<TBand> rows = FindBands(d, false), cols = FindBands(d, true);
    constexpr int tol = 3;
    auto spans = [](const TBand& line, const TBand& from, const TBand& to) {
        return line.A <= from.T0 + tol && line.B >= to.T1 - tol;
    };
    std::vector<TRect> found;
    for (std::size_t t = 0; t < rows.size(); ++t)
        for (std::size_t b = t + 1; b < rows.size(); ++b) {
            if (rows[b].Centre() - rows[t].Centre() < MinRun)
                continue;
            for (std::size_t l = 0; l < cols.size(); ++l) {
                if (!spans(cols[l], rows[t], rows[b]))
                    continue;
                for (std::size_t r = l + 1; r < cols.size(); ++r) {
                    if (cols[r].Centre() - cols[l].Centre() < MinRun ||
                        !spans(cols[r], rows[t], rows[b]) || !spans(rows[t], cols[l], cols[r]) ||
                        !spans(rows[b], cols[l], cols[r]))
                        continue;
                    found.push_back({rows[t], rows[b], cols[l], cols[r]});
                }
            }
        }
    std::sort(found.begin(), found.end(),
              [](const TRect& a, const TRect& b) { return a.Area() > b.Area(); });
    return found;
}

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
        double mass = 0, peak = 0;
        for (int x = x0; x <= x1; ++x) {
            const double ink = std::clamp((d.Line(vertical, x, a) - darker) / span, 0.0, 1.0);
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
};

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
    return colour;
}

int ColourDistance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c)
        d = std::max(d, std::abs(a[c] - b[c]));
    return d;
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

    // The grid's ink: the thinner sides' typical mass (most sides are no walls). The walls'
    // ink: the typical mass of the sides that stand out of the grid by a quarter of the way
    // to the border; a lone one is measured against the border too.
    std::vector<double> masses;
    for (const TInk& ink : inks)
        masses.push_back(ink.Mass);
    std::sort(masses.begin(), masses.end());
    const double grid =
        masses.size() < 8
            ? masses.front()
            : Median(std::vector<double>(
                  masses.begin(), masses.begin() + static_cast<std::ptrdiff_t>(masses.size() / 2)));
    const double thick = std::max(border, grid + 1);
    std::vector<double> standing, standingWidths;
    for (const TInk& ink : inks)
        if (ink.Mass - grid >= 0.25 * (thick - grid)) {
            standing.push_back(ink.Mass);
            standingWidths.push_back(ink.Width);
        }
    double walls = thick;
    if (standing.size() >= 2) {
        // Of an even count the thicker middle one: of a wall and a doubtful side, the wall.
        std::sort(standing.begin(), standing.end());
        walls = standing[standing.size() / 2];
    } else if (standing.size() == 1)
        walls = std::max(standing.front(), grid + 0.5 * (thick - grid));
    walls = std::max(walls, grid + 0.4);
    std::sort(standingWidths.begin(), standingWidths.end());
    const double wallWidth =
        standingWidths.empty() ? border : standingWidths[standingWidths.size() / 2];

    for (std::size_t i = 0; i < r.Sides.size(); ++i) {
        TSideReading& side = r.Sides[i];
        const TInk& ink = inks[i];
        side.Ink = (ink.Mass - grid) / (walls - grid);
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
    int best = -1, bestScore = 0, secondScore = 0, second = -1;
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        const TCellColour& cc = colours[static_cast<std::size_t>(i)];
        const int score =
            std::max(ColourDistance(cc.Inside, paper), ColourDistance(cc.Middle, paper));
        if (score > bestScore) {
            second = best;
            secondScore = bestScore;
            best = i;
            bestScore = score;
        } else if (score > secondScore) {
            second = i;
            secondScore = score;
        }
    }
    auto cellOf = [&](int i) { return CellName(i / H, i % H, H); };
    if (best >= 0 && bestScore >= TargetFaint) {
        r.Target = cellOf(best);
        if (bestScore < TargetSure)
            r.Doubts.push_back(
                {TDoubtKind::dkTarget, r.Target, "клетка отмечена бледно: цель ли это?"});
        if (second >= 0 && secondScore >= TargetSure)
            r.Doubts.push_back({TDoubtKind::dkTarget, cellOf(second),
                                "отмечена и эта клетка; целью взята " + r.Target});
    }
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
    }
    return "wall";
}

std::string CellName(int Col, int RowFromTop, int H) {
    return ColumnLetter(Col) + std::to_string(H - RowFromTop);
}

TFieldReading ReadField(const TImage& Image) {
    TFieldReading r;
    if (Image.Width <= 0 || Image.Height <= 0 ||
        Image.Rgb.size() != static_cast<std::size_t>(Image.Width) * Image.Height * 3) {
        r.Error = "картинка пуста";
        return r;
    }
    const TDark d = Darkness(Image);
    const std::vector<TRect> rects = FindRectangles(d);
    // A rectangle that shares a side with one tried before is part of that one's grid (a
    // field of ten columns holds one of nine): only rectangles of their own are tried, such as
    // the field inside a frame around the page.
    std::vector<const TRect*> tried;
    auto shares = [](const TRect& a, const TRect& b) {
        return a.Top.T0 == b.Top.T0 || a.Bottom.T0 == b.Bottom.T0 || a.Left.T0 == b.Left.T0 ||
               a.Right.T0 == b.Right.T0;
    };
    for (const TRect& rect : rects) {
        if (static_cast<int>(tried.size()) == MaxRectangles)
            break;
        if (std::any_of(tried.begin(), tried.end(),
                        [&](const TRect* t) { return shares(*t, rect); }))
            continue;
        tried.push_back(&rect);
        if (ReadInside(Image, d, rect, r))
            return r;
    }
    r = {};
    r.Error = rects.empty()
                  ? "на картинке не найдено поле: нет прямоугольной рамки из тёмных линий"
                  : "на картинке не найдено поле: внутри рамки нет сетки от 2 до 9 клеток "
                    "в ширину и в высоту";
    return r;
}

TFieldReading ReadFieldImage(std::string_view Bytes) {
    TImage image;
    TFieldReading r;
    if (!DecodeImage(Bytes, image, r.Error))
        return r;
    return ReadField(image);
}

} // namespace robot::fieldimage
