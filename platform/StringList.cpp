/*
 * Keeps an editable list of text lines, with the virtual operations layered over the plain ones.
 * Add, Insert and Delete hand their work to PlainInsert and PlainDelete, which check the index and
 * call the hooks before and after the change. Assign, AddStrings and file loading go back through
 * the virtual operations inside an update bracket, so a descendant sees each line but can put off
 * its reaction until the bracket closes. FItems, the gap and FLengths have to change together, or
 * Count, Item and MaxLength no longer agree.
 */
#include "StringList.h"

#include <QFile>
#include <algorithm>

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

QString TStringList::Get(int Index) const {
    CheckIndex(Index);
    return Item(Index).S;
}

void TStringList::CountLength(qsizetype Length, int Delta) {
    const int key = static_cast<int>(Length);
    int& n = FLengths[key];
    n += Delta;
    // Lengths 3, 3 and 5 are held as 3 -> 2 and 5 -> 1. Taking the 5 away erases its key, so the
    // last key, which MaxLength reads, becomes 3; a key left at 0 would keep it at 5.
    if (n <= 0)
        FLengths.erase(key);
}

void TStringList::Put(int Index, const QString& S) {
    CheckIndex(Index);
    LinesChanging(Index, 1, 1);
    QString& line = Item(Index).S;
    // Lines of equal length leave the counts as they are. The old length has to be counted out
    // before the text is overwritten.
    if (line.size() != S.size()) {
        CountLength(line.size(), -1);
        CountLength(S.size(), +1);
    }
    line = S;
    LineReplaced(Index);
}

TObject* TStringList::PlainObject(int Index) const {
    CheckIndex(Index);
    return Item(Index).O;
}

void TStringList::PlainPutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    Item(Index).O = AObject;
}

TObject* TStringList::GetObject(int Index) const {
    return PlainObject(Index);
}

void TStringList::PutObject(int Index, TObject* AObject) {
    PlainPutObject(Index, AObject);
}

void TStringList::OpenGap(int Index, size_t N) {
    const auto to = static_cast<size_t>(Index);
    // With a gap of 3 at 5 and Index 2, items 2..4 move to 5..7 and the gap becomes 2..4. Source
    // and target may overlap, hence the copy from the back here and from the front in the other
    // branch.
    if (to < FGapStart) {
        std::move_backward(FItems.begin() + static_cast<long>(to),
                           FItems.begin() + static_cast<long>(FGapStart),
                           FItems.begin() + static_cast<long>(FGapStart + FGapLength));
    } else if (to > FGapStart) {
        std::move(FItems.begin() + static_cast<long>(FGapStart + FGapLength),
                  FItems.begin() + static_cast<long>(to + FGapLength),
                  FItems.begin() + static_cast<long>(FGapStart));
    }
    FGapStart = to;
    if (FGapLength < N) {
        // Grows by an eighth of the lines at least, so that adding lines one by one costs a
        // constant per line.
        const size_t grow = std::max({N - FGapLength, FItems.size() / 8, size_t{16}});
        // The new items extend the gap at its end, so only the lines behind it shift. An empty
        // list gets 16 at once, a full one of 1000 gets 125.
        FItems.insert(FItems.begin() + static_cast<long>(FGapStart + FGapLength), grow, TItem{});
        FGapLength += grow;
    }
}

void TStringList::PlainInsert(int Index, const QString& S, TObject* AObject) {
    // Index == Count is valid here and appends; CheckIndex would refuse it.
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    LinesChanging(Index, 0, 1);
    OpenGap(Index, 1);
    FItems[FGapStart] = TItem{S, AObject};
    ++FGapStart;
    --FGapLength;
    CountLength(S.size(), +1);
    LinesInserted(Index, 1);
}

void TStringList::PlainDelete(int Index) {
    CheckIndex(Index);
    LinesChanging(Index, 1, 0);
    CountLength(Item(Index).S.size(), -1);
    // The gap now ends just before the line, so lengthening it by one takes the line in. Resetting
    // the item releases its text; the object is left alone.
    OpenGap(Index, 0);
    FItems[FGapStart + FGapLength] = TItem{};
    ++FGapLength;
    LinesRemoved(Index, 1);
}

