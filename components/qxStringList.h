#pragma once
// TqxStringList: the string list of the syntax editor's word lists. An ordered list of entries,
// each a text paired with an integer (the entry's object value; for the word lists a style
// index). It is a value type: copying a list copies every entry, which is what the editor's
// list properties do when one is written.
#include <QString>
#include <QStringList>
#include <vector>

class TqxStringList {
public:
    TqxStringList() = default;

    int Count() const { return static_cast<int>(FEntries.size()); }

    // Append an entry and return its index. Add gives the entry the object value 0.
    int Add(const QString& S);
    int AddObject(const QString& S, int Object);
    // Append every text with the same object value.
    void AddStrings(const QStringList& Strings, int Object = 0);
    void Insert(int Index, const QString& S, int Object = 0);
    void Delete(int Index);
    void Clear() {
        FEntries.clear();
        Touch();
    }

    // Indexed access. An index below 0 or not below Count raises EListError with the message
    // "List index out of bounds (<index>)", as the platform's string list does.
    QString Strings(int Index) const;
    void PutString(int Index, const QString& S);
    int Objects(int Index) const;
    void PutObject(int Index, int Object);

    // Index of the first entry whose text equals S, or -1.
    int IndexOf(const QString& S, Qt::CaseSensitivity Cs = Qt::CaseSensitive) const;

    // Make this list an exact copy of Source: texts and object values, in order.
    void Assign(const TqxStringList& Source);

    friend bool operator==(const TqxStringList& A, const TqxStringList& B) {
        return A.FEntries == B.FEntries;
    }

    // A number that changes with every change of the entries (and never comes back), so that
    // a cache made from a list knows without comparing whether the list is still as it was.
    // A copy carries the number of the list it was copied from.
    unsigned long long Version() const { return FVersion; }

private:
    struct TEntry {
        QString Text;
        int Object = 0;
        friend bool operator==(const TEntry&, const TEntry&) = default;
    };

    void CheckIndex(int Index) const;
    void Touch();

    std::vector<TEntry> FEntries;
    unsigned long long FVersion = 0;
};
