/*
 * Checks the translator that finds a robot program in pasted exam text and rewrites it either as
 * robot-language lines (the 2013 form) or as two-letter loop commands (the 2011 form). Most tests
 * are tables: a row's text goes through Translate, and the result is compared as UTF-8 lines, as
 * "line: message" notes, or through ExpectError as one message on one line of the text. Expected
 * translations are often compiled as well, so a listing that looks right but does not compile
 * fails too. Later tests draw random programs, print them in the exam's notation and read them
 * back, whole and with one line spoilt. Their generators start from fixed seeds, so a failure
 * repeats on the next run.
 */
#include "engine_test_util.h"
#include "robot_exam.h"
#include "robot_exam_print.h"
#include "robot_generate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace robot::test {
namespace {

const char16_t* const FourLoops = u"НАЧАЛО\n"
                                  u"ПОКА <слева свободно> вниз\n"
                                  u"ПОКА <снизу свободно> вправо\n"
                                  u"ПОКА <справа свободно> вверх\n"
                                  u"ПОКА <сверху свободно> влево\n"
                                  u"КОНЕЦ";

// ТО stands on its own line and ИНАЧЕ shares a line with its command, so the translation has to
// both join and split lines. It must compile into the same list as DefaultProgram2013(), which is
// why changing one of the two programs means changing the other.
const char16_t* const StartUpProgram = u"НАЧАЛО\n"
                                       u"ПОКА слева свободно ИЛИ сверху свободно\n"
                                       u"ЕСЛИ слева свободно\n"
                                       u"ТО влево\n"
                                       u"ИНАЧЕ вверх\n"
                                       u"КОНЕЦ ЕСЛИ\n"
                                       u"КОНЕЦ ПОКА\n"
                                       u"КОНЕЦ";

// The whole program is one line in lower case with the short frame words, so neither line breaks
// nor capitals can help to find where a loop ends. Side and move agree in every loop, which gives
// "rr", "uu", "ll", "dd" in the 2011 form.
const char16_t* const Squashed = u"нач пока <справа свободно> вправо пока <сверху свободно> "
                                 u"вверх пока <слева свободно> влево пока <снизу свободно> вниз "
                                 u"кон";

// Names the 2013 form unless the caller says otherwise, so a question in the text cannot switch
// the form unnoticed. Passing efNone hands that decision back to the question.
TExamTranslation Translate(std::u16string_view text, TExamForm form = TExamForm::ef2013) {
    TExamOptions o;
    // Field size and the other options keep their defaults. Tests that depend on the field's width
    // or height fill in TExamOptions themselves and call TranslateExam directly.
    o.Form = form;
    return TranslateExam(text, o);
}

// Puts line and message into one string, so that a single comparison covers the text, the line and
// the order of the notes, and a failure prints them readably.
std::vector<std::string> Notes(const TExamTranslation& t) {
    std::vector<std::string> out;
    for (const auto& n : t.Notes)
        out.push_back(std::to_string(n.Line) + ": " + U8(n.Message));
    return out;
}

// The 2013 translation compiles with the robot-language compiler into Listing.
TStrings Compiled(const TExamTranslation& t) {
    // An exception raised by the compiler passes through to the caller, which is what the
    // EXPECT_NO_THROW checks around this helper rely on. Call it only for a translation in the
    // 2013 form: the lines of the 2011 form are already commands, not source for this compiler.
    TCompiler c;
    TStrings target;
    c.CompileProgram(t.Lines, target);
    return target;
}

// Checks the layout and the meaning separately: first the exact lines, then the command list they
// compile into.
TEST(ExamTranslator, StartUpProgramCompilesIntoTheStartUpEntries) {
    const auto t = Translate(StartUpProgram);
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
    // The frame disappears, КОНЕЦ ЕСЛИ and КОНЕЦ ПОКА both become a plain КОНЕЦ, and each open
    // block indents its body by two blanks.
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{
                               "ПОКА слева свободно ИЛИ сверху свободно",
                               "  ЕСЛИ слева свободно ТО",
                               "    влево",
                               "  ИНАЧЕ",
                               "    вверх",
                               "  КОНЕЦ",
                               "КОНЕЦ",
                           }));
    EXPECT_EQ(t.SourceLines, (std::vector<int>{2, 3, 4, 5, 5, 6, 7}));
    TCompiler c;
    TStrings expected;
    c.CompileProgram(DefaultProgram2013(), expected);
    // Comparing the compiled lists leaves out indentation and line division, which may differ
    // between the two sources although the programs are the same.
    EXPECT_EQ(U8(Compiled(t)), U8(expected));
    // A complete frame with block loops needs no repair, so there is nothing to report. A one-line
    // loop in this form would already bring a note.
    EXPECT_TRUE(t.Notes.empty()) << ::testing::PrintToString(Notes(t));
}

// A row of the table of accepted spellings. The input is UTF-16 as the translator takes it, the
// expected lines are UTF-8 as U8 returns them.
struct TranslationCase {
    const char* what;
    const char16_t* text;
    std::vector<std::string> lines;
};

// The rows with round brackets follow one rule: the translated condition has no brackets and И
// binds tighter than ИЛИ, so И is distributed over ИЛИ. (A ИЛИ B) И C becomes A И C ИЛИ B И C, and
// two bracketed pairs give 2 x 2 = 4 products in the order left term first.
TEST(ExamTranslator, TranslatesEveryVariantOfTheNotation) {
    // The squashed rows are the ones to watch when the search for a loop's end is changed. In
    // "пока <слева свободно> влево вниз конец пока" the bracketed loop takes one move, and the
    // closing words then belong to the outer block.
    const TranslationCase cases[] = {
        {"four one-line loops in a frame",
         FourLoops,
         {"ПОКА слева свободно", "  вниз", "КОНЕЦ", "ПОКА снизу свободно", "  вправо", "КОНЕЦ",
          "ПОКА справа свободно", "  вверх", "КОНЕЦ", "ПОКА сверху свободно", "  влево", "КОНЕЦ"}},
        {"squashed onto one line",
         Squashed,
         {"ПОКА справа свободно", "  вправо", "КОНЕЦ", "ПОКА сверху свободно", "  вверх", "КОНЕЦ",
          "ПОКА слева свободно", "  влево", "КОНЕЦ", "ПОКА снизу свободно", "  вниз", "КОНЕЦ"}},
        {"brackets glued, spaced and of the other kinds",
         u"ПОКА<снизу свободно>вниз\nПОКА ‹ слева свободно › влево\nпока «сверху свободно» "
         u"вверх",
         {"ПОКА снизу свободно", "  вниз", "КОНЕЦ", "ПОКА слева свободно", "  влево", "КОНЕЦ",
          "ПОКА сверху свободно", "  вверх", "КОНЕЦ"}},
        {"brackets around each term",
         u"ПОКА <слева свободно> И <сверху свободно> влево",
         {"ПОКА слева свободно И сверху свободно", "  влево", "КОНЕЦ"}},
        {"no frame, moves around a block loop, case and blanks ignored",
         u"вверх\n  пока   СПРАВА свободно  \n\tвправо вниз\n  конец пока\nвлево",
         {"вверх", "ПОКА справа свободно", "  вправо", "  вниз", "КОНЕЦ", "влево"}},
        {"ТО and ИНАЧЕ at the end of the condition's line, branches of several commands",
         u"ЕСЛИ снизу свободно И справа свободно ТО\nвниз\nвправо\nИНАЧЕ\nвверх\nвлево\nКОНЕЦ "
         u"ЕСЛИ",
         {"ЕСЛИ снизу свободно И справа свободно ТО", "  вниз", "  вправо", "ИНАЧЕ", "  вверх",
          "  влево", "КОНЕЦ"}},
        {"ЕСЛИ without ИНАЧЕ inside a one-line-loop program",
         u"НАЧ\nПОКА <сверху свободно> вверх\nЕСЛИ справа свободно ТО вправо КОНЕЦ ЕСЛИ\nКОН",
         {"ПОКА сверху свободно", "  вверх", "КОНЕЦ", "ЕСЛИ справа свободно ТО", "  вправо",
          "КОНЕЦ"}},
        {"nested blocks",
         u"ПОКА снизу свободно\nПОКА слева свободно\nЕСЛИ сверху свободно ТО\nПОКА <справа "
         u"свободно> вправо\nКОНЕЦ ЕСЛИ\nвлево\nКОНЕЦ ПОКА\nвниз\nКОНЕЦ ПОКА",
         {"ПОКА снизу свободно", "  ПОКА слева свободно", "    ЕСЛИ сверху свободно ТО",
          "      ПОКА справа свободно", "        вправо", "      КОНЕЦ", "    КОНЕЦ", "    влево",
          "  КОНЕЦ", "  вниз", "КОНЕЦ"}},
        {"squashed block loop with an ЕСЛИ",
         u"НАЧАЛО ПОКА слева свободно ИЛИ сверху свободно ЕСЛИ слева свободно ТО влево ИНАЧЕ "
         u"вверх КОНЕЦ ЕСЛИ КОНЕЦ ПОКА КОНЕЦ",
         {"ПОКА слева свободно ИЛИ сверху свободно", "  ЕСЛИ слева свободно ТО", "    влево",
          "  ИНАЧЕ", "    вверх", "  КОНЕЦ", "КОНЕЦ"}},
        {"squashed: a one-line loop inside a block loop",
         u"пока снизу свободно пока <слева свободно> влево вниз конец пока",
         {"ПОКА снизу свободно", "  ПОКА слева свободно", "    влево", "  КОНЕЦ", "  вниз",
          "КОНЕЦ"}},
        {"squashed: a one-line loop, then the block's end",
         u"пока снизу свободно пока <слева свободно> влево конец пока вниз конец пока",
         {"ПОКА снизу свободно", "  ПОКА слева свободно", "    влево", "  КОНЕЦ", "  вниз",
          "КОНЕЦ"}},
        {"squashed: a block loop holding an ЕСЛИ with a one-line loop inside",
         u"пока снизу свободно если слева свободно то пока <сверху свободно> вверх конец если "
         u"вниз конец пока",
         {"ПОКА снизу свободно", "  ЕСЛИ слева свободно ТО", "    ПОКА сверху свободно",
          "      вверх", "    КОНЕЦ", "  КОНЕЦ", "  вниз", "КОНЕЦ"}},
        {"squashed: a one-line loop after an ЕСЛИ closed on the line, then a block",
         u"если слева свободно то пока <сверху свободно> вверх конец если пока справа свободно "
         u"вправо конец пока",
         {"ЕСЛИ слева свободно ТО", "  ПОКА сверху свободно", "    вверх", "  КОНЕЦ", "КОНЕЦ",
          "ПОКА справа свободно", "  вправо", "КОНЕЦ"}},
        {"a block whose body starts on the condition's line",
         u"ПОКА снизу свободно ПОКА <слева свободно> влево\nвниз\nКОНЕЦ ПОКА",
         {"ПОКА снизу свободно", "  ПОКА слева свободно", "    влево", "  КОНЕЦ", "  вниз",
          "КОНЕЦ"}},
        {"brackets around each term of a one-line loop",
         u"ПОКА ‹снизу свободно> ИЛИ ‹справа свободно> вниз",
         {"ПОКА снизу свободно ИЛИ справа свободно", "  вниз", "КОНЕЦ"}},
        {"a block loop closed on its own line",
         u"ПОКА справа свободно вправо КОНЕЦ ПОКА",
         {"ПОКА справа свободно", "  вправо", "КОНЕЦ"}},
        {"an empty frame", u"НАЧАЛО\nКОНЕЦ", {}},
        {"Latin look-alikes inside Cyrillic words",
         u"ПOКА <cнизу свобoдно> BНИЗ",
         {"ПОКА снизу свободно", "  вниз", "КОНЕЦ"}},
        {"a one-line unframed program with КОНЕЦ",
         u"ПОКА снизу свободно вниз КОНЕЦ",
         {"ПОКА снизу свободно", "  вниз", "КОНЕЦ"}},
        {"a bracketed part of two terms, multiplied out",
         u"ПОКА ‹(снизу свободно ИЛИ слева свободно) И справа свободно> вниз",
         {"ПОКА снизу свободно И справа свободно ИЛИ слева свободно И справа свободно", "  вниз",
          "КОНЕЦ"}},
        {"a bracketed part on the right, of three terms",
         u"ЕСЛИ сверху свободно И (снизу свободно ИЛИ слева свободно ИЛИ справа свободно) ТО "
         u"вверх КОНЕЦ ЕСЛИ",
         {"ЕСЛИ сверху свободно И снизу свободно ИЛИ сверху свободно И слева свободно ИЛИ сверху "
          "свободно И справа свободно ТО",
          "  вверх", "КОНЕЦ"}},
        {"two bracketed parts",
         u"ПОКА (снизу свободно ИЛИ слева свободно) И (сверху свободно ИЛИ справа свободно) вниз",
         {"ПОКА снизу свободно И сверху свободно ИЛИ снизу свободно И справа свободно ИЛИ слева "
          "свободно И сверху свободно ИЛИ слева свободно И справа свободно",
          "  вниз", "КОНЕЦ"}},
        {"nested brackets",
         u"ПОКА <(снизу свободно И (слева свободно ИЛИ сверху свободно))> вниз",
         {"ПОКА снизу свободно И слева свободно ИЛИ снизу свободно И сверху свободно", "  вниз",
          "КОНЕЦ"}},
        {"brackets that change nothing",
         u"ПОКА снизу свободно ИЛИ (слева свободно И сверху свободно) вниз",
         {"ПОКА снизу свободно ИЛИ слева свободно И сверху свободно", "  вниз", "КОНЕЦ"}},
    };
    for (const auto& c : cases) {
        // Names the row in every failure below, since all rows fail at the same source lines.
        SCOPED_TRACE(c.what);
        const auto t = Translate(c.text);
        // A failed ASSERT returns from the whole test, so the rows after it are not tried in that
        // run. It is needed here because the following checks make no sense on a failed
        // translation.
        ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage) << " line " << t.ErrorLine;
        EXPECT_EQ(U8(t.Lines), c.lines);
        // Every translated line must have its source line, also when there are none: the empty
        // frame gives 0 and 0.
        EXPECT_EQ(t.Lines.size(), t.SourceLines.size());
        // Guards the expected lines as well as the translator, because a row could otherwise
        // demand a listing that the robot-language compiler refuses.
        EXPECT_NO_THROW(Compiled(t));
    }
}

