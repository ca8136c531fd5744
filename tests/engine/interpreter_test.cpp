/*
 * Runs single start cells through the interpreters of the 2013 and 2011 program forms, and
 * evaluates conditions on their own, on a 6 x 6 field. Most cases go through RunFrom, which stores
 * the program in the engine, runs one form and folds result, path or exception into one string to
 * compare. The forms differ in what they accept and record: the 2013 cases succeed by ending in
 * the target a6 and list the cell after each move, while the 2011 cases succeed by ending in the
 * start cell and list one cell per executed command.
 */
#include "engine_runs.h"
#include "engine_test_util.h"

#include <gtest/gtest.h>

namespace robot::test {
namespace {

// An engine on a 6 x 6 field with the given walls and target a6.
TRobotEngine MakeEngine(TStrings walls = {}) {
    TRobotEngine e;
    e.Field.SetWalls(std::move(walls));
    e.Field.SetSize(6, 6);
    return e;
}

// One run from a start cell: "true a5a6", "false b1" or the exception.
std::string RunFrom(TRobotEngine& e, bool form2013, const TStrings& program, char16_t col,
                    int row) {
    // The run takes its program from the engine, so this must come first. It replaces the program
    // of an earlier call, which lets a test reuse one engine.
    e.ProgMemo = program;
    // Starts non-empty so that a run which fails to reset the path shows up: a case expecting
    // "true " would get "true stale".
    Text path = u"stale";
    bool result = false;
    const std::string outcome = Outcome([&] {
        result = form2013 ? RunCell2013(e, col, row, path) : RunCell2011(e, col, row, path);
    });
    // After an exception the result and path say nothing reliable, so the message alone is
    // compared.
    if (outcome != "ok")
        return outcome;
    return (result ? "true " : "false ") + U8(path);
}

struct RunCase {
    const char* what;
    TStrings program;
    char16_t col;
    int row;
    // In RunFrom's form. An empty path leaves the blank after the word, so "true " and "false "
    // end in a space.
    std::string expected;
};

// A test entry "?l 3" goes on to the next entry when the side is free and jumps to entry 3 when it
// is closed. From c6 the loop moves to b6 and a6, where left is closed; entry 3 does nothing and
// the run leaves the list in a6: "true b6a6". A blocked move ends the run as false even if the
// robot stands on the target, as "u", "u" from a5 shows.
TEST(Interpreter2013, RunsTheInternalCommands) {
    const RunCase cases[] = {
        {"u in the top row breaks, also on the target", {u"u"}, u'a', 6, "false "},
        {"loop that never runs its body", {u"?l 3", u"l", u">0", u"0"}, u'a', 6, "true "},
        {"loop that moves to the target", {u"?l 3", u"l", u">0", u"0"}, u'c', 6, "true b6a6"},
        {"stops elsewhere", {u"?l 3", u"l", u">0", u"0"}, u'c', 5, "false b5a5"},
        {"breaks on the border", {u"u", u"u"}, u'a', 5, "false a6"},
        {"only the first letter of a move counts", {u"lost", u"uu"}, u'b', 5, "true a5a6"},
        {"jump target past the end ends the run", {u"u", u">3", u"d"}, u'a', 5, "true a6"},
        {"test target past the end ends the run", {u"?l 2", u"r"}, u'a', 6, "true "},
        {"jump target that is no number is 0", {u"r", u">zz"}, u'a', 6, "false b6c6d6e6f6"},
        {"test target that is no number is 0", {u"u", u"?l x"}, u'a', 4, "false a5a6"},
        {"no-operations", {u"0", u"0", u"u"}, u'a', 5, "true a6"},
        {"empty entry 0", {u"", u"x"}, u'a', 6, "false "},
        {"blank entry 0", {u" \t", u"?l"}, u'a', 6, "false "},
        {"no entries", {}, u'a', 6, "false "},
        {"upper-case move letter is unknown",
         {u"U"},
         u'a',
         5,
         RunTimeError(u"Неизвестная внутренняя команда 'U'.")},
        {"test without a space",
         {u"?l"},
         u'a',
         6,
         RunTimeError(u"Неверная внутренняя команда '?l'.")},
        {"unknown entry", {u"x"}, u'a', 6, RunTimeError(u"Неизвестная внутренняя команда 'x'.")},
        {"05 is not a no-operation",
         {u"05"},
         u'a',
         6,
         RunTimeError(u"Неизвестная внутренняя команда '05'.")},
        {"entries are not trimmed",
         {u" 0"},
         u'a',
         6,
         RunTimeError(u"Неизвестная внутренняя команда ' 0'.")},
        {"invalid condition", {u"?lr 1"}, u'a', 6, RunTimeError(u"Неверное условие 'lr'.")},
        {"empty condition", {u"? 1"}, u'a', 6, RunTimeError(u"Неверное условие ''.")},
        {"unknown side in a condition",
         {u"?x 1"},
         u'a',
         6,
         RunTimeError(FreeDirectionMessage('x'))},
        {"endless jump", {u">0"}, u'a', 6, RunTimeError(u"Эта программа зацикливается.")},
        {"endless test", {u"?u 0"}, u'a', 6, RunTimeError(u"Эта программа зацикливается.")},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so nothing from a failed run reaches the next one.
        TRobotEngine e = MakeEngine();
        EXPECT_EQ(RunFrom(e, true, c.program, c.col, c.row), c.expected) << c.what;
    }
}

TEST(Interpreter2013, StepLimitAcceptsExactlyOneThousandExecutions) {
    TRobotEngine e = MakeEngine();
    // N no-operations execute N entries each.
    EXPECT_EQ(RunFrom(e, true, TStrings(StepLimit, u"0"), u'a', 6), "true ");
    // One entry more than the limit must throw, although the robot already stands on the target.
    EXPECT_EQ(RunFrom(e, true, TStrings(StepLimit + 1, u"0"), u'a', 6),
              RunTimeError(u"Эта программа зацикливается."));
    // Tests and jumps count too: ?u 3 / u / >0 / 0 from a1 executes 3 per move and 2 at the end.
    TStrings program(StepLimit - 2 - 3 * 5, u"0");
    // Inserted at the front because the targets 0 and 3 are absolute indexes. Five moves cost 15
    // executions, the closing test and entry 3 cost 2, and the filler makes up the rest: with a
    // limit of 1000 that is 17 + 983.
    program.insert(program.begin(), {u"?u 3", u"u", u">0", u"0"});
    EXPECT_EQ(RunFrom(e, true, program, u'a', 1), "true a2a3a4a5a6");
    // The same walk with a single extra execution, now over the limit.
    program.push_back(u"0");
    EXPECT_EQ(RunFrom(e, true, program, u'a', 1), RunTimeError(u"Эта программа зацикливается."));
}

TEST(Interpreter2013, LongListRunsFarDownAsNearTheTop) {
    // A loop at entries 2300..2303 of a list much longer than any run can execute.
    TStrings program(2300, u"0");
    // Skips the filler in one step; walking through it would hit the step limit before the loop.
    // The whole run executes 1 + 15 + 2 = 18 entries.
    program[0] = u">2300";
    program.insert(program.end(), {u"?u 2303", u"u", u">2300", u"0"});
    TRobotEngine e = MakeEngine();
    EXPECT_EQ(RunFrom(e, true, program, u'a', 1), "true a2a3a4a5a6");
    // Replaces the loop's jump back, which is reached after the first move. A negative target is
    // an error, unlike ">zz" above, which counts as 0.
    program[2302] = u">-1";
    EXPECT_EQ(RunFrom(e, true, program, u'a', 1),
              RunTimeError(u"Неверная внутренняя команда '>-1'."));
}

TEST(Interpreter2013, EvalConditionBindsAndTighterThanOrAndShortCircuits) {
    // Without walls the border alone closes sides, which is why the corners a1 and f6 have
    // opposite free sides.
    TRobotEngine e = MakeEngine();
    struct Case {
        char16_t col;
        int row;
        const char16_t* condition;
        std::string expected;
    };
    // a1: l d closed, u r free.  f6: u r closed, l d free.
    const Case cases[] = {
        {u'a', 1, u"l", "false"},
        {u'a', 1, u"u", "true"},
        {u'a', 1, u"U", "true"},
        {u'a', 1, u"L", "false"},
        {u'a', 1, u"l|u", "true"},
        {u'a', 1, u"u&l", "false"},
        {u'a', 1, u"u&r", "true"},
        {u'a', 1, u"l&r|u", "true"},
        {u'f', 6, u"l&r|u", "false"},
        {u'f', 6, u"l|r&u", "true"}, // l or (r and u); read left to right it would be false
        {u'f', 6, u"r&u|l", "true"},
        {u'a', 1, u"d|l|l|u", "true"},
        {u'a', 1, u"d|l|l&u", "false"},
        {u'a', 1, u"l&x", "false"}, // the right side of a false "and" is not looked at
        {u'a', 1, u"u|lr", "true"}, // nor the right side of a true "or"
        {u'a', 1, u"u&x", RunTimeError(FreeDirectionMessage('x'))},
        {u'a', 1, u"l|lr", RunTimeError(u"Неверное условие 'lr'.")},
        {u'f', 6, u"l||u", "true"},
        {u'a', 1, u"l||u", RunTimeError(u"Неверное условие '|u'.")},
        {u'a', 1, u"lr", RunTimeError(u"Неверное условие 'lr'.")},
        {u'a', 1, u"l|", RunTimeError(u"Неверное условие 'l|'.")},
        {u'a', 1, u"|l", RunTimeError(u"Неверное условие '|l'.")},
        {u'a', 1, u"l&", RunTimeError(u"Неверное условие 'l&'.")},
        {u'a', 1, u"", RunTimeError(u"Неверное условие ''.")},
        {u'a', 1, u"x", RunTimeError(FreeDirectionMessage('x'))},
    };
    for (const auto& c : cases) {
        bool result = false;
        std::string outcome =
            Outcome([&] { result = EvalConditionAt(e, c.col, c.row, c.condition); });
        // Turns a normal return into the word for its value, so that values and error messages
        // share one expected column.
        if (outcome == "ok")
            outcome = result ? "true" : "false";
        EXPECT_EQ(outcome, c.expected) << U8(c.condition) << " at " << char(c.col) << c.row;
    }
}

// The first letter names the side to test, the second the move repeated while that side is free.
// From c3 "ud" goes down to c1, where up is still free but down is blocked, so the run breaks:
// "false c1". Entries are checked when reached: an empty one ends the program before the bad "x"
// and "yyy" behind it. In "ux" the x already fails as a side, while the R of "UR" gets as far as
// the move.
TEST(Interpreter2011, RunsTheTwoLetterCommands) {
    const Text twoLetters = u"Неверная команда '%s'. Команда должна содержать два символа.";
    auto tooLong = [&](std::u16string_view entry) {
        Text m = twoLetters;
        // The entry appears in the message without its outer blanks but with inner ones: " u r "
        // is reported as 'u r'.
        m.replace(m.find(u"%s"), 2, entry);
        return RunTimeError(m);
    };
    // The start-up walls a2b2 a3b3 a4b4 b5b4 d6e6 d4e4 d2e2.
    const RunCase cases[] = {
        {"blanks around an entry are ignored", {u" ur\t"}, u'a', 1, "false f1"},
        {"side free, move blocked: breaks at once", {u"ur"}, u'a', 2, "false a2"},
        {"moves while the side is free", {u"ud"}, u'c', 3, "false c1"},
        {"side closed: nothing moves", {u"lr", u"dr"}, u'a', 1, "true a1a1"},
        {"comes back to the start", {u"ll", u"rr", u"ll"}, u'a', 1, "true a1f1a1"},
        {"ends away from the start", {u"rr", u"ll"}, u'c', 5, "false f5a5"},
        {"empty entry ends the program", {u"uu", u"", u"x", u"yyy"}, u'c', 1, "false c6"},
        {"blank first entry qualifies with an empty path", {u"  ", u"ur"}, u'c', 3, "true "},
        {"no entries", {}, u'c', 3, "true "},
        {"one letter", {u"u"}, u'a', 1, tooLong(u"u")},
        {"three letters", {u"urd"}, u'a', 1, tooLong(u"urd")},
        {"inner blanks count", {u" u r "}, u'a', 1, tooLong(u"u r")},
        {"later entry too long", {u"lr", u"abc"}, u'a', 1, tooLong(u"abc")},
        {"unknown side", {u"xr"}, u'a', 1, RunTimeError(FreeDirectionMessage('x'))},
        {"unknown move tested", {u"ux"}, u'a', 1, RunTimeError(FreeDirectionMessage('x'))},
        {"unknown move never tested on a closed side", {u"ux"}, u'a', 6, "true a6"},
        {"capital move letter cannot move",
         {u"UR"},
         u'a',
         1,
         RunTimeError(MoveDirectionMessage('R'))},
    };
    for (const auto& c : cases) {
        TRobotEngine e = MakeEngine(DefaultWalls());
        EXPECT_EQ(RunFrom(e, false, c.program, c.col, c.row), c.expected) << c.what;
    }
}

TEST(Interpreter2011, BlankFirstEntryQualifiesNothingInThe2013Form) {
    // The start a6 is also the target, so the false of the 2013 form comes from the blank entry 0
    // and not from the place.
    TRobotEngine e = MakeEngine();
    EXPECT_EQ(RunFrom(e, false, {u"", u"ur"}, u'a', 6), "true ");
    EXPECT_EQ(RunFrom(e, true, {u"", u"ur"}, u'a', 6), "false ");
}

} // namespace
} // namespace robot::test
