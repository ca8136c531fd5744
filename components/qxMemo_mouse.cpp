// Mouse input: Qt's mouse events turned into the control's MouseDown, MouseMove and MouseUp,
// with the scroll bars offered every event first.
#include "qxMemo.h"

#include <QMouseEvent>

namespace {
// Qt events are reduced to a button, a shift state and whole-pixel coordinates, then handed to
// MouseDown, MouseMove or MouseUp. Each of these calls the public handler first and then offers
// the event to the vertical and the horizontal bar, stopping at the first that takes it. A release
// that no bar takes ends mouse selecting and records its position.
bool VerticalShown(TScrollStyle S) {
    return S == ssVertical || S == ssBoth;
}
bool HorizontalShown(TScrollStyle S) {
    return S == ssHorizontal || S == ssBoth;
}
} // namespace

void TqxCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // The flag swallows one press of whatever button, after the handler and the focus change have
    // run but before a bar can see it.
    if (FSkipMouseDown) {
        FSkipMouseDown = false;
        return;
    }
    if (Button != mbLeft)
        return;
    // A bar that is not shown takes nothing, whatever rectangle it kept.
    if (VerticalShown(FScrollBars) && FVScrollBar->MouseDown(Button, Shift, X, Y))
        return;
    if (HorizontalShown(FScrollBars) && FHScrollBar->MouseDown(Button, Shift, X, Y))
        return;
}

void TqxCustomMemo::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
    if (VerticalShown(FScrollBars) && FVScrollBar->MouseMove(Shift, X, Y))
        return;
    if (HorizontalShown(FScrollBars) && FHScrollBar->MouseMove(Shift, X, Y))
        return;
}

void TqxCustomMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
    if (VerticalShown(FScrollBars) && FVScrollBar->MouseUp(Button, Shift, X, Y))
        return;
    if (HorizontalShown(FScrollBars) && FHScrollBar->MouseUp(Button, Shift, X, Y))
        return;
    FMouseSelecting = false;
    FMouseUpX = X;
    FMouseUpY = Y;
}

void TqxCustomMemo::mousePressEvent(QMouseEvent* e) {
    TMouseButton b;
    // A button with no counterpart is dropped here, so not even OnMouseDown hears of it.
    if (!MouseButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    MouseDown(b, ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TqxCustomMemo::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // A move has no button of its own; the held ones travel in the shift state.
    MouseMove(ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TqxCustomMemo::mouseReleaseEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!MouseButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    // Qt's buttons() no longer holds the button just released, so it reaches MouseUp only as b.
    MouseUp(b, ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}
