#pragma once
// A list of strings with an object pointer beside each string, in the manner of the old
// platform's string list: the operations that descendants change are virtual, BeginUpdate and
// EndUpdate report the outermost bracket through SetUpdateState, and the protected Plain*
// operations change the list without calling any virtual operation.
//
// The object beside a string is never owned by the list.
#include "ErrorTypes.h"
#include "TextConvert.h"

#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

// The small polymorphic base of every object kept beside a string.
class TObject {
public:
    virtual ~TObject() = default;
};

class TStringList {
public:
    TStringList() = default;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;
    virtual ~TStringList() = default;

    int Count() const { return static_cast<int>(FItems.size() - FGapLength); }
    // The text of line Index; an index out of range raises EListError.
    QString Get(int Index) const;
    QString operator[](int Index) const { return Get(Index); }
    // Stores the text of line Index, nothing else.
    void Put(int Index, const QString& S);

    virtual TObject* GetObject(int Index) const;
    virtual void PutObject(int Index, TObject* AObject);

    virtual int Add(const QString& S);
    virtual int AddObject(const QString& S, TObject* AObject);
    virtual void Insert(int Index, const QString& S);
    virtual void Delete(int Index);
    virtual void Clear();
    // Empties the list and adds every line of Source with its object (through AddObject).
    virtual void Assign(const TStringList& Source);
    void Assign(const QStringList& Source);
    // Adds every line of Source through AddObject, with its object.
    virtual void AddStrings(const TStringList& Source);
    // Replaces the lines by those of a UTF-8 text file; CR LF, LF and CR all end a line. A file
    // that cannot be read raises EFOpenError before anything is changed.
    virtual void LoadFromFile(const QString& FileName);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Length of the longest line (0 without lines), kept up to date with every change.
    int MaxLength() const { return FLengths.empty() ? 0 : FLengths.rbegin()->first; }

    QStringList ToStringList() const;
    // The lines joined by CR LF, with a CR LF after the last one.
    QString Text() const;
    int IndexOf(const QString& S) const;

    // The lines of a text file (see LoadFromFile); raises EFOpenError.
    static QStringList ReadFileLines(const QString& FileName);

protected:
    // Called with True at the outermost BeginUpdate and with False at the matching EndUpdate.
    virtual void SetUpdateState(bool Updating);
    // Adds the lines as LoadFromFile does once the file is read: BeginUpdate, Clear, Add of
    // each line, EndUpdate.
    void SetTextLines(const QStringList& Lines);

    void PlainInsert(int Index, const QString& S, TObject* AObject);
    void PlainDelete(int Index);
    // Removes N lines from Index on (0 <= Index, Index + N <= Count).
    void PlainDeleteRange(int Index, int N);
    void PlainClear() {
        const int n = Count();
        LinesChanging(0, n, 0);
        FItems.clear();
        FGapStart = FGapLength = 0;
        FLengths.clear();
        LinesRemoved(0, n);
    }
    // Told after every change of the lines, whichever operation made it: N lines inserted
    // before Index, N lines removed from Index on, the text of line Index replaced.
    virtual void LinesInserted(int /*Index*/, int /*N*/) {}
    // Told before every such change: Removed lines from Index on are removed or replaced and
    // Inserted lines take their place.
    virtual void LinesChanging(int /*Index*/, int /*Removed*/, int /*Inserted*/) {}
    virtual void LinesRemoved(int /*Index*/, int /*N*/) {}
    virtual void LineReplaced(int /*Index*/) {}
    TObject* PlainObject(int Index) const;
    // The object of a line whose index the caller has checked.
    TObject* ObjectAt(int Index) const { return Item(Index).O; }
    void PlainPutObject(int Index, TObject* AObject);
    // Raises the index error of the base list unless 0 <= Index < Count.
    void CheckIndex(int Index) const;

private:
    struct TItem {
        QString S;
        TObject* O = nullptr;
    };
    void CountLength(qsizetype Length, int Delta);

    // The lines in a gap buffer: FItems holds them in order with a gap of FGapLength unused
    // items at FGapStart, which moves to where lines are inserted or removed, so that an edit
    // moves only the lines between it and the previous one, not every later line.
    const TItem& Item(int Index) const { return FItems[Physical(Index)]; }
    TItem& Item(int Index) { return FItems[Physical(Index)]; }
    size_t Physical(int Index) const {
        const auto i = static_cast<size_t>(Index);
        return i < FGapStart ? i : i + FGapLength;
    }
    // Moves the gap to before line Index and makes it at least N long.
    void OpenGap(int Index, size_t N);

    std::vector<TItem> FItems;
    size_t FGapStart = 0;
    size_t FGapLength = 0;
    std::map<int, int> FLengths; // line length -> number of lines of that length
    int FUpdateCount = 0;
};
