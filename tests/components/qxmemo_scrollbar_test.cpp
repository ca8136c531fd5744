// The self-drawn scroll bar: bitmaps, geometry, thumb, the press-and-release state machine and
// its look inside the control.
#include "qxmemo_fixture.h"

#include <QPainter>

namespace {

// Records what a bar asks of its control.
class TRecorder : public TqxScrollableObject {
public:
    std::vector<std::pair<char, int>> Calls; // 'l' ScrollBy, 'p' ScrollPage
    void ScrollBy(TqxIntScrollBar*, int Delta) override { Calls.emplace_back('l', Delta); }
    void ScrollPage(TqxIntScrollBar*, int Direction) override {
        Calls.emplace_back('p', Direction);
    }
};

// Compares an image with rows of '#' (black), 's' (silver) and 'w' (white).
void ExpectImage(const QImage& Img, const std::vector<const char*>& Rows, const char* Name) {
    ASSERT_EQ(Img.height(), static_cast<int>(Rows.size())) << Name;
    for (int y = 0; y < Img.height(); ++y) {
        ASSERT_EQ(Img.width(), static_cast<int>(strlen(Rows[y]))) << Name;
        for (int x = 0; x < Img.width(); ++x) {
            const char c = Rows[y][x];
            const QRgb want = c == '#'   ? qRgb(0, 0, 0)
                              : c == 's' ? qRgb(0xC0, 0xC0, 0xC0)
                                         : qRgb(0xFF, 0xFF, 0xFF);
            EXPECT_EQ(Img.pixel(x, y), want) << Name << " at " << x << "," << y;
        }
    }
}

TqxIntScrollBar VerticalBar(TqxScrollableObject* C, int H, int Total, int Max, int Pos) {
    TqxIntScrollBar b(C, TqxIntScrollBar::sbVertical);
    b.SetValue(0, 10);
    b.SetValue(1, 20);
    b.SetValue(2, 16);
    b.SetValue(3, H);
    b.SetValue(4, Total);
    b.SetValue(5, Max);
    b.SetValue(6, Pos);
    return b;
}

QRgb At(const QImage& Img, int X, int Y) {
    return Img.pixel(X, Y) & 0xFFFFFF;
}

} // namespace

TEST(ScrollBarBitmaps, ArePixelForPixel) {
    CreateScrollBarBitmaps();
    ExpectImage(PatternBitmap(),
                {"wswswsws", "swswswsw", "wswswsws", "swswswsw", "wswswsws", "swswswsw", "wswswsws",
                 "swswswsw"},
                "pattern");
    ExpectImage(
        UpArrowBitmap(),
        {"sssssss", "sssssss", "sss#sss", "ss###ss", "s#####s", "#######", "sssssss", "sssssss"},
        "up");
    ExpectImage(
        DownArrowBitmap(),
        {"sssssss", "sssssss", "#######", "s#####s", "ss###ss", "sss#sss", "sssssss", "sssssss"},
        "down");
    ExpectImage(
        LeftArrowBitmap(),
        {"sssss#ss", "ssss##ss", "sss###ss", "ss####ss", "sss###ss", "ssss##ss", "sssss#ss"},
        "left");
    ExpectImage(
        RightArrowBitmap(),
        {"ss#sssss", "ss##ssss", "ss###sss", "ss####ss", "ss###sss", "ss##ssss", "ss#sssss"},
        "right");
}

TEST(ScrollBar, BankersRoundingGoesToTheEvenNeighbour) {
    EXPECT_EQ(BankersRound(8.5), 8);
    EXPECT_EQ(BankersRound(25.5), 26);
    EXPECT_EQ(BankersRound(0.5), 0);
    EXPECT_EQ(BankersRound(1.5), 2);
    EXPECT_EQ(BankersRound(2.4999), 2);
    EXPECT_EQ(BankersRound(2.5001), 3);
    EXPECT_EQ(BankersRound(-0.5), 0);
    EXPECT_EQ(BankersRound(-1.5), -2);
}

TEST(ScrollBar, GeometryOfBothKinds) {
    TRecorder c;
    TqxIntScrollBar v = VerticalBar(&c, 100, 10, 5, 0);
    EXPECT_EQ(v.GetBoundsRect(), TqxRect(10, 20, 26, 120));
    EXPECT_EQ(v.GetFirstButtonRect(), TqxRect(11, 20, 26, 36));
    EXPECT_EQ(v.GetSecondButtonRect(), TqxRect(11, 104, 26, 120));
    EXPECT_EQ(v.GetTrackRect(), TqxRect(11, 36, 26, 104));
    TqxIntScrollBar h(&c, TqxIntScrollBar::sbHorizontal);
    for (int i : {0, 1, 2, 3})
        h.SetValue(i, std::array<int, 4>{2, 50, 200, 16}[static_cast<size_t>(i)]);
    h.SetValue(4, 10);
    h.SetValue(5, 5);
    h.SetValue(6, 5);
    EXPECT_EQ(h.GetFirstButtonRect(), TqxRect(2, 51, 18, 66));
    EXPECT_EQ(h.GetSecondButtonRect(), TqxRect(186, 51, 202, 66));
    EXPECT_EQ(h.GetTrackRect(), TqxRect(18, 51, 186, 66));
    // track 168, ratio 1: size 84, at the far end.
    EXPECT_EQ(h.GetThumbRect(), TqxRect(2 + 16 + 84, 51, 2 + 16 + 168, 66));
    EXPECT_EQ(h.GetPageBackRect(), TqxRect(18, 51, 101, 66));
    EXPECT_EQ(h.GetPageForwardRect(), TqxRect(186, 51, 186, 66));
}

