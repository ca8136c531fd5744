#pragma once
// The editor's self-drawn scroll bars. A bar has no window of its own: it knows its rectangle in
// its control's client area, paints itself on the control's canvas and is offered the control's
// mouse events first. It never moves the view itself; it asks the control to scroll by lines or
// pages through TqxScrollableObject.
#include "ShiftState.h"
#include "qxRect.h"

#include <QImage>
#include <QWidget>

class TCanvas;
class TqxIntScrollBar;

// An object without a window that takes the mouse events of the control it lives in. X and Y
// are client coordinates of that control; the result tells whether the object took the event.
class TqxIntObject {
public:
    virtual ~TqxIntObject() = default;
    virtual bool MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual bool MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual bool MouseMove(TShiftState Shift, int X, int Y) = 0;
};

// A self-painted control that TqxIntScrollBar objects scroll.
class TqxScrollableObject : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Moves the view by Delta lines (vertical bar) or columns (horizontal bar).
    virtual void ScrollBy(TqxIntScrollBar* Bar, int Delta) = 0;
    // Moves the view by Direction (-1 or +1) pages.
    virtual void ScrollPage(TqxIntScrollBar* Bar, int Direction) = 0;
};

class TqxIntScrollBar : public TqxIntObject {
public:
    enum : unsigned char { sbHorizontal = 0, sbVertical = 1 };
    // Pressed parts (FState).
    enum : unsigned char {
        stNone = 0,
        stFirstButton = 1,  // up or left arrow
        stSecondButton = 2, // down or right arrow
        stPageBack = 3,
        stPageForward = 4,
        stThumb = 5, // thumb being dragged
    };

    TqxIntScrollBar(TqxScrollableObject* AControl, unsigned char AKind);

    unsigned char FKind;
    TqxScrollableObject* FControl; // not owned
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    int FTotal = 0;    // size of the whole content: lines, or characters of the longest line
    int FMax = 0;      // largest position
    int FPosition = 0; // 0..FMax
    int FButtonSize = 16;
    unsigned char FState = stNone;
    int FDragX = 0; // where in the thumb the mouse went down
    int FDragY = 0;

    // Index 0 FLeft, 1 FTop, 2 FWidth, 3 FHeight, 4 FTotal, 5 FMax, 6 FPosition; others nothing.
    void SetValue(int Index, int Value);
    void SetState(unsigned char Value) { FState = Value; }

    TqxRect GetBoundsRect() const;
    TqxRect GetFirstButtonRect() const;
    TqxRect GetSecondButtonRect() const;
    TqxRect GetTrackRect() const;
    // Empty (0, 0, 0, 0) when there is nothing to scroll or no room for a thumb.
    TqxRect GetThumbRect() const;
    TqxRect GetPageBackRect() const;
    TqxRect GetPageForwardRect() const;

    void Paint(TCanvas& Canvas) const;

    bool MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool MouseMove(TShiftState Shift, int X, int Y) override;
    void DragThumb(int X, int Y);

private:
    TqxRect PartRect(unsigned char State) const;
    void InvalidatePart(const TqxRect& R) const;
};

// The nearest integer, a value halfway between two integers going to the even one.
int BankersRound(double Value);

// The five bitmaps shared by every bar, built once (CreateScrollBarBitmaps, called by the
// editor's start-up) and freed at program end.
void CreateScrollBarBitmaps();
void FreeScrollBarBitmaps();
const QImage& PatternBitmap();    // 8 x 8 checkerboard, silver where x + y is odd, else white
const QImage& UpArrowBitmap();    // 7 x 8
const QImage& DownArrowBitmap();  // 7 x 8
const QImage& LeftArrowBitmap();  // 8 x 7
const QImage& RightArrowBitmap(); // 8 x 7
