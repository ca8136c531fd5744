// The practice journal: one JSON object a line for every answer a pupil gives in the window's
// practice mode, appended to a file the teacher collects, and read back by
// robot-solve --check-journal.
//
// A line: {"task": "variant-05.robot.json", "given": 12, "answer": 14, "right": false,
// "time": "2027-01-04T09:15:02+03:00"} — the task file's name (or "seed:S:K" for the K-th
// generated variant of seed S, K from 1), the count the pupil typed, the count that is right,
// whether they agree and the local time of the answer. Keys in this order, separators ", "
// and ": ", text as UTF-8, a line feed at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace robot {

struct TJournalEntry {
    std::string Task;
    long long Given = 0;
    long long Answer = 0;
    bool Right = false;
    std::string Time;
};

// The entry as one line of the journal, line feed included.
std::string JournalLine(const TJournalEntry& Entry);

// Reads one line (without its line feed; a CR before it is allowed). False with the reason in
// Russian in Error when the line is not an entry: not a JSON object, a key missing or of the
// wrong type, "right" not matching "given" and "answer".
bool ParseJournalLine(std::string_view Line, TJournalEntry& Entry, std::string& Error);

// Appends Line to the journal at Path, creating it when missing: the file is opened for
// appending and the line written in one write, so that an existing journal is never cut and
// two programs appending at once do not mix their lines. False with the reason in Error.
bool AppendJournalLine(const std::filesystem::path& Path, std::string_view Line,
                       std::string& Error);

// What a journal holds: per task (in the order of first appearance) the right answers and all
// answers, the same in all, and the lines that are not entries (1-based line number, reason).
// Empty lines are skipped.
struct TJournalSummary {
    struct TTaskScore {
        std::string Task;
        int Right = 0;
        int Total = 0;
    };
    std::vector<TTaskScore> Tasks;
    int Right = 0;
    int Total = 0;
    std::vector<std::pair<int, std::string>> Broken;
};
TJournalSummary SummariseJournal(std::string_view Bytes);

} // namespace robot