// Describes one refused text. ExpectError reads the message and the line only, so a row built
// merely for that call may leave the name and the text empty.
struct ErrorCase {
    const char* what;
    // A null pointer means that the test builds the text itself, because it is too long to write
    // down. An empty text is u"" and not null.
    const char16_t* text;
    const char* message; // the whole message, or its start when it ends in "…"
    // Counted from 1 over the whole pasted text, including any lines in front of the program.
    int line;
};

// The translation failed with the case's message (or its start) on the case's line.
void ExpectError(const TExamTranslation& t, const ErrorCase& c) {
    // A refusal has to be complete: no lines may be left over from the part that was read before
    // the error.
    EXPECT_FALSE(t.Ok);
    EXPECT_TRUE(t.Lines.empty());
    std::string expected = c.message, got = U8(t.ErrorMessage);
    const std::string ellipsis = "…";
    // Both strings are UTF-8, so the lengths here are bytes and the ellipsis takes more than one.
    // Cutting by ellipsis.size() removes it whole. The received message is then cut to the same
    // number of bytes, and one that is shorter stays as it is and fails the comparison.
    if (expected.ends_with(ellipsis)) {
        expected.resize(expected.size() - ellipsis.size());
        got = got.substr(0, expected.size());
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(t.ErrorLine, c.line);
}

TEST(ExamTranslator, ErrorsNameTheirLine) {
    const ErrorCase cases[] = {
        {"НЕ in a loop", u"НАЧАЛО\nПОКА НЕ снизу свободно\nвниз\nКОНЕЦ ПОКА\nКОНЕЦ",
         "Отрицания НЕ в языке робота нет: цикл ПОКА с условием НЕ перевести нельзя.", 2},
        {"НЕ after the side", u"НАЧАЛО\nвниз\nЕСЛИ снизу НЕ свободно ТО вниз КОНЕЦ ЕСЛИ\nКОНЕЦ",
         "НЕ относится только к части условия: так условие перевести нельзя, перепишите его "
         "без НЕ.",
         3},
        {"unknown word inside a block", u"ПОКА слева свободно\nвлевo\nпрыжок\nКОНЕЦ ПОКА",
         "Неизвестное слово «прыжок».", 3},
        {"unknown word before the closing line of a frame",
         u"НАЧАЛО\nПОКА <слева свободно> влево\nвниэ\nКОНЕЦ", "Неизвестное слово «вниэ».", 3},
        {"unclosed block loop", u"НАЧАЛО\nвниз\nПОКА слева свободно\nвлево\nКОНЕЦ",
         "Цикл ПОКА не закрыт: нет КОНЕЦ ПОКА.", 3},
        {"unclosed block at the end of the text", u"ПОКА слева свободно\nвлево",
         "Цикл ПОКА не закрыт: нет КОНЕЦ ПОКА.", 1},
        {"unclosed ЕСЛИ", u"ЕСЛИ слева свободно ТО\nвлево\nКОНЕЦ ПОКА",
         "Команда ЕСЛИ не закрыта: нет КОНЕЦ ЕСЛИ.", 1},
        {"КОНЕЦ ПОКА without its ПОКА", u"НАЧАЛО\nПОКА <слева свободно> влево\nКОНЕЦ ПОКА\nКОНЕЦ",
         "КОНЕЦ ПОКА без цикла ПОКА.", 3},
        {"ИНАЧЕ without ЕСЛИ", u"вниз\nИНАЧЕ вверх", "ИНАЧЕ без команды ЕСЛИ.", 2},
        {"ЕСЛИ without ТО", u"ЕСЛИ слева свободно\nвлево\nКОНЕЦ ЕСЛИ",
         "После условия ЕСЛИ ожидается слово ТО вместо «влево».", 2},
        {"side without свободно", u"ПОКА <слева> влево",
         "После «слева» ожидается слово «свободно» вместо «>».", 1},
        {"no side", u"ПОКА <свободно> влево",
         "Ожидается сторона (сверху, снизу, слева или справа) вместо «свободно».", 1},
        {"unclosed bracket", u"ПОКА <слева свободно влево", "Нет закрывающей скобки условия.", 1},
        {"unclosed inner bracket",
         u"ПОКА ‹(снизу свободно ИЛИ слева свободно И справа свободно> вниз",
         "Нет закрывающей скобки к «(», открытой перед «снизу».", 1},
        {"unclosed bracket of the second term",
         u"вниз\nПОКА <слева свободно> И <сверху свободно вниз",
         "Нет закрывающей скобки к «<», открытой перед «сверху».", 2},
        {"a round bracket closed by an angle one", u"ПОКА (слева свободно> вниз",
         "Нет закрывающей скобки условия.", 1},
        {"stray closing bracket after a group", u"ПОКА (слева свободно ИЛИ снизу свободно)) вниз",
         "Лишняя закрывающая скобка «)».", 1},
        {"too long once multiplied out", nullptr,
         "Условие слишком длинное: без скобок в нём было бы больше 48 проверок сторон. Запишите "
         "его короче.",
         1},
        {"too many brackets inside each other", nullptr,
         "Слишком много вложенных скобок в условии.", 1},
        {"НЕ a hundred thousand times", nullptr,
         "Отрицания НЕ в языке робота нет: цикл ПОКА с условием НЕ перевести нельзя.", 1},
        {"stray closing bracket", u"ПОКА слева свободно> влево", "Лишняя закрывающая скобка «>».",
         1},
        {"a block on the loop's line, cut off", u"ПОКА <слева свободно> ЕСЛИ",
         "Условие не закончено: нет условия.", 1},
        {"condition cut off by the end of the text", u"ПОКА слева",
         "Условие не закончено: нет слова «свободно».", 1},
        {"no program at all", u"Сколько клеток?\n\n", "Программа не найдена…", 1},
        {"empty text", u"", "Программа не найдена…", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps null apart from empty: the row with u"" really tests an empty text, while a null
        // row starts empty here and is filled in by one of the branches below.
        Text text = c.text ? Text(c.text) : Text();
        // The generated text is picked by the start of the row's name: "too long", then "НЕ", and
        // nested brackets for any other null row. Renaming such a row can therefore change its
        // input without any error from the compiler.
        if (!c.text && std::string(c.what).starts_with("too long")) {
            // Six bracketed pairs joined by И multiply out to 2^6 = 64 products of 6 checks each,
            // 384 checks in all, far above the 48 that the message names. Three pairs would give
            // only 8 x 3 = 24.
            text = u"ПОКА (слева свободно ИЛИ справа свободно)";
            for (int i = 0; i < 5; ++i)
                text += u" И (сверху свободно ИЛИ снизу свободно)";
            text += u" вниз";
        } else if (!c.text && std::string(c.what).starts_with("НЕ")) {
            // The ordinary message for НЕ must come back even after 100,000 repetitions. A reader
            // that called itself once for each НЕ would need as many nested calls, so this row
            // guards the depth of the stack as well as the wording.
            text = u"ПОКА ";
            for (int i = 0; i < 100'000; ++i)
                text += u"НЕ ";
            text += u"слева свободно вниз";
        } else if (!c.text) {
            // Opening and closing brackets match, 1000 of each, so the depth is the only reason
            // left to refuse the condition.
            text = u"ПОКА " + Text(1000, u'(') + u"слева свободно" + Text(1000, u')') + u" вниз";
        }
        ExpectError(Translate(text), c);
    }
}

// Every program line is translated, skipped with a note or an error on its line: a word that
// cannot be read is never taken for the end of the program, wherever it stands.
TEST(ExamTranslator, AnUnreadableLineInsideTheProgramIsAnErrorOnThatLine) {
    const ErrorCase cases[] = {
        {"misspelt side word",
         u"НАЧАЛО\nПОКА ‹сверху свабодно> вверх\nПОКА ‹слева свободно> влево\nКОНЕЦ",
         "После «сверху» ожидается слово «свободно» вместо «свабодно».", 2},
        {"misspelt side", u"НАЧАЛО\nПОКА <свреху свободно> вверх\nКОНЕЦ",
         "Ожидается сторона (сверху, снизу, слева или справа) вместо «свреху».", 2},
        {"misspelt КОНЕЦ ПОКА",
         u"НАЧАЛО\nПОКА снизу свободно\nЕСЛИ слева свободно\nТО влево\nКОНЕЦ ЕСЛИ\nКОНЕЦ "
         u"ПОКК\nКОНЕЦ",
         "Неизвестное слово «ПОКК».", 6},
        {"misspelt КОНЕЦ ЕСЛИ", u"НАЧАЛО\nЕСЛИ слева свободно\nТО влево\nКОНЕЦ ЕСЛЕ\nКОНЕЦ",
         "Неизвестное слово «ЕСЛЕ».", 4},
        {"misspelt closing КОНЕЦ", u"НАЧАЛО\nПОКА <справа свободно> вправо\nКАНЕЦ",
         "Неизвестное слово «КАНЕЦ».", 3},
        {"misspelt keyword at a line start", u"НАЧАЛО\nвниз\nПОКК <справа свободно> вправо\nКОНЕЦ",
         "Неизвестное слово «ПОКК».", 3},
        {"misspelt move", u"НАЧАЛО\nПОКА <справа свободно> вверз\nКОНЕЦ",
         "Неизвестное слово «вверз».", 2},
        {"two letters swapped", u"ПОКА <справа свободно> вправо\nВНЗИ", "Неизвестное слово «ВНЗИ».",
         2},
        {"misspelt move of an unframed program, last line", u"ПОКА <справа свободно> вправо\nвверз",
         "Неизвестное слово «вверз».", 2},
        {"misspelt ТО", u"НАЧАЛО\nЕСЛИ слева свободно\nТОО влево\nКОНЕЦ ЕСЛИ\nКОНЕЦ",
         "Неизвестное слово «ТОО».", 3},
        {"misspelt ИНАЧЕ", u"ЕСЛИ слева свободно\nТО влево\nИНАЧЕЕ вверх\nКОНЕЦ ЕСЛИ",
         "Неизвестное слово «ИНАЧЕЕ».", 3},
        {"stray word between loops",
         u"ПОКА <справа свободно> вправо\nпрыгнуть\nПОКА <сверху свободно> вверх",
         "Неизвестное слово «прыгнуть».", 2},
        {"another notation's word", u"НАЧАЛО\nнц пока справа свободно\nвправо\nкц\nКОНЕЦ",
         "Неизвестное слово «нц».", 2},
        {"a comment between loops",
         u"ПОКА <справа свободно> вправо\n// обходим стену\nПОКА <сверху свободно> вверх",
         "Неизвестное слово «//».", 2},
        {"a comment in a frame", u"НАЧАЛО\nвниз // вниз\nКОНЕЦ", "Неизвестное слово «//».", 2},
        {"all-Latin word between loops",
         u"ПОКА <справа свободно> вправо\nBBEPX\nПОКА <сверху свободно> вверх",
         "Неизвестное слово «BBEPX».", 2},
        {"task text between loops",
         u"ПОКА <справа свободно> вправо\nРобот идёт дальше.\nПОКА <сверху свободно> вверх",
         "Неизвестное слово «Робот».", 2},
        {"task text inside an open block",
         u"ПОКА справа свободно\nвправо\nОн идёт дальше\nКОНЕЦ ПОКА", "Неизвестное слово «Он».", 3},
        {"КОНЕЦ of an unframed program before more loops",
         u"ПОКА <справа свободно> вправо\nКОНЕЦ\nПОКА <сверху свободно> вверх",
         "Слово «КОНЕЦ» стоит внутри программы: после него есть команды ПОКА или ЕСЛИ.", 2},
        {"НАЧАЛО and nothing of a program", u"Программа:\nНАЧАЛО\nОтвет: 3",
         "После НАЧАЛО нет ни одной команды и нет слова КОНЕЦ.", 2},
        {"words after the closing КОНЕЦ on its line", u"НАЧАЛО\nвниз\nКОНЕЦ вверх",
         "После КОНЕЦ программы в той же строке стоит «вверх».", 3},
        {"a frame inside the frame is a second program: the first is not closed",
         u"НАЧАЛО\nПОКА справа свободно\nНАЧАЛО\nКОНЕЦ", "Цикл ПОКА не закрыт: нет КОНЕЦ ПОКА.", 2},
        {"a 1 MB text is read at once", nullptr, "Неизвестное слово «x».", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null text stands for the one generated row of this table. A second null row would need
        // a choice here, as the table of errors above has one.
        if (c.text)
            ExpectError(Translate(c.text), c);
        else {
            // One repetition has 9 characters, so the loop stops after 111,112 of them. Each
            // НАЧАЛО could open a program, and a search that ran on to the end of the text from
            // each would do quadratic work. Nothing here measures the time: such a search would
            // show only as a very slow test.
            Text big;
            while (big.size() < 1'000'000)
                big += u"НАЧАЛО\nx\n";
            ExpectError(Translate(big), c);
        }
    }
}

// Without a frame, a line that cannot be read is in the program when it stands just before
// its first line, between its parts or after its last, or is numbered as its listing: the
// error names it instead of the program starting or ending quietly next to it.
TEST(ExamTranslator, AnUnreadableLineNextToAProgramWithoutAFrameIsAnErrorOnThatLine) {
    const ErrorCase cases[] = {
        {"misspelt first loop", u"ПОКК ‹сверху свободно> вверх\nПОКА ‹слева свободно> влево",
         "Неизвестное слово «ПОКК».", 1},
        {"misspelt first move", u"вверз\nПОКА ‹слева свободно> влево", "Неизвестное слово «вверз».",
         1},
        {"all-Latin first move", u"BBEPX\nПОКА ‹слева свободно> влево",
         "Неизвестное слово «BBEPX».", 1},
        {"misspelt side of the first loop",
         u"ПОКА свреху свободно вверх\nПОКА <слева свободно> влево",
         "Ожидается сторона (сверху, снизу, слева или справа) вместо «свреху».", 1},
        {"misspelt НАЧАЛО", u"Задача.\nНАЧАЛЛО\nПОКА <слева свободно> влево\nКОНЕЦ",
         "Неизвестное слово «НАЧАЛЛО».", 2},
        {"keyword glued to the side",
         u"ПОКАслева свободно\nвлево\nКОНЕЦ ПОКА\nПОКА <снизу свободно> вниз",
         "Неизвестное слово «ПОКАслева».", 1},
        {"a block with a misspelt ЕСЛИ before the first loop",
         u"Дана программа:\nЕСЛИ слеваа свободно\nТО влево\nКОНЕЦ ЕСЛИ\nПОКА <снизу свободно> вниз",
         "Ожидается сторона (сверху, снизу, слева или справа) вместо «слеваа».", 2},
        {"across an empty line and a footer",
         u"ПОКК <сверху свободно> вверх\n\n— 3 —\nПОКА <слева свободно> влево",
         "Неизвестное слово «ПОКК».", 1},
        {"numbered as the listing",
         u"Программа:\n1 ПОКК <сверху свободно> вверх\n2 ПОКА <слева свободно> влево",
         "Неизвестное слово «ПОКК».", 2},
        {"misspelt last loop",
         u"ПОКА <справа свободно> вправо\nПОКК <сверху свободно> вверх\nОтвет: 2",
         "Неизвестное слово «ПОКК».", 2},
        {"misspelt КОНЕЦ of the last block", u"ПОКА снизу свободно\nвниз\nКАНЕЦ ПОКА",
         "Неизвестное слово «КАНЕЦ».", 3},
        {"misspelt last line numbered as the listing",
         u"1 ПОКА <слева свободно> влево\n2 вправв\nОтвет: 3", "Неизвестное слово «вправв».", 2},
        {"task text before a misspelt loop",
         u"ПОКА <справа свободно> вправо\nРобот идёт дальше.\nПОКК <сверху свободно> вверх",
         "Неизвестное слово «Робот».", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectError(Translate(c.text), c);
    }
}

// One text that translates although something in it was repaired, left out or exchanged, together
// with what the user is told about it.
struct NotedCase {
    const char* what;
    const char16_t* text;
    // The whole translation, with the indentation of two blanks for each open block.
    std::vector<std::string> lines;
    // The whole list in the form that Notes gives. An additional, missing or reordered note fails
    // the row, and an empty list demands silence.
    std::vector<std::string> notes;
};

// The case translates into its lines with exactly its notes, and the lines compile.
void ExpectNoted(const NotedCase& c) {
    // The trace lasts for this call only. Since the ASSERT below returns from this helper and not
    // from the test, the loops that call it go on with their next row after a failure.
    SCOPED_TRACE(c.what);
    const auto t = Translate(c.text);
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage) << " line " << t.ErrorLine;
    EXPECT_EQ(U8(t.Lines), c.lines);
    EXPECT_EQ(Notes(t), c.notes);
    EXPECT_NO_THROW(Compiled(t));
}

TEST(ExamTranslator, SkipsFootersAndLineNumbersWithANote) {
    // The lone numbers test a distinction: 13 between two program lines is a page number and gets
    // a note, while the 2 in "2. ПОКА" belongs to the listing and is only taken off. Answer
    // options such as "1) 1 2) 2" after КОНЕЦ are neither.
    const NotedCase cases[] = {
        {"a page footer between two loops",
         u"НАЧАЛО\nПОКА <справа свободно> вправо\nСтраница 7 из 20\n\nПОКА <сверху свободно> "
         u"вверх\nКОНЕЦ",
         {"ПОКА справа свободно", "  вправо", "КОНЕЦ", "ПОКА сверху свободно", "  вверх", "КОНЕЦ"},
         {"2: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.",
          "3: Строка пропущена: это номер страницы, а не текст программы.",
          "5: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ."}},
        {"dashes around a page number and a lone number, no frame",
         u"ПОКА снизу свободно\n— 12 —\nвниз\n13\nКОНЕЦ ПОКА",
         {"ПОКА снизу свободно", "  вниз", "КОНЕЦ"},
         {"2: Строка пропущена: это номер страницы, а не текст программы.",
          "4: Строка пропущена: это номер страницы, а не текст программы."}},
        {"the list of commands, then numbered lines",
         u"Система команд:\nвверх вниз влево вправо\nПрограмма:\n1 НАЧАЛО\n2. ПОКА снизу "
         u"свободно\n3)\tвниз\n4 КОНЕЦ ПОКА\n5 КОНЕЦ\n1) 1 2) 2",
         {"ПОКА снизу свободно", "  вниз", "КОНЕЦ"},
         {"4: Номера в начале строк программы убраны."}},
        {"НАЧАЛО and numbered lines without КОНЕЦ",
         u"1 НАЧАЛО\n2 ПОКА <справа свободно> вправо\n3 ПОКА <снизу свободно> вниз\nОтвет: 2",
         {"ПОКА справа свободно", "  вправо", "КОНЕЦ", "ПОКА снизу свободно", "  вниз", "КОНЕЦ"},
         {"1: Номера в начале строк программы убраны.",
          "2: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.",
          "3: Нет завершающего слова КОНЕЦ: программа закончена на строке 3.",
          "3: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ."}},
        {"no false note of a missing КОНЕЦ without НАЧАЛО",
         u"ПОКА <слева свободно> вниз",
         {"ПОКА слева свободно", "  вниз", "КОНЕЦ"},
         {"1: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ."}},
        {"footers of one digit: dashes, hyphens, Страница and стр. without из N",
         u"ПОКА снизу свободно\n— 7 —\nвниз\n- 8 -\nвлево\nСтраница 9\nвправо\nстр. 10\nКОНЕЦ ПОКА",
         {"ПОКА снизу свободно", "  вниз", "  влево", "  вправо", "КОНЕЦ"},
         {"2: Строка пропущена: это номер страницы, а не текст программы.",
          "4: Строка пропущена: это номер страницы, а не текст программы.",
          "6: Строка пропущена: это номер страницы, а не текст программы.",
          "8: Строка пропущена: это номер страницы, а не текст программы."}},
        {"a page number between the moves before the first loop and the loop",
         u"Программа:\nвлево\n7\nЕСЛИ снизу свободно ТО вниз КОНЕЦ ЕСЛИ",
         {"влево", "ЕСЛИ снизу свободно ТО", "  вниз", "КОНЕЦ"},
         {"3: Строка пропущена: это номер страницы, а не текст программы."}},
        {"an unframed program followed by task text and a lone КОНЕЦ",
         u"ПОКА справа свободно\nвправо\nКОНЕЦ ПОКА\nОтвет запишите числом.\nКОНЕЦ",
         {"ПОКА справа свободно", "  вправо", "КОНЕЦ"},
         {}},
    };
    for (const auto& c : cases)
        ExpectNoted(c);
}

// The robot language has no НЕ, but ЕСЛИ НЕ A ТО X ИНАЧЕ Y does the same as ЕСЛИ A ТО Y ИНАЧЕ X.
// Without an ИНАЧЕ the exchange leaves an empty ТО branch, so ИНАЧЕ follows directly in the
// expected lines. A loop has no second branch to exchange with and is refused.
TEST(ExamTranslator, NotBeforeTheWholeConditionOfIfExchangesTheBranches) {
    const NotedCase cases[] = {
        {"НЕ before a bracketed side, with ИНАЧЕ",
         u"ЕСЛИ НЕ ‹слева свободно›\nТО влево\nИНАЧЕ вверх\nКОНЕЦ ЕСЛИ",
         {"ЕСЛИ слева свободно ТО", "  вверх", "ИНАЧЕ", "  влево", "КОНЕЦ"},
         {"1: ЕСЛИ НЕ … переведено без НЕ: ветви ТО и ИНАЧЕ обменялись местами."}},
        {"НЕ inside the bracket, no ИНАЧЕ: an empty ТО",
         u"ЕСЛИ ‹НЕ слева свободно› ТО влево КОНЕЦ ЕСЛИ",
         {"ЕСЛИ слева свободно ТО", "ИНАЧЕ", "  влево", "КОНЕЦ"},
         {"1: ЕСЛИ НЕ … переведено без НЕ: ветви ТО и ИНАЧЕ обменялись местами."}},
        {"НЕ before a bracketed condition of two terms",
         u"ЕСЛИ НЕ (сверху свободно ИЛИ слева свободно) ТО вниз КОНЕЦ ЕСЛИ",
         {"ЕСЛИ сверху свободно ИЛИ слева свободно ТО", "ИНАЧЕ", "  вниз", "КОНЕЦ"},
         {"1: ЕСЛИ НЕ … переведено без НЕ: ветви ТО и ИНАЧЕ обменялись местами."}},
        {"НЕ before a single unbracketed term, inside a loop",
         u"ПОКА снизу свободно\nЕСЛИ НЕ слева свободно ТО вниз ИНАЧЕ влево КОНЕЦ ЕСЛИ\nКОНЕЦ ПОКА",
         {"ПОКА снизу свободно", "  ЕСЛИ слева свободно ТО", "    влево", "  ИНАЧЕ", "    вниз",
          "  КОНЕЦ", "КОНЕЦ"},
         {"2: ЕСЛИ НЕ … переведено без НЕ: ветви ТО и ИНАЧЕ обменялись местами."}},
    };
    for (const auto& c : cases)
        ExpectNoted(c);
    // The exchange runs like the negated test would: from every cell of the start-up field.
    TRobotEngine negated, plain;
    // Two engines are used so that each keeps its own Results for the comparison after the runs.
    const auto t =
        Translate(u"ПОКА снизу свободно ИЛИ слева свободно\nЕСЛИ НЕ <снизу свободно>\nТО "
                  u"влево\nИНАЧЕ вниз\nКОНЕЦ ЕСЛИ\nКОНЕЦ ПОКА");
    ASSERT_TRUE(t.Ok);
    // The second program is the exchange done by hand. Its branches share a line, which the robot
    // language allows, so that the two sources have only their meaning in common.
    EXPECT_EQ(negated.Solve(6, 6, t.Lines),
              plain.Solve(6, 6,
                          {u"ПОКА снизу свободно ИЛИ слева свободно", u"ЕСЛИ снизу свободно ТО",
                           u"вниз ИНАЧЕ влево КОНЕЦ", u"КОНЕЦ"}));
    // Equal counts could come from different cells, so the stored results are compared too.
    EXPECT_EQ(negated.Results, plain.Results);

    // Exchanging the branches negates the whole condition, which is wrong for a НЕ on one part.
    // With A true and B false, НЕ (A И B) holds but НЕ A И B does not, so such a condition has to
    // be refused.
    const char* const partial = "НЕ относится только к части условия: так условие перевести "
                                "нельзя, перепишите его без НЕ.";
    const char* const loop = "Отрицания НЕ в языке робота нет: цикл ПОКА с условием НЕ перевести "
                             "нельзя.";
    // A doubled НЕ is refused like a partial one and is not cancelled out. НЕ in front of a move
    // gets a message of its own, because there is no condition that it could belong to.
    const ErrorCase refused[] = {
        {"НЕ before one term of two",
         u"вниз\nЕСЛИ НЕ слева свободно И сверху свободно ТО вниз КОНЕЦ ЕСЛИ", partial, 2},
        {"НЕ before the second term",
         u"ЕСЛИ слева свободно ИЛИ НЕ сверху свободно ТО вниз КОНЕЦ ЕСЛИ", partial, 1},
        {"НЕ inside the first term's bracket",
         u"ЕСЛИ <НЕ слева свободно> И <сверху свободно> ТО вниз КОНЕЦ ЕСЛИ", partial, 1},
        {"НЕ before the first term's bracket",
         u"ЕСЛИ НЕ <слева свободно> И <сверху свободно> ТО вниз КОНЕЦ ЕСЛИ", partial, 1},
        {"НЕ twice", u"ЕСЛИ НЕ <НЕ слева свободно> ТО вниз КОНЕЦ ЕСЛИ", partial, 1},
        {"НЕ in a one-line loop", u"НАЧАЛО\nвниз\nПОКА НЕ ‹слева свободно› вниз\nвверх\nКОНЕЦ",
         loop, 3},
        {"НЕ inside a loop's bracket", u"ПОКА <НЕ слева свободно> вниз", loop, 1},
        {"НЕ as a command", u"НАЧАЛО\nНЕ вниз\nКОНЕЦ", "Слово «НЕ» стоит вне условия.", 2},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ExpectError(Translate(c.text), c);
    }
}

TEST(ExamTranslator, OfTwoProgramsTakesTheOneTheQuestionNames) {
    const Text two = u"Программа А\nНАЧАЛО\nПОКА <справа свободно> вправо\nКОНЕЦ\nПрограмма "
                     u"Б:\nНАЧАЛО\nПОКА <сверху свободно> вверх\nКОНЕЦ\n";
    auto t = Translate(two + u"Сколько клеток подходят для программы Б?");
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"ПОКА сверху свободно", "  вверх", "КОНЕЦ"}));
    // The program's first line is its НАЧАЛО, not the label above it.
    EXPECT_EQ(t.ProgramFirstLine, 6);
    // The one-line loop brings a note too, so these checks look for the one that names the choice
    // and do not compare the whole list.
    EXPECT_THAT(Notes(t), ::testing::Contains("6: В тексте несколько программ (строки 2, 6): "
                                              "переведена программа Б, о которой вопрос."));
    // Without a name in the question the first program is taken, and the note says so, giving the
    // lines of both.
    t = Translate(two + u"Сколько клеток подходят?");
    EXPECT_EQ(t.ProgramFirstLine, 2);
    EXPECT_THAT(Notes(t), ::testing::Contains("2: В тексте несколько программ (строки 2, 6): "
                                              "переведена первая."));
    // A name that no program in the text has also falls back to the first. Its note must differ
    // from the one before, because the user asked for something that was not found.
    t = Translate(two + u"Сколько клеток подходят для программы В?");
    EXPECT_EQ(t.ProgramFirstLine, 2);
    EXPECT_THAT(Notes(t), ::testing::Contains("2: В тексте несколько программ (строки 2, 6): "
                                              "переведена первая: программы В, о которой "
                                              "вопрос, в тексте нет."));
    // Labels "А)" before unframed programs; the question names the second.
    t = Translate(u"А)\nПОКА <справа свободно> вправо\nБ) ПОКА <сверху свободно> вверх\nвлево\nДля "
                  u"программы Б ответ?");
    // The label "Б)" shares its line with the loop and has to come off before the loop can be
    // read. The move on the next line belongs to the same program.
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
    EXPECT_EQ(U8(t.Lines),
              (std::vector<std::string>{"ПОКА сверху свободно", "  вверх", "КОНЕЦ", "влево"}));
    // Two frames without labels: the first, or the second for "Б".
    t = Translate(u"НАЧАЛО\nвниз\nКОНЕЦ\nНАЧАЛО\nвверх\nКОНЕЦ");
    // The question is what moves the choice: the same two frames give "вниз" here and "вверх" once
    // "программы Б" is asked for.
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"вниз"}));
    t = Translate(u"НАЧАЛО\nвниз\nКОНЕЦ\nНАЧАЛО\nвверх\nКОНЕЦ\nДля программы Б?");
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"вверх"}));
}

