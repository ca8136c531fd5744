// The interpreter's inner loops, shared by the solve run (robot_engine.cpp) and the per-cell
// analysis (robot_explain.cpp), so that both follow exactly the same rules. Internal to the
// engine: nothing outside engine/ includes this header.
#pragma once

#include "robot_engine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace robot::run {

// One entry of the command list as the interpreter reads it, decoded the first time it is
// executed so that its text is not parsed again on every later pass. Decoding raises nothing:
// a malformed entry raises when it is executed, as it would from its text.
struct TStep {
    enum TKind : std::uint8_t { skNew, skNop, skJump, skMove, skTest, skMalformed, skUnknown };
    TKind Kind = skNew;
    bool Simple = false;           // skTest: a condition of single sides and operators only
    char16_t Letter = 0;           // skMove
    int Target = 0;                // skJump, skTest
    std::u16string_view Condition; // skTest; a view into the entry's text
};

TStep DecodeStep(const Text& entry);

// The answers of IsFree during one run, by cell and side: the field does not change while
// the robot runs, and a robot asks about the same few sides again and again. Anything but
// u d l r (of either case) in a cell of the largest field goes to IsFree every time. Which
// sides were asked stays readable afterwards (Asked).
class TFreeSides {
public:
    explicit TFreeSides(const TField& Field) : FField(Field) {}
    bool IsFree(char16_t Col, int Row, char16_t Dir) {
        const int side = Dir < 128 ? SideOf[Dir] : -1;
        if (side < 0)
            return FField.IsFree(Col, Row, Dir);
        if (Col < u'a' || Col > u'i' || Row < 1 || Row > 9)
            return FField.IsFree(Col, Row, Dir);
        auto& known = FKnown[Slot(Col, Row, side)];
        if (known == 0)
            known = FField.IsFree(Col, Row, Dir) ? 1 : 2;
        return known == 1;
    }
    // Side: 0 1 2 3 for u d l r. True when the run asked about that side of the cell (a..i,
    // 1..9) at least once.
    bool Asked(char16_t Col, int Row, int Side) const { return FKnown[Slot(Col, Row, Side)] != 0; }
    void Forget() { FKnown.fill(0); }

private:
    static std::size_t Slot(char16_t Col, int Row, int Side) {
        return static_cast<std::size_t>(((Col - u'a') * 9 + Row - 1) * 4 + Side);
    }
    // 0 1 2 3 for u d l r and U D L R, -1 for any other character below 128.
    static constexpr std::array<std::int8_t, 128> SideOf = [] {
        std::array<std::int8_t, 128> a{};
        a.fill(-1);
        a['u'] = a['U'] = 0;
        a['d'] = a['D'] = 1;
        a['l'] = a['L'] = 2;
        a['r'] = a['R'] = 3;
        return a;
    }();
    const TField& FField;
    std::array<std::uint8_t, 9 * 9 * 4> FKnown{}; // 0 not asked yet, 1 free, 2 closed
};

// condition = term { "|" term };  term = side { "&" side }; operators stand at even places
// (1-based). Splitting at the last "|" and then at the last "&", each side left part first
// with short-circuit, is the same as reading the terms and sides from left to right: "|" or
// "&" counts as an operator at an odd 0-based index that is not the last one, in the whole
// text as in every part of it. A side of more or less than one letter is an invalid
// condition. Reading left to right keeps long conditions linear and off the call stack.
// Sides is anything with IsFree(Col, Row, Dir): the field itself or a TFreeSides.
template <class TSides>
bool EvalCondition(TSides& Sides, char16_t Col, int Row, std::u16string_view Condition) {
    const std::size_t n = Condition.size();
    auto isOperator = [&](std::size_t i, char16_t op) {
        return i % 2 == 1 && i + 1 < n && Condition[i] == op;
    };
    std::size_t termStart = 0;
    for (;;) {
        std::size_t termEnd = termStart;
        while (termEnd < n && !isOperator(termEnd, u'|'))
            ++termEnd;
        bool value = true;
        for (std::size_t side = termStart; value;) {
            std::size_t sideEnd = side;
            while (sideEnd < termEnd && !isOperator(sideEnd, u'&'))
                ++sideEnd;
            if (sideEnd - side != 1)
                throw EInOutError(u"Неверное условие '" +
                                  Text(Condition.substr(side, sideEnd - side)) + u"'.");
            value = Sides.IsFree(Col, Row, Condition[side]);
            if (sideEnd >= termEnd)
                break;
            side = sideEnd + 1;
        }
        if (value)
            return true;
        if (termEnd >= n)
            return false;
        termStart = termEnd + 1;
    }
}

// EvalCondition for a condition whose odd places all hold operators: the same terms and
// sides, read in one pass.
inline bool EvalSimple(TFreeSides& Sides, char16_t Col, int Row, std::u16string_view Condition) {
    bool value = true; // of the term being read; a false term reads no further side
    for (std::size_t i = 0;; i += 2) {
        if (value)
            value = Sides.IsFree(Col, Row, Condition[i]);
        if (i + 1 >= Condition.size())
            return value;
        if (Condition[i + 1] == u'|') {
            if (value)
                return true;
            value = true;
        }
    }
}

// Path += the address of (Col, Row) without building a text on every step of the robot.
inline void AppendAddress(Text& Path, char16_t Col, int Row) {
    if (Row >= 1 && Row <= 9) {
        Path += Col;
        Path += static_cast<char16_t>(u'0' + Row);
    } else {
        Path += Text(1, Col).append(IntToText(Row));
    }
}

