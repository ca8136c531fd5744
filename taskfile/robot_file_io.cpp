#include "robot_file_io.h"
#include "robot_taskfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace robot {

namespace fs = std::filesystem;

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

namespace {

bool Fail(std::string* why, std::string text) {
    if (why)
        *why = std::move(text);
    return false;
}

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
        candidate +=
            ".~" + std::to_string(ProcessId()) + "-" + std::to_string(rd() % 1000000000u) + tail;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
    return {};
}

// Why a file is not written to a name that ends in a separator ("x/").
std::string NamesAFolder(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return "это папка; записывается только обычный файл";
    return "имя кончается разделителем папок — это имя папки, а не файла";
}

// True when Name is a temporary that a writer of Prefix made ("<Prefix>.~<digits>.tmp" of an
// older version, "<Prefix>.~<process>-<digits>.tmp" or ".old") and its process is gone.
bool StaleTemporary(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() + 2 || name.compare(0, prefix.size() + 2, prefix + ".~") != 0)
        return false;
    std::string rest = name.substr(prefix.size() + 2);
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string::npos || (rest.substr(dot) != ".tmp" && rest.substr(dot) != ".old"))
        return false;
    rest.resize(dot);
    const std::size_t dash = rest.find('-');
    const std::string pid = dash == std::string::npos ? std::string() : rest.substr(0, dash);
    const std::string random = dash == std::string::npos ? rest : rest.substr(dash + 1);
    auto digits = [](const std::string& d) {
        return !d.empty() && d.size() <= 10 &&
               std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(random) || (dash != std::string::npos && !digits(pid)))
        return false;
    if (pid.empty())
        return true;
    const long id = std::stol(pid);
    if (id == ProcessId())
        return false;
#ifdef _WIN32
    const HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (h == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return !running;
#else
    return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
#endif
}

// Removes the temporaries of Prefix in Folder that a killed run left, telling of each.
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& prefix) {
    std::error_code ec;
    const std::string name = PathToUtf8(prefix);
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec))
        if (StaleTemporary(PathToUtf8(entry.path().filename()), name))
            stale.push_back(folder / entry.path().filename());
    for (const fs::path& p : stale) {
        const bool isFolder = fs::is_directory(fs::symlink_status(p, ec));
        // The old files a set swap had put aside when it was killed go back in first.
        const bool aside = isFolder && p.extension() == ".old";
        if (aside) {
            std::vector<fs::path> names;
            for (const auto& entry : fs::directory_iterator(p, ec))
                names.push_back(entry.path().filename());
            for (const fs::path& n : names)
                fs::rename(p / n, p.parent_path() / n, ec);
        }
        fs::remove_all(p, ec);
        if (ec || !Policy().Notice)
            continue;
        const std::string named = "«" + PathToUtf8(p) + "»";
        Policy().Notice(
            aside ? "прежние файлы набора возвращены из временной папки " + named +
                        ", оставшейся от прерванной записи"
            : isFolder ? "удалена временная папка " + named + ", оставшаяся от прерванной записи"
                       : "удалён временный файл " + named + ", оставшийся от прерванной записи");
    }
}

// Temporaries that exist now, removed by the handler of an interrupting signal (SIGINT,
// SIGTERM, SIGHUP; on Windows Ctrl+C, Ctrl+Break and a closed console) before the process
// ends as the signal would end it. The handler reads the table with async-signal-safe calls
// only.
constexpr int RegistrySlots = 16;
constexpr std::size_t SlotPathUnits = 4096;
enum : int { rsFree, rsFilling, rsFile, rsFolder };
struct TSlot {
    std::atomic<int> State{rsFree};
    fs::path::value_type Path[SlotPathUnits];
};
TSlot Registry[RegistrySlots];
// While a set is swapped, a signal waits for the swap (and its rollback) to end.
std::atomic<int> Holding{0};
std::atomic<int> Waiting{0};

