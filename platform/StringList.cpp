#include "StringList.h"

#include <QFile>

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

QString TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].S;
}

void TStringList::CountLength(qsizetype Length, int Delta) {
    const int key = static_cast<int>(Length);
    int& n = FLengths[key];
    n += Delta;
    if (n <= 0)
        FLengths.erase(key);
}

void TStringList::Put(int Index, const QString& S) {
    CheckIndex(Index);
    QString& line = FItems[static_cast<size_t>(Index)].S;
    if (line.size() != S.size()) {
        CountLength(line.size(), -1);
        CountLength(S.size(), +1);
    }
    line = S;
    LineReplaced(Index);
}

TObject* TStringList::PlainObject(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].O;
}

void TStringList::PlainPutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].O = AObject;
}

TObject* TStringList::GetObject(int Index) const {
    return PlainObject(Index);
}

void TStringList::PutObject(int Index, TObject* AObject) {
    PlainPutObject(Index, AObject);
}

void TStringList::PlainInsert(int Index, const QString& S, TObject* AObject) {
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FItems.insert(FItems.begin() + Index, TItem{S, AObject});
    CountLength(S.size(), +1);
    LinesInserted(Index, 1);
}

void TStringList::PlainDelete(int Index) {
    CheckIndex(Index);
    CountLength(FItems[static_cast<size_t>(Index)].S.size(), -1);
    FItems.erase(FItems.begin() + Index);
    LinesRemoved(Index, 1);
}

void TStringList::PlainDeleteRange(int Index, int N) {
    if (N <= 0)
        return;
    if (Index < 0 || Index + N > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index + N - 1));
    for (int i = Index; i < Index + N; ++i)
        CountLength(FItems[static_cast<size_t>(i)].S.size(), -1);
    FItems.erase(FItems.begin() + Index, FItems.begin() + Index + N);
    LinesRemoved(Index, N);
}

int TStringList::Add(const QString& S) {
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
    for (const TItem& it : FItems)
        out.append(it.S);
    return out;
}

QString TStringList::Text() const {
    QString out;
    for (const TItem& it : FItems) {
        out += it.S;
        out += QStringLiteral("\r\n");
    }
    return out;
}

int TStringList::IndexOf(const QString& S) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].S == S)
            return i;
    return -1;
}
