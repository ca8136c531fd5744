// The safe write of a single file: a temporary beside it, then a rename in its place.
#include "robot_file_io.h"
#include "robot_file_io_internal.h"

#include <cerrno>
#include <cstdio>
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
using namespace fileio;

namespace {

// Why a file is not written to a name that ends in a separator ("x/").
std::string NamesAFolder(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return "это папка; записывается только обычный файл";
    return "имя кончается разделителем папок — это имя папки, а не файла";
}

#ifndef _WIN32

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

namespace fileio {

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

} // namespace fileio

bool WriteFileSafely(const fs::path& Path, std::string_view Bytes, std::string* Why) {
    return WriteFile(Path, Bytes, Why, true);
}

#else

namespace fileio {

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

} // namespace fileio

bool WriteFileSafely(const fs::path& Path, std::string_view Bytes, std::string* Why) {
    return WriteFile(Path, Bytes, Why, true);
}

#endif

} // namespace robot