// A temporary in the table while this object lives (and the table has room).
class TRegistered {
public:
    TRegistered(const fs::path& path, bool folder) {
        const fs::path::string_type& s = path.native();
        if (s.size() >= SlotPathUnits)
            return;
        for (int i = 0; i < RegistrySlots; ++i) {
            int expected = rsFree;
            if (Registry[i].State.compare_exchange_strong(expected, rsFilling)) {
                std::copy(s.begin(), s.end(), Registry[i].Path);
                Registry[i].Path[s.size()] = 0;
                Registry[i].State.store(folder ? rsFolder : rsFile);
                FSlot = i;
                return;
            }
        }
    }
    ~TRegistered() { Release(); }
    TRegistered(const TRegistered&) = delete;
    TRegistered& operator=(const TRegistered&) = delete;
    void Release() {
        if (FSlot >= 0)
            Registry[FSlot].State.store(rsFree);
        FSlot = -1;
    }

private:
    int FSlot = -1;
};

#ifdef _WIN32

void RemoveFolderOfFiles(const wchar_t* path) {
    wchar_t pattern[SlotPathUnits + 3];
    std::size_t n = 0;
    while (path[n] != 0 && n < SlotPathUnits)
        pattern[n] = path[n], ++n;
    pattern[n] = L'\\';
    pattern[n + 1] = L'*';
    pattern[n + 2] = 0;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW(pattern, &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                DeleteFileW((std::wstring(path) + L"\\" + name).c_str());
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(path);
}

void RemoveRegistered() {
    for (int i = RegistrySlots - 1; i >= 0; --i) {
        const int state = Registry[i].State.load();
        if (state == rsFile)
            DeleteFileW(Registry[i].Path);
        else if (state == rsFolder)
            RemoveFolderOfFiles(Registry[i].Path);
    }
}

// Runs in a thread of its own: waits for a swap to end, removes the temporaries and ends the
// process as Ctrl+C would.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    while (Holding.load() > 0)
        Sleep(10);
    RemoveRegistered();
    TerminateProcess(GetCurrentProcess(), 0xC000013A); // STATUS_CONTROL_C_EXIT
    return TRUE;
}

class THoldSignals {
public:
    THoldSignals() { ++Holding; }
    ~THoldSignals() { --Holding; }
    THoldSignals(const THoldSignals&) = delete;
    THoldSignals& operator=(const THoldSignals&) = delete;
};

#else

// The entries of a folder of files, then the folder; async-signal-safe.
void RemoveFolderOfFiles(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        // Entries removed while the folder is read may hide others: read it again until a
        // pass removes nothing.
        for (int pass = 0; pass < 64; ++pass) {
            bool removed = false;
            ::lseek(fd, 0, SEEK_SET);
            alignas(8) char buf[8192];
            for (;;) {
                const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
                if (n <= 0)
                    break;
                for (long off = 0; off < n;) {
                    unsigned short length = 0;
                    std::memcpy(&length, buf + off + 16, sizeof length);
                    const char* name = buf + off + 19; // after inode, offset, length and type
                    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
                        ::unlinkat(fd, name, 0) == 0)
                        removed = true;
                    off += length;
                }
            }
            if (!removed)
                break;
        }
        ::close(fd);
    }
    ::rmdir(path);
}

void RemoveRegistered() {
    for (int i = RegistrySlots - 1; i >= 0; --i) {
        const int state = Registry[i].State.load();
        if (state == rsFile)
            ::unlink(Registry[i].Path);
        else if (state == rsFolder)
            RemoveFolderOfFiles(Registry[i].Path);
    }
}

extern "C" void OnInterrupt(int sig) {
    Waiting.store(sig);
    if (Holding.load() > 0)
        return;
    const int saved = errno;
    RemoveRegistered();
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    errno = saved;
}

// Signals wait while this object lives; the one that came meanwhile is acted on at its end.
class THoldSignals {
public:
    THoldSignals() { ++Holding; }
    ~THoldSignals() {
        if (--Holding == 0)
            if (const int sig = Waiting.exchange(0))
                ::raise(sig);
    }
    THoldSignals(const THoldSignals&) = delete;
    THoldSignals& operator=(const THoldSignals&) = delete;
};

