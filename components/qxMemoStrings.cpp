/*
 * Keeps the editor's lines with an optional record beside each, and decides whether a change runs
 * here or in the attached control. The first write creates a record; a line without one reads as
 * defaults. Two range sets track colouring: stale lines need new attributes, unsure lines may no
 * longer match what the highlighter computed. While a frontier is set, stale marks from it on are
 * kept aside, and reading a record there first runs Settle, which finishes the interrupted walk
 * and then adds those marks. LinesChanging has to run while the old lines are still in place.
 */
#include "qxMemoStrings.h"

#include "qxMemo.h"

#include <QWidget>

TqxMemoStrings::~TqxMemoStrings() {
    FreeAll();
}

void TqxMemoStrings::FreeAndDelete(int Index) {
    // A line without a record gives null here, and deleting null does nothing. A caller's own
    // object is not a record, so it is not freed.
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
        // With a foreign object in the store AsLineProp has to compare types instead of just
        // casting. Null needs no flag, since it casts to no record.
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
    // DeleteLine calls Delete again with FDirectDelete set; without that flag the two would call
    // each other without end.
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
    if (Pending(Index))
        Settle();
    return AsLineProp(ObjectAt(Index));
}

TLineProp* TqxMemoStrings::CreateLineProp(int Index) {
    if (Pending(Index))
        Settle();
    auto* prop = new TLineProp;
    // The caller's object is read before the record takes its place, so GetObject still returns it
    // afterwards.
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
    if (Pending(Index))
        Settle();
    return !FStale.Contains(Index);
}

void TqxMemoStrings::SetAttrsValid(int Index, bool Value) {
    CheckLineIndex(Index);
    if (Pending(Index))
        Settle();
    if (Value) {
        WritableProp(Index);
        FStale.Remove(Index);
    } else {
        FStale.Add(Index);
    }
}

void TqxMemoStrings::MarkStale(int First, int Last) {
    First = std::max(First, 0);
    Last = std::min(Last, Count() - 1);
    if (First > Last)
        return;
    // With the frontier at 10, marking 5..15 keeps 10..15 aside and marks 5..9 at once. Under
    // TRawAccess nothing is pending and the whole range goes straight into FStale.
    if (Pending(Last)) {
        // Kept aside: the unfinished walk sees the lines as they were when it stopped.
        FLaterStale.Add(std::max(First, FFrontier), Last);
        Last = FFrontier - 1;
    }
    FStale.Add(First, Last);
}

void TqxMemoStrings::MarkValid(int First, int Last) {
    // Settling adds the marks kept aside, so it has to come before the removal, or these lines
    // could turn stale again.
    if (Pending(std::min(Last, Count() - 1)))
        Settle();
    FStale.Remove(std::max(First, 0), std::min(Last, Count() - 1));
}

void TqxMemoStrings::SetFrontier(int Line, std::function<void(int)> Finish) {
    FFrontier = Line;
    FFinish = std::move(Finish);
    FLaterStale.Clear();
}

bool TqxMemoStrings::FrontierCovered() const {
    // The kept marks must form one run from the frontier to the last line. With the frontier at 10
    // of 20 lines, 10..14 and 16..19 do not cover it, as the first run ends at 14.
    return FFrontier >= 0 && FLaterStale.NextAtOrAfter(FFrontier) == FFrontier &&
           FLaterStale.RunEnd(FFrontier) >= Count() - 1;
}

void TqxMemoStrings::DropFrontier(bool Restale) {
    // Kept marks lie at or after the frontier, so this one range includes them.
    if (Restale && FFrontier >= 0 && FFrontier < Count())
        FStale.Add(FFrontier, Count() - 1);
    FFrontier = -1;
    FFinish = nullptr;
    FLaterStale.Clear();
}

void TqxMemoStrings::Settle() const {
    if (FFrontier < 0)
        return;
    const int line = FFrontier;
    const std::function<void(int)> finish = std::move(FFinish);
    const TqxLineRanges later = FLaterStale;
    // The frontier is cleared before the handler runs, so lines the handler reads are not pending
    // and do not lead back into Settle. The handler is run from a local, which stays alive even if
    // a new frontier is set meanwhile.
    FFrontier = -1;
    FFinish = nullptr;
    FLaterStale.Clear();
    auto& self = const_cast<TqxMemoStrings&>(*this);
    if (finish)
        finish(line);
    // Added only after the walk, which therefore does not see these marks or clear them.
    for (int i = later.NextAtOrAfter(0); i >= 0; i = later.NextAtOrAfter(later.RunEnd(i) + 1))
        self.FStale.Add(i, std::min(later.RunEnd(i), Count() - 1));
}

void TqxMemoStrings::LinesChanging(int Index, int Removed, int Inserted) {
    if (FFrontier < 0)
        return;
    if (Index + Removed <= FFrontier) {
        // Wholly before the frontier: the unfinished walk's lines only move.
        FLaterStale.Removed(Index, Removed);
        FLaterStale.Inserted(Index, Inserted);
        // With the frontier at 10, replacing three lines at 2 by one moves it to 8.
        FFrontier += Inserted - Removed;
        return;
    }
    // Count still includes the lines about to go. Of 20 lines with the frontier at 10, removing
    // 15..19 keeps the walk pending, while removing 8..19 leaves it nothing to do.
    if (Inserted == 0 && Index + Removed == Count()) {
        // The last lines go: what the walk does before them does not depend on them.
        if (Index <= FFrontier)
            DropFrontier();
        else
            FLaterStale.Removed(Index, Removed);
        return;
    }
    Settle();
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
    // The line before the gap now has a different successor, whose incoming state may not match
    // its outgoing one.
    if (Index > 0 && Index - 1 < Count())
        FUnsure.Add(Index - 1);
}

void TqxMemoStrings::LineReplaced(int Index) {
    // This does not make the line stale; a caller that needs new attributes says so itself, as
    // SetCaretX does after filling a line.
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
