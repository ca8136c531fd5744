#pragma once
// The gutter: a strip left of the editor's text, drawn in its own colour with a white and a gray
// edge line on its right, in which the control's OnGutterDraw handler may draw per line.
#include "Color.h"
#include "qxRect.h"

class TCanvas;
class TqxCustomMemo;

class TqxGutter {
public:
    TqxGutter(TqxCustomMemo* AMemo, int ALeft, int ATop, int AWidth, int AHeight, TColor AColor);

    TqxCustomMemo* FMemo; // not owned
    int FLeft;
    int FTop;
    int FWidth;
    int FHeight; // height of the text area, set before each paint
    TColor FColor;

    // Index 0 left, 1 top, 2 width, 3 height; other indexes do nothing.
    void SetMetric(int Index, int Value);
    void Paint(TCanvas& Canvas);
    // Asks the control to repaint the gutter's rectangle.
    void Invalidate();
    // (FLeft, FTop, FLeft + FWidth, FTop + FHeight).
    TqxRect GetGutterRect() const;
};
