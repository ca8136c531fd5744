// The target and the marks of a field, and the reading of everything inside one frame.
#include "robot_field_image_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace robot::fieldimage::detail {

namespace {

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

} // namespace

// ---------------------------------------------------------------------------------------------

std::string ColumnLetter(int col) {
    return std::string(1, static_cast<char>('a' + col));
}

namespace {

std::string GridLinePlace(bool vertical, int k, int H) {
    if (vertical)
        return "между столбцами " + ColumnLetter(k - 1) + " и " + ColumnLetter(k);
    return "между строками " + std::to_string(H - k) + " и " + std::to_string(H - k + 1);
}

} // namespace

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

} // namespace robot::fieldimage::detail
