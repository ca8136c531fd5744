#pragma once
// The editor's line store: one string per line, no line breaks inside, and beside each line at
// most one TLineProp record with the line's style, its attribute string and the two values the
// syntax highlighter carries from line to line.
//
// Attached to a control (FMemo set), additions, insertions and deletions made through the store
// go through the control's editing operations, so that the caret follows and the control is
// told; Assign and AddObject always change the store directly.
#include "StringList.h"
#include "qxLineRanges.h"

#include <QByteArray>
#include <functional>
#include <typeinfo>

class TqxCustomMemo;

class TLineProp final : public TObject {
public:
    TObject* FUserObject = nullptr; // what GetObject/PutObject reach once the record exists
    int FStyle = 0;                 // line style: index into the style list, 0 for none
    bool FInComment = false;        // the line starts inside a multi-line comment
    int FOpenPair = -1;             // bracket pair still open at the line's start, -1 none
    // Whether FAttrs matches the line's current text is kept by the store (GetAttrsValid), as
    // ranges of stale lines, so that marking many lines stale or finding the stale ones does
    // not visit every record.
    QByteArray FAttrs; // byte i is the style index of character i
};

class TqxMemoStrings : public TStringList {
public:
    TqxMemoStrings() = default;
    ~TqxMemoStrings() override;

    TqxCustomMemo* FMemo = nullptr; // the owning control, not owned; may be absent
    int FUpdateLevel = 0;           // open BeginUpdate brackets; the control paints nothing above 0
    bool FDirectDelete = false;     // set by the control around its own removal of a line

    void Assign(const TStringList& Source) override;
    using TStringList::Assign;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const QString& S) override;
    // Appends S directly; an object raises EInvalidOp (line objects are not supported).
    int AddObject(const QString& S, TObject* AObject) override;
    void Clear() override;
    // An index out of range is ignored.
    void Delete(int Index) override;
    void Insert(int Index, const QString& S) override;
    void LoadFromFile(const QString& FileName) override;

    // Removes N lines from Index on directly, with their records (never through the control).
    void RemoveLines(int Index, int N);

    // Raises EListError "Incorrect index of list item <Index>" unless 0 <= Index < Count.
    void CheckLineIndex(int Index) const;
    // The line's record, or none.
    TLineProp* GetLineProp(int Index) const;
    // A new record with the defaults, adopting the line's current object.
    TLineProp* CreateLineProp(int Index);

    int GetLineStyle(int Index) const;
    void SetLineStyle(int Index, int Value);
    bool GetLineInComment(int Index) const;
    void SetLineInComment(int Index, bool Value);
    int GetLineOpenPair(int Index) const;
    void SetLineOpenPair(int Index, int Value);
    bool GetAttrsValid(int Index) const;
    void SetAttrsValid(int Index, bool Value);
    QByteArray GetLineAttrs(int Index) const;
    void SetLineAttrs(int Index, const QByteArray& Value);

    // ---- stale lines as ranges ----
    // Lines First..Last (clipped to the lines there are) read stale, or valid. MarkValid is
    // for lines that have a record (the highlighter's sure lines all have one).
    void MarkStale(int First, int Last);
    void MarkValid(int First, int Last);
    // The first stale line at or after From, or -1; the last line of the run of stale lines
    // that holds the stale line Line.
    int NextStale(int From) const { return NextIn(FStale, From); }
    int StaleRunEnd(int Line) const {
        if (Pending(FStale.RunEnd(Line)))
            Settle();
        return FStale.RunEnd(Line);
    }

    // ---- remembered colouring ----
    // A line is "sure" when its attribute string is what the syntax highlighter computed for
    // its present text, from the incoming state it holds now, with the highlighter's present
    // settings, and the outgoing state of that computation is the incoming state the next line
    // holds. Every change that could break this makes the line unsure: a new line or a new
    // text, a neighbour inserted or removed, attributes or an incoming state written from
    // outside. Only the highlighter marks a line sure, right after computing it.
    bool IsSure(int Index) const {
        if (Pending(Index))
            Settle();
        return !FUnsure.Contains(Index);
    }
    // The first unsure line at or after From, or -1.
    int NextUnsure(int From) const { return NextIn(FUnsure, From); }
    void MarkSure(int Index) {
        if (Pending(Index))
            Settle();
        FUnsure.Remove(Index);
    }
    void MarkUnsure(int First, int Last);

    // ---- the highlighter's frontier ----
    // A paint may colour only up to the last visible line and leave the walk over the stale
    // lines from line Frontier on unfinished. Until it is finished, any read or change of a
    // line from the frontier on, and any change of the line texts there, first calls the
    // finishing handler (with the frontier line), so that nobody sees the difference. Lines
    // marked stale from the frontier on while it is set are kept aside and marked once the
    // walk is finished, as they would have been marked after a finished walk. Lines inserted or
    // removed before the frontier move it.
    void SetFrontier(int Line, std::function<void(int)> Finish);
    int Frontier() const { return FFrontier; }
    // Whether every line from the frontier on was marked stale since the frontier was set.
    bool FrontierCovered() const;
    // Whether any line was kept stale since the frontier was set.
    bool FrontierHasKept() const { return !FLaterStale.Empty(); }
    // Forgets the frontier without finishing it; with Restale the kept stale lines and those
    // of the unfinished walk are stale together.
    void DropFrontier(bool Restale = false);
    // Finishes the walk now, if one is unfinished.
    void Settle() const;
    // While one is alive, reads and changes do not finish the walk (the highlighter's own
    // walk, which takes care of the frontier itself).
    class TRawAccess {
    public:
        explicit TRawAccess(const TqxMemoStrings& S) : FS(S) { ++FS.FRaw; }
        ~TRawAccess() { --FS.FRaw; }
        TRawAccess(const TRawAccess&) = delete;
        TRawAccess& operator=(const TRawAccess&) = delete;

    private:
        const TqxMemoStrings& FS;
    };

