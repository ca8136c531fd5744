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
//   * on any failure nothing is changed and no temporary file is left.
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

// The files (name in the folder, bytes) as one set in the folder Dir, made when missing: they
// are written into a new folder first (beside Dir when Dir is missing, inside it otherwise)
// and put in place only when every one is written, replacing files of the same names as a
// whole; other files of Dir stay. On failure Dir is exactly as it was and no temporary folder
// is left; false with the reason in Why. OnWritten, when given, hears how many files are
// written so far after each one.
bool WriteFileSet(const std::filesystem::path& Dir,
                  const std::vector<std::pair<std::string, std::string>>& Files, std::string& Why,
                  const std::function<void(std::size_t)>& OnWritten = {});

// True when both paths name one existing file, through links too.
bool SameFile(const std::filesystem::path& A, const std::filesystem::path& B);

} // namespace robot
