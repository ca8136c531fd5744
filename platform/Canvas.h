#pragma once
// A drawing surface that keeps the coordinate conventions the program was drawn with. It
// draws on a QImage of its own painter, or through any QPainter it is handed (a widget's
// paint event, a printer, a scaled device), so these conventions are stated and converted
// here only:
// - a line covers its start point and stops before its end point (a zero-length line paints
//   nothing); a pen wider than 1 paints a square of that width around every point of the line;
// - Rectangle(l, t, r, b) treats r and b as exclusive: its outline runs along l..r-1 and
//   t..b-1, and without an outline (clear pen) the fill covers l..r-2 and t..b-2, so
//   Rectangle(x, y, x + 41, y + 41) fills exactly the 40 x 40 pixels x..x+39;
// - Ellipse(l, t, r, b) stays inside l..r-1 and t..b-1;
// - FillRect(l, t, r, b) fills l..r-1 and t..b-1 with the brush (its colour, or its bitmap
//   tiled from the canvas origin);
// - the gaps of dotted lines and the box behind text are filled with the brush colour while
//   the brush is solid (opaque background); with a clear brush they stay untouched;
// - colours are TColor values ($00BBGGRR or system colours).
// Coordinates are in the painter's own units: on an image or a widget, pixels. On a device of
// more device pixels than pixels (an image or a screen with a device pixel ratio above 1) each
// pixel covers that many device pixels each way, so places and widths stay and text comes out
// at the full resolution; a dotted line along an axis stays one device pixel on, one off.
#include "Color.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

class QGlyphRun;
class QPainter;

enum TPenStyle { psSolid, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    // A solid brush with a bitmap fills with the bitmap instead of the colour (not owned; it
    // must outlive its use).
    const QImage* Bitmap = nullptr;
};

class TCanvas {
public:
    // The image must outlive the canvas and must not be resized while the canvas exists.
    explicit TCanvas(QImage& Image);
    // Draws through a painter that is already active; the painter must outlive the canvas
    // and gets its own state (pen, brush, font, clip) back when the canvas ends.
    explicit TCanvas(QPainter& Painter);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    QFont Font;
    TColor FontColor = clWindowText;

    QPoint PenPos() const { return FPenPos; }
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Rectangle(int Left, int Top, int Right, int Bottom);
    void FillRect(int Left, int Top, int Right, int Bottom);
    void FillRect(const QRect& R) { FillRect(R.left(), R.top(), R.right() + 1, R.bottom() + 1); }
    void Ellipse(int Left, int Top, int Right, int Bottom);
    // Text with its top-left corner at (X, Y).
    void TextOut(int X, int Y, const QString& Text);
    // Text in Font and FontColor with its base line at Baseline, never with a box behind it.
    void TextOutTransparent(int X, int Baseline, const QString& Text);
    // A glyph run (positions relative to the canvas origin) in FontColor, no box behind it.
    void GlyphsOut(const QGlyphRun& Run);
    // The image with its top-left corner at (X, Y).
    void Draw(int X, int Y, const QImage& Image);

    // Drawing is limited to the present clip and (L, T, R, B), R and B exclusive, until the
    // matching RestoreClip; the pairs nest.
    void IntersectClipRect(int Left, int Top, int Right, int Bottom);
    void RestoreClip();

private:
    void FillPixels(int Left, int Top, int Right, int Bottom, TColor Colour); // exclusive
    void PenDot(int X, int Y, TColor Colour);
    void Line(int X0, int Y0, int X1, int Y1);
    void DottedDeviceStrip(int Left, int Top, int N, bool Across, bool Forward, qreal Ratio,
                           QRgb Ink, QRgb Gap);

    std::unique_ptr<QPainter> FOwnPainter; // only on an image
    QPainter& FPainter;
    int FClipDepth = 0;
    QPoint FPenPos;
};
