// The frame of a field found in a picture as a quadrilateral, and the field straightened.
#include "robot_field_image_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace robot::fieldimage::detail {

// ---------------------------------------------------------------------------------------------
// Straightening: the frame found as a quadrilateral of four dark lines, whatever the picture's
// turn or keystone, and the field mapped by a homography onto a rectangle, where the grid,
// the walls and the target are read.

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

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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

} // namespace robot::fieldimage::detail
