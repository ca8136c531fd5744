// The interpreter's inner loops, shared by the solve run (robot_engine.cpp) and the per-cell
// analysis (robot_explain.cpp), so that both follow exactly the same rules. Internal to the
// engine: nothing outside engine/ includes this header.
#pragma once

#include "robot_engine.h"
#include "robot_explain.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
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

// Where a run stands: the state the step functions advance, filled in as a run ends (or
// raises).
struct TRunState {
    char16_t Col = u'a';
    int Row = 1;
    std::size_t Index = 0; // 2013: the entry about to execute; 2011: the command
    int Executed = 0;      // 2013: entries started; 2011: commands taken up
    int Moves = 0;
    char16_t Blocked = 0; // reBroken: the direction the robot could not go
    // 2011: the command in hand (its letters), and whether its move is due next
    bool InCommand = false;
    bool MoveDue = false;
    char16_t Test = 0, Move = 0;
};

// What one step did. The first five go on with the run; the others end it.
enum class TStepDone : std::uint8_t {
    sdNop,
    sdJump,
    sdMove,
    sdTestTrue,
    sdTestFalse,
    sdBroken,    // a move ran into a wall or the border: the robot stays
    sdLooped,    // 2013: the state repeats; the entry due is not executed
    sdStepLimit, // 2013: the entry due would be the 1001st execution
    sdEnded,     // 2011: no command left (the list ended or a blank command)
};

inline TRunEnd EndOf(TStepDone Done) {
    switch (Done) {
    case TStepDone::sdBroken:
        return TRunEnd::reBroken;
    case TStepDone::sdLooped:
        return TRunEnd::reLooped;
    case TStepDone::sdStepLimit:
        return TRunEnd::reStepLimit;
    default:
        return TRunEnd::reEnded;
    }
}

// A watch that never sees a repeat: the solve run's own behaviour.
struct TNoLoopWatch {
    static constexpr bool Active = false;
    bool Repeats(char16_t, int, std::size_t, int) { return false; }
};

// The states (cell, entry index) one 2013 run has been in, each with the number of entries
// executed before its first visit. Cells of the largest field with entry indexes below
// TabledIndexes live in a flat table stamped with the run's number, so that a new run costs
// nothing; any other state goes to a map.
class TLoopWatch {
public:
    static constexpr bool Active = true;

    explicit TLoopWatch(std::size_t ProgramSize)
        : FIndexes(std::min(ProgramSize, TabledIndexes)), FSlots(81 * FIndexes) {}

    void NewRun() {
        if (++FRun == RunLimit) {
            std::fill(FSlots.begin(), FSlots.end(), 0u);
            FRun = 1;
        }
        FOthers.clear();
    }

    // True when the state was visited before in this run (FirstVisit then tells when);
    // otherwise remembers it, Executed entries in.
    bool Repeats(char16_t Col, int Row, std::size_t Index, int Executed) {
        if (Col >= u'a' && Col <= u'i' && Row >= 1 && Row <= 9 && Index < FIndexes) {
            std::uint32_t& slot =
                FSlots[static_cast<std::size_t>((Col - u'a') * 9 + Row - 1) * FIndexes + Index];
            if (slot >> CountBits == FRun) {
                FirstVisit = static_cast<int>(slot & CountMask);
                return true;
            }
            slot = FRun << CountBits | static_cast<std::uint32_t>(Executed);
            return false;
        }
        const std::uint64_t key =
            (static_cast<std::uint64_t>(Col) << 48) ^
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Row)) << 32) ^ Index;
        const auto [at, added] = FOthers.try_emplace(key, Executed);
        if (!added)
            FirstVisit = at->second;
        return !added;
    }

    int FirstVisit = 0;

private:
    // A run asks at most StepLimit + 1 times, with Executed at most StepLimit.
    static constexpr unsigned CountBits = 10;
    static_assert(StepLimit < (1 << CountBits));
    static constexpr std::uint32_t CountMask = (1u << CountBits) - 1;
    static constexpr std::uint32_t RunLimit = 1u << (32 - CountBits);
    static constexpr std::size_t TabledIndexes = 4096;

    std::size_t FIndexes;
    std::vector<std::uint32_t> FSlots; // 0: never visited
    std::uint32_t FRun = 0;
    std::unordered_map<std::uint64_t, int> FOthers;
};