#endif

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
    if (S_ISLNK(mode))
        return "это символическая ссылка";
    return "это не обычный файл";
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes of an open file from its start; false on a read error.
bool ReadAll(int fd, std::size_t max, std::string& bytes, int& err) {
    char buf[16384];
    while (bytes.size() <= max) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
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

void FlushFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file Path names once every symbolic link on the way is followed (relative links from
// the link's folder); it need not exist.
bool FollowLinks(fs::path path, fs::path& target, std::string& why) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return Fail(&why, SystemErrorText(errno));
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(path, ec);
        if (ec)
            return Fail(&why, SystemErrorText(ec.value()));
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return Fail(&why, SystemErrorText(ELOOP));
}

// Rewrites the file in place (for a file with several hard links, which a rename would split),
// putting the old bytes back when that fails.
bool RewriteInPlace(const fs::path& target, std::string_view bytes, std::string* why) {
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Fail(why, SystemErrorText(errno));
    std::string old;
    int err = 0;
    bool ok = ReadAll(fd, static_cast<std::size_t>(-2), old, err);
    if (ok) {
        ok = ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes, err) &&
             ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
        if (!ok) {
            if (err == 0)
                err = errno;
            int ignored = 0;
            if (::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old, ignored))
                (void)!::ftruncate(fd, static_cast<off_t>(old.size()));
            ::fsync(fd);
        }
    }
    ::close(fd);
    return ok || Fail(why, SystemErrorText(err));
}

#endif

} // namespace

#ifndef _WIN32

