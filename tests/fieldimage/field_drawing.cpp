/*
 * Draws synthetic pictures of a walled grid field from a style record, as pixels or as an encoded
 * image. RenderField lays out the page, paints it layer by layer on a canvas of floating-point
 * colours, and rounds to bytes once at the end. When the style asks for rotation, keystone, tint,
 * noise or inversion, the finished picture goes through Photographed, which resamples it onto a
 * larger page. RenderFields sets two plain fields side by side and distorts the joined page once.
 * The noise generator has a fixed seed, so repeated calls with one style draw the same noise.
 */
#include "field_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace robot::fieldimage::testing {

namespace {

using TColour = std::array<double, 3>;

// Colours stay in double precision between calls, so thin lines and partly covered pixels build up
// without rounding; Image alone converts them to bytes.
class TCanvas {
public:
    TCanvas(int w, int h)
        : FW(w), FH(h), FPixels(static_cast<std::size_t>(w) * h, {255, 255, 255}) {}

    // The rectangle [x0, x1) x [y0, y1) in Colour, each pixel by the share it covers.
    void Fill(double x0, double y0, double x1, double y1, const TColour& colour) {
        // The loop limits clip the rectangle to the canvas, and the overlap gives the share. From
        // y0 = 2.25 to y1 = 4.5, row 2 gets 0.75, row 3 gets 1 and row 4 gets 0.5. Two rectangles
        // that each cover half of one pixel still leave a quarter of the old colour, because each
        // blends over what is there.
        for (int y = std::max(0, static_cast<int>(std::floor(y0)));
             y < std::min(FH, static_cast<int>(std::ceil(y1))); ++y) {
            const double cy = std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y));
            for (int x = std::max(0, static_cast<int>(std::floor(x0)));
                 x < std::min(FW, static_cast<int>(std::ceil(x1))); ++x) {
                const double cx = std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x));
                Blend(x, y, colour, cx * cy);
            }
        }
    }

    // A disc, by 4 x 4 samples a pixel.
    void Disc(double cx, double cy, double radius, const TColour& colour) {
        for (int y = static_cast<int>(std::floor(cy - radius)); y <= static_cast<int>(cy + radius);
             ++y)
            for (int x = static_cast<int>(std::floor(cx - radius));
                 x <= static_cast<int>(cx + radius); ++x) {
                // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions, so the
                // count runs from 0 to 16 and in / 16.0 is the covered share.
                int in = 0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) {
                        const double sx = x + (i + 0.5) / 4 - cx, sy = y + (j + 0.5) / 4 - cy;
                        in += sx * sx + sy * sy <= radius * radius;
                    }
                // The loops above are not clipped to the canvas, and Blend does not check its
                // indices, so a disc reaching over the edge depends on this test.
                if (x >= 0 && y >= 0 && x < FW && y < FH)
                    Blend(x, y, colour, in / 16.0);
            }
    }

    // Gaussian blur done as a horizontal and then a vertical pass, which gives the same result as
    // a square kernel at far less work. Sigma must be above zero, since it is a divisor.
    void Blur(double sigma) {
        // Three sigmas to each side hold nearly the whole curve; sigma 1 gives radius 3 and seven
        // weights.
        const int radius = static_cast<int>(std::ceil(3 * sigma));
        std::vector<double> kernel;
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            kernel.push_back(std::exp(-i * i / (2 * sigma * sigma)));
            sum += kernel.back();
        }
        // With weights that add up to 1, an evenly coloured area keeps its brightness.
        for (double& k : kernel)
            k /= sum;
        for (int pass = 0; pass < 2; ++pass) {
            // Each pass writes to a separate buffer because later pixels still need the unblurred
            // neighbours; the swap then hands the result to the second pass.
            std::vector<TColour> out(FPixels.size());
            for (int y = 0; y < FH; ++y)
                for (int x = 0; x < FW; ++x) {
                    TColour c{};
                    for (int i = -radius; i <= radius; ++i) {
                        // Beyond the edge the nearest edge pixel is repeated, so the borders do
                        // not darken.
                        const int sx = pass == 0 ? std::clamp(x + i, 0, FW - 1) : x;
                        const int sy = pass == 1 ? std::clamp(y + i, 0, FH - 1) : y;
                        const TColour& p = FPixels[static_cast<std::size_t>(sy) * FW + sx];
                        for (std::size_t ch = 0; ch < 3; ++ch)
                            c[ch] += kernel[static_cast<std::size_t>(i + radius)] * p[ch];
                    }
                    out[static_cast<std::size_t>(y) * FW + x] = c;
                }
            FPixels.swap(out);
        }
    }

    TImage Image() const {
        TImage image;
        image.Width = FW;
        image.Height = FH;
        for (const TColour& p : FPixels)
            for (double v : p)
                image.Rgb.push_back(
                    static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
        return image;
    }

private:
    // Mixes the colour in with weight a: 0 leaves the pixel alone and 1 replaces it. The caller
    // must keep x and y inside the canvas.
    void Blend(int x, int y, const TColour& colour, double a) {
        TColour& p = FPixels[static_cast<std::size_t>(y) * FW + x];
        for (std::size_t ch = 0; ch < 3; ++ch)
            p[ch] = p[ch] * (1 - a) + colour[ch] * a;
    }

    // The size is set once by the constructor; pixel (x, y) is at index y * FW + x.
    int FW, FH;
    std::vector<TColour> FPixels;
};