// The translator must refuse exactly what the compiler would refuse for its depth: the deepest
// allowed program has to compile, and one level more has to fail in the translator with a line of
// the user's text.
TEST(ExamTranslator, NestingUpToTheCompilersLimit) {
    // Writes one keyword per line: depth opening lines, the move, then depth closing lines. The
    // n-th loop therefore opens on line n, which the expected error line uses.
    auto nested = [](int depth) {
        Text s;
        for (int i = 0; i < depth; ++i)
            s += u"ПОКА снизу свободно\n";
        s += u"вниз\n";
        for (int i = 0; i < depth; ++i)
            s += u"КОНЕЦ ПОКА\n";
        return s;
    };
    const auto t = Translate(nested(TCompiler::MaxNesting));
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
    // Three entries for each loop and one for the single move. This shows that no level was lost
    // on the way through the translator and the compiler.
    EXPECT_EQ(Compiled(t).size(), static_cast<std::size_t>(3 * TCompiler::MaxNesting + 1));
    // The error belongs to the loop that goes one level too deep, and with one loop to a line that
    // is line MaxNesting + 1.
    ExpectError(Translate(nested(TCompiler::MaxNesting + 1)),
                {"", nullptr, "Слишком глубокая вложенность команд ПОКА и ЕСЛИ.",
                 TCompiler::MaxNesting + 1});
}