TEST(ScrollBar, ThumbSizeAndPlace) {
    TRecorder c;
    struct Case {
        int H, Total, Max, Pos;
        int Top, Size; // Size 0: no thumb
    };
    const Case cases[] = {
        {100, 10, 0, 0, 0, 0},       // nothing to scroll
        {100, 10, 5, 0, 16, 34},     // track 68, half visible
        {100, 10, 5, 5, 50, 34},     //   at the far end
        {100, 1000, 990, 0, 16, 8},  // never under 8
        {100, 5, 5, 2, 16 + 24, 8},  // nothing visible beside the range: 8
        {100, 3, 5, 0, 16, 8},       // negative share: 8
        {99, 10, 5, 0, 16, 34},      // track 67, half of it 33.5 goes to 34
        {101, 10, 5, 0, 16, 34},     // track 69, half of it 34.5 goes to 34
        {100, 8, 4, 1, 16 + 8, 34},  // start 34 / 4 = 8.5 goes to 8
        {100, 8, 4, 3, 16 + 26, 34}, // 102 / 4 = 25.5 goes to 26
        {40, 100, 50, 0, 0, 0},      // 16 x 40: track 8, no room for the thumb
        {41, 100, 50, 0, 16, 8},     // track 9
    };
    for (const Case& k : cases) {
        const TqxIntScrollBar b = VerticalBar(&c, k.H, k.Total, k.Max, k.Pos);
        const TqxRect t = b.GetThumbRect();
        if (k.Size == 0) {
            EXPECT_EQ(t, TqxRect()) << k.H << " " << k.Total << "/" << k.Max;
            EXPECT_EQ(b.GetPageBackRect(), TqxRect());
            EXPECT_EQ(b.GetPageForwardRect(), TqxRect());
        } else {
            EXPECT_EQ(t, TqxRect(11, 20 + k.Top, 26, 20 + k.Top + k.Size))
                << k.H << " " << k.Total << "/" << k.Max << " @" << k.Pos;
        }
    }
}

TEST(ScrollBar, ArrowActsOnReleaseAndIsCancelledByLeaving) {
    TRecorder c;
    TqxIntScrollBar b = VerticalBar(&c, 100, 10, 5, 0);
    EXPECT_TRUE(b.MouseDown(mbLeft, 0, 15, 25));
    EXPECT_EQ(b.FState, TqxIntScrollBar::stFirstButton);
    EXPECT_TRUE(c.Calls.empty());
    EXPECT_FALSE(b.MouseMove(ssLeft, 16, 30)); // still inside
    EXPECT_TRUE(b.MouseUp(mbLeft, 0, 16, 30));
    EXPECT_EQ(c.Calls, (std::vector<std::pair<char, int>>{{'l', -1}}));
    EXPECT_EQ(b.FState, 0);

    c.Calls.clear();
    EXPECT_TRUE(b.MouseDown(mbLeft, 0, 15, 110));
    EXPECT_EQ(b.FState, TqxIntScrollBar::stSecondButton);
    EXPECT_TRUE(b.MouseMove(ssLeft, 60, 110)); // left the button: it pops back
    EXPECT_EQ(b.FState, 0);
    EXPECT_FALSE(b.MouseMove(ssLeft, 15, 110)); // coming back does not re-arm it
    EXPECT_FALSE(b.MouseUp(mbLeft, 0, 15, 110));
    EXPECT_TRUE(c.Calls.empty());
}

