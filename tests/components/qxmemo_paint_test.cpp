// The painted control, read back as an image: text in its styles, selection, rows past the
// end, margin, gutter, frame and caret.
#include "qxmemo_fixture.h"

#include "EAbort.h"

#include "Canvas.h"
#include <QScreen>
#include <map>
#include <set>

namespace {

// The colours inside one character cell of the view (300 x 200 control, 13-pixel font: cells of
// 8 x 16 pixels from (4, 2) without a gutter).
std::set<QRgb> CellColours(const QImage& Img, int Left, int Col, int Row) {
    // Collected as a set: a blank cell yields its background alone, a cell with a glyph yields
    // text and background colour. The mask drops the alpha byte, so the values compare equal to
    // those of Pix.
    std::set<QRgb> out;
    for (int y = 2 + Row * 16; y < 2 + (Row + 1) * 16; ++y)
        for (int x = Left + Col * 8; x < Left + (Col + 1) * 8; ++x)
            out.insert(Img.pixel(x, y) & 0xFFFFFF);
    return out;
}

// Brings a TColor into the same form as a masked image pixel; without that the sets could not be
// compared.
QRgb Pix(TColor C) {
    return Rgb(C).rgb() & 0xFFFFFF;
}

std::set<QRgb> Colours(std::initializer_list<TColor> Cs) {
    std::set<QRgb> out;
    for (TColor c : Cs)
        out.insert(Pix(c));
    return out;
}

QRgb At(const QImage& Img, int X, int Y) {
    return Img.pixel(X, Y) & 0xFFFFFF;
}

} // namespace

TEST_F(MemoTest, CharactersAreDrawnInTheStylesOfTheirAttributeBytes) {
    // The index returned by AddStyle is what an attribute byte holds, one byte for each character
    // of the line.
    const int red = memo->StyleList()->AddStyle(clRed, clYellow, 0);
    const int blue = memo->StyleList()->AddStyle(clBlue, clLime, fsBold);
    SetText({"ab c", "xy"});
    // "ab c" has four characters but gets three bytes, and "xy" gets bytes that name a style not
    // in the list. In both cases the characters concerned must come out black on white.
    memo->OnGetLineAttrs = [&](QObject*, int line, QByteArray& a) {
        if (line == 0)
            a = QByteArray().append(char(red)).append(char(blue)).append('\0'); // too short
        else
            a = QByteArray(2, char(9)); // no such style
    };
    const QImage img = Shot();
    EXPECT_EQ(CellColours(img, 4, 0, 0), Colours({clRed, clYellow}));
    EXPECT_EQ(CellColours(img, 4, 1, 0), Colours({clBlue, clLime}));
    EXPECT_EQ(CellColours(img, 4, 2, 0), Colours({clWhite}));          // the blank, style 0
    EXPECT_EQ(CellColours(img, 4, 3, 0), Colours({clBlack, clWhite})); // past the attributes
    EXPECT_EQ(CellColours(img, 4, 4, 0), Colours({clWhite}));
    EXPECT_EQ(CellColours(img, 4, 0, 1), Colours({clBlack, clWhite}));
    // Painting fetched the attributes and marked the lines valid, although one result was too
    // short and the other named a missing style.
    EXPECT_TRUE(memo->GetAttrsValid(0));
    EXPECT_TRUE(memo->GetAttrsValid(1));
}

TEST_F(MemoTest, AttributeWalkVisitsStaleLinesInOrderAndHandsOnThePreviousResult) {
    SetText({"a", "b", "c"});
    memo->SetAttrsValid(1, true);
    std::vector<std::pair<int, QByteArray>> calls;
    memo->OnGetLineAttrs = [&](QObject*, int line, QByteArray& a) {
        // Records the array as it comes in, before the handler overwrites it.
        calls.emplace_back(line, a);
        a = QByteArray(1, char(line + 1));
        if (line == 0)
            memo->SetAttrsValid(2, false); // a handler may mark later lines stale
    };
    Shot();
    // An assertion, because the checks below index into the vector.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 0);
    EXPECT_TRUE(calls[0].second.isEmpty());
    EXPECT_EQ(calls[1].first, 2);
    EXPECT_EQ(calls[1].second, QByteArray(1, char(1)));
    EXPECT_EQ(memo->GetLineAttrs(2), QByteArray(1, char(3)));
}

