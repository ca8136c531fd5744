/*
 * Lays out, paints and handles the mouse for a scroll bar that lives inside a control and draws on
 * the canvas it is given. The part rectangles are worked out on demand from the bar's place,
 * FTotal, FMax and FPosition, so the control must set these before painting or hit testing. A
 * press stores the part in FState; buttons and page areas scroll on release, the thumb while it is
 * dragged. The mouse handlers do not change FPosition but ask FControl to scroll. The images are
 * shared by all bars and have to be created before Paint.
 */
#include "qxScrollBar.h"

#include "qxMemo.h"

#include "Canvas.h"
#include <cmath>
#include <iterator>

// Rounds to the nearest integer, with halves going to the even neighbour: 2.5 gives 2, 3.5 gives 4
// and -2.5 gives -2. The result must fit in an int.
int BankersRound(double Value) {
    const double f = std::floor(Value);
    const double diff = Value - f;
    double r;
    if (diff > 0.5)
        r = f + 1.0;
    else if (diff < 0.5)
        r = f;
    else
        r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    return static_cast<int>(r);
}

// ---- bitmaps ----

namespace {
struct TBitmaps {
    QImage Pattern, Up, Down, Left, Right;
    bool Built = false;
};

// One set for the whole program, constructed on first use but with null images until
// CreateScrollBarBitmaps fills them.
TBitmaps& Bitmaps() {
    static TBitmaps b;
    return b;
}

QImage SilverImage(int W, int H) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(TColorToQColor(clSilver));
    return img;
}

void BlackRow(QImage& img, int X0, int X1, int Y) {
    for (int x = X0; x <= X1; ++x)
        img.setPixel(x, Y, qRgb(0, 0, 0));
}

void BlackColumn(QImage& img, int X, int Y0, int Y1) {
    for (int y = Y0; y <= Y1; ++y)
        img.setPixel(X, y, qRgb(0, 0, 0));
}
} // namespace

void CreateScrollBarBitmaps() {
    TBitmaps& b = Bitmaps();
    // Repeated calls do nothing until FreeScrollBarBitmaps clears the flag.
    if (b.Built)
        return;
    b.Pattern = QImage(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b.Pattern.setPixel(x, y, (x + y) % 2 ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0xFF, 0xFF, 0xFF));

    b.Up = SilverImage(7, 8);
    // The arrow widens from one pixel in row 2 to seven in row 5; the other glyphs are built the
    // same way.
    BlackRow(b.Up, 3, 3, 2);
    BlackRow(b.Up, 2, 4, 3);
    BlackRow(b.Up, 1, 5, 4);
    BlackRow(b.Up, 0, 6, 5);

    b.Down = SilverImage(7, 8);
    BlackRow(b.Down, 0, 6, 2);
    BlackRow(b.Down, 1, 5, 3);
    BlackRow(b.Down, 2, 4, 4);
    BlackRow(b.Down, 3, 3, 5);

    b.Left = SilverImage(8, 7);
    BlackColumn(b.Left, 2, 3, 3);
    BlackColumn(b.Left, 3, 2, 4);
    BlackColumn(b.Left, 4, 1, 5);
    BlackColumn(b.Left, 5, 0, 6);

    b.Right = SilverImage(8, 7);
    BlackColumn(b.Right, 2, 0, 6);
    BlackColumn(b.Right, 3, 1, 5);
    BlackColumn(b.Right, 4, 2, 4);
    BlackColumn(b.Right, 5, 3, 3);
    b.Built = true;
}

void FreeScrollBarBitmaps() {
    TBitmaps& b = Bitmaps();
    // Also resets Built, so the images can be created again later.
    b = TBitmaps();
}

// Returns a reference because Paint stores the address of the image in the brush; a copy would not
// live long enough.
const QImage& PatternBitmap() {
    return Bitmaps().Pattern;
}
const QImage& UpArrowBitmap() {
    return Bitmaps().Up;
}
const QImage& DownArrowBitmap() {
    return Bitmaps().Down;
}
const QImage& LeftArrowBitmap() {
    return Bitmaps().Left;
}
const QImage& RightArrowBitmap() {
    return Bitmaps().Right;
}

