// The programs drawn for the variants: the 2013 and 2011 grammars, fitted to the situations
// of a field, and the direction letters under a map of the field.
#include "robot_generate.h"

#include "robot_directions.h"

#include <algorithm>
#include <array>

namespace robot {

namespace {

// Directions as indexes into Directions, with their steps in (column, row).
Text SideWord(int d) {
    return Text(Directions[static_cast<std::size_t>(d)].Side);
}
Text MoveWord(int d) {
    return Text(Directions[static_cast<std::size_t>(d)].Move);
}
char16_t Letter(int d) {
    return Directions[static_cast<std::size_t>(d)].Letter;
}
int StepCol(int d) {
    return Directions[static_cast<std::size_t>(d)].Dx;
}
int StepRow(int d) {
    return Directions[static_cast<std::size_t>(d)].Dy;
}

// The two directions perpendicular to a direction (0 l, 1 r, 2 u, 3 d).
std::array<int, 2> Perpendicular(int d) {
    return d < 2 ? std::array<int, 2>{2, 3} : std::array<int, 2>{0, 1};
}

int Direction(TRandom& r) {
    return static_cast<int>(r.Below(4));
}

} // namespace

char16_t MapDirection(const TCellMap& Map, char16_t Letter) {
    const int i = DirectionIndex(Letter);
    if (i < 0)
        return Letter;
    const auto d = static_cast<std::size_t>(i);
    const int dc = Map.CC * StepCol(d) + Map.CR * StepRow(d);
    const int dr = Map.RC * StepCol(d) + Map.RR * StepRow(d);
    for (std::size_t k = 0; k < 4; ++k)
        if (StepCol(k) == dc && StepRow(k) == dr)
            return Directions[k].Letter;
    return Letter; // not reached: every map turns a unit step into a unit step
}

namespace {

// A choice among alternatives with integer weights.
template <std::size_t N> std::size_t Weighted(TRandom& r, const std::array<int, N>& weights) {
    int total = 0;
    for (int w : weights)
        total += w;
    int pick = static_cast<int>(r.Below(static_cast<std::uint32_t>(total)));
    for (std::size_t i = 0; i < N; ++i) {
        if (pick < weights[i])
            return i;
        pick -= weights[i];
    }
    return N - 1;
}

Text Indent(int level) {
    return Text(static_cast<std::size_t>(2 * level), u' ');
}

// What the program knows about the four sides of the robot's cell at some point: the set of
// the free-side masks (bit d for direction d free) the cell can have there, one bit per mask.
using TSituations = TFieldSituations;

// A draw that cannot be made in the situations (on a field where every side is a wall, say):
// the program is given up.
struct TNoDraw {};

// Tries of one draw before it is given up.
constexpr int DrawTries = 64;

// A condition as the exam prints them: one to three different sides, each with свободно,
// all joined by И or all by ИЛИ (the exam does not mix them without brackets).
struct TCondition {
    std::vector<int> Sides;
    bool Or = false;
    bool Holds(unsigned freeMask) const {
        for (int s : Sides)
            if (((freeMask >> s) & 1u) != (Or ? 0u : 1u))
                return Or; // a free side decides ИЛИ, a wall decides И
        return !Or;
    }
    // The situations of From in which the condition holds (or, with Value false, fails).
    TSituations Where(TSituations from, bool value) const {
        TSituations out = 0;
        for (unsigned m = 0; m < 16; ++m)
            if ((from >> m & 1u) && Holds(m) == value)
                out = static_cast<TSituations>(out | 1u << m);
        return out;
    }
    // True when the condition can both hold and fail in the situations, and each of its
    // sides matters there: without it the condition would answer otherwise somewhere (in a
    // loop testing слева, "слева свободно И сверху свободно" is only "сверху свободно").
    bool Decides(TSituations in) const {
        const TSituations holds = Where(in, true);
        if (holds == 0 || holds == in)
            return false;
        for (std::size_t i = 0; Sides.size() > 1 && i < Sides.size(); ++i) {
            TCondition less = *this;
            less.Sides.erase(less.Sides.begin() + static_cast<std::ptrdiff_t>(i));
            if (less.Where(in, true) == holds)
                return false;
        }
        return true;
    }
    Text Words() const {
        Text c;
        for (std::size_t i = 0; i < Sides.size(); ++i) {
            if (i > 0)
                c += Or ? u" ИЛИ " : u" И ";
            c += SideWord(Sides[i]) + u" свободно";
        }
        return c;
    }
};

// True when a move in direction d can run in some of the situations.
bool CanMove(TSituations in, int d) {
    for (unsigned m = 0; m < 16; ++m)
        if ((in >> m & 1u) && (m >> d & 1u))
            return true;
    return false;
}

// A condition of up to MaxTerms sides that can both hold and fail in the situations.
TCondition DrawCondition(TRandom& r, int maxTerms, TSituations in) {
    for (int k = 0; k < DrawTries; ++k) {
        const int terms =
            std::min(maxTerms, 1 + static_cast<int>(Weighted(r, std::array<int, 3>{50, 35, 15})));
        std::array<int, 4> sides = {0, 1, 2, 3};
        r.Shuffle(sides);
        TCondition c;
        c.Sides.assign(sides.begin(), sides.begin() + terms);
        c.Or = r.Below(2) == 0;
        if (c.Decides(in))
            return c;
    }
    throw TNoDraw{};
}

// A direction that can run in the situations and is not Not.
int DrawDirection(TRandom& r, TSituations in, int notThis = -1) {
    for (int k = 0; k < DrawTries; ++k) {
        const int d = Direction(r);
        if (d != notThis && CanMove(in, d))
            return d;
    }
    throw TNoDraw{};
}

// N moves, no two opposite ones in a row, the first one able to run in the situations and
// every one able to run somewhere on the field; with Headway, moves whose steps add up to a
// step away from where they began.
std::vector<int> DrawMoves(TRandom& r, int n, bool headway, TSituations in, TSituations field) {
    for (int k = 0; k < DrawTries; ++k) {
        std::vector<int> moves;
        int dc = 0, dr = 0;
        for (int i = 0; i < n; ++i) {
            const int d = i == 0 ? DrawDirection(r, in) : DrawDirection(r, field, moves.back() ^ 1);
            moves.push_back(d);
            dc += StepCol(d);
            dr += StepRow(d);
        }
        if (!headway || dc != 0 || dr != 0)
            return moves;
    }
    throw TNoDraw{};
}

void AddMoves(const std::vector<int>& moves, int level, TStrings& out) {
    for (int m : moves)
        out.push_back(Indent(level) + MoveWord(m));
}

enum TShape { shOneLineLoop, shLoopIf, shLoopMoves, shIf };

// Draws a statement that starts in the situations In of the field's ones; returns the
// situations it leaves the robot in (after a loop: its condition fails; after an ЕСЛИ:
// any of the field's).
TSituations DrawStatement(TRandom& r, TShape shape, TSituations in, TSituations field,
                          TStrings& out) {
    switch (shape) {
    case shOneLineLoop:
    case shLoopMoves: {
        const TCondition c = DrawCondition(r, 3, in);
        // Every pass of the body starts where the condition holds, whatever came before.
        const TSituations body = c.Where(field, true);
        const std::vector<int> moves =
            DrawMoves(r, shape == shOneLineLoop ? 1 : r.Between(2, 3), true, body, field);
        out.push_back(u"ПОКА " + c.Words());
        AddMoves(moves, 1, out);
        out.push_back(u"КОНЕЦ");
        return c.Where(field, false);
    }
    case shLoopIf: {
        const TCondition c = DrawCondition(r, 3, in);
        const TSituations body = c.Where(field, true);
        // The ЕСЛИ is the first thing in the body: its test must not follow from the loop's.
        const TCondition inner = DrawCondition(r, 2, body);
        int first = 0, second = 0, k = 0;
        do {
            if (++k > DrawTries)
                throw TNoDraw{};
            first = Direction(r);
            second = Perpendicular(first)[r.Below(2)];
        } while (!CanMove(inner.Where(body, true), first) ||
                 !CanMove(inner.Where(body, false), second));
        out.push_back(u"ПОКА " + c.Words());
        out.push_back(Indent(1) + u"ЕСЛИ " + inner.Words() + u" ТО");
        AddMoves({first}, 2, out);
        out.push_back(Indent(1) + u"ИНАЧЕ");
        AddMoves({second}, 2, out);
        out.push_back(Indent(1) + u"КОНЕЦ");
        out.push_back(u"КОНЕЦ");
        return c.Where(field, false);
    }
    case shIf: {
        const TCondition c = DrawCondition(r, 3, in);
        out.push_back(u"ЕСЛИ " + c.Words() + u" ТО");
        AddMoves(DrawMoves(r, r.Between(1, 2), false, c.Where(in, true), field), 1, out);
        // An ИНАЧЕ only where some side can be free when the test fails.
        if (r.Below(2) == 0 && (c.Where(in, false) & ~TSituations{1}) != 0) {
            out.push_back(u"ИНАЧЕ");
            AddMoves(DrawMoves(r, r.Between(1, 2), false, c.Where(in, false), field), 1, out);
        }
        out.push_back(u"КОНЕЦ");
        return field;
    }
    }
    return field;
}

} // namespace

TFieldSituations FieldSituations(const TField& Field, int W, int H) {
    TFieldSituations out = 0;
    for (int c = 0; c < W; ++c)
        for (int r = 1; r <= H; ++r) {
            unsigned mask = 0;
            for (int d = 0; d < 4; ++d)
                if (Field.IsFree(static_cast<char16_t>(u'a' + c), r, Letter(d)))
                    mask |= 1u << d;
            out = static_cast<TFieldSituations>(out | 1u << mask);
        }
    return out;
}

TStrings DrawProgram2013(TRandom& Random, TFieldSituations Field) {
    const int statements = 1 + static_cast<int>(Weighted(Random, std::array<int, 3>{25, 45, 30}));
    std::vector<TShape> shapes;
    if (statements == 1) {
        // A single statement is a loop that does more than one thing.
        shapes.push_back(Random.Chance(70) ? shLoopIf : shLoopMoves);
    } else {
        for (int i = 0; i < statements; ++i)
            shapes.push_back(
                static_cast<TShape>(Weighted(Random, std::array<int, 4>{40, 25, 15, 20})));
        if (std::count(shapes.begin(), shapes.end(), shIf) == statements)
            shapes[0] = shOneLineLoop; // at least one loop
    }
    TStrings program;
    TSituations in = Field;
    try {
        for (TShape s : shapes)
            in = DrawStatement(Random, s, in, Field, program);
    } catch (const TNoDraw&) {
        return {};
    }
    return program;
}

TStrings DrawProgram2011(TRandom& Random, TFieldSituations Field) {
    std::array<int, 4> moves = {0, 1, 2, 3};
    Random.Shuffle(moves);
    TStrings program;
    int previous = -1;
    for (int m : moves) {
        // The side moved to in one loop of three, a perpendicular one otherwise. Every loop
        // moves another way, so no two commands are alike. A loop ends where its side is a
        // wall, so the next one tests another side; and it tests a side free somewhere.
        int side = previous;
        for (int k = 0; side == previous || !CanMove(Field, side); ++k) {
            if (k == DrawTries)
                return {};
            const std::uint32_t pick = Random.Below(3);
            side = pick == 2 ? m : Perpendicular(m)[pick];
        }
        program.push_back(Text{Letter(side), Letter(m)});
        previous = side;
    }
    return program;
}

} // namespace robot
