#include "qxSyntTokens.h"

#include <QStringView>

namespace {

// Positions below are 1-based: At(Line, 1) is the first character.
QChar At(const QString& Line, int P) {
    return Line[P - 1];
}

// Marker X matches at P when the characters of Line from P on begin with X, letter case
// respected. An empty marker matches nowhere.
bool MatchesAt(const QString& Line, int P, const QString& X) {
    if (X.isEmpty() || P < 1 || P > Line.size())
        return false;
    return QStringView(Line).sliced(P - 1).startsWith(X, Qt::CaseSensitive);
}

// 1-based position of the first C in Line at or after From, or 0.
int FindChar(const QString& Line, QChar C, int From) {
    return static_cast<int>(Line.indexOf(C, From - 1, Qt::CaseSensitive)) + 1;
}

bool IsDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}

// A bracket entry takes part only when it is exactly an opening and a closing character.
bool IsBracketPair(const QString& Entry) {
    return Entry.size() == 2;
}

} // namespace

const QString& TqxSyntaxRules::Delimiters() {
    static const QString Value = QStringLiteral("\n\r \"%'()*+,-./:;<=>[]^{}");
    return Value;
}

bool TqxSyntaxRules::IsDelimiter(QChar C) {
    switch (C.unicode()) {
    case 10:
    case 13:
    case 32:
    case 34:
    case 37:
    case 91:
    case 93:
    case 94:
    case 123:
    case 125:
        return true;
    default:
        return (C.unicode() >= 39 && C.unicode() <= 47) || (C.unicode() >= 58 && C.unicode() <= 62);
    }
}

namespace {

// Lower-cases C as QString::toLower does, where one character always gives one: ASCII and
// Cyrillic. Returns false for any other character.
bool FastLower(char16_t C, char16_t& Lower) {
    if (C < 0x80) {
        Lower = C >= u'A' && C <= u'Z' ? static_cast<char16_t>(C + 32) : C;
        return true;
    }
    if (C >= 0x400 && C < 0x530) {
        Lower = QChar::toLower(C);
        return true;
    }
    return false;
}

} // namespace

void TqxSyntaxRules::PrepareWordIndex() const {
    if (FWordIndexReady && FWordIndexVersion == FWordList.Version() &&
        FWordIndexCaseSensitive == FCaseSensitive)
        return;
    FWordIndex.clear();
    for (int i = FWordList.Count() - 1; i >= 0; --i) {
        const QString w = FWordList.Strings(i);
        FWordIndex.insert(FCaseSensitive ? w : w.toLower(), i); // the first entry wins
    }
    FWordIndexVersion = FWordList.Version();
    FWordIndexCaseSensitive = FCaseSensitive;
    FWordIndexReady = true;
}

int TqxSyntaxRules::FindWord(QStringView Token) const {
    if (FWordList.Count() == 0)
        return -1;
    PrepareWordIndex();
    const qsizetype n = Token.size();
    FKey.resize(n);
    char16_t* key = reinterpret_cast<char16_t*>(FKey.data());
    bool fast = true;
    for (qsizetype i = 0; i < n && fast; ++i) {
        const char16_t c = Token[i].unicode();
        if (FCaseSensitive)
            key[i] = c;
        else
            fast = FastLower(c, key[i]);
    }
    if (!fast)
        FKey = Token.toString().toLower();
    const auto it = FWordIndex.constFind(FKey);
    return it == FWordIndex.constEnd() ? -1 : it.value();
}

void TqxSyntaxRules::AddWordList(int StyleIndex, const QStringList& Words) {
    FWordList.AddStrings(Words, StyleIndex);
}

// The first rule that applies decides:
//   1 end of line; 2 comment opening (tried also inside a comment); 3 inside a comment;
//   4 a bracket region continued from an earlier line; 5 blanks; 6 line comment;
//   7 special sequence, bracket region, delimiter, number or word, then looked up in WordList.
void TqxSyntaxRules::GetToken(const QString& Line, int& Pos, TqxTokenKind& Kind, int& Style,
                              QString& Token) {
    int Length = 0;
    NextToken(Line, Pos, Kind, Style, Length);
    if (Kind == tkEndOfLine)
        Token.clear();
    else
        Token = Line.mid(Pos - Length - 1, Length);
}

