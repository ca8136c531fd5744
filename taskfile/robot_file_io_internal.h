// What the readers and writers of files share inside the library: failures, the write policy,
// the names of temporaries, their registry and the POSIX helpers.
#pragma once

#include "robot_file_io.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace robot::fileio {

bool Fail(std::string* why, std::string text);

TWritePolicy& Policy();

// The id of this process, part of the names of its temporaries so that a later run can tell
// those of a process that is gone.
long ProcessId();

// A name for a temporary file or folder beside Path that does not exist yet:
// "<Path>.~<process>-<random><tail>".
std::filesystem::path FreeName(const std::filesystem::path& path, const std::string& tail);

// Removes the temporaries of Prefix in Folder that a killed run left, telling of each.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::filesystem::path& prefix);

// A temporary in the table while this object lives (and the table has room).
class TRegistered {
public:
    TRegistered(const std::filesystem::path& path, bool folder);
    ~TRegistered();
    TRegistered(const TRegistered&) = delete;
    TRegistered& operator=(const TRegistered&) = delete;
    void Release();

private:
    int FSlot = -1;
};

// Signals wait while this object lives; the one that came meanwhile is acted on at its end.
class THoldSignals {
public:
    THoldSignals();
    ~THoldSignals();
    THoldSignals(const THoldSignals&) = delete;
    THoldSignals& operator=(const THoldSignals&) = delete;
};

// Writes Bytes to Path through a temporary beside it; ScanStale first removes the temporaries
// a killed run left there.
bool WriteFile(const std::filesystem::path& Path, std::string_view Bytes, std::string* Why,
               bool ScanStale);

#ifndef _WIN32

// What a file that is not a regular file is, as a reason for refusing it.
std::string NotRegular(mode_t mode);

// The bytes of an open file from its start; false on a read error.
bool ReadAll(int fd, std::size_t max, std::string& bytes, int& err);

void FlushFolder(const std::filesystem::path& folder);

// Why the user may not replace the existing file, or nothing.
std::string ReplaceRefusal(const std::filesystem::path& target, const struct stat& st);

#endif

} // namespace robot::fileio
