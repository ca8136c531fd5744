#pragma once
// A line's attribute bytes as reference text: each run of characters with one attribute wrapped
// in the tag of its style, attribute 0 as plain text, so that "ПОКА слева" coloured as the
// program editor colours it reads "<kw>ПОКА</kw> <side>слева</side>". The tags are those of the
// program editor's styles (1 del, 2 com, 3 num, 4 kw, 5 side, 6 move), any other style s<N>; a
// character without an attribute byte counts as style 255, bytes beyond the line are listed
// as <extra>. The lines of a text are joined with line feeds.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Attribute bytes as digits, one per character: "4444055555" (for the style machinery that
// is about indexes, not about the look of a line).
inline std::string Digits(const QByteArray& Attrs) {
    std::string S;
    for (char B : Attrs)
        S += static_cast<char>('0' + static_cast<unsigned char>(B));
    return S;
}

inline std::string StyleTag(int Style) {
    static const char* const Names[] = {"", "del", "com", "num", "kw", "side", "move"};
    if (Style > 0 && Style < 7)
        return Names[Style];
    std::string Tag = "s";
    return Tag.append(std::to_string(Style));
}

inline std::string TaggedLine(const QString& Line, const QByteArray& Attrs) {
    std::string out;
    const auto attrAt = [&](qsizetype i) {
        return i < Attrs.size() ? static_cast<unsigned char>(Attrs[i]) : 255;
    };
    for (qsizetype i = 0; i < Line.size();) {
        const int a = attrAt(i);
        qsizetype j = i;
        while (j < Line.size() && attrAt(j) == a)
            ++j;
        const std::string run = Line.mid(i, j - i).toStdString();
        if (a == 0) {
            out += run;
        } else {
            const std::string tag = StyleTag(a);
            out.append("<").append(tag).append(">").append(run).append("</").append(tag).append(
                ">");
        }
        i = j;
    }
    if (Attrs.size() > Line.size())
        out.append("<extra>").append(std::to_string(Attrs.size() - Line.size())).append("</extra>");
    return out;
}

inline std::string TaggedText(const QStringList& Lines, const std::vector<QByteArray>& Attrs) {
    std::string out;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += TaggedLine(Lines[i], i < static_cast<qsizetype>(Attrs.size())
                                        ? Attrs[static_cast<std::size_t>(i)]
                                        : QByteArray());
    }
    return out;
}
