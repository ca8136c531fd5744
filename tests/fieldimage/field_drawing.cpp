#include "field_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace robot::fieldimage::testing {

namespace {

using TColour = std::array<double, 3>;

class TCanvas {
public:
    TCanvas(int w, int h)
        : FW(w), FH(h), FPixels(static_cast<std::size_t>(w) * h, {255, 255, 255}) {}

    // The rectangle [x0, x1) x [y0, y1) in Colour, each pixel by the share it covers.
    void Fill(double x0, double y0, double x1, double y1, const TColour& colour) {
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
                int in = 0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) {
                        const double sx = x + (i + 0.5) / 4 - cx, sy = y + (j + 0.5) / 4 - cy;
                        in += sx * sx + sy * sy <= radius * radius;
                    }
                if (x >= 0 && y >= 0 && x < FW && y < FH)
                    Blend(x, y, colour, in / 16.0);
            }
    }

    void Blur(double sigma) {
        const int radius = static_cast<int>(std::ceil(3 * sigma));
        std::vector<double> kernel;
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            kernel.push_back(std::exp(-i * i / (2 * sigma * sigma)));
            sum += kernel.back();
        }
        for (double& k : kernel)
            k /= sum;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<TColour> out(FPixels.size());
            for (int y = 0; y < FH; ++y)
                for (int x = 0; x < FW; ++x) {
                    TColour c{};
                    for (int i = -radius; i <= radius; ++i) {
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
    void Blend(int x, int y, const TColour& colour, double a) {
        TColour& p = FPixels[static_cast<std::size_t>(y) * FW + x];
        for (std::size_t ch = 0; ch < 3; ++ch)
            p[ch] = p[ch] * (1 - a) + colour[ch] * a;
    }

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
        const int letters = 2 + (n * 7 + 3) % 6;
        for (int i = 0; i < letters && at < x + width - size; ++i) {
            Glyph(canvas, at, y, size, 1 + (n + i) % 3, Grey(40));
            at += size * 0.6 + std::max(1.0, size * 0.15);
        }
        at += size * 0.6;
        ++n;
    }
}

} // namespace

TImage RenderField(const TFieldStyle& s) {
    const double c = s.Cell * s.Scale;
    const double grid = s.GridWidth * s.Scale, wall = s.WallWidth * s.Scale,
                 border = s.BorderWidth * s.Scale;
    const double text = 10 * s.Scale;
    const double left = 10 + (s.Labels ? 0.9 * c : 0.3 * c) + (s.PageText ? 0.2 * c : 0);
    const double top = 10 + 0.3 * c + (s.PageText ? 4 * text : 0);
    const double right = 10 + 0.3 * c + (s.PageText ? 12 * text : 0);
    const double bottom = 10 + (s.Labels ? 0.9 * c : 0.3 * c) + (s.PageText ? 4 * text : 0);
    const int width = static_cast<int>(std::ceil(left + s.W * c + right));
    const int height = static_cast<int>(std::ceil(top + s.H * c + bottom));
    TCanvas canvas(width, height);

    auto xLine = [&](int k) { return left + k * c + (k == s.ShiftedLine ? s.Shift : 0); };
    auto yLine = [&](int k) { return top + k * c; };
    auto column = [](const std::string& cell) { return cell[0] - 'a'; };
    auto rowFromTop = [&](const std::string& cell) { return s.H - (cell[1] - '0'); };

    // The target's fill lies under the grid.
    const int tc = column(s.TargetCell), tr = rowFromTop(s.TargetCell);
    if (s.Target == TTargetMark::tmGrey || s.Target == TTargetMark::tmColour)
        canvas.Fill(xLine(tc), yLine(tr), xLine(tc + 1), yLine(tr + 1),
                    s.Target == TTargetMark::tmGrey ? Grey(s.FillGrey) : TColour{120, 200, 255});

    if (!s.AlsoFilled.empty()) {
        const int ac = column(s.AlsoFilled), ar = rowFromTop(s.AlsoFilled);
        canvas.Fill(xLine(ac), yLine(ar), xLine(ac + 1), yLine(ar + 1), Grey(200));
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

    const TColour black = Grey(0);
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
    for (const std::string& w : s.HalfWalls)
        side(w, (gridInk + wall) / 2, black);
    // As wide as a wall, with the ink of a side half-way between the grid and a wall.
    for (const std::string& w : s.FaintWalls)
        side(w, wall, Grey(255 - 255 * (gridInk + 0.45 * (wall - gridInk)) / wall));

    if (s.Target == TTargetMark::tmDisc || s.Target == TTargetMark::tmDot) {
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
            const int label = s.LabelsTopDown ? k : s.H - 1 - k;
            Glyph(canvas, xLine(0) - 0.25 * c - size * 0.6, yLine(k) + 0.3 * c, size, 1 + label % 3,
                  black);
        }
    }
    if (s.PageText) {
        const double lineWidth = width - 20.0;
        TextLine(canvas, 10, 10, lineWidth, text, 1);
        TextLine(canvas, 10, 10 + 1.8 * text, lineWidth * 0.7, text, 4);
        TextLine(canvas, 10, height - 10 - 2.8 * text, lineWidth, text, 9);
        TextLine(canvas, 10, height - 10 - text, lineWidth * 0.5, text, 2);
        for (int k = 0; k < s.H; ++k)
            TextLine(canvas, xLine(s.W) + 0.3 * c + 10, yLine(k) + 0.3 * c, 10 * text, text, k + 3);
    }
    if (s.Blur > 0)
        canvas.Blur(s.Blur);
    return canvas.Image();
}

std::string DrawField(const TFieldStyle& Style) {
    return EncodeImage(RenderField(Style), Style.JpegQuality);
}

} // namespace robot::fieldimage::testing
