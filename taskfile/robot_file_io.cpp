// System error texts, reading regular files and the helpers the file writers share.
#include "robot_file_io.h"
#include "robot_file_io_internal.h"
#include "robot_taskfile.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace robot {

namespace fs = std::filesystem;
using namespace fileio;

// Takes the error number by value, so a caller can save errno first and close files before asking
// for the text. Codes that a platform may lack stand under #ifdef.
std::string SystemErrorText(int Errno) {
    switch (Errno) {
    case ENOENT:
        return "нет такого файла или папки";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EISDIR:
        return "это папка";
    case ENOTDIR:
        return "часть пути — не папка";
    case ENOSPC:
        return "на диске нет места";
#ifdef EDQUOT
    case EDQUOT:
        return "исчерпана дисковая квота";
#endif
    case EROFS:
        return "файловая система только для чтения";
    case EFBIG:
        return "файл слишком велик (превышен предел размера файла)";
#ifdef ELOOP
    case ELOOP:
        return "слишком много символических ссылок (возможно, ссылки по кругу)";
#endif
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case EEXIST:
        return "файл уже существует";
    // Shares the text of ETXTBSY where that code exists; elsewhere the label simply leads on to
    // the same return.
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return "файл занят";
    case EIO:
        return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case ENOMEM:
        return "не хватает памяти";
    case EINVAL:
        return "недопустимое имя или операция";
    case ENXIO:
        return "это не обычный файл, а сокет или устройство";
#ifdef EXDEV
    case EXDEV:
        return "файлы лежат на разных дисках";
#endif
#ifdef ENOTEMPTY
    case ENOTEMPTY:
        return "папка не пуста";
#endif
#ifdef EMLINK
    case EMLINK:
        return "слишком много ссылок на файл";
#endif
    case EAGAIN:
        return "файл временно недоступен";
    case EINTR:
        return "операция прервана";
    case EBADF:
        return "файл не открыт для записи";
    case ENODEV:
    case ESPIPE:
        return "это устройство, а не файл";
#ifdef EOVERFLOW
    case EOVERFLOW:
        return "файл слишком велик";
#endif
#ifdef ESTALE
    case ESTALE:
        return "файл на сетевом диске больше недоступен";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
        return "сетевой диск не отвечает";
#endif
#ifdef ENOLCK
    case ENOLCK:
        return "файл заблокирован";
#endif
#ifdef EOPNOTSUPP
    case EOPNOTSUPP:
        return "файловая система не поддерживает эту операцию";
#endif
#ifdef ENOSYS
    case ENOSYS:
        return "система не поддерживает эту операцию";
#endif
    default:
        // Named in words too; the number helps whoever looks further.
        return "непредвиденный отказ системы (код " + std::to_string(Errno) + ")";
    }
}

namespace fileio {

// The result is false in every case, so a failing function can set the reason and leave in one
// statement: return Fail(...). A null why drops the text.
bool Fail(std::string* why, std::string text) {
    if (why)
        *why = std::move(text);
    return false;
}

// The one policy of the process, made on first use, so it is ready even for a call made during
// static initialisation. The reference lets SetWritePolicy replace it in place.
TWritePolicy& Policy() {
    static TWritePolicy policy;
    return policy;
}

// The id of this process, part of the names of its temporaries so that a later run can tell
// those of a process that is gone.
long ProcessId() {
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(::getpid());
#endif
}

// A name for a temporary file or folder beside Path that does not exist yet:
// "<Path>.~<process>-<random><tail>".
fs::path FreeName(const fs::path& path, const std::string& tail) {
    std::random_device rd;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = path;
        // += extends the last name without a separator, so the candidate stays in the folder of
        // path: "dir/a.txt" with process 4321, random number 77 and tail ".tmp" gives
        // "dir/a.txt.~4321-77.tmp".
        candidate +=
            ".~" + std::to_string(ProcessId()) + "-" + std::to_string(rd() % 1000000000u) + tail;
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // name in use.
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
    // An empty path tells the caller that 100 attempts found no free name. On success only the
    // name is chosen; nothing is created.
    return {};
}

#ifndef _WIN32

// What a file that is not a regular file is, as a reason for refusing it.
std::string NotRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return "это папка";
    if (S_ISFIFO(mode))
        return "это не обычный файл, а именованный канал (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "это не обычный файл, а устройство";
    if (S_ISSOCK(mode))
        return "это не обычный файл, а сокет";
    // Reached only with a mode from lstat or the like: stat, which ReadRegularFile uses, follows
    // links and reports their target.
    if (S_ISLNK(mode))
        return "это символическая ссылка";
    return "это не обычный файл";
}

