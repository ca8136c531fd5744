// Random program texts of the robot language, compiled and run on random fields by the solve
// run. Only ESyntaxError and EInOutError may escape, each with one of the engine's messages;
// a syntax error names the line of the word in its message; a compiled program is a
// well-formed command list whose only possible run-time error is the step limit; and the
// results agree with the reference interpreter, which counts every executed entry.
#include "fuzz_support.h"

#include <algorithm>
#include <vector>

using namespace robot;
using namespace robot::fuzz;

namespace {

constexpr const char16_t* Words[] = {
    u"ПОКА",
    u"ЕСЛИ",
    u"ТО",
    u"ИНАЧЕ",
    u"КОНЕЦ",
    u"И",
    u"ИЛИ",
    u"СВОБОДНО",
    u"СЛЕВА",
    u"СПРАВА",
    u"СВЕРХУ",
    u"СНИЗУ",
    u"ВЛЕВО",
    u"ВПРАВО",
    u"ВВЕРХ",
    u"ВНИЗ",
    u"пока",
    u"конец",
    u"слева",
    u"свободно",
    u"Вверх",
    u"иначе",
    u"@",
    u"\t",
    u"КОНЕЦ.",
    u"ёлка",
    u"x",
    u"",
    u"ЕСЛИ СНИЗУ СВОБОДНО ТО КОНЕЦ",       // two executed entries wherever it stands
    u"ЕСЛИ СНИЗУ СВОБОДНО ТО ИНАЧЕ КОНЕЦ", // three
};
constexpr int WordCount = sizeof Words / sizeof Words[0];

// The source lines: words of the language (separated by spaces, now and then by a line end),
// or the rest of the input as raw text, UTF-8 or else Windows-1251. Among the words, the byte
// 0xFF repeats the last few words many times, so that runs of every length up to the step
// limit and beyond are within reach.
TStrings ReadSource(TBytes& in) {
    const std::uint8_t mode = in.Next();
    Text text;
    if (mode % 4 != 3) {
        std::vector<Text> words;
        while (!in.Empty()) {
            const std::uint8_t b = in.Next();
            if (b == 0xFF) {
                const std::size_t m = std::min<std::size_t>(1 + in.Next() % 8, words.size());
                const int n = in.Next();
                const std::vector<Text> last(words.end() - static_cast<std::ptrdiff_t>(m),
                                             words.end());
                for (int k = 0; k < n && words.size() < 1200; ++k)
                    words.insert(words.end(), last.begin(), last.end());
                continue;
            }
            words.push_back(Text(Words[b % WordCount]) + ((b / WordCount) % 8 == 0 ? u'\n' : u' '));
        }
        for (const auto& w : words)
            text += w;
    } else {
        const std::string_view raw = in.Rest();
        bool ok = false;
        text = FromUtf8(raw, &ok);
        if (!ok)
            text = FromCp1251(raw);
    }
    TStrings lines;
    if (text.empty() && (mode & 4))
        return lines;
    std::size_t p = 0;
    for (;;) {
        const auto q = text.find(u'\n', p);
        lines.push_back(text.substr(p, q == Text::npos ? Text::npos : q - p));
        if (q == Text::npos)
            break;
        p = q + 1;
    }
    return lines;
}

bool IsCondition(std::u16string_view c) {
    if (c.size() % 2 == 0)
        return false;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const bool ok =
            i % 2 == 0 ? Text(u"lrud").find(c[i]) != Text::npos : (c[i] == u'&' || c[i] == u'|');
        if (!ok)
            return false;
    }
    return true;
}

