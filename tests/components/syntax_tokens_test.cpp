// The syntax editor's tokenizer and line colouring, and the form storage of its word lists.
#include "ErrorTypes.h"
#include "StringList.h"
#include "qxStringList.h"
#include "qxSyntTokens.h"
#include "robot_engine.h"
#include "tagged_attrs.h"

#include <QObject>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

const QStringList Keywords = ToQStringList(robot::KeyWords2013());
const QStringList Sides = ToQStringList(robot::SideWords2013());
const QStringList Moves = ToQStringList(robot::MoveWords2013());

// The program editor's setup: token styles 1 to 3, keywords 4, sides 5, moves 6.
TqxSyntaxRules ProgramEditorRules() {
    TqxSyntaxRules R;
    R.AddWordList(4, Keywords);
    R.AddWordList(5, Sides);
    R.AddWordList(6, Moves);
    return R;
}

struct TColoured {
    std::vector<std::string> Attrs;
    TqxLineState Out;
};

// Colours lines top to bottom, each line starting in the state the previous one handed on.
TColoured ColourLines(TqxSyntaxRules& R, const QStringList& Lines, TqxLineState In = {}) {
    TColoured Result;
    for (const QString& Line : Lines) {
        const TqxLineAttrs A = R.ComputeLineAttrs(Line, In);
        EXPECT_EQ(A.Attrs.size(), Line.size()) << Line.toStdString();
        Result.Attrs.push_back(Digits(A.Attrs));
        In = A.Out;
    }
    Result.Out = In;
    return Result;
}

// Every token of a line as (kind, text), checking that tokens follow each other without gaps.
std::vector<std::pair<int, QString>> Tokens(TqxSyntaxRules& R, const QString& Line) {
    std::vector<std::pair<int, QString>> Result;
    int Pos = 1;
    for (int Guard = 0; Guard <= Line.size(); ++Guard) {
        const int Start = Pos;
        TqxTokenKind Kind{};
        int Style = -1;
        QString Token;
        R.GetToken(Line, Pos, Kind, Style, Token);
        if (Kind == tkEndOfLine) {
            EXPECT_EQ(Pos, -1);
            EXPECT_TRUE(Token.isEmpty());
            EXPECT_EQ(Style, 0);
            return Result;
        }
        EXPECT_EQ(Token, Line.mid(Start - 1, Pos - Start)) << Line.toStdString();
        Result.emplace_back(Kind, Token);
    }
    ADD_FAILURE() << "no end of line in " << Line.toStdString();
    return Result;
}

} // namespace

struct TLineCase {
    const char* Line;
    bool CaseSensitive;
    const char* Tagged; // the line with its styles as tags
};

TEST(SyntaxRules, ProgramEditorLinesGetTheirStyles) {
    const TLineCase Cases[] = {
        {"ПОКА слева свободно ИЛИ сверху свободно", false,
         "<kw>ПОКА</kw> <side>слева</side> <side>свободно</side> <kw>ИЛИ</kw> "
         "<side>сверху</side> <side>свободно</side>"},
        {"  влево", false, "  <move>влево</move>"},
        {"  ЕСЛИ слева свободно ТО", false,
         "  <kw>ЕСЛИ</kw> <side>слева</side> <side>свободно</side> <kw>ТО</kw>"},
        {"Пока свободно", false, "<kw>Пока</kw> <side>свободно</side>"},
        {"Пока свободно", true, "Пока <side>свободно</side>"},
        {"СвОбОдНо", false, "<side>СвОбОдНо</side>"},
        {"СвОбОдНо", true, "СвОбОдНо"},
        {"x:=3.14;", false, "x<del>:=</del><num>3.14</num><del>;</del>"},
        {".5", false, "<del>.</del><num>5</num>"},
        {"1.2.3 12ab", false, "<num>1.2.3</num> <num>12</num>ab"},
        {"ПОКА_1 И2", false, "ПОКА_1 И2"},
        {"(вверх)", false, "<del>(</del><move>вверх</move><del>)</del>"},
        {"", false, ""},
    };
    for (const TLineCase& C : Cases) {
        TqxSyntaxRules R = ProgramEditorRules();
        R.SetCaseSensitive(C.CaseSensitive);
        const QString line = QString::fromUtf8(C.Line);
        const TqxLineAttrs A = R.ComputeLineAttrs(line, {});
        EXPECT_EQ(TaggedLine(line, A.Attrs), C.Tagged)
            << C.Line << " case sensitive " << C.CaseSensitive;
        EXPECT_EQ(A.Out, TqxLineState{}) << C.Line;
    }
}