TColour Grey(double v) {
    return {v, v, v};
}

// A block letter: Strokes vertical strokes under a bar, Size high.
void Glyph(TCanvas& canvas, double x, double y, double size, int strokes, const TColour& colour) {
    const double w = size * 0.6, t = std::max(1.0, size * 0.14);
    canvas.Fill(x, y, x + w, y + t, colour);
    // The loop includes both ends: strokes = 2 draws verticals at the left edge, the middle and
    // the right edge. The divisor is kept at 1 or more, so strokes = 0 gives the left one alone.
    for (int i = 0; i <= strokes; ++i) {
        const double sx = x + (w - t) * i / std::max(1, strokes);
        canvas.Fill(sx, y, sx + t, y + size, colour);
    }
}

// A line of page text: words of block letters.
void TextLine(TCanvas& canvas, double x, double y, double width, double size, int seed) {
    double at = x;
    int n = seed;
    while (at < x + width - size) {
        // Word lengths follow from the seed without a random generator and lie between 2 and 7: n
        // = 1 gives 2 + 10 % 6 = 6 letters, n = 3 gives 2 + 24 % 6 = 2.
        const int letters = 2 + (n * 7 + 3) % 6;
        for (int i = 0; i < letters && at < x + width - size; ++i) {
            Glyph(canvas, at, y, size, 1 + (n + i) % 3, Grey(40));
            at += size * 0.6 + std::max(1.0, size * 0.15);
        }
        at += size * 0.6;
        ++n;
    }
}

// A 3 x 3 projective map, row by row.
using TMatrix = std::array<double, 9>;

// Inverse by cofactors: those of the first row, A, B and C, also give the determinant and fill the
// first column of the result. The determinant must not be zero.
TMatrix Inverse(const TMatrix& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7],
                 i = m[8];
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + c * C;
    return {A / det, -(b * i - c * h) / det, (b * f - c * e) / det,
            B / det, (a * i - c * g) / det,  -(a * f - c * d) / det,
            C / det, -(a * h - b * g) / det, (a * e - b * d) / det};
}

