#pragma once
// The QPlainTextEdit side of the editor keystroke benchmark: a QSyntaxHighlighter that colours a
// document with the program editor's word lists and styles through the same tokenizer as the
// syntax editor, so that the two editors differ only in their own machinery. Also the long robot
// program both editors are given.
#include "StringList.h"
#include "qxSyntTokens.h"
#include "robot_engine.h"

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextDocument>
#include <vector>

namespace bench_syntax {

// The six default lines of the program editor.
inline const QStringList& DefaultProgram() {
    static const QStringList Lines = {
        QStringLiteral("ПОКА слева свободно ИЛИ сверху свободно"),
        QStringLiteral("  ЕСЛИ слева свободно ТО"),
        QStringLiteral("        влево"),
        QStringLiteral("  ИНАЧЕ вверх"),
        QStringLiteral("  КОНЕЦ"),
        QStringLiteral("КОНЕЦ"),
    };
    return Lines;
}

// LineCount lines: the default program repeated.
inline QStringList LongProgram(int LineCount) {
    QStringList Lines;
    Lines.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i)
        Lines.append(DefaultProgram()[i % DefaultProgram().size()]);
    return Lines;
}

// The program editor's word lists: keywords as style 4, sides as 5, moves as 6 (styles 1 to 3
// are the delimiter, comment and number styles).
inline void AddProgramWordLists(TqxSyntaxRules& Rules) {
    Rules.AddWordList(4, ToQStringList(robot::KeyWords2013()));
    Rules.AddWordList(5, ToQStringList(robot::SideWords2013()));
    Rules.AddWordList(6, ToQStringList(robot::MoveWords2013()));
}

class TPlainTextHighlighter : public QSyntaxHighlighter {
public:
    // With Comments, "{" and "}" open and close a comment that may span lines.
    TPlainTextHighlighter(QTextDocument* Document, bool Comments) : QSyntaxHighlighter(Document) {
        AddProgramWordLists(FRules);
        if (Comments) {
            FRules.SetMultiCommentLeft(QStringLiteral("{"));
            FRules.SetMultiCommentRight(QStringLiteral("}"));
        }
        // Style 0 default text, then delimiters, comments, numbers, keywords, sides, moves.
        const auto Format = [](QColor Color, bool Bold, bool Italic) {
            QTextCharFormat F;
            F.setForeground(Color);
            F.setBackground(Qt::white);
            F.setFontWeight(Bold ? QFont::Bold : QFont::Normal);
            F.setFontItalic(Italic);
            return F;
        };
        FFormats = {
            Format(Qt::black, false, false),
            Format(QColor(0, 0, 255), false, false),
            Format(QColor(192, 192, 192), false, true),
            Format(QColor(0, 0, 128), true, false),
            Format(Qt::black, true, false),
            Format(QColor(255, 0, 255), true, false),
            Format(QColor(0, 0, 255), true, false),
        };
    }

protected:
    // The block state carries the line state: (OpenPair + 1) * 2 + InComment; -1 (no state yet)
    // is the state of the first line.
    void highlightBlock(const QString& Text) override {
        TqxLineState In;
        if (const int State = previousBlockState(); State >= 0)
            In = {(State & 1) != 0, State / 2 - 1};
        const TqxLineAttrs A = FRules.ComputeLineAttrs(Text, In);
        int Begin = 0;
        for (int i = 1; i <= A.Attrs.size(); ++i)
            if (i == A.Attrs.size() || A.Attrs[i] != A.Attrs[Begin]) {
                const auto Style = static_cast<unsigned char>(A.Attrs[Begin]);
                if (Style != 0 && Style < FFormats.size())
                    setFormat(Begin, i - Begin, FFormats[Style]);
                Begin = i;
            }
        setCurrentBlockState((A.Out.OpenPair + 1) * 2 + (A.Out.InComment ? 1 : 0));
    }

private:
    TqxSyntaxRules FRules;
    std::vector<QTextCharFormat> FFormats;
};

// A plain-text editor holding Lines, coloured by TPlainTextHighlighter, in Courier New 13 px.
struct TPlainTextEditor {
    QPlainTextEdit Edit;
    TPlainTextHighlighter* Highlighter = nullptr; // owned by the document

    explicit TPlainTextEditor(const QStringList& Lines, bool Comments = false) {
        QFont Font(QStringLiteral("Courier New"));
        Font.setPixelSize(13);
        Edit.setFont(Font);
        Edit.setPlainText(Lines.join(u'\n'));
        Highlighter = new TPlainTextHighlighter(Edit.document(), Comments);
    }
};

} // namespace bench_syntax