TEST(SyntaxRules, WordLookupLowerCasesAnyAlphabetAndFollowsChangesOfTheList) {
    TqxSyntaxRules R;
    R.WordList().AddObject(QString::fromUtf8("σοφία"), 7);
    R.WordList().AddObject(QString::fromUtf8("i\u0307x"), 8); // what İX lower-cases to
    R.WordList().AddObject(QStringLiteral("ABC"), 9);
    R.WordList().AddObject(QStringLiteral("abc"), 6); // a later equal entry never wins
    const auto attrs = [&](const char* Line) {
        return Digits(R.ComputeLineAttrs(QString::fromUtf8(Line), {}).Attrs);
    };
    EXPECT_EQ(attrs("ΣΟΦΊΑ İX abc"), "77777"
                                     "0"
                                     "88"
                                     "0"
                                     "999");
    // Changes made through the list itself are seen at the next token.
    R.WordList().PutObject(2, 5);
    EXPECT_EQ(attrs("abc"), "555");
    R.WordList().Delete(0);
    EXPECT_EQ(attrs("ΣΟΦΊΑ"), "00000");
    R.SetCaseSensitive(true);
    EXPECT_EQ(attrs("abc ABC İX"), "666"
                                   "0"
                                   "555"
                                   "0"
                                   "00");
}

TEST(SyntaxRules, TokenKindsAreNumberedAsInTheInterface) {
    TqxSyntaxRules R = ProgramEditorRules();
    R.SpecialList().AddObject(":=", 7);
    R.BracketList().AddObject("''", 7);
    R.SetLineComment("//");
    R.SetMultiCommentLeft("{");
    R.SetMultiCommentRight("}");
    const std::vector<std::pair<int, QString>> Expected = {
        {0, "ПОКА"}, {4, "  "}, {9, "x"},      {2, ":="},    {6, "12"}, {3, ";"},
        {7, "3.14"}, {4, " "},  {10, "1.2.3"}, {1, "'a b'"}, {8, "{"},  {8, "c}"},
        {9, "y1"},   {3, "."},  {4, " "},      {8, "// z"},
    };
    EXPECT_EQ(Tokens(R, "ПОКА  x:=12;3.14 1.2.3'a b'{c}y1. // z"), Expected);
    // 3.141.2.3 is one number with several full stops, not 3.14 and 1.2.3: numbers run over
    // all digits and stops.
    const std::vector<std::pair<int, QString>> Joined = {{10, "3.141.2.3"}};
    EXPECT_EQ(Tokens(R, "3.141.2.3"), Joined);
    // The end of the line is kind 5, also when asked again after it.
    int Pos = -1;
    TqxTokenKind Kind{};
    int Style = 9;
    QString Token = "old";
    R.GetToken("abc", Pos, Kind, Style, Token);
    EXPECT_EQ(static_cast<int>(Kind), 5);
    EXPECT_EQ(Pos, -1);
    EXPECT_TRUE(Token.isEmpty());
}

TEST(SyntaxRules, WordListLookupAppliesToNumbersDelimitersAndWords) {
    TqxSyntaxRules R;
    R.WordList().AddObject("42", 7);
    R.WordList().AddObject(";", 8);
    R.WordList().AddObject("x", 4);
    R.WordList().AddObject("X", 5); // never reached: the first equal entry wins
    EXPECT_EQ(Digits(R.ComputeLineAttrs("42;X 43", {}).Attrs), "7784033");
    R.SetCaseSensitive(true);
    EXPECT_EQ(Digits(R.ComputeLineAttrs("42;X 43", {}).Attrs), "7785033");
}

