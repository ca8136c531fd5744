// The registry of temporaries, the interrupt handler that removes them, and the clean-up of
// those a killed run left.
#include "robot_file_io.h"
#include "robot_file_io_internal.h"
#include "robot_taskfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace robot {

namespace fs = std::filesystem;
using namespace fileio;

namespace {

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

} // namespace

namespace fileio {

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

} // namespace fileio

namespace {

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

} // namespace

namespace fileio {

TRegistered::TRegistered(const fs::path& path, bool folder) {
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

TRegistered::~TRegistered() {
    Release();
}

void TRegistered::Release() {
    if (FSlot >= 0)
        Registry[FSlot].State.store(rsFree);
    FSlot = -1;
}

} // namespace fileio

namespace {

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

#endif

} // namespace

namespace fileio {

#ifdef _WIN32

THoldSignals::THoldSignals() {
    ++Holding;
}

THoldSignals::~THoldSignals() {
    --Holding;
}

#else

THoldSignals::THoldSignals() {
    ++Holding;
}

THoldSignals::~THoldSignals() {
    if (--Holding == 0)
        if (const int sig = Waiting.exchange(0))
            ::raise(sig);
}

#endif

} // namespace fileio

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

} // namespace robot
