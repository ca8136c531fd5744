// Scrolling: the view following the caret, the scroll bars' places and ranges, scrolling by
// the bars and by the mouse wheel.
#include "qxMemo.h"

#include "Canvas.h"
#include <QWheelEvent>
#include <cstdlib>

namespace {
bool VerticalShown(TScrollStyle S) {
    return S == ssVertical || S == ssBoth;
}
bool HorizontalShown(TScrollStyle S) {
    return S == ssHorizontal || S == ssBoth;
}
} // namespace

// Measures at the last pixel inside the text area, as Right and Bottom are exclusive. Indexes 0
// and 1 give its cell, which ScrollPage uses as the page size. Indexes 2 and 3 give a document
// column and line, less one so that a cell cut off by the edge does not count. Any other index
// gives 0.
int TqxCustomMemo::GetVisibleLimit(int Index) {
    const TqxRect t = GetTextRect();
    int line, col, c, r;
    PixelToPos(t.Right - 1, t.Bottom - 1, line, col);
    PixelToCell(t.Right - 1, t.Bottom - 1, c, r);
    switch (Index) {
    case 0:
        return c;
    case 1:
        return r;
    case 2:
        return col - 1;
    case 3:
        return line - 1;
    default:
        return 0;
    }
}

// Adds back the one that GetVisibleLimit(3) takes off, so a bottom line shown only in part counts
// as visible.
bool TqxCustomMemo::IsLineVisible(int Line) {
    if (FCharHeight == 0)
        SetFont(FFont);
    if (Line < FTopLine)
        return false;
    return Line <= GetVisibleLimit(3) + 1;
}

int TqxCustomMemo::MaxLineLength() const {
    return FLines->MaxLength();
}

void TqxCustomMemo::ScrollToCaret() {
    bool changed = false;
    if (FCaretX < FLeftCol) {
        // Two columns of context stay left of the caret: caret 10 with first column 20 gives 8.
        FLeftCol = std::max(FCaretX - 2, 0);
        changed = true;
    }
    if (GetVisibleLimit(2) < FCaretX) {
        // Strict mode without a bar keeps the view and moves the caret; otherwise the view moves.
        if (!HorizontalShown(FScrollBars) && FScrollMode == smStrict) {
            // The caret is pulled back into the view, never left of its first column (a view
            // too narrow for one cell keeps the caret where it is).
            const int target = std::max(GetVisibleLimit(2), FLeftCol);
            if (target != FCaretX)
                SetCaretX(target);
        } else {
            // With first column 0, limit 80 and caret 90 the view starts at 12, two columns more
            // than needed.
            FLeftCol = FLeftCol + FCaretX - GetVisibleLimit(2) + 2;
        }
        changed = true;
    }
    if (FCaretY < FTopLine) {
        FTopLine = std::max(FCaretY, 0);
        changed = true;
    }
    if (GetVisibleLimit(3) < FCaretY) {
        if (!VerticalShown(FScrollBars) && FScrollMode == smStrict) {
            const int target = std::max(GetVisibleLimit(3), FTopLine);
            if (target != FCaretY)
                SetCaretY(target);
        } else {
            // No margin here, unlike the columns: top 0, limit 20 and caret 25 give top 5.
            FTopLine = FTopLine + FCaretY - GetVisibleLimit(3);
        }
        changed = true;
    }
    if (changed)
        update();
}

// Places the shown bars and derives their ranges from the text and the current view. The vertical
// bar comes first because the horizontal one subtracts its width.
void TqxCustomMemo::UpdateScrollBars() {
    const TqxRect t = GetTextRect();
    const int count = FLines->Count();
    if (VerticalShown(FScrollBars)) {
        TqxIntScrollBar& vb = *FVScrollBar;
        vb.SetValue(2, FScrollBarWidth);
        vb.SetValue(3, t.Bottom - t.Top + 1);
        vb.SetValue(0, t.Right);
        vb.SetValue(1, t.Top);
        const int m = vb.FMax;
        const int limit = GetVisibleLimit(3);
        vb.FMax = (count - 1) - (limit - FTopLine);
        int pos = FTopLine;
        if (FTopLine > 0 && limit > count - 1) {
            // The view reaches past the last line.
            pos = std::max(FTopLine - (limit - (count - 1)), 0);
            vb.FMax = pos;
        }
        if (vb.FMax < 0)
            vb.FMax = 0;
        vb.FPosition = pos;
        vb.FTotal = count;
        // FMax must be final before ScrollBy, which clamps the new top line to it.
        if (vb.FMax != m) {
            if (pos != FTopLine) {
                ScrollBy(&vb, pos - FTopLine);
                FGutter->Invalidate();
            }
            update(vb.GetBoundsRect().ToQRect());
        }
    }
    if (HorizontalShown(FScrollBars)) {
        TqxIntScrollBar& hb = *FHScrollBar;
        const int n = MaxLineLength();
        hb.SetValue(2, width() - 4 - (FScrollBars == ssBoth ? FVScrollBar->FWidth : 0));
        hb.SetValue(3, FScrollBarWidth);
        hb.SetValue(0, 2);
        hb.SetValue(1, t.Bottom);
        const int m = hb.FMax;
        const int limit = GetVisibleLimit(2);
        // Normally two spare columns: length 100, limit 79 and first column 0 give a maximum of
        // 23. When the view ends two or more columns past the longest line, extra makes the
        // maximum equal FLeftCol, so the current position stays in range.
        const int extra = std::max(limit - n, 2);
        hb.FMax = n - (limit - FLeftCol) + extra;
        if (hb.FMax < 0)
            hb.FMax = 0;
        hb.FPosition = FLeftCol;
        hb.FTotal = n;
        if (hb.FMax != m) {
            if (hb.FMax == 0) {
                FLeftCol = 0;
                update(t.ToQRect());
                FGutter->Invalidate();
            }
            update(hb.GetBoundsRect().ToQRect());
        }
    }
}