// What the compiler emits: "0", ">n", a move letter, "?condition n"; every test lands on a
// "0", every jump on a test (a loop) or on a "0" (the end of an if); targets inside the list.
void CheckCompiled(const TStrings& list) {
    const auto n = list.size();
    auto target = [&](std::u16string_view digits) {
        int v = -1;
        Check(ParseDecimal(digits, v) && v >= 0 && static_cast<std::size_t>(v) < n &&
                  IntToText(v) == digits,
              "compiled target", [&] { return Show(list); });
        return static_cast<std::size_t>(v);
    };
    for (const auto& e : list) {
        Check(!e.empty(), "empty compiled entry", [&] { return Show(list); });
        if (e == u"0" || e == u"l" || e == u"r" || e == u"u" || e == u"d")
            continue;
        if (e[0] == u'>') {
            const auto t = target(std::u16string_view(e).substr(1));
            Check(list[t] == u"0" || list[t][0] == u'?', "jump lands elsewhere",
                  [&] { return Show(list); });
            continue;
        }
        Check(e[0] == u'?', "unknown compiled entry", [&] { return Show(list); });
        const auto sp = e.find(u' ');
        Check(sp != Text::npos && IsCondition(std::u16string_view(e).substr(1, sp - 1)),
              "compiled condition", [&] { return Show(list); });
        Check(list[target(std::u16string_view(e).substr(sp + 1))] == u"0", "test lands elsewhere",
              [&] { return Show(list); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBytes in(data, size);
    const TTask task = ReadTask(in);
    const TStrings source = ReadSource(in);

    TRobotEngine e;
    e.Field.SetWalls(task.Walls);
    e.Field.TargetCol = task.TargetCol;
    e.Field.TargetRow = task.TargetRow;
    int count = -1;
    std::size_t calls = 0;
    const TOutcome o = Catch([&] {
        count = e.Solve(task.W, task.H, source, [&] {
            ++calls;
            Check(e.Results.size() == calls, "OnResult not once per result");
        });
    });

    Trace([&] {
        return task.Show() + "\nsource:\n" + Show(source) + "outcome: " + ToUtf8(o.Message) +
               " line " + std::to_string(e.Compiler.SourceLine) + "\nresults:\n" + Show(e.Results);
    });
    const int lines = static_cast<int>(source.size());
    const int line = e.Compiler.SourceLine;
    Check(line >= 0 && line < std::max(1, lines), "SourceLine outside the source",
          [&] { return std::to_string(line) + "\n" + Show(source); });
    for (std::size_t i = 0; i < task.Walls.size(); ++i)
        Check(e.Field.Walls()[i] == LowerCase(task.Walls[i]), "walls not lower-cased");

    if (o.Kind == TOutcome::okSyntax) {
        Text word;
        Check(IsSyntaxMessage(o.Message, word), "unknown syntax message",
              [&] { return ToUtf8(o.Message); });
        Check(e.Results.empty() && calls == 0, "cells ran despite a syntax error");
        if (o.Message == u"Нет команды 'КОНЕЦ'.")
            Check(line == lines - 1, "missing КОНЕЦ does not name the last line",
                  [&] { return std::to_string(line) + "\n" + Show(source); });
        else if (!word.empty())
            Check(UpperCase(source[static_cast<std::size_t>(line)]).find(word) != Text::npos ||
                      (word == u"КОНЕЦ" && line == lines - 1),
                  "SourceLine is not the line of the word", [&] {
                      return ToUtf8(o.Message) + " line " + std::to_string(line) + "\n" +
                             Show(source);
                  });
        return 0;
    }

    CheckCompiled(e.ProgMemo);
    TReference ref;
    ref.Walls = e.Field.Walls();
    ref.LastCol = static_cast<char16_t>(u'a' + task.W - 1);
    ref.LastRow = task.H;
    ref.TargetCol = task.TargetCol;
    ref.TargetRow = task.TargetRow;
    ref.Program = e.ProgMemo;
    TStrings expected;
    TRun stop;
    ReferenceSolve(
        ref, [&](char16_t col, int row, Text& p) { return ref.Run2013(col, row, p); }, expected,
        stop);
    Check(e.Results == expected, "results differ from the reference", [&] {
        return "engine:\n" + Show(e.Results) + "reference:\n" + Show(expected) + "program:\n" +
               Show(e.ProgMemo);
    });
    if (stop.Raised) {
        Check(o.Kind == TOutcome::okRunTime && o.Message == stop.Message,
              "run-time error differs from the reference", [&] {
                  return ToUtf8(o.Message) + " / " + ToUtf8(stop.Message) + "\n" + Show(e.ProgMemo);
              });
        Check(o.Message == u"Эта программа зацикливается.",
              "a compiled program raised another run-time error",
              [&] { return ToUtf8(o.Message); });
    } else {
        Check(o.Kind == TOutcome::okNone, "the engine raised where the reference did not",
              [&] { return ToUtf8(o.Message) + "\n" + Show(e.ProgMemo); });
        Check(count == static_cast<int>(expected.size()), "count differs from the results");
    }
    for (const auto& r : e.Results)
        CheckPath(r.substr(0, 2), r.substr(2), task.W, task.H, true);
    return 0;
}
