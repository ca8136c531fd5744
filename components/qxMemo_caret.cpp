// Caret and selection: where they are, how they move, and the notifications of their changes.
#include "qxMemo.h"

// Moves the caret and keeps the selection in step with it. The key moves first note whether Shift
// extends the selection, then move through SetCaretY and SetCaretX, and finish in ExtendSelection
// or CollapseSelection. The note has to come before the move, because it compares the caret with
// FSelCaretX and FSelCaretY, the selection's moving end. The two setters also edit the text: they
// pad a line with blanks up to the caret and trim the line it leaves. Changes are announced
// through StatusChanged and SelectionChanged, which also queue the accessibility report.
const QString WordDelimiters = QStringLiteral(" .,;:/?!@#$%^&*(){}[]<>-+=|\\");

// Whatever is not in the list counts as part of a word, including quotes, underscores and control
// characters.
bool IsDelimiter(QChar C) {
    return WordDelimiters.contains(C);
}

// Drops blanks and control characters, everything up to code 32, but not a no-break space.
QString TqxCustomMemo::TrimRight32(const QString& S) {
    qsizetype n = S.size();
    while (n > 0 && S[n - 1].unicode() <= 32)
        --n;
    return S.left(n);
}

void TqxCustomMemo::SelectionChanged() {
    AccessibleChanged();
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TqxCustomMemo::StatusChanged() {
    AccessibleChanged();
    if (OnStatusChange)
        OnStatusChange(this);
}

void TqxCustomMemo::SetCaretX(int X) {
    if (X < 0) {
        if (FCaretY > 0) {
            // The line moves first, as the column below is the length of the line then reached.
            // Any negative X means the end of the previous line, however far below 0 it is.
            SetCaretY(FCaretY - 1);
            X = static_cast<int>(FLines->Get(FCaretY).size());
        } else {
            X = 0;
        }
    }
    // FCaretY is -1 when the store has no lines; see the clamping in SetCaretY.
    if (FCaretY >= 0 && FCaretY < FLines->Count()) {
        const QString s = FLines->Get(FCaretY);
        if (X > s.size()) {
            // The caret past the end of its line: the line is filled with blanks up to it.
            FLines->Put(FCaretY, s + QString(X - s.size(), u' '));
            // The colouring was computed for the shorter text.
            SetAttrsValid(FCaretY, false);
            InvalidateLines(FCaretY, FCaretY);
        }
    }
    FCaretX = X;
    const bool shown = FCaretShown;
    if (shown)
        UpdateCaret(false);
    ScrollToCaret();
    UpdateScrollBars();
    StatusChanged();
    if (shown)
        UpdateCaret(true);
}

void TqxCustomMemo::SetCaretY(int Y) {
    const bool shown = FCaretShown;
    if (shown)
        UpdateCaret(false);
    Y = std::max(Y, 0);
    Y = std::min(Y, FLines->Count() - 1);
    const int old = FCaretY;
    FCaretY = Y;
    // Staying on the same line keeps its trailing blanks, which may just have been typed.
    if (old != Y && old >= 0 && old < FLines->Count()) {
        // The line the caret leaves loses its trailing blanks.
        const QString s = FLines->Get(old);
        const QString t = TrimRight32(s);
        if (t.size() != s.size())
            FLines->Put(old, t);
    }
    // The column is kept across lines, which can pad the new one: from column 10 to a line of 4
    // characters adds 6 blanks. They are trimmed again when the caret leaves.
    SetCaretX(FCaretX);
    ScrollToCaret();
    UpdateScrollBars();
    StatusChanged();
    if (shown)
        UpdateCaret(true);
}

void TqxCustomMemo::CollapseSelection() {
    const bool hadSelection = !SelectionEmpty();
    // Taken before the fields are overwritten, since the old selection's rows are what must be
    // repainted.
    const TqxRect rows = LinesRect(FSelStartY, FSelEndY);
    FSelStartX = FSelEndX = FSelCaretX = FCaretX;
    FSelStartY = FSelEndY = FSelCaretY = FCaretY;
    if (hadSelection) {
        SelectionChanged();
        update(rows.ToQRect());
    }
    if (OnMoveCursor)
        OnMoveCursor(this);
}

void TqxCustomMemo::ExtendSelection() {
    // The start stays as the anchor, so only the rows between the old moving end and the caret can
    // look different.
    const TqxRect rows = LinesRect(FSelCaretY, FCaretY);
    FSelEndX = FSelCaretX = FCaretX;
    FSelEndY = FSelCaretY = FCaretY;
    SelectionChanged();
    update(rows.ToQRect());
    if (OnMoveCursor)
        OnMoveCursor(this);
}

// Lines are joined with "\r\n", unlike in AccessibleText. From column 1 of "abc" over "def" to
// column 2 of "ghi" gives "bc\r\ndef\r\ngh".
QString TqxCustomMemo::GetSelText() const {
    if (SelectionEmpty())
        return QString();
    int x1 = FSelStartX, y1 = FSelStartY, x2 = FSelEndX, y2 = FSelEndY;
    OrderPositions(x1, y1, x2, y2);
    const int count = FLines->Count();
    auto line = [&](int i) { return i >= 0 && i < count ? FLines->Get(i) : QString(); };
    if (y1 == y2)
        return line(y1).mid(x1, x2 - x1);
    QString out = line(y1).mid(x1);
    for (int i = y1 + 1; i < y2; ++i) {
        out += QStringLiteral("\r\n");
        out += line(i);
    }
    out += QStringLiteral("\r\n");
    out += line(y2).left(x2);
    return out;
}

void TqxCustomMemo::MoveCaret(int DX, int DY, TShiftState Shift) {
    // Shift extends only if the caret still stands at the selection's moving end; otherwise the
    // selection collapses to the new place.
    const bool extend = (Shift & ssShift) && FCaretX == FSelCaretX && FCaretY == FSelCaretY;
    if (Shift & ssCtrl) {
        if (DX > 0)
            WordRight();
        else if (DX < 0)
            WordLeft();
    } else {
        // The line goes first, so that a column of -1 or one past the end is judged against the
        // line reached.
        SetCaretY(FCaretY + DY);
        SetCaretX(FCaretX + DX);
    }
    if (extend)
        ExtendSelection();
    else
        CollapseSelection();
}

void TqxCustomMemo::WordLeft() {
    SetCaretX(FCaretX - 1);
    // Read after the first step, which may have crossed to the previous line.
    const QString t = TrimRight32(FLines->Get(FCaretY));
    auto delimAt = [&](int i) { return i >= 0 && i < t.size() && IsDelimiter(t[i]); };
    while (FCaretX > 0) {
        // Stops where word and delimiter characters meet. In "foo bar" the caret goes from 7 to 4,
        // then to 3, then to 0.
        if (delimAt(FCaretX - 1) != delimAt(FCaretX))
            break;
        SetCaretX(FCaretX - 1);
    }
}

void TqxCustomMemo::WordRight() {
    const QString t = TrimRight32(FLines->Get(FCaretY));
    const int len = static_cast<int>(t.size());
    auto delimAt = [&](int i) { return i >= 0 && i < len && IsDelimiter(t[i]); };
    SetCaretX(FCaretX + 1);
    while (FCaretX < len) {
        if (delimAt(FCaretX) != delimAt(FCaretX - 1))
            break;
        SetCaretX(FCaretX + 1);
    }
    // Stepping past the end padded the line with a blank, which SetCaretY trims on leaving.
    // SetCaretY keeps the column, so it is set to 0 afterwards.
    if (FCaretX > len && FCaretY < FLines->Count() - 1) {
        SetCaretY(FCaretY + 1);
        SetCaretX(0);
    }
}

void TqxCustomMemo::PageMove(int Direction, TShiftState Shift) {
    // Without a known character height the division below would be by zero.
    if (FCharHeight == 0)
        return;
    const bool extend = (Shift & ssShift) && FCaretX == FSelCaretX && FCaretY == FSelCaretY;
    // One row less than fits, so a line of the old page stays in view: 400 pixels at 16 a row give
    // 24.
    const int rows = GetTextRect().Height() / FCharHeight - 1;
    SetCaretY(FCaretY + Direction * rows);
    if (Shift & ssCtrl) {
        if (Direction > 0) {
            SetCaretY(FLines->Count() - 1);
            SetCaretX(static_cast<int>(FLines->Get(FCaretY).size()));
        } else {
            SetCaretY(0);
            SetCaretX(0);
        }
    }
    if (extend)
        ExtendSelection();
    else
        CollapseSelection();
}

void TqxCustomMemo::LineHome(TShiftState Shift) {
    const bool extend = (Shift & ssShift) && FCaretX == FSelCaretX && FCaretY == FSelCaretY;
    SetCaretX(0);
    FLeftCol = 0;
    if (extend)
        ExtendSelection();
    else
        CollapseSelection();
}

void TqxCustomMemo::LineEnd(TShiftState Shift) {
    const bool extend = (Shift & ssShift) && FCaretX == FSelCaretX && FCaretY == FSelCaretY;
    QString s = FLines->Get(FCaretY);
    if (!extend)
        s = TrimRight32(s);
    // Blanks right of the caret go in either case; those left of it stay while extending, as the
    // selection may cover them. For "ab   " with the caret at 4, extending ends at 4, otherwise at
    // 2.
    FLines->Put(FCaretY, s.left(FCaretX) + TrimRight32(s.mid(FCaretX)));
    SetCaretX(static_cast<int>(FLines->Get(FCaretY).size()));
    if (extend)
        ExtendSelection();
    else
        CollapseSelection();
}