// The projective map taking the four corners of the w x h rectangle (top left, top right,
// bottom right, bottom left) to the four points given, by solving its eight unknowns.
TMatrix RectangleTo(double w, double h, const std::array<std::array<double, 2>, 4>& to) {
    const std::array<std::array<double, 2>, 4> from{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    std::array<std::array<double, 9>, 8> rows{};
    for (std::size_t k = 0; k < 4; ++k) {
        const double x = from[k][0], y = from[k][1], X = to[k][0], Y = to[k][1];
        // From X = (m0 x + m1 y + m2) / (m6 x + m7 y + 1), multiplying out the divisor makes an
        // equation linear in the unknowns. Each corner gives one row for X and one for Y, with the
        // right-hand side in the ninth column.
        rows[2 * k] = {x, y, 1, 0, 0, 0, -X * x, -X * y, X};
        rows[2 * k + 1] = {0, 0, 0, x, y, 1, -Y * x, -Y * y, Y};
    }
    // Gaussian elimination with the largest pivot.
    for (std::size_t col = 0; col < 8; ++col) {
        // The swap is needed even for ordinary input: the first corner is (0, 0), so row 0 starts
        // with a zero and would be divided by it.
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 8; ++r)
            if (std::abs(rows[r][col]) > std::abs(rows[pivot][col]))
                pivot = r;
        std::swap(rows[col], rows[pivot]);
        // Clearing the column above the pivot as well as below leaves a diagonal system, so each
        // unknown is one division and no back substitution follows.
        for (std::size_t r = 0; r < 8; ++r) {
            if (r == col)
                continue;
            const double k = rows[r][col] / rows[col][col];
            for (std::size_t j = col; j < 9; ++j)
                rows[r][j] -= k * rows[col][j];
        }
    }
    TMatrix m{};
    for (std::size_t k = 0; k < 8; ++k)
        m[k] = rows[k][8] / rows[k][k];
    // A projective map is fixed only up to a factor; the equations above were set up with this
    // element as 1.
    m[8] = 1;
    return m;
}

} // namespace