// In this form each loop becomes two letters, the side tested and then the move: "ПОКА <слева
// свободно> вниз" gives "ld".
TEST(ExamTranslator, TwoThousandElevenFormTakesOneToFourSingleSideLoops) {
    auto t = Translate(FourLoops, TExamForm::ef2011);
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"ld", "dr", "ru", "ul"}));
    // One command for each loop, so here the source lines follow the loops directly, without the
    // extra lines that a block would add.
    EXPECT_EQ(t.SourceLines, (std::vector<int>{2, 3, 4, 5}));
    t = Translate(Squashed, TExamForm::ef2011);
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"rr", "uu", "ll", "dd"}));
    // A single loop without a frame is enough. The form sets an upper limit of four and a lower
    // one of one.
    t = Translate(u"ПОКА <сверху свободно> вправо", TExamForm::ef2011);
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"ur"}));

    const ErrorCase refused[] = {
        {"a move outside the loops", u"вниз\nПОКА <слева свободно> вниз",
         "Для формы ЕГЭ-2011 программа состоит только из циклов ПОКА, а команда «вниз» стоит "
         "вне цикла.",
         1},
        {"a block loop", u"НАЧАЛО\nПОКА слева свободно\nвниз\nКОНЕЦ ПОКА\nКОНЕЦ",
         "Для формы ЕГЭ-2011 тело цикла — одна команда в строке ПОКА, а здесь блок до КОНЕЦ "
         "ПОКА.",
         2},
        {"two sides", u"ПОКА <слева свободно ИЛИ снизу свободно> вниз",
         "Для формы ЕГЭ-2011 условие цикла — одна сторона, без И и ИЛИ.", 1},
        {"ЕСЛИ", u"ЕСЛИ слева свободно ТО вниз КОНЕЦ ЕСЛИ", "Для формы ЕГЭ-2011 команда ЕСЛИ…", 1},
        {"five loops",
         u"ПОКА <слева свободно> вниз\nПОКА <снизу свободно> вправо\nПОКА <справа "
         u"свободно> вверх\nПОКА <сверху свободно> влево\nПОКА <слева свободно> вниз",
         "Для формы ЕГЭ-2011 нужно не больше четырёх циклов ПОКА.", 5},
        {"no loop", u"Текст\nНАЧАЛО\nКОНЕЦ", "Для формы ЕГЭ-2011 нужен хотя бы один цикл ПОКА…", 2},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ExpectError(Translate(c.text, TExamForm::ef2011), c);
    }
}

