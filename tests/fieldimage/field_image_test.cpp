// The field read from pictures of our second drawing: every style read exactly, a seeded
// sweep over all styles at once, doubtful sides, marks and grids reported with their place,
// and pictures without a field or not pictures at all refused with a message.
#include "field_drawing.h"
#include "robot_image_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <sstream>

using namespace robot::fieldimage;
using namespace robot::fieldimage::testing;

namespace {

// The reading in one line, for comparing and for failure messages.
std::string Summary(const TFieldReading& r) {
    // A refusal is turned into text as well, so tests compare errors and readings with the same
    // string equality.
    if (!r.Found)
        return "error: " + r.Error;
    std::ostringstream s;
    s << r.W << "x" << r.H << " walls";
    for (const auto& w : r.Walls)
        s << " " << w;
    s << " target " << (r.Target.empty() ? "none" : r.Target);
    // Each doubt follows a " | ", and Expected never writes that separator. Equality with Expected
    // therefore also asserts that there are no doubts, and RandomPhotosReadExactlyOrWithADoubt
    // searches for the separator. Notes are left out here, so a test that cares about them must
    // check them itself.
    for (const auto& d : r.Doubts)
        s << " | " << DoubtKindName(d.What) << " " << d.Where << ": " << d.Why;
    return s.str();
}

// What the style shows, as the reader should give it: walls in run order of their cells.
std::string Expected(const TFieldStyle& s) {
    // The list is rebuilt from the grid instead of copied from the style, which gives it the
    // reader's order: column by column, rows upwards from 1 at the bottom. StartUpWalls lists
    // d6e6, d4e4, d2e2 and comes out as d2e2, d4e4, d6e6. A side recorded twice appears once.
    std::vector<std::string> walls;
    for (int c = 0; c < s.W; ++c)
        for (int row = 1; row <= s.H; ++row) {
            const std::string cell = std::string(1, char('a' + c)) + std::to_string(row);
            const std::string right = std::string(1, char('a' + c + 1)) + std::to_string(row);
            const std::string up = std::string(1, char('a' + c)) + std::to_string(row + 1);
            // A style may name the two cells of a wall in either order. The output has one
            // spelling: left cell first for an upright side, upper cell first for a level one, so
            // "c2c3" is expected back as "c3c2".
            auto has = [&](const std::string& a, const std::string& b) {
                return std::find(s.Walls.begin(), s.Walls.end(), a + b) != s.Walls.end() ||
                       std::find(s.Walls.begin(), s.Walls.end(), b + a) != s.Walls.end();
            };
            // The last column has no right neighbour and the top row no upper one: the frame is
            // not reported as walls. A record that names no inner side is dropped here without a
            // message.
            if (c + 1 < s.W && has(cell, right))
                walls.push_back(cell + right);
            if (row < s.H && has(up, cell))
                walls.push_back(up + cell);
        }
    std::ostringstream o;
    o << s.W << "x" << s.H << " walls";
    for (const auto& w : walls)
        o << " " << w;
    // TargetCell has a value even when no mark is drawn, so the mark kind decides whether a target
    // is expected.
    o << " target " << (s.Target == TTargetMark::tmNone ? "none" : s.TargetCell);
    return o.str();
}

// Goes through an encoded file, not bare pixels, so a mismatch can come from the decoder as well
// as from the field reader.
std::string Read(const TFieldStyle& s) {
    return Summary(ReadFieldImage(DrawField(s)));
}

TFieldStyle Style(int W, int H, std::vector<std::string> walls) {
    TFieldStyle s;
    s.W = W;
    s.H = H;
    s.Walls = std::move(walls);
    return s;
}

const std::vector<std::string> StartUpWalls = {"a2b2", "a3b3", "a4b4", "b5b4",
                                               "d6e6", "d4e4", "d2e2"};

TEST(FieldImage, EachStyleReadsExactly) {
    struct TCase {
        const char* What;
        TFieldStyle Style;
    };
    // Every case starts from a fresh copy of the same field and changes only what its name says,
    // so a failing case points at that one property.
    auto with = [](auto change) {
        TFieldStyle s = Style(6, 6, StartUpWalls);
        s.Target = TTargetMark::tmGrey;
        s.TargetCell = "c4";
        change(s);
        return s;
    };
    const std::vector<TCase> cases = {
        {"solid black grid, grey cell", with([](TFieldStyle&) {})},
        {"dotted light grey grid", with([](TFieldStyle& s) {
             s.Dotted = true;
             s.GridGrey = 200;
         })},
        {"2 px walls on a 20 px cell at 0.75", with([](TFieldStyle& s) {
             s.Cell = 20;
             s.Scale = 0.75;
             s.WallWidth = s.BorderWidth = 2;
         })},
        {"8 px walls on a 60 px cell at 2x", with([](TFieldStyle& s) {
             // The other end of the range: 120 px cells, 16 px walls and 2 px grid lines.
             s.Cell = 60;
             s.Scale = 2;
             s.WallWidth = s.BorderWidth = 8;
         })},
        {"coloured cell", with([](TFieldStyle& s) { s.Target = TTargetMark::tmColour; })},
        {"disc", with([](TFieldStyle& s) { s.Target = TTargetMark::tmDisc; })},
        {"dot", with([](TFieldStyle& s) { s.Target = TTargetMark::tmDot; })},
        {"no target", with([](TFieldStyle& s) { s.Target = TTargetMark::tmNone; })},
        {"labels, rows from the bottom", with([](TFieldStyle& s) { s.Labels = true; })},
        {"labels, rows from the top",
         with([](TFieldStyle& s) { s.Labels = s.LabelsTopDown = true; })},
        {"page text around", with([](TFieldStyle& s) { s.PageText = s.Labels = true; })},
        {"blurred JPEG of quality 50", with([](TFieldStyle& s) {
             s.Blur = 0.8;
             s.JpegQuality = 50;
             s.Dotted = true;
             s.GridGrey = 120;
         })},
        {"2 x 2 without walls",
         [] {
             // Built without the helper, because the start-up walls and the target c4 would not
             // fit in two columns. Two by two is the smallest grid the reader accepts.
             TFieldStyle s = Style(2, 2, {});
             s.Target = TTargetMark::tmDisc;
             s.TargetCell = "b1";
             return s;
         }()},
        {"9 x 9 with a wall on every side of one cell",
         [] {
             TFieldStyle s = Style(9, 9, {"e5f5", "d5e5", "e6e5", "e5e4"});
             s.Dotted = true;
             return s;
         }()},
        {"9 x 2, walls along a whole line",
         [] {
             // The nine walls join into one thick line from frame to frame. It has to be read as
             // nine sides of a 9x2 field, not as the border between two separate fields.
             return Style(9, 2,
                          {"a2a1", "b2b1", "c2c1", "d2d1", "e2e1", "f2f1", "g2g1", "h2h1", "i2i1"});
         }()},
    };
    // EXPECT lets the remaining cases run after a mismatch, so one run shows every style that
    // fails.
    for (const TCase& c : cases)
        EXPECT_EQ(Read(c.Style), Expected(c.Style)) << c.What;
}

// For tests that hold the pixels already or need read options, which Read cannot pass on. A jpeg
// of 0 encodes as PNG.
std::string ReadPicture(const TImage& image, int jpeg, const TReadOptions& options = {}) {
    return Summary(ReadFieldImage(EncodeImage(image, jpeg), options));
}

// Phone photos and scans: turned, in keystone, blurred, with noise, tinted, inverted, frames of
// any colour and width, walls against a heavier frame, a robot drawn beside the target.
TEST(FieldImage, PhotosAndScansReadExactly) {
    struct TCase {
        const char* What;
        TFieldStyle Style;
    };
    auto with = [](auto change) {
        TFieldStyle s = Style(6, 8, {"a2b2", "b5b4", "c7d7", "e3e2", "f8f7", "d5e5"});
        s.Target = TTargetMark::tmGrey;
        s.TargetCell = "c4";
        s.Cell = 36;
        change(s);
        return s;
    };
    const std::vector<TCase> cases = {
        {"turned 1.5 degrees", with([](TFieldStyle& s) { s.Rotation = 1.5; })},
        {"turned 0.7 degrees", with([](TFieldStyle& s) { s.Rotation = 0.7; })},
        {"turned -5 degrees", with([](TFieldStyle& s) { s.Rotation = -5; })},
        {"turned 5 degrees, dotted grey grid", with([](TFieldStyle& s) {
             s.Rotation = 5;
             s.Dotted = true;
             s.GridGrey = 150;
         })},
        {"8 % keystone", with([](TFieldStyle& s) { s.Keystone = 0.08; })},
        {"phone photo: keystone, turn, blur, noise, tint, JPEG 70", with([](TFieldStyle& s) {
             s.Keystone = 0.06;
             s.Rotation = -2.5;
             s.Blur = 0.9;
             s.Noise = 6;
             s.Tint = {235, 225, 200};
             s.JpegQuality = 70;
         })},
        {"300-dpi scan turned 0.5 degrees", with([](TFieldStyle& s) {
             // The row count grows from the 8 of the base style to 9, and the base walls still lie
             // inside. Cells of 36 at this scale are 90 px wide.
             s.W = 6;
             s.H = 9;
             s.Scale = 2.5;
             s.Rotation = 0.5;
             s.Labels = s.PageText = true;
             s.JpegQuality = 85;
         })},
        {"light grey frame", with([](TFieldStyle& s) {
             // The grid is black by default, which would be darker than this frame. It is raised
             // to 215 so that the walls stay the darker lines.
             s.Ink = {170, 170, 170};
             s.GridGrey = 215;
         })},
        {"dark grey frame, dotted grid", with([](TFieldStyle& s) {
             s.Ink = {80, 80, 80};
             s.Dotted = true;
             s.GridGrey = 160;
         })},
        {"blue frame and walls", with([](TFieldStyle& s) {
             s.Ink = {30, 60, 200};
             s.Target = TTargetMark::tmDisc;
         })},
        {"inverted page", with([](TFieldStyle& s) {
             s.Inverted = true;
             s.Rotation = 1;
         })},
        {"frame 10, walls 3, grid 1.2", with([](TFieldStyle& s) {
             // The walls are less than a third of the frame's width but 2.5 times the grid's, so a
             // side has to be judged against the grid lines; measured against the frame it would
             // look thin.
             s.BorderWidth = 10;
             s.WallWidth = 3;
             s.GridWidth = 1.2;
         })},
        {"frame 12, walls 2, grid 1, turned", with([](TFieldStyle& s) {
             s.BorderWidth = 12;
             s.WallWidth = 2.2;
             s.Rotation = -1.2;
         })},
    };
    for (const TCase& c : cases) {
        const std::string got = ReadPicture(RenderField(c.Style), c.Style.JpegQuality);
        EXPECT_EQ(got, Expected(c.Style)) << c.What << "\n  read " << got;
    }
}

// A robot drawn in a cell is a note, not the target, when a cell is shaded as well; every side
// a wall is read so, with a doubt.
TEST(FieldImage, RobotFiguresAndAllWallFields) {
    TFieldStyle robot = Style(5, 5, {"a1b1", "c3d3"});
    robot.Target = TTargetMark::tmGrey;
    robot.TargetCell = "d2";
    robot.RobotCell = "b4";
    const TFieldReading r = ReadFieldImage(DrawField(robot));
    // Expected knows nothing of RobotCell, so this equality also says that the figure in b4 raises
    // no doubt and does not take the target from d2.
    EXPECT_EQ(Summary(r), Expected(robot));
    EXPECT_EQ(r.Notes, std::vector<std::string>{"в клетке b4 нарисована фигура (робот?); целью "
                                                "взята закрашенная клетка d2"});

    // All 12 inner sides of a 3x3 field: 6 upright and 6 level. No thin line is left inside the
    // frame to compare the thick ones with.
    std::vector<std::string> all;
    for (int c = 0; c < 3; ++c)
        for (int row = 1; row <= 3; ++row) {
            const std::string cell = std::string(1, char('a' + c)) + std::to_string(row);
            if (c < 2)
                all.push_back(cell + std::string(1, char('a' + c + 1)) + std::to_string(row));
            if (row < 3)
                all.push_back(std::string(1, char('a' + c)) + std::to_string(row + 1) + cell);
        }
    TFieldStyle walls = Style(3, 3, all);
    const std::string got = Read(walls);
    // Only the beginning is compared, because the doubt about the grid follows the walls and
    // target. The next check looks for that doubt by its kind and first words.
    EXPECT_EQ(got.substr(0, Expected(walls).size()), Expected(walls));
    EXPECT_NE(got.find("| grid все стороны клеток:"), std::string::npos) << got;
}

// Two fields on one page: the larger is read with a doubt naming the other; --field picks.
TEST(FieldImage, TwoFieldsOnOnePage) {
    TFieldStyle big = Style(6, 6, {"a2b2", "c4c3"});
    big.Target = TTargetMark::tmGrey;
    big.TargetCell = "e5";
    TFieldStyle small = Style(4, 3, {"b1c1"});
    small.Cell = 30;
    small.Target = TTargetMark::tmDisc;
    small.TargetCell = "a3";
    // The small field is passed first and so stands on the left. Choosing the big one by default
    // must then come from its size, not from its place on the page.
    const TImage page = RenderFields(small, big);
    EXPECT_EQ(ReadPicture(page, 0),
              Expected(big) +
                  " | field поле 1 из 2: на картинке полей: 2; прочитано самое большое");
    TReadOptions second;
    // Fields are counted from 1, the largest first. Naming one explicitly also removes the doubt
    // about the other, since the expected text has none.
    second.Field = 2;
    EXPECT_EQ(ReadPicture(page, 0, second), Expected(small));
    // One past the number of fields found: an error that gives the count, with no falling back to
    // another field.
    second.Field = 3;
    EXPECT_EQ(ReadPicture(page, 0, second), "error: на картинке полей: 2, поля 3 на ней нет");
    const TFieldReading r = ReadFieldImage(EncodeImage(page, 0));
    // ASSERT ends the test here if a field is missing; the next line would otherwise index past
    // the end of the list.
    ASSERT_EQ(r.Fields.size(), 2u);
    EXPECT_GT(r.Fields[0][1].X, r.Fields[1][1].X) << "the larger field is the right one";
}

// A style drawn at random from every range the reader is to cope with.
TFieldStyle RandomStyle(std::mt19937& rng) {
    // Both ends are included. The distributions are made anew for each call, so all state is in
    // rng and the order of the draws below fixes the pictures of a seed. Adding or moving a draw
    // changes every later picture, and another standard library may turn the same seed into other
    // styles.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    TFieldStyle s;
    s.W = pick(2, 9);
    s.H = pick(2, 9);
    // Together with the scale this gives cells from 15 px (20 at 0.75) to 120 px (60 at 2).
    s.Cell = pick(20, 60);
    s.Scale = real(0.75, 2);
    s.Dotted = pick(0, 1) == 1;
    s.GridGrey = pick(0, 200);
    s.WallWidth = pick(2, 8);
    // A 2-wide grid is allowed only with walls of 4 or more, so a wall is at least twice as wide
    // as a grid line in every random style. For thinner walls the && skips the draw altogether, so
    // styles use up different numbers of draws.
    s.GridWidth = s.WallWidth >= 4 && pick(0, 3) == 0 ? 2 : 1;
    // The second choice differs from the first only for walls of width 2, which then get a frame
    // of 3.
    s.BorderWidth = pick(0, 1) ? s.WallWidth : std::max(s.WallWidth, 3.0);
    for (int c = 0; c < s.W; ++c)
        for (int row = 1; row <= s.H; ++row) {
            const std::string cell = std::string(1, char('a' + c)) + std::to_string(row);
            // About one inner side in five becomes a wall. The bound is tested first, so no draw
            // is spent on the last column's outer side.
            if (c + 1 < s.W && pick(0, 4) == 0)
                s.Walls.push_back(cell + std::string(1, char('a' + c + 1)) + std::to_string(row));
            if (row < s.H && pick(0, 4) == 0)
                s.Walls.push_back(std::string(1, char('a' + c)) + std::to_string(row + 1) + cell);
        }
    // The range 0..4 must match the enumerators of TTargetMark; a mark added after tmDot would not
    // be drawn until the 4 is raised.
    s.Target = static_cast<TTargetMark>(pick(0, 4));
    s.TargetCell = std::string(1, char('a' + pick(0, s.W - 1))) + std::to_string(pick(1, s.H));
    // The lightest fill, 215, stays well darker than the 238 that DoubtsAreListedWithTheirPlace
    // expects to be read with a doubt.
    s.FillGrey = pick(140, 215);
    s.Labels = pick(0, 1) == 1;
    // Expected ignores this flag: cells are named from the bottom row up even when the drawn
    // labels count from the top.
    s.LabelsTopDown = pick(0, 1) == 1;
    s.PageText = pick(0, 1) == 1;
    s.Blur = pick(0, 2) == 0 ? real(0.4, 0.9) : 0;
    s.JpegQuality = pick(0, 1) ? pick(50, 95) : 0;
    return s;
}

std::string Describe(const TFieldStyle& s) {
    std::ostringstream o;
    // Walls and the target cell are not listed, since the "want" line of the failure messages
    // already shows them.
    o << s.W << "x" << s.H << " cell " << s.Cell << " scale " << s.Scale << " grid " << s.GridWidth
      << (s.Dotted ? " dotted" : " solid") << " grey " << s.GridGrey << " wall " << s.WallWidth
      << " border " << s.BorderWidth << " target " << int(s.Target) << " fill " << s.FillGrey
      << " labels " << s.Labels << " text " << s.PageText << " blur " << s.Blur << " jpeg "
      << s.JpegQuality;
    return o.str();
}

TEST(FieldImage, RandomStylesReadExactly) {
    // The seed is fixed, so a picture number in a failure message leads to the same picture on the
    // next run.
    std::mt19937 rng(2026);
    const int n = 60;
    int wrong = 0;
    for (int i = 0; i < n; ++i) {
        const TFieldStyle s = RandomStyle(rng);
        const std::string got = Read(s);
        // An unneeded doubt counts as wrong here too, because Expected has none.
        if (got != Expected(s)) {
            ++wrong;
            ADD_FAILURE() << "picture " << i << ": " << Describe(s) << "\n  read " << got
                          << "\n  want " << Expected(s);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The random styles photographed and scanned: turned up to 5 degrees, in keystone up to 8 %,
// noisy, tinted, in a colour or grey, some inverted. At least 95 % read exactly, and a reading
// that is not exact carries a doubt.
TEST(FieldImage, RandomPhotosReadExactlyOrWithADoubt) {
    std::mt19937 rng(32);
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int n = 24;
    int exact = 0;
    for (int i = 0; i < n; ++i) {
        TFieldStyle s = RandomStyle(rng);
        // Caps the size without raising small ones: the largest cell is 60 * 1.4 = 84 px.
        s.Scale = std::min(s.Scale, 1.4);
        s.Rotation = real(-5, 5);
        s.Keystone = real(0, 0.08);
        s.Noise = real(0, 6);
        const int tint = pick(0, 2);
        // 255 leaves a channel unchanged, so the first choice is plain white paper; the others
        // darken blue or red the most.
        s.Tint = tint == 0   ? std::array<int, 3>{255, 255, 255}
                 : tint == 1 ? std::array<int, 3>{240, 232, 210}
                             : std::array<int, 3>{225, 230, 240};
        const int ink = pick(0, 3);
        s.Ink = ink == 0   ? std::array<int, 3>{0, 0, 0}
                : ink == 1 ? std::array<int, 3>{90, 90, 90}
                : ink == 2 ? std::array<int, 3>{20, 40, 160}
                           : std::array<int, 3>{150, 150, 150};
        // Against ink of grey 150 a random grid could be darker than the walls. RandomStyle goes
        // no higher than 200, so the grid becomes exactly 200 here.
        if (ink == 3)
            s.GridGrey = std::max(s.GridGrey, 200);
        s.Inverted = pick(0, 5) == 0;
        const std::string got = Read(s), want = Expected(s);
        if (got == want) {
            ++exact;
            continue;
        }
        // A reading that differs is tolerated only if it carries a doubt. A refusal ("error: ...")
        // has no " | " and so fails at once, whatever the share of exact readings.
        if (got.find(" | ") == std::string::npos)
            ADD_FAILURE() << "picture " << i << ", wrong with no doubt: " << Describe(s) << " turn "
                          << s.Rotation << " keystone " << s.Keystone << " ink " << ink
                          << " inverted " << s.Inverted << "\n  read " << got << "\n  want "
                          << want;
    }
    // In whole numbers: exact * 100 must reach 95 * 24 = 2280, so 23 of the 24 pictures must be
    // exact and only one may carry a doubt instead.
    EXPECT_GE(exact * 100, 95 * n) << exact << " of " << n << " exact";
}

TEST(FieldImage, DoubtsAreListedWithTheirPlace) {
    struct TCase {
        const char* What;
        TFieldStyle Style;
        // Written out in full, because Expected cannot describe doubts.
        std::string Read;
    };
    auto with = [](auto change) {
        TFieldStyle s = Style(4, 4, {"a1b1", "c3c2"});
        s.Target = TTargetMark::tmGrey;
        s.TargetCell = "d4";
        s.WallWidth = s.BorderWidth = 4;
        change(s);
        return s;
    };
    // A half-thick side, 2 wide between a grid of 1 and walls of 4, is listed among the walls and
    // doubted as well.
    const std::vector<TCase> cases = {
        {"half-thick side", with([](TFieldStyle& s) { s.HalfWalls = {"b3c3"}; }),
         "4x4 walls a1b1 b3c3 c3c2 target d4 | wall b3c3: отрезок толще линий сетки, но тоньше "
         "стен"},
        {"faint side over a dotted grid", with([](TFieldStyle& s) {
             // Unlike the half-thick side, a side of full width but pale is left out of the walls
             // and appears only as a doubt.
             s.FaintWalls = {"b2b1"};
             s.Dotted = true;
         }),
         "4x4 walls a1b1 c3c2 target d4 | wall b2b1: отрезок бледнее стен, но темнее линий "
         "сетки"},
        {"faint cell", with([](TFieldStyle& s) { s.FillGrey = 238; }),
         "4x4 walls a1b1 c3c2 target d4 | target d4: клетка отмечена бледно: цель ли это?"},
        {"two cells filled", with([](TFieldStyle& s) {
             // Both cells are marked clearly, 150 against the default 200 of AlsoGrey. The darker
             // one is taken as the target and the other is named in the doubt.
             s.FillGrey = 150;
             s.AlsoFilled = "a1";
         }),
         "4x4 walls a1b1 c3c2 target d4 | target a1: отмечена и эта клетка; целью взята d4"},
        {"uneven grid", with([](TFieldStyle& s) {
             s.ShiftedLine = 2;
             s.Shift = 2.8;
         }),
         "4x4 walls a1b1 c3c2 target d4 | grid между столбцами b и c: линии сетки стоят на "
         "неравных расстояниях"},
        {"uneven rows", with([](TFieldStyle& s) {
             s.ShiftedRow = 1;
             s.RowShift = 2.8;
         }),
         "4x4 walls a1b1 c3c2 target d4 | grid между строками 3 и 4: линии сетки стоят на "
         "неравных расстояниях"},
        {"a second mark below the certain one is no doubt", with([](TFieldStyle& s) {
             // With a target as dark as 150, a second cell at 232 is too pale to compete and is
             // passed over in silence.
             s.FillGrey = 150;
             s.AlsoFilled = "a1";
             s.AlsoGrey = 232;
         }),
         "4x4 walls a1b1 c3c2 target d4"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Read(c.Style), c.Read) << c.What;
}

TEST(FieldImage, APictureWithoutAFieldIsAnError) {
    const std::string noRectangle =
        "error: на картинке не найдено поле: нет прямоугольной рамки из тёмных линий";
    const std::string noGrid = "error: на картинке не найдено поле: внутри рамки нет сетки от 2 "
                               "до 9 клеток в ширину и в высоту";
    // Handed to ReadField as pixels, without encoding. Rgb holds three bytes per pixel, row after
    // row.
    TImage white;
    white.Width = 300;
    white.Height = 200;
    white.Rgb.assign(300 * 200 * 3, 255);
    EXPECT_EQ(Summary(ReadField(white)), noRectangle);

    // Page text only: the field's own drawing with the field cut away.
    TFieldStyle text = Style(6, 6, {});
    text.PageText = true;
    TImage page = RenderField(text);
    // Whitens the first 300 pixels of each row, leaving out the top and bottom 60 rows. The field
    // is six cells of 40, 240 px wide; text beyond that area stays, and its strokes must not be
    // taken for a frame.
    for (int y = 60; y < page.Height - 60; ++y)
        std::fill(page.Rgb.begin() + (y * page.Width) * 3,
                  page.Rgb.begin() + (y * page.Width + 300) * 3, 255);
    EXPECT_EQ(Summary(ReadField(page)), noRectangle);

    // A frame with nothing inside, and one with a single line: one cell is no field.
    TFieldStyle box = Style(1, 1, {});
    // The frame itself is found here, so the message must speak of the missing grid, not of a
    // missing rectangle.
    EXPECT_EQ(Read(box), noGrid);
    TFieldStyle ten = Style(10, 3, {});
    EXPECT_EQ(Read(ten), noGrid) << "ten columns are not read as fewer";
}

// A PNG of the size given whose pixel data is missing: a decoder that allocates before it
// checks the size fails for lack of memory, not for its limit.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string c;
        // The length field counts the data alone, without the type, while the checksum below
        // covers type and data but not the length.
        const std::uint32_t n = static_cast<std::uint32_t>(data.size());
        // PNG numbers are big-endian, so the top byte goes first: 6000 is 0x1770 and is written 00
        // 00 17 70.
        for (int i = 3; i >= 0; --i)
            c += static_cast<char>(n >> (8 * i));
        const std::string body = type + data;
        c += body;
        // The checksums are genuine, so a decoder that verifies them still gets as far as the
        // size.
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        for (int i = 3; i >= 0; --i)
            c += static_cast<char>(crc >> (8 * i));
        return c;
    };
    std::string ihdr;
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i)
            ihdr += static_cast<char>(v >> (8 * i));
    // The explicit length is needed: the literal contains zero bytes, and without it the string
    // would end after two of the five, leaving the header short of its 13 bytes.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", "") +
           chunk("IEND", "");
}

TEST(FieldImage, BytesThatAreNoPictureAreAnError) {
    const std::string png = DrawField(Style(3, 3, {}));
    // A JPEG whose first Huffman table counts 16 x 255 codes, one with a byte before its start,
    // a WebP cut short.
    TFieldStyle small = Style(3, 3, {});
    small.JpegQuality = 80;
    std::string jpeg = DrawField(small);
    // FF C4 is the JPEG marker that opens a Huffman table segment.
    const std::size_t dht = jpeg.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    // After the two marker bytes come two of length and one naming the table, so the sixteen code
    // counts are at offsets 5 to 20. Set to 255 each they announce 4080 codes.
    std::fill(jpeg.begin() + static_cast<std::ptrdiff_t>(dht + 5),
              jpeg.begin() + static_cast<std::ptrdiff_t>(dht + 21), '\xFF');
    const std::string webp = EncodeWebp(RenderField(small), 80);
    struct TCase {
        const char* What;
        std::string Bytes;
        std::string Error;
    };
    // The two messages separate a file whose format was recognised but could not be decoded from
    // one whose first bytes match no format that is read. The extra FF before the JPEG moves its
    // signature and so turns the first case into the second.
    const std::string damaged = "картинка повреждена: её не удалось прочитать";
    const std::string notAPicture = "это не картинка PNG, JPEG или WebP, или она повреждена";
    // The sizes probe the limit: 6000 x 6000 is 36 million pixels, and 100000 x 100000 is ten
    // thousand million, more than 32 bits hold. 5000 x 5000 is exactly the 25 million allowed, so
    // it passes the size check and fails only for its missing pixels.
    const std::vector<TCase> cases = {
        {"Huffman table past 256 codes", jpeg, damaged},
        {"Huffman table past 256 codes after a leading FF", "\xFF" + jpeg, notAPicture},
        {"empty", "", "файл пуст"},
        {"text", "ПОКА справа свободно\n", notAPicture},
        {"PNG cut short", png.substr(0, png.size() / 2), damaged},
        {"WebP cut short", webp.substr(0, webp.size() / 2), damaged},
        {"6000 x 6000", PngHeader(6000, 6000),
         "картинка слишком велика: 6000x6000 пикселей, можно не больше 25 миллионов"},
        {"100000 x 100000", PngHeader(100000, 100000),
         "картинка слишком велика: 100000x100000 пикселей, можно не больше 25 миллионов"},
        {"5000 x 5000 without its pixels", PngHeader(5000, 5000), damaged},
        {"BMP", std::string("BM\x36\x00\x00\x00", 6) + std::string(60, '\0'),
         "картинки BMP не читаются: сохраните её как PNG (например, в Paint: «Сохранить как» "
         "→ PNG)"},
    };
    for (const TCase& c : cases) {
        const TFieldReading r = ReadFieldImage(c.Bytes);
        EXPECT_FALSE(r.Found) << c.What;
        EXPECT_EQ(r.Error, c.Error) << c.What;
    }
}

TEST(FieldImage, EveryFormatReadsTheSameField) {
    TFieldStyle s = Style(5, 4, {"a1b1", "e4e3", "c2c3"});
    s.Target = TTargetMark::tmGrey;
    s.TargetCell = "d2";
    const TImage image = RenderField(s);
    // PNG, JPEG, lossless WebP and lossy WebP of the same pixels, so a difference can come only
    // from the encoding. The number printed on failure is the format detected.
    for (const std::string& bytes : {EncodeImage(image, 0), EncodeImage(image, 85),
                                     EncodeWebp(image, 0), EncodeWebp(image, 80)})
        EXPECT_EQ(Summary(ReadFieldImage(bytes)), Expected(s)) << int(PictureFormat(bytes));
}

TEST(FieldImage, TransparentPaperReadsAsWhite) {
    TFieldStyle s = Style(5, 4, {"a1b1", "e4e3"});
    s.Target = TTargetMark::tmDisc;
    s.TargetCell = "c2";
    const TImage image = RenderField(s);
    // White becomes transparent black, as screenshot tools save a window's rounded corners.
    std::string bytes;
    {
        std::vector<std::uint8_t> pixels;
        for (std::size_t i = 0; i < image.Rgb.size(); i += 3) {
            // Only pure white turns transparent; the grey edge pixels of anti-aliased lines stay
            // opaque. With zero colour under zero alpha, a decoder that merely dropped the alpha
            // channel would see black paper.
            const bool white =
                image.Rgb[i] == 255 && image.Rgb[i + 1] == 255 && image.Rgb[i + 2] == 255;
            for (int c = 0; c < 3; ++c)
                pixels.push_back(white ? 0 : image.Rgb[i + c]);
            pixels.push_back(white ? 0 : 255);
        }
        bytes = EncodeRgbaPng(pixels, image.Width, image.Height);
    }
    EXPECT_EQ(Summary(ReadFieldImage(bytes)), Expected(s));
}

} // namespace
