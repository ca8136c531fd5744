// Reading and writing the files both programs use (task files, variant sets, answers.txt,
// worksheets), safe under every condition a user can meet:
//
// - Reading opens regular files only: a FIFO, device or socket is refused at once, without
//   waiting for a writer (the file is opened non-blocking and the opened descriptor checked).
// - Writing never leaves a broken or half-written file and never replaces what it should not:
//   * a symbolic link is followed (through a chain of links too): the file it points to is
//     written, created when missing, and the link stays;
//   * only a regular file or a new name is written; a folder, FIFO, device or socket is
//     refused and left as it is;
//   * the new text goes to a temporary file beside the file, is flushed to the disk and then
//     renamed over it in one step; the new file keeps the old one's permission bits and, where
//     the process may, its owner and group;
//   * a file with several hard links is not split: the new text is first written completely
//     to a temporary file (so that it is known to fit on the disk), which is then removed, and
//     the file itself is rewritten in place; should that fail, the old bytes are put back;
//   * a file the user may not write is refused (as root: a file without write permission,
//     unless TWritePolicy says otherwise);
//   * on any failure, and when the program is interrupted (InstallInterruptCleanup),
//     nothing is changed and no temporary file is left; temporaries a killed run left are
//     removed by the next write to the same place.
// - A set of files in a folder is written all or nothing (WriteFileSet).
//
// Every failure is told in Russian with the reason. On Windows the same rules hold as far as
// its file system has the notions (no FIFOs or owners; links are followed by the system).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace robot {

// Why a file operation failed, in Russian, from the errno value: "нет прав доступа", "на диске
// нет места", ...
std::string SystemErrorText(int Errno);

// Reads at most Max + 1 bytes of the regular file at Path into Bytes (the caller tests the
// length against Max). False with the reason in Why when the file cannot be opened or read,
// or is not a regular file.
bool ReadRegularFile(const std::filesystem::path& Path, std::size_t Max, std::string& Bytes,
                     std::string& Why);

// Writes Bytes to Path by the rules above. False with the reason in Why (when given) and
// Path untouched on failure.
bool WriteFileSafely(const std::filesystem::path& Path, std::string_view Bytes,
                     std::string* Why = nullptr);

// The files (name in the folder, bytes) as one set in the folder Dir ("sheet/" as "sheet"),
// made when missing with its parents: they are written into a new folder first and put in
// place only when every one is written, replacing files of the same names as a whole; other
// files of Dir stay. The new folder lies beside Dir and, on Linux, takes Dir's other files
// (as second names) and is exchanged with Dir in one step; where that cannot be (a subfolder
// in Dir, a file system that refuses), it lies inside Dir and its files are moved in one by
// one, every move taken back on failure. On failure Dir is exactly as it was and no temporary
// folder is left; false with the reason in Why. OnWritten, when given, hears how many files are
// written so far after each one.
bool WriteFileSet(const std::filesystem::path& Dir,
                  const std::vector<std::pair<std::string, std::string>>& Files, std::string& Why,
                  const std::function<void(std::size_t)>& OnWritten = {});

// The program's choices for every writer above.
struct TWritePolicy {
    // As root, a file without any write permission is replaced too (robot-solve --force);
    // otherwise it is refused, as a file the real user may not write always is.
    bool ReplaceReadOnly = false;
    // Told, in Russian, of each temporary that an earlier, killed run left beside or inside
    // the target and that the writer removed before writing.
    std::function<void(const std::string&)> Notice;
};
void SetWritePolicy(TWritePolicy Policy);

// SIGINT, SIGTERM and SIGHUP (a signal the process was started ignoring stays ignored) end
// the program once the temporary files and folders the writers hold at that moment are
// removed, with the signal's own exit status (130, 143, 129). A set being swapped into an
// existing folder is first completed or taken back. On Windows the same for Ctrl+C, Ctrl+Break
// and a closed console window (exit status 0xC000013A, as Ctrl+C gives).
void InstallInterruptCleanup();

// For tests: the FailMove-th move of a set swap fails (0: none), and with NoExchange the
// folders are not exchanged in one step. Counting starts again at each call.
void SetFileSetSeamForTests(int FailMove, bool NoExchange);

// Removes what a killed WriteFileSet to Dir left (WriteFileSet does so itself first): the
// temporary folders beside and inside Dir; old files a swap had put aside go back in.
void RemoveStaleSetTemporaries(const std::filesystem::path& Dir);

// True when both paths name one existing file, through links too.
bool SameFile(const std::filesystem::path& A, const std::filesystem::path& B);

} // namespace robot
