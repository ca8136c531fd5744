#pragma once
// Text between Qt and the standard library: QString and std::u16string hold the same UTF-16
// units, so a conversion copies them unchanged.
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

inline QString ToQString(std::u16string_view S) {
    return QString(reinterpret_cast<const QChar*>(S.data()), static_cast<qsizetype>(S.size()));
}

inline std::u16string ToText(const QString& S) {
    return S.toStdU16String();
}

// Every text of a list, in order.
inline QStringList ToQStringList(const std::vector<std::u16string>& Texts) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(Texts.size()));
    for (const std::u16string& t : Texts)
        out << ToQString(t);
    return out;
}

inline std::vector<std::u16string> ToTexts(const QStringList& Texts) {
    std::vector<std::u16string> out;
    out.reserve(static_cast<std::size_t>(Texts.size()));
    for (const QString& t : Texts)
        out.push_back(ToText(t));
    return out;
}
