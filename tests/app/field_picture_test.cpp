// The field picture read back from the window's bitmap.
#include "Canvas.h"
#include "window_fixture.h"

namespace {

bool HasDark(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

// The window's picture of the task as it is, with these cells marked as a solve run marks them.
class FieldPictureTest : public WindowTest {
protected:
    void DrawMarked(const robot::TStrings& Results) {
        TCanvas canvas(*F().FieldBitmap);
        const TTaskModel& t = F().Task;
        const FieldPicture::TFieldState state{t.W(),      t.H(),         &Results,
                                              t.Is2013(), t.TargetCol(), t.TargetRow()};
        FieldPicture::Compose(canvas, F().FieldPictureSize(), state, t.Walls());
    }
};

TEST_F(WindowTest, StartUpPictureShowsGridWallsLabelsAndTarget) {
    const QImage& img = *F().FieldBitmap;
    // Vertical walls on x = 45 for a2/b2, a3/b3, a4/b4 (rows 4, 3 and 2 from the top) and on
    // x = 165 for d/e in rows 6, 4 and 2; the 3-pixel pen covers x - 1 .. x + 1.
    struct TSegment {
        int X, Y;
    };
    for (const TSegment& s : std::vector<TSegment>{
             {45, 85}, {45, 124}, {45, 125}, {45, 204}, {165, 5}, {165, 44}, {165, 85}, {165, 204}})
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(Pixel(s.X + dx, s.Y), Black) << s.X + dx << "," << s.Y;
    // No wall on x = 45 in the top two rows: the dotted grid, black and white by turns.
    EXPECT_EQ(Pixel(45, 25), Black);
    EXPECT_EQ(Pixel(45, 26), White);
    EXPECT_EQ(Pixel(44, 25), White);
    // The horizontal wall b5/b4 on y = 85 under b5.
    for (int dy = -1; dy <= 1; ++dy)
        EXPECT_EQ(Pixel(60, 85 + dy), Black);
    EXPECT_EQ(Pixel(100, 84), White);
    // The thick border: 3 pixels on the outline 5 .. 244.
    for (int x : {4, 5, 6, 243, 244, 245})
        EXPECT_EQ(Pixel(x, 120), Black) << x;
    EXPECT_EQ(Pixel(3, 120), White);
    EXPECT_EQ(Pixel(246, 120), White);
    // The target: a red disc with a white rim centred on (25, 25).
    EXPECT_EQ(Pixel(25, 25), Red);
    EXPECT_EQ(Pixel(20, 30), Red);
    EXPECT_EQ(Pixel(25, 34), White);
    // Row labels 1 .. 6 at x = 255 from the top, column labels A .. F at y = 250.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(HasDark(img, QRect(255, 40 * (k - 1) + 15, 15, 20))) << "row label " << k;
        EXPECT_TRUE(HasDark(img, QRect(40 * (k - 1) + 20, 250, 15, 20))) << "column label " << k;
    }
    EXPECT_FALSE(HasDark(img, QRect(250, 250, 25, 25)));
}

TEST_F(WindowTest, BitmapSizeFollowsTheField) {
    F().WidthBox->SetValue(2);
    F().HeightBox->SetValue(2);
    EXPECT_EQ(F().FieldBitmap->size(), QSize(115, 115));
    EXPECT_EQ(F().Field->size(), QSize(115, 115));
    F().WidthBox->SetValue(9);
    F().HeightBox->SetValue(9);
    EXPECT_EQ(F().FieldBitmap->size(), QSize(395, 395));
    EXPECT_EQ(F().Field->size(), QSize(395, 395));
}

TEST_F(FieldPictureTest, MarkedCellIsAFortyPixelLimeSquareUnderTheGrid) {
    DrawMarked({u"c3", u"a6"});
    // c3: top-left grid crossing (85, 125).
    EXPECT_EQ(Pixel(86, 126), Lime);
    EXPECT_EQ(Pixel(124, 164), Lime);
    EXPECT_EQ(Pixel(84, 140), White) << "left of the square";
    EXPECT_EQ(Pixel(100, 166), White) << "below the square, past the next grid line";
    // The dotted grid lies over the square: black dots, white gaps.
    EXPECT_EQ(Pixel(85, 125), Black);
    EXPECT_EQ(Pixel(85, 126), White);
    EXPECT_EQ(Pixel(125, 145), Black);
    EXPECT_EQ(Pixel(125, 146), White);
    // The target on a marked cell: lime, then the white rim, then the red disc.
    std::vector<QRgb> column;
    for (int y = 10; y <= 25; ++y)
        if (column.empty() || column.back() != Pixel(25, y))
            column.push_back(Pixel(25, y));
    EXPECT_EQ(column, std::vector<QRgb>({Lime, White, Red}));
}

TEST_F(FieldPictureTest, On2011PagePathsAreBlueAndLaterSquaresCoverThem) {
    SelectPage(F().Page2011);
    // b2 -> b3 -> c3, then an entry for b3 alone: its square covers the first path inside b3,
    // and it gets a dot of its own.
    DrawMarked({u"b2b3c3", u"b3"});
    EXPECT_EQ(Pixel(65, 175), Blue) << "path inside b2";
    EXPECT_EQ(Pixel(65, 150), Lime) << "path inside b3 is covered";
    EXPECT_EQ(Pixel(95, 145), Blue) << "path inside c3 (not marked)";
    EXPECT_EQ(Pixel(105, 145), Blue) << "dot at the path's end, c3";
    EXPECT_EQ(Pixel(108, 145), Blue);
    EXPECT_EQ(Pixel(65, 145), Blue) << "dot of the b3 entry";
    EXPECT_EQ(Pixel(75, 150), Lime);
    EXPECT_EQ(Pixel(85, 145), Black) << "the wall-free grid still shows over the path";
    EXPECT_NE(Pixel(25, 25), Red) << "no target marker";

    // On the 2013 page the same entries show squares only.
    SelectPage(F().Page2013);
    DrawMarked({u"b2b3c3"});
    EXPECT_EQ(Pixel(65, 175), Lime);
    EXPECT_EQ(Pixel(105, 145), White);
}

TEST_F(WindowTest, RedrawDeletesWallsOutsideTheField) {
    F().WidthBox->SetValue(8);
    Click(282, 160); // the line between g3 and h3
    ASSERT_TRUE(F().Task.WallTexts().contains(QStringLiteral("g3h3")));
    F().WidthBox->SetText(QStringLiteral("5"));
    EXPECT_EQ(F().FieldBitmap->width(), 235);
    EXPECT_FALSE(F().Task.WallTexts().contains(QStringLiteral("g3h3")));
    EXPECT_EQ(F().Task.WallTexts(),
              QStringList({"a2b2", "a3b3", "a4b4", "b5b4", "d6e6", "d4e4", "d2e2"}));
}