// ---- the bar ----

TqxIntScrollBar::TqxIntScrollBar(TqxScrollableObject* AControl, unsigned char AKind)
    : FKind(AKind), FControl(AControl) {}

// The position in this table is the meaning of Index, and UpdateScrollBars relies on 0 to 3 being
// left, top, width and height. Other indexes are ignored, and nothing is repainted.
void TqxIntScrollBar::SetValue(int Index, int Value) {
    int* const values[] = {&FLeft, &FTop, &FWidth, &FHeight, &FTotal, &FMax, &FPosition};
    if (Index >= 0 && Index < static_cast<int>(std::size(values)))
        *values[Index] = Value;
}

TqxRect TqxIntScrollBar::GetBoundsRect() const {
    return TqxRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight);
}

// Starts one pixel in from the inner edge, where Paint draws a separate line.
TqxRect TqxIntScrollBar::GetFirstButtonRect() const {
    if (FKind == sbVertical)
        return TqxRect(FLeft + 1, FTop, FLeft + FWidth, FTop + FButtonSize);
    return TqxRect(FLeft, FTop + 1, FLeft + FButtonSize, FTop + FHeight);
}

TqxRect TqxIntScrollBar::GetSecondButtonRect() const {
    if (FKind == sbVertical)
        return TqxRect(FLeft + 1, FTop + FHeight - FButtonSize, FLeft + FWidth, FTop + FHeight);
    return TqxRect(FLeft + FWidth - FButtonSize, FTop + 1, FLeft + FWidth, FTop + FHeight);
}

// What the two buttons leave free; it is empty when the bar is no longer than both together.
TqxRect TqxIntScrollBar::GetTrackRect() const {
    const TqxRect first = GetFirstButtonRect();
    const TqxRect second = GetSecondButtonRect();
    if (FKind == sbVertical)
        return TqxRect(FLeft + 1, first.Bottom, FLeft + FWidth, second.Top);
    return TqxRect(first.Right, FTop + 1, second.Left, FTop + FHeight);
}

// The thumb takes the share of the track that the view has of the total: total 100, maximum 80 and
// a track of 200 give ratio 0.25 and size 40. The result is empty when there is nothing to scroll
// or no room for the thumb to move.
TqxRect TqxIntScrollBar::GetThumbRect() const {
    if (FMax <= 0)
        return TqxRect();
    const int len = FKind == sbVertical ? FHeight : FWidth;
    const int track = len - 2 * FButtonSize;
    const double ratio = static_cast<double>(FTotal - FMax) / FMax;
    // The minimum size, also used when FMax is equal to or above FTotal and the ratio is not
    // positive.
    int size = 8;
    if (ratio > 0) {
        size = BankersRound(track * ratio / (1.0 + ratio));
        if (size < 8)
            size = 8;
    }
    if (size >= track)
        return TqxRect();
    // Widened before multiplying so that a long text cannot overflow an int. With room 160 and
    // maximum 80, position 40 starts 80 pixels after the first button, and position 80 ends the
    // thumb at the second.
    const long long num = static_cast<long long>(track - size) * FPosition;
    const int start = FButtonSize + BankersRound(static_cast<double>(num) / FMax);
    if (FKind == sbVertical)
        return TqxRect(FLeft + 1, FTop + start, FLeft + FWidth, FTop + start + size);
    return TqxRect(FLeft + start, FTop + 1, FLeft + start + size, FTop + FHeight);
}

TqxRect TqxIntScrollBar::GetPageBackRect() const {
    const TqxRect thumb = GetThumbRect();
    if (thumb.IsEmpty())
        return TqxRect();
    // Stops one pixel short because PointInRect includes the edges: with the thumb at 50, row 49
    // still pages back and row 50 reaches the thumb.
    if (FKind == sbVertical)
        return TqxRect(FLeft + 1, FTop + FButtonSize, FLeft + FWidth, thumb.Top - 1);
    return TqxRect(FLeft + FButtonSize, FTop + 1, thumb.Left - 1, FTop + FHeight);
}

