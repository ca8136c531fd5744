// Task variants for a lesson or a test: fields with random walls (and, in the 2013 form, a
// target) and exam-like programs, each solved, every answer inside a wanted range and no two
// variants the same task up to mirror and rotation. Standard library only, and the same
// variants for the same seed on every machine.
#pragma once

#include "robot_engine.h"

#include <cstdint>
#include <random>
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

private:
    std::mt19937 FGen;
};

struct TRange {
    int Min = 0;
    int Max = 0;
    bool Contains(int v) const { return Min <= v && v <= Max; }
};

struct TGenerateOptions {
    int Count = 1; // variants wanted
    std::uint32_t Seed = 1;
    int W = 6, H = 6;
    bool Is2013 = true;
    TRange Answer{1, 35};     // every variant's count lies here
    TRange WallsCount{6, 12}; // walls per field, at most the field's inner sides
    // The same program for every variant (2013: source lines, 2011: the commands); without it
    // every variant draws one of the exam-like shapes.
    bool HasProgram = false;
    TStrings Program;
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
    long long Tries = 0;
};

// Tries per wanted variant before the generator gives up.
inline constexpr int TriesPerVariant = 1000;

// Draws candidates until Count variants are found or TriesPerVariant * Count candidates were
// drawn. A candidate is dropped when its run stops at an error, its count lies outside
// Answer, or its program is that of an earlier variant and its field (walls, and the target
// in the 2013 form) equals that variant's field after a mirror or rotation that keeps the
// field's size. In the 2013 form the target is drawn among the cells whose count lies in the
// range, so that ordinary ranges succeed within a few tries. Raises ESyntaxError when the
// given 2013 program does not compile.
TGenerateResult GenerateVariants(const TGenerateOptions& Options);

// Number of sides between two neighbouring cells of a W x H field.
int InnerSides(int W, int H);

// The exam-like programs. 2013: a ПОКА with an ИЛИ of two perpendicular sides around an
// ЕСЛИ/ИНАЧЕ that moves towards one of them or else towards the other, as the start-up
// program does; 2011: four one-line loops whose moves take all four directions, each testing
// the side it moves to or one perpendicular to it.
TStrings DrawProgram2013(TRandom& Random);
TStrings DrawProgram2011(TRandom& Random);

// The symmetries of a W x H field that keep its size, as maps of 0-based (column, row): four,
// or eight on a square field. The first is the identity.
struct TCellMap {
    int CC, CR, C0; // column' = CC * column + CR * row + C0
    int RC, RR, R0; // row'    = RC * column + RR * row + R0
};
std::vector<TCellMap> FieldSymmetries(int W, int H);

} // namespace robot
