#pragma once
// Undo records of the editor and the list that keeps them.
//
// Every editing operation of TqxCustomMemo describes what it did in a record and offers it to
// the control's TqxUndoList. A record knows the caret before and after its edit, the text that
// the edit inserted or removed, and how to revert (Undo) and repeat (Redo) the edit through the
// control's own editing operations. Consecutive typing, and consecutive deleting at one place,
// merge into one record.
//
// Line breaks: character records (TInsertCharUndo, TDeleteCharUndo) hold a lone CR for a line
// break; block records (TDeleteLineUndo, TDeleteBufUndo, TPasteUndo) hold CR LF.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TqxCustomMemo;

class TUndo {
public:
    TUndo(int BeforeX, int BeforeY, int AfterX, int AfterY, const QString& Text);
    TUndo(const TUndo&) = delete;
    TUndo& operator=(const TUndo&) = delete;
    virtual ~TUndo() = default;

    // Absorbs a newer record into this one; true when it did (the newer one is then dropped).
    virtual bool Merge(const TUndo& Newer);
    // Reverts the edit. Works from the caret; the control's undo command puts the caret at the
    // after-position first.
    virtual void Undo() = 0;
    // Repeats the edit. The control's redo command puts the caret at the before-position first.
    virtual void Redo() = 0;

    TqxCustomMemo* FMemo = nullptr; // set by the list when the record is stored; not owned
    int FBeforeX, FBeforeY;         // caret before the edit
    int FAfterX, FAfterY;           // caret after the edit
    QString FText;                  // the text the edit inserted or removed

protected:
    // FText as it is handed to InsertText: up to its first NUL character.
    QString TextUpToNul() const;
};

// Typed characters, the blanks of a tab, and Enter (CR followed by the indent blanks).
class TInsertCharUndo : public TUndo {
public:
    using TUndo::TUndo;
    bool Merge(const TUndo& Newer) override;
    void Undo() override;
    void Redo() override;
};

// Characters removed by Delete or Backspace; CR for a removed line break. Repeated Delete
// builds the text newest character first, repeated Backspace in text order.
class TDeleteCharUndo : public TUndo {
public:
    TDeleteCharUndo(int BeforeX, int BeforeY, int AfterX, int AfterY, const QString& Text,
                    bool Backspace);
    bool Merge(const TUndo& Newer) override;
    void Undo() override;
    void Redo() override;

    bool FBackspace; // the deletion came from Backspace
};

// A removed line (Ctrl+Y, the store's Delete).
class TDeleteLineUndo : public TUndo {
public:
    TDeleteLineUndo(int LineIndex, int BeforeX, int BeforeY, int AfterX, int AfterY,
                    const QString& Text, bool OnlyLine);
    void Undo() override;
    void Redo() override;

    int FLineIndex; // index of the removed line
    // The line was the only one and was emptied rather than removed.
    bool FOnlyLine;
};

// A record about a selection: its ordered ends.
class TSelUndo : public TUndo {
public:
    using TUndo::TUndo;
    int FSelStartX = 0, FSelStartY = 0, FSelEndX = 0, FSelEndY = 0;
};

// A removed selection; the text holds CR LF between lines. Before is the caret before the
// removal, after the start of the removed text.
class TDeleteBufUndo : public TSelUndo {
public:
    using TSelUndo::TSelUndo;
    void Undo() override;
    void Redo() override;
};

// An inserted block of text (paste, lines added through the store), CR LF between lines.
class TPasteUndo : public TUndo {
public:
    using TUndo::TUndo;
    void Undo() override;
    void Redo() override;
};

// The records of one control, newest first; it owns them. Records 0 .. FRedoCount - 1 are
// undone (a redo would repeat them); record FRedoCount is the one an undo would revert.
class TqxUndoList {
public:
    explicit TqxUndoList(TqxCustomMemo* Memo = nullptr) : FMemo(Memo) {}
    TqxUndoList(const TqxUndoList&) = delete;
    TqxUndoList& operator=(const TqxUndoList&) = delete;
    // Frees every record; the control is going away, so it is not told.
    ~TqxUndoList();

    // Offers a record: 0 when it was stored, -1 when it was merged into the newest record or
    // discarded (the list is locked). Storing discards the undone records and, beyond the
    // limit, the oldest one; the control is told (UndoChanged).
    int Add(std::unique_ptr<TUndo> Rec);
    // Frees every record and tells the control.
    void Clear();
    // Frees record Index and removes it.
    void DeleteItem(int Index);
    // A value of 0 or less becomes 10, above 100 becomes 100; a change empties the list.
    void SetLimit(int Value);

    int Count() const { return static_cast<int>(FItems.size()); }
    TUndo* Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).get(); }
    bool CanUndo() const { return FRedoCount < Count(); }
    bool CanRedo() const { return FRedoCount > 0; }
    int RedoCount() const { return FRedoCount; } // the undone records, newest first
    int Limit() const { return FLimit; }

    // Undo reverts the newest record that is not undone and steps back over it; Redo steps
    // forward over the oldest undone record and repeats it. Replay does the reverting or
    // repeating (the control places its caret around the record's own Undo or Redo) while
    // the list discards every record offered; the control is told afterwards. Both do
    // nothing and return false when there is nothing to step over.
    bool Undo(const std::function<void(TUndo& Rec)>& Replay);
    bool Redo(const std::function<void(TUndo& Rec)>& Replay);

    TqxCustomMemo* FMemo = nullptr; // the owner to notify; not owned

private:
    void Notify();
    std::vector<std::unique_ptr<TUndo>> FItems; // index 0 is the newest
    int FRedoCount = 0;
    bool FLocked = false; // while set (during a replay), every offered record is discarded
    int FLimit = 100;     // the most records kept
};
