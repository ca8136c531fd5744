// Engine faults found through robot-solve, each with the input that showed it.
#include "engine_runs.h"
#include "engine_test_util.h"
#include "robot_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace robot;
using robot::test::BoolOutcome;

namespace {

// Condition evaluation as first written: split at the last "|" at an even place (1-based)
// below the length, else at the last such "&", each side left part first with short-circuit.
// It recursed once per operator and rescanned the text at each level, so a long condition
// took quadratic time and overflowed the stack; kept here as the reference for the results.
bool ReferenceCondition(const TField& field, char16_t col, int row, std::u16string_view c) {
    if (c.size() == 1)
        return field.IsFree(col, row, c[0]);
    const std::size_t n = c.size();
    for (char16_t op : {u'|', u'&'}) {
        for (std::size_t i = n; i-- > 1;) {
            if (i % 2 == 0 || i + 1 >= n || c[i] != op)
                continue;
            const auto left = c.substr(0, i), right = c.substr(i + 1);
            if (op == u'|')
                return ReferenceCondition(field, col, row, left) ||
                       ReferenceCondition(field, col, row, right);
            return ReferenceCondition(field, col, row, left) &&
                   ReferenceCondition(field, col, row, right);
        }
    }
    throw EInOutError(u"Неверное условие '" + Text(c) + u"'.");
}

TEST(EngineRegression, ConditionResultsAndErrorsAsSplittingAtTheLastOperator) {
    TRobotEngine engine;
    engine.Field.SetWalls({u"b2c2", u"b2b3"});
    engine.Field.SetSize(3, 3);
    std::mt19937 random(20130);
    const std::u16string alphabet = u"lrudlrud&&||xL";
    for (int k = 0; k < 20000; ++k) {
        Text c;
        const auto length = random() % 12;
        for (unsigned i = 0; i < length; ++i)
            c += alphabet[random() % alphabet.size()];
        const char16_t col = static_cast<char16_t>(u'a' + random() % 3);
        const int row = static_cast<int>(1 + random() % 3);
        EXPECT_EQ(BoolOutcome([&] { return EvalConditionAt(engine, col, row, c); }),
                  BoolOutcome([&] { return ReferenceCondition(engine.Field, col, row, c); }))
            << ToUtf8(c) << " at " << ToUtf8(Text(1, col)) << row;
    }
}

// The compiled program evaluates its conditions with the interpreter's own decoded form, not
// with EvalCondition; both must give the same answers and errors. "?c 2 / >0 / 0" loops while
// c holds and otherwise ends where it started (the target), so the run's outcome shows c.
TEST(EngineRegression, CompiledConditionsAnswerAsEvalCondition) {
    TRobotEngine engine;
    std::mt19937 random(2013);
    const std::u16string alphabet = u"lrudlrudLRUD&&||x";
    const TStrings walls = {u"a1b1", u"b1b2", u"b2c2", u"b2b3", u"a2a3", u"c3c2"};
    for (int k = 0; k < 4000; ++k) {
        TStrings some;
        for (const Text& w : walls)
            if (random() % 2)
                some.push_back(w);
        engine.Field.SetWalls(some);
        engine.Field.SetSize(3, 3);
        Text c;
        const auto length = 1 + random() % 9;
        for (unsigned i = 0; i < length; ++i)
            c += alphabet[random() % alphabet.size()];
        const char16_t col = static_cast<char16_t>(u'a' + random() % 3);
        const int row = static_cast<int>(1 + random() % 3);
        engine.Field.TargetCol = col;
        engine.Field.TargetRow = row;
        engine.ProgMemo = {u"?" + c + u" 2", u">0", u"0"};
        std::string expected = BoolOutcome([&] { return EvalConditionAt(engine, col, row, c); });
        if (expected == "true")
            expected = "EInOutError: " + ToUtf8(LoopingMessage());
        else if (expected == "false")
            expected = "true";
        Text path;
        EXPECT_EQ(BoolOutcome([&] { return RunCell2013(engine, col, row, path); }), expected)
            << ToUtf8(c) << " at " << ToUtf8(Text(1, col)) << row;
    }
}

TEST(EngineRegression, VeryLongConditionNeitherRecursesNorRescans) {
    TRobotEngine engine;
    engine.Field.SetWalls({});
    engine.Field.SetSize(9, 9);
    Text all(u"u"), any(u"l");
    for (int i = 0; i < 300000; ++i) {
        all += u"&u";
        any += u"|l";
    }
    EXPECT_TRUE(EvalConditionAt(engine, u'e', 5, all));
    EXPECT_FALSE(EvalConditionAt(engine, u'e', 9, all));
    EXPECT_FALSE(EvalConditionAt(engine, u'a', 5, any));
    any += u"|r";
    EXPECT_TRUE(EvalConditionAt(engine, u'a', 5, any));
    any += u"&";
    EXPECT_THROW(EvalConditionAt(engine, u'a', 5, any), EInOutError);
}

TEST(EngineRegression, LongBlankFirstLineIsTrimmedInOnePass) {
    // 200000 blank words before the first real one used to be removed one by one from the
    // front of the word list.
    Text first;
    for (int i = 0; i < 200000; ++i)
        first += u"\t ";
    TCompiler compiler;
    TStrings target;
    compiler.CompileProgram({first + u"ВЛЕВО", u"ВПРАВО"}, target);
    EXPECT_EQ(target, (TStrings{u"l", u"r"}));
    EXPECT_EQ(compiler.SourceLine, 1);
}

} // namespace
