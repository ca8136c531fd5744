/*
 * Compiles small robot programs written with Russian command words and compares what TCompiler
 * leaves behind: the listing in the target list, SourceLine, and the two fields that report text
 * after a top-level КОНЕЦ. Tables of cases cover valid and faulty sources, with Outcome turning an
 * exception into text so that its kind and message are compared together. Further tests reuse one
 * compiler to show that each compilation starts from a clean state, and check the nesting limit.
 * TRobotEngine comes in only where Prepare is called repeatedly with the same or another source.
 */
#include "engine_test_util.h"

#include <gtest/gtest.h>

namespace robot::test {
namespace {

// A source that compiles, with its whole listing and the line the compiler ends on.
struct ListingCase {
    // Printed when a check fails, to tell which row of the table it was.
    const char* what;
    TStrings source;
    TStrings listing;
    // 0-based, and empty lines count: three blank lines end on 2, although they yield no entries.
    int sourceLine;
};

// Jump numbers are 0-based positions in the listing. Here "?l|u 8" leaves the loop for entry 8
// when its condition fails, and "?l 4" goes to the "0" just before the else part "u". After "l",
// the entry ">6" skips that else part, and ">0" at position 7 returns to the loop's condition.
TEST(Compiler, DefaultProgramCompilesIntoNineEntries) {
    // Pins the source text first, so that a changed start-up program shows up here and not as a
    // puzzling difference in the listing. Its six lines also explain the SourceLine of 5 below.
    EXPECT_EQ(U8(DefaultProgram2013()), (std::vector<std::string>{
                                            "ПОКА слева свободно ИЛИ сверху свободно",
                                            "  ЕСЛИ слева свободно ТО",
                                            "        влево",
                                            "  ИНАЧЕ вверх",
                                            "  КОНЕЦ",
                                            "КОНЕЦ",
                                        }));
    TCompiler c;
    TStrings target;
    c.CompileProgram(DefaultProgram2013(), target);
    EXPECT_EQ(U8(target),
              (std::vector<std::string>{"?l|u 8", "?l 4", "l", ">6", "0", "u", "0", ">0", "0"}));
    EXPECT_EQ(c.SourceLine, 5);
}

// Jump targets are absolute, also in nested blocks. In "nesting" the ЕСЛИ sits at entry 1 and its
// "?l 3" names entry 3, its own closing "0", while the outer "?d 6" names the last entry. In "if
// inside else inside loop" the ">9" must clear the whole else part, including the inner ЕСЛИ at
// entries 5 to 7 and the "u" at 8. An empty body still gets its jump and closing "0", as in "?l
// 2", ">0", "0".
TEST(Compiler, ListingsOfEveryShape) {
    const ListingCase cases[] = {
        {"moves", {u"ВПРАВО ВЛЕВО ВВЕРХ ВНИЗ"}, {u"r", u"l", u"u", u"d"}, 0},
        {"loop", {u"ПОКА СЛЕВА СВОБОДНО ВЛЕВО КОНЕЦ"}, {u"?l 3", u"l", u">0", u"0"}, 0},
        {"loop with an empty body", {u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"}, {u"?l 2", u">0", u"0"}, 0},
        {"keyword split over lines",
         {u"ПОКА СЛЕВА", u"СВОБОДНО", u"ВЛЕВО КОНЕЦ"},
         {u"?l 3", u"l", u">0", u"0"},
         2},
        {"text after the top-level КОНЕЦ is ignored",
         {u"ПОКА СЛЕВА СВОБОДНО ВЛЕВО КОНЕЦ КОНЕЦ ВПРАВО"},
         {u"?l 3", u"l", u">0", u"0"},
         0},
        {"reading stops at the top-level КОНЕЦ", {u"ВЛЕВО КОНЕЦ", u"ЕРУНДА ИНАЧЕ"}, {u"l"}, 0},
        {"if", {u"ЕСЛИ СНИЗУ СВОБОДНО ТО ВНИЗ КОНЕЦ"}, {u"?d 2", u"d", u"0"}, 0},
        {"if with else",
         {u"ЕСЛИ СЛЕВА СВОБОДНО ТО ВЛЕВО ИНАЧЕ ВВЕРХ КОНЕЦ"},
         {u"?l 3", u"l", u">5", u"0", u"u", u"0"},
         0},
        {"if with empty parts",
         {u"ЕСЛИ СПРАВА СВОБОДНО ТО ИНАЧЕ КОНЕЦ"},
         {u"?r 2", u">3", u"0", u"0"},
         0},
        {"conditions join with И and ИЛИ",
         {u"ПОКА СЛЕВА СВОБОДНО И СПРАВА СВОБОДНО ИЛИ СНИЗУ СВОБОДНО И СВЕРХУ СВОБОДНО КОНЕЦ"},
         {u"?l&r|d&u 2", u">0", u"0"},
         0},
        {"nesting",
         {u"ПОКА СНИЗУ СВОБОДНО", u" ЕСЛИ СЛЕВА СВОБОДНО ТО ВЛЕВО КОНЕЦ", u" ВНИЗ", u"КОНЕЦ"},
         {u"?d 6", u"?l 3", u"l", u"0", u"d", u">0", u"0"},
         3},
        {"if inside else inside loop",
         {u"ПОКА СВЕРХУ СВОБОДНО ЕСЛИ СЛЕВА СВОБОДНО ТО ВЛЕВО ИНАЧЕ ЕСЛИ СПРАВА СВОБОДНО ТО "
          u"ВПРАВО КОНЕЦ ВВЕРХ КОНЕЦ КОНЕЦ"},
         {u"?u 11", u"?l 4", u"l", u">9", u"0", u"?r 7", u"r", u"0", u"u", u"0", u">0", u"0"},
         0},
        {"letter case does not matter",
         {u"пока Слева свободно иЛи СВЕРХУ свободно", u"вверх", u"конец"},
         {u"?l|u 3", u"u", u">0", u"0"},
         2},
        {"repeated spaces and leading controls", {u"\t\x01  ВЛЕВО   ВПРАВО  \t"}, {u"l", u"r"}, 0},
        {"empty source", {}, {}, 0},
        {"one empty line", {u""}, {}, 0},
        {"only blank lines", {u"", u"   ", u""}, {}, 2},
        {"blank lines with controls", {u"\t", u" \t "}, {}, 1},
        {"leading empty line counts", {u"", u"ВЛЕВО"}, {u"l"}, 1},
        {"tab-only line at the start", {u"\t", u"ВЛЕВО"}, {u"l"}, 1},
    };
    for (const auto& c : cases) {
        TCompiler compiler;
        // The stale entry must be gone afterwards; the rows that expect an empty listing would
        // otherwise keep it.
        TStrings target{u"old entry"};
        EXPECT_EQ(Outcome([&] { compiler.CompileProgram(c.source, target); }), "ok") << c.what;
        EXPECT_EQ(U8(target), U8(c.listing)) << c.what;
        EXPECT_EQ(compiler.SourceLine, c.sourceLine) << c.what;
    }
}

// A source that does not compile, with the message and the 0-based line of the word named.
struct ErrorCase {
    const char* what;
    TStrings source;
    // The bare message; SyntaxError puts the exception kind in front of it for the comparison.
    const char16_t* message;
    int sourceLine;
};

// The compiler appends a КОНЕЦ of its own to the source, and that word counts as standing on the
// last line. A block left open therefore reports a missing КОНЕЦ, whereas a source that breaks off
// inside a condition names a КОНЕЦ nobody typed: "ПОКА" alone gives 'КОНЕЦ' as the wrong word in
// the condition. Where ТО is missing, the line is that of the word read in its place, so an empty
// line between moves it from 0 to 2.
TEST(Compiler, SyntaxErrorsNameTheWordAndItsLine) {
    const ErrorCase cases[] = {
        {"loop without КОНЕЦ", {u"ПОКА СЛЕВА СВОБОДНО ВЛЕВО"}, u"Нет команды 'КОНЕЦ'.", 0},
        {"missing КОНЕЦ names the last line, also an empty one",
         {u"ПОКА СЛЕВА СВОБОДНО", u"ВЛЕВО", u""},
         u"Нет команды 'КОНЕЦ'.",
         2},
        {"else part closed only by the appended КОНЕЦ",
         {u"ЕСЛИ СЛЕВА СВОБОДНО ТО", u"ВЛЕВО ИНАЧЕ"},
         u"Нет команды 'КОНЕЦ'.",
         1},
        {"misspelt move word", {u"ВЛЕВО", u"ВПРАВА"}, u"Неверная команда 'ВПРАВА'.", 1},
        {"ИНАЧЕ at the top level", {u"иначе"}, u"Неверная команда 'ИНАЧЕ'.", 0},
        {"ТО at the top level", {u"ВЛЕВО ТО"}, u"Неверная команда 'ТО'.", 0},
        {"СВОБОДНО at the top level", {u"свободно"}, u"Неверная команда 'СВОБОДНО'.", 0},
        {"word with a full stop", {u"ВЛЕВО КОНЕЦ."}, u"Неверная команда 'КОНЕЦ.'.", 0},
        {"message holds the upper-cased word", {u"ёлка"}, u"Неверная команда 'ЁЛКА'.", 0},
        {"two empty lines first", {u"", u"", u"ВЛИВО"}, u"Неверная команда 'ВЛИВО'.", 2},
        {"misspelt word deep inside",
         {u"ПОКА СЛЕВА СВОБОДНО", u"  ЕСЛИ СНИЗУ СВОБОДНО ТО", u"    ВНИЗЪ", u"  КОНЕЦ", u"КОНЕЦ"},
         u"Неверная команда 'ВНИЗЪ'.",
         2},
        {"ИНАЧЕ inside a loop",
         {u"ПОКА СЛЕВА СВОБОДНО ИНАЧЕ КОНЕЦ"},
         u"Неверная команда 'ИНАЧЕ'.",
         0},
        {"second ИНАЧЕ",
         {u"ЕСЛИ СЛЕВА СВОБОДНО ТО", u"ИНАЧЕ", u"ИНАЧЕ КОНЕЦ"},
         u"Неверная команда 'ИНАЧЕ'.",
         2},
        {"ТО inside the then-part",
         {u"ЕСЛИ СЛЕВА СВОБОДНО ТО ТО КОНЕЦ"},
         u"Неверная команда 'ТО'.",
         0},
        {"ТО missing",
         {u"ЕСЛИ СЛЕВА СВОБОДНО ВЛЕВО КОНЕЦ"},
         u"Ожидается слово ТО после условия.",
         0},
        {"ТО missing, the word read is on a later line",
         {u"ЕСЛИ СЛЕВА СВОБОДНО", u"", u"ВЛЕВО"},
         u"Ожидается слово ТО после условия.",
         2},
        {"move word after И",
         {u"ПОКА СВЕРХУ СВОБОДНО И ВВЕРХ"},
         u"Неверная команда 'ВВЕРХ' в условии.",
         0},
        {"ПОКА alone meets the appended КОНЕЦ",
         {u"ПОКА"},
         u"Неверная команда 'КОНЕЦ' в условии.",
         0},
        {"condition ends after ИЛИ",
         {u"ЕСЛИ СНИЗУ СВОБОДНО ИЛИ", u""},
         u"Неверная команда 'КОНЕЦ' в условии.",
         1},
        {"СВОБОДНО missing",
         {u"ПОКА СЛЕВА ВЛЕВО КОНЕЦ"},
         u"Ожидается слово 'СВОБОДНО' вместо 'ВЛЕВО'.",
         0},
        {"СВОБОДНО missing at the end",
         {u"ПОКА", u"СЛЕВА"},
         u"Ожидается слово 'СВОБОДНО' вместо 'КОНЕЦ'.",
         1},
        // Only the space separates words: a tab inside a line belongs to the word.
        {"tab inside a line", {u"ВЛЕВО\tВПРАВО"}, u"Неверная команда 'ВЛЕВО\tВПРАВО'.", 0},
        {"tab-only line between others",
         {u"ВЛЕВО", u"\t", u"ВПРАВО"},
         u"Неверная команда '\t'.",
         1},
        // A typed at sign is an ordinary word; it never counts as a line.
        {"at sign between words", {u"ВЛЕВО @ ВЛЕВА"}, u"Неверная команда '@'.", 0},
        {"at sign at the end of the only line", {u"ВЛЕВО @"}, u"Неверная команда '@'.", 0},
        {"at sign alone on the third line", {u"ВЛЕВО", u"", u"@"}, u"Неверная команда '@'.", 2},
        {"at sign in a condition", {u"ПОКА @ СЛЕВА"}, u"Неверная команда '@' в условии.", 0},
        {"at sign glued to a word", {u"ВВЕРХ@"}, u"Неверная команда 'ВВЕРХ@'.", 0},
    };
    for (const auto& c : cases) {
        TCompiler compiler;
        TStrings target;
        EXPECT_EQ(Outcome([&] { compiler.CompileProgram(c.source, target); }),
                  SyntaxError(c.message))
            << c.what;
        // SourceLine is read after the exception, so it must already stand on the offending word
        // when the error is raised.
        EXPECT_EQ(compiler.SourceLine, c.sourceLine) << c.what;
        // The appended КОНЕЦ must not push the number past the last real line. The guard is for an
        // empty source, which has no line that 0 could refer to.
        if (!c.source.empty()) {
            EXPECT_LT(compiler.SourceLine, static_cast<int>(c.source.size())) << c.what;
        }
    }
}

TEST(Compiler, FailedCompilationKeepsWhatWasAppendedAndTheNextOneStartsAfresh) {
    TCompiler compiler;
    TStrings target{u"old"};
    EXPECT_EQ(Outcome([&] {
                  compiler.CompileProgram({u"ВЛЕВО", u"ВПРАВО ОШИБКА"}, target);
              }),
              SyntaxError(u"Неверная команда 'ОШИБКА'."));
    // Entries are appended while parsing and not rolled back: both moves before ОШИБКА remain, but
    // "old" was cleared at the start.
    EXPECT_EQ(U8(target), (std::vector<std::string>{"l", "r"}));
    EXPECT_EQ(compiler.SourceLine, 1);

    compiler.CompileProgram({u"ВВЕРХ"}, target);
    EXPECT_EQ(U8(target), (std::vector<std::string>{"u"}));
    EXPECT_EQ(compiler.SourceLine, 0);
}

// Text after the top-level КОНЕЦ compiles as before, and the compiler tells where it is.
TEST(Compiler, TellsWhereTextFollowsTheTopLevelEnd) {
    struct Case {
        const char* what;
        TStrings source;
        int strayEnd, ignoredFrom;
    };
    const Case cases[] = {
        {"moves after a second КОНЕЦ",
         {u"ЕСЛИ СЛЕВА СВОБОДНО ТО ВЛЕВО КОНЕЦ", u"КОНЕЦ", u"вправо", u"вправо"},
         1,
         2},
        {"on the same line", {u"ВЛЕВО КОНЕЦ ВПРАВО"}, 0, 0},
        {"blank lines in between", {u"ВЛЕВО", u"конец", u"", u"  ", u"	ВПРАВО"}, 1, 4},
        {"any word, not only a command", {u"КОНЕЦ", u"ЕРУНДА"}, 0, 1},
        {"a superfluous КОНЕЦ at the end", {u"ВЛЕВО", u"КОНЕЦ", u"", u" "}, -1, -1},
        {"the start-up program", DefaultProgram2013(), -1, -1},
        {"empty source", {}, -1, -1},
        {"blank lines only", {u"", u" "}, -1, -1},
    };
    for (const Case& c : cases) {
        TCompiler compiler;
        TStrings target;
        compiler.CompileProgram(c.source, target);
        EXPECT_EQ(compiler.StrayEndLine, c.strayEnd) << c.what;
        EXPECT_EQ(compiler.IgnoredFromLine, c.ignoredFrom) << c.what;
    }

    // An error forgets it; an engine that does not compile an unchanged source again keeps it.
    TCompiler compiler;
    TStrings target;
    // Sets StrayEndLine to 0, so the -1 after the failed compilation proves a reset and not merely
    // the initial value.
    compiler.CompileProgram({u"КОНЕЦ ВЛЕВО"}, target);
    EXPECT_NE(Outcome([&] { compiler.CompileProgram({u"ИНАЧЕ КОНЕЦ ВЛЕВО"}, target); }), "ok");
    EXPECT_EQ(compiler.StrayEndLine, -1);
    TRobotEngine e;
    const TStrings stray = {u"ВВЕРХ", u"КОНЕЦ", u"ВНИЗ"};
    e.Prepare(6, 6, stray);
    // A different source in between forces a fresh compilation, which must clear the values left
    // by the stray one.
    e.Prepare(6, 6, DefaultProgram2013());
    EXPECT_EQ(e.Compiler.StrayEndLine, -1);
    e.Prepare(6, 6, stray);
    e.Prepare(6, 6, stray);
    EXPECT_EQ(e.Compiler.StrayEndLine, 1);
    EXPECT_EQ(e.Compiler.IgnoredFromLine, 2);
}

// The parser recurses once per ПОКА or ЕСЛИ level: a pasted program nested far deeper than
// any real one is refused as a syntax error instead of exhausting the stack.
TEST(Compiler, NestingDeeperThanTheLimitIsASyntaxError) {
    // Gives one opening line per level and then as many КОНЕЦ lines, so the line number of an
    // opening equals the number of levels around it.
    auto nested = [](int depth) {
        TStrings source;
        for (int i = 0; i < depth; ++i)
            source.push_back(u"ПОКА СЛЕВА СВОБОДНО");
        for (int i = 0; i < depth; ++i)
            source.push_back(u"КОНЕЦ");
        return source;
    };
    TCompiler compiler;
    TStrings target;
    compiler.CompileProgram(nested(TCompiler::MaxNesting), target);
    // Exactly the limit is still allowed. Each loop with an empty body adds three entries: its
    // condition, the jump back and the closing "0".
    EXPECT_EQ(target.size(), static_cast<std::size_t>(3 * TCompiler::MaxNesting));

    EXPECT_EQ(Outcome([&] { compiler.CompileProgram(nested(TCompiler::MaxNesting + 1), target); }),
              SyntaxError(u"Слишком глубокая вложенность команд ПОКА и ЕСЛИ."));
    // The error comes at the first ПОКА beyond the limit, which is line MaxNesting counted from 0,
    // before any КОНЕЦ is reached. That is why a depth of 100000 is also refused without recursing
    // that far.
    EXPECT_EQ(compiler.SourceLine, TCompiler::MaxNesting);
    EXPECT_EQ(Outcome([&] { compiler.CompileProgram(nested(100000), target); }),
              SyntaxError(u"Слишком глубокая вложенность команд ПОКА и ЕСЛИ."));
}

} // namespace
} // namespace robot::test
