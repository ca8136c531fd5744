// Task files: one robot task (field size, walls, target, program form and both programs, with
// a title, a question and the answer) as one UTF-8 JSON object, extension ".robot.json":
//
//   {"format": "ege-robot-task", "version": 1, "size": "6x6", "walls": ["a2b2", ...],
//    "target": "a6", "form": "2013", "program2013": ["ПОКА ...", ...],
//    "program2011": ["ur", "rd", "dl", "lu"], "title": "", "question": "", "answer": null}
//
// Every key but "format" and "version" may be missing and then takes the task's default for
// the file's size (robot_task_rules.h; the start-up programs). Reading is strict: anything
// else fails with one Russian message naming the key and what it should hold. Keys this
// version does not know are kept and written back.
#pragma once

#include "robot_engine.h"
#include "robot_file_io.h"
#include "robot_generate.h"
#include "robot_task_rules.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace robot {

inline constexpr const char* TaskFormatName = "ege-robot-task";
inline constexpr int TaskFormatVersion = 1;
inline constexpr const char* TaskFileExtension = ".robot.json";
// Largest task file read, in bytes: real ones are well under a kilobyte.
inline constexpr std::size_t MaxTaskFileBytes = 1 << 20;

// A task file's task: the task value (its walls as the file wrote them) with the file's own
// keys.
struct TTask : TTaskValue {
    TTask(TTaskValue Value = DefaultTask()) : TTaskValue(std::move(Value)) {}
    Text Title, Question;
    std::optional<int> Answer; // the count of qualifying cells; none when unknown
    // Keys this version does not know, in file order, each with its value as the JSON text the
    // file wrote (numbers and strings byte for byte; the blanks between tokens dropped).
    std::vector<std::pair<std::string, std::string>> OtherKeys;
};

// The keys a file gave; the others took their defaults.
struct TTaskKeys {
    bool Size = false, Walls = false, Target = false, Form = false, Program2013 = false,
         Program2011 = false, Title = false, Question = false, Answer = false;
};

// A task file that cannot be read or written; the message is Russian, UTF-8.
class ETaskFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a task from the bytes of a file. Raises ETaskFileError.
TTask ReadTask(std::string_view Bytes, TTaskKeys* Given = nullptr);
// Reads the task file at Path. Raises ETaskFileError (also when the file cannot be read).
TTask ReadTaskFile(const std::filesystem::path& Path, TTaskKeys* Given = nullptr);

// The file's bytes: every key, known ones first in the order above, then the other keys,
// two blanks of indentation, one array entry per line, text as UTF-8, a line feed at the end.
std::string WriteTask(const TTask& Task);
// Writes the task to Path by the rules of WriteFileSafely (robot_file_io.h). Raises
// ETaskFileError with the reason.
void SaveTaskFile(const std::filesystem::path& Path, const TTask& Task);

// Appends what In holds to Bytes, but stops once Bytes is longer than Max, so that a runaway
// input (a device, an endless pipe) cannot exhaust memory; the caller tests the length. False
// when the stream failed.
bool ReadAtMost(std::istream& In, std::size_t Max, std::string& Bytes);

// A path from UTF-8 text, and back, the same on every system.
std::filesystem::path PathFromUtf8(std::string_view S);
std::string PathToUtf8(const std::filesystem::path& P);

// The four two-letter commands of a 2011 program as pairs. False unless there are exactly
// four and each is two letters of "lrud".
bool Pairs2011FromLines(const TStrings& Lines, TPairs2011& Pairs);

// Solves the task as robot-solve and the window do: the count of qualifying cells, or none
// when the program does not compile or stops at a run-time error.
std::optional<int> TaskAnswer(const TTask& Task);

// True when both tasks pose the same problem: size, walls (in any order and case), target,
// form and both programs. Title, question, answer and other keys do not count.
bool SameProblem(const TTask& A, const TTask& B);

// A generated variant as a task file's task, its answer filled in.
TTask TaskOfVariant(const TVariant& Variant, const TGenerateOptions& Options);

} // namespace robot
