// Construction, destruction, properties and the window events the control answers itself.
#include "qxMemo.h"
#include "qxMemoAccessible.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

// Builds the editor, applies its properties and handles resizing, focus, cursor shape and shortcut
// keys. The first editor constructed also runs the set-up shared by the whole program. The line
// store and the undo list point back to the control through FMemo, a link the destructor cuts
// before they are destroyed. Setters store the value and then repaint or lay out, but layout waits
// while FLoading is set. The caret exists only while the control has the focus.
int WheelScrollLines = 0;
std::int16_t WheelDelta = 0;

// Values outside 0..100 become 3, so -1 and 101 both give 3, while 0 and 100 are kept.
int WheelLinesFromSystem(int SystemValue) {
    return SystemValue < 0 || SystemValue > 100 ? 3 : SystemValue;
}

void InitMouseWheel() {
    WheelScrollLines = WheelLinesFromSystem(QApplication::wheelScrollLines());
}

void qxMemoStartUp() {
    static bool started = false;
    if (started)
        return;
    // Set before the work, so the steps are not run a second time even if one of them throws.
    started = true;
    CreateScrollBarBitmaps();
    InitMouseWheel();
    InstallMemoAccessible();
}

void Swap(int& A, int& B) {
    const int t = A;
    A = B;
    B = t;
}

void OrderPositions(int& X1, int& Y1, int& X2, int& Y2) {
    if (Y2 < Y1 || (Y2 == Y1 && X2 < X1)) {
        Swap(X1, X2);
        Swap(Y1, Y2);
    }
}

TqxCustomMemo::TqxCustomMemo(QWidget* AOwner) : TqxScrollableObject(AOwner) {
    qxMemoStartUp();
    // The control paints every pixel itself and never lets the background be erased.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    resize(100, 40);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);

    FFont = QFont(QStringLiteral("Courier New"));
    FFont.setPointSize(10);
    // The drawing font is derived from FCanvasFont, so that has to be set first.
    FCanvasFont = FFont;
    FDrawFont = PixelFont(FCanvasFont);

    FLines = std::make_unique<TqxMemoStrings>();
    // From here on, additions made through the store are routed to the control's editing
    // operations.
    FLines->FMemo = this;

    FVScrollBar = std::make_unique<TqxIntScrollBar>(this, TqxIntScrollBar::sbVertical);
    FVScrollBar->SetValue(2, FScrollBarWidth);
    FHScrollBar = std::make_unique<TqxIntScrollBar>(this, TqxIntScrollBar::sbHorizontal);
    FHScrollBar->SetValue(3, FScrollBarWidth);

    FGutter = std::make_unique<TqxGutter>(this, 2, 2, 0, 0, clBtnFace);

    FStyleList = std::make_unique<TStyleList>();
    // Style 0 must exist from the start: lines without a style of their own refer to it, and
    // SetByIndex recolours it.
    FStyleList->AddStyle(clBlack, clWhite, 0);

    FCaret = new TCaret(this);

    FUndoList = std::make_unique<TqxUndoList>(this);

    // The qualified call bypasses the store's own Add, which would go through the control. The one
    // empty line gives the caret a line to stand on.
    FLines->TStringList::Add(QString());
}

TqxCustomMemo::~TqxCustomMemo() {
    // The store must not call back into a control that is going away.
    FLines->FMemo = nullptr;
    // Members are destroyed after this body has run, so the undo list must lose its link here as
    // well.
    FUndoList->FMemo = nullptr;
}

void TqxCustomMemo::SetGutterColor(TColor V) {
    if (FGutter->FColor == V)
        return;
    FGutter->FColor = V;
    FGutter->Invalidate();
}

void TqxCustomMemo::SetGutterWidth(int V) {
    FGutterWidth = V;
    FGutter->SetMetric(2, V);
    if (!FLoading)
        UpdateLayout();
}

void TqxCustomMemo::SetScrollBars(TScrollStyle V) {
    if (FScrollBars == V)
        return;
    FScrollBars = V;
    if (!FLoading)
        UpdateLayout();
}

void TqxCustomMemo::SetByIndex(int Index, TColor Value) {
    // Any index other than 0 and 1 means the background of the selection.
    TColor* target = Index == 0 ? &FBkColor : Index == 1 ? &FSelColor : &FSelBkColor;
    if (*target == Value)
        return;
    *target = Value;
    // The background is also held in style 0, and the two must agree.
    if (Index == 0)
        FStyleList->SetBkColor(0, Value);
    update(GetTextRect().ToQRect());
}

void TqxCustomMemo::SetHiddenCaret(bool V) {
    if (FHiddenCaret == V)
        return;
    FHiddenCaret = V;
    // Acts only if what is on screen contradicts the new value: a shown caret to hide, or a
    // missing one to show. Without the focus just the flag changes.
    if (hasFocus() && V == FCaretShown)
        UpdateCaret(!V);
}

void TqxCustomMemo::resizeEvent(QResizeEvent*) {
    if (FLoading)
        return;
    try {
        UpdateLayout();
    } catch (...) {
        // A failed layout leaves the old one; the next paint lays out again.
    }
}

void TqxCustomMemo::focusInEvent(QFocusEvent*) {
    try {
        // The character height is needed for the caret's size below.
        if (FCharHeight == 0)
            SetFont(FFont);
    } catch (...) {
        // A font that cannot be applied leaves the metrics unknown; no caret then.
    }
    // Made anew at each focus gain, because focusOutEvent destroys it.
    FCaret->Create(2, FCharHeight - 2);
    UpdateCaret(true);
}

void TqxCustomMemo::focusOutEvent(QFocusEvent* e) {
    FCaret->Destroy();
    // Keeps later caret moves from bringing the caret back while the focus is elsewhere, as
    // SetCaretX and SetCaretY restore it only if it was shown.
    FCaretShown = false;
    QWidget::focusOutEvent(e);
}

bool TqxCustomMemo::focusNextPrevChild(bool) {
    // Tab and Shift+Tab belong to the control.
    return false;
}

void TqxCustomMemo::UpdateCursorShape(QPoint P) {
    const Qt::CursorShape shape = PointInRect(P, GetTextRect()) ? Qt::IBeamCursor : Qt::ArrowCursor;
    // With mouse tracking on this runs at every mouse move, so the cursor is set only when its
    // shape changes.
    if (cursor().shape() != shape)
        setCursor(shape);
}

// Mouse events only adjust the cursor here and then go on to the base class; a wanted shortcut
// override is the one event that ends here.
bool TqxCustomMemo::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        UpdateCursorShape(static_cast<QMouseEvent*>(e)->position().toPoint());
        break;
    case QEvent::Enter:
        UpdateCursorShape(static_cast<QEnterEvent*>(e)->position().toPoint());
        break;
    case QEvent::ShortcutOverride:
        // Typing and editing keys reach the control before any shortcut of its window.
        if (WantsKey(*static_cast<QKeyEvent*>(e))) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // triggering the shortcut.
            e->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return TqxScrollableObject::event(e);
}
