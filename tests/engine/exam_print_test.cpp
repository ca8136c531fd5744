/*
 * Checks that programs printed in the exam's notation have the expected layout and keep their
 * meaning. A table of robot-language sources goes through the printer; the printed lines are
 * compared with the expected ones, then translated back and compiled next to the source. Separate
 * tests cover a source that does not compile, the older form made of two-letter loops, and the
 * cell names in the question's text.
 */
#include "engine_test_util.h"
#include "robot_exam.h"
#include "robot_exam_print.h"

#include <gtest/gtest.h>

namespace robot::test {
namespace {

// The text in what becomes part of the gtest test name through the suite's name generator, so it
// must be unique in the table and made of letters, digits and underscores.
struct TPrintCase {
    const char* what;
    TStrings source;
    std::vector<std::string> exam;
};

void PrintTo(const TPrintCase& c, std::ostream* os) {
    *os << c.what;
}

class ExamPrint2013 : public ::testing::TestWithParam<TPrintCase> {};

TEST_P(ExamPrint2013, PrintsTheExamNotationThatTranslatesBackToTheSameProgram) {
    const TStrings exam = ExamProgram2013(GetParam().source);
    EXPECT_EQ(U8(exam), GetParam().exam);
    // The exam-text translator reads it back into a program with the same command list.
    const TExamTranslation back = TranslateExam(JoinLines(exam), {TExamForm::ef2013});
    ASSERT_TRUE(back.Ok) << U8(back.ErrorMessage) << " line " << back.ErrorLine;
    TStrings original, translated;
    // Command lists are compared, not texts: the sources are free in letter case and line breaks,
    // so the two texts may differ while the programs are the same.
    TCompiler().CompileProgram(GetParam().source, original);
    TCompiler().CompileProgram(back.Lines, translated);
    EXPECT_EQ(U8(translated), U8(original));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExamPrint2013,
    ::testing::Values(
        TPrintCase{"startup",
                   DefaultProgram2013(),
                   {"НАЧАЛО", "ПОКА <слева свободно ИЛИ сверху свободно>",
                    "  ЕСЛИ <слева свободно>", "    ТО влево", "    ИНАЧЕ вверх", "  КОНЕЦ ЕСЛИ",
                    "КОНЕЦ ПОКА", "КОНЕЦ"}},
        TPrintCase{"moves_and_mixed_case_words_across_lines",
                   {u"вВерх  вниз", u"пока СНИЗУ", u"свободно и справа свободно или",
                    u"слева свободно вниз конец ВЛЕВО"},
                   {"НАЧАЛО", "вверх", "вниз",
                    "ПОКА <снизу свободно И справа свободно ИЛИ слева свободно>", "  вниз",
                    "КОНЕЦ ПОКА", "влево", "КОНЕЦ"}},
        TPrintCase{"long_branches_nesting_and_no_else",
                   {u"ЕСЛИ сверху свободно ТО вверх вправо ИНАЧЕ ПОКА снизу свободно КОНЕЦ "
                    u"КОНЕЦ ЕСЛИ слева свободно ТО ЕСЛИ справа свободно ТО вправо КОНЕЦ КОНЕЦ"},
                   {"НАЧАЛО", "ЕСЛИ <сверху свободно>", "  ТО", "    вверх", "    вправо",
                    "  ИНАЧЕ", "    ПОКА <снизу свободно>", "    КОНЕЦ ПОКА", "КОНЕЦ ЕСЛИ",
                    "ЕСЛИ <слева свободно>", "  ТО", "    ЕСЛИ <справа свободно>",
                    "      ТО вправо", "    КОНЕЦ ЕСЛИ", "КОНЕЦ ЕСЛИ", "КОНЕЦ"}},
        TPrintCase{
            "empty_branch_and_text_after_the_end",
            {u"ЕСЛИ слева свободно ТО ИНАЧЕ влево КОНЕЦ", u"КОНЕЦ что угодно ТО"},
            {"НАЧАЛО", "ЕСЛИ <слева свободно>", "  ТО", "  ИНАЧЕ влево", "КОНЕЦ ЕСЛИ", "КОНЕЦ"}},
        TPrintCase{"empty_program", {}, {"НАЧАЛО", "КОНЕЦ"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ExamPrint, ProgramThatDoesNotCompileRaisesTheCompilersError) {
    EXPECT_EQ(Outcome([] {
                  ExamProgram2013({u"ПОКА слева свободно", u"влево"});
              }),
              "ESyntaxError: Нет команды 'КОНЕЦ'.");
}

TEST(ExamPrint, OlderFormIsOneLineLoopsUpToTheFirstBlankCommand) {
    EXPECT_EQ(U8(ExamProgram2011({u"ld", u" DR ", u"ru", u"ul"})),
              (std::vector<std::string>{
                  "НАЧАЛО", "ПОКА <слева свободно> вниз", "ПОКА <снизу свободно> вправо",
                  "ПОКА <справа свободно> вверх", "ПОКА <сверху свободно> влево", "КОНЕЦ"}));
    // The blank second command ends the program, so the invalid xx after it is not reached and
    // raises nothing.
    EXPECT_EQ(U8(ExamProgram2011({u"ur", u"  ", u"xx"})),
              (std::vector<std::string>{"НАЧАЛО", "ПОКА <сверху свободно> вправо", "КОНЕЦ"}));
    // One letter, three letters and a second letter that is no direction are refused alike. The
    // first 13 characters are the exception's name with its colon and space, which leaves the
    // wording of the message free.
    for (const Text bad : {u"u", u"urd", u"ux"})
        EXPECT_EQ(Outcome([&] { ExamProgram2011({bad}); }).substr(0, 13), "EInOutError: ")
            << U8(bad);
}

TEST(ExamPrint, QuestionNamesTheTargetAsThePictureLabelsIt) {
    // Labels count rows from the bottom: row r of a field of height H is labelled H + 1 - r, so
    // row 1 of 6 gives F6 and row 7 of 9 gives I3.
    const std::string q2013 = U8(ExamQuestion(true, 6, u'f', 1));
    EXPECT_NE(q2013.find("в закрашенной клетке (клетка F6)?"), std::string::npos) << q2013;
    EXPECT_NE(U8(ExamQuestion(true, 4, u'a', 4)).find("(клетка A1)"), std::string::npos);
    EXPECT_NE(U8(ExamQuestion(true, 9, u'i', 7)).find("(клетка I3)"), std::string::npos);
    EXPECT_NE(U8(ExamQuestion(false, 6, u'a', 6)).find("в той же клетке"), std::string::npos);
}

} // namespace
} // namespace robot::test
