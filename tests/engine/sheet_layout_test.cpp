// The worksheet's page in characters: long lines of the exam's notation wrapped as the exam
// wraps them, and every program the generator draws fitting two variants a page.
#include "engine_test_util.h"
#include "robot_exam_print.h"
#include "robot_generate.h"
#include "robot_sheet_layout.h"

#include <gtest/gtest.h>

namespace robot::test {
namespace {

using namespace robot::sheet;

TEST(SheetLayout, LongLinesAreWrappedAfterAnOperatorInsideTheBracket) {
    struct TCase {
        const char* what;
        TStrings lines;
        int columns;
        std::vector<std::string> wrapped;
    } cases[] = {
        {"short lines stay",
         {u"НАЧАЛО", u"ПОКА <слева свободно> влево"},
         27,
         {"НАЧАЛО", "ПОКА <слева свободно> влево"}},
        {"after ИЛИ, one inside <",
         {u"ПОКА <справа свободно ИЛИ сверху свободно ИЛИ снизу свободно>"},
         45,
         {"ПОКА <справа свободно ИЛИ сверху свободно ИЛИ", "      снизу свободно>"}},
        {"indented line, twice",
         {u"    ЕСЛИ <справа свободно И сверху свободно И снизу свободно>"},
         30,
         {"    ЕСЛИ <справа свободно И", "          сверху свободно И",
          "          снизу свободно>"}},
        {"a blank where there is no operator",
         {u"  ТО вправо вправо вправо"},
         12,
         {"  ТО вправо", "    вправо", "    вправо"}},
        {"no blank after the bracket: too long as it is",
         {u"ПОКА <слева_свободно>"},
         10,
         {"ПОКА <слева_свободно>"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(U8(WrapExamLines(c.lines, c.columns)), c.wrapped) << c.what;
}

TEST(SheetLayout, FitTellsWidthFromLength) {
    const TBox narrow{0, 0, 20, 100}; // 11 characters at 9 points
    const TFit wide = FitProgram({u"ПОКА <слева_свободно> влево"}, narrow);
    EXPECT_EQ(wide.Points, 0);
    EXPECT_TRUE(wide.TooWide);
    TStrings many(40, u"вверх");
    const TFit tall = FitProgram(many, TBox{0, 0, 100, 60});
    EXPECT_EQ(tall.Points, 0);
    EXPECT_FALSE(tall.TooWide);
    const TFit fits = FitProgram(TStrings(10, u"вверх"), TBox{0, 0, 100, 60});
    EXPECT_EQ(fits.Points, ProgramPoints);
    EXPECT_EQ(fits.Lines.size(), 10u);
}

TEST(SheetLayout, EveryDrawnProgramFitsTwoUpOnEverySize) {
    // The longest programs come from the loops of ЕСЛИ blocks with three-term conditions;
    // enough draws to meet them, on every field from 2 x 2 to 9 x 9.
    TRandom r(11);
    std::vector<TStrings> programs;
    for (int i = 0; i < 400; ++i) {
        programs.push_back(ExamProgram2013(DrawProgram2013(r)));
        programs.push_back(ExamProgram2011(DrawProgram2011(r)));
    }
    std::size_t longest = 0;
    for (const TStrings& p : programs)
        for (const Text& l : p)
            longest = std::max(longest, l.size());
    EXPECT_GT(longest, 50u) << "lines that need wrapping beside a wide field";
    for (int W = 2; W <= 9; ++W)
        for (int H = 2; H <= 9; ++H)
            for (const TStrings& p : programs)
                ASSERT_TRUE(FitsTwoUp(p, W, H)) << W << "x" << H << "\n" << U8(JoinLines(p));
}

} // namespace
} // namespace robot::test
