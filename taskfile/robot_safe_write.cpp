// Writing a file so that a failure at any point leaves the old file as it was: the new bytes
// go to a temporary file beside it, are flushed to the disk, and the temporary file is then
// renamed over the old one, which replaces it in one step.
#include "robot_taskfile.h"

#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace robot {

namespace {

std::FILE* OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

} // namespace

bool WriteFileSafely(const std::filesystem::path& Path, std::string_view Bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = Path;
    // Through a link the file it points to is replaced, and the link stays.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            return false;
        target = resolved;
    }
    if (fs::is_directory(target, ec))
        return false;
    std::random_device rd;
    fs::path temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += ".~" + std::to_string(rd() % 1000000000u) + ".tmp";
        if (!fs::exists(temp, ec) && !ec)
            break;
        temp.clear();
    }
    if (temp.empty())
        return false;
    std::FILE* f = OpenForWriting(temp);
    if (!f)
        return false;
    bool ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
    ok = FlushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && ReplaceFile(temp, target);
    if (!ok)
        fs::remove(temp, ec);
    return ok;
}

} // namespace robot
