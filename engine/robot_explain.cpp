#include "robot_explain.h"

#include "robot_directions.h"
#include "robot_labels.h"
#include "robot_run.h"

#include <bitset>
#include <optional>
#include <unordered_map>

namespace robot {

namespace {

// Interior segments of the largest field: for cell (c, r), 0-based, the segment to its right
// has the number 2 * (9c + r) and the one above it that number + 1.
using TSegments = std::bitset<2 * 81>;

std::size_t RightOf(int c, int r) {
    return static_cast<std::size_t>(2 * (9 * c + r));
}
std::size_t Above(int c, int r) {
    return RightOf(c, r) + 1;
}

// The interior segments whose sides the run asked about.
TSegments AskedSegments(const run::TFreeSides& Sides, int W, int H) {
    TSegments asked;
    for (int c = 0; c < W; ++c)
        for (int r = 0; r < H; ++r) {
            const auto col = static_cast<char16_t>(u'a' + c);
            if (r + 1 < H && Sides.Asked(col, r + 1, 0))
                asked.set(Above(c, r));
            if (r > 0 && Sides.Asked(col, r + 1, 1))
                asked.set(Above(c, r - 1));
            if (c > 0 && Sides.Asked(col, r + 1, 2))
                asked.set(RightOf(c - 1, r));
            if (c + 1 < W && Sides.Asked(col, r + 1, 3))
                asked.set(RightOf(c, r));
        }
    return asked;
}

char16_t LowerDirection(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// A loop watch that ends a 2013 run as soon as At entries have executed.
struct TStopAt {
    static constexpr bool Active = true;
    int At;
    bool Repeats(char16_t, int, std::size_t, int Executed) const { return Executed == At; }
};

// Runs the engine's program from single cells, the command list decoded once for all.
class TTracer {
public:
    explicit TTracer(TRobotEngine& E)
        : FEngine(E), FProgram(E.ProgMemo), FLoops(E.ProgMemo.size()) {}

    int Width() const { return FEngine.Field.LastCol - u'a' + 1; }
    int Height() const { return FEngine.Field.LastRow; }

    // The full outcome; Asked, when given, gets the segments the run asked about.
    // Flattened: the step function and the loop watch belong in the loop of the run.
    [[gnu::flatten]] TCellOutcome Trace(char16_t Col, int Row, TSegments* Asked) {
        run::TFreeSides sides(FEngine.Field);
        run::TRunState s;
        s.Col = Col;
        s.Row = Row;
        Text path;
        TCellOutcome o;
        try {
            run::TRunEnd end;
            if (FEngine.Is2013) {
                FLoops.NewRun();
                end = run::Run2013<true>(FProgram, sides, s, path, FLoops);
            } else {
                end = run::Run2011<true>(FEngine.ProgMemo, sides, s, path);
            }
            o = run::OutcomeOf(FProgram, FEngine.Field, FEngine.Is2013, Col, Row, end, s,
                               FLoops.FirstVisit);
        } catch (const EInOutError& e) {
            o = run::ErrorOutcome(Col, Row, s, e.Message());
        }
        o.Path = std::move(path);
        if (Asked)
            *Asked = AskedSegments(sides, Width(), Height());
        return o;
    }

    // What the solve run makes of one cell on Field (the engine's field with other walls):
    // whether it qualifies, or the message it stops with. No path, no loop watch.
    struct TVerdict {
        bool Qualifies = false;
        std::optional<Text> Stop;
    };
    TVerdict Judge(const TField& Field, char16_t Col, int Row) {
        TVerdict v;
        run::TFreeSides sides(Field);
        run::TRunState s;
        s.Col = Col;
        s.Row = Row;
        Text none;
        try {
            run::TRunEnd end;
            if (FEngine.Is2013) {
                run::TNoLoopWatch watch;
                end = run::Run2013<false>(FProgram, sides, s, none, watch);
            } else {
                end = run::Run2011<false>(FEngine.ProgMemo, sides, s, none);
            }
            if (end == run::TRunEnd::reStepLimit)
                v.Stop = LoopingMessage();
            v.Qualifies =
                end == run::TRunEnd::reEnded && run::Arrived(Field, FEngine.Is2013, Col, Row, s);
        } catch (const EInOutError& e) {
            v.Stop = e.Message();
        }
        return v;
    }

private:
    TRobotEngine& FEngine;
    run::TProgram FProgram;
    run::TLoopWatch FLoops;
};

// The wall list with the wall between two neighbours toggled: every record of it (either
// order, any case) removed, or the record appended.
TStrings Toggled(const TStrings& Walls, const Text& Record, bool Present) {
    TStrings walls;
    walls.reserve(Walls.size() + 1);
    const Text reverse = Record.substr(2, 2) + Record.substr(0, 2);
    for (const Text& w : Walls)
        if (!Present || (!SameText(w, Record) && !SameText(w, reverse)))
            walls.push_back(w);
    if (!Present)
        walls.push_back(Record);
    return walls;
}

} // namespace

namespace run {

bool Arrived(const TField& Field, bool Is2013, char16_t Col, int Row, const TRunState& S) {
    return Is2013 ? S.Col == Field.TargetCol && S.Row == Field.TargetRow
                  : S.Col == Col && S.Row == Row;
}

// The moves a 2013 run from (Col, Row) makes in its first Entries entries.
int MovesWithin(TProgram& Program, const TField& Field, char16_t Col, int Row, int Entries) {
    TStopAt stop{Entries};
    TFreeSides sides(Field);
    TRunState s;
    s.Col = Col;
    s.Row = Row;
    Text none;
    Run2013<false>(Program, sides, s, none, stop);
    return s.Moves;
}

namespace {

// An outcome with where a run from (Col, Row) stands in S: its start, end, moves and entries.
TCellOutcome RunAt(char16_t Col, int Row, const TRunState& S) {
    TCellOutcome o;
    o.StartCol = Col;
    o.StartRow = Row;
    o.EndCol = S.Col;
    o.EndRow = S.Row;
    o.Moves = S.Moves;
    o.Entries = S.Executed;
    return o;
}

} // namespace

TCellOutcome OutcomeOf(TProgram& Program, const TField& Field, bool Is2013, char16_t Col, int Row,
                       TRunEnd End, const TRunState& S, int FirstVisit) {
    TCellOutcome o = RunAt(Col, Row, S);
    switch (End) {
    case TRunEnd::reNotRun:
        o.Kind = okStops;
        break;
    case TRunEnd::reEnded:
        o.Kind = Arrived(Field, Is2013, Col, Row, S) ? okQualifies : okStops;
        break;
    case TRunEnd::reBroken:
        o.Kind = okBreaks;
        o.Blocked = LowerDirection(S.Blocked);
        break;
    case TRunEnd::reLooped:
        o.Kind = okLoops;
        o.CycleStart = FirstVisit;
        o.CycleLength = S.Executed - FirstVisit;
        o.CycleStartMoves = MovesWithin(Program, Field, Col, Row, o.CycleStart);
        break;
    case TRunEnd::reStepLimit:
        o.Kind = okStepLimit;
        break;
    }
    return o;
}

TCellOutcome ErrorOutcome(char16_t Col, int Row, const TRunState& S, const Text& Message) {
    TCellOutcome o = RunAt(Col, Row, S);
    o.Kind = okError;
    o.Message = Message;
    return o;
}

} // namespace run

Text CellAddress(char16_t Col, int Row) {
    Text s;
    run::AppendAddress(s, Col, Row);
    return s;
}

TFieldAnalysis AnalyseField(TRobotEngine& E) {
    TFieldAnalysis a;
    TTracer tracer(E);
    a.Cells.reserve(static_cast<std::size_t>(std::max(0, tracer.Width() * tracer.Height())));
    for (char16_t col = u'a'; col <= E.Field.LastCol; ++col)
        for (int row = 1; row <= E.Field.LastRow; ++row) {
            a.Cells.push_back(tracer.Trace(col, row, nullptr));
            const TCellOutcome& o = a.Cells.back();
            if (o.Kind == okQualifies)
                ++a.Count;
            if (a.SolveStop < 0 && o.StopsSolveRun())
                a.SolveStop = static_cast<int>(a.Cells.size() - 1);
        }
    return a;
}

TWhatIf AnalyseWalls(TRobotEngine& E) {
    TWhatIf w;
    TTracer tracer(E);
    const int W = tracer.Width(), H = tracer.Height();
    if (W < 1 || W > 9 || H < 1 || H > 9)
        return w; // no field the window or robot-solve can set up
    // Each cell's outcome as the field is, and the segments its run asked about: a toggle
    // changes nothing for a run that never asked about either side of that segment.
    struct TCell {
        char16_t Col;
        int Row;
        bool Qualifies;
        std::optional<Text> Stop;
        TSegments Asked;
    };
    std::vector<TCell> cells;
    for (char16_t col = u'a'; col <= E.Field.LastCol; ++col)
        for (int row = 1; row <= H; ++row) {
            TCell cell{col, row, false, std::nullopt, {}};
            const TCellOutcome o = tracer.Trace(col, row, &cell.Asked);
            cell.Qualifies = o.Kind == okQualifies;
            if (o.StopsSolveRun())
                cell.Stop = o.SolveMessage();
            w.Count += cell.Qualifies ? 1 : 0;
            cells.push_back(std::move(cell));
        }

    TField scratch = E.Field;
    auto consider = [&](std::size_t segment, const Text& record, bool present) {
        scratch.SetWalls(Toggled(E.Field.Walls(), record, present));
        TSegmentWhatIf s;
        s.Wall = record;
        s.Present = present;
        for (const TCell& cell : cells) {
            bool qualifies = cell.Qualifies;
            const std::optional<Text>* stop = &cell.Stop;
            TTracer::TVerdict v;
            if (cell.Asked[segment]) {
                v = tracer.Judge(scratch, cell.Col, cell.Row);
                qualifies = v.Qualifies;
                stop = &v.Stop;
            }
            s.Count += qualifies ? 1 : 0;
            if (s.StopCol == 0 && stop->has_value()) {
                s.StopCol = cell.Col;
                s.StopRow = cell.Row;
                s.StopMessage = **stop;
            }
        }
        w.Segments.push_back(std::move(s));
    };
    for (int c = 0; c < W; ++c)
        for (int r = 0; r < H; ++r) {
            const auto col = static_cast<char16_t>(u'a' + c);
            const int row = r + 1;
            if (c + 1 < W) {
                const auto right = static_cast<char16_t>(col + 1);
                consider(RightOf(c, r), CellAddress(col, row) + CellAddress(right, row),
                         E.Field.IsWall(col, row, right, row));
            }
            if (r + 1 < H)
                consider(Above(c, r), CellAddress(col, row + 1) + CellAddress(col, row),
                         E.Field.IsWall(col, row + 1, col, row));
        }
    return w;
}

Text MovesWord(int N) {
    const int last = N % 10, lastTwo = N % 100;
    if (last == 1 && lastTwo != 11)
        return u"ход";
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return u"хода";
    return u"ходов";
}

Text CommandsWordGenitive(int N) {
    return N % 10 == 1 && N % 100 != 11 ? u"команды" : u"команд";
}

Text CyclePath(const TCellOutcome& o) {
    if (o.Kind != okLoops)
        return Text();
    // The round ends where it started: in the cell where the run was decided.
    const std::size_t from = 2 * static_cast<std::size_t>(std::max(0, o.CycleStartMoves));
    return CellAddress(o.EndCol, o.EndRow) + (from < o.Path.size() ? o.Path.substr(from) : Text());
}

Text LoopSentence(std::u16string_view Cycle, int H) {
    const std::size_t cells = Cycle.size() / 2;
    if (cells <= 1)
        return u"зацикливается: стоит на месте, повторяя проверки";
    // Up to Shown cells in full (the sentence then fits the window's bottom line); a longer
    // round by its first cells and the last one.
    constexpr std::size_t Shown = 6;
    auto label = [&](std::size_t i) { return AddressLabel(Cycle.substr(2 * i, 2), H); };
    Text round;
    for (std::size_t i = 0; i < cells; ++i) {
        if (cells > Shown && i == Shown - 2) {
            round += u" → …";
            i = cells - 1;
        }
        if (!round.empty())
            round += u" → ";
        round += label(i);
    }
    const int moves = static_cast<int>(cells - 1);
    return u"зацикливается: ходит по кругу " + round + u" (" + IntToText(moves) + u" " +
           MovesWord(moves) + u")";
}

namespace {

// The sentence with cells named by Name(Col, Row); Loop tells a loop.
template <class TName, class TLoop>
Text Describe(const TCellOutcome& o, bool Is2013, TName Name, TLoop Loop) {
    auto count = [](int n, Text word) { return IntToText(n) + u" " + word; };
    switch (o.Kind) {
    case okQualifies:
        return (Is2013 ? u"приходит в отмеченную клетку за "
                       : u"возвращается в исходную клетку за ") +
               count(o.Moves, MovesWord(o.Moves));
    case okStops:
        return u"останавливается в " + Name(o.EndCol, o.EndRow);
    case okBreaks: {
        const Text where(DirectionOf(o.Blocked).Move);
        return u"разбивается у стены, пытаясь пойти " + where + u" из " + Name(o.EndCol, o.EndRow);
    }
    case okLoops:
        return Loop();
    case okStepLimit:
        return u"превышает " + count(StepLimit, CommandsWordGenitive(StepLimit));
    case okError:
        return u"ошибка: " + o.Message;
    }
    return Text();
}

} // namespace

Text DescribeOutcome(const TCellOutcome& o, bool Is2013) {
    return Describe(o, Is2013, CellAddress, [&] {
        auto count = [](int n) { return IntToText(n) + u" " + CommandsWordGenitive(n); };
        return u"зацикливается: после " + count(o.CycleStart) + u" повторяет цикл из " +
               count(o.CycleLength);
    });
}

Text DescribeOutcomeInLabels(const TCellOutcome& o, bool Is2013, int H) {
    return Describe(
        o, Is2013, [H](char16_t Col, int Row) { return CellLabel(Col, Row, H); },
        [&] { return LoopSentence(CyclePath(o), H); });
}

} // namespace robot
