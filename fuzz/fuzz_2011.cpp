// Random entries of the 2011 form run by the solve run and from every cell on its own, and
// 2011 programs built from random (side, move) pairs. Only EInOutError may escape, with one of the
// engine's messages, and the results and the error agree with the reference interpreter.
#include "fuzz_support.h"

using namespace robot;
using namespace robot::fuzz;

// The input bytes choose a field and a program, which the engine and the reference both run.
// Solve's results and outcome are compared first, then a separate run from each cell, and last the
// shape of the result strings themselves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBytes in(data, size);
    const TTask task = ReadTask(in);
    TRobotEngine e;
    e.Is2013 = false;
    e.Field.SetWalls(task.Walls);

    const std::uint8_t mode = in.Next();
    TStrings program;
    if (mode & 1) { // the four drop-down pairs
        std::array<std::pair<int, int>, 4> pairs;
        for (auto& [side, move] : pairs) {
            // The low two bits pick the side and the next two the move: 6 gives side 2 and move 1,
            // so the entry "ur".
            const std::uint8_t b = in.Next();
            side = b % 4;
            move = b / 4 % 4;
        }
        e.ProgMemo = TRobotEngine::Program2011(pairs);
        for (std::size_t i = 0; i < 4; ++i)
            program.push_back(Text{u"lrud"[pairs[i].first], u"lrud"[pairs[i].second]});
        Check(e.ProgMemo == program, "2011 program not built from the letters of lrud",
              [&] { return Show(e.ProgMemo); });
    } else { // any entries
        // Bit 0 of mode has already chosen this branch, so the count comes from the bits above it:
        // mode 10 gives 5 entries. The range is 0 to 6, so an empty program and one longer than
        // four pairs both occur.
        const int entries = mode / 2 % 7;
        for (int i = 0; i < entries; ++i) {
            const std::uint8_t b = in.Next();
            Text entry;
            // Three bytes in four give a well-formed pair, perhaps with blanks around it: 0x59
            // gives " ur\t". The rest give 0 to 4 arbitrary characters.
            if (b % 4 != 0) {
                entry = Text{u"lrud"[b / 4 % 4], u"lrud"[b / 16 % 4]};
                if (b & 0x40)
                    entry = u" " + entry + u"\t";
            } else {
                const int len = in.Next() % 5;
                for (int k = 0; k < len; ++k)
                    entry += u"lrudLRUDx \t"[in.Next() % 11];
            }
            program.push_back(entry);
        }
        e.ProgMemo = program;
    }

    int count = -1;
    // An exception leaves count at -1, so count is compared below only when the reference finished
    // too.
    const TOutcome o = Catch([&] { count = e.Solve(task.W, task.H, {u"ЕРУНДА"}); });
    Trace([&] {
        return task.Show() + "\nprogram:\n" + Show(program) + "outcome: " + ToUtf8(o.Message) +
               "\nresults:\n" + Show(e.Results);
    });
    Check(o.Kind != TOutcome::okSyntax, "the 2011 form compiled the source");

    TReference ref;
    ref.Walls = task.Walls;
    // The last column's letter is inclusive: a width of 5 gives 'e'.
    ref.LastCol = static_cast<char16_t>(u'a' + task.W - 1);
    ref.LastRow = task.H;
    ref.Program = program;
    TStrings expected;
    TRun stop;
    ReferenceSolve(
        ref, [&](char16_t col, int row, Text& p) { return ref.Run2011(col, row, p); }, expected,
        stop);
    // Compared before the outcome and also after an error, so the results gathered up to the stop
    // must agree as well.
    Check(e.Results == expected, "results differ from the reference", [&] {
        return "engine:\n" + Show(e.Results) + "reference:\n" + Show(expected) + "program:\n" +
               Show(program);
    });
    Check(stop.Raised ? (o.Kind == TOutcome::okRunTime && o.Message == stop.Message)
                      : (o.Kind == TOutcome::okNone && count == static_cast<int>(expected.size())),
          "outcome differs from the reference",
          [&] { return ToUtf8(o.Message) + " / " + ToUtf8(stop.Message); });
    // Every cell once more on its own, the path of a robot that broke included.
    for (char16_t col = u'a'; col <= ref.LastCol; ++col)
        for (int row = 1; row <= ref.LastRow; ++row) {
            const TRun got = EngineRun([&](Text& p) { return RunCell2011(e, col, row, p); });
            const TRun want = ReferenceRun([&](Text& p) { return ref.Run2011(col, row, p); });
            Check(got == want, "run differs from the reference", [&] {
                return ToUtf8(Address(col, row)) + ": " + got.Show() + " / " + want.Show() + "\n" +
                       Show(program);
            });
        }
    for (const auto& r : e.Results) {
        CheckPath(r.substr(0, 2), r.substr(2), task.W, task.H, false);
        // A result is a two-character cell address followed by two characters per path cell, so
        // two commands allow at most 6 characters.
        Check(r.size() <= 2 + 2 * program.size(), "more path cells than commands");
    }
    return 0;
}