void TStringList::PlainDeleteRange(int Index, int N) {
    if (N <= 0)
        return;
    if (Index < 0 || Index + N > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index + N - 1));
    LinesChanging(Index, N, 0);
    for (int i = Index; i < Index + N; ++i)
        CountLength(Item(i).S.size(), -1);
    OpenGap(Index, 0);
    for (size_t i = 0; i < static_cast<size_t>(N); ++i)
        FItems[FGapStart + FGapLength + i] = TItem{};
    FGapLength += static_cast<size_t>(N);
    LinesRemoved(Index, N);
}

int TStringList::Add(const QString& S) {
    // Goes straight to PlainInsert, so an override of Insert or AddObject is not called for this
    // line; the hooks are.
    PlainInsert(Count(), S, nullptr);
    return Count() - 1;
}

int TStringList::AddObject(const QString& S, TObject* AObject) {
    PlainInsert(Count(), S, AObject);
    return Count() - 1;
}

void TStringList::Insert(int Index, const QString& S) {
    PlainInsert(Index, S, nullptr);
}

void TStringList::Delete(int Index) {
    PlainDelete(Index);
}

void TStringList::Clear() {
    PlainClear();
}

namespace {
// Ends an update bracket also when the bracketed work raises.
struct TUpdateGuard {
    TStringList& L;
    explicit TUpdateGuard(TStringList& List) : L(List) { L.BeginUpdate(); }
    ~TUpdateGuard() { L.EndUpdate(); }
    TUpdateGuard(const TUpdateGuard&) = delete;
    TUpdateGuard& operator=(const TUpdateGuard&) = delete;
};
} // namespace

void TStringList::Assign(const TStringList& Source) {
    // Clear would empty the source before it was read.
    if (&Source == this)
        return;
    TUpdateGuard guard(*this);
    Clear();
    AddStrings(Source);
}

void TStringList::Assign(const QStringList& Source) {
    TStringList tmp;
    for (const QString& s : Source)
        tmp.PlainInsert(tmp.Count(), s, nullptr);
    // The temporary gives every text a null object and leads to the virtual Assign, so a
    // descendant's override applies here too.
    Assign(tmp);
}

void TStringList::AddStrings(const TStringList& Source) {
    TUpdateGuard guard(*this);
    for (int i = 0; i < Source.Count(); ++i)
        AddObject(Source.Get(i), Source.GetObject(i));
}

QStringList TStringList::ReadFileLines(const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString()));
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(cur);
            cur.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            cur.append(c);
        }
    }
    // Only an unfinished last line is added here: "a" and "a\n" both give one line, "a\n\n" gives
    // "a" and an empty one, and an empty file gives none.
    if (!cur.isEmpty())
        lines.append(cur);
    return lines;
}

void TStringList::SetTextLines(const QStringList& Lines) {
    TUpdateGuard guard(*this);
    Clear();
    for (const QString& s : Lines)
        Add(s);
}

void TStringList::LoadFromFile(const QString& FileName) {
    SetTextLines(ReadFileLines(FileName));
}

void TStringList::BeginUpdate() {
    // SetUpdateState runs before the count rises here and after it falls in EndUpdate, so
    // UpdateCount() is 0 during both calls.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStringList::EndUpdate() {
    if (FUpdateCount == 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

void TStringList::SetUpdateState(bool) {}

QStringList TStringList::ToStringList() const {
    QStringList out;
    out.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        out.append(Item(i).S);
    return out;
}

QString TStringList::Text() const {
    QString out;
    for (int i = 0; i < Count(); ++i) {
        out += Item(i).S;
        out += QStringLiteral("\r\n");
    }
    return out;
}

int TStringList::IndexOf(const QString& S) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i).S == S)
            return i;
    return -1;
}
