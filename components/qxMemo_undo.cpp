// The control's side of undo: telling the owner what is possible, and replaying records.
#include "qxMemo.h"

#include "ScopedValue.h"

void TqxCustomMemo::UndoChanged() {
    if (OnUndoChange && FUndoList)
        OnUndoChange(this, FUndoList->CanUndo(), FUndoList->CanRedo());
}

void TqxCustomMemo::ClearUndo() {
    if (FUndoList)
        FUndoList->Clear();
}

void TqxCustomMemo::SetUndoLimit(int Value) {
    if (Value == FUndoLimit)
        return;
    if (Value <= 0)
        Value = 1;
    else if (Value > 100)
        Value = 100;
    FUndoLimit = Value;
    if (FUndoList)
        FUndoList->SetLimit(Value);
}

bool TqxCustomMemo::CanUndo() const {
    return FUndoList && FUndoList->CanUndo();
}

bool TqxCustomMemo::CanRedo() const {
    return FUndoList && FUndoList->CanRedo();
}

void TqxCustomMemo::PlaceCaret(int X, int Y) {
    // Column 0 first, so that no line on the way is filled with blanks.
    SetCaretX(0);
    SetCaretY(Y);
    SetCaretX(X);
    CollapseSelection();
}

// While a record replays, new lines get no automatic indent: a record holds the indent
// blanks it typed, and a line break it removed had none.

void TqxCustomMemo::Undo() {
    if (FReadOnly || !FUndoList)
        return;
    FUndoList->Undo([this](TUndo& Rec) {
        const TScopedValue<bool> noIndent(FAutoIndent, false);
        // A record reverts from where its edit left the caret, and the caret then goes back
        // to where it stood before the edit.
        PlaceCaret(Rec.FAfterX, Rec.FAfterY);
        Rec.Undo();
        PlaceCaret(Rec.FBeforeX, Rec.FBeforeY);
    });
}

void TqxCustomMemo::Redo() {
    if (FReadOnly || !FUndoList)
        return;
    FUndoList->Redo([this](TUndo& Rec) {
        const TScopedValue<bool> noIndent(FAutoIndent, false);
        PlaceCaret(Rec.FBeforeX, Rec.FBeforeY);
        Rec.Redo();
        PlaceCaret(Rec.FAfterX, Rec.FAfterY);
    });
}