TEST(ExamTranslator, NotesNameEveryRepairWithItsLine) {
    auto t = Translate(u"нач\nпока <слевa свободно> вниз\nпока <снизу свободно> вправо");
    ASSERT_TRUE(t.Ok);
    EXPECT_EQ(Notes(t), (std::vector<std::string>{
                            "2: Латинские буквы в слове «слевa» прочитаны как русские.",
                            "2: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.",
                            "3: Нет завершающего слова КОНЕЦ: программа закончена на строке 3.",
                            "3: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.",
                        }));
    // The 2011 form takes the one-line loops as they are; a Latin word without Cyrillic letters
    // is not read as Cyrillic.
    t = Translate(u"НАЧАЛО\nПОКА <слева свободно> вниз\nКОНЕЦ", TExamForm::ef2011);
    // The same kind of loop that was noted above as rewritten into a block stays one command here,
    // so nothing was changed that the user should know of.
    EXPECT_TRUE(t.Notes.empty());
    t = Translate(u"ПОКА <слева свободно> BHИЗ\nПОКА <слева свободно> BBEPX");
    EXPECT_FALSE(t.Ok);
    EXPECT_EQ(U8(t.ErrorMessage), "Неизвестное слово «BBEPX».");
    EXPECT_EQ(t.ErrorLine, 2);
}

TEST(ExamTranslator, FindsTheProgramInTheWholeTask) {
    // The task's own description of the notation comes first and must not be taken for the
    // program; the answer options after it are text.
    const char16_t* task =
        u"Система команд исполнителя РОБОТ, «живущего» в прямоугольном лабиринте:\n"
        u"вверх\tвниз\tвлево\tвправо\n" // 2
        u"Четыре команды проверяют истинность условия отсутствия стены:\n"
        u"сверху свободно\tснизу свободно\tслева свободно\tсправа свободно\n" // 4
        u"Цикл\n"
        u"ПОКА < условие > команда\n" // 6
        u"выполняется, пока условие истинно.\n"
        u"Если РОБОТ начнёт движение в сторону стены, то он разрушится.\n" // 8
        u"Сколько клеток лабиринта соответствуют требованию, что, выполнив программу, РОБОТ "
        u"уцелеет и окажется в той же клетке, с которой он начал движение?\n" // 9
        u"НАЧАЛО\n"                                                           // 10
        u"ПОКА < справа свободно > вправо\n"
        u"ПОКА < сверху свободно > вверх\n"
        u"ПОКА < слева свободно > влево\n"
        u"ПОКА < снизу свободно > вниз\n"
        u"КОНЕЦ\n" // 15
        u"1) 1 2) 2 3) 3 4) 0\n";
    TExamOptions o; // the question decides the form
    const auto t = TranslateExam(task, o);
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage) << " line " << t.ErrorLine;
    EXPECT_EQ(t.Form, TExamForm::ef2011);
    EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"rr", "uu", "ll", "dd"}));
    EXPECT_EQ(t.ProgramFirstLine, 10);
    EXPECT_EQ(t.ProgramLastLine, 15);
    EXPECT_EQ(t.Question.Line, 9);
    // The reading of the question is the only note: the one-line loops are kept as they are in
    // this form, and the task's text around the program is passed over without a word.
    EXPECT_EQ(Notes(t), (std::vector<std::string>{
                            "9: Вопрос задачи: Робот возвращается в ту же клетку — форма ЕГЭ-2011.",
                        }));

    // The 2013 task with its description of the notation over several lines: the program is
    // the frame, and without the frame the lines from its first loop.
    const Text described =
        u"Система команд исполнителя РОБОТ:\nвверх вниз влево вправо\nЧетыре команды "
        u"проверяют истинность условия отсутствия стены:\nсверху свободно снизу свободно слева "
        u"свободно справа свободно\nЦикл\nПОКА условие\nпоследовательность "
        u"команд\nКОНЕЦ ПОКА\nвыполняется, пока условие истинно.\nВ конструкции\nЕСЛИ "
        u"условие\nТО команда1\nИНАЧЕ команда2\nКОНЕЦ ЕСЛИ\nвыполняется команда1 (если "
        u"условие истинно) или команда2 (если условие ложно).\nЕсли РОБОТ начнёт движение в "
        u"сторону стены, то он разрушится и программа прервётся.\nСколько клеток лабиринта "
        u"соответствуют требованию, что, выполнив программу, РОБОТ уцелеет и остановится в "
        u"закрашенной клетке (клетка А1)?\n";
    // The program has no frame of its own, so that the loop below can try it both with НАЧАЛО and
    // КОНЕЦ and bare, directly behind the description.
    const Text program = u"ПОКА снизу свободно ИЛИ справа свободно\nПОКА справа "
                         u"свободно\nвправо\nКОНЕЦ ПОКА\nЕСЛИ снизу свободно\nТО вниз\nКОНЕЦ "
                         u"ЕСЛИ\nКОНЕЦ ПОКА\n";
    const std::vector<std::string> translation = {"ПОКА снизу свободно ИЛИ справа свободно",
                                                  "  ПОКА справа свободно",
                                                  "    вправо",
                                                  "  КОНЕЦ",
                                                  "  ЕСЛИ снизу свободно ТО",
                                                  "    вниз",
                                                  "  КОНЕЦ",
                                                  "КОНЕЦ"};
    // Both texts must give the same lines. The bare one is harder, because the description in
    // front contains a ПОКА and an ЕСЛИ block of its own with placeholder words, and these must
    // not be joined to the program.
    for (const Text& text : {described + u"НАЧАЛО\n" + program + u"КОНЕЦ\n", described + program}) {
        const auto d = TranslateExam(text, o);
        ASSERT_TRUE(d.Ok) << U8(d.ErrorMessage) << " line " << d.ErrorLine;
        EXPECT_EQ(d.Form, TExamForm::ef2013);
        EXPECT_EQ(U8(d.Lines), translation);
        // The question's cell А1 is written with a Cyrillic letter and counted from the bottom
        // row. On the default field of 6 rows, label row 1 is row 6 + 1 - 1 = 6 of the engine.
        EXPECT_EQ(d.Question.TargetCol, u'a');
        EXPECT_EQ(d.Question.TargetRow, 6);
    }

    // Without a frame the program ends at the first line that is the task's text.
    const auto u = Translate(u"Программа:\nПОКА <слева свободно> вниз\nвверх\nОтвет: 3");
    ASSERT_TRUE(u.Ok);
    EXPECT_EQ(u.Lines.size(), 4u);
    EXPECT_EQ(u.ProgramLastLine, 3);

    // Next to a program without a frame, lines of the task that look a little like it stay
    // outside: a lone word that is no word of the notation nor one typo away from one, the
    // lists of conditions and of commands, the end of the notation's description, answer
    // options after a numbered listing.
    const struct {
        // Each row gives the first and last line that the program may cover. The translated lines
        // are not compared, only where the program begins and ends.
        const char* what;
        const char16_t* text;
        int first, last;
    } outside[] = {
        {"a lone word", u"Программа\nПОКА <слева свободно> вниз", 2, 2},
        {"the list of conditions after a word",
         u"Проверки: сверху свободно снизу свободно слева свободно справа свободно\nПОКА <слева "
         u"свободно> вниз",
         2, 2},
        {"the list of conditions",
         u"сверху свободно\tснизу свободно\tслева свободно\tсправа свободно\nПОКА <слева свободно> "
         u"вниз",
         2, 2},
        {"the list of commands across an empty line",
         u"вверх вниз влево вправо\n\nПОКА <слева свободно> вниз", 3, 3},
        {"the end of the description", u"ИНАЧЕ команда2\nКОНЕЦ ЕСЛИ\nПОКА <слева свободно> вниз", 3,
         3},
        {"answer options after a numbered listing",
         u"1 ПОКА <слева свободно> вниз\n2 вверх\n1) 1 2) 2 3) 3", 1, 2},
    };
    for (const auto& c : outside) {
        SCOPED_TRACE(c.what);
        // Inside this loop o is the translation and hides the options of the same name declared
        // above.
        const auto o = Translate(c.text);
        ASSERT_TRUE(o.Ok) << U8(o.ErrorMessage) << " line " << o.ErrorLine;
        // A neighbouring line taken for program text would either move one of these two borders or
        // already have failed the check above with an error.
        EXPECT_EQ(o.ProgramFirstLine, c.first);
        EXPECT_EQ(o.ProgramLastLine, c.last);
    }
}