protected:
    void SetUpdateState(bool Updating) override;
    void LinesInserted(int Index, int N) override;
    void LinesRemoved(int Index, int N) override;
    void LineReplaced(int Index) override;
    void LinesChanging(int Index, int Removed, int Inserted) override;

private:
    // The record in a line's object reference, or none. Until a caller stores an object of
    // its own, every object there is a record.
    TLineProp* AsLineProp(TObject* O) const {
        if (!FHasUserObjects)
            return static_cast<TLineProp*>(O);
        return O && typeid(*O) == typeid(TLineProp) ? static_cast<TLineProp*>(O) : nullptr;
    }
    TLineProp* WritableProp(int Index);
    // Frees the line's record, if any, and removes the line.
    void FreeAndDelete(int Index);
    void FreeAll();

    // Whether Index is a line from the frontier on and the walk is to be finished first.
    bool Pending(int Index) const { return FFrontier >= 0 && Index >= FFrontier && FRaw == 0; }
    // The first line of Ranges at or after From, or -1; a line past the frontier finishes the
    // walk first, which may change Ranges.
    int NextIn(const TqxLineRanges& Ranges, int From) const {
        const int r = Ranges.NextAtOrAfter(std::max(From, 0));
        if (!Pending(r))
            return r;
        Settle();
        return Ranges.NextAtOrAfter(std::max(From, 0));
    }

    mutable int FFrontier = -1;               // see SetFrontier; -1 none
    mutable std::function<void(int)> FFinish; // finishes the walk from the frontier
    mutable TqxLineRanges FLaterStale;        // marked stale from the frontier on since
    mutable int FRaw = 0;                     // open TRawAccess scopes
    TqxLineRanges FStale;         // exactly the lines whose attributes are not up to date
    TqxLineRanges FUnsure;        // at least every line that is not sure (see IsSure)
    bool FHasUserObjects = false; // a caller's object was stored beside a line
};
