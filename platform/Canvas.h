#pragma once
// A drawing surface on a QImage that keeps the coordinate conventions the program was drawn
// with:
// - a line covers its start point and stops before its end point (a zero-length line paints
//   nothing); a pen wider than 1 paints a square of that width around every point of the line;
// - Rectangle(l, t, r, b) treats r and b as exclusive: its outline runs along l..r-1 and
//   t..b-1, and without an outline (clear pen) the fill covers l..r-2 and t..b-2, so
//   Rectangle(x, y, x + 41, y + 41) fills exactly the 40 x 40 pixels x..x+39;
// - Ellipse(l, t, r, b) stays inside l..r-1 and t..b-1;
// - FillRect(l, t, r, b) fills l..r-1 and t..b-1 with the brush;
// - the gaps of dotted lines and the box behind text are filled with the brush colour while
//   the brush is solid (opaque background); with a clear brush they stay untouched;
// - colours are TColor values ($00BBGGRR or system colours).
// Coordinates are pixels of the picture. On an image with a device pixel ratio above 1 every
// pixel covers that many device pixels each way, so lines, fills, text and ellipses keep their
// places and widths and come out at the image's full resolution; a dotted line stays one
// device pixel on, one off.
#include "Color.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>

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
};

class TCanvas {
public:
    // The image must outlive the canvas and must not be resized while the canvas exists.
    explicit TCanvas(QImage& Image);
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
    void Ellipse(int Left, int Top, int Right, int Bottom);
    // Text with its top-left corner at (X, Y).
    void TextOut(int X, int Y, const QString& Text);

private:
    QPainter& Painter();
    void EndPainter();
    int Device(int V) const; // a pixel coordinate in device pixels
    void SetPixel(int X, int Y, QRgb Rgb);
    void SetDevicePixel(int X, int Y, QRgb Rgb);
    void DottedDeviceLine(int X0, int Y0, int X1, int Y1, QRgb Ink, bool FillGaps, QRgb Gap);
    void FillPixels(int Left, int Top, int Right, int Bottom, QRgb Rgb); // Right, Bottom exclusive
    void PenDot(int X, int Y, QRgb Rgb);
    void Line(int X0, int Y0, int X1, int Y1);

    QImage& FImage;
    qreal FScale;                       // device pixels per pixel, 1 or more
    std::unique_ptr<QPainter> FPainter; // opened for text and ellipses only
    QPoint FPenPos;
};
