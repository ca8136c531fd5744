// The write of a set of files into a folder: a temporary folder, then a swap in one step or
// file by file with a rollback.
#include "robot_file_io.h"
#include "robot_file_io_internal.h"
#include "robot_taskfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace robot {

namespace fs = std::filesystem;
using namespace fileio;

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

} // namespace robot
