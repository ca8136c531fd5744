#pragma once
// TqxSyntaxRules: the tokenizer of the syntax-highlighting editor and the colouring of one line.
// It knows nothing of the control: the editor gives it a line's text and the state that the
// line starts in (inside a multi-line comment or not, the bracket region still open) and gets
// back one style-index byte per character and the state that the next line starts in.
//
// Positions handed to and returned by GetToken are 1-based (the first character of a line is
// position 1); everything else in the editor counts from 0.
#include "qxStringList.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// What GetToken found. The numbers are part of the interface: callers may store or compare them.
enum TqxTokenKind : int {
    tkListWord = 0,        // a word of WordList (any other kind whose text is in WordList)
    tkBracket = 1,         // a bracket region, or its part on one line
    tkSpecial = 2,         // an entry of SpecialList
    tkDelimiter = 3,       // one character of Delimiters
    tkSpaces = 4,          // one or more blanks (code 32)
    tkEndOfLine = 5,       // no more tokens on the line
    tkInteger = 6,         // digits
    tkNumberWithDot = 7,   // digits with one full stop: 3.14
    tkComment = 8,         // a line comment or a (part of a) multi-line comment
    tkOtherWord = 9,       // anything else up to the next delimiter
    tkNumberWithDots = 10, // digits with more than one full stop: 1.2.3
};

// The state that passes from the end of one line to the start of the next.
struct TqxLineState {
    bool InComment = false; // inside a multi-line comment
    int OpenPair = -1;      // index in BracketList of the region still open, -1 for none
    friend bool operator==(const TqxLineState&, const TqxLineState&) = default;
};

// The attributes of one line and the state its end hands to the next line.
struct TqxLineAttrs {
    QByteArray Attrs; // one style-index byte per character of the line
    TqxLineState Out;
};

class TqxSyntaxRules {
public:
    // The 24 characters that are delimiters and end words: line feed, carriage return, blank,
    // " % ' ( ) * + , - . / : ; < = > [ ] ^ { }
    static const QString& Delimiters();
    static bool IsDelimiter(QChar C);

    // Word lists. Each entry's object value is the style index of its tokens.
    TqxStringList& WordList() { return FWordList; }
    const TqxStringList& WordList() const { return FWordList; }
    void SetWordList(const TqxStringList& Value) { FWordList.Assign(Value); }
    // Character sequences, matched at any token start in list order, letter case respected.
    TqxStringList& SpecialList() { return FSpecialList; }
    const TqxStringList& SpecialList() const { return FSpecialList; }
    void SetSpecialList(const TqxStringList& Value) { FSpecialList.Assign(Value); }
    // Two-character entries, opening and closing character of a region that may span lines.
    TqxStringList& BracketList() { return FBracketList; }
    const TqxStringList& BracketList() const { return FBracketList; }
    void SetBracketList(const TqxStringList& Value) { FBracketList.Assign(Value); }

    // Appends every word, in order, to WordList with StyleIndex as its object value.
    void AddWordList(int StyleIndex, const QStringList& Words);

    // Comment markers; an empty marker is switched off and never matches.
    const QString& LineComment() const { return FLineComment; }
    void SetLineComment(const QString& Value) {
        FLineComment = Value;
        ++FSettingsVersion;
    }
    const QString& MultiCommentLeft() const { return FMultiCommentLeft; }
    void SetMultiCommentLeft(const QString& Value) {
        FMultiCommentLeft = Value;
        ++FSettingsVersion;
    }
    const QString& MultiCommentRight() const { return FMultiCommentRight; }
    void SetMultiCommentRight(const QString& Value) {
        FMultiCommentRight = Value;
        ++FSettingsVersion;
    }

    // Whether WordList matching respects letter case (when not, both sides are lower-cased).
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) {
        FCaseSensitive = Value;
        ++FSettingsVersion;
    }

    // Indexes in the control's style list of the three token styles.
    int DelimiterStyleIndex() const { return FDelimiterStyleIndex; }
    void SetDelimiterStyleIndex(int Value) {
        FDelimiterStyleIndex = Value;
        ++FSettingsVersion;
    }
    int CommentStyleIndex() const { return FCommentStyleIndex; }
    void SetCommentStyleIndex(int Value) {
        FCommentStyleIndex = Value;
        ++FSettingsVersion;
    }
    int NumberStyleIndex() const { return FNumberStyleIndex; }
    void SetNumberStyleIndex(int Value) {
        FNumberStyleIndex = Value;
        ++FSettingsVersion;
    }

    // Working state of the line being tokenized; GetToken reads and updates it.
    bool InComment() const { return FInComment; }
    void SetInComment(bool Value) { FInComment = Value; }
    int OpenPair() const { return FOpenPair; }
    void SetOpenPair(int Value) { FOpenPair = Value; }

    // Cuts the next token from Line at the 1-based position Pos and moves Pos to the position
    // after it. At the end of the line (Pos past the last character, or below 1) Kind is
    // tkEndOfLine, Token is empty and Pos becomes -1. Every other token is at least one
    // character long, so a loop over GetToken always ends.
    void GetToken(const QString& Line, int& Pos, TqxTokenKind& Kind, int& Style, QString& Token);

    // Colours one line that starts in the state In. Leaves the working state at the line's
    // outgoing state, which is also returned. A style index is stored as its low byte.
    TqxLineAttrs ComputeLineAttrs(const QString& Text, TqxLineState In);

    // Everything that decides how a text is coloured: equal signatures colour every text
    // alike. The lists can be changed through their references, so their versions count.
    struct TSignature {
        unsigned long long Settings = 0, Words = 0, Specials = 0, Brackets = 0;
        friend bool operator==(const TSignature&, const TSignature&) = default;
    };
    TSignature Signature() const {
        return {FSettingsVersion, FWordList.Version(), FSpecialList.Version(),
                FBracketList.Version()};
    }

private:
    // Cuts the next token as GetToken does, without making its text: the token is the Length
    // characters before the new Pos.
    void NextToken(const QString& Line, int& Pos, TqxTokenKind& Kind, int& Style, int& Length);
    // The index of the first WordList entry equal to Token (after lower-casing both unless
    // CaseSensitive), or -1.
    int FindWord(QStringView Token) const;
    // The first index of every distinct text of the word list, as it is compared (lower-cased
    // unless CaseSensitive); rebuilt when the list or CaseSensitive changed.
    void PrepareWordIndex() const;

    TqxStringList FWordList;
    mutable QHash<QString, int> FWordIndex;
    mutable unsigned long long FWordIndexVersion = 0;
    mutable bool FWordIndexCaseSensitive = false;
    mutable bool FWordIndexReady = false;
    mutable QString FKey; // the token being looked up, kept to save an allocation per token
    unsigned long long FSettingsVersion = 0;
    TqxStringList FSpecialList;
    TqxStringList FBracketList;
    QString FLineComment;
    QString FMultiCommentLeft;
    QString FMultiCommentRight;
    bool FCaseSensitive = false;
    int FDelimiterStyleIndex = 1;
    int FCommentStyleIndex = 2;
    int FNumberStyleIndex = 3;
    bool FInComment = false;
    int FOpenPair = -1;
};
