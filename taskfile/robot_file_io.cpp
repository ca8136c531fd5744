#include "robot_file_io.h"
#include "robot_taskfile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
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

// A name for a temporary file or folder beside Path that does not exist yet.
fs::path FreeName(const fs::path& path, const std::string& tail) {
    std::random_device rd;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = path;
        candidate += ".~" + std::to_string(rd() % 1000000000u) + tail;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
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

bool WriteFileSafely(const fs::path& Path, std::string_view Bytes, std::string* Why) {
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
    const fs::path temp = FreeName(target, ".tmp");
    if (temp.empty())
        return Fail(Why, SystemErrorText(EEXIST));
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
        // The whole text fitted; the file itself is rewritten so that every link keeps it.
        ::unlink(temp.c_str());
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
    FlushFolder(target.parent_path());
    return true;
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

bool WriteFileSafely(const fs::path& Path, std::string_view Bytes, std::string* Why) {
    std::error_code ec;
    const fs::file_status status = fs::status(Path, ec);
    if (fs::is_directory(status))
        return Fail(Why, "это папка; записывается только обычный файл");
    if (fs::exists(status) && !fs::is_regular_file(status))
        return Fail(Why, "это не обычный файл; записывается только обычный файл");
    const fs::path temp = FreeName(Path, ".tmp");
    if (temp.empty())
        return Fail(Why, SystemErrorText(EEXIST));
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
    // The set replaces regular files only, each of a single link: a link, special file or
    // second name of a file in its place is refused before anything is written.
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
        }
    }
    // Folders made on the way to a missing Dir go again on failure.
    fs::path made;
    fs::path parent = existed ? Dir : Dir.parent_path();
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
    // Removes what this call made (the temporary folder, the folders on the way) and fails.
    auto undo = [&](const fs::path& temp, std::string reason) {
        std::error_code ignored;
        if (!temp.empty())
            fs::remove_all(temp, ignored);
        if (!made.empty())
            fs::remove_all(made, ignored);
        return Fail(&Why, std::move(reason));
    };
    const fs::path temp = FreeName(existed ? Dir / ".variants" : Dir, ".tmp");
    if (temp.empty() || !fs::create_directory(temp, ec))
        return undo({}, SystemErrorText(ec ? ec.value() : EEXIST));
    std::size_t written = 0;
    for (const auto& [name, bytes] : Files) {
        std::string why;
        if (!WriteFileSafely(temp / PathFromUtf8(name), bytes, &why))
            return undo(temp, "«" + name + "»: " + why);
        if (OnWritten)
            OnWritten(++written);
    }
    if (!existed) {
        fs::rename(temp, Dir, ec);
        return !ec || undo(temp, SystemErrorText(ec.value()));
    }
    // Into the existing folder: the old files of the set's names aside, the new ones in, and
    // on any failure every move taken back.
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
        fs::rename(p, old / PathFromUtf8(name), ec);
        if (ec)
            return rollback(ec.value());
        asideNames.push_back(name);
    }
    for (const auto& [name, bytes] : Files) {
        fs::rename(temp / PathFromUtf8(name), Dir / PathFromUtf8(name), ec);
        if (ec)
            return rollback(ec.value());
        inNames.push_back(name);
    }
    fs::remove_all(old, ec);
    fs::remove_all(temp, ec);
    return true;
}

bool SameFile(const fs::path& A, const fs::path& B) {
    std::error_code ec;
    return fs::equivalent(A, B, ec) && !ec;
}

} // namespace robot
