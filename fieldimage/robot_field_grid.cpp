// The grid of a field read from its picture, and the walls against it.
#include "robot_field_image_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace robot::fieldimage::detail {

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

namespace {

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

} // namespace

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

} // namespace robot::fieldimage::detail
