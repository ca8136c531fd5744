// Shared pieces of the fuzz targets: reading a task from the input bytes, the message shapes
// the engine may raise, and a plain reference interpreter that the engine's runs are compared
// with. The reference keeps the walls as the list they are and scans it on every question, and
// it counts every executed entry, so any difference in walls, paths, results, messages or in
// the step limit shows up as a mismatch.
#pragma once

#include "../tests/support/engine_runs.h"
#include "robot_engine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace robot::fuzz {

// The input bytes, taken from the front; past the end every byte reads as 0.
class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    bool Empty() const { return FPos >= FSize; }
    std::uint8_t Next() { return FPos < FSize ? FData[FPos++] : 0; }
    std::string_view Rest() {
        std::string_view s(reinterpret_cast<const char*>(FData) + FPos, FSize - FPos);
        FPos = FSize;
        return s;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

[[noreturn]] inline void Fail(const std::string& what, const std::string& details = {}) {
    std::fprintf(stderr, "fuzz oracle: %s\n%s\n", what.c_str(), details.c_str());
    std::abort();
}

// Details are built only when the check fails.
inline void Check(bool ok, const char* what) {
    if (!ok)
        Fail(what);
}
template <class F> void Check(bool ok, const char* what, F&& details) {
    if (!ok)
        Fail(what, details());
}

inline std::string Show(const TStrings& list) {
    std::string s;
    for (const auto& e : list)
        s += "  [" + ToUtf8(e) + "]\n";
    return s;
}

// With ROBOT_FUZZ_VERBOSE set, the targets describe each input and its outcome on stderr
// (for looking into a replayed input).
template <class F> void Trace(F&& what) {
    static const bool verbose = std::getenv("ROBOT_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "%s\n", std::string(what()).c_str());
}

// ---------------------------------------------------------------------------------------------
// The task: size, target and wall records.

struct TTask {
    int W = 6, H = 6;
    char16_t TargetCol = u'a';
    int TargetRow = 6;
    TStrings Walls;

    std::string Show() const {
        std::string s = std::to_string(W) + "x" + std::to_string(H) + " target " +
                        ToUtf8(Text(1, TargetCol)) + std::to_string(TargetRow) + " walls";
        for (const auto& w : Walls)
            s += " [" + ToUtf8(w) + "]";
        return s;
    }
};

inline Text Address(char16_t col, int row) {
    return Text(1, col) + IntToText(row);
}

// Five bytes of size, target and wall count, then one or more bytes per wall record. Most
// records are inner sides of the field in either order and either case; some are odd texts
// (cells outside the field, wrong lengths, blanks, a Cyrillic look-alike letter).
inline TTask ReadTask(TBytes& in) {
    TTask t;
    t.W = 2 + in.Next() % 8;
    t.H = 2 + in.Next() % 8;
    const std::uint8_t tc = in.Next(), tr = in.Next();
    t.TargetCol = static_cast<char16_t>(u'a' + tc % t.W);
    t.TargetRow = 1 + tr % t.H;
    const int walls = in.Next() % 48;
    const int horizontal = (t.W - 1) * t.H, sides = horizontal + t.W * (t.H - 1);
    for (int i = 0; i < walls && !in.Empty(); ++i) {
        const std::uint8_t b = in.Next();
        if (b >= 0xF0) {
            static constexpr char16_t alphabet[] = u"abcdefghijABGI0123456789 \tа";
            Text odd;
            const int len = 2 + in.Next() % 5;
            for (int k = 0; k < len; ++k)
                odd += alphabet[in.Next() % (sizeof alphabet / sizeof alphabet[0] - 1)];
            t.Walls.push_back(odd);
            continue;
        }
        const int side = (b * 7 + i) % sides;
        char16_t c1, c2;
        int r1, r2;
        if (side < horizontal) { // between (c, r) and (c + 1, r)
            c1 = static_cast<char16_t>(u'a' + side % (t.W - 1));
            r1 = 1 + side / (t.W - 1);
            c2 = static_cast<char16_t>(c1 + 1);
            r2 = r1;
        } else { // between (c, r) and (c, r + 1)
            const int v = side - horizontal;
            c1 = static_cast<char16_t>(u'a' + v % t.W);
            r1 = 1 + v / t.W;
            c2 = c1;
            r2 = r1 + 1;
        }
        Text rec =
            (b & 0x40) ? Address(c2, r2) + Address(c1, r1) : Address(c1, r1) + Address(c2, r2);
        if (b & 0x20)
            rec = UpperCase(rec);
        t.Walls.push_back(rec);
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Message shapes.

inline bool Shaped(std::u16string_view m, std::u16string_view prefix, std::u16string_view suffix,
                   std::u16string_view& middle) {
    if (m.size() < prefix.size() + suffix.size() || m.substr(0, prefix.size()) != prefix ||
        m.substr(m.size() - suffix.size()) != suffix)
        return false;
    middle = m.substr(prefix.size(), m.size() - prefix.size() - suffix.size());
    return true;
}

// A syntax message; Word receives the source word it names (empty when it names none).
inline bool IsSyntaxMessage(std::u16string_view m, Text& Word) {
    Word.clear();
    if (m == u"Нет команды 'КОНЕЦ'." || m == u"Ожидается слово ТО после условия." ||
        m == u"Слишком глубокая вложенность команд ПОКА и ЕСЛИ.")
        return true;
    std::u16string_view w;
    if (!Shaped(m, u"Неверная команда '", u"' в условии.", w) &&
        !Shaped(m, u"Ожидается слово 'СВОБОДНО' вместо '", u"'.", w) &&
        !Shaped(m, u"Неверная команда '", u"'.", w))
        return false;
    // A word is never empty, holds no space and is already upper-cased.
    if (w.empty() || w.find(u' ') != std::u16string_view::npos || UpperCase(Text(w)) != w)
        return false;
    Word = Text(w);
    return true;
}

inline bool IsRunTimeMessage(std::u16string_view m) {
    std::u16string_view mid;
    return m == u"Эта программа зацикливается." ||
           Shaped(m, u"Неверная внутренняя команда '", u"'.", mid) ||
           Shaped(m, u"Неизвестная внутренняя команда '", u"'.", mid) ||
           Shaped(m, u"Неверное условие '", u"'.", mid) ||
           Shaped(m, u"Неверная команда '", u"'. Команда должна содержать два символа.", mid) ||
           (Shaped(m, u"Неверное направление '",
                   u"'. Допустимые направления: u (up, вверх), d (down, вниз), r (right, "
                   u"вправо) и l (left, влево).",
                   mid) &&
            mid.size() == 1) ||
           (Shaped(m, u"Неверное направление '", u"'", mid) && mid.size() == 1);
}

// Runs f; an ESyntaxError or EInOutError is returned as its message (with the kind), any other
// exception fails the oracle.
struct TOutcome {
    enum { okNone, okSyntax, okRunTime } Kind = okNone;
    Text Message;
};

template <class F> TOutcome Catch(F&& f) {
    TOutcome o;
    try {
        f();
    } catch (const ESyntaxError& e) {
        o.Kind = TOutcome::okSyntax;
        o.Message = e.Message();
    } catch (const EInOutError& e) {
        o.Kind = TOutcome::okRunTime;
        o.Message = e.Message();
        Check(IsRunTimeMessage(o.Message), "unknown run-time message",
              [&] { return ToUtf8(o.Message); });
    } catch (const std::exception& e) {
        Fail("an exception other than ESyntaxError and EInOutError", e.what());
    } catch (...) {
        Fail("an exception of an unknown kind");
    }
    return o;
}

// ---------------------------------------------------------------------------------------------
// The reference interpreter, written straight from the rules of the field and both program
// forms. Where the rules leave a choice to the engine (a negative jump or test target, an
// empty entry after entry 0) it takes the engine's: the entry is malformed, resp. unknown.

struct TRefError {
    Text Message;
};

class TReference {
public:
    TStrings Walls;
    char16_t LastCol = u'f';
    int LastRow = 6;
    char16_t TargetCol = u'a';
    int TargetRow = 6;
    TStrings Program;
    int Executed = 0; // entries executed by the last 2013 run

    bool IsWall(char16_t c1, int r1, char16_t c2, int r2) const {
        const Text a = Address(c1, r1) + Address(c2, r2), b = Address(c2, r2) + Address(c1, r1);
        for (const auto& w : Walls)
            if (SameText(w, a) || SameText(w, b))
                return true;
        return false;
    }

    bool IsFree(char16_t col, int row, char16_t dir) const {
        switch (dir) {
        case u'u':
        case u'U':
            return row != LastRow && !IsWall(col, row, col, row + 1);
        case u'd':
        case u'D':
            return row != 1 && !IsWall(col, row, col, row - 1);
        case u'l':
        case u'L':
            return col != u'a' && !IsWall(static_cast<char16_t>(col - 1), row, col, row);
        case u'r':
        case u'R':
            return col != LastCol && !IsWall(col, row, static_cast<char16_t>(col + 1), row);
        }
        throw TRefError{u"Неверное направление '" + Text(1, dir) +
                        u"'. Допустимые направления: u (up, вверх), d (down, вниз), r (right, "
                        u"вправо) и l (left, влево)."};
    }

    static void Move(char16_t& col, int& row, char16_t dir) {
        switch (dir) {
        case u'u':
            ++row;
            return;
        case u'd':
            --row;
            return;
        case u'l':
            --col;
            return;
        case u'r':
            ++col;
            return;
        }
        throw TRefError{u"Неверное направление '" + Text(1, dir) + u"'"};
    }

    bool Eval(char16_t col, int row, std::u16string_view c) const {
        if (c.size() == 1)
            return IsFree(col, row, c[0]);
        for (char16_t op : {u'|', u'&'}) {
            std::size_t at = 0; // 1-based even position of the last op below the length
            for (std::size_t p = 2; p < c.size(); p += 2)
                if (c[p - 1] == op)
                    at = p;
            if (at == 0)
                continue;
            const auto left = c.substr(0, at - 1), right = c.substr(at);
            return op == u'|' ? (Eval(col, row, left) || Eval(col, row, right))
                              : (Eval(col, row, left) && Eval(col, row, right));
        }
        throw TRefError{u"Неверное условие '" + Text(c) + u"'."};
    }

    static int Number(std::u16string_view s) {
        int v = 0;
        return ParseDecimal(s, v) ? v : 0;
    }

    bool Run2013(char16_t col, int row, Text& path) {
        path.clear();
        Executed = 0;
        if (Program.empty() || Trim(Program[0]).empty())
            return false;
        std::size_t i = 0;
        while (i < Program.size()) {
            if (++Executed > StepLimit)
                throw TRefError{u"Эта программа зацикливается."};
            const Text& e = Program[i];
            if (e == u"0") {
                ++i;
            } else if (!e.empty() && e[0] == u'>') {
                const int t = Number(std::u16string_view(e).substr(1));
                if (t < 0)
                    throw TRefError{u"Неверная внутренняя команда '" + e + u"'."};
                i = static_cast<std::size_t>(t);
            } else if (!e.empty() &&
                       (e[0] == u'l' || e[0] == u'r' || e[0] == u'u' || e[0] == u'd')) {
                if (!IsFree(col, row, e[0]))
                    return false;
                Move(col, row, e[0]);
                path += Address(col, row);
                ++i;
            } else if (!e.empty() && e[0] == u'?') {
                const auto sp = e.find(u' ');
                if (sp == Text::npos)
                    throw TRefError{u"Неверная внутренняя команда '" + e + u"'."};
                const int t = Number(std::u16string_view(e).substr(sp + 1));
                if (t < 0)
                    throw TRefError{u"Неверная внутренняя команда '" + e + u"'."};
                if (Eval(col, row, std::u16string_view(e).substr(1, sp - 1)))
                    ++i;
                else
                    i = static_cast<std::size_t>(t);
            } else {
                throw TRefError{u"Неизвестная внутренняя команда '" + e + u"'."};
            }
        }
        return col == TargetCol && row == TargetRow;
    }

    bool Run2011(char16_t col, int row, Text& path) {
        path.clear();
        const char16_t c0 = col;
        const int r0 = row;
        for (const auto& raw : Program) {
            const Text e = Trim(raw);
            if (e.empty())
                break;
            if (e.size() != 2)
                throw TRefError{u"Неверная команда '" + e +
                                u"'. Команда должна содержать два символа."};
            bool broken = false;
            while (IsFree(col, row, e[0])) {
                if (!IsFree(col, row, e[1])) {
                    broken = true;
                    break;
                }
                Move(col, row, e[1]);
            }
            path += Address(col, row);
            if (broken)
                return false;
        }
        return col == c0 && row == r0;
    }
};

// The outcome of one run, for comparing the engine with the reference.
struct TRun {
    bool Raised = false;
    Text Message;
    bool Result = false;
    Text Path;

    bool operator==(const TRun&) const = default;
    std::string Show() const {
        return Raised ? "raised " + ToUtf8(Message)
                      : std::string(Result ? "true " : "false ") + ToUtf8(Path);
    }
};

template <class F> TRun EngineRun(F&& f) {
    TRun r;
    const TOutcome o = Catch([&] { r.Result = f(r.Path); });
    Check(o.Kind != TOutcome::okSyntax, "a run raised ESyntaxError",
          [&] { return ToUtf8(o.Message); });
    if (o.Kind == TOutcome::okRunTime) {
        r.Raised = true;
        r.Message = o.Message;
        r.Result = false;
        r.Path.clear();
    }
    return r;
}

template <class F> TRun ReferenceRun(F&& f) {
    TRun r;
    try {
        r.Result = f(r.Path);
    } catch (const TRefError& e) {
        r.Raised = true;
        r.Message = e.Message;
        r.Path.clear();
    }
    return r;
}

// The reference solve run: every cell in run order, up to the first run-time error. Run is
// (Col, Row, Path&) -> bool on the reference; Expected gets the qualifying entries, Stop the
// run that raised, if any.
template <class F>
void ReferenceSolve(const TReference& ref, F&& Run, TStrings& Expected, TRun& Stop) {
    for (char16_t col = u'a'; col <= ref.LastCol && !Stop.Raised; ++col)
        for (int row = 1; row <= ref.LastRow && !Stop.Raised; ++row) {
            const TRun r = ReferenceRun([&](Text& p) { return Run(col, row, p); });
            if (r.Raised)
                Stop = r;
            else if (r.Result)
                Expected.push_back(Address(col, row) + r.Path);
        }
}

// A path is whole cell addresses inside the field, each a neighbour of the one before.
inline void CheckPath(const Text& start, const Text& path, int W, int H, bool neighbours) {
    Check(path.size() % 2 == 0, "path of odd length", [&] { return ToUtf8(path); });
    Text prev = start;
    for (std::size_t i = 0; i < path.size(); i += 2) {
        const char16_t c = path[i], r = path[i + 1];
        Check(c >= u'a' && c < u'a' + W && r >= u'1' && r < u'1' + H, "path leaves the field",
              [&] { return ToUtf8(start) + " " + ToUtf8(path); });
        if (neighbours) {
            const int d = std::abs(c - prev[0]) + std::abs(r - prev[1]);
            Check(d == 1, "path jumps", [&] { return ToUtf8(start) + " " + ToUtf8(path); });
        }
        prev = path.substr(i, 2);
    }
}

} // namespace robot::fuzz