TqxRect TqxIntScrollBar::GetPageForwardRect() const {
    const TqxRect thumb = GetThumbRect();
    if (thumb.IsEmpty())
        return TqxRect();
    if (FKind == sbVertical)
        return TqxRect(FLeft + 1, thumb.Bottom, FLeft + FWidth, FTop + FHeight - FButtonSize);
    return TqxRect(thumb.Right, FTop + 1, FLeft + FWidth - FButtonSize, FTop + FHeight);
}

// Later parts cover earlier ones: the pressed page area goes over the track pattern, and the thumb
// comes last.
void TqxIntScrollBar::Paint(TCanvas& Canvas) const {
    auto fill = [&](const TqxRect& r, TColor colour) {
        Canvas.Brush = {colour, bsSolid};
        Canvas.FillRect(r.Left, r.Top, r.Right, r.Bottom);
    };
    // The line along the inner edge belongs to no part.
    if (FKind == sbVertical)
        fill(TqxRect(FLeft, FTop, FLeft + 1, FTop + FHeight), clSilver);
    else
        fill(TqxRect(FLeft, FTop, FLeft + FWidth, FTop + 1), clSilver);

    auto button = [&](const TqxRect& r, bool pressed, const QImage& glyph) {
        if (r.IsEmpty())
            return;
        fill(r, clSilver);
        int s = 0;
        if (pressed) {
            // A gray outline along the rectangle's edges; the inside stays silver.
            Canvas.Pen = {clGray, 1, psSolid};
            // A clear brush keeps Rectangle from painting over the silver just filled in.
            Canvas.Brush.Style = bsClear;
            Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
            s = 1;
        } else {
            DrawBevel(Canvas, r, 2);
        }
        int gx, gy;
        if (FKind == sbVertical) {
            // Centres the glyph as an 8 by 8 box: a button size of 16 gives an offset of 4. A
            // pressed glyph moves one pixel right and down through s.
            gx = (FWidth - 8) / 2;
            gy = (FButtonSize - 8) / 2;
        } else {
            gx = (FButtonSize - 8) / 2;
            gy = (FHeight - 8) / 2;
        }
        Canvas.Draw(r.Left + gx + s, r.Top + gy + s, glyph);
    };
    const bool vertical = FKind == sbVertical;
    button(GetFirstButtonRect(), FState == stFirstButton,
           vertical ? UpArrowBitmap() : LeftArrowBitmap());
    button(GetSecondButtonRect(), FState == stSecondButton,
           vertical ? DownArrowBitmap() : RightArrowBitmap());

    const TqxRect track = GetTrackRect();
    if (!track.IsEmpty()) {
        // The pattern is tiled from the canvas origin.
        Canvas.Brush = {clWhite, bsSolid, &PatternBitmap()};
        Canvas.FillRect(track.Left, track.Top, track.Right, track.Bottom);
        // The canvas must not keep a pointer to the shared image after the track is drawn.
        Canvas.Brush.Bitmap = nullptr;
    }
    if (FState == stPageBack) {
        const TqxRect r = GetPageBackRect();
        if (!r.IsEmpty())
            fill(r, clGray);
    } else if (FState == stPageForward) {
        const TqxRect r = GetPageForwardRect();
        if (!r.IsEmpty())
            fill(r, clGray);
    }
    const TqxRect thumb = GetThumbRect();
    if (!thumb.IsEmpty()) {
        fill(thumb, clSilver);
        DrawBevel(Canvas, thumb, 2);
    }
}

// The thumb and the idle state give an empty rectangle; MouseDown tests the thumb on its own.
TqxRect TqxIntScrollBar::PartRect(unsigned char State) const {
    switch (State) {
    case stFirstButton:
        return GetFirstButtonRect();
    case stSecondButton:
        return GetSecondButtonRect();
    case stPageBack:
        return GetPageBackRect();
    case stPageForward:
        return GetPageForwardRect();
    default:
        return TqxRect();
    }
}

