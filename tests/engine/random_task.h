// Random tasks for the tests that compare the engine's ways of running a program: a field of
// up to maxSide x maxSide with random walls and target, a random structured program (nested
// loops and tests) and random 2011 commands (now and then a blank or a bad one).
#pragma once

#include "engine_test_util.h"
#include "robot_explain.h"

#include <random>

namespace robot::test {

struct TRandomTask {
    int W, H;
    bool Is2013;
    TStrings Walls, Source, Commands;
    char16_t TargetCol;
    int TargetRow;
};

inline Text RandomCondition(std::mt19937& rng) {
    static const char16_t* const sides[] = {u"СЛЕВА", u"СПРАВА", u"СВЕРХУ", u"СНИЗУ"};
    Text c;
    const int n = 1 + static_cast<int>(rng() % 2);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            c += rng() % 2 ? u" И " : u" ИЛИ ";
        c += Text(sides[rng() % 4]) + u" СВОБОДНО";
    }
    return c;
}

inline Text RandomStatements(std::mt19937& rng, int depth) {
    static const char16_t* const moves[] = {u"ВЛЕВО", u"ВПРАВО", u"ВВЕРХ", u"ВНИЗ"};
    Text s;
    const int n = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < n; ++i) {
        const auto kind = rng() % 6;
        if (kind < 3 || depth > 2)
            s += Text(moves[rng() % 4]) + u" ";
        else if (kind < 5)
            s += u"ПОКА " + RandomCondition(rng) + u" " + RandomStatements(rng, depth + 1) +
                 u"КОНЕЦ ";
        else
            s += u"ЕСЛИ " + RandomCondition(rng) + u" ТО " + RandomStatements(rng, depth + 1) +
                 (rng() % 2 ? u"ИНАЧЕ " + RandomStatements(rng, depth + 1) : Text()) + u"КОНЕЦ ";
    }
    return s;
}

inline TRandomTask RandomTask(std::mt19937& rng, int maxSide) {
    TRandomTask t;
    t.W = 2 + static_cast<int>(rng() % static_cast<unsigned>(maxSide - 1));
    t.H = 2 + static_cast<int>(rng() % static_cast<unsigned>(maxSide - 1));
    t.Is2013 = rng() % 4 != 0;
    for (int c = 0; c < t.W; ++c)
        for (int r = 1; r <= t.H; ++r) {
            const auto col = static_cast<char16_t>(u'a' + c);
            if (c + 1 < t.W && rng() % 4 == 0)
                t.Walls.push_back(CellAddress(col, r) + CellAddress(col + 1, r));
            if (r < t.H && rng() % 4 == 0)
                t.Walls.push_back(CellAddress(col, r + 1) + CellAddress(col, r));
        }
    t.Source = {RandomStatements(rng, 0)};
    static const char16_t letters[] = u"lrud";
    for (int i = 0; i < 4; ++i)
        t.Commands.push_back(Text{letters[rng() % 4], letters[rng() % 4]});
    if (rng() % 10 == 0)
        t.Commands[rng() % 4] = rng() % 2 ? u"" : u"x";
    t.TargetCol = static_cast<char16_t>(u'a' + rng() % static_cast<unsigned>(t.W));
    t.TargetRow = 1 + static_cast<int>(rng() % static_cast<unsigned>(t.H));
    return t;
}

inline TRobotEngine EngineFor(const TRandomTask& t, const TStrings& walls) {
    TRobotEngine e;
    e.Field.SetWalls(walls);
    e.Field.TargetCol = t.TargetCol;
    e.Field.TargetRow = t.TargetRow;
    e.Is2013 = t.Is2013;
    if (!t.Is2013)
        e.ProgMemo = t.Commands;
    return e;
}

// The solve run's answer: the results and, when it stops, the message.
struct TSolveAnswer {
    TStrings Results;
    std::string Stop;
};

inline TSolveAnswer SolveTask(const TRandomTask& t, const TStrings& walls) {
    TRobotEngine e = EngineFor(t, walls);
    TSolveAnswer a;
    a.Stop = Outcome([&] { e.Solve(t.W, t.H, t.Source); });
    a.Results = e.Results;
    return a;
}

} // namespace robot::test
