#include "qxUndo.h"

#include "ScopedValue.h"

#include "qxMemo.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
constexpr char16_t CR = u'\r';
} // namespace

// ---- TUndo ----

TUndo::TUndo(int BeforeX, int BeforeY, int AfterX, int AfterY, const QString& Text)
    : FBeforeX(BeforeX), FBeforeY(BeforeY), FAfterX(AfterX), FAfterY(AfterY), FText(Text) {}

bool TUndo::Merge(const TUndo&) {
    return false;
}

QString TUndo::TextUpToNul() const {
    const qsizetype nul = FText.indexOf(QChar(u'\0'));
    return nul < 0 ? FText : FText.left(nul);
}

// ---- TInsertCharUndo ----

bool TInsertCharUndo::Merge(const TUndo& Newer) {
    const auto* n = dynamic_cast<const TInsertCharUndo*>(&Newer);
    if (!n || n->FBeforeX != FAfterX || n->FBeforeY != FAfterY)
        return false;
    FText += n->FText;
    FAfterX = n->FAfterX;
    FAfterY = n->FAfterY;
    return true;
}

void TInsertCharUndo::Undo() {
    for (qsizetype i = FText.size() - 1; i >= 0; --i) {
        const QChar c = FText[i];
        const int x = FMemo->CaretX();
        const QString line = FMemo->Lines()->Get(FMemo->CaretY());
        const bool before = x > 0 && x - 1 < line.size() && line[x - 1] == c;
        // At column 0 there is no character before the caret: only a line break goes there.
        if ((c == CR && x == 0) || before)
            FMemo->Backspace();
    }
}

void TInsertCharUndo::Redo() {
    for (const QChar c : FText) {
        if (c == CR)
            FMemo->NewLine();
        else
            FMemo->InsertChar(c);
    }
}

// ---- TDeleteCharUndo ----

TDeleteCharUndo::TDeleteCharUndo(int BeforeX, int BeforeY, int AfterX, int AfterY,
                                 const QString& Text, bool Backspace)
    : TUndo(BeforeX, BeforeY, AfterX, AfterY, Text), FBackspace(Backspace) {}

bool TDeleteCharUndo::Merge(const TUndo& Newer) {
    const auto* n = dynamic_cast<const TDeleteCharUndo*>(&Newer);
    if (!n || n->FBeforeX != FAfterX || n->FBeforeY != FAfterY || n->FBackspace != FBackspace)
        return false;
    // Delete: the newest character goes in front, so the text is read back from the caret;
    // Backspace: the newest character is the one before the others, so the text reads in order.
    FText = n->FText + FText;
    FAfterX = n->FAfterX;
    FAfterY = n->FAfterY;
    return true;
}

void TDeleteCharUndo::Undo() {
    for (const QChar c : FText) {
        if (!FBackspace) {
            FMemo->SetCaretY(FBeforeY);
            FMemo->SetCaretX(FBeforeX);
        }
        if (c == CR)
            FMemo->NewLine();
        else
            FMemo->InsertChar(c);
    }
}

void TDeleteCharUndo::Redo() {
    for (qsizetype i = 0; i < FText.size(); ++i) {
        if (FBackspace)
            FMemo->Backspace();
        else
            FMemo->DeleteChar(-1, -1);
    }
}

// ---- TDeleteLineUndo ----

TDeleteLineUndo::TDeleteLineUndo(int LineIndex, int BeforeX, int BeforeY, int AfterX, int AfterY,
                                 const QString& Text, bool OnlyLine)
    : TUndo(BeforeX, BeforeY, AfterX, AfterY, Text), FLineIndex(LineIndex), FOnlyLine(OnlyLine) {}

