// The canvas's drawing conventions, read back pixel by pixel.
#include "Canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

using TPixels = std::set<std::pair<int, int>>;

// Draws on small pictures with TCanvas and compares the exact set of pixels of one colour with a
// set worked out by hand, so a missing pixel fails a test as surely as an extra one. The fixture
// supplies a white 60 x 60 picture, PixelsOf reads it back and Box builds the expected rectangles.
// Later tests compare two whole pictures instead: a dense one with a plain one enlarged, and one
// drawn through a QPainter with one drawn straight on the image. Coordinates given to the canvas
// are mostly exclusive at the right and bottom, while Box includes both ends.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : Image(60, 60, QImage::Format_RGB32) { Image.fill(Qt::white); }

    // Every pixel of the given colour ($00BBGGRR).
    TPixels PixelsOf(TColor c) const {
        // The conversion swaps red and blue and yields an opaque colour; pixel() on an RGB32 image
        // also reports full alpha, so whole values can be compared.
        const QRgb rgb = TColorToQColor(c).rgb();
        TPixels r;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Image.pixel(x, y) == rgb)
                    r.insert({x, y});
        return r;
    }
    // The 40 x 40 square from 5 is Box(5, 5, 44, 44). A right or bottom edge before its opposite
    // gives an empty set.
    static TPixels Box(int l, int t, int r, int b) { // inclusive
        TPixels p;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                p.insert({x, y});
        return p;
    }

    // GoogleTest builds a new fixture for each test, so the picture starts white; a test that
    // draws several times refills it itself.
    QImage Image;
};

