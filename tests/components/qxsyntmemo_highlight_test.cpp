// The syntax editor as a control: its construction, colouring through the paint, the state
// carried from line to line, recolouring, the token styles and the paint flag.
#include "qxsyntmemo_fixture.h"

using Lines = std::vector<std::string>;

// A new control starts with four styles: the default at index 0, then the delimiter, comment and
// number styles at 1 to 3, so styles added later begin at 4. An OpenPair of -1 means that no
// bracket pair is open, since 0 is already the first pair's index.
TEST_F(SyntaxMemoTest, NewControlHasTheThreeTokenStylesAfterTheDefault) {
    TStyleList& s = *memo->StyleList();
    ASSERT_EQ(s.Count(), 4);
    EXPECT_EQ(memo->DelimiterStyleIndex(), 1);
    EXPECT_EQ(memo->CommentStyleIndex(), 2);
    EXPECT_EQ(memo->NumberStyleIndex(), 3);
    EXPECT_EQ(s.Items(1), TCharStyle(clBlue, clWhite, 0));
    EXPECT_EQ(s.Items(2), TCharStyle(clSilver, clWhite, fsItalic));
    EXPECT_EQ(s.Items(3), TCharStyle(clNavy, clWhite, fsBold));
    EXPECT_EQ(memo->DelimiterStyle(), s.Items(1));
    EXPECT_EQ(memo->CommentStyle(), s.Items(2));
    EXPECT_EQ(memo->NumberStyle(), s.Items(3));
    EXPECT_FALSE(memo->CaseSensitive());
    EXPECT_FALSE(memo->InPaint());
    EXPECT_FALSE(memo->InComment());
    EXPECT_EQ(memo->OpenPair(), -1);
    EXPECT_EQ(memo->WordList().Count(), 0);
    EXPECT_EQ(memo->SpecialList().Count(), 0);
    EXPECT_EQ(memo->BracketList().Count(), 0);
    EXPECT_TRUE(memo->LineComment().isEmpty());
    EXPECT_TRUE(memo->MultiCommentLeft().isEmpty());
    EXPECT_TRUE(memo->MultiCommentRight().isEmpty());
    EXPECT_EQ(TqxSyntaxMemo::Delimiters().size(), 24);
    EXPECT_TRUE(memo->OnGetLineAttrs) << "the control colours through its own handler";
    EXPECT_TRUE(memo->TabStop());
}

TEST_F(SyntaxMemoTest, ProgramLinesAreColouredByThePaint) {
    ProgramSetup();
    SetText({"ПОКА слева свободно ИЛИ сверху свободно", "  влево", "Пока свободно", "x:=3.14;",
             ".5", ""});
    // A point inside a number belongs to it, as in 3.14, but a leading one does not: .5 is a
    // delimiter followed by the number 5. The last line is empty, so the expected text ends with a
    // line break.
    EXPECT_EQ(PaintedText(), "<kw>ПОКА</kw> <side>слева</side> <side>свободно</side> <kw>ИЛИ</kw> "
                             "<side>сверху</side> <side>свободно</side>\n"
                             "  <move>влево</move>\n"
                             "<kw>Пока</kw> <side>свободно</side>\n"
                             "x<del>:=</del><num>3.14</num><del>;</del>\n"
                             "<del>.</del><num>5</num>\n");
}

TEST_F(SyntaxMemoTest, CaseSensitivityChangeRecoloursEveryLineAtTheNextPaint) {
    ProgramSetup();
    SetText({"Пока свободно", "СвОбОдНо", "вверх"});
    const std::string ignoringCase = "<kw>Пока</kw> <side>свободно</side>\n"
                                     "<side>СвОбОдНо</side>\n"
                                     "<move>вверх</move>";
    EXPECT_EQ(PaintedText(), ignoringCase);

    CountHighlighterCalls();
    memo->SetCaseSensitive(true);
    // The change marks the lines stale at once but colours nothing itself; the next paint calls
    // the highlighter once for each of the three.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(memo->GetAttrsValid(i)) << i;
    EXPECT_EQ(PaintedText(), "Пока <side>свободно</side>\n"
                             "СвОбОдНо\n"
                             "<move>вверх</move>");
    EXPECT_EQ(Calls, 3);

    // The same value again changes nothing.
    Calls = 0;
    memo->SetCaseSensitive(true);
    PaintNow();
    EXPECT_EQ(Calls, 0);

    memo->SetCaseSensitive(false);
    EXPECT_EQ(PaintedText(), ignoringCase);
}