void TqxSyntaxRules::NextToken(const QString& Line, int& Pos, TqxTokenKind& Kind, int& Style,
                               int& Length) {
    const int Start = Pos;
    const int n = static_cast<int>(Line.size());
    Kind = tkOtherWord;
    Style = 0;

    // 1. End of line.
    if (Pos > n || Pos < 1) {
        Pos = -1;
        Length = 0;
        Kind = tkEndOfLine;
        return;
    }

    // 2. Comment opening.
    if (!FMultiCommentLeft.isEmpty() && !FMultiCommentRight.isEmpty() &&
        MatchesAt(Line, Pos, FMultiCommentLeft)) {
        Length = static_cast<int>(FMultiCommentLeft.size());
        FInComment = true;
        Kind = tkComment;
        Style = FCommentStyleIndex;
        Pos += static_cast<int>(FMultiCommentLeft.size());
        return;
    }

    // 3. Inside a comment: up to and including the closing marker, or the rest of the line.
    if (FInComment) {
        int p = 0;
        if (!FMultiCommentRight.isEmpty())
            p = static_cast<int>(Line.indexOf(FMultiCommentRight, Start - 1, Qt::CaseSensitive)) +
                1;
        int Last = n;
        if (p > 0) {
            FInComment = false;
            Last = p + static_cast<int>(FMultiCommentRight.size()) - 1;
        }
        Length = Last - Start + 1;
        Kind = tkComment;
        Style = FCommentStyleIndex;
        Pos = Last + 1;
        return;
    }

    // 4. A bracket region opened on an earlier line. A pair that no longer names a usable entry
    // (the list was changed since) is dropped and the line is tokenized afresh.
    if (FOpenPair >= 0) {
        if (FOpenPair < FBracketList.Count() && IsBracketPair(FBracketList.Strings(FOpenPair))) {
            const QChar Close = FBracketList.Strings(FOpenPair)[1];
            const int p = FindChar(Line, Close, Start);
            int Last = n;
            Style = FBracketList.Objects(FOpenPair);
            if (p > 0) {
                FOpenPair = -1;
                Last = p;
            }
            Length = Last - Start + 1;
            Kind = tkBracket;
            Pos = Last + 1;
            return;
        }
        FOpenPair = -1;
    }

    // 5. Blanks (code 32 only).
    if (At(Line, Start) == u' ') {
        int Last = Start;
        while (Last < n && At(Line, Last + 1) == u' ')
            ++Last;
        Length = Last - Start + 1;
        Kind = tkSpaces;
        Pos = Last + 1;
        return;
    }

    // 6. Line comment: the rest of the line, marker included.
    if (MatchesAt(Line, Pos, FLineComment)) {
        Length = n - Start + 1;
        Kind = tkComment;
        Style = FCommentStyleIndex;
        Pos = n + 1;
        return;
    }

    // 7. p is the token's last position.
    int p = 0;
    // 7.1 Special sequence: the first entry in list order that matches, not the longest.
    for (int i = 0; i < FSpecialList.Count() && p == 0; ++i) {
        const QString Special = FSpecialList.Strings(i);
        if (MatchesAt(Line, Start, Special)) {
            p = Start + static_cast<int>(Special.size()) - 1;
            Kind = tkSpecial;
            Style = FSpecialList.Objects(i);
        }
    }
    // 7.2 Bracket region: the first entry whose opening character is here.
    for (int i = 0; i < FBracketList.Count() && p == 0; ++i) {
        const QString Pair = FBracketList.Strings(i);
        if (IsBracketPair(Pair) && Pair[0] == At(Line, Start)) {
            FOpenPair = i;
            const int q = FindChar(Line, Pair[1], Start + 1);
            if (q > 0) {
                FOpenPair = -1;
                p = q;
            } else {
                p = n;
            }
            Kind = tkBracket;
            Style = FBracketList.Objects(i);
        }
    }
    if (p == 0) {
        const QChar C = At(Line, Start);
        if (IsDelimiter(C)) {
            // 7.3 Delimiter.
            p = Start;
            Kind = tkDelimiter;
            Style = FDelimiterStyleIndex;
        } else if (IsDigit(C)) {
            // 7.4 Number: digits and full stops. A full stop never starts one (it is a delimiter).
            int Dots = 0;
            p = Start;
            while (p < n && (IsDigit(At(Line, p + 1)) || At(Line, p + 1) == u'.')) {
                ++p;
                if (At(Line, p) == u'.')
                    ++Dots;
            }
            Kind = Dots == 0 ? tkInteger : Dots == 1 ? tkNumberWithDot : tkNumberWithDots;
            Style = FNumberStyleIndex;
        } else {
            // 7.5 Word: up to, not including, the next delimiter.
            p = Start;
            while (p < n && !IsDelimiter(At(Line, p + 1)))
                ++p;
            Kind = tkOtherWord;
            Style = 0;
        }
    }

    Length = p - Start + 1;
    if (const int w = FindWord(QStringView(Line).sliced(Start - 1, Length)); w >= 0) {
        Style = FWordList.Objects(w);
        Kind = tkListWord;
    }
    Pos = p + 1;
}

TqxLineAttrs TqxSyntaxRules::ComputeLineAttrs(const QString& Text, TqxLineState In) {
    TqxLineAttrs Result;
    const int n = static_cast<int>(Text.size());
    Result.Attrs = QByteArray(n, '\0');
    FInComment = In.InComment;
    FOpenPair = In.OpenPair;

    int Pos = 1;
    TqxTokenKind Kind = tkOtherWord;
    int Style = 0;
    int Length = 0;
    char* attrs = Result.Attrs.data();
    for (;;) {
        const int Before = Pos;
        NextToken(Text, Pos, Kind, Style, Length);
        if (Kind == tkEndOfLine)
            break;
        // Tokens follow each other without gaps; a token that does not move on would loop for
        // ever, so the rest of the line then keeps style 0.
        if (Pos <= Before || Pos - 1 > n)
            break;
        const char Byte = static_cast<char>(Style & 0xFF);
        for (int i = Pos - Length; i <= Pos - 1; ++i)
            if (i >= 1)
                attrs[i - 1] = Byte;
    }
    Result.Out = {FInComment, FOpenPair};
    return Result;
}