// Holds the target twice, as the exam labels it and as the engine names it, since the two count
// their rows from opposite edges.
struct QuestionCase {
    const char* what;
    const char16_t* question;
    TExamForm form;
    // The column counts from 0 and the row is the printed number: F6 is 5 and 6.
    int labelColumn, labelRow;
    char16_t col;
    // The engine's cell. Rows without a target leave the four numbers at 0, and they are not
    // compared then.
    int row;
};

TEST(ExamTranslator, ReadsTheQuestion) {
    const QuestionCase cases[] = {
        {"back to the start", u"РОБОТ уцелеет и окажется в той же клетке, с которой начал?",
         TExamForm::ef2011, 0, 0, 0, 0},
        {"in the cell", u"РОБОТ уцелеет и остановится в клетке F6?", TExamForm::ef2013, 5, 6, u'f',
         1},
        {"the painted cell", u"окажется в закрашенной клетке (клетка A1)?", TExamForm::ef2013, 0, 1,
         u'a', 6},
        {"the cell named with the Cyrillic look-alike", u"попадёт в клетку С3.", TExamForm::ef2013,
         2, 3, u'c', 4},
        {"the label split", u"остановится в клетке\nВ 2", TExamForm::ef2013, 1, 2, u'b', 5},
        {"lower-case label", u"в клетке e5", TExamForm::ef2013, 4, 5, u'e', 2},
        {"Cyrillic А", u"в клетке А2", TExamForm::ef2013, 0, 2, u'a', 5},
        {"Cyrillic В", u"в клетке В6", TExamForm::ef2013, 1, 6, u'b', 1},
        {"Cyrillic Е", u"в клетке Е1", TExamForm::ef2013, 4, 1, u'e', 6},
        {"Cyrillic Н", u"в клетке Н3", TExamForm::ef2013, 7, 3, u'h', 4},
        {"returns to the same cell", u"Сколько клеток, из которых РОБОТ вернётся в ту же клетку?",
         TExamForm::ef2011, 0, 0, 0, 0},
        {"ends in the same cell", u"РОБОТ окажется в той же клетке.", TExamForm::ef2011, 0, 0, 0,
         0},
        {"returns to the start cell", u"Сколько клеток, что РОБОТ вернётся в исходную клетку?",
         TExamForm::ef2011, 0, 0, 0, 0},
        {"no question", u"Сколько клеток в лабиринте?", TExamForm::efNone, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TExamOptions o;
        // The width must reach H, the eighth column, or that row would lie outside the field. The
        // height keeps its default of 6, from which the expected rows follow: C3 is row 6 + 1 - 3
        // = 4.
        o.W = 9; // columns up to I, rows of a field 6 high
        // FourLoops can be translated in both forms, so the form of the result depends on the
        // question in front and not on the program.
        const auto t = TranslateExam(Text(c.question) + u"\n" + FourLoops, o);
        ASSERT_TRUE(t.Ok);
        EXPECT_EQ(t.Question.Form, c.form);
        // If the question does not tell the form, the 2013 form is used, while the Question part
        // of the result still says efNone.
        EXPECT_EQ(t.Form, c.form == TExamForm::efNone ? TExamForm::ef2013 : c.form);
        // Only a question of the 2013 form asks about a particular cell. A return to the start has
        // no target to read.
        EXPECT_EQ(t.Question.HasTarget, c.form == TExamForm::ef2013);
        if (t.Question.HasTarget) {
            EXPECT_EQ(t.Question.LabelColumn, c.labelColumn);
            EXPECT_EQ(t.Question.LabelRow, c.labelRow);
            EXPECT_TRUE(t.Question.TargetInside);
            EXPECT_EQ(t.Question.TargetCol, c.col);
            EXPECT_EQ(t.Question.TargetRow, c.row);
        }
    }
}

TEST(ExamTranslator, QuestionAgainstTheGivenFormOrOutsideTheFieldIsANote) {
    TExamOptions o;
    // A form set by the caller wins over the question. The contradiction is only reported, and the
    // translation goes on in the form that was asked for.
    o.Form = TExamForm::ef2013;
    auto t = TranslateExam(Text(u"в той же клетке?\n") + FourLoops, o);
    ASSERT_TRUE(t.Ok);
    EXPECT_EQ(t.Form, TExamForm::ef2013);
    EXPECT_THAT(Notes(t), ::testing::Contains("1: Вопрос задачи относится к форме ЕГЭ-2011, а "
                                              "программа переведена для формы ЕГЭ-2013."));
    // Resetting the options also clears the form, so from here on the question decides again.
    o = {};
    o.W = 4;
    o.H = 4;
    // Column F does not exist on a field of width 4. The label is still kept as read, and only
    // TargetInside tells that it cannot be used as a cell.
    t = TranslateExam(Text(u"в клетке F6?\n") + FourLoops, o);
    EXPECT_TRUE(t.Question.HasTarget);
    EXPECT_FALSE(t.Question.TargetInside);
    EXPECT_EQ(Notes(t)[0], "1: Вопрос задачи: клетка F6 лежит вне поля 4 x 4.");
    // On 8 rows the same label means another cell than on 6: row 8 + 1 - 6 = 3, hence the f3 in
    // the note.
    o.W = o.H = 8;
    t = TranslateExam(Text(u"в клетке F6?\n") + FourLoops, o);
    EXPECT_EQ(Notes(t)[0], "1: Вопрос задачи: конечная клетка F6 (на поле 8 x 8 это f3) — "
                           "форма ЕГЭ-2013.");
    // Where cells are named as the picture labels them, the label is the whole name.
    o.PictureLabels = true;
    t = TranslateExam(Text(u"в клетке F6?\n") + FourLoops, o);
    EXPECT_EQ(Notes(t)[0],
              "1: Вопрос задачи: конечная клетка F6 (на поле 8 x 8) — форма ЕГЭ-2013.");
    // PictureLabels changes only how the note names the cell. The converted row stays 3.
    EXPECT_EQ(t.Question.TargetRow, 3) << "the same cell";
}

TEST(ExamLabels, ConvertBetweenLabelsAndCells) {
    // The conversion is height + 1 - row, so applying it twice gives the first row again: 6
    // becomes 1 and 1 becomes 6 on a field of 6, and 3 on a field of 9 becomes 7.
    EXPECT_EQ(FlipRow(6, 6), 1);
    EXPECT_EQ(FlipRow(1, 6), 6);
    EXPECT_EQ(FlipRow(3, 9), 7);
    EXPECT_EQ(U8(CellLabel(u'f', 1, 6)), "F6");
    // The bottom row of a field with 2 rows is row 2 for the engine and 1 on the label.
    EXPECT_EQ(U8(CellLabel(u'a', 2, 2)), "A1");
    char16_t col = 0;
    int row = 0;
    ASSERT_TRUE(ExamLabelToCell(u"F6", 6, 6, col, row));
    EXPECT_EQ(Text(1, col) + IntToText(row), u"f1");
    // Width comes before height: with 9 columns the eighth letter is inside, and with 3 rows label
    // row 1 is row 3 + 1 - 1 = 3. The small letter shows that the case does not matter.
    ASSERT_TRUE(ExamLabelToCell(u"н1", 9, 3, col, row)); // Cyrillic Н is H
    EXPECT_EQ(Text(1, col) + IntToText(row), u"h3");
    // Among these are a column and a row just past a 6 x 6 field, row 0, a label without a row,
    // one with a second digit, and a Cyrillic letter that has no Latin twin among the columns.
    for (const char16_t* bad : {u"G1", u"A7", u"A0", u"J1", u"F", u"F66", u"Д1"})
        EXPECT_FALSE(ExamLabelToCell(bad, 6, 6, col, row)) << U8(bad);
}

TEST(ExamTranslator, SolvesLikeTheHandWrittenProgram) {
    // Translation and hand-written program give the same cells on the start-up field.
    TRobotEngine byHand, translated;
    // The count from the hand-written program serves as the expected value, so the test holds for
    // whatever walls the engine starts with.
    const int expected = byHand.Solve(6, 6, DefaultProgram2013());
    const auto t = Translate(StartUpProgram);
    EXPECT_EQ(translated.Solve(6, 6, t.Lines), expected);
    // The same count could still hide different cells, so the stored results must match as well.
    EXPECT_EQ(translated.Results, byHand.Results);
}

} // namespace
} // namespace robot::test

namespace robot::test {
namespace {

TEST(ExamTranslator, ReadsBackWhatTheExamPrinterWrites) {
    // Random programs printed in the exam's notation, with the exam's question in front,
    // translate back into programs that compile into the same command list.
    // Every other one as the whole task: the list of commands and an example naming another
    // cell before the question, the program without its frame, the list again after it.
    TRandom random(12);
    for (int i = 0; i < 300; ++i) {
        const TStrings source = DrawProgram2013(random);
        // The question is written for a field of size 7 with the target c2, and the options below
        // must give the same height. The label's row counts from the other edge, so 6 turns back
        // into 7 + 1 - 6 = 2 only on 7 rows.
        const Text question = ExamQuestion(true, 7, u'c', 2);
        TExamOptions o;
        o.W = o.H = 7;
        TStrings printed = ExamProgram2013(source);
        Text text = question + u"\n" + JoinLines(printed);
        if (i % 2 == 1) {
            // Leaves out the first and the last printed line, which hold the frame. It needs a
            // printed program of at least those two lines.
            const TStrings bare(printed.begin() + 1, printed.end() - 1);
            // Only odd numbers get here, so i % 4 is 1 or 3. The first example stands on the
            // question's own line, the second on a line before it. Both cells lie inside the 7 x 7
            // field and would pass as a target if the wrong sentence were read.
            const Text example = i % 4 == 1 ? u"Например, начав в клетке B2, РОБОТ разобьётся. "
                                            : u"Робот стоит в клетке G7.\n";
            // The list of commands stands on both sides of the unframed program. If either were
            // read as program text, its four moves would show up in the compiled list compared
            // below.
            text = u"Система команд исполнителя РОБОТ:\nвверх вниз влево вправо\n" + example +
                   question + u"\n" + JoinLines(bare) + u"\nвверх вниз влево вправо\nОтвет: 3";
        }
        const auto t = TranslateExam(text, o);
        // A random program has no name, so the complete text goes into the failure output and can
        // be copied into a table row of its own.
        SCOPED_TRACE(U8(text));
        ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage) << " line " << t.ErrorLine;
        EXPECT_EQ(t.Form, TExamForm::ef2013);
        EXPECT_EQ(Text(1, t.Question.TargetCol) + IntToText(t.Question.TargetRow), u"c2");
        TCompiler c;
        TStrings expected;
        c.CompileProgram(source, expected);
        // Printing and translating may divide the lines differently from the source, so the
        // comparison is made on the compiled commands.
        EXPECT_EQ(U8(Compiled(t)), U8(expected));
    }
    for (int i = 0; i < 100; ++i) {
        const TStrings commands = DrawProgram2011(random);
        // The commands are printed as loops and must come back as the same letters. No cell plays
        // a part in this form, and the default field is enough.
        const auto t = TranslateExam(ExamQuestion(false, 6, u'a', 1) + u"\n" +
                                         JoinLines(ExamProgram2011(commands)),
                                     TExamOptions{});
        ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
        EXPECT_EQ(t.Form, TExamForm::ef2011);
        TStrings expected;
        // The translation gives small letters without blanks, so the drawn commands are brought
        // into that shape before they are compared.
        for (const auto& c : commands)
            expected.push_back(LowerCase(Trim(c)));
        EXPECT_EQ(U8(t.Lines), U8(expected));
    }
}

} // namespace
} // namespace robot::test

