// Keyboard and mouse input: Qt's events turned into the control's key-down, key-press and mouse
// handlers. The public events (OnKeyDown, OnKeyPress, OnMouseDown, ...) come first, then the
// editor's own reaction. Scroll bars are offered every mouse event before the text.
#include "KeyCodes.h"
#include "qxMemo.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
bool VerticalShown(TScrollStyle S) {
    return S == ssVertical || S == ssBoth;
}
bool HorizontalShown(TScrollStyle S) {
    return S == ssHorizontal || S == ssBoth;
}

// The keys that move the caret on key down.
bool IsArrowKey(int Key) {
    return Key >= KeyCodes::VkLeft && Key <= KeyCodes::VkDown;
}
} // namespace

bool IsWordBreak(QChar C) {
    const char16_t c = C.unicode();
    return (c >= 32 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) ||
           (c >= 123 && c <= 125);
}

// ---- keyboard ----

void TqxCustomMemo::KeyDown(int& Key, TShiftState Shift) {
    UpdateCaret(false);
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    switch (Key) {
    case KeyCodes::VkLeft:
        MoveCaret(-1, 0, Shift);
        break;
    case KeyCodes::VkUp:
        MoveCaret(0, -1, Shift);
        break;
    case KeyCodes::VkRight:
        MoveCaret(+1, 0, Shift);
        break;
    case KeyCodes::VkDown:
        MoveCaret(0, +1, Shift);
        break;
    default:
        if (IsCommandCode(Key, false))
            DoCommand(Key, Shift);
        else
            DoChord(Key, Shift);
        break;
    }
    UpdateCaret(true);
}

bool TqxCustomMemo::IsChord(int Key, TShiftState Shift) {
    const TShiftState mods = Shift & (ssShift | ssAlt | ssCtrl);
    return (Key == 'Z' && (mods == ssCtrl || mods == (ssCtrl | ssShift))) ||
           (Key == 'A' && mods == ssCtrl);
}

bool TqxCustomMemo::DoChord(int Key, TShiftState Shift) {
    if (!IsChord(Key, Shift))
        return false;
    if (Key == 'A')
        SelectAll();
    else if (Shift & ssShift)
        Redo();
    else
        Undo();
    return true;
}

void TqxCustomMemo::KeyPress(QChar& Ch) {
    // A read-only control ignores typed characters and control codes, before its handler.
    if (FReadOnly)
        return;
    UpdateCaret(false);
    if (OnKeyPress)
        OnKeyPress(this, Ch);
    const char16_t c = Ch.unicode();
    if ((c < KeyCodes::CcSpace && c != KeyCodes::CcTab) || c == KeyCodes::CcCtrlBackspace) {
        DoCommand(c, 0); // a cleared character (0) does nothing there
    } else {
        if (FDelErase && !SelectionEmpty())
            DeleteSelection(true);
        InsertChar(Ch);
    }
    UpdateCaret(true);
}

namespace {
// Ctrl+Tab and Ctrl+Shift+Tab: the keys that leave the editor, whose Tab is its own.
bool IsLeavingKey(const QKeyEvent& E) {
    const auto mods = E.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return (E.key() == Qt::Key_Tab || E.key() == Qt::Key_Backtab) && mods == Qt::ControlModifier;
}
} // namespace

void TqxCustomMemo::keyPressEvent(QKeyEvent* e) {
    if (IsGivenUpKey(*e)) {
        e->ignore();
        return;
    }
    if (IsLeavingKey(*e)) {
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);
        e->accept();
        return;
    }
    int key = VirtualKeyFromEvent(*e);
    const TShiftState shift = ShiftStateFromEvent(*e);
    if (key != 0)
        KeyDown(key, shift);
    // The characters follow the key, as they do on the system the codes come from; a handler
    // that cleared the key does not stop them.
    for (QChar ch : CharCodesFromEvent(*e))
        KeyPress(ch);
    // Keys the editor has no use for go on to the window (its parent).
    e->setAccepted(WantsKey(*e));
}

void TqxCustomMemo::keyReleaseEvent(QKeyEvent* e) {
    int key = VirtualKeyFromEvent(*e);
    if (OnKeyUp && key != 0)
        OnKeyUp(this, key, ShiftStateFromEvent(*e));
    e->accept();
}

bool TqxCustomMemo::IsGivenUpKey(const QKeyEvent& E) {
    // Ctrl+Shift+V types the paste code as Ctrl+V does; the editor leaves it to its window
    // (the program's "from the task's text"), while Ctrl+V and Shift+Insert still paste.
    const auto mods = E.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return mods == (Qt::ShiftModifier | Qt::ControlModifier) && VirtualKeyFromEvent(E) == 'V';
}

bool TqxCustomMemo::WantsKey(const QKeyEvent& E) const {
    // Keys that move, type or edit belong to the control, ahead of any shortcut of its window;
    // the others (F9, Esc, Ctrl+S and the like) go on to the window.
    if (IsGivenUpKey(E))
        return false;
    const int key = VirtualKeyFromEvent(E);
    if (IsArrowKey(key) || IsCommandCode(key, false) || IsChord(key, ShiftStateFromEvent(E)) ||
        IsLeavingKey(E))
        return true;
    for (const QChar c : CharCodesFromEvent(E))
        if (c.unicode() >= KeyCodes::CcSpace || c.unicode() == KeyCodes::CcTab ||
            IsCommandCode(c.unicode(), true))
            return true;
    return false;
}

// ---- mouse ----

void TqxCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (FSkipMouseDown) {
        // The press that comes with a double click must not collapse the word it selected.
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
    const QPoint p(X, Y);
    if (PointInRect(p, GetTextRect())) {
        // The caret stays hidden until the button is released.
        UpdateCaret(false);
        int col = 0, row = 0;
        PixelToCell(X, Y, col, row);
        // The column first: the line the caret lands on is filled with blanks up to the
        // clicked column only, never up to the column the caret had on another line.
        SetCaretX(FLeftCol + col);
        SetCaretY(FTopLine + row);
        if (OnMoveCursor)
            OnMoveCursor(this);
        if (Shift & ssShift)
            ExtendSelection();
        else
            CollapseSelection();
        FMouseSelecting = true;
    }
    // The gutter is there from a width of 2 on (narrower, nothing of it is drawn).
    if (OnGutterClick && FGutterWidth >= 2 && PointInRect(p, FGutter->GetGutterRect())) {
        int line = 0, col = 0;
        PixelToPos(X, Y, line, col);
        if (line >= 0 && line < FLines->Count())
            OnGutterClick(this, line);
    }
}

void TqxCustomMemo::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
    if (VerticalShown(FScrollBars) && FVScrollBar->MouseMove(Shift, X, Y))
        return;
    if (HorizontalShown(FScrollBars) && FHScrollBar->MouseMove(Shift, X, Y))
        return;
    if (FMouseSelecting && (Shift & ssLeft) && PointInRect(QPoint(X, Y), GetTextRect())) {
        int col = 0, row = 0;
        PixelToCell(X, Y, col, row);
        SetCaretX(FLeftCol + col);
        SetCaretY(FTopLine + row);
        ExtendSelection();
    }
}

void TqxCustomMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
    if (VerticalShown(FScrollBars) && FVScrollBar->MouseUp(Button, Shift, X, Y))
        return;
    if (HorizontalShown(FScrollBars) && FHScrollBar->MouseUp(Button, Shift, X, Y))
        return;
    if (Button == mbLeft)
        UpdateCaret(true);
    FMouseSelecting = false;
    FMouseUpX = X;
    FMouseUpY = Y;
}

void TqxCustomMemo::DblClick() {
    if (PointInRect(QPoint(FMouseUpX, FMouseUpY), GetTextRect())) {
        int col = 0, row = 0;
        PixelToCell(FMouseUpX, FMouseUpY, col, row);
        SelectWordAt(FLeftCol + col, FTopLine + row);
    }
    if (OnDblClick)
        OnDblClick(this);
}

void TqxCustomMemo::SelectWordAt(int X, int Y) {
    SetCaretX(X);
    SetCaretY(Y);
    if (FCaretX != X || FCaretY != Y)
        return; // below the last line
    const QString s = FLines->Get(Y);
    const auto len = static_cast<int>(s.size());
    auto at = [&](int i) { return i >= 0 && i < len ? s[i] : QChar(u'\0'); };
    if (at(X) == u' ')
        return;
    int i = X;
    while (i >= 0 && !IsWordBreak(at(i)))
        --i;
    FSelStartX = i + 1;
    FSelStartY = Y;
    i = X;
    while (i < len && !IsWordBreak(at(i)))
        ++i;
    FSelEndX = i;
    FSelEndY = Y;
    if (FSelStartX != FSelEndX) {
        FSkipMouseDown = true;
        SelectionChanged();
        update(LineRect(FCaretY).ToQRect());
    }
}

bool TqxCustomMemo::OnScrollBarPart(QPoint P) const {
    // The bars' inner edge line belongs to no part (it is the text rectangle's edge).
    const TqxIntScrollBar& vb = *FVScrollBar;
    const TqxIntScrollBar& hb = *FHScrollBar;
    if (VerticalShown(FScrollBars) && vb.FWidth > 0 && vb.FHeight > 0 &&
        PointInRect(P, TqxRect(vb.FLeft + 1, vb.FTop, vb.FLeft + vb.FWidth, vb.FTop + vb.FHeight)))
        return true;
    if (HorizontalShown(FScrollBars) && hb.FWidth > 0 && hb.FHeight > 0 &&
        PointInRect(P, TqxRect(hb.FLeft, hb.FTop + 1, hb.FLeft + hb.FWidth, hb.FTop + hb.FHeight)))
        return true;
    if (FScrollBars == ssBoth) {
        const TqxRect corner(vb.FLeft, hb.FTop + 1, vb.FLeft + vb.FWidth, hb.FTop + hb.FHeight);
        if (!corner.IsEmpty() && PointInRect(P, corner))
            return true;
    }
    return false;
}

void TqxCustomMemo::mousePressEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!MouseButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    FPressOnScrollBar = OnScrollBarPart(p);
    MouseDown(b, ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TqxCustomMemo::mouseDoubleClickEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!MouseButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    // Two quick clicks of which one is on a scroll bar are two single clicks: the word under
    // the last click in the text is none of their business.
    const bool onBar = FPressOnScrollBar || OnScrollBarPart(p);
    FPressOnScrollBar = OnScrollBarPart(p);
    if (onBar) {
        MouseDown(b, ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
        return;
    }
    // Qt reports the second press of a double click as the double click itself: the double
    // click comes first, then the press it stands for.
    if (b == mbLeft)
        DblClick();
    MouseDown(b, ShiftStateFromQt(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
}

void TqxCustomMemo::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseMove(ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TqxCustomMemo::mouseReleaseEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!MouseButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    MouseUp(b, ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}
