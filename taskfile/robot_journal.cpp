/*
 * Turns practice answers into one-line JSON records, appends such records to a file and totals
 * them up again. JournalLine and ParseJournalLine are the two directions of one five-key format,
 * so a key changed in one must change in the other. AppendJournalLine writes the bytes it is given
 * as they are, so the line feed has to be in them already. SummariseJournal cuts a whole journal
 * into lines and puts the non-blank ones through ParseJournalLine. Failures come back as false
 * with a text in Error.
 */
#include "robot_journal.h"
#include "robot_file_io.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace robot {

namespace {

using Json = nlohmann::ordered_json;

// Indent -1 keeps the value on one line, which the one-record-a-line format depends on. The
// replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would throw.
std::string Dump(const Json& Value) {
    return Value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string JournalLine(const TJournalEntry& Entry) {
    // The array fixes the key order. The line is put together by hand because a compact dump
    // writes no blank after commas and colons.
    const std::pair<const char*, Json> keys[] = {{"task", Entry.Task},
                                                 {"given", Entry.Given},
                                                 {"answer", Entry.Answer},
                                                 {"right", Entry.Right},
                                                 {"time", Entry.Time}};
    std::string line = "{";
    for (const auto& [key, value] : keys) {
        if (line.size() > 1)
            line += ", ";
        line += Dump(Json(key)) + ": " + Dump(value);
    }
    return line + "}\n";
}

bool ParseJournalLine(std::string_view Line, TJournalEntry& Entry, std::string& Error) {
    if (!Line.empty() && Line.back() == '\r')
        Line.remove_suffix(1);
    // With exceptions switched off, malformed or empty text gives a discarded value, which the
    // next test catches.
    const Json j = Json::parse(Line.begin(), Line.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Error = "не запись журнала (ожидался один объект JSON)";
        return false;
    }
    // Returns a pointer into j, so the results are usable only while j lives.
    auto field = [&](const char* key, auto isType, const char* what) -> const Json* {
        const auto it = j.find(key);
        if (it == j.end()) {
            Error = std::string("нет ключа \"") + key + "\"";
            return nullptr;
        }
        if (!isType(*it)) {
            Error = std::string("\"") + key + "\" должно быть " + what;
            return nullptr;
        }
        return &*it;
    };
    auto isString = [](const Json& v) { return v.is_string(); };
    // An integer is required by type: 12 passes, 12.0 is a floating-point number and is refused.
    auto isCount = [](const Json& v) { return v.is_number_integer(); };
    auto isBool = [](const Json& v) { return v.is_boolean(); };
    // Each lookup runs only if the one before it succeeded. Error therefore names the first bad
    // key, and a non-null time means that all five are present.
    const Json* task = field("task", isString, "строкой");
    const Json* given = task ? field("given", isCount, "целым числом") : nullptr;
    const Json* answer = given ? field("answer", isCount, "целым числом") : nullptr;
    const Json* right = answer ? field("right", isBool, "true или false") : nullptr;
    const Json* time = right ? field("time", isString, "строкой") : nullptr;
    if (!time)
        return false;
    TJournalEntry e;
    e.Task = task->get<std::string>();
    e.Given = given->get<long long>();
    e.Answer = answer->get<long long>();
    e.Right = right->get<bool>();
    e.Time = time->get<std::string>();
    if (e.Task.empty()) {
        Error = "пустое имя задания в \"task\"";
        return false;
    }
    // Given 12 and answer 14 with "right" true is refused, as is 14 and 14 with false.
    if (e.Right != (e.Given == e.Answer)) {
        Error = "\"right\" не согласуется с \"given\" и \"answer\"";
        return false;
    }
    // Entry is assigned only here, so a refused line leaves the caller's value as it was.
    Entry = std::move(e);
    return true;
}

bool AppendJournalLine(const std::filesystem::path& Path, std::string_view Line,
                       std::string& Error) {
    errno = 0;
#ifdef _WIN32
    // _O_BINARY keeps the line feed from being written as CR LF.
    const int fd =
        _wopen(Path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_APPEND moves each write to the current end of the file, and O_CLOEXEC keeps the descriptor
    // out of programs started by exec.
    const int fd = ::open(Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
#endif
    if (fd < 0) {
        Error = SystemErrorText(errno);
        return false;
    }
#ifdef _WIN32
    const long long written = _write(fd, Line.data(), static_cast<unsigned>(Line.size()));
    const int writeErr = errno;
    const bool closed = _close(fd) == 0;
#else
    // A line is far below the size one write to a regular file takes whole.
    const long long written = ::write(fd, Line.data(), Line.size());
    // Saved at once, because fsync and close may overwrite errno.
    const int writeErr = errno;
    const bool synced = written >= 0 && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when the write
    // or fsync failed.
    const bool closed = ::close(fd) == 0 && synced;
#endif
    if (written != static_cast<long long>(Line.size())) {
        Error = written < 0 ? SystemErrorText(writeErr) : "на диске нет места";
        return false;
    }
    if (!closed) {
        Error = SystemErrorText(errno);
        return false;
    }
    return true;
}

TJournalSummary SummariseJournal(std::string_view Bytes) {
    TJournalSummary s;
    int number = 0;
    std::size_t start = 0;
    while (start < Bytes.size()) {
        std::size_t end = Bytes.find('\n', start);
        // A last line without a line feed runs to the end of Bytes; start then becomes size + 1
        // and the loop ends.
        if (end == std::string_view::npos)
            end = Bytes.size();
        const std::string_view line = Bytes.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so the numbers in Broken match those a text
        // editor shows.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        TJournalEntry e;
        std::string error;
        if (!ParseJournalLine(line, e, error)) {
            s.Broken.emplace_back(number, error);
            continue;
        }
        // A linear search keeps Tasks in order of first appearance. The pointer is looked up anew
        // for each line, since emplace_back may move the elements.
        TJournalSummary::TTaskScore* score = nullptr;
        for (auto& t : s.Tasks)
            if (t.Task == e.Task)
                score = &t;
        if (!score)
            score = &s.Tasks.emplace_back(TJournalSummary::TTaskScore{e.Task});
        ++score->Total;
        ++s.Total;
        if (e.Right) {
            ++score->Right;
            ++s.Right;
        }
    }
    return s;
}

} // namespace robot