TEST_F(MemoTest, LineStyleBeatsTheAttributesButNotTheSelection) {
    const int plain = memo->StyleList()->AddStyle(clRed, clWhite, 0);
    const int error = memo->StyleList()->AddStyle(clYellow, clRed, fsBold);
    SetText({"abcd", "next"});
    memo->OnGetLineAttrs = [&](QObject*, int, QByteArray& a) { a = QByteArray(4, char(plain)); };
    memo->SetLineStyle(0, error);
    // Selects the single character "c". Cell 2 must be in selection colours while cells 0 and 3
    // show the line style.
    Select(2, 0, 3, 0);
    const QImage img = Shot();
    EXPECT_EQ(CellColours(img, 4, 0, 0), Colours({clYellow, clRed}));
    EXPECT_EQ(CellColours(img, 4, 2, 0), Colours({clWhite, clNavy}));
    EXPECT_EQ(CellColours(img, 4, 3, 0), Colours({clYellow, clRed}));
    // The rest of the row takes the line style's background.
    EXPECT_EQ(CellColours(img, 4, 10, 0), Colours({clRed}));
    // The second line has no line style, so its attributes show again.
    EXPECT_EQ(CellColours(img, 4, 0, 1), Colours({clRed, clWhite}));
}

TEST_F(MemoTest, LitLineTakesTheLitBackgroundUnderItsStylesAndScrollsIntoView) {
    const int red = memo->StyleList()->AddStyle(clRed, clWhite, 0);
    const int error = memo->StyleList()->AddStyle(clYellow, clRed, fsBold);
    QStringList text;
    for (int i = 0; i < 30; ++i)
        text << QString("line %1").arg(i);
    SetText(text);
    // Only the first two characters get a style: column 0 is red, while column 3 falls back to
    // black.
    memo->OnGetLineAttrs = [&](QObject*, int, QByteArray& a) { a = QByteArray(2, char(red)); };
    // Taken before any line is lit and compared at the end, so the test has to undo whatever it
    // changes on the way.
    const QImage plain = Shot();
    const auto lit = Pix(memo->LitColor);

    memo->SetLitLine(1);
    Select(5, 1, 6, 1);
    QImage img = Shot();
    // Only the background is replaced; the text keeps the colour of its style.
    EXPECT_EQ(CellColours(img, 4, 0, 1), (std::set<QRgb>{Pix(clRed), lit})); // its text colour
    EXPECT_EQ(CellColours(img, 4, 3, 1), (std::set<QRgb>{Pix(clBlack), lit}));
    EXPECT_EQ(CellColours(img, 4, 5, 1), Colours({clWhite, clNavy})); // the selection wins
    EXPECT_EQ(CellColours(img, 4, 20, 1), (std::set<QRgb>{lit}));     // and the rest of the row
    // The row above is untouched.
    EXPECT_EQ(CellColours(img, 4, 20, 0), Colours({clWhite}));
    memo->SetLineStyle(1, error); // so does a line style
    EXPECT_EQ(CellColours(Shot(), 4, 20, 1), Colours({clRed}));
    // Style and selection are put back, or the last comparison with the first image could not
    // hold.
    memo->SetLineStyle(1, 0);
    Select(0, 0, 0, 0);

    // A line below the view comes into view; the caret stays.
    memo->SetLitLine(25);
    EXPECT_GT(memo->TopLine(), 0);
    EXPECT_TRUE(memo->IsLineVisible(25));
    EXPECT_EQ(memo->CaretY(), 0);
    memo->SetLitLine(-1);
    memo->SetLitLine(0); // back up to the top line
    EXPECT_EQ(memo->TopLine(), 0);
    memo->SetLitLine(-1);
    EXPECT_EQ(Shot(), plain);
}

TEST_F(MemoTest, SelectionOverThreeLinesNeverColoursTheSpaceRightOfTheText) {
    SetText({"abcd", "ef", "ghij"});
    // Runs from column 2 of the first line to column 1 of the third, end not included. That covers
    // "cd", all of "ef" and the "g".
    Select(2, 0, 1, 2);
    const QImage img = Shot();
    const auto sel = Colours({clWhite, clNavy});
    const auto plain = Colours({clBlack, clWhite});
    const auto blank = Colours({clWhite});
    EXPECT_EQ(CellColours(img, 4, 1, 0), plain);
    EXPECT_EQ(CellColours(img, 4, 2, 0), sel);
    EXPECT_EQ(CellColours(img, 4, 3, 0), sel);
    // Cell 4 lies directly behind "abcd". The selection goes on past the line end, yet this cell
    // keeps the plain background.
    EXPECT_EQ(CellColours(img, 4, 4, 0), blank);
    EXPECT_EQ(CellColours(img, 4, 0, 1), sel);
    EXPECT_EQ(CellColours(img, 4, 1, 1), sel);
    EXPECT_EQ(CellColours(img, 4, 2, 1), blank);
    EXPECT_EQ(CellColours(img, 4, 0, 2), sel);
    EXPECT_EQ(CellColours(img, 4, 1, 2), plain);
}

