/*
 * Summarises a practice journal as text or as one JSON object. The mode reads the whole file into
 * memory under a size cap, lets SummariseJournal count the answers, and only formats what comes
 * back. Unreadable journal lines travel beside the counts as pairs of line number and message, so
 * they are reported without stopping the run.
 */
#include "robot_journal_cli.h"

#include "json_layout.h"
#include "robot_journal.h"

namespace robot::cli {

namespace {

// A journal of a whole class over a year stays far below this.
constexpr std::size_t MaxJournalBytes = 64u << 20;

} // namespace

const char* const JournalHelp =
    R"(Журнал тренировки (--check-journal FILE):
  Окно в режиме тренировки с --journal дописывает в журнал строку на каждый ответ ученика:
  {"task": "variant-05.robot.json", "given": 12, "answer": 14, "right": false,
   "time": "2027-01-04T09:15:02+03:00"} ("task" — имя файла задания или "seed:S:K" для
  K-го составленного варианта числа S). --check-journal выводит по строке на задание в
  порядке первого ответа: "variant-05.robot.json: верно 1 из 2", затем "Всего: верно K из
  N" и по строке на каждую строку журнала, которая не прочитана: "строка 7: " и причина.
  Пустые строки пропускаются. Код 0, когда журнал прочитан (и с непрочитанными строками).
  С --json: {"tasks": [{"task": "...", "right": 1, "answers": 2}, ...], "right": K,
   "answers": N, "broken": [{"line": 7, "message": "..."}]}
)";

// Ends the run itself and ignores Next. Both branches return ExitCompleted even when Broken is not
// empty, so a caller that cares about unreadable lines must look at the output.
int CheckJournalMode(TRun& R, const TNext&) {
    // The cap, 64u << 20, is 67108864 bytes.
    const TJournalSummary s = SummariseJournal(
        ReadOptionFile("--check-journal", *R.Args.Find("--check-journal"), MaxJournalBytes, R.In));
    if (R.Task.Json) {
        Json tasks = Json::array();
        for (const auto& t : s.Tasks)
            tasks.push_back(Json{{"task", t.Task}, {"right", t.Right}, {"answers", t.Total}});
        // Built as an array up front, so a journal without broken lines gives [] and not null.
        Json broken = Json::array();
        for (const auto& [line, message] : s.Broken)
            broken.push_back(Json{{"line", line}, {"message", message}});
        WriteJson(
            Json{{"tasks", tasks}, {"right", s.Right}, {"answers", s.Total}, {"broken", broken}},
            R.Out);
        R.Out += '\n';
        return ExitCompleted;
    }
    for (const auto& t : s.Tasks)
        R.Out +=
            t.Task + ": верно " + std::to_string(t.Right) + " из " + std::to_string(t.Total) + "\n";
    R.Out += "Всего: верно " + std::to_string(s.Right) + " из " + std::to_string(s.Total) + "\n";
    for (const auto& [line, message] : s.Broken)
        R.Out += "строка " + std::to_string(line) + ": " + message + "\n";
    return ExitCompleted;
}

} // namespace robot::cli