// The decoded command list of one program store, kept across the runs of every cell.
class TProgram {
public:
    explicit TProgram(const TStrings& ProgMemo)
        : FMemo(ProgMemo),
          // A run executes at most StepLimit entries, so a list far longer than that keeps
          // only its first entries decoded and reads the others each time.
          FSteps(std::min<std::size_t>(ProgMemo.size(), 2 * StepLimit)), FCached(FSteps.size()) {}
    const TStrings& Memo() const { return FMemo; }
    const TStep& Step(std::size_t Index) {
        if (Index >= FCached)
            return FUncached = DecodeStep(FMemo[Index]);
        TStep& step = FSteps[Index];
        if (step.Kind == TStep::skNew)
            step = DecodeStep(FMemo[Index]);
        return step;
    }

private:
    const TStrings& FMemo;
    std::vector<TStep> FSteps;
    std::size_t FCached; // FSteps.size(), kept apart from the vector for the inner loop
    TStep FUncached;
};

// The robot of S one cell towards Dir, counted as a move. Through copies of the cell: the
// state's own fields never have their address taken, so that the compiler can keep the whole
// state in registers.
inline void MoveState(TRunState& S, char16_t Dir) {
    char16_t col = S.Col;
    int row = S.Row;
    TField::MoveRobot(col, row, Dir);
    S.Col = col;
    S.Row = row;
    ++S.Moves;
}

// 2013: a store whose entry 0 is blank (or that is empty) does not run the robot.
inline bool NotRun2013(const TStrings& ProgMemo) {
    return ProgMemo.empty() || Trim(ProgMemo[0]).empty();
}

// One step of the 2013 form: the entry S.Index (below the size of the list) is executed,
// unless the watch reports that the state (cell, entry index) repeats or the step limit is
// reached, which end the run before that entry counts. Appends the new cell to Path after a
// move when KeepPath. Run-time errors raise EInOutError with S describing the entry that
// raised.
template <bool KeepPath, class TWatch>
inline TStepDone Step2013(TProgram& Program, TFreeSides& Sides, TRunState& S, Text& Path,
                          TWatch& Watch) {
    if constexpr (TWatch::Active)
        if (Watch.Repeats(S.Col, S.Row, S.Index, S.Executed))
            return TStepDone::sdLooped;
    if (++S.Executed > StepLimit)
        return TStepDone::sdStepLimit;
    const TStep& step = Program.Step(S.Index);
    // A chain rather than a switch: the kinds follow each other in patterns that the branch
    // predictor learns better than one indirect jump.
    if (step.Kind == TStep::skTest) {
        if (step.Simple ? EvalSimple(Sides, S.Col, S.Row, step.Condition)
                        : EvalCondition(Sides, S.Col, S.Row, step.Condition)) {
            ++S.Index;
            return TStepDone::sdTestTrue;
        }
        S.Index = static_cast<std::size_t>(step.Target);
        return TStepDone::sdTestFalse;
    }
    if (step.Kind == TStep::skMove) {
        if (!Sides.IsFree(S.Col, S.Row, step.Letter)) {
            S.Blocked = step.Letter;
            return TStepDone::sdBroken;
        }
        MoveState(S, step.Letter);
        if constexpr (KeepPath)
            AppendAddress(Path, S.Col, S.Row);
        ++S.Index;
        return TStepDone::sdMove;
    }
    if (step.Kind == TStep::skJump) {
        S.Index = static_cast<std::size_t>(step.Target);
        return TStepDone::sdJump;
    }
    if (step.Kind == TStep::skNop) {
        ++S.Index;
        return TStepDone::sdNop;
    }
    if (step.Kind == TStep::skMalformed)
        throw EInOutError(u"Неверная внутренняя команда '" + Program.Memo()[S.Index] + u"'.");
    throw EInOutError(u"Неизвестная внутренняя команда '" + Program.Memo()[S.Index] + u"'.");
}

