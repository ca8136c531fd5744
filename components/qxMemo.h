#pragma once
// TqxCustomMemo: a self-drawn multi-line text editor. It keeps its text in a TqxMemoStrings
// line store, draws every line on a monospace character grid in per-character styles from a
// TStyleList, and has its own caret, selection, gutter and scroll bars.
//
// Positions in the text are (column, line), both 0-based, in characters; a column may lie past
// the end of its line. Pixel rectangles are TqxRect (right and bottom exclusive). The operations
// are grouped by concern into qxMemo_*.cpp: lines, caret, paint, scroll, edit, undo, input
// and construction.
#include "Caret.h"
#include "Color.h"
#include "ShiftState.h"
#include "qxGutter.h"
#include "qxMemoStrings.h"
#include "qxRect.h"
#include "qxScrollBar.h"
#include "qxStyleList.h"
#include "qxUndo.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QKeyEvent;
class QMenu;
class TCanvas;

enum TScrollStyle : int { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };
enum TScrollMode : int { smAuto = 0, smStrict = 1 };

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TGutterClickEvent = std::function<void(QObject* Sender, int LineNo)>;
using TGutterDrawEvent =
    std::function<void(QObject* Sender, TCanvas* ACanvas, int LineNo, TqxRect rct)>;
using TGetLineAttrsEvent = std::function<void(QObject* Sender, int LineNo, QByteArray& Attrs)>;
using TUndoChangeEvent = std::function<void(QObject* Sender, bool CanUndo, bool CanRedo)>;
// Key is a virtual-key code (KeyCodes.h), raised before the control reacts; a handler may
// change it (0: no reaction).
using TKeyEvent = std::function<void(QObject* Sender, int& Key, TShiftState Shift)>;
// Key is a character code; a handler may change it (0: no reaction).
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TMouseEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

// The characters at which word motion (Ctrl with the arrows) changes class: the blank and
// .,;:/?!@#$%^&*(){}[]<>-+=|\ (28 characters).
extern const QString WordDelimiters;
bool IsDelimiter(QChar C);
// The characters that end a word for the double click: codes 32..47, 58..64, 91..94 and
// 123..125 (WordDelimiters and the two quotes). Letters of any script, digits, the underscore,
// the grave accent, the tilde and the codes below 32 belong to words.
bool IsWordBreak(QChar C);

// Exchanges (X1, Y1) and (X2, Y2) when the second comes first in the text.
void OrderPositions(int& X1, int& Y1, int& X2, int& Y2);
void Swap(int& A, int& B);
// Draws a bevel along the edges of R: 0 raised button, 1 sunken field, 2 thin raised edge,
// 3 flat gray edge.
void DrawBevel(TCanvas& Canvas, const TqxRect& R, int Style);

// Wheel settings shared by every editor: lines per notch (0..100) and the rotation received but
// not yet turned into scrolling.
extern int WheelScrollLines;
extern std::int16_t WheelDelta;
// Reads the system's lines per notch into WheelScrollLines.
void InitMouseWheel();
// A system setting outside 0..100 (such as "a page per notch") becomes 3.
int WheelLinesFromSystem(int SystemValue);
// Builds the scroll-bar bitmaps and reads the wheel settings, once per program run.
void qxMemoStartUp();

class TqxCustomMemo : public TqxScrollableObject {
    Q_OBJECT

public:
    explicit TqxCustomMemo(QWidget* AOwner = nullptr);
    ~TqxCustomMemo() override;