TEST(SyntaxRules, MultiLineCommentSpansLinesUpToItsClosingMarker) {
    TqxSyntaxRules R = ProgramEditorRules();
    R.SetMultiCommentLeft("{");
    R.SetMultiCommentRight("}");
    const TColoured C = ColourLines(R, {"a { b", "ПОКА вверх", "", "c } вверх", "d"});
    const std::vector<std::string> Expected = {"00222", "2222222222", "", "222066666", "0"};
    EXPECT_EQ(C.Attrs, Expected);
    EXPECT_EQ(C.Out, TqxLineState{});
    // The state at the end of each line is what the next line starts in.
    EXPECT_TRUE(R.ComputeLineAttrs("a { b", {}).Out.InComment);
    EXPECT_FALSE(R.ComputeLineAttrs("} x", {true, -1}).Out.InComment);
}

struct TStateCase {
    const char* Line;
    TqxLineState In;
    const char* Attrs;
    TqxLineState Out;
};

TEST(SyntaxRules, CommentOpeningIsTriedBeforeTheInsideOfAComment) {
    TqxSyntaxRules R;
    R.SetMultiCommentLeft("$");
    R.SetMultiCommentRight("$");
    const TStateCase Cases[] = {
        {"$$x", {false, -1}, "222", {true, -1}},
        {"$x$", {false, -1}, "222", {false, -1}},
        {"$x$ y", {false, -1}, "22200", {false, -1}},
        {"$x", {true, -1}, "22", {true, -1}}, // continues the comment, does not close it
        {"x$ y", {true, -1}, "2200", {false, -1}},
    };
    for (const TStateCase& C : Cases) {
        const TqxLineAttrs A = R.ComputeLineAttrs(C.Line, C.In);
        EXPECT_EQ(Digits(A.Attrs), C.Attrs) << C.Line;
        EXPECT_EQ(A.Out, C.Out) << C.Line;
    }
}

TEST(SyntaxRules, MarkersOfSeveralCharacters) {
    TqxSyntaxRules R;
    R.SetMultiCommentLeft("(*");
    R.SetMultiCommentRight("*)");
    R.SetLineComment("//");
    const TColoured C = ColourLines(R, {"a(*b", "*", "c*)d // e", "f/g"});
    const std::vector<std::string> Expected = {"0222", "2", "222002222", "010"};
    EXPECT_EQ(C.Attrs, Expected);
    // A line comment inside a multi-line comment is part of the comment.
    EXPECT_TRUE(R.ComputeLineAttrs("(* // *", {}).Out.InComment);
}

TEST(SyntaxRules, SpecialSequencesMatchInListOrderNotTheLongest) {
    TqxSyntaxRules R;
    R.SpecialList().AddObject("<", 7);
    R.SpecialList().AddObject("<=", 8);
    const std::vector<std::pair<int, QString>> Expected = {{tkSpecial, "<"}, {tkDelimiter, "="}};
    EXPECT_EQ(Tokens(R, "<="), Expected);
    EXPECT_EQ(Digits(R.ComputeLineAttrs("a<=b", {}).Attrs), "0710");

    TqxSyntaxRules Longer;
    Longer.SpecialList().AddObject("<=", 8);
    Longer.SpecialList().AddObject("<", 7);
    EXPECT_EQ(Digits(Longer.ComputeLineAttrs("a<=b<c", {}).Attrs), "088070");
    // Letter case is respected whatever CaseSensitive says, and a special sequence is looked
    // for only where a token starts: inside the word xab it is not seen.
    Longer.SpecialList().AddObject("ab", 6);
    EXPECT_EQ(Digits(Longer.ComputeLineAttrs("xab AB ab", {}).Attrs), "000000066");
}

TEST(SyntaxRules, BracketRegionContinuesOnTheNextLines) {
    TqxSyntaxRules R;
    R.BracketList().AddObject("''", 7);
    const TColoured C = ColourLines(R, {"s := 'abc", "вверх", "'; t", "'a' b"});
    const std::vector<std::string> Expected = {"001107777", "77777", "7100", "77700"};
    EXPECT_EQ(C.Attrs, Expected);
    EXPECT_EQ(C.Out, TqxLineState{});
    EXPECT_EQ(R.ComputeLineAttrs("s := 'abc", {}).Out, (TqxLineState{false, 0}));
    EXPECT_EQ(R.ComputeLineAttrs("вверх", {false, 0}).Out, (TqxLineState{false, 0}));

    // Different opening and closing characters; the first matching entry in list order wins,
    // and a region opened on the line ends at the first closing character after its opening.
    TqxSyntaxRules P;
    P.BracketList().AddObject("[]", 6);
    P.BracketList().AddObject("<>", 7);
    P.BracketList().AddObject("<)", 8);
    EXPECT_EQ(Digits(P.ComputeLineAttrs("a[b]<c>d<", {}).Attrs), "066677707");
    EXPECT_EQ(P.ComputeLineAttrs("a[b]<c>d<", {}).Out.OpenPair, 1);
    EXPECT_EQ(Digits(P.ComputeLineAttrs("x]y", {false, 0}).Attrs), "660");
}