void TDeleteLineUndo::Undo() {
    const int col = FMemo->CaretX();
    const QString t = TextUpToNul();
    const int count = FMemo->Lines()->Count();
    if (FOnlyLine) {
        // The only line was emptied in place: its text goes back into it.
        FMemo->SetCaretX(0);
        FMemo->SetCaretY(0);
        FMemo->CollapseSelection();
        FMemo->InsertText(t);
    } else if (FLineIndex < count) {
        // The line goes back in front of the line that took its place.
        FMemo->SetCaretX(0);
        FMemo->SetCaretY(FLineIndex);
        FMemo->CollapseSelection();
        FMemo->InsertText(t + CRLF);
    } else {
        // It was the last line: it goes back after the present last line.
        FMemo->SetCaretY(count - 1);
        FMemo->SetCaretX(static_cast<int>(FMemo->Lines()->Get(count - 1).size()));
        FMemo->CollapseSelection();
        FMemo->InsertText(CRLF + t);
    }
    FMemo->SetCaretX(col);
}

void TDeleteLineUndo::Redo() {
    FMemo->DeleteLine(FLineIndex, FBeforeX, FBeforeY, FAfterX, FAfterY, true);
}

// ---- TDeleteBufUndo ----

void TDeleteBufUndo::Undo() {
    FMemo->CollapseSelection();
    FMemo->InsertText(TextUpToNul());
}

void TDeleteBufUndo::Redo() {
    FMemo->SetSelection(FSelStartX, FSelStartY, FSelEndX, FSelEndY);
    FMemo->DeleteSelection(true);
}

// ---- TPasteUndo ----

void TPasteUndo::Undo() {
    FMemo->SetSelection(FBeforeX, FBeforeY, FAfterX, FAfterY);
    FMemo->DeleteSelection(true);
}

void TPasteUndo::Redo() {
    FMemo->CollapseSelection();
    FMemo->InsertText(TextUpToNul());
}

// ---- TqxUndoList ----

TqxUndoList::~TqxUndoList() {
    FItems.clear();
}

bool TqxUndoList::Undo(const std::function<void(TUndo& Rec)>& Replay) {
    if (!CanUndo())
        return false;
    {
        const TScopedValue<bool> locked(FLocked, true);
        Replay(*Items(FRedoCount));
    }
    ++FRedoCount;
    Notify();
    return true;
}

bool TqxUndoList::Redo(const std::function<void(TUndo& Rec)>& Replay) {
    if (!CanRedo())
        return false;
    --FRedoCount;
    {
        const TScopedValue<bool> locked(FLocked, true);
        Replay(*Items(FRedoCount));
    }
    Notify();
    return true;
}

void TqxUndoList::Notify() {
    if (FMemo)
        FMemo->UndoChanged();
}

int TqxUndoList::Add(std::unique_ptr<TUndo> Rec) {
    if (!Rec || FLocked)
        return -1;
    // The newest record absorbs the new one when the new edit goes on where it stopped. An
    // undone record is never merged into: the new edit discards it below instead, so that a
    // redo can never repeat an edit that is already in the text.
    if (FRedoCount == 0 && !FItems.empty() && FItems.front()->Merge(*Rec))
        return -1;
    Rec->FMemo = FMemo;
    while (FRedoCount > 0 && !FItems.empty()) {
        DeleteItem(0);
        --FRedoCount;
    }
    FRedoCount = 0;
    FItems.insert(FItems.begin(), std::move(Rec));
    if (Count() > FLimit)
        DeleteItem(Count() - 1);
    Notify();
    return 0;
}

void TqxUndoList::Clear() {
    while (Count() > 0)
        DeleteItem(0);
    FRedoCount = 0;
    Notify();
}

void TqxUndoList::DeleteItem(int Index) {
    if (Index < 0 || Index >= Count())
        return;
    FItems.erase(FItems.begin() + Index);
}

void TqxUndoList::SetLimit(int Value) {
    if (Value == FLimit)
        return;
    if (Value <= 0)
        Value = 10;
    else if (Value > 100)
        Value = 100;
    FLimit = Value;
    Clear();
}