TEST_F(MemoTest, ShrinkingASelectionRepaintsTheRowsItGivesUp) {
    QStringList text;
    for (int i = 0; i < 10; ++i)
        text << QString("line %1 text").arg(i);
    SetText(text);
    Show();
    Place(2, 1);
    // Paints everything once, so that from here on differences can only come from rows that were
    // not invalidated.
    memo->repaint();
    // What is on the screen: the window's backing store, repainted only where invalidated.
    const auto onScreen = [&] {
        // Lets pending paint events reach the backing store before it is grabbed.
        QCoreApplication::processEvents();
        const QRect g = memo->geometry();
        // Cuts the grab to the memo's rectangle and converts it to RGB32, because images of
        // different formats do not compare equal.
        return window->screen()
            ->grabWindow(window->winId(), g.x(), g.y(), g.width(), g.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(memo, Qt::Key_Down, Qt::ShiftModifier);
    // Shot paints afresh, while the screen holds what earlier repaints left, so a row missing from
    // the invalidated area shows up as a difference.
    EXPECT_EQ(onScreen(), Shot()) << "grown downwards";
    QTest::keyClick(memo, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(onScreen(), Shot()) << "given up one row";
    // A plain arrow key drops the whole selection, so every row it covered has to be repainted.
    QTest::keyClick(memo, Qt::Key_Left);
    EXPECT_EQ(onScreen(), Shot()) << "collapsed";
}

TEST_F(MemoTest, RowsPastTheEndAndTheRestOfEachRowAreInBkColor) {
    SetText({"ab"});
    memo->SetBkColor(clAqua);
    const QImage img = Shot();
    EXPECT_EQ(CellColours(img, 4, 0, 0), Colours({clBlack, clAqua}));
    EXPECT_EQ(CellColours(img, 4, 5, 0), Colours({clAqua}));
    // Row 11 starts at 2 + 11 * 16 = 178 and is cut after 181, so no full cell can be read there;
    // the loop stops at row 10 and a single pixel stands for the rest.
    for (int row = 1; row < 11; ++row)
        EXPECT_EQ(CellColours(img, 4, 0, row), Colours({clAqua})) << row;
    // The bottom row is cut by the text area (rows 2..181).
    EXPECT_EQ(At(img, 100, 181), Pix(clAqua));
    // The margin stays white whatever BkColor is.
    EXPECT_EQ(At(img, 2, 50), Pix(clWhite));
    EXPECT_EQ(At(img, 3, 50), Pix(clWhite));
}

TEST_F(MemoTest, AmpersandsAndTextPastTheLeftColumn) {
    SetText({"a&b", "x"});
    QImage img = Shot();
    // The ampersand has to leave ink in its cell like any other character.
    EXPECT_EQ(CellColours(img, 4, 1, 0), Colours({clBlack, clWhite}));

    // Scrolled right past the end of a line: only its background shows.
    SetText({QString(100, u'w'), "x"});
    // At 8 pixels a column, a control 300 pixels wide cannot show column 90 without scrolling,
    // which takes the one-character second line out of view on the left.
    Place(90, 0);
    ASSERT_GT(memo->LeftCol(), 1);
    img = Shot();
    EXPECT_EQ(CellColours(img, 4, 0, 1), Colours({clWhite}));
    EXPECT_EQ(CellColours(img, 4, 0, 0), Colours({clBlack, clWhite}));
}

TEST_F(MemoTest, GutterWidthsMoveTheTextOnlyAboveTwo) {
    struct Case {
        int Width;
        int TextLeft;
    };
    const QRgb face = Rgb(clBtnFace).rgb() & 0xFFFFFF;
    SetText({"w"});
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{2, 4}, Case{20, 24}}) {
        memo->SetGutterWidth(c.Width);
        // Widths 0 to 2 keep the text at 4; width 20 moves it to 20 + 4 = 24.
        EXPECT_EQ(memo->GetTextRect().Left, c.TextLeft) << c.Width;
        const QImage img = Shot();
        EXPECT_EQ(CellColours(img, c.TextLeft, 0, 0), Colours({clBlack, clWhite})) << c.Width;
        // These are the two margin pixels before the text: x 2 and 3 for widths 0 and 1, x 22 and
        // 23 for width 20.
        if (c.Width != 2) {
            EXPECT_EQ(At(img, c.TextLeft - 1, 40), Pix(clWhite)) << c.Width;
            EXPECT_EQ(At(img, c.TextLeft - 2, 40), Pix(clWhite)) << c.Width;
        } else {
            // The edge lines are drawn over the margin.
            EXPECT_EQ(At(img, 3, 40), Pix(clGray));
            EXPECT_EQ(At(img, 2, 40), Pix(clWhite));
        }
        // From left to right: the gutter face covers x 2 to 19, then come a white line at 20, a
        // grey one at 21 and the two margin pixels. The face ends at y 181, where the text area
        // ends.
        if (c.Width == 20) {
            EXPECT_EQ(At(img, 21, 40), Pix(clGray));
            EXPECT_EQ(At(img, 20, 40), Pix(clWhite));
            EXPECT_EQ(At(img, 2, 40), face);
            EXPECT_EQ(At(img, 19, 181), face);
            EXPECT_EQ(At(img, 19, 182), Pix(clSilver)); // the horizontal bar's edge
        }
    }
}

TEST_F(MemoTest, GutterDrawIsAskedForEveryVisibleRow) {
    QStringList text;
    for (int i = 0; i < 30; ++i)
        text << QString::number(i);
    SetText(text);
    memo->SetGutterWidth(20);
    std::vector<std::pair<int, TqxRect>> rows;
    memo->OnGutterDraw = [&](QObject*, TCanvas* c, int line, TqxRect r) {
        ASSERT_NE(c, nullptr);
        rows.emplace_back(line, r);
    };
    Shot();
    ASSERT_EQ(rows.size(), 12u); // 180 pixels of 16-pixel rows, the last one partly
    EXPECT_EQ(rows[0].first, 0);
    EXPECT_EQ(rows[0].second, TqxRect(2, 2, 20, 18));
    // The last row starts at 2 + 11 * 16 = 178 and is handed over at full height, down to 194,
    // although the text area ends at 182. A handler thus cannot take the rectangle for the visible
    // part.
    EXPECT_EQ(rows[11].second, TqxRect(2, 178, 20, 194));
    rows.clear();
    SetText({"only"});
    Shot();
    // Rows past the end of the text are not asked for.
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(MemoTest, FrameIsASunkenBevel) {
    const QImage img = Shot();
    // These points fix who owns the corners. The grey top line runs to x 299 and the left one down
    // to y 198, while the white bottom line starts at x 0 and the right one at y 1.
    EXPECT_EQ(At(img, 0, 0), Pix(clGray));
    EXPECT_EQ(At(img, 0, 198), Pix(clGray));
    EXPECT_EQ(At(img, 299, 0), Pix(clGray));
    EXPECT_EQ(At(img, 1, 1), Pix(clBlack));
    EXPECT_EQ(At(img, 1, 100), Pix(clBlack));
    // The inner frame shares its corners the same way: black reaches the top right, and the light
    // line takes the bottom left.
    EXPECT_EQ(At(img, 298, 1), Pix(clBlack));
    EXPECT_EQ(At(img, 1, 198), Pix(0xD0D0D0));
    EXPECT_EQ(At(img, 298, 100), Pix(0xD0D0D0));
    EXPECT_EQ(At(img, 150, 198), Pix(0xD0D0D0));
    EXPECT_EQ(At(img, 0, 199), Pix(clWhite));
    EXPECT_EQ(At(img, 299, 199), Pix(clWhite));
    EXPECT_EQ(At(img, 299, 1), Pix(clWhite));
    EXPECT_EQ(At(img, 150, 199), Pix(clWhite));
}

TEST(DrawBevel, SunkenFramesAreDarkAboveLeftAndRaisedOnesLight) {
    // A 6 x 5 rectangle at (1, 1) on a 8 x 7 image: which pixels each of the four edges covers
    // (0 outer top and left, 1 inner top and left, 2 inner bottom and right, 3 outer bottom
    // and right), '.' untouched.
    struct Case {
        int Style;
        const char* Rows[7];
    };
    const Case cases[] = {
        {1, {"........", ".000000.", ".011113.", ".01..23.", ".022223.", ".333333.", "..1....."}},
        {2, {"........", ".000000.", ".0....3.", ".0....3.", ".0....3.", ".333333.", "........"}},
    };
    // An uneven tint, unlike the black, white and greys of a bevel, so a pixel that was drawn over
    // stands out.
    const QRgb untouched = qRgb(0x12, 0x34, 0x56);
    for (const Case& c : cases) {
        QImage img(8, 7, QImage::Format_RGB32);
        img.fill(untouched);
        {
            // The canvas gets a block of its own, so that it is gone before the image is read.
            TCanvas canvas(img);
            DrawBevel(canvas, TqxRect(1, 1, 7, 6), c.Style);
        }
        // Groups the drawn pixels by the digit of their edge. Each group must hold one colour, and
        // its brightness then stands for the edge.
        std::map<char, std::set<QRgb>> edges;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                const char ch = c.Rows[y][x];
                if (ch == '.')
                    EXPECT_EQ(img.pixel(x, y), untouched) << c.Style << " at " << x << "," << y;
                else
                    edges[ch].insert(img.pixel(x, y));
            }
        std::map<char, int> grey;
        for (const auto& [edge, colours] : edges) {
            ASSERT_EQ(colours.size(), 1u) << "style " << c.Style << " edge " << edge;
            // Comparing grey values checks the order from dark to light without tying the test to
            // exact shades.
            grey[edge] = qGray(*colours.begin());
        }
        if (c.Style == 1) {
            // Sunken: a black inner edge, and from the top left to the bottom right ever lighter.
            EXPECT_EQ(grey['1'], 0);
            EXPECT_LT(grey['1'], grey['0']);
            EXPECT_LT(grey['0'], grey['2']);
            EXPECT_LT(grey['2'], grey['3']);
            EXPECT_EQ(grey['3'], 255);
        } else {
            // Raised: white above and on the left, a grey shadow below and on the right.
            EXPECT_EQ(grey['0'], 255);
            EXPECT_LT(grey['3'], grey['0']);
            EXPECT_GT(grey['3'], 0);
        }
    }
}

TEST_F(MemoTest, ProportionalFontIsRefusedSilently) {
    // Noted beforehand, because a refused font must leave the metrics as well as the font itself
    // unchanged.
    const int w = memo->CharWidth(), h = memo->CharHeight();
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(13);
    try {
        memo->SetFont(sans);
        // Reached only when SetFont accepts the font; the message is wanted too, hence the
        // hand-written try block.
        FAIL() << "no exception";
    } catch (const EAbort& e) {
        EXPECT_STREQ(e.what(), "Monospace font required");
    }
    EXPECT_EQ(memo->CharWidth(), w);
    EXPECT_EQ(memo->CharHeight(), h);
    EXPECT_EQ(memo->Font().family(), QStringLiteral("Courier New"));
}

TEST_F(MemoTest, MetricsComeFromTheFont) {
    EXPECT_EQ(memo->CharWidth(), 8);
    EXPECT_EQ(memo->CharHeight(), 16);
    memo->SetFont(TestFont(16));
    EXPECT_EQ(memo->CharWidth(), 10);
    EXPECT_EQ(memo->CharHeight(), 19);
    // A new control learns its metrics on first use.
    TqxCustomMemo fresh(window.get());
    EXPECT_EQ(fresh.CharHeight(), 0);
    int col, row;
    // Measures the font first, then maps: (30 - 4) / 8 gives column 3 and (40 - 2) / 16 gives row
    // 2, both rounded down.
    fresh.PixelToCell(30, 40, col, row);
    EXPECT_EQ(fresh.CharWidth(), 8); // "Courier New" 10 points: 13 pixels
    EXPECT_EQ(fresh.CharHeight(), 16);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 2);
}