// From 10 to 14 the line paints 10 to 13, in whichever direction it runs, and a line of no length
// paints nothing. The pen still moves to the end point, so a following LineTo begins with the
// pixel left out here.
TEST_F(CanvasTest, LinesStopBeforeTheirEndPoint) {
    struct TCase {
        int X0, Y0, X1, Y1;
        TPixels Expected;
    };
    const std::vector<TCase> cases = {
        {10, 10, 14, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {10, 14, 10, 10, {{10, 14}, {10, 13}, {10, 12}, {10, 11}}},
        {10, 10, 13, 13, {{10, 10}, {11, 11}, {12, 12}}},
        {10, 10, 10, 10, {}},
    };
    for (const TCase& c : cases) {
        // The cases share one image, so the previous line has to be wiped first.
        Image.fill(Qt::white);
        TCanvas canvas(Image);
        canvas.MoveTo(c.X0, c.Y0);
        canvas.LineTo(c.X1, c.Y1);
        EXPECT_EQ(PixelsOf(clBlack), c.Expected)
            << c.X0 << "," << c.Y0 << "->" << c.X1 << "," << c.Y1;
        EXPECT_EQ(canvas.PenPos(), QPoint(c.X1, c.Y1));
    }
}

// The walk from 5 to 44 ends at pixel 43. A width of 3 adds one pixel on every side, which gives
// rows 4 to 44 and columns 44 to 46.
TEST_F(CanvasTest, WidePenCoversItsWidthAroundTheLine) {
    TCanvas canvas(Image);
    canvas.Pen = {clBlack, 3, psSolid};
    canvas.MoveTo(45, 5);
    canvas.LineTo(45, 44);
    EXPECT_EQ(PixelsOf(clBlack), Box(44, 4, 46, 44));
}

// Dots are counted from the start of the line: steps 0, 2, 4 and 6 take the pen colour, and the
// steps between them take the brush colour or nothing.
TEST_F(CanvasTest, DottedPenPaintsEveryOtherPixelAndFillsGapsWithTheBrush) {
    {
        TCanvas canvas(Image);
        canvas.Pen = {clBlack, 1, psDot};
        canvas.Brush = {clYellow, bsSolid};
        canvas.MoveTo(0, 0);
        canvas.LineTo(8, 0);
    }
    EXPECT_EQ(PixelsOf(clBlack), TPixels({{0, 0}, {2, 0}, {4, 0}, {6, 0}}));
    EXPECT_EQ(PixelsOf(clYellow), TPixels({{1, 0}, {3, 0}, {5, 0}, {7, 0}}));

    // On a red ground an untouched gap can be told from one painted white.
    Image.fill(Qt::red);
    {
        TCanvas canvas(Image);
        canvas.Pen = {clBlack, 1, psDot};
        canvas.Brush.Style = bsClear;
        canvas.MoveTo(0, 0);
        canvas.LineTo(4, 0);
    }
    EXPECT_EQ(PixelsOf(clBlack), TPixels({{0, 0}, {2, 0}}));
    EXPECT_EQ(PixelsOf(clRed).count({1, 0}), 1u) << "gaps stay untouched with a clear brush";
}

// With a right edge of 46 an outline would run along column 45. Without a pen that column stays
// blank, while the left column 5 is filled, so the fill is 5 to 44.
TEST_F(CanvasTest, RectangleWithoutPenFillsUpToTwoBeforeRightAndBottom) {
    TCanvas canvas(Image);
    canvas.Brush = {clLime, bsSolid};
    canvas.Pen.Style = psClear;
    canvas.Rectangle(5, 5, 46, 46);
    EXPECT_EQ(PixelsOf(clLime), Box(5, 5, 44, 44)) << "exactly 40 x 40";
}

TEST_F(CanvasTest, RectangleOutlineRunsAlongLeftToRightMinusOne) {
    TCanvas canvas(Image);
    canvas.Brush = {clYellow, bsSolid};
    canvas.Pen = {clBlack, 1, psSolid};
    canvas.Rectangle(10, 10, 20, 15);
    // The expected outline is the full box less its inside, which leaves a ring one pixel wide
    // with its corners.
    TPixels outline = Box(10, 10, 19, 14);
    for (const auto& p : Box(11, 11, 18, 13))
        outline.erase(p);
    EXPECT_EQ(PixelsOf(clBlack), outline);
    EXPECT_EQ(PixelsOf(clYellow), Box(11, 11, 18, 13));

    Image.fill(Qt::white);
    canvas.Pen = {clBlack, 3, psSolid};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(5, 5, 45, 45);
    const TPixels black = PixelsOf(clBlack);
    // The outline's middle runs along columns 5 and 44, so three pixels of pen cover 4 to 6 and 43
    // to 45. The sum reaches 3 only if all three pixels are black; the next one is 0 only if none
    // is.
    EXPECT_EQ(black.count({4, 20}) + black.count({6, 20}) + black.count({45, 20}), 3u);
    EXPECT_EQ(black.count({7, 20}) + black.count({42, 20}) + black.count({46, 20}), 0u);
    EXPECT_EQ(PixelsOf(clWhite).count({20, 20}), 1u) << "a clear brush leaves the inside";
}

TEST_F(CanvasTest, EllipseStaysInsideItsBoxWithPenRimAndBrushFill) {
    TCanvas canvas(Image);
    canvas.Pen = {clWhite, 1, psSolid};
    canvas.Brush = {clRed, bsSolid};
    // The ground must differ from the white pen, or PixelsOf(clWhite) would return the background
    // along with the rim.
    Image.fill(Qt::green);
    canvas.Ellipse(17, 17, 34, 34);
    const TPixels red = PixelsOf(clRed), rim = PixelsOf(clWhite);
    EXPECT_EQ(red.count({25, 25}), 1u);
    EXPECT_FALSE(rim.empty());
    for (const auto& p : rim) {
        EXPECT_GE(p.first, 17);
        EXPECT_LE(p.first, 33);
        EXPECT_GE(p.second, 17);
        EXPECT_LE(p.second, 33);
    }
    // The box 17 to 34 holds pixels 17 to 33, whose middle is 25; the rim has to touch all four
    // sides there.
    EXPECT_EQ(rim.count({25, 17}) + rim.count({25, 33}) + rim.count({17, 25}) + rim.count({33, 25}),
              4u);
}

TEST_F(CanvasTest, TextHasAnOpaqueBackgroundOnlyWithASolidBrush) {
    Image.fill(Qt::green);
    {
        TCanvas canvas(Image);
        canvas.Font.setPixelSize(14);
        canvas.Brush = {clWhite, bsSolid};
        canvas.FontColor = clBlack;
        canvas.TextOut(10, 10, QStringLiteral("A"));
        canvas.Brush.Style = bsClear;
        canvas.TextOut(30, 30, QStringLiteral("A"));
    }
    EXPECT_EQ(Image.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu) << "box corner filled";
    EXPECT_EQ(Image.pixel(30, 30) & 0xFFFFFF, 0x00FF00u) << "transparent";
    bool dark = false;
    // Pure green has a qGray of 127, so the limit of 100 is passed by the dark strokes of the
    // letter and not by the bare ground.
    for (int y = 30; y < 48; ++y)
        for (int x = 30; x < 42; ++x)
            dark = dark || qGray(Image.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

// On an image of two device pixels per pixel, solid lines, outlines and fills are the picture
// at one device pixel per pixel, enlarged; a dotted line alternates device pixel by device
// pixel, in each direction from its start, across the two device pixels of its width.
TEST(CanvasScaleTest, DensePictureKeepsPlacesAndWidthsAndDotsByDevicePixel) {
    // Both pictures get the same calls with the same coordinates; the canvas has to take the scale
    // from the image.
    auto draw = [](QImage& img) {
        img.fill(Qt::white);
        TCanvas c(img);
        c.Pen = {clBlack, 3, psSolid};
        c.Brush = {clLime, bsSolid};
        c.Rectangle(4, 4, 20, 14);
        c.MoveTo(25, 3);
        c.LineTo(25, 20);
        c.MoveTo(30, 18);
        c.LineTo(36, 12); // a diagonal
        c.Pen = {clBlack, 1, psSolid};
        c.MoveTo(2, 22);
        c.LineTo(38, 22);
        c.Pen.Style = psClear;
        c.Rectangle(6, 24, 12, 30);
    };
    QImage plain(40, 32, QImage::Format_RGB32), dense(80, 64, QImage::Format_RGB32);
    // The 80 x 64 device pixels now stand for 40 x 32 pixels, the size of the plain picture.
    dense.setDevicePixelRatio(2);
    draw(plain);
    draw(dense);
    // scaled() uses the fast transformation by default, so pixels are repeated and no blended
    // colours arise.
    EXPECT_EQ(dense, plain.scaled(80, 64)) << "every pixel two by two device pixels";

    struct TCase {
        int X0, Y0, X1, Y1;
        int First, Last, Step; // device pixels along the line, in walking order
    };
    // A line from 2 to 9 covers pixels 2 to 8, which are device pixels 4 to 17. Walked from 9 to 2
    // it covers 9 down to 3, device pixels 19 down to 6. Both make 14 steps.
    for (const TCase& l : std::vector<TCase>{{2, 5, 9, 5, 4, 17, 1},
                                             {9, 5, 2, 5, 19, 6, -1},
                                             {5, 2, 5, 9, 4, 17, 1},
                                             {5, 9, 5, 2, 19, 6, -1}}) {
        QImage img(40, 40, QImage::Format_RGB32);
        img.setDevicePixelRatio(2);
        img.fill(Qt::red);
        {
            TCanvas c(img);
            c.Pen = {clBlack, 1, psDot};
            c.Brush = {clWhite, bsSolid};
            c.MoveTo(l.X0, l.Y0);
            c.LineTo(l.X1, l.Y1);
        }
        const bool across = l.Y0 == l.Y1;
        int painted = 0;
        // The end test is an inequality with the step added, so that the loop includes Last
        // whether it counts up or down.
        for (int d = l.First, i = 0; d != l.Last + l.Step; d += l.Step, ++i)
            for (int side : {10, 11}) {
                // The line lies at 5 across its direction, hence device pixels 10 and 11; both
                // must show the same dot.
                const QRgb px = (across ? img.pixel(d, side) : img.pixel(side, d)) & 0xFFFFFF;
                EXPECT_EQ(px, i % 2 == 0 ? 0x000000u : 0xFFFFFFu)
                    << l.X0 << "," << l.Y0 << " " << d;
                ++painted;
            }
        int total = 0;
        // With 14 steps and two sides, 28 pixels are expected to differ from the red ground.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                total += (img.pixel(x, y) & 0xFFFFFF) != 0xFF0000;
        EXPECT_EQ(total, painted) << "nothing beyond the line's own pixels";
    }
}

// Every primitive once, on whatever canvas it is given.
void DrawScene(TCanvas& Canvas) {
    // Order matters in this scene: the pen, the brush and the pen position carry over from one
    // call to the next.
    Canvas.Pen = {clBlack, 1, psDot};
    Canvas.Brush = {clYellow, bsSolid};
    Canvas.MoveTo(3, 50);
    Canvas.LineTo(3, 2); // upwards: the dots count from the start
    Canvas.LineTo(40, 2);
    Canvas.Brush.Style = bsClear;
    Canvas.LineTo(40, 20);
    Canvas.LineTo(20, 30); // slanted
    Canvas.Pen = {clBlue, 3, psSolid};
    Canvas.MoveTo(50, 55);
    Canvas.LineTo(50, 40);
    Canvas.Brush = {clLime, bsSolid};
    Canvas.Pen.Style = psClear;
    Canvas.Rectangle(10, 35, 21, 46);
    Canvas.Pen = {clRed, 1, psSolid};
    Canvas.Rectangle(25, 35, 31, 41);
    Canvas.Ellipse(5, 5, 15, 15);
    Canvas.FillRect(55, 0, 58, 3);
}

TEST_F(CanvasTest, PainterCanvasDrawsWhatTheImageCanvasDraws) {
    // The copy is taken before anything is drawn; QImage detaches on writing, so the two pictures
    // then change separately.
    QImage other = Image;
    {
        TCanvas canvas(Image);
        DrawScene(canvas);
    }
    {
        // The painter is declared first, so the canvas is destroyed while the painter still
        // exists, and both are gone before the pictures are compared.
        QPainter painter(&other);
        TCanvas canvas(painter);
        DrawScene(canvas);
    }
    EXPECT_EQ(other, Image);
    // The line starts at row 50 and goes up, so 50 and 48 are dots and 49 is a gap.
    EXPECT_EQ(PixelsOf(clBlack).count({3, 50}) + PixelsOf(clBlack).count({3, 48}), 2u);
    EXPECT_EQ(PixelsOf(clYellow).count({3, 49}), 1u);
}

TEST_F(CanvasTest, PainterGetsItsStateBackAndClipsNest) {
    QPainter painter(&Image);
    painter.setPen(Qt::red);
    {
        TCanvas canvas(painter);
        canvas.IntersectClipRect(10, 10, 30, 30);
        // Clips intersect: columns 10 to 29 and 20 to 59 leave 20 to 29, and the rows stay 10 to
        // 29.
        canvas.IntersectClipRect(20, 0, 60, 60);
        canvas.Brush = {clBlack, bsSolid};
        canvas.FillRect(0, 0, 60, 60);
        // This undoes the second clip alone. The first still holds, so the blue fill of 0 to 14
        // shows from 10 to 14.
        canvas.RestoreClip();
        canvas.Brush.Color = clBlue;
        canvas.FillRect(0, 0, 15, 15);
        canvas.Pen = {clLime, 1, psSolid};
        canvas.IntersectClipRect(0, 0, 1, 1); // left open: the canvas closes it
    }
    EXPECT_EQ(PixelsOf(clBlack), Box(20, 10, 29, 29));
    EXPECT_EQ(PixelsOf(clBlue), Box(10, 10, 14, 14));
    // The painter's own pen has to survive the canvas's lime one, and the clips still open must be
    // gone as well.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_FALSE(painter.hasClipping());
}

// The red pixel of the tile is at (1, 0), so from the picture's origin red falls on odd columns
// and even rows. Tiling from the corner of the rectangle would put it at (4, 3) and (6, 3)
// instead.
TEST_F(CanvasTest, BitmapBrushIsTiledFromTheOrigin) {
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(TColorToQColor(clWhite));
    tile.setPixel(1, 0, TColorToQColor(clRed).rgb());
    TCanvas canvas(Image);
    canvas.Brush = {clBlack, bsSolid, &tile};
    canvas.FillRect(3, 3, 8, 5);
    EXPECT_EQ(PixelsOf(clRed), TPixels({{3, 4}, {5, 4}, {7, 4}}));
    EXPECT_EQ(PixelsOf(clBlack), TPixels()) << "the bitmap, not the colour";
}

TEST(ColorTest, TColorIsBlueGreenRed) {
    EXPECT_EQ(TColorToQColor(clLime), QColor(0, 255, 0));
    EXPECT_EQ(TColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(TColorToQColor(clBlue), QColor(0, 0, 255));
    // From the high byte down the value holds blue $12, green $34 and red $56.
    EXPECT_EQ(TColorToQColor(0x00123456), QColor(0x56, 0x34, 0x12));
}

} // namespace