    // ---- properties ----
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool V) { FReadOnly = V; }
    bool AutoIndent() const { return FAutoIndent; }
    void SetAutoIndent(bool V) { FAutoIndent = V; }
    TColor GutterColor() const { return FGutter->FColor; }
    void SetGutterColor(TColor V);
    int GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int V);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle V);
    const QFont& Font() const { return FFont; }
    // Refuses a font whose "W" and "i" differ in width with EAbort "Monospace font required".
    void SetFont(const QFont& Value);
    // The colour of the font; style 0's text colour follows it.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor V) { SetByIndex(0, V); }
    TColor SelColor() const { return FSelColor; }
    void SetSelColor(TColor V) { SetByIndex(1, V); }
    TColor SelBkColor() const { return FSelBkColor; }
    void SetSelBkColor(TColor V) { SetByIndex(2, V); }
    TqxMemoStrings* Lines() const { return FLines.get(); }
    // Replaces the text by Value's lines (nothing for no Value); see SetLines.
    void SetLines(const TStringList* Value);
    QStringList LinesText() const { return FLines->ToStringList(); }
    void SetLinesText(const QStringList& Value);
    bool HiddenCaret() const { return FHiddenCaret; }
    void SetHiddenCaret(bool V);
    int TabSize() const { return FTabSize; }
    void SetTabSize(int V) { FTabSize = V; }
    TScrollMode ScrollMode() const { return FScrollMode; }
    void SetScrollMode(TScrollMode V) { FScrollMode = V; }
    int UndoLimit() const { return FUndoLimit; }
    // A value of 0 or less becomes 1, above 100 becomes 100.
    void SetUndoLimit(int Value);
    bool DelErase() const { return FDelErase; }
    void SetDelErase(bool V) { FDelErase = V; }
    TStyleList* StyleList() const { return FStyleList.get(); }
    TqxGutter* Gutter() const { return FGutter.get(); }
    TqxIntScrollBar* VScrollBar() const { return FVScrollBar.get(); }
    TqxIntScrollBar* HScrollBar() const { return FHScrollBar.get(); }

    // While set, GutterWidth, ScrollBars and size changes only store their values (form
    // loading); the next size change or paint lays the control out.
    bool Loading() const { return FLoading; }
    void SetLoading(bool V) { FLoading = V; }

    // ---- state ----
    int CaretX() const { return FCaretX; }
    int CaretY() const { return FCaretY; }
    int SelStartX() const { return FSelStartX; }
    int SelStartY() const { return FSelStartY; }
    int SelEndX() const { return FSelEndX; }
    int SelEndY() const { return FSelEndY; }
    int SelCaretX() const { return FSelCaretX; }
    int SelCaretY() const { return FSelCaretY; }
    bool SelectionEmpty() const { return FSelStartX == FSelEndX && FSelStartY == FSelEndY; }
    int LeftCol() const { return FLeftCol; }
    int TopLine() const { return FTopLine; }
    int CharWidth() const { return FCharWidth; }
    int CharHeight() const { return FCharHeight; }
    int LeftMargin() const { return FLeftMargin; }
    bool CaretShown() const { return FCaretShown; }
    const TCaret& Caret() const { return *FCaret; }

    // ---- events ----
    TNotifyEvent OnChange;
    TNotifyEvent OnMoveCursor;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnStatusChange;
    TGutterDrawEvent OnGutterDraw;
    TGutterClickEvent OnGutterClick;
    TGetLineAttrsEvent OnGetLineAttrs;
    TUndoChangeEvent OnUndoChange;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;

    // ---- lines (qxMemo_lines.cpp) ----
    int GetLineStyle(int LineNo) const;
    void SetLineStyle(int LineNo, int Style);
    bool GetLineInComment(int LineNo) const;
    void SetLineInComment(int LineNo, bool Value);
    int GetLineOpenPair(int LineNo) const;
    void SetLineOpenPair(int LineNo, int Value);
    bool GetAttrsValid(int LineNo) const;
    void SetAttrsValid(int LineNo, bool Value);
    QByteArray GetLineAttrs(int LineNo) const;
    void SetLineAttrs(int LineNo, const QByteArray& Attrs);
    // Sets the line style, repaints the line's row and returns the previous style.
    int ChangeLineStyle(int LineNo, int Style);
    // Lines First..Last changed their characters (Last < First: to the end): their attributes
    // go stale, their rows are repainted and OnChange is raised.
    virtual void LinesChanged(int First, int Last);
    // Marks one line's attributes stale and repaints its row; no OnChange.
    virtual void LineChanged(int LineNo);
    // Called by the store after its lines were replaced wholesale: keeps the caret and the
    // selection ends on existing lines.
    void StoreReplaced();

    // ---- caret and selection (qxMemo_caret.cpp) ----
    virtual void SelectionChanged();
    virtual void StatusChanged();
    void SetCaretX(int X);
    void SetCaretY(int Y);
    void CollapseSelection();
    void ExtendSelection();
    QString GetSelText() const;
    void MoveCaret(int DX, int DY, TShiftState Shift);
    void WordLeft();
    void WordRight();
    void PageMove(int Direction, TShiftState Shift);
    void LineHome(TShiftState Shift);
    void LineEnd(TShiftState Shift);

    // ---- painting (qxMemo_paint.cpp) ----
    TqxRect GetTextRect() const;
    // Col and Row relative to the view.
    TqxRect CellRect(int Col, int Row) const;
    TqxRect LineRect(int Line) const;
    TqxRect LinesRect(int Line1, int Line2) const;
    void InvalidateLines(int First, int Last);
    // The lit line (a run's current line, say): where neither a line style nor the selection
    // colours it, its background is LitColor. -1 for none. Setting it repaints the two rows and
    // scrolls the line into view; the caret and the selection stay where they are.
    void SetLitLine(int Line);
    int LitLine() const { return FLitLine; }
    TColor LitColor = 0x00C0FFFF; // light yellow
    // Cell of the view under a pixel; (0, 0) while the metrics are unknown.
    void PixelToCell(int X, int Y, int& Col, int& Row);
    // Text position under a pixel; (1, 1) while the metrics are unknown.
    void PixelToPos(int X, int Y, int& Line, int& Col);
    void UpdateCaret(bool Show);

    // ---- scrolling (qxMemo_scroll.cpp) ----
    // 0: last column of the view that is at least partly visible, relative; 1: the same for
    // rows; 2: last column in view for the caret (absolute); 3: last line in view (absolute).
    int GetVisibleLimit(int Index);
    bool IsLineVisible(int Line);
    int MaxLineLength() const;
    void ScrollToCaret();
    void UpdateScrollBars();
    void UpdateGutterSize();
    void UpdateLayout();
    void ScrollBy(TqxIntScrollBar* Bar, int Delta) override;
    void ScrollPage(TqxIntScrollBar* Bar, int Direction) override;
    // One wheel rotation of Delta units (120 a notch; positive away from the user).
    void MouseWheel(int Delta);

    // ---- editing (qxMemo_edit.cpp) ----
    // Adds S as a new last line (fills a single empty line instead); returns its index.
    int AppendLine(const QString& S);
    // Inserts S as a line in front of line Index (Index = Count appends).
    void InsertLine(int Index, const QString& S);
    // Removes line Index (-1: the caret line), or empties it when it is the only line. A
    // negative BeforeX takes the caret; a negative AfterX lands the caret on the line that took
    // the removed one's place, its column bounded by that line's length.
    void DeleteLine(int Index, int BeforeX, int BeforeY, int AfterX, int AfterY, bool RecordUndo);
    void DeleteSelection(bool Repaint);
    // Inserts S (lines separated by CR LF) at the start of the selection, replacing the
    // selection; the caret ends after the inserted text.
    void InsertText(const QString& S);
    // Types Ch at the caret; a tab becomes blanks up to the next tab stop (tabs are never
    // stored). The caller checks ReadOnly.
    void InsertChar(QChar Ch);
    // Splits the line at the caret (Enter); with AutoIndent the new line takes GetIndent.
    void NewLine();
    // With AutoIndent, the line's leading blanks, but no more than the caret column.
    QString GetIndent() const;
    // X < 0: the Delete key at the caret (trailing blanks after the caret go first); otherwise
    // the character a Backspace from (X, Y) removes. Nothing when ReadOnly.
    void DeleteChar(int X = -1, int Y = -1);
    void Backspace();
    // Ctrl+Backspace: removes back to the previous word boundary.
    void DeleteWordLeft();
    // The keyboard's way into the editing operations: Code is a character code below 32, 127,
    // or a virtual-key code of the navigation block.
    void DoCommand(int Code, TShiftState Shift);
    // DoCommand acts on Code as a key that goes down (Typed false) or a control code a key
    // types (Typed true).
    static bool IsCommandCode(int Code, bool Typed);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Sets the selection's anchor and moving end; the caret stays.
    void SetSelection(int AnchorX, int AnchorY, int EndX, int EndY);
    // Ctrl+A: the whole text selected, the caret at its end.
    void SelectAll();
    // The caret to (X, Y) with an empty selection there, by way of column 0 so that no line
    // on the way is filled with blanks.
    void PlaceCaret(int X, int Y);

    // ---- undo (qxMemo_undo.cpp) ----
    // Raises OnUndoChange with what is possible now.
    void UndoChanged();
    void ClearUndo();
    // Reverts the newest edit that is not undone, and redoes the newest undone one. Both
    // leave the caret where it stood before (undo) or after (redo) the edit, record nothing,
    // and do nothing in a read-only control.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    TqxUndoList* UndoList() const { return FUndoList.get(); }

    // ---- assistive technology (qxMemoAccessible.cpp) ----
    // The text as assistive technology reads it: the lines joined by line feeds; offsets count
    // characters of that text.
    QString AccessibleText() const;
    int PosToOffset(int X, int Y) const;
    void OffsetToPos(int Offset, int& X, int& Y) const;
    // Something in the text, the caret or the selection may have changed: once the current
    // event is handled, the changes since the last report go out as insert, remove, caret and
    // selection events (nothing while no assistive technology listens).
    void AccessibleChanged();
    // Sends the pending report now.
    void ReportAccessibleChanges();

    // ---- keyboard and mouse (qxMemo_input.cpp) ----
    // Key is a virtual-key code; OnKeyDown sees it first and may change it.
    virtual void KeyDown(int& Key, TShiftState Shift);
    // Ch is a character code; refused at once in a read-only control, then OnKeyPress sees it.
    virtual void KeyPress(QChar& Ch);
    // The Ctrl chords the editor reacts to on key down, beside the command table: Ctrl+Z undoes,
    // Ctrl+Shift+Z redoes, Ctrl+A selects all (by the letter's key, so a Russian layout works
    // too). DoChord returns false for any other key.
    static bool IsChord(int Key, TShiftState Shift);
    bool DoChord(int Key, TShiftState Shift);
    virtual void DblClick();
    // Selects the word at (X, Y) for a double click; a blank selects nothing.
    void SelectWordAt(int X, int Y);
    // Whether a client point lies on a part of a shown scroll bar (arrows, track with the
    // thumb and the page areas) or on the corner square between the two bars.
    bool OnScrollBarPart(QPoint P) const;
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    // ---- right-click menu (qxMemo_menu.cpp) ----
    // A new menu of the editing commands with their keys (Отменить, Повторить, Вырезать,
    // Копировать, Вставить, Удалить строку, Выделить всё), each enabled when it can act now;
    // the caller owns it. The right mouse button pops it up at the pointer.
    QMenu* CreateContextMenu(QWidget* Parent);