TEST_F(MemoTest, PixelMappingsAndTheirZeroMetricFallbacks) {
    TqxCustomMemo fresh(window.get());
    int col, row, line;
    // Courier New 10 points resolves here, so metrics appear on first use; the fallbacks are
    // seen only without them.
    fresh.PixelToPos(4 + 8 * 3, 2 + 16 * 2, line, col);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(col, 3);
    // The point lies one pixel left of and above the text origin (4, 2). Rounding down would give
    // -1 for both; truncating gives 0.
    memo->PixelToCell(3, 1, col, row); // truncation towards zero
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    memo->PixelToCell(4 + 17, 2 + 33, col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 2);
}

TEST_F(MemoTest, CaretIsATwoPixelBarInTheFocusedControlOnly) {
    // The first line is empty, so black pixels in its row can only belong to the caret.
    SetText({"", "x"});
    Show();
    memo->clearFocus();
    QCoreApplication::processEvents();
    QImage img = Shot();
    EXPECT_EQ(At(img, 4, 3), Pix(clWhite));

    Focus();
    EXPECT_TRUE(memo->CaretShown());
    img = Shot();
    // The caret leaves out one pixel of the cell at either end: the cell covers y 2 to 17, the bar
    // y 3 to 16.
    for (int y = 3; y <= 16; ++y) {
        EXPECT_EQ(At(img, 4, y), Pix(clBlack)) << y;
        EXPECT_EQ(At(img, 5, y), Pix(clBlack)) << y;
        EXPECT_EQ(At(img, 6, y), Pix(clWhite)) << y;
    }
    EXPECT_EQ(At(img, 4, 2), Pix(clWhite));
    EXPECT_EQ(At(img, 4, 17), Pix(clWhite));

    Place(3, 0);
    img = Shot();
    EXPECT_EQ(At(img, 4, 8), Pix(clWhite));
    // Column 3 starts at 4 + 3 * 8 = 28, and the bar covers x 28 and 29.
    EXPECT_EQ(At(img, 4 + 24, 8), Pix(clBlack));
    EXPECT_EQ(At(img, 4 + 25, 16), Pix(clBlack));

    memo->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(memo->CaretShown());
    // Losing the focus does away with the caret altogether instead of hiding it.
    EXPECT_FALSE(memo->Caret().Exists());
    img = Shot();
    EXPECT_EQ(At(img, 4 + 24, 8), Pix(clWhite));
}