// One text with its settings and the result the paint must give. Attrs has one digit per
// character, its style index: "a { b" gives 00222, because the comment takes in the opening brace
// and the space after it.
struct TMultiLineCase {
    const char* Name;
    QString Left, Right;         // multi-line comment markers
    QStringList Brackets;        // BracketList entries, style 5 each
    QStringList Text;            // the lines
    Lines Attrs;                 // expected bytes per line
    std::vector<bool> InComment; // expected comment state at the start of each line
};

TEST_F(SyntaxMemoTest, StateIsCarriedFromLineToLine) {
    const TMultiLineCase Cases[] = {
        {"comment in braces",
         "{",
         "}",
         {},
         {"a { b", "c", "d } e", "f"},
         {"00222", "2", "22200", "0"},
         {false, true, true, false}},
        {"an empty line hands the state on",
         "{",
         "}",
         {},
         {"{", "", "}x"},
         {"2", "", "20"},
         {false, true, true}},
        // An opening marker also counts inside a comment, so $$x leaves it open, and a line
        // that continues it and starts with $ does not close it there.
        {"dollar markers",
         "$",
         "$",
         {},
         {"$$x", "$x$", "y", "$x$y"},
         {"222", "222", "0", "2220"},
         {false, true, false, false}},
        {"apostrophe region",
         "",
         "",
         {"''"},
         {"s := 'abc", "'x", "d"},
         {"001105555", "50", "0"},
         {false, false, false}},
    };
    for (const TMultiLineCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // One control serves every case, so both markers and the bracket list are set each time,
        // even where a case has none; otherwise the previous case's settings would still apply.
        memo->SetMultiCommentLeft(C.Left);
        memo->SetMultiCommentRight(C.Right);
        TqxStringList Brackets;
        // The number stored with a bracket entry becomes the attribute byte of its whole region,
        // marks included: the four characters 'abc each give 5, while the two of := before them
        // give 1 each.
        Brackets.AddStrings(C.Brackets, 5);
        memo->SetBracketList(Brackets);
        SetText(C.Text);
        EXPECT_EQ(PaintedAttrs(), C.Attrs);
        for (int i = 0; i < memo->Lines()->Count(); ++i)
            EXPECT_EQ(memo->GetLineInComment(i), C.InComment[static_cast<std::size_t>(i)]) << i;
    }
    // The apostrophe region hands its pair on to the second line only.
    EXPECT_EQ(memo->GetLineOpenPair(1), 0);
    EXPECT_EQ(memo->GetLineOpenPair(2), -1);
}

TEST_F(SyntaxMemoTest, OpeningACommentRecoloursTheFollowingLinesInTheSamePaint) {
    memo->SetMultiCommentLeft("{");
    memo->SetMultiCommentRight("}");
    SetText({"x", "a", "b", "c"});
    EXPECT_EQ(PaintedAttrs(), Lines({"0", "0", "0", "0"}));

    CountHighlighterCalls();
    memo->Lines()->Put(0, "{x");
    memo->LinesChanged(0, 0);
    EXPECT_EQ(PaintedAttrs(), Lines({"22", "2", "2", "2"}));
    EXPECT_EQ(Calls, 4) << "one paint colours the changed line and every line it hands on to";

    // A change that keeps the state at the end of the line recolours that line alone.
    Calls = 0;
    memo->Lines()->Put(0, "{y");
    memo->LinesChanged(0, 0);
    EXPECT_EQ(PaintedAttrs(), Lines({"22", "2", "2", "2"}));
    EXPECT_EQ(Calls, 1);

    Calls = 0;
    memo->Lines()->Put(2, "b}");
    memo->LinesChanged(2, 2);
    EXPECT_EQ(PaintedAttrs(), Lines({"22", "2", "22", "0"}));
    EXPECT_EQ(Calls, 3) << "the line before the change, the changed line and the next one";
}