// The bytes of an open file from its start; false on a read error.
bool ReadAll(int fd, std::size_t max, std::string& bytes, int& err) {
    char buf[16384];
    // Reading goes on until the size has passed max, so a caller can tell a file that is too long
    // by bytes.size() > max; that is not an error here. With max 20000 and full reads it stops at
    // 32768. The bytes are appended, so whatever the string already holds counts towards max.
    while (bytes.size() <= max) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; the read is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// Syncing a folder makes a new or renamed entry in it last through a power failure. This is best
// effort: a folder that cannot be opened or synced is passed over without a report. An empty path,
// as parent_path gives for a bare file name, means the current folder.
void FlushFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

} // namespace fileio

#ifndef _WIN32

bool ReadRegularFile(const fs::path& Path, std::size_t Max, std::string& Bytes, std::string& Why) {
    struct stat st {};
    // Checked before the open, since merely opening a device can have an effect. stat follows
    // links, so a link to a regular file is accepted.
    if (::stat(Path.c_str(), &st) != 0)
        return Fail(&Why, SystemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(&Why, NotRegular(st.st_mode));
    // Non-blocking, so that a FIFO put in place meanwhile cannot hold the open; the opened
    // file is checked again.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Fail(&Why, SystemErrorText(errno));
    int err = 0;
    // From here st describes the file actually opened, whatever the path names by now.
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(&Why, NotRegular(st.st_mode));
    }
    // Non-blocking mode was wanted for the open alone; the reads that follow use the ordinary
    // blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ok = ok && ReadAll(fd, Max, Bytes, err);
    if (!ok && err == 0)
        err = errno;
    ::close(fd);
    // The text is built from the saved err, because close may change errno.
    return ok || Fail(&Why, SystemErrorText(err));
}

#else

bool ReadRegularFile(const fs::path& Path, std::size_t Max, std::string& Bytes, std::string& Why) {
    std::error_code ec;
    const fs::file_status status = fs::status(Path, ec);
    // The code here is a Windows error, not an errno, so it is translated: the two "not found"
    // codes become ENOENT and any other is reported as denied access.
    if (ec)
        return Fail(&Why, SystemErrorText(ec.value() == ERROR_FILE_NOT_FOUND ||
                                                  ec.value() == ERROR_PATH_NOT_FOUND
                                              ? ENOENT
                                              : EACCES));
    if (fs::is_directory(status))
        return Fail(&Why, "это папка");
    if (!fs::is_regular_file(status))
        return Fail(&Why, "это не обычный файл");
    // Binary mode keeps the bytes as they are on disk; text mode would turn CR LF into LF.
    std::ifstream file(Path, std::ios::in | std::ios::binary);
    // The stream does not say why the open failed, so denied access is given as the reason.
    if (!file)
        return Fail(&Why, SystemErrorText(EACCES));
    if (!ReadAtMost(file, Max, Bytes))
        return Fail(&Why, SystemErrorText(EIO));
    return true;
}

#endif

void SetWritePolicy(TWritePolicy P) {
    // Replaces the policy as a whole; nothing of the earlier one is kept or returned.
    Policy() = std::move(P);
}

bool SameFile(const fs::path& A, const fs::path& B) {
    std::error_code ec;
    // Compares the files themselves, not the spelling of the paths, so "a.txt" and "./a.txt"
    // match, as do two hard links to one file. If the comparison fails, for example because a file
    // is missing, the answer is false.
    return fs::equivalent(A, B, ec) && !ec;
}

} // namespace robot