TEST(SyntaxRules, EmptyLineHandsItsStateOnUnchanged) {
    TqxSyntaxRules R;
    R.SetMultiCommentLeft("{");
    R.SetMultiCommentRight("}");
    R.BracketList().AddObject("''", 7);
    R.BracketList().AddObject("()", 6);
    for (const TqxLineState In : {TqxLineState{false, -1}, TqxLineState{true, -1},
                                  TqxLineState{false, 1}, TqxLineState{true, 0}}) {
        const TqxLineAttrs A = R.ComputeLineAttrs("", In);
        EXPECT_TRUE(A.Attrs.isEmpty());
        EXPECT_EQ(A.Out, In);
        EXPECT_EQ(R.InComment(), In.InComment);
        EXPECT_EQ(R.OpenPair(), In.OpenPair);
    }
}

// Entries the lists are not meant to hold, and state left over from lists or markers changed
// since the state was stored, never stall or crash the tokenizer.
TEST(SyntaxRules, UnusableEntriesAndStaleStateAreSkipped) {
    TqxSyntaxRules R;
    R.SpecialList().AddObject("", 9); // would match everywhere without advancing
    R.SpecialList().AddObject("<", 7);
    EXPECT_EQ(Digits(R.ComputeLineAttrs("a<b", {}).Attrs), "070");

    // Only entries of exactly two characters open bracket regions.
    R.BracketList().AddObject("'", 8);
    R.BracketList().AddObject("", 8);
    R.BracketList().AddObject("(((", 8);
    R.BracketList().AddObject("()", 6);
    EXPECT_EQ(Digits(R.ComputeLineAttrs("'(a) '", {}).Attrs), "166601");
    // An open pair that names a skipped entry or no entry at all is dropped.
    for (const int Stale : {0, 2, 4, 99}) {
        const TqxLineAttrs A = R.ComputeLineAttrs("a)'", {false, Stale});
        EXPECT_EQ(Digits(A.Attrs), "011") << Stale;
        EXPECT_EQ(A.Out.OpenPair, -1) << Stale;
    }
    EXPECT_EQ(Digits(R.ComputeLineAttrs("a)'", {false, 3}).Attrs), "661");

    // A comment state with no closing marker set runs to the end of the line.
    const TqxLineAttrs Open = R.ComputeLineAttrs("x } y", {true, -1});
    EXPECT_EQ(Digits(Open.Attrs), "22222");
    EXPECT_TRUE(Open.Out.InComment);
    // An opening marker alone does not open a comment.
    R.SetMultiCommentLeft("{");
    EXPECT_EQ(Digits(R.ComputeLineAttrs("{x", {}).Attrs), "10");
}

// Random lines over an alphabet full of markers, brackets and odd list entries: every token
// starts where the previous one ended and is not empty, and every line is fully coloured.
TEST(SyntaxRules, RandomLinesAlwaysAdvance) {
    TqxSyntaxRules R = ProgramEditorRules();
    R.SpecialList().AddObject("", 7);
    R.SpecialList().AddObject("<=", 7);
    R.BracketList().AddObject("''", 8);
    R.BracketList().AddObject("x", 8);
    R.BracketList().AddObject("()", 9);
    R.SetLineComment("//");
    R.SetMultiCommentLeft("{*");
    R.SetMultiCommentRight("*}");
    const QString Alphabet = QString::fromUtf8("abx Пп.1/'(){}*<=\t$");
    QRandomGenerator Gen(6);
    TqxLineState In;
    for (int Round = 0; Round < 2000; ++Round) {
        QString Line;
        const int Length = static_cast<int>(Gen.bounded(12));
        for (int i = 0; i < Length; ++i)
            Line += Alphabet[static_cast<int>(Gen.bounded(static_cast<int>(Alphabet.size())))];
        R.SetInComment(In.InComment);
        R.SetOpenPair(In.OpenPair);
        int Covered = 0;
        for (const auto& [Kind, Token] : Tokens(R, Line)) {
            EXPECT_FALSE(Token.isEmpty()) << Line.toStdString();
            Covered += static_cast<int>(Token.size());
        }
        EXPECT_EQ(Covered, Line.size()) << Line.toStdString();
        const TqxLineAttrs A = R.ComputeLineAttrs(Line, In);
        ASSERT_EQ(A.Attrs.size(), Line.size());
        In = A.Out;
    }
}