TEST_F(SyntaxMemoTest, LinesRemovedOrInsertedTakeTheStateOfTheirNewPlace) {
    memo->SetMultiCommentLeft("{");
    memo->SetMultiCommentRight("}");
    SetText({"{", "a", "b"});
    EXPECT_EQ(PaintedAttrs(), Lines({"2", "2", "2"}));
    // The opening line goes: what moves up to the first line starts outside the comment.
    memo->Lines()->Delete(0);
    EXPECT_EQ(PaintedAttrs(), Lines({"0", "0"}));

    SetText({"x{", "z", "y"});
    EXPECT_EQ(PaintedAttrs(), Lines({"02", "2", "2"}));
    // One line goes and another comes with no paint in between, so the count is 3 again and cannot
    // show that the contents moved. With the opening brace gone, all three lines must turn to 0.
    memo->Lines()->Delete(0);
    memo->Lines()->Insert(1, "q");
    EXPECT_EQ(memo->LinesText(), QStringList({"z", "q", "y"}));
    EXPECT_EQ(PaintedAttrs(), Lines({"0", "0", "0"}));
    memo->Lines()->Insert(1, "{");
    EXPECT_EQ(PaintedAttrs(), Lines({"0", "2", "2", "2"}));
}

TEST_F(SyntaxMemoTest, SpecialSequencesInListOrderAndUnusableEntriesSkipped) {
    TqxStringList Specials;
    Specials.AddObject("<", 5);
    Specials.AddObject("<=", 6);
    Specials.AddObject("", 4); // would match everywhere without advancing
    Specials.AddObject("ab", 4);
    memo->SetSpecialList(Specials);
    TqxStringList Brackets;
    Brackets.AddObject("(", 6);   // one character: no region
    Brackets.AddObject("[]]", 6); // three characters: no region
    Brackets.AddObject("#@", 5);
    memo->SetBracketList(Brackets);
    SetText({"<= ab (x) [y] #z@", "#open", "still@ q"});
    // Special sequences are tried in list order, so the single < wins with 5 and <= is never
    // reached, which leaves = as a delimiter, 1. The round and square brackets also stay
    // delimiters, as their entries form no pair.
    EXPECT_EQ(PaintedAttrs(), Lines({"51044010101010555", "55555",
                                     "555555"
                                     "00"}));
    EXPECT_EQ(memo->GetLineOpenPair(1), -1);
    // The index counts the skipped entries too: #@ is the third entry of the list, so its pair is
    // 2.
    EXPECT_EQ(memo->GetLineOpenPair(2), 2);
}

TEST_F(SyntaxMemoTest, LineCommentRunsToTheEndOfTheLineOnly) {
    ProgramSetup();
    memo->SetLineComment("//");
    SetText({"вверх // вниз", "вниз"});
    // The word вниз is a move on the second line, but behind the marker it is part of the comment:
    // nothing in there is matched against the word lists.
    EXPECT_EQ(PaintedText(), "<move>вверх</move> <com>// вниз</com>\n"
                             "<move>вниз</move>");
}