TEST_F(MemoTest, CaretHidesAreCumulative) {
    Focus();
    ASSERT_TRUE(memo->Caret().IsVisible());
    memo->UpdateCaret(false);
    memo->UpdateCaret(false);
    // Two hides need two shows, so the caret is still away after this one.
    memo->UpdateCaret(true);
    EXPECT_FALSE(memo->Caret().IsVisible());
    memo->UpdateCaret(true);
    EXPECT_TRUE(memo->Caret().IsVisible());

    memo->SetHiddenCaret(true);
    EXPECT_FALSE(memo->Caret().IsVisible());
    memo->UpdateCaret(true); // refused while hidden
    // Unlike the show before it, this hide is counted even though the caret is already hidden, and
    // it outlasts SetHiddenCaret(false).
    memo->UpdateCaret(false);
    EXPECT_FALSE(memo->Caret().IsVisible());
    memo->SetHiddenCaret(false);
    EXPECT_FALSE(memo->Caret().IsVisible()); // the piled-up hide keeps it away
    memo->clearFocus();
    QCoreApplication::processEvents();
    memo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(memo->Caret().IsVisible()); // a new caret on the next focus
}

TEST_F(MemoTest, CaretBlinksWithTheFlashTime) {
    // Qt counts a full cycle here, on and off together, so the caret changes about every 50
    // milliseconds.
    QGuiApplication::styleHints()->setCursorFlashTime(100);
    Focus();
    Place(0, 0);
    memo->UpdateCaret(false);
    memo->UpdateCaret(true);
    EXPECT_TRUE(memo->Caret().IsDrawn());
    // Waits until the condition holds, for at most a second, so the test does not depend on exact
    // timer steps.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !memo->Caret().IsDrawn(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo->Caret().IsDrawn(); }, 1000));
    // IsDrawn follows the blinking, whereas IsVisible stays true through both phases.
    EXPECT_TRUE(memo->Caret().IsVisible());
    // The hint applies to the whole application and would reach later tests; 0 turns blinking off.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

TEST_F(MemoTest, NothingIsPaintedWhileTheStoreIsInAnUpdate) {
    SetText({"abc"});
    Show();
    int calls = 0;
    // Serves as a probe for painting: a paint that gets as far as the lines asks for the
    // attributes of a stale one.
    memo->OnGetLineAttrs = [&](QObject*, int, QByteArray& a) {
        ++calls;
        a.clear();
    };
    memo->Lines()->BeginUpdate();
    memo->repaint();
    EXPECT_EQ(calls, 0);
    memo->Lines()->EndUpdate();
    memo->repaint();
    // One line of text, hence a single call once the bracket is closed.
    EXPECT_EQ(calls, 1);
}