namespace robot::test {
namespace {

// The printed program with both forms of condition: the printer's, and the other (brackets
// < … > around the conditions of ПОКА and ЕСЛИ, or none).
TStrings OtherBrackets(TStrings lines) {
    // The list was passed by value, so the caller's lines stay as they were and the changed copy
    // is returned.
    for (Text& l : lines) {
        // Keeps the indentation out of the comparison with the keywords. Every line must hold
        // something other than blanks, since there would be no position to cut from otherwise.
        const std::size_t at = l.find_first_not_of(u' ');
        // Both keywords have four letters and the blank makes five characters, so one cut serves
        // for the two, and a longer word that merely begins like one of them does not match.
        const Text head = l.substr(at, 5);
        if (head != u"ПОКА " && head != u"ЕСЛИ ")
            continue;
        // New brackets enclose everything after the keyword, so the condition has to fill the rest
        // of the line: "ПОКА снизу свободно" becomes "ПОКА <снизу свободно>". A line that already
        // has brackets loses them instead.
        if (l.find(u'<') == Text::npos)
            l = l.substr(0, at + 5) + u"<" + l.substr(at + 5) + u">";
        else
            std::erase_if(l, [](char16_t c) { return c == u'<' || c == u'>'; });
    }
    return lines;
}

// One line of the printed program spoilt the way a pupil's paste spoils it; with WholeLine
// false the line keeps its words (a letter typed twice, two words glued, a word of another
// notation or a comment added), so that it is still a line of the program wherever it stands.
Text Corrupt(const Text& line, TRandom& random, bool WholeLine = true) {
    // Collected first so that the word to spoil can be drawn evenly among all that qualify.
    std::vector<std::pair<std::size_t, std::size_t>> words; // words with letters: [from, to)
    for (std::size_t i = 0; i < line.size();) {
        std::size_t j = i;
        while (j < line.size() && line[j] != u' ')
            ++j;
        // An empty stretch between two blanks is no word, and a word that begins with an angle
        // bracket is left out. One that only ends with a bracket, such as "свободно>", still
        // counts, with the bracket as its last character.
        if (j > i && line[i] != u'<' && line[i] != u'>')
            words.emplace_back(i, j);
        i = j + 1;
    }
    // The line must have at least one word that qualifies, because the drawn number is used as an
    // index at once.
    const auto [from, to] = words[random.Below(static_cast<std::uint32_t>(words.size()))];
    // The draw gives 0 to 3. Kind 4 is reached only as the replacement below.
    std::uint32_t kind = random.Below(4);
    // Kind 1 throws away all words of the line. Without a frame such a line at the program's edge
    // could be taken for the task's text, which is no error, so the callers that need one ask for
    // kind 4.
    if (!WholeLine && kind == 1)
        kind = 4;
    switch (kind) {
    case 0: // a letter typed twice
        // "вниз" becomes "внизз". Where the word ends with a closing bracket, the bracket is
        // doubled instead, which is an error of its own.
        return line.substr(0, to) + line[to - 1] + line.substr(to);
    case 1:
        return u"прыгнуть";
    case 4: // two words glued, or a letter typed twice
        // Gluing works only if another word follows the blank. Next to an angle bracket the
        // missing blank would do no harm, since "ПОКА<снизу свободно>вниз" is valid notation, and
        // the line would stay correct. "КОНЕЦ ЕСЛИ" becomes "КОНЕЦЕСЛИ" and cannot be read.
        if (to + 1 < line.size() && line[to - 1] != u'>' && line[to + 1] != u'<')
            return line.substr(0, to) + line.substr(to + 1);
        // Taken where no pair could be glued, so that this kind also changes the line in every
        // case.
        return line.substr(0, to) + line[to - 1] + line.substr(to);
    case 2: // a word of another notation
        return line.substr(0, from) + u"нц " + line.substr(from);
    default:
        return line + u" // комментарий";
    }
}

TEST(ExamTranslator, ACorruptedLineOfAPrintedProgramIsTheErrorLine) {
    // Random programs as the exam prints them, behind the question: unchanged they translate
    // into the same command list; with one line inside НАЧАЛО … КОНЕЦ spoilt, the translation
    // fails naming that line.
    TRandom random(21);
    for (int i = 0; i < 400; ++i) {
        const TStrings source = DrawProgram2013(random);
        TStrings printed = ExamProgram2013(source);
        // Every second program uses the other style of condition, so both styles are tried
        // unchanged and spoilt.
        if (i % 2 == 1)
            printed = OtherBrackets(printed);
        const Text question = ExamQuestion(true, 6, u'a', 6) + u"\n";
        SCOPED_TRACE(U8(JoinLines(printed)));
        const auto t = TranslateExam(question + JoinLines(printed), TExamOptions{});
        // Comes first because the checks on spoilt lines prove nothing if the unspoilt program is
        // refused already.
        ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage) << " line " << t.ErrorLine;
        TCompiler c;
        TStrings expected;
        c.CompileProgram(source, expected);
        EXPECT_EQ(U8(Compiled(t)), U8(expected));

        // Without НАЧАЛО and КОНЕЦ, between the question and the answer's line, any line spoilt,
        // the first and the last too.
        TStrings bare(printed.begin() + 1, printed.end() - 1);
        // Drawn from 0, so the edges are included. These are the hard cases, where a spoilt line
        // could be mistaken for text next to the program. The copy is spoilt, and the framed
        // program stays whole for the second half of this round.
        const std::size_t b = random.Below(static_cast<std::uint32_t>(bare.size()));
        bare[b] = Corrupt(bare[b], random, false);
        SCOPED_TRACE(U8(bare[b]));
        const auto unframed =
            TranslateExam(question + JoinLines(bare) + u"\nОтвет запишите числом.", TExamOptions{});
        EXPECT_FALSE(unframed.Ok);
        EXPECT_EQ(unframed.ErrorLine, static_cast<int>(b) + 2) << U8(unframed.ErrorMessage);

        // Runs from 1 to size - 2 and so leaves out НАЧАЛО and КОНЕЦ. There has to be at least one
        // line between them.
        const std::size_t k = 1 + random.Below(static_cast<std::uint32_t>(printed.size() - 2));
        // Inside the frame any damage must be noticed, so here the whole line may also be replaced
        // by a foreign word.
        printed[k] = Corrupt(printed[k], random);
        const auto bad = TranslateExam(question + JoinLines(printed), TExamOptions{});
        SCOPED_TRACE(U8(printed[k]));
        EXPECT_FALSE(bad.Ok);
        EXPECT_EQ(bad.ErrorLine, static_cast<int>(k) + 2) << U8(bad.ErrorMessage);
    }
}

} // namespace
} // namespace robot::test