// One run of the 2013 form from S.Col, S.Row (S otherwise as constructed): Step2013 until
// the list ends or a step ends the run.
template <bool KeepPath, class TWatch>
TRunEnd Run2013(TProgram& Program, TFreeSides& Sides, TRunState& S, Text& Path, TWatch& Watch) {
    if (NotRun2013(Program.Memo()))
        return TRunEnd::reNotRun;
    // The state is advanced in a local copy, which can stay in registers, and handed back
    // however the run ends.
    TRunState s = S;
    struct TKeep {
        const TRunState& From;
        TRunState& To;
        ~TKeep() { To = From; }
    } keepOnExit{s, S};
    const std::size_t count = Program.Memo().size();
    while (s.Index < count) {
        const TStepDone done = Step2013<KeepPath>(Program, Sides, s, Path, Watch);
        if (done >= TStepDone::sdBroken)
            return EndOf(done);
    }
    return TRunEnd::reEnded;
}

// 2011: the run ends before command S.Index when the list has ended or that command is blank
// (later commands are not read).
inline bool NoCommandLeft2011(const TStrings& ProgMemo, const TRunState& S) {
    return S.Index >= ProgMemo.size() || Trim(ProgMemo[S.Index]).empty();
}

// One step of the 2011 form: a test of the side of the command in hand (taking up the next
// command first when none is in hand), or the move that a true test made due. A false test
// finishes the command, and Path gets the cell (as it does after a move that breaks).
// Run-time errors raise EInOutError.
template <bool KeepPath>
TStepDone Step2011(const TStrings& ProgMemo, TFreeSides& Sides, TRunState& S, Text& Path) {
    if (!S.MoveDue) {
        if (!S.InCommand) {
            if (NoCommandLeft2011(ProgMemo, S))
                return TStepDone::sdEnded;
            const Text entry = Trim(ProgMemo[S.Index]);
            ++S.Executed;
            if (entry.size() != 2) {
                Text m = u"Неверная команда '%s'. Команда должна содержать два символа.";
                m.replace(m.find(u"%s"), 2, entry);
                throw EInOutError(m);
            }
            S.Test = entry[0];
            S.Move = entry[1];
            S.InCommand = true;
        }
        if (Sides.IsFree(S.Col, S.Row, S.Test)) {
            S.MoveDue = true;
            return TStepDone::sdTestTrue;
        }
        if constexpr (KeepPath)
            AppendAddress(Path, S.Col, S.Row);
        S.InCommand = false;
        ++S.Index;
        return TStepDone::sdTestFalse;
    }
    S.MoveDue = false;
    if (!Sides.IsFree(S.Col, S.Row, S.Move)) {
        if constexpr (KeepPath)
            AppendAddress(Path, S.Col, S.Row);
        S.Blocked = S.Move;
        return TStepDone::sdBroken;
    }
    MoveState(S, S.Move);
    return TStepDone::sdMove;
}

// One run of the 2011 form from S.Col, S.Row: Step2011 until the commands end or the robot
// breaks. Path gets the cell after each command (also after the one that breaks).
template <bool KeepPath>
TRunEnd Run2011(const TStrings& ProgMemo, TFreeSides& Sides, TRunState& S, Text& Path) {
    S.Index = 0;
    S.Executed = 0;
    S.Moves = 0;
    S.InCommand = S.MoveDue = false;
    for (;;) {
        const TStepDone done = Step2011<KeepPath>(ProgMemo, Sides, S, Path);
        if (done == TStepDone::sdEnded || done == TStepDone::sdBroken)
            return EndOf(done);
    }
}

// True when a run that ended normally in S qualifies its start cell (Col, Row): on the
// target in the 2013 form, back on the start cell in the 2011 one.
bool Arrived(const TField& Field, bool Is2013, char16_t Col, int Row, const TRunState& S);

// The analysis's account of a run of Program from (Col, Row) on Field that ended as End, with
// S as the run left it; FirstVisit is the loop watch's for reLooped (a loop's moves before
// its cycle are counted by running the program again that far). Path is left empty for the
// caller.
TCellOutcome OutcomeOf(TProgram& Program, const TField& Field, bool Is2013, char16_t Col, int Row,
                       TRunEnd End, const TRunState& S, int FirstVisit);
// The same for a run that raised Message.
TCellOutcome ErrorOutcome(char16_t Col, int Row, const TRunState& S, const Text& Message);

} // namespace robot::run
