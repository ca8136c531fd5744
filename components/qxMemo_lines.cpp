// Per-line values, line-change notifications and the Lines property.
#include "qxMemo.h"

// Passes per-line values through to the store in FLines and turns changes to the text into
// repainting and notifications. Edits and whole-text assignment end in LinesChanged, which marks a
// range of lines stale and calls OnChange, while a new style or new attributes on a visible line
// take the lighter LineChanged, which does not call it. StoreReplaced pulls the caret and
// selection rows back inside a store that has become shorter.
int TqxCustomMemo::GetLineStyle(int LineNo) const {
    return FLines->GetLineStyle(LineNo);
}

void TqxCustomMemo::SetLineStyle(int LineNo, int Style) {
    FLines->SetLineStyle(LineNo, Style);
    if (IsLineVisible(LineNo))
        LineChanged(LineNo);
}

bool TqxCustomMemo::GetLineInComment(int LineNo) const {
    return FLines->GetLineInComment(LineNo);
}

void TqxCustomMemo::SetLineInComment(int LineNo, bool Value) {
    FLines->SetLineInComment(LineNo, Value);
}

int TqxCustomMemo::GetLineOpenPair(int LineNo) const {
    return FLines->GetLineOpenPair(LineNo);
}

void TqxCustomMemo::SetLineOpenPair(int LineNo, int Value) {
    FLines->SetLineOpenPair(LineNo, Value);
}

bool TqxCustomMemo::GetAttrsValid(int LineNo) const {
    return FLines->GetAttrsValid(LineNo);
}

void TqxCustomMemo::SetAttrsValid(int LineNo, bool Value) {
    FLines->SetAttrsValid(LineNo, Value);
}

QByteArray TqxCustomMemo::GetLineAttrs(int LineNo) const {
    return FLines->GetLineAttrs(LineNo);
}

void TqxCustomMemo::SetLineAttrs(int LineNo, const QByteArray& Attrs) {
    FLines->SetLineAttrs(LineNo, Attrs);
    if (IsLineVisible(LineNo))
        LineChanged(LineNo);
}

// Reads the old style before setting the new one and returns it, so a caller can put it back
// later.
int TqxCustomMemo::ChangeLineStyle(int LineNo, int Style) {
    const int old = GetLineStyle(LineNo);
    SetLineStyle(LineNo, Style);
    update(LineRect(LineNo).ToQRect());
    return old;
}

void TqxCustomMemo::LinesChanged(int First, int Last) {
    const int last = FLines->Count() - 1;
    // A Last below First, or past the end, means "to the last line": with 10 lines, (4, -1)
    // becomes 4..9.
    if (Last < First || Last > last)
        Last = last;
    if (First < 0)
        First = 0;
    FLines->MarkStale(First, Last);
    InvalidateLines(First, Last);
    AccessibleChanged();
    // The handler runs last, when the lines are already marked stale and invalidated.
    if (OnChange)
        OnChange(this);
}

void TqxCustomMemo::LineChanged(int LineNo) {
    SetAttrsValid(LineNo, false);
    InvalidateLines(LineNo, LineNo);
}

void TqxCustomMemo::StoreReplaced() {
    const int last = FLines->Count() - 1;
    // With no lines, last is -1 and the clamping below would make the rows negative.
    if (last < 0)
        return;
    FCaretY = std::min(FCaretY, last);
    FSelStartY = std::min(FSelStartY, last);
    FSelEndY = std::min(FSelEndY, last);
    FSelCaretY = std::min(FSelCaretY, last);
    update();
}

void TqxCustomMemo::SetLines(const TStringList* Value) {
    if (!Value)
        return;
    FLines->Assign(*Value);
    LinesChanged(0, FLines->Count() - 1);
    SelectionChanged();
    update();
}

void TqxCustomMemo::SetLinesText(const QStringList& Value) {
    TStringList list;
    list.Assign(Value);
    SetLines(&list);
}