namespace robot::test {
namespace {

// The target as the exam labels it ("F6"), "" without one.
std::string TargetLabel(const TExamTranslation& t) {
    // The column counts from 0, so 5 gives "F". This is the label as read from the question, not
    // the engine's cell, which lets the expected values below look like the text of the task.
    return t.Question.HasTarget ? U8(Text(1, static_cast<char16_t>(u'A' + t.Question.LabelColumn)) +
                                     IntToText(t.Question.LabelRow))
                                : "";
}

TEST(ExamQuestion, OnlyTheSentenceThatAsksSetsTheTarget) {
    const Text program = u"\nПОКА <снизу свободно> вниз\n";
    // The two complaints that a question can bring are named here because the check below tells
    // them apart by their pointers and not by their text.
    const char* const none =
        "В вопросе задачи не названа клетка: конечная клетка осталась прежней.";
    const char* const two = "В вопросе задачи названо несколько клеток: конечная клетка из "
                            "вопроса не взята, она осталась прежней.";
    const struct {
        const char* what;
        const char16_t *before, *after;
        // An empty string demands that no target is taken at all, even where an example elsewhere
        // in the text names a cell.
        const char* target;
        // Must be one of the two pointers above or null. The same words written out again in a row
        // could be a different pointer and would then match neither.
        const char* note; // a note the question gives, or nullptr
    } cases[] = {
        {"an example before the question, on its line",
         u"Например, если РОБОТ начнёт движение в клетке B2, он разобьётся. Сколько клеток "
         u"лабиринта соответствуют требованию, что РОБОТ уцелеет и окончит движение в клетке F6?",
         u"", "F6", nullptr},
        {"the robot's start before the program, the question after", u"Робот стоит в клетке B2.",
         u"Сколько клеток … окончит движение в клетке F6?", "F6", nullptr},
        {"an example of survival before the program",
         u"Так, начав движение в клетке C3, РОБОТ уцелеет.",
         u"В какой клетке … Сколько клеток, что РОБОТ окажется в клетке (клетка F6)?", "F6",
         nullptr},
        {"an example after the question",
         u"Сколько клеток, что РОБОТ окончит движение в клетке А1?",
         u"Например, из клетки B2 он разобьётся.", "A1", nullptr},
        {"a question over two lines, т. е. inside",
         u"Сколько клеток, что РОБОТ, т. е. исполнитель,\nокончит движение в клетке\nF 6?", u"",
         "F6", nullptr},
        {"a question naming two cells",
         u"Сколько клеток, что РОБОТ, начав в клетке B2, окажется в клетке F6?", u"", "", two},
        {"the same cell twice is one",
         u"Сколько клеток, что РОБОТ окажется в клетке F6 (клетка F6)?", u"", "F6", nullptr},
        {"a question without a cell, an example with one", u"Например, в клетке B2 он разобьётся.",
         u"Сколько клеток, что РОБОТ окажется в правом нижнем углу?", "", none},
        {"a question that asks for the number", u"Например, в клетке B2 он разобьётся.",
         u"Укажите количество клеток, из которых РОБОТ окажется в клетке F6.", "F6", nullptr},
        {"without a question the first cell counts", u"Робот окажется в клетке C3.", u"", "C3",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = Translate(c.before + program + c.after);
        ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
        EXPECT_EQ(TargetLabel(t), c.target);
        // Checks both notes for every row: the expected one has to be there and the other must be
        // absent. A null pointer equals neither, so such a row demands that both are absent.
        // EndsWith is used because Notes puts the line in front of the message.
        for (const char* note : {none, two})
            if (note == c.note)
                EXPECT_THAT(Notes(t), ::testing::Contains(::testing::EndsWith(note)));
            else
                EXPECT_THAT(Notes(t),
                            ::testing::Not(::testing::Contains(::testing::EndsWith(note))));
    }
    // The 2011 form needs no cell: no note.
    const auto back = Translate(u"Сколько клеток, что РОБОТ вернётся в ту же клетку?" + program,
                                TExamForm::efNone);
    // Called with efNone, so this form was read from the question. The exact list that follows
    // proves that no complaint about a missing cell was added.
    EXPECT_EQ(back.Form, TExamForm::ef2011);
    EXPECT_EQ(Notes(back), (std::vector<std::string>{"1: Вопрос задачи: Робот возвращается в ту же "
                                                     "клетку — форма ЕГЭ-2011."}));
}

TEST(ExamQuestion, AQuestionForTheOppositeIsAnErrorOnItsLine) {
    const Text program = u"НАЧАЛО\nПОКА <снизу свободно> вниз\nКОНЕЦ\n";
    // Ends in "…", so only the beginning is compared. The rows that spell out the whole message
    // differ in their last sentence: with a target the answer is the 36 cells of the 6 x 6 field
    // minus those that qualify, and for the robot's survival alone no count is offered.
    const char* const countable = "Вопрос задачи спрашивает о клетках, которые не подходят («…";
    const struct {
        const char* what;
        const char16_t* question;
        // The negated or destroying verb stands on the second line of the question in the rows
        // with a message, so the error must name that line, 5, and not the line where the sentence
        // begins.
        const char* message; // nullptr: a question for the cells that qualify
    } cases[] = {
        {"НЕ before the verb", u"Сколько клеток, что\nРОБОТ НЕ окончит движение в клетке F6?",
         "Вопрос задачи спрашивает о клетках, которые не подходят («не окончит»), а решение "
         "считает клетки, которые подходят. Ответ на такой вопрос — число всех клеток поля без "
         "подходящих: 36 минус число подходящих клеток."},
        {"НЕ in the 2011 form", u"Сколько клеток, что\nРОБОТ не вернётся в ту же клетку?",
         countable},
        {"не уцелеет", u"Сколько клеток, что\nРОБОТ не уцелеет?",
         "Вопрос задачи спрашивает о клетках, которые не подходят («не уцелеет»), а решение "
         "считает клетки, которые подходят. Такой вопрос решение не считает."},
        {"разрушится", u"Сколько клеток, начав в которых,\nРОБОТ разрушится?", countable},
        {"не разрушится asks for the survivors",
         u"Сколько клеток, что РОБОТ не разрушится и окончит движение в клетке F6?", nullptr},
        {"разрушится outside the question",
         u"Если РОБОТ начнёт движение в сторону стены, то он разрушится. Сколько клеток, что "
         u"РОБОТ окажется в клетке F6?",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = Translate(program + c.question);
        // A double negative such as "не разрушится" asks for the cells that qualify, and a warning
        // outside the question does not count either, so these rows must translate.
        if (!c.message) {
            EXPECT_TRUE(t.Ok) << U8(t.ErrorMessage);
            continue;
        }
        // Builds a row without a text, since ExpectError looks only at the message and the line.
        ExpectError(t, {c.what, nullptr, c.message, 5});
        // The flag is set although the translation failed, so a caller can tell this refusal from
        // an error in the program itself.
        EXPECT_TRUE(t.Question.Opposite);
    }
}

TEST(ExamTranslator, TheListOfCommandsIsTaskTextNextToTheProgram) {
    const struct {
        const char* what;
        const char16_t* text;
        int first, last;
    } cases[] = {
        {"before an unframed program",
         u"Система команд исполнителя РОБОТ:\nвверх вниз влево вправо\nПОКА <снизу свободно> вниз",
         3, 3},
        {"after an unframed program", u"ПОКА <снизу свободно> вниз\nвверх вниз влево вправо", 1, 1},
        {"with commas and semicolons", u"вверх, вниз; влево, вправо\nПОКА <снизу свободно> вниз", 2,
         2},
        {"one a line under its heading",
         u"Система команд исполнителя РОБОТ:\nвверх\nвниз\n\nвлево\nвправо\nПОКА <снизу "
         u"свободно> вниз",
         7, 7},
        {"under «Команды:»",
         u"Команды:\nвверх вниз\nвлево вправо\nЕСЛИ снизу свободно ТО вниз "
         u"КОНЕЦ ЕСЛИ",
         4, 4},
        {"after a frame without КОНЕЦ",
         u"НАЧАЛО\nПОКА <снизу свободно> вниз\nвверх вниз влево вправо", 1, 2},
        {"two moves between the loops are the program",
         u"ПОКА <снизу свободно> вниз\nвверх влево\nПОКА <слева свободно> влево", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = Translate(c.text);
        ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage) << " line " << t.ErrorLine;
        EXPECT_EQ(t.ProgramFirstLine, c.first);
        EXPECT_EQ(t.ProgramLastLine, c.last);
    }
    // Next to the program the list is named in a note.
    EXPECT_THAT(Notes(Translate(cases[0].text)),
                ::testing::Contains("2: Строка — список команд исполнителя, а не программа: она "
                                    "не переведена."));
    // The list adds no moves: the count is the program's alone.
    TRobotEngine listed, alone;
    // The list stands on both sides of the loop, so eight additional moves would be run if it were
    // read as commands.
    const auto t = Translate(u"Система команд исполнителя РОБОТ:\nвверх вниз влево вправо\nПОКА "
                             u"<снизу свободно> вниз\nвверх вниз влево вправо");
    EXPECT_EQ(listed.Solve(6, 6, t.Lines), alone.Solve(6, 6, {u"ПОКА снизу свободно вниз КОНЕЦ"}));
}

TEST(ExamTranslator, InvisibleCharactersAreRemovedWithOneNote) {
    // The soft hyphen breaks five words, one of them in the question, and two other invisible
    // characters break one word each. The words look unbroken on the screen, so a user could not
    // find the reason for an error.
    const Text shy(1, 0x00AD);
    // In a keyword, a side, свободно, a move and the question's cell word.
    const Text text = u"Сколько клеток, что РОБОТ окажется в кле" + shy + u"тке F6?\nПО" + shy +
                      u"КА <сле" + shy + u"ва свобод" + shy + u"но> вни" + shy +
                      u"з\nЕС\u2060ЛИ "
                      u"сни\u200Cзу свободно ТО вправо КОНЕЦ ЕСЛИ";
    const auto t = Translate(text);
    ASSERT_TRUE(t.Ok) << U8(t.ErrorMessage);
    EXPECT_EQ(U8(t.Lines),
              (std::vector<std::string>{"ПОКА слева свободно", "  вниз", "КОНЕЦ",
                                        "ЕСЛИ снизу свободно ТО", "  вправо", "КОНЕЦ"}));
    // The word for the cell was broken as well, so the target proves that the question is read
    // from the repaired text too.
    EXPECT_EQ(TargetLabel(t), "F6");
    EXPECT_EQ(Notes(t).front(), "1: Из текста убраны невидимые знаки: U+00AD (мягкий перенос), "
                                "U+200C (знак нулевой ширины), U+2060 (соединитель слов).");
    // An invisible character that stays is named: the message never shows the same word twice.
    ExpectError(Translate(u"ПОКА <сверху свобод\u2061но> вверх"),
                {"", nullptr,
                 "После «сверху» ожидается слово «свободно» вместо «свобод\u2061но» (в слове "
                 "невидимый знак U+2061).",
                 1});
}

TEST(ExamTranslator, NotesSayWhatWasDone) {
    // The first row holds the rule that is most easily missed: a one-line loop repeats one
    // command, so in "вниз вправо" only the first is repeated and the second follows once. Of the
    // texts behind КОНЕЦ, a second КОНЕЦ or further commands get a note, while answer options get
    // none.
    const NotedCase cases[] = {
        {"a one-line loop with a second move",
         u"ПОКА <снизу свободно> вниз вправо",
         {"ПОКА снизу свободно", "  вниз", "КОНЕЦ", "вправо"},
         {"1: Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.",
          "1: Цикл ПОКА повторяет одну команду «вниз»; «вправо» в той же строке выполняется один "
          "раз, после цикла."}},
        {"brackets multiplied out",
         u"ЕСЛИ (снизу свободно ИЛИ слева свободно) И справа свободно ТО вниз КОНЕЦ ЕСЛИ",
         {"ЕСЛИ снизу свободно И справа свободно ИЛИ слева свободно И справа свободно ТО", "  вниз",
          "КОНЕЦ"},
         {"1: Скобки в условии «(снизу свободно ИЛИ слева свободно) И справа свободно» раскрыты "
          "(И выполняется раньше ИЛИ): «снизу свободно И справа свободно ИЛИ слева свободно И "
          "справа свободно»."}},
        {"a second КОНЕЦ",
         u"НАЧАЛО\nвниз\nКОНЕЦ\nОтвет: 5\nКОНЕЦ",
         {"вниз"},
         {"5: Второе слово КОНЕЦ: программа закончилась словом КОНЕЦ на строке 3, дальше ничего "
          "не переведено."}},
        {"commands after КОНЕЦ",
         u"НАЧАЛО\nвниз\nКОНЕЦ\n\nПОКА <снизу свободно> вниз\n1) 2 2) 3",
         {"вниз"},
         {"5: После завершающего КОНЕЦ (строка 3) стоят команды программы: они не переведены."}},
        {"answer options after КОНЕЦ are no program",
         u"НАЧАЛО\nвниз\nКОНЕЦ\n1) 2 2) 3",
         {"вниз"},
         {}},
    };
    for (const auto& c : cases)
        ExpectNoted(c);

    // "второй программы" takes the second, labelled or not.
    for (const Text labels : {u"Программа А\n", u""}) {
        // Whether the first label is empty decides about the second one too, so there are either
        // two labels or none.
        const Text two = labels + u"НАЧАЛО\nвниз\nКОНЕЦ\n" +
                         (labels.empty() ? u"" : u"Программа Б\n") +
                         u"НАЧАЛО\nвверх\nКОНЕЦ\nСколько клеток подходят для второй программы?";
        const auto t = Translate(two);
        ASSERT_TRUE(t.Ok);
        EXPECT_EQ(U8(t.Lines), (std::vector<std::string>{"вверх"}));
        EXPECT_THAT(Notes(t), ::testing::Contains(
                                  ::testing::HasSubstr("): переведена вторая, о которой вопрос.")));
    }
}

} // namespace
} // namespace robot::test
