// The control's side of undo: telling the owner what is possible, and replaying records.
#include "qxMemo.h"

namespace {
// While a record replays: the list takes no records, and new lines get no automatic indent
// (a record holds the indent blanks it typed, and a line break it removed had none).
struct TReplay {
    TqxUndoList& List;
    TqxCustomMemo& Memo;
    bool OldAutoIndent;
    TReplay(TqxUndoList& L, TqxCustomMemo& M) : List(L), Memo(M), OldAutoIndent(M.AutoIndent()) {
        List.FLocked = true;
        Memo.SetAutoIndent(false);
    }
    ~TReplay() {
        Memo.SetAutoIndent(OldAutoIndent);
        List.FLocked = false;
    }
    TReplay(const TReplay&) = delete;
    TReplay& operator=(const TReplay&) = delete;
};
} // namespace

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

void TqxCustomMemo::Undo() {
    if (FReadOnly || !CanUndo())
        return;
    TUndo* rec = FUndoList->Items(FUndoList->FRedoCount);
    {
        TReplay replay(*FUndoList, *this);
        // A record reverts from where its edit left the caret, and the caret then goes back
        // to where it stood before the edit.
        PlaceCaret(rec->FAfterX, rec->FAfterY);
        rec->Undo();
        PlaceCaret(rec->FBeforeX, rec->FBeforeY);
    }
    ++FUndoList->FRedoCount;
    UndoChanged();
}

void TqxCustomMemo::Redo() {
    if (FReadOnly || !CanRedo())
        return;
    --FUndoList->FRedoCount;
    TUndo* rec = FUndoList->Items(FUndoList->FRedoCount);
    {
        TReplay replay(*FUndoList, *this);
        PlaceCaret(rec->FBeforeX, rec->FBeforeY);
        rec->Redo();
        PlaceCaret(rec->FAfterX, rec->FAfterY);
    }
    UndoChanged();
}