bool ReadRegularFile(const fs::path& Path, std::size_t Max, std::string& Bytes, std::string& Why) {
    struct stat st {};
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
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(&Why, NotRegular(st.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ok = ok && ReadAll(fd, Max, Bytes, err);
    if (!ok && err == 0)
        err = errno;
    ::close(fd);
    return ok || Fail(&Why, SystemErrorText(err));
}

namespace {

// Why the user may not replace the existing file, or nothing: as an ordinary user, the file
// must be writable for the real user (as cp or an editor would find it); root replaces a file
// without any write permission only when told to (--force).
std::string ReplaceRefusal(const fs::path& target, const struct stat& st) {
    if (::getuid() == 0) {
        if ((st.st_mode & 0222) == 0 && !Policy().ReplaceReadOnly)
            return "файл только для чтения (заменить его можно с --force)";
        return {};
    }
    if (::access(target.c_str(), W_OK) == 0)
        return {};
    if (errno == EACCES || errno == EPERM)
        return "нет прав на запись в этот файл";
    return SystemErrorText(errno);
}

bool WriteFile(const fs::path& Path, std::string_view Bytes, std::string* Why, bool ScanStale) {
    if (!Path.has_filename())
        return Fail(Why, NamesAFolder(Path));
    std::string reason;
    fs::path target;
    if (!FollowLinks(Path, target, reason))
        return Fail(Why, reason);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return Fail(Why, SystemErrorText(errno));
    if (exists && !S_ISREG(st.st_mode))
        return Fail(Why, NotRegular(st.st_mode) + "; записывается только обычный файл");
    if (exists) {
        const std::string refusal = ReplaceRefusal(target, st);
        if (!refusal.empty())
            return Fail(Why, refusal);
    }
    if (ScanStale)
        RemoveStaleTemporaries(target.parent_path(), target.filename());
    const fs::path temp = FreeName(target, ".tmp");
    if (temp.empty())
        return Fail(Why, SystemErrorText(EEXIST));
    TRegistered registered(temp, false);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          exists ? (st.st_mode & 07777) : 0666);
    if (fd < 0)
        return Fail(Why, SystemErrorText(errno));
    int err = 0;
    bool ok = WriteAll(fd, Bytes, err);
    if (ok && exists) {
        // The owner where the process may change it (as root, or the group of a member), and
        // then the exact permission bits, which a change of owner may have cleared.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && exists && st.st_nlink > 1) {
        // The whole text fitted; the file itself is rewritten so that every link keeps it,
        // without a pause for a signal half-way.
        ::unlink(temp.c_str());
        const THoldSignals hold;
        return RewriteInPlace(target, Bytes, Why);
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(Why, SystemErrorText(err));
    }
    registered.Release();
    FlushFolder(target.parent_path());
    return true;
}

} // namespace

bool WriteFileSafely(const fs::path& Path, std::string_view Bytes, std::string* Why) {
    return WriteFile(Path, Bytes, Why, true);
}

#else

bool ReadRegularFile(const fs::path& Path, std::size_t Max, std::string& Bytes, std::string& Why) {
    std::error_code ec;
    const fs::file_status status = fs::status(Path, ec);
    if (ec)
        return Fail(&Why, SystemErrorText(ec.value() == ERROR_FILE_NOT_FOUND ||
                                                  ec.value() == ERROR_PATH_NOT_FOUND
                                              ? ENOENT
                                              : EACCES));
    if (fs::is_directory(status))
        return Fail(&Why, "это папка");
    if (!fs::is_regular_file(status))
        return Fail(&Why, "это не обычный файл");
    std::ifstream file(Path, std::ios::in | std::ios::binary);
    if (!file)
        return Fail(&Why, SystemErrorText(EACCES));
    if (!ReadAtMost(file, Max, Bytes))
        return Fail(&Why, SystemErrorText(EIO));
    return true;
}

namespace {

bool WriteFile(const fs::path& Path, std::string_view Bytes, std::string* Why, bool ScanStale) {
    if (!Path.has_filename())
        return Fail(Why, NamesAFolder(Path));
    std::error_code ec;
    const fs::file_status status = fs::status(Path, ec);
    if (fs::is_directory(status))
        return Fail(Why, "это папка; записывается только обычный файл");
    if (fs::exists(status) && !fs::is_regular_file(status))
        return Fail(Why, "это не обычный файл; записывается только обычный файл");
    if (fs::exists(status) &&
        (fs::status(Path, ec).permissions() & fs::perms::owner_write) == fs::perms::none)
        return Fail(Why, "файл только для чтения");
    if (ScanStale)
        RemoveStaleTemporaries(Path.parent_path(), Path.filename());
    const fs::path temp = FreeName(Path, ".tmp");
    if (temp.empty())
        return Fail(Why, SystemErrorText(EEXIST));
    TRegistered registered(temp, false);
    std::FILE* f = _wfopen(temp.c_str(), L"wb");
    if (!f)
        return Fail(Why, SystemErrorText(errno));
    bool ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
    int err = ok ? 0 : errno;
    ok = std::fflush(f) == 0 && _commit(_fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && MoveFileExW(temp.c_str(), Path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        fs::remove(temp, ec);
        return Fail(Why, SystemErrorText(err != 0 ? err : EACCES));
    }
    return true;
}

} // namespace

bool WriteFileSafely(const fs::path& Path, std::string_view Bytes, std::string* Why) {
    return WriteFile(Path, Bytes, Why, true);
}

#endif

// The path without the separators at its end, unless it is a root ("/", "C:\\").
static fs::path WithoutTrailingSeparators(const fs::path& Path) {
    fs::path::string_type s = Path.native();
    while (s.size() > 1 && (s.back() == '/' || s.back() == fs::path::preferred_separator)) {
        const fs::path p(s);
        if (p == p.root_path())
            break;
        s.pop_back();
    }
    return fs::path(s);
}

namespace {

// The seam of the tests: the k-th move of a swap fails, the exchange in one step is not tried.
int FailMoveAt = 0;
bool ExchangeOff = false;
int MovesMade = 0;

bool Move(const fs::path& from, const fs::path& to, std::error_code& ec) {
    if (FailMoveAt > 0 && ++MovesMade == FailMoveAt) {
        ec = std::make_error_code(std::errc::io_error);
        return false;
    }
    fs::rename(from, to, ec);
    return !ec;
}

#ifdef __linux__
// True when every entry of Dir outside the set is a file or a link that the new folder can
// hold too (a second name, a copy of the link), so that the folders can be exchanged whole.
bool OthersCanJoin(const fs::path& dir,
                   const std::vector<std::pair<std::string, std::string>>& files) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = PathToUtf8(entry.path().filename());
        if (std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.first == name; }))
            continue;
        const fs::file_status s = fs::symlink_status(entry.path(), ec);
        if (!fs::is_regular_file(s) && !fs::is_symlink(s))
            return false;
    }
    return !ec;
}

// The new folder Temp, beside Dir, takes Dir's other entries, permissions and owner; then the
// two change places in one step. False with errno when that cannot be done.
bool ExchangeFolders(const fs::path& dir, const fs::path& temp,
                     const std::vector<std::pair<std::string, std::string>>& files) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path name = entry.path().filename();
        const std::string u8 = PathToUtf8(name);
        if (std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.first == u8; }))
            continue;
        if (fs::is_symlink(fs::symlink_status(entry.path(), ec)))
            fs::copy_symlink(entry.path(), temp / name, ec);
        else
            fs::create_hard_link(entry.path(), temp / name, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
    }
    if (ec) {
        errno = ec.value();
        return false;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (::chown(temp.c_str(), st.st_uid, st.st_gid) != 0)
            (void)!::chown(temp.c_str(), static_cast<uid_t>(-1), st.st_gid);
        ::chmod(temp.c_str(), st.st_mode & 07777);
    }
    FlushFolder(temp);
    return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) == 0;
}

