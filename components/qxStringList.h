#pragma once
// TqxStringList: the string list of the syntax editor's word lists. An ordered list of entries,
// each a text paired with an integer (the entry's object value; for the word lists a style
// index). It is a value type: copying a list copies every entry, which is what the editor's
// list properties do when one is written.
//
// Form storage. The list is stored under the single property "Strings": a QVariantList of
// alternating items, the entry's text (QString) and then its object value (int), entry by
// entry in list order. WriteStrings gives that value and ReadStrings loads one. The property is
// written only when the list has entries; Qt 6 takes only a constant for a property's STORED
// attribute, so the form writer asks IsStringsStored() (invokable on the gadget) instead.
//
// The class is a Q_GADGET so that a QObject can publish it as a Q_PROPERTY value and a form
// writer can reach "Strings" through the gadget's meta-object (QMetaProperty::readOnGadget and
// writeOnGadget) without knowing the class.
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class TqxStringList {
    Q_GADGET
    Q_PROPERTY(QVariantList Strings READ WriteStrings WRITE ReadStrings)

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

    // Form storage of "Strings", see above.
    QVariantList WriteStrings() const;
    // Empties the list, then appends each text with the integer that follows it. A text left
    // without a following integer (an odd-length value) gets the object value 0; items that are
    // not texts or integers convert as QVariant::toString and QVariant::toInt do.
    void ReadStrings(const QVariantList& Value);
    Q_INVOKABLE bool IsStringsStored() const { return Count() > 0; }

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

Q_DECLARE_METATYPE(TqxStringList)