TEST(SyntaxRules, DelimitersAreTheTwentyFourCharacters) {
    std::vector<char16_t> Codes = {10, 13, 32, 34, 37, 91, 93, 94, 123, 125};
    for (char16_t C = 39; C <= 47; ++C)
        Codes.push_back(C);
    for (char16_t C = 58; C <= 62; ++C)
        Codes.push_back(C);
    ASSERT_EQ(Codes.size(), 24u);
    EXPECT_EQ(TqxSyntaxRules::Delimiters().size(), 24);
    for (char32_t U = 0; U <= 0xFFFF; ++U) {
        const QChar C(static_cast<char16_t>(U));
        const bool Listed = std::find(Codes.begin(), Codes.end(), U) != Codes.end();
        EXPECT_EQ(TqxSyntaxRules::IsDelimiter(C), Listed) << static_cast<unsigned>(U);
        EXPECT_EQ(TqxSyntaxRules::Delimiters().contains(C), Listed) << static_cast<unsigned>(U);
    }
}

TEST(StringList, EntriesPairTextWithInteger) {
    TqxStringList L;
    EXPECT_EQ(L.Add("a"), 0);
    EXPECT_EQ(L.AddObject("Б", 5), 1);
    L.Insert(2, "c", 7);
    L.Insert(0, "z");
    EXPECT_EQ(L.Count(), 4);
    EXPECT_EQ(L.Strings(2), "Б");
    EXPECT_EQ(L.Objects(2), 5);
    EXPECT_EQ(L.Objects(1), 0);
    EXPECT_EQ(L.IndexOf("б"), -1);
    EXPECT_EQ(L.IndexOf("б", Qt::CaseInsensitive), 2);
    L.Delete(0);
    EXPECT_EQ(L.Strings(0), "a");

    TqxStringList Copy;
    Copy.Add("old");
    Copy.Assign(L);
    EXPECT_EQ(Copy, L);
    Copy.PutObject(0, 3);
    EXPECT_EQ(L.Objects(0), 0); // a copy, not shared

    for (const int Bad : {-1, 3}) {
        EXPECT_THROW(L.Strings(Bad), EListError) << Bad;
        EXPECT_THROW(L.Objects(Bad), EListError) << Bad;
        EXPECT_THROW(L.Delete(Bad), EListError) << Bad;
    }
    try {
        L.Strings(3);
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (3)");
    }
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
}

TEST(SyntaxRules, WordLookupFollowsASameLengthReplacementOfTheList) {
    TqxSyntaxRules R;
    R.AddWordList(6, {"ВВЕРХ", "ВНИЗ"});
    const QString line = QString::fromUtf8("вверх вниз влево");
    const auto tagged = [&] { return TaggedLine(line, R.ComputeLineAttrs(line, {}).Attrs); };
    ASSERT_EQ(tagged(), "<move>вверх</move> <move>вниз</move> влево");

    R.WordList().PutString(1, "ВЛЕВО"); // in place: the same number of words
    EXPECT_EQ(tagged(), "<move>вверх</move> вниз <move>влево</move>");
    TqxStringList other;
    other.AddStrings({"ВНИЗ", "ВЛЕВО"}, 6);
    R.SetWordList(other); // a whole new list of the same length
    EXPECT_EQ(tagged(), "вверх <move>вниз</move> <move>влево</move>");
    R.WordList().PutObject(0, 4); // a word's style alone
    EXPECT_EQ(tagged(), "вверх <kw>вниз</kw> <move>влево</move>");
}
