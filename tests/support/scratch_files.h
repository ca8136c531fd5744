// Hostile files for tests of reading and writing: a folder of its own, a picture of a folder
// (every entry's kind, permission bits, owner, links and bytes) to compare before and after,
// and a small tmpfs of its own (full or read-only) when the tests run as root.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#ifdef __linux__
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace robot::test {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void Spit(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

// A new folder under the system's temporary folder, removed with everything in it.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& prefix) {
        std::random_device rd;
        Path = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        fs::create_directories(Path);
    }
    ~TScratchFolder() {
        std::error_code ec;
        fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(Path, ec);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    fs::path Path;
};

#ifdef __linux__

// Every entry of a folder, one level deep: kind, bits, owner, inode and links, and the bytes of
// a regular file or the target of a link.
inline std::map<std::string, std::string> FolderPicture(const fs::path& dir) {
    std::map<std::string, std::string> picture;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0)
            continue;
        std::ostringstream s;
        s << std::oct << st.st_mode << std::dec << " " << st.st_uid << ":" << st.st_gid << " ino "
          << st.st_ino << " links " << st.st_nlink << " ";
        if (S_ISREG(st.st_mode))
            s << "bytes " << Slurp(entry.path());
        else if (S_ISLNK(st.st_mode))
            s << "-> " << fs::read_symlink(entry.path(), ec).string();
        picture[entry.path().filename().string()] = s.str();
    }
    return picture;
}

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// A tmpfs of its own at a folder, unmounted at the end; only root may mount one.
class TSmallDisk {
public:
    // False when it cannot be mounted (not root, or no rights in this container).
    bool Mount(const fs::path& dir, std::size_t bytes, bool readOnly = false) {
        fs::create_directories(dir);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) != 0)
            return false;
        FDir = dir;
        return true;
    }
    // Takes up the free space with one file.
    void Fill() const {
        std::ofstream f(FDir / "filler", std::ios::binary);
        const std::string block(512, 'x');
        for (int i = 0; i < 1 << 16 && f.write(block.data(), block.size()); ++i)
            f.flush();
    }
    ~TSmallDisk() {
        if (!FDir.empty())
            ::umount2(FDir.c_str(), MNT_DETACH);
    }

private:
    fs::path FDir;
};

#endif

} // namespace robot::test
