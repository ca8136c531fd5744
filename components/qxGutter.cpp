#include "qxGutter.h"

#include "qxMemo.h"

#include <QPainter>

TqxGutter::TqxGutter(TqxCustomMemo* AMemo, int ALeft, int ATop, int AWidth, int AHeight,
                     TColor AColor)
    : FMemo(AMemo), FLeft(ALeft), FTop(ATop), FWidth(AWidth), FHeight(AHeight), FColor(AColor) {}

void TqxGutter::SetMetric(int Index, int Value) {
    switch (Index) {
    case 0:
        FLeft = Value;
        break;
    case 1:
        FTop = Value;
        break;
    case 2:
        FWidth = Value;
        break;
    case 3:
        FHeight = Value;
        break;
    default:
        break;
    }
}

TqxRect TqxGutter::GetGutterRect() const {
    return TqxRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight);
}

void TqxGutter::Invalidate() {
    if (FMemo)
        FMemo->update(GetGutterRect().ToQRect());
}

void TqxGutter::Paint(QPainter& Canvas) {
    // The two edge lines run from FTop down to, not including, FTop + FHeight.
    if (FHeight > 0) {
        Canvas.fillRect(QRect(FLeft + FWidth - 1, FTop, 1, FHeight), TColorToQColor(clGray));
        Canvas.fillRect(QRect(FLeft + FWidth - 2, FTop, 1, FHeight), TColorToQColor(clWhite));
    }
    const TqxRect fill(FLeft, FTop, FLeft + FWidth - 2, FTop + FHeight);
    if (!fill.IsEmpty())
        Canvas.fillRect(fill.ToQRect(), TColorToQColor(FColor));
    if (!FMemo || !FMemo->OnGutterDraw)
        return;
    const int h = FMemo->CharHeight();
    if (h <= 0)
        return;
    int y = FTop;
    int line = FMemo->TopLine();
    const int count = FMemo->Lines()->Count();
    while (y < FTop + FHeight && line < count) {
        FMemo->OnGutterDraw(FMemo, &Canvas, line, TqxRect(FLeft, y, FLeft + FWidth - 2, y + h));
        y += h;
        ++line;
    }
}