// How a run ended.
enum class TRunEnd : std::uint8_t {
    reNotRun,    // 2013: entry 0 is blank, the robot is not run
    reEnded,     // the program ended normally
    reBroken,    // a move ran into a wall or the border
    reLooped,    // 2013: a state repeated (only with a loop watch)
    reStepLimit, // 2013: the 1001st execution was due
};

// Where a run stands: filled in as it ends (or raises).
struct TRunState {
    char16_t Col = u'a';
    int Row = 1;
    std::size_t Index = 0; // 2013: the entry about to execute; 2011: the command
    int Executed = 0;      // 2013: entries started; 2011: commands taken up
    int Moves = 0;
    char16_t Blocked = 0; // reBroken: the direction the robot could not go
};

// A watch that never sees a repeat: the solve run's own behaviour.
struct TNoLoopWatch {
    static constexpr bool Active = false;
    bool Repeats(char16_t, int, std::size_t, int) { return false; }
};

// The decoded command list of one program store, kept across the runs of every cell.
class TProgram {
public:
    explicit TProgram(const TStrings& ProgMemo)
        : FMemo(ProgMemo),
          // A run executes at most StepLimit entries, so a list far longer than that keeps
          // only its first entries decoded and reads the others each time.
          FSteps(std::min<std::size_t>(ProgMemo.size(), 2 * StepLimit)) {}
    const TStrings& Memo() const { return FMemo; }
    const TStep& Step(std::size_t Index) {
        if (Index >= FSteps.size())
            return FUncached = DecodeStep(FMemo[Index]);
        TStep& step = FSteps[Index];
        if (step.Kind == TStep::skNew)
            step = DecodeStep(FMemo[Index]);
        return step;
    }

private:
    const TStrings& FMemo;
    std::vector<TStep> FSteps;
    TStep FUncached;
};

// One run of the 2013 form from S.Col, S.Row (S otherwise as constructed). Appends each new
// cell to Path when KeepPath. Before every execution the watch may report that the state
// (cell, entry index) repeats, which ends the run as reLooped before that entry counts.
// Run-time errors raise EInOutError with S describing the entry that raised.
template <bool KeepPath, class TWatch>
TRunEnd Run2013(TProgram& Program, TFreeSides& Sides, TRunState& S, Text& Path, TWatch& Watch) {
    const TStrings& memo = Program.Memo();
    if (memo.empty() || Trim(memo[0]).empty())
        return TRunEnd::reNotRun;
    char16_t col = S.Col;
    int row = S.Row;
    std::size_t index = 0;
    int executed = 0, moves = 0;
    auto keep = [&] {
        S.Col = col;
        S.Row = row;
        S.Index = index;
        S.Executed = executed;
        S.Moves = moves;
    };
    struct TKeep {
        decltype(keep)& Keep;
        ~TKeep() { Keep(); }
    } keepOnExit{keep};
    const std::size_t count = memo.size();
    while (index < count) {
        if constexpr (TWatch::Active)
            if (Watch.Repeats(col, row, index, executed))
                return TRunEnd::reLooped;
        if (++executed > StepLimit)
            return TRunEnd::reStepLimit;
        const TStep& step = Program.Step(index);
        // A chain rather than a switch: the kinds follow each other in patterns that the
        // branch predictor learns better than one indirect jump.
        if (step.Kind == TStep::skTest) {
            if (step.Simple ? EvalSimple(Sides, col, row, step.Condition)
                            : EvalCondition(Sides, col, row, step.Condition))
                ++index;
            else
                index = static_cast<std::size_t>(step.Target);
        } else if (step.Kind == TStep::skMove) {
            if (!Sides.IsFree(col, row, step.Letter)) {
                S.Blocked = step.Letter;
                return TRunEnd::reBroken;
            }
            TField::MoveRobot(col, row, step.Letter);
            ++moves;
            if constexpr (KeepPath)
                AppendAddress(Path, col, row);
            ++index;
        } else if (step.Kind == TStep::skJump) {
            index = static_cast<std::size_t>(step.Target);
        } else if (step.Kind == TStep::skNop) {
            ++index;
        } else if (step.Kind == TStep::skMalformed) {
            throw EInOutError(u"Неверная внутренняя команда '" + memo[index] + u"'.");
        } else {
            throw EInOutError(u"Неизвестная внутренняя команда '" + memo[index] + u"'.");
        }
    }
    return TRunEnd::reEnded;
}

// One run of the 2011 form from S.Col, S.Row. Path gets the cell after each command (also
// after the one that breaks). Run-time errors raise EInOutError.
template <bool KeepPath>
TRunEnd Run2011(const TStrings& ProgMemo, TFreeSides& Sides, TRunState& S, Text& Path) {
    S.Executed = 0;
    S.Moves = 0;
    for (const Text& raw : ProgMemo) {
        const Text entry = Trim(raw);
        if (entry.empty())
            break;
        ++S.Executed;
        if (entry.size() != 2) {
            Text m = u"Неверная команда '%s'. Команда должна содержать два символа.";
            m.replace(m.find(u"%s"), 2, entry);
            throw EInOutError(m);
        }
        const char16_t test = entry[0], move = entry[1];
        bool broken = false;
        while (Sides.IsFree(S.Col, S.Row, test)) {
            if (!Sides.IsFree(S.Col, S.Row, move)) {
                broken = true;
                break;
            }
            TField::MoveRobot(S.Col, S.Row, move);
            ++S.Moves;
        }
        if constexpr (KeepPath)
            AppendAddress(Path, S.Col, S.Row);
        if (broken) {
            S.Blocked = move;
            return TRunEnd::reBroken;
        }
    }
    return TRunEnd::reEnded;
}

} // namespace robot::run
