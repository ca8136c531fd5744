#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QRgb RgbOf(TColor c) {
    return TColorToQColor(c).rgb();
}

} // namespace

TCanvas::TCanvas(QImage& Image)
    : FImage(Image), FScale(std::max<qreal>(1, Image.devicePixelRatio())) {}

int TCanvas::Device(int V) const {
    return FScale == 1 ? V : static_cast<int>(std::lround(V * FScale));
}

TCanvas::~TCanvas() {
    EndPainter();
}

QPainter& TCanvas::Painter() {
    if (!FPainter)
        FPainter = std::make_unique<QPainter>(&FImage);
    return *FPainter;
}

// Pixels are written straight into the image, so no painter may be open at the same time.
void TCanvas::EndPainter() {
    FPainter.reset();
}

void TCanvas::SetPixel(int X, int Y, QRgb Rgb) {
    if (FScale != 1) {
        FillPixels(X, Y, X + 1, Y + 1, Rgb);
        return;
    }
    SetDevicePixel(X, Y, Rgb);
}

void TCanvas::SetDevicePixel(int X, int Y, QRgb Rgb) {
    if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
        return;
    if (FImage.depth() == 32)
        reinterpret_cast<QRgb*>(FImage.scanLine(Y))[X] = Rgb;
    else
        FImage.setPixel(X, Y, Rgb);
}

void TCanvas::FillPixels(int Left, int Top, int Right, int Bottom, QRgb Rgb) {
    EndPainter();
    Left = std::max(Device(Left), 0);
    Top = std::max(Device(Top), 0);
    Right = std::min(Device(Right), FImage.width());
    Bottom = std::min(Device(Bottom), FImage.height());
    for (int y = Top; y < Bottom; ++y) {
        if (FImage.depth() == 32) {
            QRgb* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
            std::fill(line + Left, line + std::max(Left, Right), Rgb);
        } else {
            for (int x = Left; x < Right; ++x)
                FImage.setPixel(x, y, Rgb);
        }
    }
}

// One point of a line: a square of the pen's width centred on (X, Y) (for an even width the
// extra pixel goes right and down).
void TCanvas::PenDot(int X, int Y, QRgb Rgb) {
    const int w = std::max(Pen.Width, 1);
    if (w == 1) {
        SetPixel(X, Y, Rgb);
        return;
    }
    const int from = -(w - 1) / 2;
    FillPixels(X + from, Y + from, X + from + w, Y + from + w, Rgb);
}

// Bresenham walk from (X0, Y0) towards (X1, Y1), the end point left out. A dotted pen (only
// at width 1, as wider pens are always solid) paints every other point, starting with the
// first; the gaps take the brush colour when the brush is solid.
void TCanvas::Line(int X0, int Y0, int X1, int Y1) {
    if (Pen.Style == psClear)
        return;
    EndPainter();
    const QRgb ink = RgbOf(Pen.Color);
    const bool dotted = Pen.Style == psDot && Pen.Width <= 1;
    const bool fillGaps = dotted && Brush.Style == bsSolid;
    const QRgb gap = fillGaps ? RgbOf(Brush.Color) : 0;

    if (dotted && FScale != 1 && (X0 == X1 || Y0 == Y1)) {
        DottedDeviceLine(X0, Y0, X1, Y1, ink, fillGaps, gap);
        return;
    }

    const int dx = std::abs(X1 - X0), sx = X0 < X1 ? 1 : -1;
    const int dy = -std::abs(Y1 - Y0), sy = Y0 < Y1 ? 1 : -1;
    int err = dx + dy;
    int x = X0, y = Y0;
    for (int i = 0; x != X1 || y != Y1; ++i) {
        if (!dotted || i % 2 == 0)
            PenDot(x, y, ink);
        else if (fillGaps)
            SetPixel(x, y, gap);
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

// A dotted line along an axis on a denser image: one device pixel on, one off, as on an image
// of one device pixel per pixel, across the whole width of the line's pixels.
void TCanvas::DottedDeviceLine(int X0, int Y0, int X1, int Y1, QRgb Ink, bool FillGaps, QRgb Gap) {
    const bool across = Y0 == Y1;
    const int from = across ? X0 : Y0, to = across ? X1 : Y1, at = across ? Y0 : X0;
    // The device pixels of the points from .. to (to left out), in walking order.
    const int step = from < to ? 1 : -1;
    const int first = step > 0 ? Device(from) : Device(from + 1) - 1;
    const int last = step > 0 ? Device(to) : Device(to + 1) - 1; // left out
    const int side0 = Device(at), side1 = Device(at + 1);
    for (int d = first, i = 0; d != last; d += step, ++i) {
        if (i % 2 != 0 && !FillGaps)
            continue;
        const QRgb rgb = i % 2 == 0 ? Ink : Gap;
        for (int side = side0; side < side1; ++side)
            if (across)
                SetDevicePixel(d, side, rgb);
            else
                SetDevicePixel(side, d, rgb);
    }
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
            FillPixels(Left, Top, Right - 1, Bottom - 1, RgbOf(Brush.Color));
        else
            FillPixels(Left, Top, Right, Bottom, RgbOf(Brush.Color));
    }
    if (Pen.Style == psClear || Right - Left < 1 || Bottom - Top < 1)
        return;
    const int r = Right - 1, b = Bottom - 1;
    if (r == Left && b == Top) {
        PenDot(Left, Top, RgbOf(Pen.Color));
        return;
    }
    Line(Left, Top, r, Top);
    Line(r, Top, r, b);
    Line(r, b, Left, b);
    Line(Left, b, Left, Top);
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
    FillPixels(std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
               std::max(Top, Bottom), RgbOf(Brush.Color));
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
    if (Right < Left)
        std::swap(Left, Right);
    if (Bottom < Top)
        std::swap(Top, Bottom);
    if (Right - Left < 2 || Bottom - Top < 2)
        return;
    QPainter& p = Painter();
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
    QPainter& p = Painter();
    p.setFont(Font);
    const QFontMetrics fm(Font);
    if (Brush.Style == bsSolid)
        p.fillRect(QRect(X, Y, fm.horizontalAdvance(Text), fm.height()),
                   TColorToQColor(Brush.Color));
    p.setPen(TColorToQColor(FontColor));
    p.setBrush(Qt::NoBrush);
    p.drawText(X, Y + fm.ascent(), Text);
    FPenPos = QPoint(X + fm.horizontalAdvance(Text), Y);
}