protected:
    // Draws the control on FCanvas; called by paintEvent.
    virtual void Paint();
    // Step 10 of a paint: every stale line in order, through OnGetLineAttrs (assigned). Visits
    // the stale lines only, never every line.
    virtual void RefreshAttrs();
    void PaintLine(int Line);
    void PaintMargin();
    void PaintGutter();
    void PaintScrollBars();
    void PrepareLineBitmap();
    void SetByIndex(int Index, TColor Value);

    // Qt events
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    // Pointer shape: the I-beam over the text rectangle, the arrow elsewhere.
    void UpdateCursorShape(QPoint P);
    // Draws a run of characters of one style on the character grid of FLineBitmap.
    void DrawRun(TCanvas& P, int X, const QString& Run, const TCharStyle& Style, TColor Text,
                 TColor Back);
    const QRawFont& RawFont(TFontStyles Style);
    // FFont as drawn: the point size turned into whole pixels of the control's screen.
    QFont PixelFont(const QFont& F) const;

    // Fields, in the order of the control's design.
    bool FAutoIndent = true;
    int FLeftMargin = 2;
    bool FHiddenCaret = false;
    bool FCaretShown = false;
    int FCharWidth = 0;
    int FCharHeight = 0;
    int FCaretX = 0;
    int FCaretY = 0;
    int FLeftCol = 0;
    int FTopLine = 0;
    int FTabSize = 4;
    QFont FFont;
    TColor FBkColor = clWhite;
    TColor FSelColor = clWhite;
    TColor FSelBkColor = clNavy;
    bool FReadOnly = false;
    bool FDelErase = false;
    std::unique_ptr<TqxMemoStrings> FLines;
    int FSelStartX = 0;
    int FSelStartY = 0;
    int FSelEndX = 0;
    int FSelEndY = 0;
    int FSelCaretX = 0;
    int FSelCaretY = 0;
    TScrollStyle FScrollBars = ssBoth;
    int FScrollBarWidth = 16;
    std::unique_ptr<TqxGutter> FGutter;
    int FGutterWidth = 0;
    std::unique_ptr<TqxIntScrollBar> FVScrollBar;
    std::unique_ptr<TqxIntScrollBar> FHScrollBar;
    std::unique_ptr<TStyleList> FStyleList;
    QImage FLineBitmap;
    bool FMouseSelecting = false;
    TScrollMode FScrollMode = smAuto;
    std::unique_ptr<TqxUndoList> FUndoList;
    int FUndoLimit = 100;
    int FMouseUpX = 0;
    int FMouseUpY = 0;
    bool FSkipMouseDown = false;
    bool FPressOnScrollBar = false; // the last press landed on a part of a scroll bar
    // What assistive technology was last told: the text, the caret and the ordered selection
    // as offsets; Valid false until the first report.
    struct TAccessibleState {
        bool Valid = false;
        bool Pending = false;
        QString Text;
        int Caret = 0;
        int SelStart = 0;
        int SelEnd = 0;
    } FAccessible;

    // Qt side
    QFont FCanvasFont;                 // the font the control draws with (SetFont keeps it)
    QFont FDrawFont;                   // FCanvasFont in whole pixels
    int FAscent = 0;                   // baseline of a row, pixels from its top
    std::array<QRawFont, 4> FRawFonts; // by bold and italic, built on first use
    std::array<bool, 4> FRawFontReady{};
    TCanvas* FCanvas = nullptr;  // the control's canvas while Paint runs
    QRect FPaintRect;            // bounding rectangle of the region being painted
    TColor FFontColor = clBlack; // colour of FFont (style 0's text colour follows it)
    bool FInPaint = false;
    bool FLoading = false;
    TCaret* FCaret;          // child object
    QByteArray FPaintAttrs;  // attributes of the line being painted
    int FPaintLineStyle = 0; // line style of the line being painted
    bool FPaintLit = false;  // the line being painted is the lit line
    int FLitLine = -1;
    int FPen = 0; // pen position while a line is composed, client pixels

private:
    // Offers a record to the undo list, when there is one.
    void RecordUndo(std::unique_ptr<TUndo> Rec);
    // Gives a store without lines its empty line back and keeps the caret on a line.
    void EnsureLine();
    // Tabs of S as blanks up to the tab stops, S starting at Column; CR LF restarts at 0.
    QString ExpandTabs(const QString& S, int Column) const;
    // Keys that the control takes ahead of the window's shortcuts.
    bool WantsKey(const QKeyEvent& E) const;
    // Ctrl+Shift+V, which the editor gives up to its window.
    static bool IsGivenUpKey(const QKeyEvent& E);
    void SplitAndPaintRuns(TCanvas& P, const QString& Text, int Line);
    void PaintRuns(TCanvas& P, const QString& Piece, int Pos, bool Selected);
    void PaintRun(TCanvas& P, const QString& Run, int Attr, bool Selected);
    const TCharStyle& StyleOrDefault(int Index) const;
    static QString TrimRight32(const QString& S);
};
