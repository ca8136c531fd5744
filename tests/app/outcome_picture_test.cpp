// The outcomes drawn on a field picture: a loop's path and round, and the key to the fills.
#include "OutcomePicture.h"
#include "robot_explain.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace OutcomePicture;

QRgb Rgb(TColor c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// One start cell's outcome on the 6 x 6 start-up field.
robot::TCellOutcome OutcomeOf(const robot::TStrings& Program, char16_t Col, int Row) {
    robot::TRobotEngine e;
    e.Prepare(6, 6, Program);
    for (const robot::TCellOutcome& o : robot::AnalyseField(e).Cells)
        if (o.StartCol == Col && o.StartRow == Row)
            return o;
    return {};
}

QImage WhitePicture() {
    QImage img(275, 275, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

bool AnyIn(const QImage& Img, QRect R, QRgb Colour) {
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            if (Img.pixel(x, y) == Colour)
                return true;
    return false;
}

TEST(OutcomePicture, LoopDrawsItsLeadInBlueAndItsRoundAsAClosedLine) {
    // From a4 up to a5, then a5 → b5 → a5 for ever (cell centres: a4 (25, 105), a5 (25, 65),
    // b5 (65, 65)).
    const robot::TCellOutcome o =
        OutcomeOf({u"ВВЕРХ ПОКА СПРАВА СВОБОДНО ВПРАВО ВЛЕВО КОНЕЦ"}, u'a', 4);
    ASSERT_EQ(o.Kind, robot::okLoops);
    QImage img = WhitePicture();
    {
        TCanvas canvas(img);
        DrawOutcomePath(canvas, o, 6);
    }
    const QRgb blue = qRgb(0, 0, 255), cycle = Rgb(clCycleLine), white = qRgb(255, 255, 255);
    EXPECT_EQ(img.pixel(25, 90), blue);  // the lead a4 → a5
    EXPECT_EQ(img.pixel(25, 65), blue);  // its dot where the round starts
    EXPECT_EQ(img.pixel(45, 65), cycle); // the round a5 → b5 and back, 2 pixels wide
    EXPECT_EQ(img.pixel(55, 66), cycle);
    EXPECT_TRUE(AnyIn(img, QRect(16, 56, 2, 18), cycle));   // the ring round a5
    EXPECT_FALSE(AnyIn(img, QRect(65, 70, 20, 60), cycle)); // nothing beyond the round
    EXPECT_EQ(img.pixel(25, 120), white);                   // nor before the start

    // Another outcome draws its whole path in blue and no round.
    const robot::TCellOutcome stops = OutcomeOf(robot::DefaultProgram2013(), u'c', 2);
    ASSERT_EQ(stops.Kind, robot::okStops);
    img = WhitePicture();
    {
        TCanvas canvas(img);
        DrawOutcomePath(canvas, stops, 6);
    }
    EXPECT_EQ(img.pixel(65, 145), blue); // b2 → b3 → b4, ending in b4 (65, 105)
    EXPECT_EQ(img.pixel(65, 105), blue);
    EXPECT_FALSE(AnyIn(img, img.rect(), cycle));
}

TEST(OutcomePicture, LoopInPlaceIsARingOnItsCell) {
    const robot::TCellOutcome o = OutcomeOf({u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"}, u'b', 1);
    ASSERT_EQ(o.Kind, robot::okLoops);
    QImage img = WhitePicture();
    {
        TCanvas canvas(img);
        DrawOutcomePath(canvas, o, 6);
    }
    const QRgb cycle = Rgb(clCycleLine);
    EXPECT_TRUE(AnyIn(img, QRect(56, 216, 2, 18), cycle)); // b1 is centred on (65, 225)
    EXPECT_TRUE(AnyIn(img, QRect(72, 216, 3, 18), cycle));
    EXPECT_FALSE(AnyIn(img, QRect(0, 0, 275, 200), cycle));
}

TEST(OutcomePicture, KeyShowsEachFillWithItsWordAndWrapsWhenNarrow) {
    const QSize one = KeySize(275);
    EXPECT_EQ(one.height(), 16);
    EXPECT_LE(one.width(), 275);
    EXPECT_GT(KeySize(115).height(), 16); // a 2-column field's picture takes more lines
    EXPECT_LE(KeySize(115).width(), 115);

    QImage img(300, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TCanvas canvas(img);
        DrawKey(canvas, 5, 10, 275);
    }
    // Four swatches in one line, in the order of the words, each outlined in black.
    const std::vector<QRgb> fills = {Rgb(clBreaksCell), Rgb(clStopsCell), Rgb(clLoopsCell),
                                     Rgb(clErrorCell)};
    std::vector<QRgb> swatches; // the fill colours met from left to right
    for (int x = 0; x < 300; ++x) {
        const QRgb c = img.pixel(x, 18);
        if (std::find(fills.begin(), fills.end(), c) != fills.end() &&
            (swatches.empty() || swatches.back() != c))
            swatches.push_back(c);
    }
    EXPECT_EQ(swatches, fills);
    EXPECT_EQ(img.pixel(5, 18), qRgb(0, 0, 0)); // the first swatch's outline
    EXPECT_TRUE(AnyIn(img, QRect(0, 0, 300, 10), qRgb(255, 255, 255)));
}

} // namespace