void TqxIntScrollBar::InvalidatePart(const TqxRect& R) const {
    if (FControl && !R.IsEmpty())
        FControl->update(R.ToQRect());
}

// Finds the part under the point and remembers it in FState. Nothing scrolls yet, and true means
// that the bar took the press.
bool TqxIntScrollBar::MouseDown(TMouseButton, TShiftState, int X, int Y) {
    if (FWidth == 0 || FHeight == 0)
        return false;
    const QPoint p(X, Y);
    // The order decides shared edges, as PointInRect includes all four: a point on the boundary
    // between a button and a page area goes to the button.
    for (unsigned char state : {stFirstButton, stSecondButton, stPageBack, stPageForward}) {
        const TqxRect r = PartRect(state);
        if (!r.IsEmpty() && PointInRect(p, r)) {
            FState = state;
            InvalidatePart(r);
            return true;
        }
    }
    const TqxRect thumb = GetThumbRect();
    if (!thumb.IsEmpty() && PointInRect(p, thumb)) {
        FState = stThumb;
        // Keeps the grip point: a press at 57 on a thumb starting at 50 stores 7, so the thumb
        // does not jump when the drag begins.
        FDragX = X - thumb.Left;
        FDragY = Y - thumb.Top;
        return true;
    }
    return false;
}

bool TqxIntScrollBar::MouseMove(TShiftState, int X, int Y) {
    if (FWidth == 0 || FHeight == 0)
        return false;
    if (FState == stThumb) {
        DragThumb(X, Y);
        return true;
    }
    // The range test needs the button and page states to be numbered consecutively.
    if (FState >= stFirstButton && FState <= stPageForward) {
        const TqxRect r = PartRect(FState);
        // Leaving the pressed part cancels it for good: moving back does not press it again, and
        // the release then scrolls nothing.
        if (!PointInRect(QPoint(X, Y), r)) {
            FState = stNone;
            InvalidatePart(r);
            return true;
        }
    }
    return false;
}

bool TqxIntScrollBar::MouseUp(TMouseButton, TShiftState, int, int) {
    if (FWidth == 0 || FHeight == 0)
        return false;
    const unsigned char state = FState;
    switch (state) {
    case stFirstButton:
    case stSecondButton:
    case stPageBack:
    case stPageForward: {
        // The part as it was before the scroll.
        const TqxRect r = PartRect(state);
        // The state is cleared before the scroll call, so a repaint caused by it shows the part
        // released.
        FState = stNone;
        InvalidatePart(r);
        if (FControl) {
            if (state == stFirstButton)
                FControl->ScrollBy(this, -1);
            else if (state == stSecondButton)
                FControl->ScrollBy(this, +1);
            else if (state == stPageBack)
                FControl->ScrollPage(this, -1);
            else
                FControl->ScrollPage(this, +1);
        }
        return true;
    }
    case stThumb:
        // The scrolling was already done by DragThumb during the moves.
        FState = stNone;
        return true;
    default:
        return false;
    }
}

// Reverses the calculation in GetThumbRect: the thumb's distance from the start of the track, over
// the room it has, becomes a position. With room 160 and maximum 80, a distance of 80 gives 40.
void TqxIntScrollBar::DragThumb(int X, int Y) {
    const TqxRect track = GetTrackRect();
    const TqxRect thumb = GetThumbRect();
    int d, room;
    if (FKind == sbHorizontal) {
        d = X - FDragX - (FLeft + FButtonSize);
        room = track.Width() - thumb.Width();
    } else {
        d = Y - FDragY - (FTop + FButtonSize);
        room = track.Height() - thumb.Height();
    }
    // Without room to move there is no position to derive, and the division below would be by
    // zero.
    if (room <= 0)
        return;
    const long long num = static_cast<long long>(d) * FMax;
    // May fall outside 0..FMax when the pointer passes the ends of the track; the memo's ScrollBy
    // clamps the move.
    const int target = BankersRound(static_cast<double>(num) / room);
    if (target != FPosition && FControl)
        FControl->ScrollBy(this, target - FPosition);
}
