#include "Canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

TCanvas::TCanvas(QImage& Image)
    : FOwnPainter(std::make_unique<QPainter>(&Image)), FPainter(*FOwnPainter) {}

TCanvas::TCanvas(QPainter& Painter) : FPainter(Painter) {
    FPainter.save();
}

TCanvas::~TCanvas() {
    while (FClipDepth > 0)
        RestoreClip();
    if (!FOwnPainter)
        FPainter.restore();
}

void TCanvas::FillPixels(int Left, int Top, int Right, int Bottom, TColor Colour) {
    if (Right > Left && Bottom > Top)
        FPainter.fillRect(QRect(Left, Top, Right - Left, Bottom - Top), TColorToQColor(Colour));
}

// One point of a line: a square of the pen's width centred on (X, Y) (for an even width the
// extra pixel goes right and down).
void TCanvas::PenDot(int X, int Y, TColor Colour) {
    const int w = std::max(Pen.Width, 1);
    const int from = -(w - 1) / 2;
    FillPixels(X + from, Y + from, X + from + w, Y + from + w, Colour);
}

// Bresenham walk from (X0, Y0) towards (X1, Y1), the end point left out. A dotted pen (only
// at width 1, as wider pens are always solid) paints every other point, starting with the
// first; the gaps take the brush colour when the brush is solid. A line along an axis is
// drawn in one piece: solid as one rectangle, dotted as a one-pixel strip image.
void TCanvas::Line(int X0, int Y0, int X1, int Y1) {
    if (Pen.Style == psClear || (X0 == X1 && Y0 == Y1))
        return;
    const bool dotted = Pen.Style == psDot && Pen.Width <= 1;
    const bool fillGaps = dotted && Brush.Style == bsSolid;
    if (X0 == X1 || Y0 == Y1) {
        // The points run from the start up to one before the end.
        const int lx = X1 < X0 ? X1 + 1 : X0, rx = X1 > X0 ? X1 - 1 : X0;
        const int ty = Y1 < Y0 ? Y1 + 1 : Y0, by = Y1 > Y0 ? Y1 - 1 : Y0;
        if (!dotted) {
            const int w = std::max(Pen.Width, 1), from = -(w - 1) / 2;
            FillPixels(lx + from, ty + from, rx + from + w, by + from + w, Pen.Color);
            return;
        }
        // Ink where the distance from the start is even, the gap colour (or nothing) between.
        const bool across = Y0 == Y1;
        const int n = across ? rx - lx + 1 : by - ty + 1, first = across ? lx - X0 : ty - Y0;
        const QRgb ink = TColorToQColor(Pen.Color).rgb();
        const QRgb gap = fillGaps ? TColorToQColor(Brush.Color).rgb() : qRgba(0, 0, 0, 0);
        const qreal ratio = FPainter.device() ? FPainter.device()->devicePixelRatioF() : 1;
        if (ratio > 1) {
            DottedDeviceStrip(lx, ty, n, across, across ? X1 > X0 : Y1 > Y0, ratio, ink, gap);
            return;
        }
        QImage strip(across ? n : 1, across ? 1 : n, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < n; ++i) {
            QRgb* px = reinterpret_cast<QRgb*>(strip.scanLine(across ? 0 : i)) + (across ? i : 0);
            *px = (first + i) % 2 == 0 ? ink : gap;
        }
        FPainter.drawImage(QPoint(lx, ty), strip);
        return;
    }

    const int dx = std::abs(X1 - X0), sx = X0 < X1 ? 1 : -1;
    const int dy = -std::abs(Y1 - Y0), sy = Y0 < Y1 ? 1 : -1;
    int err = dx + dy;
    int x = X0, y = Y0;
    for (int i = 0; x != X1 || y != Y1; ++i) {
        if (!dotted || i % 2 == 0)
            PenDot(x, y, Pen.Color);
        else if (fillGaps)
            FillPixels(x, y, x + 1, y + 1, Brush.Color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The dotted strip of n pixels from (Left, Top) on a device of Ratio device pixels per pixel:
// one device pixel on, one off along the strip, counted from the line's start (the left or
// top end when Forward), across all device pixels of its width.
void TCanvas::DottedDeviceStrip(int Left, int Top, int N, bool Across, bool Forward, qreal Ratio,
                                QRgb Ink, QRgb Gap) {
    auto device = [Ratio](int V) { return static_cast<int>(std::lround(V * Ratio)); };
    const int along0 = device(Across ? Left : Top), along1 = device((Across ? Left : Top) + N);
    const int side0 = device(Across ? Top : Left), side1 = device((Across ? Top : Left) + 1);
    const int length = along1 - along0, width = side1 - side0;
    if (length <= 0 || width <= 0)
        return;
    QImage strip(Across ? length : width, Across ? width : length,
                 QImage::Format_ARGB32_Premultiplied);
    for (int j = 0; j < length; ++j) {
        const QRgb rgb = (Forward ? j : length - 1 - j) % 2 == 0 ? Ink : Gap;
        for (int k = 0; k < width; ++k)
            reinterpret_cast<QRgb*>(strip.scanLine(Across ? k : j))[Across ? j : k] = rgb;
    }
    strip.setDevicePixelRatio(Ratio);
    const QPointF at(Across ? along0 / Ratio : side0 / Ratio,
                     Across ? side0 / Ratio : along0 / Ratio);
    FPainter.drawImage(at, strip);
}

void TCanvas::MoveTo(int X, int Y) {
    FPenPos = QPoint(X, Y);
}

void TCanvas::LineTo(int X, int Y) {
    Line(FPenPos.x(), FPenPos.y(), X, Y);
    FPenPos = QPoint(X, Y);
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
    if (Right < Left)
        std::swap(Left, Right);
    if (Bottom < Top)
        std::swap(Top, Bottom);
    if (Brush.Style == bsSolid) {
        if (Pen.Style == psClear)
            FillRect(Left, Top, Right - 1, Bottom - 1);
        else
            FillRect(Left, Top, Right, Bottom);
    }
    if (Pen.Style == psClear || Right - Left < 1 || Bottom - Top < 1)
        return;
    const int r = Right - 1, b = Bottom - 1;
    if (r == Left && b == Top) {
        PenDot(Left, Top, Pen.Color);
        return;
    }
    Line(Left, Top, r, Top);
    Line(r, Top, r, b);
    Line(r, b, Left, b);
    Line(Left, b, Left, Top);
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
    const QRect r(QPoint(std::min(Left, Right), std::min(Top, Bottom)),
                  QPoint(std::max(Left, Right) - 1, std::max(Top, Bottom) - 1));
    if (r.isEmpty())
        return;
    if (!Brush.Bitmap) {
        FPainter.fillRect(r, TColorToQColor(Brush.Color));
        return;
    }
    FPainter.save();
    FPainter.setBrushOrigin(0, 0);
    FPainter.fillRect(r, QBrush(*Brush.Bitmap));
    FPainter.restore();
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
    if (Right < Left)
        std::swap(Left, Right);
    if (Bottom < Top)
        std::swap(Top, Bottom);
    if (Right - Left < 2 || Bottom - Top < 2)
        return;
    QPainter& p = FPainter;
    p.setRenderHint(QPainter::Antialiasing, false);
    if (Pen.Style == psClear) {
        p.setPen(Qt::NoPen);
    } else {
        QPen pen(TColorToQColor(Pen.Color));
        pen.setWidth(std::max(Pen.Width, 1));
        pen.setStyle(Pen.Style == psDot && Pen.Width <= 1 ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
    }
    if (Brush.Style == bsSolid)
        p.setBrush(TColorToQColor(Brush.Color));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(Left, Top, Right - Left - 1, Bottom - Top - 1));
}

void TCanvas::TextOut(int X, int Y, const QString& Text) {
    const QFontMetrics fm(Font);
    if (Brush.Style == bsSolid)
        FPainter.fillRect(QRect(X, Y, fm.horizontalAdvance(Text), fm.height()),
                          TColorToQColor(Brush.Color));
    TextOutTransparent(X, Y + fm.ascent(), Text);
    FPenPos = QPoint(X + fm.horizontalAdvance(Text), Y);
}

void TCanvas::TextOutTransparent(int X, int Baseline, const QString& Text) {
    FPainter.setFont(Font);
    FPainter.setPen(TColorToQColor(FontColor));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawText(QPointF(X, Baseline), Text);
}

void TCanvas::GlyphsOut(const QGlyphRun& Run) {
    FPainter.setPen(TColorToQColor(FontColor));
    FPainter.drawGlyphRun(QPointF(0, 0), Run);
}

void TCanvas::Draw(int X, int Y, const QImage& Image) {
    FPainter.drawImage(QPoint(X, Y), Image);
}

void TCanvas::IntersectClipRect(int Left, int Top, int Right, int Bottom) {
    FPainter.save();
    FPainter.setClipRect(QRect(Left, Top, Right - Left, Bottom - Top), Qt::IntersectClip);
    ++FClipDepth;
}

void TCanvas::RestoreClip() {
    if (FClipDepth == 0)
        return;
    FPainter.restore();
    --FClipDepth;
}
