/*
 * Paints the gutter strip and offers the rows of the visible lines to the memo's OnGutterDraw. The
 * edge lines come first, then the fill, and the handler draws last, over the fill. Without a memo
 * the strip is still painted, but Invalidate does nothing.
 */
#include "qxGutter.h"

#include "Canvas.h"
#include "qxMemo.h"

#include <iterator>

TqxGutter::TqxGutter(TqxCustomMemo* AMemo, int ALeft, int ATop, int AWidth, int AHeight,
                     TColor AColor)
    : FMemo(AMemo), FLeft(ALeft), FTop(ATop), FWidth(AWidth), FHeight(AHeight), FColor(AColor) {}

void TqxGutter::SetMetric(int Index, int Value) {
    int* const metrics[] = {&FLeft, &FTop, &FWidth, &FHeight};
    if (Index >= 0 && Index < static_cast<int>(std::size(metrics)))
        *metrics[Index] = Value;
}

TqxRect TqxGutter::GetGutterRect() const {
    return TqxRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight);
}

void TqxGutter::Invalidate() {
    if (FMemo)
        FMemo->update(GetGutterRect().ToQRect());
}

void TqxGutter::Paint(TCanvas& Canvas) {
    // The two edge lines run from FTop down to, not including, FTop + FHeight.
    if (FHeight > 0) {
        Canvas.Pen = {clGray, 1, psSolid};
        Canvas.MoveTo(FLeft + FWidth - 1, FTop);
        Canvas.LineTo(FLeft + FWidth - 1, FTop + FHeight);
        Canvas.Pen.Color = clWhite;
        Canvas.MoveTo(FLeft + FWidth - 2, FTop);
        Canvas.LineTo(FLeft + FWidth - 2, FTop + FHeight);
    }
    // With FLeft 0 and FWidth 30 the fill covers x 0 to 27, leaving 28 to the white line and 29 to
    // the gray.
    const TqxRect fill(FLeft, FTop, FLeft + FWidth - 2, FTop + FHeight);
    if (!fill.IsEmpty()) {
        Canvas.Brush = {FColor, bsSolid};
        Canvas.FillRect(fill.ToQRect());
    }
    if (!FMemo || !FMemo->OnGutterDraw)
        return;
    // A height of 0 would keep y from moving down.
    const int h = FMemo->CharHeight();
    if (h <= 0)
        return;
    int y = FTop;
    int line = FMemo->TopLine();
    const int count = FMemo->Lines()->Count();
    // The last row may reach below the strip: with FTop 0, FHeight 50 and h 16 the fourth row runs
    // from 48 to 64.
    while (y < FTop + FHeight && line < count) {
        FMemo->OnGutterDraw(FMemo, &Canvas, line, TqxRect(FLeft, y, FLeft + FWidth - 2, y + h));
        y += h;
        ++line;
    }
}
