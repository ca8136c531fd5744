// The worst case of the engine's benchmarks, and the paired timing they share.
#pragma once

#include "robot_engine.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace worst_case {

using namespace robot;

// Field 9 x 9 shaped as a comb: a wall under every cell of columns b to h between any two rows
// (7 x 8 = 56 walls), so the rows meet only in the columns a and i. The program
//   1. walks to a1: left as long as it can, down column a;
//   2. sweeps the whole field in a serpentine: row 1 to the right, up in column i, row 2 to the
//      left, up in column a, ... row 9 to the right, ending in i9; this first sweep tests every
//      side twice per step (a loop around an if), the second one below only on its way right;
//   3. walks back to a1 (down column i, left along row 1), sweeps the field once more and
//      walks left along row 9 to a9, the target.
// Every start cell joins the same long route after a first walk of at most 16 cells, so every
// cell runs 894 to 990 entries, close to the step limit of 1000, and every cell qualifies:
// 81 runs near the limit, a condition of two sides on many tests, and 81 result entries of
// 185 to 201 cells each to build. The step limit caps what a run may do, so no task asks more
// of a solve run than about this.

constexpr int WorstW = 9, WorstH = 9;

inline TStrings WorstWalls() {
    TStrings walls;
    for (char16_t c = u'b'; c <= u'h'; ++c)
        for (int r = 1; r < WorstH; ++r)
            walls.push_back(Text(1, c).append(IntToText(r + 1)).append(1, c).append(IntToText(r)));
    return walls;
}

// A move repeated while its side is free; a heavy one tests the side twice per step.
inline Text Walk(const char16_t* side, const char16_t* move, bool heavy) {
    const Text s = side, m = move;
    return heavy ? u"ПОКА " + s + u" свободно ЕСЛИ " + s + u" свободно ТО " + m + u" КОНЕЦ КОНЕЦ"
                 : u"ПОКА " + s + u" свободно " + m + u" КОНЕЦ";
}

inline TStrings Sweep(bool heavyRight, bool heavyLeft) {
    return {
        u"ПОКА справа свободно ИЛИ сверху свободно",
        Text(u"  ").append(Walk(u"справа", u"вправо", heavyRight)),
        u"  ЕСЛИ сверху свободно ТО",
        u"    вверх",
        Text(u"    ").append(Walk(u"слева", u"влево", heavyLeft)),
        u"    ЕСЛИ сверху свободно ТО вверх КОНЕЦ",
        u"  КОНЕЦ",
        u"КОНЕЦ",
    };
}

inline TStrings WorstProgram() {
    const TStrings toA1 = {
        u"ПОКА слева свободно ИЛИ снизу свободно",
        u"  ЕСЛИ слева свободно ТО влево ИНАЧЕ вниз КОНЕЦ",
        u"КОНЕЦ",
    };
    const TStrings back = {
        u"ПОКА снизу свободно ИЛИ слева свободно",
        u"  ЕСЛИ снизу свободно ТО вниз ИНАЧЕ влево КОНЕЦ",
        u"КОНЕЦ",
    };
    const TStrings sweep1 = Sweep(true, true), sweep2 = Sweep(true, false);
    const TStrings lastRow = {Walk(u"слева", u"влево", false)};
    TStrings program;
    for (const TStrings* part : {&toA1, &sweep1, &back, &sweep2, &lastRow})
        program.insert(program.end(), part->begin(), part->end());
    return program;
}

// The ratio of A's time to B's, from runs timed in pairs, one right after the other (in turn A
// first and B first): the median of the pair ratios. A change in the machine's pace (other
// work, the clock speed) hits both halves of a pair alike, which two benchmarks timed seconds
// apart cannot promise.
template <class TA, class TB> double PairedRatio(TA&& A, TB&& B, int Pairs) {
    using clock = std::chrono::steady_clock;
    auto timed = [](auto& f) {
        const auto start = clock::now();
        f();
        return std::chrono::duration<double>(clock::now() - start).count();
    };
    std::vector<double> ratios;
    for (int i = 0; i < Pairs; ++i) {
        double ta, tb;
        if (i % 2 == 0) {
            ta = timed(A);
            tb = timed(B);
        } else {
            tb = timed(B);
            ta = timed(A);
        }
        ratios.push_back(ta / tb);
    }
    std::nth_element(ratios.begin(), ratios.begin() + Pairs / 2, ratios.end());
    return ratios[static_cast<std::size_t>(Pairs / 2)];
}

} // namespace worst_case