bool SameDisk(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}
#endif

} // namespace

void RemoveStaleSetTemporaries(const fs::path& DirAsGiven) {
    const fs::path Dir = WithoutTrailingSeparators(DirAsGiven);
    std::error_code ec;
    if (fs::is_directory(Dir, ec))
        RemoveStaleTemporaries(Dir, ".variants");
    RemoveStaleTemporaries(Dir.parent_path(), Dir.filename());
}

void SetFileSetSeamForTests(int FailMove, bool NoExchange) {
    FailMoveAt = FailMove;
    ExchangeOff = NoExchange;
    MovesMade = 0;
}

bool WriteFileSet(const fs::path& DirAsGiven,
                  const std::vector<std::pair<std::string, std::string>>& Files, std::string& Why,
                  const std::function<void(std::size_t)>& OnWritten) {
    // "sheet/", "x//", "./x/": the folder without the trailing separators, whose parent is
    // then the folder it lies in.
    const fs::path Dir = WithoutTrailingSeparators(DirAsGiven);
    std::error_code ec;
    const fs::file_status status = fs::status(Dir, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_directory(status))
        return Fail(&Why, "это не папка");
    if (!existed && fs::is_symlink(fs::symlink_status(Dir, ec))) {
        const fs::path target = fs::read_symlink(Dir, ec);
        return Fail(&Why, "«" + PathToUtf8(Dir) +
                              "» — символическая ссылка на несуществующую "
                              "папку «" +
                              PathToUtf8(target) + "»");
    }
    // The set replaces regular files only, each of a single link and each the user may
    // write: anything else in its place is refused before anything is written.
    if (existed) {
        for (const auto& [name, bytes] : Files) {
            const fs::path p = Dir / PathFromUtf8(name);
            const fs::file_status s = fs::symlink_status(p, ec);
            if (!fs::exists(s))
                continue;
            const std::string named = "«" + name + "»: ";
            if (!fs::is_regular_file(s))
                return Fail(&Why, named +
                                      (fs::is_symlink(s) ? "это символическая ссылка"
                                                         : "это не обычный файл") +
                                      "; набор вариантов заменяет только обычные файлы");
            if (fs::hard_link_count(p, ec) > 1)
                return Fail(&Why,
                            named + "у файла несколько жёстких ссылок, замена разделила бы их");
#ifndef _WIN32
            struct stat st {};
            if (::stat(p.c_str(), &st) == 0) {
                const std::string refusal = ReplaceRefusal(p, st);
                if (!refusal.empty())
                    return Fail(&Why, named + refusal);
            }
#endif
        }
    }
    // Folders made on the way to a missing Dir go again on failure.
    fs::path made;
    fs::path parent = Dir.parent_path();
    if (parent.empty())
        parent = ".";
    if (!existed) {
        for (fs::path p = parent; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
            made = p;
            if (p == p.parent_path())
                break;
        }
        if (!made.empty() && !fs::create_directories(parent, ec))
            return Fail(&Why, SystemErrorText(ec.value()));
    }
    RemoveStaleSetTemporaries(Dir);
    // Removes what this call made (the temporary folder, the folders on the way) and fails.
    auto undo = [&](const fs::path& temp, std::string reason) {
        std::error_code ignored;
        if (!temp.empty())
            fs::remove_all(temp, ignored);
        if (!made.empty())
            fs::remove_all(made, ignored);
        return Fail(&Why, std::move(reason));
    };
    // The new set is made in a folder beside Dir, to be exchanged with it in one step, or,
    // where that cannot be, inside Dir, to be moved in file by file.
    bool exchange = false;
#ifdef __linux__
    // "." and ".." cannot change places with anything, and the folder the program (and so,
    // most likely, the shell that started it) works in is not swapped from under it.
    exchange = existed && !ExchangeOff && Dir.filename() != "." && Dir.filename() != ".." &&
               !SameFile(Dir, ".") && SameDisk(Dir, parent) && OthersCanJoin(Dir, Files);
#endif
    fs::path temp;
    if (exchange) {
        temp = FreeName(Dir, ".tmp");
        if (temp.empty() || !fs::create_directory(temp, ec)) {
            exchange = false;
            ec.clear();
        }
    }
    if (!exchange) {
        temp = FreeName(existed ? Dir / ".variants" : Dir, ".tmp");
        if (temp.empty() || !fs::create_directory(temp, ec))
            return undo({}, SystemErrorText(ec ? ec.value() : EEXIST));
    }
    TRegistered registered(temp, true);
    std::size_t written = 0;
    for (const auto& [name, bytes] : Files) {
        std::string why;
        const fs::path file = temp / PathFromUtf8(name);
        if (!WriteFile(file, bytes, &why, false))
            return undo(temp, "«" + name + "»: " + why);
#ifndef _WIN32
        // A file of the set replaced keeps its permission bits and, where the process may,
        // its owner and group, as a single file does.
        struct stat st {};
        if (existed && ::stat((Dir / PathFromUtf8(name)).c_str(), &st) == 0) {
            if (::chown(file.c_str(), st.st_uid, st.st_gid) != 0)
                (void)!::chown(file.c_str(), static_cast<uid_t>(-1), st.st_gid);
            ::chmod(file.c_str(), st.st_mode & 07777);
        }
#endif
        if (OnWritten)
            OnWritten(++written);
    }
#ifndef _WIN32
    FlushFolder(temp);
#endif
    if (!existed) {
        if (!Move(temp, Dir, ec))
            return undo(temp, SystemErrorText(ec.value()));
        registered.Release();
#ifndef _WIN32
        FlushFolder(parent);
#endif
        return true;
    }
#ifdef __linux__
    if (exchange) {
        if (ExchangeFolders(Dir, temp, Files)) {
            // The old set now lies in the temporary folder.
            FlushFolder(parent);
            fs::remove_all(temp, ec);
            return true;
        }
        const int err = errno;
        if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP && err != EPERM && err != EXDEV &&
            err != EMLINK)
            return undo(temp, SystemErrorText(err));
        // Refused: the other entries linked in go, and the files are moved in one by one.
        for (const auto& entry : fs::directory_iterator(temp, ec)) {
            const std::string name = PathToUtf8(entry.path().filename());
            if (std::none_of(Files.begin(), Files.end(),
                             [&](const auto& f) { return f.first == name; }))
                fs::remove(entry.path(), ec);
        }
    }
