// Random internal command lists run by RunProgram2013 from every cell, and random conditions
// evaluated by EvalCondition. Only EInOutError may escape, with one of the engine's messages,
// and every run agrees with the reference interpreter, which counts the executed entries.
#include "fuzz_support.h"

using namespace robot;
using namespace robot::fuzz;

namespace {

Text Pick(TBytes& in, std::u16string_view alphabet, int maxLen) {
    Text s;
    const int len = in.Next() % (maxLen + 1);
    for (int i = 0; i < len; ++i)
        s += alphabet[in.Next() % alphabet.size()];
    return s;
}

// A jump or test target: mostly a place in the list or just past it, now and then a text the
// compiler never writes.
Text Target(TBytes& in, std::size_t entries) {
    const std::uint8_t b = in.Next();
    switch (b % 16) {
    case 0:
        return u"x";
    case 1:
        return u"";
    case 2:
        return u"+1";
    case 3:
        return u" 1";
    case 4:
        return u"-1";
    case 5:
        return u"99999999999";
    case 6:
        return u"007";
    default:
        return IntToText(static_cast<long long>((b / 16 << 8 | in.Next()) % (entries + 2)));
    }
}

// A condition: mostly sides and operators in turn, sometimes any characters.
Text Condition(TBytes& in) {
    const std::uint8_t b = in.Next();
    if (b & 0x80)
        return Pick(in, u"lrudLRUD&|x? ", 7);
    Text c;
    const int terms = 1 + b % 4;
    for (int i = 0; i < terms; ++i) {
        if (i > 0)
            c += (in.Next() & 1) ? u'&' : u'|';
        c += u"lrudLRUD"[in.Next() % 8];
    }
    return c;
}

Text Entry(TBytes& in, std::size_t entries) {
    const std::uint8_t b = in.Next();
    switch (b % 10) {
    case 0:
    case 1:
        return u"0";
    case 2:
        return u">" + Target(in, entries);
    case 3:
    case 4:
        return Text(1, u"lrud"[b / 10 % 4]) + ((b & 0x80) ? u"x" : u"");
    case 5:
    case 6:
    case 7: {
        const Text c = Condition(in);
        if (b / 10 % 8 == 0)
            return u"?" + c; // no space
        return u"?" + c + u" " + Target(in, entries);
    }
    case 8:
        return Pick(in, u" 0>?lrudxЁ", 3);
    default:
        return (b & 0x80) ? u" " : u"";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBytes in(data, size);
    const TTask task = ReadTask(in);
    // A few random entries, then a run of no-operations of any length up to past the step
    // limit, so that a run may end on either side of it.
    const std::size_t random = 1 + in.Next() % 24;
    const std::size_t padding = (in.Next() << 8 | in.Next()) % 1100;
    const std::size_t entries = random + padding;
    TStrings program;
    for (std::size_t i = 0; i < random; ++i)
        program.push_back(Entry(in, entries));
    program.insert(program.end(), padding, u"0");
    const Text condition = Condition(in);

    TRobotEngine e;
    e.Field.SetWalls(task.Walls);
    e.Field.SetSize(task.W, task.H);
    e.Field.TargetCol = task.TargetCol;
    e.Field.TargetRow = task.TargetRow;
    e.ProgMemo = program;
    TReference ref;
    ref.Walls = task.Walls;
    ref.LastCol = e.Field.LastCol;
    ref.LastRow = task.H;
    ref.TargetCol = task.TargetCol;
    ref.TargetRow = task.TargetRow;
    ref.Program = program;

    Trace([&] {
        return task.Show() + "\nprogram of " + std::to_string(program.size()) + " entries:\n" +
               Show(TStrings(program.begin(),
                             program.begin() + static_cast<std::ptrdiff_t>(random))) +
               "condition: " + ToUtf8(condition);
    });
    for (char16_t col = u'a'; col <= ref.LastCol; ++col)
        for (int row = 1; row <= ref.LastRow; ++row) {
            const TRun got = EngineRun([&](Text& p) { return RunCell2013(e, col, row, p); });
            const TRun want = ReferenceRun([&](Text& p) { return ref.Run2013(col, row, p); });
            Check(got == want, "run differs from the reference", [&] {
                return ToUtf8(Address(col, row)) + ": " + got.Show() + " / " + want.Show() + "\n" +
                       Show(program);
            });
            Trace([&] { return ToUtf8(Address(col, row)) + ": " + got.Show(); });
            Check(ref.Executed <= StepLimit + 1, "reference ran past the step limit");
            Check(got.Path.size() / 2 <= static_cast<std::size_t>(StepLimit),
                  "more moves than the step limit allows");
            CheckPath(Address(col, row), got.Path, task.W, task.H, true);

            bool gotValue = false, wantValue = false;
            Text wantError;
            const TOutcome o = Catch([&] { gotValue = EvalConditionAt(e, col, row, condition); });
            Check(o.Kind != TOutcome::okSyntax, "EvalCondition raised ESyntaxError");
            try {
                wantValue = ref.Eval(col, row, condition);
            } catch (const TRefError& err) {
                wantError = err.Message;
            }
            Check(o.Message == wantError && (!wantError.empty() || gotValue == wantValue),
                  "condition differs from the reference",
                  [&] { return ToUtf8(condition) + " at " + ToUtf8(Address(col, row)); });
        }
    Check(e.ProgMemo == program, "the run changed the program store");
    return 0;
}
