// Task variants for a lesson or a test: fields with random walls (and, in the 2013 form, a
// target) and exam-like programs, each solved, the answers spread evenly over a wanted range
// and no two variants the same task up to a mirror or a turn of the whole task. Standard
// library only, and the same variants for the same seed on every machine.
#pragma once

#include "robot_engine.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace robot {

// Integer draws from the raw output of std::mt19937, whose sequence the C++ standard fixes.
// The distributions of the standard library are not used: their results differ between
// library implementations, and the variants must not.
class TRandom {
public:
    explicit TRandom(std::uint32_t Seed) : FGen(Seed) {}
    // 0 .. N - 1 without bias (N >= 1): draws below the largest multiple of N are kept.
    std::uint32_t Below(std::uint32_t N);
    // Lo .. Hi, both included (Lo <= Hi).
    int Between(int Lo, int Hi);
    // True with the chance Percent / 100.
    bool Chance(int Percent) { return static_cast<int>(Below(100)) < Percent; }
    // The items in an order drawn evenly among all orders (from the back, each item swapped
    // with one at or before it).
    template <class TItems> void Shuffle(TItems& Items) {
        for (std::size_t i = std::size(Items); i > 1; --i)
            std::swap(Items[i - 1], Items[Below(static_cast<std::uint32_t>(i))]);
    }

private:
    std::mt19937 FGen;
};

struct TRange {
    int Min = 0;
    int Max = 0;
    bool Contains(int v) const { return Min <= v && v <= Max; }
};

// The answers a W x H field's variants get when no range is asked for: 2 .. W·H − 2, which
// leaves out the trivial tasks whose answer is a single cell or all cells but one.
TRange DefaultAnswerRange(int W, int H);

struct TGenerateOptions {
    int Count = 1; // variants wanted
    std::uint32_t Seed = 1;
    int W = 6, H = 6;
    bool Is2013 = true;
    TRange Answer{2, 34};     // every variant's count lies here
    TRange WallsCount{6, 12}; // walls per field, at most the field's inner sides
    // The same program for every variant (2013: source lines, 2011: the commands); without it
    // every variant draws its own program from the exam's shapes.
    bool HasProgram = false;
    TStrings Program;
    // Called now and then while the search goes on: variants found so far and tries made.
    std::function<void(int Found, long long Tries)> OnProgress;
};

struct TVariant {
    TStrings Walls;            // records "a2b2" (left cell first) and "b5b4" (upper cell first)
    char16_t TargetCol = u'a'; // the 2013 target; a and the height in the 2011 form
    int TargetRow = 6;
    TStrings Program; // 2013: source lines, 2011: four two-letter commands
    int Answer = 0;   // the solve run's count
};

struct TGenerateResult {
    std::vector<TVariant> Variants; // fewer than Count when the tries ran out
    long long Tries = 0;            // candidates (program and walls) drawn and solved
};

// Tries per wanted variant before the generator gives up.
inline constexpr int TriesPerVariant = 1000;
// Tries of one search for a drawn answer.
inline constexpr int TriesPerAnswer = 500;

// The answer of each variant is drawn first, evenly over Answer: the values of the range in
// a shuffled order, round after round, so that over a run every value comes up equally
// often. Then a candidate with that answer is looked for: a drawn program (or the given one)
// and drawn walls, solved from every cell at once, so that one candidate tells the count of
// every possible target; in the 2013 form the target is drawn among the cells whose count is
// the answer. Candidates that fit other answers are kept for those; when fresh ones miss,
// the walls of the closest are moved one at a time. A candidate is dropped when a run stops
// at an error, and a variant when it is an earlier one's task again after one of the field's
// symmetries (walls, target and the program's moves and sides mapped together). A drawn
// program is kept only where every part of it matters on its field, over the runs from all
// start cells: in the 2013 form every move runs at least once without running into a wall and
// every test of a ПОКА or ЕСЛИ both holds and fails; in the 2011 form every command's test holds
// at least once when the command is reached. A given program is taken as it is. An answer
// whose searches (of TriesPerAnswer tries each) missed more than twice as often as they
// found it is drawn no more. The search ends when Count variants are found, every answer is
// out of reach or TriesPerVariant * Count tries were made, plus a search's worth for every
// value of the range. Raises ESyntaxError when the given 2013 program does not compile.
TGenerateResult GenerateVariants(const TGenerateOptions& Options);

// Number of sides between two neighbouring cells of a W x H field.
int InnerSides(int W, int H);

// The walls a W x H field's variants get when no count is asked for: 6 .. 12, at most the
// field's inner sides and, on 2x2, one side fewer.
TRange DefaultWallsCountRange(int W, int H);

// The exam's program shapes. 2013: one to three statements among one-line loops, ПОКА
// blocks of two or three moves or of an ЕСЛИ/ИНАЧЕ, and ЕСЛИ with or without ИНАЧЕ, with
// conditions of one to three sides (two in an ЕСЛИ inside a loop) joined all by И or all by
// ИЛИ, as the exam prints them; sides and moves are drawn apart from each other. Loops always
// make headway (the moves of a block do not cancel out, the two moves of an ЕСЛИ/ИНАЧЕ inside
// a loop are perpendicular), so a field decides whether they end. No two opposite moves
// follow each other, and what a statement can know of the robot's cell is kept: a test can
// both hold and fail there (an ЕСЛИ inside a loop does not merely repeat the loop's test, a
// statement after a loop does not test what the loop's end already settled), and the first
// move of a branch or a loop's body is not into a side that is a wall whenever it is reached.
// 2011: four one-line loops, no two alike, each testing the side it moves to or one
// perpendicular to it, and never the side the loop before it tested (a wall once it ended).
// Field tells which cells the field has: bit m is set when some cell's free sides are the mask
// m (bit d for the direction of index d in Directions, l r u d); the programs are drawn to
// suit it, and none is drawn (an empty one) where nothing can (every side a wall, say).
using TFieldSituations = std::uint16_t;
TStrings DrawProgram2013(TRandom& Random, TFieldSituations Field = 0xFFFF);
TStrings DrawProgram2011(TRandom& Random, TFieldSituations Field = 0xFFFF);
// The free-side masks of the cells of a W x H field, as DrawProgram2013 takes them.
TFieldSituations FieldSituations(const TField& Field, int W, int H);

// The symmetries of a W x H field that keep its size, as maps of 0-based (column, row): four,
// or eight on a square field. The first is the identity.
struct TCellMap {
    int CC, CR, C0; // column' = CC * column + CR * row + C0
    int RC, RR, R0; // row'    = RC * column + RR * row + R0
};
std::vector<TCellMap> FieldSymmetries(int W, int H);

// The direction letter (l, r, u, d) that a map turns a direction into; any other character
// stays as it is.
char16_t MapDirection(const TCellMap& Map, char16_t Letter);

} // namespace robot
