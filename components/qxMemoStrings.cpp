#include "qxMemoStrings.h"

#include "qxMemo.h"

#include <QWidget>

TqxMemoStrings::~TqxMemoStrings() {
    FreeAll();
}

void TqxMemoStrings::FreeAndDelete(int Index) {
    delete AsLineProp(PlainObject(Index));
    PlainDelete(Index);
}

void TqxMemoStrings::FreeAll() {
    for (int i = Count() - 1; i >= 0; --i)
        FreeAndDelete(i);
}

void TqxMemoStrings::RemoveLines(int Index, int N) {
    if (N <= 0)
        return;
    CheckLineIndex(Index);
    CheckLineIndex(Index + N - 1);
    for (int i = Index; i < Index + N; ++i)
        delete AsLineProp(PlainObject(i));
    PlainDeleteRange(Index, N);
}

void TqxMemoStrings::CheckLineIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Incorrect index of list item %1").arg(Index));
}

TObject* TqxMemoStrings::GetObject(int Index) const {
    CheckLineIndex(Index);
    TObject* o = PlainObject(Index);
    if (auto* prop = AsLineProp(o))
        return prop->FUserObject;
    return o;
}

void TqxMemoStrings::PutObject(int Index, TObject* AObject) {
    CheckLineIndex(Index);
    if (auto* prop = AsLineProp(PlainObject(Index))) {
        prop->FUserObject = AObject;
    } else {
        if (AObject)
            FHasUserObjects = true;
        PlainPutObject(Index, AObject);
    }
}

int TqxMemoStrings::Add(const QString& S) {
    if (FMemo && FMemo->parentWidget())
        return FMemo->AppendLine(S);
    return TStringList::Add(S);
}

int TqxMemoStrings::AddObject(const QString& S, TObject* AObject) {
    if (AObject)
        throw EInvalidOp(QStringLiteral("Связанные объекты не поддерживаются"));
    return TStringList::Add(S);
}

void TqxMemoStrings::Insert(int Index, const QString& S) {
    if (FMemo)
        FMemo->InsertLine(Index, S);
    else
        TStringList::Insert(Index, S);
}

void TqxMemoStrings::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        return;
    if (FDirectDelete || !FMemo)
        FreeAndDelete(Index);
    else
        FMemo->DeleteLine(Index, -1, -1, -1, -1, true);
}

void TqxMemoStrings::Clear() {
    // Attached to a control the last line is emptied rather than removed, so the loop stops at
    // one empty line; a store of its own ends empty.
    while (Count() > 0) {
        Delete(0);
        if (FMemo && Count() == 1 && Get(0).isEmpty())
            break;
    }
}

void TqxMemoStrings::Assign(const TStringList& Source) {
    if (&Source == this)
        return;
    BeginUpdate();
    try {
        FreeAll();
        AddStrings(Source);
        // The control's operations always work on an existing line.
        if (FMemo && Count() == 0)
            TStringList::Add(QString());
    } catch (...) {
        if (FMemo && Count() == 0)
            TStringList::Add(QString());
        EndUpdate();
        if (FMemo)
            FMemo->StoreReplaced();
        throw;
    }
    EndUpdate();
    if (FMemo)
        FMemo->StoreReplaced();
}

void TqxMemoStrings::LoadFromFile(const QString& FileName) {
    // Read first: a file that cannot be read leaves the text as it was.
    const QStringList lines = ReadFileLines(FileName);
    if (FMemo) {
        FMemo->CollapseSelection();
        FMemo->ClearUndo();
        FMemo->SetCaretX(0);
        FMemo->SetCaretY(0);
    }
    Clear();
    SetTextLines(lines);
    if (FMemo) {
        if (Count() == 0)
            TStringList::Add(QString());
        FMemo->update();
    }
}

void TqxMemoStrings::SetUpdateState(bool Updating) {
    if (Updating)
        ++FUpdateLevel;
    else if (FUpdateLevel > 0)
        --FUpdateLevel;
}

TLineProp* TqxMemoStrings::GetLineProp(int Index) const {
    CheckLineIndex(Index);
    return AsLineProp(ObjectAt(Index));
}

TLineProp* TqxMemoStrings::CreateLineProp(int Index) {
    auto* prop = new TLineProp;
    prop->FUserObject = GetObject(Index);
    PlainPutObject(Index, prop);
    return prop;
}

TLineProp* TqxMemoStrings::WritableProp(int Index) {
    TLineProp* prop = GetLineProp(Index);
    return prop ? prop : CreateLineProp(Index);
}

int TqxMemoStrings::GetLineStyle(int Index) const {
    const TLineProp* p = GetLineProp(Index);
    return p ? p->FStyle : 0;
}

void TqxMemoStrings::SetLineStyle(int Index, int Value) {
    WritableProp(Index)->FStyle = Value;
}

bool TqxMemoStrings::GetLineInComment(int Index) const {
    const TLineProp* p = GetLineProp(Index);
    return p ? p->FInComment : false;
}

void TqxMemoStrings::SetLineInComment(int Index, bool Value) {
    WritableProp(Index)->FInComment = Value;
    MarkUnsure(Index - 1, Index);
}

int TqxMemoStrings::GetLineOpenPair(int Index) const {
    const TLineProp* p = GetLineProp(Index);
    return p ? p->FOpenPair : -1;
}

void TqxMemoStrings::SetLineOpenPair(int Index, int Value) {
    WritableProp(Index)->FOpenPair = Value;
    MarkUnsure(Index - 1, Index);
}

bool TqxMemoStrings::GetAttrsValid(int Index) const {
    CheckLineIndex(Index);
    return !FStale.Contains(Index);
}

void TqxMemoStrings::SetAttrsValid(int Index, bool Value) {
    CheckLineIndex(Index);
    if (Value) {
        WritableProp(Index);
        FStale.Remove(Index);
    } else {
        FStale.Add(Index);
    }
}

void TqxMemoStrings::MarkStale(int First, int Last) {
    FStale.Add(std::max(First, 0), std::min(Last, Count() - 1));
}

void TqxMemoStrings::MarkValid(int First, int Last) {
    FStale.Remove(std::max(First, 0), std::min(Last, Count() - 1));
}

void TqxMemoStrings::MarkUnsure(int First, int Last) {
    FUnsure.Add(std::max(First, 0), std::min(Last, Count() - 1));
}

void TqxMemoStrings::LinesInserted(int Index, int N) {
    // New lines have no record, so they read stale; the line before them has a new neighbour.
    FStale.Inserted(Index, N);
    FStale.Add(Index, Index + N - 1);
    FUnsure.Inserted(Index, N);
    FUnsure.Add(std::max(Index - 1, 0), Index + N - 1);
}

void TqxMemoStrings::LinesRemoved(int Index, int N) {
    FStale.Removed(Index, N);
    FUnsure.Removed(Index, N);
    if (Index > 0 && Index - 1 < Count())
        FUnsure.Add(Index - 1);
}

void TqxMemoStrings::LineReplaced(int Index) {
    FUnsure.Add(Index);
}

QByteArray TqxMemoStrings::GetLineAttrs(int Index) const {
    const TLineProp* p = GetLineProp(Index);
    return p ? p->FAttrs : QByteArray();
}

void TqxMemoStrings::SetLineAttrs(int Index, const QByteArray& Value) {
    WritableProp(Index)->FAttrs = Value;
    FUnsure.Add(Index);
}