void TqxCustomMemo::UpdateGutterSize() {
    const TqxRect t = GetTextRect();
    FGutter->SetMetric(3, t.Bottom - t.Top);
}

// The caret is brought into view after the bars are updated, because UpdateScrollBars can itself
// change FTopLine or FLeftCol.
void TqxCustomMemo::UpdateLayout() {
    UpdateScrollBars();
    UpdateGutterSize();
    ScrollToCaret();
    update();
}

void TqxCustomMemo::PaintScrollBars() {
    // Ranges and positions are refreshed at each paint, so the thumbs match the view being drawn.
    // This can reach ScrollBy in the middle of a paint.
    UpdateScrollBars();
    if (VerticalShown(FScrollBars))
        FVScrollBar->Paint(*FCanvas);
    if (HorizontalShown(FScrollBars))
        FHScrollBar->Paint(*FCanvas);
    if (FScrollBars == ssBoth) {
        const TqxIntScrollBar& vb = *FVScrollBar;
        const TqxIntScrollBar& hb = *FHScrollBar;
        // The corner where the two bars meet belongs to neither, so it is filled here.
        const TqxRect corner(vb.FLeft, hb.FTop + 1, vb.FLeft + vb.FWidth, hb.FTop + hb.FHeight);
        if (!corner.IsEmpty()) {
            FCanvas->Brush = {clSilver, bsSolid};
            FCanvas->FillRect(corner.ToQRect());
        }
    }
}

// Moves the first visible line or column by Delta, clamped to 0..FMax, then shifts the pixels and
// drags the caret along. A null bar or a move that changes nothing returns before any caret or
// screen work.
void TqxCustomMemo::ScrollBy(TqxIntScrollBar* Bar, int Delta) {
    if (!Bar)
        return;
    const TqxRect t = GetTextRect();
    const bool vertical = Bar->FKind == TqxIntScrollBar::sbVertical;
    int& first = vertical ? FTopLine : FLeftCol;
    const int old = first;
    int now = first + Delta;
    now = std::min(now, Bar->FMax);
    // The lower bound is applied last, so 0 wins even over a negative FMax.
    now = std::max(now, 0);
    if (now == old)
        return;
    // Writes through the reference into FTopLine or FLeftCol, so the GetVisibleLimit calls below
    // see the new view.
    first = now;
    UpdateCaret(false);
    // The pixels move first, so that what is invalidated afterwards is in the new places.
    const int shift = (old - now) * (vertical ? FCharHeight : FCharWidth);
    if (FInPaint || t.IsEmpty())
        update(t.ToQRect());
    else if (vertical)
        scroll(0, shift, t.ToQRect());
    else
        scroll(shift, 0, t.ToQRect());
    // The caret is dragged along so that it stays in view.
    if (vertical) {
        if (FCaretY < FTopLine)
            SetCaretY(FTopLine);
        if (GetVisibleLimit(3) < FCaretY)
            SetCaretY(GetVisibleLimit(3));
    } else {
        if (FCaretX < FLeftCol)
            SetCaretX(FLeftCol);
        if (GetVisibleLimit(2) < FCaretX)
            SetCaretX(GetVisibleLimit(2));
    }
    update(Bar->GetBoundsRect().ToQRect());
    if (vertical)
        FGutter->Invalidate();
    UpdateCaret(true);
}

void TqxCustomMemo::ScrollPage(TqxIntScrollBar* Bar, int Direction) {
    if (!Bar)
        return;
    if (Bar->FKind == TqxIntScrollBar::sbVertical)
        ScrollBy(Bar, Direction * GetVisibleLimit(1));
    else
        ScrollBy(Bar, Direction * GetVisibleLimit(0));
}

void TqxCustomMemo::MouseWheel(int Delta) {
    // Small deltas add up and the remainder is kept: three of 50 make 150, which is one step and
    // leaves 30. A step is 120, Qt's value for one notch of a common wheel.
    WheelDelta = static_cast<std::int16_t>(WheelDelta + static_cast<std::int16_t>(Delta));
    while (std::abs(static_cast<int>(WheelDelta)) >= 120) {
        if (WheelDelta < 0) {
            // A negative delta moves towards the end of the text, a positive one towards its
            // start.
            ScrollBy(FVScrollBar.get(), +WheelScrollLines);
            WheelDelta = static_cast<std::int16_t>(WheelDelta + 120);
        } else {
            ScrollBy(FVScrollBar.get(), -WheelScrollLines);
            WheelDelta = static_cast<std::int16_t>(WheelDelta - 120);
        }
    }
}

void TqxCustomMemo::wheelEvent(QWheelEvent* e) {
    const int d = e->angleDelta().y();
    // There is no vertical movement to use, so ignoring the event lets Qt offer it to the parent
    // widget.
    if (d == 0) {
        e->ignore();
        return;
    }
    MouseWheel(d);
    e->accept();
}