#endif
    // Into the existing folder: the old files of the set's names aside, the new ones in, and
    // on any failure every move taken back; a signal waits until either is complete.
    const THoldSignals hold;
    const fs::path old = FreeName(Dir / ".variants", ".old");
    if (old.empty() || !fs::create_directory(old, ec))
        return undo(temp, SystemErrorText(ec ? ec.value() : EEXIST));
    std::vector<std::string> asideNames, inNames;
    auto rollback = [&](int err) {
        std::error_code ignored;
        for (const std::string& n : inNames)
            fs::rename(Dir / PathFromUtf8(n), temp / PathFromUtf8(n), ignored);
        for (const std::string& n : asideNames)
            fs::rename(old / PathFromUtf8(n), Dir / PathFromUtf8(n), ignored);
        fs::remove_all(old, ignored);
        return undo(temp, SystemErrorText(err));
    };
    for (const auto& [name, bytes] : Files) {
        const fs::path p = Dir / PathFromUtf8(name);
        if (!fs::exists(fs::symlink_status(p, ec)))
            continue;
        if (!Move(p, old / PathFromUtf8(name), ec))
            return rollback(ec.value());
        asideNames.push_back(name);
    }
    for (const auto& [name, bytes] : Files) {
        if (!Move(temp / PathFromUtf8(name), Dir / PathFromUtf8(name), ec))
            return rollback(ec.value());
        inNames.push_back(name);
    }
#ifndef _WIN32
    FlushFolder(Dir);
#endif
    fs::remove_all(old, ec);
    fs::remove_all(temp, ec);
    return true;
}

void SetWritePolicy(TWritePolicy P) {
    Policy() = std::move(P);
}

void InstallInterruptCleanup() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(sig, &action, nullptr);
    }
#endif
}

bool SameFile(const fs::path& A, const fs::path& B) {
    std::error_code ec;
    return fs::equivalent(A, B, ec) && !ec;
}

} // namespace robot
