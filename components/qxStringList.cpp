/*
 * Keeps text and integer pairs in a vector and stamps the list with a new version number at each
 * change. Indexed calls go through CheckIndex before they reach an entry, so a bad index throws
 * with entries and version untouched. A cache compares versions instead of texts, so a new method
 * that changes entries must also call Touch.
 */
#include "qxStringList.h"

#include "ErrorTypes.h"

#include <atomic>

void TqxStringList::Touch() {
    // One counter serves all lists, so lists changed separately get different numbers; the first
    // change gets 1, leaving 0 to lists never changed.
    static std::atomic<unsigned long long> Counter{0};
    FVersion = ++Counter;
}

void TqxStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

int TqxStringList::Add(const QString& S) {
    return AddObject(S, 0);
}

int TqxStringList::AddObject(const QString& S, int Object) {
    FEntries.push_back({S, Object});
    Touch();
    return Count() - 1;
}

void TqxStringList::AddStrings(const QStringList& Strings, int Object) {
    FEntries.reserve(FEntries.size() + static_cast<std::size_t>(Strings.size()));
    for (const QString& S : Strings)
        FEntries.push_back({S, Object});
    // One new number covers the whole batch, even an empty one.
    Touch();
}

// Index may be Count (append), as with the old string lists.
void TqxStringList::Insert(int Index, const QString& S, int Object) {
    // With three entries, 3 appends, while 4 and -1 throw.
    if (Index != Count())
        CheckIndex(Index);
    FEntries.insert(FEntries.begin() + Index, TEntry{S, Object});
    Touch();
}

void TqxStringList::Delete(int Index) {
    CheckIndex(Index);
    FEntries.erase(FEntries.begin() + Index);
    Touch();
}

QString TqxStringList::Strings(int Index) const {
    CheckIndex(Index);
    return FEntries[static_cast<std::size_t>(Index)].Text;
}

void TqxStringList::PutString(int Index, const QString& S) {
    CheckIndex(Index);
    FEntries[static_cast<std::size_t>(Index)].Text = S;
    Touch();
}

int TqxStringList::Objects(int Index) const {
    CheckIndex(Index);
    return FEntries[static_cast<std::size_t>(Index)].Object;
}

void TqxStringList::PutObject(int Index, int Object) {
    CheckIndex(Index);
    FEntries[static_cast<std::size_t>(Index)].Object = Object;
    Touch();
}

int TqxStringList::IndexOf(const QString& S, Qt::CaseSensitivity Cs) const {
    for (int i = 0; i < Count(); ++i)
        if (FEntries[static_cast<std::size_t>(i)].Text.compare(S, Cs) == 0)
            return i;
    return -1;
}

void TqxStringList::Assign(const TqxStringList& Source) {
    if (&Source != this) {
        FEntries = Source.FEntries;
        // Unlike plain copying, this takes a fresh number, even when the entries were already
        // equal.
        Touch();
    }
}
