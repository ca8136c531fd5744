// robot-solve --generate N: task variants for a lesson, each solved, as task files with an
// answer key or as JSON lines.
#pragma once

#include "robot_cli.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace robot::cli {

// What robot-solve read for a generate run. The pointers are null for options not given.
struct TGenerateRequest {
    const std::string* Count = nullptr; // --generate, always given
    const std::string* Seed = nullptr;
    const std::string* Answer = nullptr;     // "A..B"
    const std::string* WallsCount = nullptr; // "A..B"
    const std::string* OutDir = nullptr;
    int W = 6, H = 6;
    bool Is2013 = true;
    bool HasProgram = false;
    TStrings Program; // the lines of --program
    bool Json = false;
    // Standard error when it is a terminal: a run longer than a second shows its progress
    // there. Null otherwise.
    std::ostream* Progress = nullptr;
};

// Generates the variants. With an output folder writes variant-01.robot.json ... (answer
// filled) and answers.txt there (one line per variant: its number and its count) and prints
// nothing, or with --json one object naming the files; without one prints one task object
// per line. Without --answer the counts lie in DefaultAnswerRange. Returns the exit code; throws
// TBadArgument for a bad argument (also when no N variants were found within the tries).
int RunGenerate(const TGenerateRequest& R, std::string& Out, std::string& Err);

// The progress line of a long run on a terminal: from a second after it was made, at most
// ten times a second, "Найдено вариантов: K из N, попыток: T" while the variants are looked
// for and "Записано файлов: K из N" while they are written, each over the line before (a
// carriage return first); Clear wipes it when it was shown. Now is the clock (steady, for
// tests).
class TProgressLine {
public:
    using TClock = std::chrono::steady_clock;
    TProgressLine(std::ostream& To, int Count,
                  std::function<TClock::time_point()> Now = TClock::now);
    ~TProgressLine() { Clear(); }
    void Tell(int Found, long long Tries);
    void Written(std::size_t Files, std::size_t Of);
    void Clear();

private:
    void Show(const std::string& Line);

    std::ostream& FTo;
    int FCount;
    std::function<TClock::time_point()> FNow;
    TClock::time_point FStart, FLast;
    std::size_t FWidth = 0; // characters of the line shown, 0 while none is
};

// "A..B" (or "A") with 0 <= A <= B; false when it does not parse.
bool ParseRange(std::string_view S, int& Min, int& Max);

} // namespace robot::cli