TEST(ScrollBar, PageAreasAndThumb) {
    TRecorder c;
    // Thumb at 16 + 17 = 33 .. 67 (track 68, size 34, pos 2.5 of 5 rounded in integers).
    TqxIntScrollBar b = VerticalBar(&c, 100, 10, 5, 2);
    const TqxRect thumb = b.GetThumbRect();
    ASSERT_FALSE(thumb.IsEmpty());
    EXPECT_TRUE(b.MouseDown(mbLeft, 0, 15, 20 + 17)); // page back
    EXPECT_EQ(b.FState, TqxIntScrollBar::stPageBack);
    EXPECT_TRUE(b.MouseUp(mbLeft, 0, 15, 20 + 17));
    EXPECT_TRUE(b.MouseDown(mbLeft, 0, 15, thumb.Bottom + 1)); // page forward
    EXPECT_EQ(b.FState, TqxIntScrollBar::stPageForward);
    EXPECT_TRUE(b.MouseUp(mbLeft, 0, 15, thumb.Bottom + 1));
    EXPECT_EQ(c.Calls, (std::vector<std::pair<char, int>>{{'p', -1}, {'p', +1}}));

    c.Calls.clear();
    EXPECT_TRUE(b.MouseDown(mbLeft, 0, 15, thumb.Top + 5));
    EXPECT_EQ(b.FState, TqxIntScrollBar::stThumb);
    EXPECT_EQ(b.FDragY, 5);
    // room 68 - 34 = 34 pixels for 5 positions: 34 pixels down is the end.
    EXPECT_TRUE(b.MouseMove(ssLeft, 15, 20 + 16 + 5 + 34));
    EXPECT_TRUE(b.MouseMove(ssLeft, 15, 20 + 16 + 5 + 80)); // beyond: not clamped here
    EXPECT_TRUE(b.MouseUp(mbLeft, 0, 15, 0));
    EXPECT_EQ(b.FState, 0);
    EXPECT_EQ(c.Calls, (std::vector<std::pair<char, int>>{{'l', 3}, {'l', 10}}));
}

TEST(ScrollBar, ABarWithoutSizeTakesNothing) {
    TRecorder c;
    TqxIntScrollBar b(&c, TqxIntScrollBar::sbVertical);
    EXPECT_FALSE(b.MouseDown(mbLeft, 0, 0, 0));
    EXPECT_FALSE(b.MouseMove(0, 0, 0));
    EXPECT_FALSE(b.MouseUp(mbLeft, 0, 0, 0));
    // Without a thumb the track takes no press, the arrows still do.
    TqxIntScrollBar n = VerticalBar(&c, 100, 3, 0, 0);
    EXPECT_FALSE(n.MouseDown(mbLeft, 0, 15, 60));
    EXPECT_TRUE(n.MouseDown(mbLeft, 0, 15, 21));
}

TEST_F(MemoTest, BarsAreDrawnWithTrackPatternButtonsAndCorner) {
    const QImage img = Shot();
    // Vertical bar: left 282, top 2, 16 x 181; nothing to scroll, so no thumb.
    EXPECT_EQ(At(img, 282, 50), 0xC0C0C0u);                // inner edge line
    EXPECT_EQ(At(img, 283, 2), 0xFFFFFFu);                 // button bevel
    EXPECT_EQ(At(img, 297, 10), 0x808080u);                // its dark edge
    EXPECT_EQ(At(img, 283 + 4 + 3, 2 + 4 + 2), 0x000000u); // the tip of the up arrow
    for (int y = 18; y < 30; ++y)                          // the track's checkerboard
        EXPECT_EQ(At(img, 290, y), (290 + y) % 2 ? 0xC0C0C0u : 0xFFFFFFu) << y;
    // Horizontal bar: left 2, top 182, 280 x 16.
    EXPECT_EQ(At(img, 100, 182), 0xC0C0C0u);
    EXPECT_EQ(At(img, 2 + 4 + 2, 183 + 4 + 3), 0x000000u); // the tip of the left arrow
    // The corner square.
    EXPECT_EQ(At(img, 290, 190), 0xC0C0C0u);
    EXPECT_EQ(At(img, 282, 183), 0xC0C0C0u);
}

TEST_F(MemoTest, PressedButtonAndPageAreaLook) {
    QStringList text;
    for (int i = 0; i < 100; ++i)
        text << QString::number(i);
    SetText(text);
    Show();
    // The second button of the vertical bar: (283, 167) - (298, 183).
    memo->MouseDown(mbLeft, 0, 290, 175);
    QImage img = Shot();
    EXPECT_EQ(At(img, 283, 167), 0x808080u);
    EXPECT_EQ(At(img, 297, 182), 0x808080u);
    EXPECT_EQ(At(img, 285, 170), 0xC0C0C0u);
    EXPECT_EQ(At(img, 283 + 4 + 1, 167 + 4 + 1 + 2), 0x000000u); // glyph one pixel down-right
    EXPECT_EQ(At(img, 283 + 4, 167 + 4 + 2), 0xC0C0C0u);
    memo->MouseUp(mbLeft, 0, 290, 175);
    EXPECT_EQ(memo->TopLine(), 1);
    img = Shot();
    EXPECT_EQ(At(img, 283, 167), 0xFFFFFFu);

    const TqxRect fwd = memo->VScrollBar()->GetPageForwardRect();
    ASSERT_FALSE(fwd.IsEmpty());
    memo->MouseDown(mbLeft, 0, 290, fwd.Bottom - 2);
    img = Shot();
    EXPECT_EQ(At(img, 290, fwd.Bottom - 2), 0x808080u);
    EXPECT_EQ(At(img, 291, fwd.Bottom - 2), 0x808080u);
    memo->MouseUp(mbLeft, 0, 290, fwd.Bottom - 2);
    EXPECT_EQ(memo->TopLine(), 1 + memo->GetVisibleLimit(1));
    EXPECT_EQ(memo->VScrollBar()->FState, 0);
}