TEST_F(SyntaxMemoTest, TokenStylesAreWrittenIntoTheStyleListAndShown) {
    SetText({"a+1"});
    QImage img = Shot();
    // Looks for the exact colour. That works because the fixture's font is not antialiased;
    // smoothed glyph edges would blend text and background.
    const auto has = [](const std::vector<QRgb>& v, QRgb c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    EXPECT_TRUE(has(CellColours(img, 1, 0), 0x0000FF)) << "the plus sign in blue";
    EXPECT_TRUE(has(CellColours(img, 2, 0), 0x000080)) << "the number in navy";

    memo->SetTokenStyle(TqxSyntaxMemo::tsDelimiter, TCharStyle(clRed, clYellow, fsBold));
    EXPECT_EQ(memo->DelimiterStyle(), TCharStyle(clRed, clYellow, fsBold));
    EXPECT_EQ(memo->StyleList()->Items(1), TCharStyle(clRed, clYellow, fsBold));
    QCoreApplication::processEvents(); // the repaint it asked for
    img = Shot();
    const auto plus = CellColours(img, 1, 0);
    EXPECT_TRUE(has(plus, 0xFF0000) && has(plus, 0xFFFF00)) << "red on yellow";

    // A kind that does not exist changes nothing.
    memo->SetTokenStyle(3, TCharStyle(clLime, clLime, 0));
    memo->SetTokenStyle(-1, TCharStyle(clLime, clLime, 0));
    for (int i = 0; i < memo->StyleList()->Count(); ++i)
        EXPECT_NE(memo->StyleList()->GetTextColor(i), clLime) << i;

    // The owned styles win over their entries of the style list at every paint.
    memo->StyleList()->SetStyle(memo->NumberStyleIndex(), clLime, clWhite, 0);
    // The paint behind Shot writes the control's own number style back over the lime entry, so a
    // lasting change has to go through SetTokenStyle.
    img = Shot();
    EXPECT_EQ(memo->StyleList()->Items(3), TCharStyle(clNavy, clWhite, fsBold));
    EXPECT_FALSE(has(CellColours(img, 2, 0), 0x00FF00));
}

TEST_F(SyntaxMemoTest, InPaintIsSetWhilePaintingAndClearedWhenThePaintFails) {
    SetText({"a", "b"});
    std::vector<bool> seen;
    memo->OnGetLineAttrs = [&](QObject*, int LineNo, QByteArray& Attrs) {
        seen.push_back(memo->InPaint());
        if (LineNo == 1)
            throw std::runtime_error("handler failed");
        Attrs = QByteArray(1, '\0');
    };
    PaintNow();
    EXPECT_EQ(seen, std::vector<bool>({true, true}));
    EXPECT_FALSE(memo->InPaint());
    EXPECT_TRUE(memo->GetAttrsValid(0));
    EXPECT_FALSE(memo->GetAttrsValid(1));
}

TEST_F(SyntaxMemoTest, WordListChangesWaitForTheLinesToGoStale) {
    SetText({"вверх"});
    EXPECT_EQ(PaintedAttrs(), Lines({"00000"}));
    memo->AddWordList(3, {"ВВЕРХ"});
    // Unlike SetCaseSensitive, AddWordList does not mark lines stale, so the next paint keeps the
    // old bytes until LinesChanged is called. After that вверх matches ВВЕРХ, because case is
    // ignored by default.
    EXPECT_TRUE(memo->GetAttrsValid(0));
    EXPECT_EQ(PaintedAttrs(), Lines({"00000"}));
    memo->LinesChanged(0, 0);
    EXPECT_EQ(PaintedAttrs(), Lines({"33333"}));
    EXPECT_EQ(memo->WordList().Count(), 1);
    EXPECT_EQ(memo->WordList().Objects(0), 3);
}

TEST_F(SyntaxMemoTest, GetTokenCutsALineIntoKindsAndCarriesTheCommentState) {
    ProgramSetup();
    memo->SetMultiCommentLeft("{");
    memo->SetMultiCommentRight("}");
    const QString line = "x:=3.14; вверх {1.2.3";
    std::vector<int> kinds;
    QStringList tokens;
    int pos = 1;
    // A token takes at least one character, so size() + 1 calls are enough to reach the end of the
    // line; the bound keeps a scan that fails to advance from looping forever.
    for (int guard = 0; guard <= line.size(); ++guard) {
        int kind = -1, style = -1;
        QString token;
        // pos starts at 1 for the first character and is moved on by the call itself, ending at
        // -1, so it has to live outside the loop.
        memo->GetToken(line, pos, kind, style, token);
        kinds.push_back(kind);
        if (kind == tkEndOfLine)
            break;
        tokens << token;
    }
    // There are 11 kinds but 10 tokens, because the end of the line is recorded before the break.
    // The open comment takes in 1.2.3, which gets kind 8 like the brace before it, while 3.14 is a
    // number, 7.
    EXPECT_EQ(kinds, std::vector<int>({9, 3, 3, 7, 3, 4, 0, 4, 8, 8, 5}));
    EXPECT_EQ(tokens, QStringList({"x", ":", "=", "3.14", ";", " ", "вверх", " ", "{", "1.2.3"}));
    EXPECT_EQ(pos, -1);
    EXPECT_TRUE(memo->InComment()) << "the comment is still open at the end of the line";
}