// The picture turned and in keystone on a page a tenth larger all round, tinted, with noise,
// inverted: each pixel of the page sampled 2 x 2 times from the picture it shows.
TImage Photographed(const TImage& image, const TFieldStyle& s) {
    const double w = image.Width, h = image.Height;
    const double mx = 0.1 * w + 10, my = 0.1 * h + 10;
    // Keystone draws each top corner in by k and leaves the bottom side alone: with w = 400 and
    // Keystone 0.1, k is 20 and the top side is 360 long.
    const double cx = mx + w / 2, cy = my + h / 2, k = s.Keystone * w / 2;
    std::array<std::array<double, 2>, 4> corners{
        {{-w / 2 + k, -h / 2}, {w / 2 - k, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}};
    // Degrees to radians. As y grows downwards, a positive angle turns the picture clockwise.
    const double a = s.Rotation * std::acos(-1.0) / 180;
    for (auto& p : corners)
        p = {cx + p[0] * std::cos(a) - p[1] * std::sin(a),
             cy + p[0] * std::sin(a) + p[1] * std::cos(a)};
    // The map is inverted to go from page to picture, so each page pixel looks up its own colour;
    // drawing forwards would leave holes.
    const TMatrix back = Inverse(RectangleTo(w, h, corners));
    TImage out;
    out.Width = static_cast<int>(std::ceil(w + 2 * mx));
    out.Height = static_cast<int>(std::ceil(h + 2 * my));
    out.Rgb.resize(static_cast<std::size_t>(out.Width) * out.Height * 3);
    std::mt19937 rng(7);
    // The distribution requires a positive deviation, hence the tiny floor; with Noise at 0 no
    // value is drawn from it.
    std::normal_distribution<double> noise(0, std::max(1e-9, s.Noise));
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x) {
            std::array<double, 3> sum{};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const double px = x + (i + 0.5) / 2, py = y + (j + 0.5) / 2;
                    const double q = back[6] * px + back[7] * py + back[8];
                    const double sx = (back[0] * px + back[1] * py + back[2]) / q,
                                 sy = (back[3] * px + back[4] * py + back[5]) / q;
                    // Floor, not a plain cast: a cast would turn -0.5 into 0 and smear the first
                    // column and row outside the picture. Samples that fall outside count as white
                    // paper.
                    const int ix = static_cast<int>(std::floor(sx)),
                              iy = static_cast<int>(std::floor(sy));
                    for (std::size_t c = 0; c < 3; ++c)
                        sum[c] +=
                            ix >= 0 && iy >= 0 && ix < image.Width && iy < image.Height
                                ? image.Rgb[(static_cast<std::size_t>(iy) * image.Width + ix) * 3 +
                                            c]
                                : 255;
                }
            for (std::size_t c = 0; c < 3; ++c) {
                // Order matters here: the mean of four samples is tinted, then gets noise, then is
                // inverted, and is clamped last. With a tint of 204, white becomes 204, and 51
                // once inverted.
                double v = sum[c] / 4 * s.Tint[c] / 255;
                if (s.Noise > 0)
                    v += noise(rng);
                if (s.Inverted)
                    v = 255 - v;
                out.Rgb[(static_cast<std::size_t>(y) * out.Width + x) * 3 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    return out;
}

// Later layers cover earlier ones: fills, grid, border, walls, figure, target disc, labels, page
// text. Blur comes after all of them and before any distortion.
TImage RenderField(const TFieldStyle& s) {
    const double c = s.Cell * s.Scale;
    const double grid = s.GridWidth * s.Scale, wall = s.WallWidth * s.Scale,
                 border = s.BorderWidth * s.Scale;
    const double text = 10 * s.Scale;
    // Margins leave room for what is drawn outside the field. With c = 40, labels and no page
    // text, left and bottom are 46 and top and right 22, so six columns make a page 308 wide.
    const double left = 10 + (s.Labels ? 0.9 * c : 0.3 * c) + (s.PageText ? 0.2 * c : 0);
    const double top = 10 + 0.3 * c + (s.PageText ? 4 * text : 0);
    const double right = 10 + 0.3 * c + (s.PageText ? 12 * text : 0);
    const double bottom = 10 + (s.Labels ? 0.9 * c : 0.3 * c) + (s.PageText ? 4 * text : 0);
    const int width = static_cast<int>(std::ceil(left + s.W * c + right));
    const int height = static_cast<int>(std::ceil(top + s.H * c + bottom));
    TCanvas canvas(width, height);

    // Everything in the field is placed through xLine and yLine, so one displaced line takes its
    // walls, fills and labels along. Shift and RowShift are in pixels and are not multiplied by
    // Scale.
    auto xLine = [&](int k) { return left + k * c + (k == s.ShiftedLine ? s.Shift : 0); };
    auto yLine = [&](int k) { return top + k * c + (k == s.ShiftedRow ? s.RowShift : 0); };
    auto column = [](const std::string& cell) { return cell[0] - 'a'; };
    // Rows are named from the bottom but drawn from the top: with H = 6, a6 is row 0 and a1 is row
    // 5. Just one digit is read, so row numbers end at 9.
    auto rowFromTop = [&](const std::string& cell) { return s.H - (cell[1] - '0'); };

    // The target's fill lies under the grid.
    const int tc = column(s.TargetCell), tr = rowFromTop(s.TargetCell);
    if (s.Target == TTargetMark::tmGrey || s.Target == TTargetMark::tmColour)
        canvas.Fill(xLine(tc), yLine(tr), xLine(tc + 1), yLine(tr + 1),
                    s.Target == TTargetMark::tmGrey ? Grey(s.FillGrey) : TColour{120, 200, 255});

    if (!s.AlsoFilled.empty()) {
        const int ac = column(s.AlsoFilled), ar = rowFromTop(s.AlsoFilled);
        canvas.Fill(xLine(ac), yLine(ar), xLine(ac + 1), yLine(ar + 1), Grey(s.AlsoGrey));
    }
    const TColour gridColour = Grey(s.GridGrey);
    auto gridLine = [&](bool vertical, double at, double from, double to) {
        if (!s.Dotted) {
            if (vertical)
                canvas.Fill(at - grid / 2, from, at + grid / 2, to, gridColour);
            else
                canvas.Fill(from, at - grid / 2, to, at + grid / 2, gridColour);
            return;
        }
        // A dash of one Scale unit is followed by a gap of two, so a dotted line carries a third
        // of the ink; gridInk below counts on that ratio.
        for (double p = from; p < to; p += 3 * s.Scale) {
            const double q = std::min(to, p + s.Scale);
            if (vertical)
                canvas.Fill(at - grid / 2, p, at + grid / 2, q, gridColour);
            else
                canvas.Fill(p, at - grid / 2, q, at + grid / 2, gridColour);
        }
    };
    for (int k = 1; k < s.W; ++k)
        gridLine(true, xLine(k), yLine(0), yLine(s.H));
    for (int k = 1; k < s.H; ++k)
        gridLine(false, yLine(k), xLine(0), xLine(s.W));

    const TColour black{double(s.Ink[0]), double(s.Ink[1]), double(s.Ink[2])};
    // Each border bar runs half its width past the corners, which closes them without notches.
    canvas.Fill(xLine(0) - border / 2, yLine(0) - border / 2, xLine(s.W) + border / 2,
                yLine(0) + border / 2, black);
    canvas.Fill(xLine(0) - border / 2, yLine(s.H) - border / 2, xLine(s.W) + border / 2,
                yLine(s.H) + border / 2, black);
    canvas.Fill(xLine(0) - border / 2, yLine(0) - border / 2, xLine(0) + border / 2,
                yLine(s.H) + border / 2, black);
    canvas.Fill(xLine(s.W) - border / 2, yLine(0) - border / 2, xLine(s.W) + border / 2,
                yLine(s.H) + border / 2, black);

    // Walls: the side between the two cells, reaching into the crossings.
    const double gridInk = grid * (255 - s.GridGrey) / 255.0 / (s.Dotted ? 3 : 1);
    // Taking the larger index finds the shared line whichever cell is named first: a1b1 and b1a1
    // both give xLine(1). The names must be of neighbouring cells, as nothing here checks it.
    auto side = [&](const std::string& w, double width, const TColour& colour) {
        const int c1 = column(w.substr(0, 2)), r1 = rowFromTop(w.substr(0, 2));
        const int c2 = column(w.substr(2, 2)), r2 = rowFromTop(w.substr(2, 2));
        if (r1 == r2) {
            const double x = xLine(std::max(c1, c2));
            canvas.Fill(x - width / 2, yLine(r1) - width / 2, x + width / 2,
                        yLine(r1 + 1) + width / 2, colour);
        } else {
            const double y = yLine(std::max(r1, r2));
            canvas.Fill(xLine(c1) - width / 2, y - width / 2, xLine(c1 + 1) + width / 2,
                        y + width / 2, colour);
        }
    };
    for (const std::string& w : s.Walls)
        side(w, wall, black);
    // gridInk is the width of a black line with as much ink as a grid line. With gridInk = 1 and
    // wall = 5, a half wall is 3 wide.
    for (const std::string& w : s.HalfWalls)
        side(w, (gridInk + wall) / 2, black);
    // As wide as a wall, with the ink of a side half-way between the grid and a wall.
    for (const std::string& w : s.FaintWalls)
        side(w, wall, Grey(255 - 255 * (gridInk + 0.45 * (wall - gridInk)) / wall));

    if (!s.RobotCell.empty()) {
        // A figure in outline: head, body, arms and legs, in strokes of a tenth of the cell.
        const int rc = column(s.RobotCell), rr = rowFromTop(s.RobotCell);
        // The stroke is 0.06 of a cell, but at least one pixel so that small cells still show the
        // figure.
        const double x0 = xLine(rc), y0 = yLine(rr), t = std::max(1.0, 0.06 * c);
        const TColour dark = Grey(50);
        // Draws a hollow rectangle given in fractions of the cell; the strokes lie inside its
        // limits.
        auto box = [&](double l, double tp, double r, double b) {
            canvas.Fill(x0 + l * c, y0 + tp * c, x0 + r * c, y0 + tp * c + t, dark);
            canvas.Fill(x0 + l * c, y0 + b * c - t, x0 + r * c, y0 + b * c, dark);
            canvas.Fill(x0 + l * c, y0 + tp * c, x0 + l * c + t, y0 + b * c, dark);
            canvas.Fill(x0 + r * c - t, y0 + tp * c, x0 + r * c, y0 + b * c, dark);
        };
        box(0.38, 0.16, 0.62, 0.36); // head
        box(0.32, 0.38, 0.68, 0.66); // body
        // Arms end at the body's sides, 0.32 and 0.68, and the legs below start at its bottom,
        // 0.66, so the parts join.
        canvas.Fill(x0 + 0.2 * c, y0 + 0.42 * c, x0 + 0.32 * c, y0 + 0.42 * c + t, dark);
        canvas.Fill(x0 + 0.68 * c, y0 + 0.42 * c, x0 + 0.8 * c, y0 + 0.42 * c + t, dark);
        canvas.Fill(x0 + 0.38 * c, y0 + 0.66 * c, x0 + 0.38 * c + t, y0 + 0.84 * c, dark);
        canvas.Fill(x0 + 0.62 * c - t, y0 + 0.66 * c, x0 + 0.62 * c, y0 + 0.84 * c, dark);
        canvas.Disc(x0 + 0.45 * c, y0 + 0.25 * c, 0.03 * c, dark);
        canvas.Disc(x0 + 0.55 * c, y0 + 0.25 * c, 0.03 * c, dark);
    }

    if (s.Target == TTargetMark::tmDisc || s.Target == TTargetMark::tmDot) {
        // The centre is taken between the actual lines, so a displaced line moves it by half the
        // shift.
        const double cx = (xLine(tc) + xLine(tc + 1)) / 2, cy = (yLine(tr) + yLine(tr + 1)) / 2;
        if (s.Target == TTargetMark::tmDisc)
            canvas.Disc(cx, cy, 0.22 * c, {220, 30, 30});
        else
            canvas.Disc(cx, cy, std::max(1.5, 0.09 * c), black);
    }

    if (s.Labels) {
        const double size = 0.4 * c;
        for (int k = 0; k < s.W; ++k)
            Glyph(canvas, xLine(k) + 0.3 * c, yLine(s.H) + 0.25 * c, size, 1 + k % 3, black);
        for (int k = 0; k < s.H; ++k) {
            // The stroke count stands in for the label's number and repeats every three. With H =
            // 6 the top row is label 5 normally and 0 when numbered top down.
            const int label = s.LabelsTopDown ? k : s.H - 1 - k;
            Glyph(canvas, xLine(0) - 0.25 * c - size * 0.6, yLine(k) + 0.3 * c, size, 1 + label % 3,
                  black);
        }
    }
    if (s.PageText) {
        const double lineWidth = width - 20.0;
        // Two lines above and two below fit in the four text heights added to those margins; the
        // lines beside the rows are 10 text heights wide in a margin of 12.
        TextLine(canvas, 10, 10, lineWidth, text, 1);
        TextLine(canvas, 10, 10 + 1.8 * text, lineWidth * 0.7, text, 4);
        TextLine(canvas, 10, height - 10 - 2.8 * text, lineWidth, text, 9);
        TextLine(canvas, 10, height - 10 - text, lineWidth * 0.5, text, 2);
        for (int k = 0; k < s.H; ++k)
            TextLine(canvas, xLine(s.W) + 0.3 * c + 10, yLine(k) + 0.3 * c, 10 * text, text, k + 3);
    }
    // Skipped at zero because the kernel divides by sigma.
    if (s.Blur > 0)
        canvas.Blur(s.Blur);
    // An undistorted style returns the canvas itself. Photographed would add its margin even with
    // neutral settings, turning a width of 308 into 390 and moving each line.
    return s.Rotation == 0 && s.Keystone == 0 && s.Noise == 0 && !s.Inverted &&
                   s.Tint == std::array<int, 3>{255, 255, 255}
               ? canvas.Image()
               : Photographed(canvas.Image(), s);
}

// Both fields are drawn without distortion, on copies of the styles, and First's settings are then
// applied to the whole page, as one photograph of both. Second's rotation, keystone, noise, tint
// and inversion have no effect. Unlike RenderField, this adds the page margin in every case.
TImage RenderFields(const TFieldStyle& First, const TFieldStyle& Second) {
    TFieldStyle a = First, b = Second;
    for (TFieldStyle* s : {&a, &b}) {
        s->Rotation = s->Keystone = s->Noise = 0;
        s->Inverted = false;
        s->Tint = {255, 255, 255};
    }
    const TImage left = RenderField(a), right = RenderField(b);
    TImage page;
    page.Width = left.Width + right.Width;
    page.Height = std::max(left.Height, right.Height);
    // Starting from white leaves blank paper under the shorter field.
    page.Rgb.assign(static_cast<std::size_t>(page.Width) * page.Height * 3, 255);
    // The images may differ in width from the page, so rows are copied one at a time, the right
    // one starting at column left.Width.
    for (const auto& [image, x0] : {std::pair{&left, 0}, std::pair{&right, left.Width}})
        for (int y = 0; y < image->Height; ++y)
            std::copy_n(&image->Rgb[static_cast<std::size_t>(y) * image->Width * 3],
                        image->Width * 3,
                        &page.Rgb[(static_cast<std::size_t>(y) * page.Width + x0) * 3]);
    return Photographed(page, First);
}

std::string DrawField(const TFieldStyle& Style) {
    return EncodeImage(RenderField(Style), Style.JpegQuality);
}

} // namespace robot::fieldimage::testing
