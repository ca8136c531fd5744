/*
 * Checks the analysis of robot programs on a walled field: how a run from each start cell ends,
 * how that outcome is put into Russian sentences, and how the number of qualifying cells changes
 * when one wall segment is toggled. The helpers prepare a fresh engine, run AnalyseField over the
 * whole field and pick out one start cell, so a table row can compare a whole outcome as one
 * string. Fixed cases pin exact counts, paths and texts for both the 2013 form, compiled from
 * source, and the 2011 form, a list of two-letter commands. Seeded random tasks then compare the
 * analysis with the solve run, and the wall analysis with a fresh analysis of each changed field.
 */
#include "engine_test_util.h"
#include "random_task.h"
#include "robot_explain.h"
#include "robot_labels.h"
#include "startup_answer.h"

#include <gtest/gtest.h>

#include <random>

namespace robot::test {
namespace {

// One outcome in one line: "start kind end moves entries path" plus the kind's own fields.
std::string Show(const TCellOutcome& o) {
    // Indexed directly by o.Kind, so the names must stay in the order of the enumerators' values;
    // a kind inserted in the middle would shift the words after it.
    static const char* const kinds[] = {"qualifies", "stops",      "breaks",
                                        "loops",     "step_limit", "error"};
    // A path over 40 characters, that is more than 20 two-character addresses, is shown as "long".
    // An empty path still leaves its separating space, which is why some expected strings end in a
    // space or hold two in a row before "blocked" or "cycle".
    std::string s = U8(CellAddress(o.StartCol, o.StartRow)) + " " + kinds[o.Kind] + " " +
                    U8(CellAddress(o.EndCol, o.EndRow)) + " " + std::to_string(o.Moves) + " " +
                    std::to_string(o.Entries) + " " + (o.Path.size() > 40 ? "long" : U8(o.Path));
    if (o.Kind == okBreaks)
        s += " blocked " + U8(Text(1, o.Blocked));
    if (o.Kind == okLoops)
        s += " cycle " + std::to_string(o.CycleStart) + "+" + std::to_string(o.CycleLength);
    if (o.Kind == okError)
        s += " " + U8(o.Message);
    return s;
}

// The outcome of one start cell on the start-up field (6 x 6, target a6).
TCellOutcome OutcomeAt(bool is2013, const TStrings& program, char16_t col, int row,
                       bool compiled = false) {
    TRobotEngine e;
    e.Is2013 = is2013;
    // With compiled set, the entries go into ProgMemo after Prepare has run on an empty source, so
    // they replace whatever it left there. This lets a case feed in entries, such as an unknown
    // 'x', without passing them as source.
    if (is2013 && compiled) {
        e.Prepare(6, 6, {});
        e.ProgMemo = program;
    } else if (is2013) {
        e.Prepare(6, 6, program);
    } else {
        // The 2011 commands are handed over in ProgMemo itself, before Prepare, and the source
        // argument stays empty.
        e.ProgMemo = program;
        e.Prepare(6, 6, {});
    }
    // The whole field is analysed even though one cell is wanted; the match is returned by value,
    // so it outlives the engine and the analysis.
    for (const TCellOutcome& o : AnalyseField(e).Cells)
        if (o.StartCol == col && o.StartRow == row)
            return o;
    // Reached only when the analysis has no entry for the requested start. The failure is recorded
    // without aborting, and the default outcome returned next lets the remaining cases run.
    ADD_FAILURE() << "no such cell";
    return {};
}

Text Repeated(std::u16string_view piece, int times) {
    Text s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Expected strings follow the layout of Show. For "a4 loops a5 3 5 a5b5a5 cycle 1+4", the first
// move up is one entry before the loop; then the condition, the step right, the step left and the
// jump back make a round of four. That gives 3 moves and 1 + 4 = 5 entries, and the run stands in
// a5 where the round began.
TEST(Explain, OutcomeOfEveryKindIn2013Form) {
    struct Case {
        const char* what;
        TStrings program;
        bool compiled;
        char16_t col;
        int row;
        std::string expected;
    };
    // The program is straight-line code, so the robot returns to a1 again and again but at a
    // different entry each time, which is not a repeated state. After 1000 moves it is in a1, and
    // the 1001st entry is counted but not carried out.
    const Text away = Repeated(u"ВПРАВО ВЛЕВО ", 501); // 1002 entries, no state twice
    const Case cases[] = {
        {"the start-up program", DefaultProgram2013(), false, u'a', 1,
         "a1 qualifies a6 5 32 a2a3a4a5a6"},
        {"ends on another cell", DefaultProgram2013(), false, u'c', 2, "c2 stops b4 3 20 b2b3b4"},
        {"breaks on the border at once", {u"ВВЕРХ"}, false, u'a', 6, "a6 breaks a6 0 1  blocked u"},
        {"breaks at a wall after a move",
         {u"ВВЕРХ ВПРАВО"},
         false,
         u'a',
         1,
         "a1 breaks a2 1 2 a2 blocked r"},
        {"an empty loop",
         {u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"},
         false,
         u'b',
         1,
         "b1 loops b1 0 2  cycle 0+2"},
        {"a loop that moves, after a first move",
         {u"ВВЕРХ ПОКА СПРАВА СВОБОДНО ВПРАВО ВЛЕВО КОНЕЦ"},
         false,
         u'a',
         4,
         "a4 loops a5 3 5 a5b5a5 cycle 1+4"},
        {"a long run that never repeats",
         {away},
         false,
         u'a',
         1,
         "a1 step_limit a1 1000 1001 long"},
        {"blank entry 0: not run, even on the target",
         {u" ", u"u"},
         true,
         u'a',
         6,
         "a6 stops a6 0 0 "},
        {"unknown entry after a move",
         {u"u", u"x"},
         true,
         u'a',
         1,
         "a1 error a2 1 2 a2 Неизвестная внутренняя команда 'x'."},
        {"invalid condition",
         {u"?lr 1", u"0"},
         true,
         u'c',
         3,
         "c3 error c3 0 1  Неверное условие 'lr'."},
        // A repeat found when the 1001st entry is due is a loop; one more entry before the
        // jump back and the limit comes first.
        {"repeat exactly at the limit",
         [] {
             // Entries 0 to 998 leave the robot where it is and entry 999 jumps to 0, so the first
             // state comes back after exactly 1000 entries: cycle 0+1000.
             TStrings p(999, u"0");
             p.push_back(u">0");
             return p;
         }(),
         true, u'a', 1, "a1 loops a1 0 1000  cycle 0+1000"},
        {"limit one entry before the repeat",
         [] {
             // With 1000 idle entries the jump is the 1001st, so the limit ends the run before the
             // first state can come back.
             TStrings p(1000, u"0");
             p.push_back(u">0");
             return p;
         }(),
         true, u'a', 1, "a1 step_limit a1 0 1001 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(OutcomeAt(true, c.program, c.col, c.row, c.compiled)), c.expected) << c.what;
}

// In this form the path gets one address per command, not per move. From a1, "ll" stays in a1,
// "rr" slides 5 cells to f1 and "ll" slides 5 back, giving 10 moves but only a1f1a1. A command
// that breaks still adds its cell, while a malformed one adds none. The blocked side reported is
// the command's second letter, in lower case even for "UL". A blank first entry qualifies here
// with 0 moves, since the robot is still in its start cell.
TEST(Explain, OutcomeOfEveryKindIn2011Form) {
    struct Case {
        const char* what;
        TStrings program;
        char16_t col;
        int row;
        std::string expected;
    };
    const Case cases[] = {
        {"back to the start", {u"ll", u"rr", u"ll"}, u'a', 1, "a1 qualifies a1 10 3 a1f1a1"},
        {"blank first entry", {u"  ", u"ur"}, u'c', 3, "c3 qualifies c3 0 0 "},
        {"ends elsewhere", {u"rr", u"ll"}, u'c', 5, "c5 stops a5 8 2 f5a5"},
        {"breaks at a wall", {u"ur"}, u'a', 2, "a2 breaks a2 0 1 a2 blocked r"},
        {"capital letters", {u"UL"}, u'b', 2, "b2 breaks b2 0 1 b2 blocked l"},
        {"command too long",
         {u"lr", u"abc"},
         u'a',
         1,
         "a1 error a1 0 2 a1 Неверная команда 'abc'. Команда должна содержать два символа."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(OutcomeAt(false, c.program, c.col, c.row)), c.expected) << c.what;
}

// SolveStop is an index into Cells, or -1 when no start cell stops the solve run. Cells run up
// each column from row 1 and then on to the next column, so on a field 6 high a1 to a6 take
// indexes 0 to 5 and b1 is index 6.
TEST(Explain, WholeFieldCountsEveryCellAndNamesWhereTheSolveRunStops) {
    TRobotEngine e;
    e.Prepare(6, 6, DefaultProgram2013());
    TFieldAnalysis a = AnalyseField(e);
    ASSERT_EQ(a.Cells.size(), 36u);
    EXPECT_EQ(a.Count, 21);
    EXPECT_EQ(a.SolveStop, -1);
    std::vector<std::string> qualifying;
    for (const TCellOutcome& o : a.Cells)
        if (o.Kind == okQualifies)
            qualifying.push_back(U8(CellAddress(o.StartCol, o.StartRow) + o.Path));
    // Each string is the start address followed directly by the path, the form in which the
    // expected start-up results are listed.
    EXPECT_EQ(qualifying, StartUpResults());

    // Every cell with a free left side loops; the target a6 still counts, and so would any
    // qualifying cell after b1, where the solve run stops.
    e.Prepare(6, 6, {u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"});
    a = AnalyseField(e);
    EXPECT_EQ(a.Count, 1);
    ASSERT_EQ(a.SolveStop, 6);
    EXPECT_EQ(Show(a.Cells[6]), "b1 loops b1 0 2  cycle 0+2");
    EXPECT_EQ(U8(a.Cells[6].SolveMessage()), "Эта программа зацикливается.");
    EXPECT_EQ(Show(a.Cells[7]), "b2 stops b2 0 2 "); // the wall a2b2
}

// One outcome object is reused throughout, with only the fields needed by the next sentence
// changed, so the order of the blocks matters.
TEST(Explain, SentencesAndPluralForms) {
    TCellOutcome o;
    o.Kind = okQualifies;
    // Russian picks the noun by the last digits: 1, 21 and 101 take "ход", 2 to 4 and 22 take
    // "хода", the rest "ходов". The numbers 11 to 14 and 111 are there because they take "ходов"
    // despite their last digit.
    const std::pair<int, const char*> moves[] = {
        {0, "0 ходов"}, {1, "1 ход"},     {2, "2 хода"},      {4, "4 хода"},
        {5, "5 ходов"}, {11, "11 ходов"}, {12, "12 ходов"},   {14, "14 ходов"},
        {21, "21 ход"}, {22, "22 хода"},  {111, "111 ходов"}, {101, "101 ход"}};
    for (const auto& [n, words] : moves) {
        o.Moves = n;
        EXPECT_EQ(U8(DescribeOutcome(o, true)),
                  std::string("приходит в отмеченную клетку за ") + words);
    }
    // Moves still holds 101 from the last pair above; reordering the table would change this
    // expected text. The second argument selects the form: with false, qualifying means coming
    // back to the start cell rather than reaching the target.
    EXPECT_EQ(U8(DescribeOutcome(o, false)), "возвращается в исходную клетку за 101 ход");
    o.Kind = okLoops;
    // After "после" and "из" the noun is in the genitive, so 2 and 4 take "команд" like the larger
    // numbers, and only numbers ending in 1 other than 11 take "команды".
    const std::tuple<int, int, const char*> loops[] = {
        {4, 6, "после 4 команд повторяет цикл из 6 команд"},
        {1, 21, "после 1 команды повторяет цикл из 21 команды"},
        {0, 11, "после 0 команд повторяет цикл из 11 команд"},
        {31, 2, "после 31 команды повторяет цикл из 2 команд"},
    };
    for (const auto& [start, length, words] : loops) {
        o.CycleStart = start;
        o.CycleLength = length;
        EXPECT_EQ(U8(DescribeOutcome(o, true)), std::string("зацикливается: ") + words);
    }
    o.EndCol = u'c';
    o.EndRow = 3;
    o.Kind = okBreaks;
    const std::pair<char16_t, const char*> sides[] = {
        {u'u', "вверх"}, {u'd', "вниз"}, {u'l', "влево"}, {u'r', "вправо"}};
    for (const auto& [letter, word] : sides) {
        o.Blocked = letter;
        EXPECT_EQ(U8(DescribeOutcome(o, true)),
                  std::string("разбивается у стены, пытаясь пойти ") + word + " из c3");
    }
    o.Kind = okStops;
    EXPECT_EQ(U8(DescribeOutcome(o, true)), "останавливается в c3");
    o.Kind = okStepLimit;
    EXPECT_EQ(U8(DescribeOutcome(o, true)), "превышает 1000 команд");
    o.Kind = okError;
    o.Message = u"Неверное условие 'lr'.";
    EXPECT_EQ(U8(DescribeOutcome(o, true)), "ошибка: Неверное условие 'lr'.");
}

// What the window says about one start cell, label first, on a W x H field with the start-up
// walls that fit it and the target in the top-left cell.
std::string WindowSentence(int W, int H, const TStrings& Walls, bool Is2013,
                           const TStrings& Program, const char* Label) {
    // Labels count rows from the top while engine rows count from the bottom, so label row r is
    // engine row H + 1 - r: "C4" on a field 6 high is c3, and "A4" on a field 4 high is a1.
    // Failures come back as ordinary text and show up as a mismatch in the caller's comparison.
    TRobotEngine e;
    e.Is2013 = Is2013;
    e.Field.SetWalls(Walls);
    e.Field.TargetCol = u'a';
    e.Field.TargetRow = H;
    if (!Is2013)
        e.ProgMemo = Program;
    e.Prepare(W, H, Is2013 ? Program : TStrings{});
    char16_t col = 0;
    int row = 0;
    if (!CellOfLabel(FromUtf8(Label), W, H, col, row))
        return "no such label";
    for (const TCellOutcome& o : AnalyseField(e).Cells)
        if (o.StartCol == col && o.StartRow == row)
            return U8(CellLabel(col, row, H) + u": " + DescribeOutcomeInLabels(o, Is2013, H));
    return "no such cell";
}

// A loop is told by its round alone, without the moves that lead into it. From A3 the first step
// up reaches A2, and the sentence begins there: A2, B2, A2, 2 moves. The same program on a field 4
// high gives labels that depend on that height, which catches a conversion tied to 6 rows.
TEST(Explain, WindowSentencesNameCellsAsThePictureDoesAndTellLoopsInMoves) {
    struct Case {
        const char* what;
        int W, H;
        bool startUpWalls, is2013;
        TStrings program;
        const char* label;
        std::string expected;
    };
    const TStrings pingPong = {u"ВВЕРХ ПОКА СПРАВА СВОБОДНО ВПРАВО ВЛЕВО КОНЕЦ"};
    // Right to the border and back, for ever: a round of 16 moves on a 9-wide row.
    const TStrings sweep = {u"ПОКА СПРАВА СВОБОДНО ИЛИ СЛЕВА СВОБОДНО",
                            u"  ПОКА СПРАВА СВОБОДНО ВПРАВО КОНЕЦ",
                            u"  ПОКА СЛЕВА СВОБОДНО ВЛЕВО КОНЕЦ", u"КОНЕЦ"};
    const Case cases[] = {
        {"stops in the top row (e6)", 6, 6, true, true, DefaultProgram2013(), "E1",
         "E1: останавливается в E1"},
        {"c3 stops in b4", 6, 6, true, true, DefaultProgram2013(), "C4",
         "C4: останавливается в B3"},
        {"qualifies", 6, 6, true, true, DefaultProgram2013(), "A6",
         "A6: приходит в отмеченную клетку за 5 ходов"},
        {"breaks",
         6,
         6,
         true,
         true,
         {u"ВПРАВО"},
         "A5",
         "A5: разбивается у стены, пытаясь пойти "
         "вправо из A5"},
        {"a loop of two moves after one", 6, 6, true, true, pingPong, "A3",
         "A3: зацикливается: ходит по кругу A2 → B2 → A2 (2 хода)"},
        {"the same loop on a lower field", 6, 4, false, true, pingPong, "A4",
         "A4: зацикливается: ходит по кругу A3 → B3 → A3 (2 хода)"},
        {"a loop without a move",
         6,
         6,
         true,
         true,
         {u"ПОКА СЛЕВА СВОБОДНО КОНЕЦ"},
         "B6",
         "B6: зацикливается: стоит на месте, повторяя проверки"},
        {"a long round names its first cells and the last", 9, 9, false, true, sweep, "A9",
         "A9: зацикливается: ходит по кругу A9 → B9 → C9 → D9 → … → A9 (16 ходов)"},
        {"the step limit",
         6,
         6,
         true,
         true,
         {Repeated(u"ВПРАВО ВЛЕВО ", 501)},
         "A6",
         "A6: превышает 1000 команд"},
        {"2011: breaks",
         6,
         6,
         true,
         false,
         {u"ur"},
         "A5",
         "A5: разбивается у стены, пытаясь пойти вправо из A5"},
        {"2011: stops", 6, 6, true, false, {u"rr", u"ll"}, "C2", "C2: останавливается в A2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowSentence(c.W, c.H, c.startUpWalls ? DefaultWalls() : TStrings{}, c.is2013,
                                 c.program, c.label),
                  c.expected)
            << c.what;
}

// In the strings built here the sign is not part of the number: "-" marks a wall that is present
// and would be removed, "+" one that would be added, and the number is the resulting count. So
// "a2b2 -24" means that removing the wall raises the count from 21 to 24.
TEST(WhatIf, StartUpTaskSegmentsInRunOrderWithTheirCounts) {
    TRobotEngine e;
    e.Prepare(6, 6, DefaultProgram2013());
    // Copied beforehand because AnalyseWalls works on the engine it is given; the comparison below
    // requires the field to have its own walls again afterwards.
    const TStrings wallsBefore = e.Field.Walls();
    const TWhatIf w = AnalyseWalls(e);
    EXPECT_EQ(w.Count, 21);
    EXPECT_EQ(e.Field.Walls(), wallsBefore);
    ASSERT_EQ(w.Segments.size(), 60u); // 5 x 6 vertical and 6 x 5 horizontal
    std::vector<std::string> first, last;
    for (std::size_t i = 0; i < 5; ++i) {
        const TSegmentWhatIf& s = w.Segments[i];
        first.push_back(U8(s.Wall) + (s.Present ? " -" : " +") + std::to_string(s.Count));
    }
    for (std::size_t i = 57; i < 60; ++i)
        last.push_back(U8(w.Segments[i].Wall));
    EXPECT_EQ(first, (std::vector<std::string>{"a1b1 +16", "a2a1 +15", "a2b2 -24", "a3a2 +14",
                                               "a3b3 -31"}));
    EXPECT_EQ(last, (std::vector<std::string>{"f4f3", "f5f4", "f6f5"}));
    // Cells are taken up each column; each gives the segment below it, if any, then the one to its
    // right, if any. A column other than the last thus has 11 segments, a1b1 to a6b6 being 0 to
    // 10. Column b starts at 11 with b1c1 and adds two per cell, so b5b4 is 11 + 1 + 2 * 3 = 18.
    EXPECT_EQ(w.Segments[18].Wall, u"b5b4");
    EXPECT_TRUE(w.Segments[18].Present);
    EXPECT_EQ(w.Segments[10].Wall, u"a6b6"); // the top cell has no segment above it
}

// ---------------------------------------------------------------------------------------------
// Random tasks: the outcomes agree with the solve run, and every what-if count with a solve
// run on the toggled field.

TEST(Explain, RandomTasksAgreeWithTheSolveRun) {
    // A fixed seed repeats the same sequence on each run, so a task number in a failure message
    // can be found again.
    std::mt19937 rng(20131);
    int stopped = 0, looping = 0;
    for (int i = 0; i < 400; ++i) {
        const TRandomTask t = RandomTask(rng, 9);
        const TSolveAnswer solved = SolveTask(t, t.Walls);
        TRobotEngine e = EngineFor(t, t.Walls);
        e.Prepare(t.W, t.H, t.Source);
        const TFieldAnalysis a = AnalyseField(e);
        ASSERT_EQ(a.Cells.size(), static_cast<std::size_t>(t.W * t.H));
        TStrings before; // qualifying cells before the one where the solve run stops
        // The solve run gives up at the first cell that stops it, while the analysis goes on to
        // the end. Only qualifying cells before that index can therefore be compared with its
        // results; with no stop, the whole field is.
        for (int k = 0; k < (a.SolveStop < 0 ? t.W * t.H : a.SolveStop); ++k) {
            const TCellOutcome& o = a.Cells[static_cast<std::size_t>(k)];
            if (o.Kind == okQualifies)
                before.push_back(CellAddress(o.StartCol, o.StartRow) + o.Path);
        }
        EXPECT_EQ(U8(before), U8(solved.Results)) << "task " << i;
        if (a.SolveStop < 0) {
            EXPECT_EQ(solved.Stop, "ok") << "task " << i;
            EXPECT_EQ(a.Count, static_cast<int>(solved.Results.size())) << "task " << i;
        } else {
            ++stopped;
            const TCellOutcome& o = a.Cells[static_cast<std::size_t>(a.SolveStop)];
            // Adds 1 for a loop and 0 for another cause of the stop, so looping can't exceed
            // stopped.
            looping += o.Kind == okLoops;
            EXPECT_EQ(solved.Stop, RunTimeError(o.SolveMessage())) << "task " << i;
        }
        for (const TCellOutcome& o : a.Cells) {
            // Holds only in the 2013 form, where each move adds one two-character address; a 2011
            // command adds one address however far it slides.
            if (t.Is2013) {
                EXPECT_EQ(o.Path.size(), 2 * static_cast<std::size_t>(o.Moves));
            }
            if (o.Kind == okLoops) {
                // The run ends at the first repeated state, so its entries are exactly the lead-in
                // plus one round.
                EXPECT_EQ(o.Entries, o.CycleStart + o.CycleLength);
                // The cycle starts in the cell of the repeated state, where the run stands.
                const auto k = static_cast<std::size_t>(o.CycleStartMoves);
                ASSERT_LE(o.CycleStartMoves, o.Moves);
                // The k-th address of the path starts at character 2k - 2, and with no moves
                // before the round the robot is still in its start cell. For the path a5b5a5 with
                // one move before the round, characters 0 and 1 give a5, which is also the end
                // cell.
                EXPECT_EQ(k == 0 ? CellAddress(o.StartCol, o.StartRow)
                                 : o.Path.substr(2 * k - 2, 2),
                          CellAddress(o.EndCol, o.EndRow));
                const Text round = CyclePath(o);
                // The round lists the cell it starts in plus one address per move: 3 moves with 1
                // before the round give 3 addresses, a5b5a5. A round without moves is a single
                // address, which is its own first and last.
                EXPECT_EQ(round.size(),
                          2 * static_cast<std::size_t>(o.Moves - o.CycleStartMoves + 1));
                EXPECT_EQ(round.substr(round.size() - 2), round.substr(0, 2));
            }
            if (!o.Path.empty()) {
                EXPECT_EQ(o.Path.substr(o.Path.size() - 2), CellAddress(o.EndCol, o.EndRow));
            }
        }
    }
    EXPECT_GT(stopped, 40); // the random programs loop often enough to test that side too
    EXPECT_GT(looping, 40);
}

TEST(WhatIf, RandomTasksAgreeWithSolvingTheToggledField) {
    std::mt19937 rng(2011);
    for (int i = 0; i < 60; ++i) {
        const TRandomTask t = RandomTask(rng, 7);
        TRobotEngine e = EngineFor(t, t.Walls);
        e.Prepare(t.W, t.H, t.Source);
        const TWhatIf w = AnalyseWalls(e);
        // Inner segments only: W - 1 vertical ones in each of H rows and H - 1 horizontal ones in
        // each of W columns. The border is not toggled.
        ASSERT_EQ(w.Segments.size(), static_cast<std::size_t>((t.W - 1) * t.H + t.W * (t.H - 1)));
        for (const TSegmentWhatIf& s : w.Segments) {
            TStrings walls;
            // A task may spell the same wall from either side, so "a1b1" must also match "b1a1";
            // otherwise a wall that is present would be taken as absent and added a second time.
            const Text reverse = s.Wall.substr(2) + s.Wall.substr(0, 2);
            for (const Text& x : t.Walls)
                if (x != s.Wall && x != reverse)
                    walls.push_back(x);
            // The copy is shorter than the task's list exactly when the segment was found there.
            // In that case leaving it out is the toggle; if nothing was dropped, the segment is
            // added.
            EXPECT_EQ(s.Present, walls.size() != t.Walls.size());
            if (!s.Present)
                walls.push_back(s.Wall);
            // A separate engine is built for each toggled field, so the expected count doesn't
            // depend on how AnalyseWalls changes and restores the walls of its own engine.
            TRobotEngine toggled = EngineFor(t, walls);
            toggled.Prepare(t.W, t.H, t.Source);
            const TFieldAnalysis a = AnalyseField(toggled);
            EXPECT_EQ(s.Count, a.Count) << "task " << i << " " << U8(s.Wall);
            if (a.SolveStop < 0) {
                // A column of 0 marks that no start cell stops the solve run on the toggled field;
                // otherwise the segment carries the address and message of the first one that
                // does.
                EXPECT_EQ(s.StopCol, 0) << "task " << i << " " << U8(s.Wall);
            } else {
                const TCellOutcome& o = a.Cells[static_cast<std::size_t>(a.SolveStop)];
                EXPECT_EQ(U8(CellAddress(s.StopCol, s.StopRow)),
                          U8(CellAddress(o.StartCol, o.StartRow)))
                    << "task " << i << " " << U8(s.Wall);
                EXPECT_EQ(U8(s.StopMessage), U8(o.SolveMessage()));
            }
        }
    }
}

} // namespace
} // namespace robot::test
