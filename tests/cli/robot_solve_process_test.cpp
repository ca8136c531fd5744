// robot-solve run as a process: the exact bytes on stdout and stderr and the exit status, as
// scripts see them. Through a POSIX shell, or on Windows through CreateProcessW with the
// standard handles on files.
#include "cli_test_util.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#else
#include <windows.h>
#endif

using namespace robot::test;
using ::testing::HasSubstr;

namespace {

// Exec runs the real program with its standard streams on the files stdin, stdout and stderr in
// the scratch folder, then reads the last two back. Each run overwrites them, so a test may call
// Exec repeatedly but must give its own files other names.
class RobotSolveProcess : public TScratchDir {
protected:
    // Inside single quotes the shell takes each character as it stands, except the quote itself.
    // That one closes the string, adds an escaped quote and opens the string again: it's becomes
    // 'it'\''s'.
    static std::string ShellQuoted(const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    std::string ReadBack(const std::string& name) {
        std::ifstream f(Dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

#ifdef _WIN32
    static std::wstring Wide(const std::string& utf8) {
        const std::u16string s = robot::FromUtf8(utf8);
        return std::wstring(s.begin(), s.end());
    }

    // One argument quoted so that CommandLineToArgvW reads it back unchanged.
    static std::wstring WinQuoted(const std::wstring& a) {
        // An argument without blanks or quotes needs no quoting, even with backslashes in it. An
        // empty one does, or it would vanish from the command line.
        if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos)
            return a;
        std::wstring q = L"\"";
        for (std::size_t i = 0;; ++i) {
            // Backslashes are special only before a quote. A run of n is written as 2n + 1 before
            // a quote inside the argument, as 2n at the end, where the closing quote follows, and
            // unchanged elsewhere: a\"b becomes "a\\\"b", with three backslashes for one.
            std::size_t backslashes = 0;
            for (; i < a.size() && a[i] == L'\\'; ++i)
                ++backslashes;
            if (i == a.size()) {
                q.append(backslashes * 2, L'\\');
                break;
            }
            q.append(a[i] == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            q += a[i];
        }
        return q + L"\"";
    }

    // The program's path as Windows names it. A build made on Linux and run under wine knows
    // the program by its Unix path, which wine translates.
    static std::wstring ProgramPath() {
        using TToDos = wchar_t*(__cdecl*)(const char*);
        const std::string path = ROBOT_SOLVE_PATH;
        if (path.starts_with("/"))
            if (const auto toDos = reinterpret_cast<TToDos>(reinterpret_cast<void*>(
                    GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name"))))
                if (wchar_t* dos = toDos(path.c_str())) {
                    // The translated name lies in a block of the process heap, so it is copied
                    // before that block is freed.
                    std::wstring result = dos;
                    HeapFree(GetProcessHeap(), 0, dos);
                    return result;
                }
        // Also reached for a path with a leading slash when the wine function does not exist or
        // gives null.
        return Wide(path);
    }

    static HANDLE OpenStd(const std::filesystem::path& path, bool write) {
        // TRUE marks the handle as inheritable. Together with the inherit flag given to
        // CreateProcessW, this is what lets the child use it.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    TRun Exec(const std::vector<std::string>& args, const std::string& in = {}) {
        WriteFile("stdin", in);
        const std::wstring program = ProgramPath();
        std::wstring command = WinQuoted(program);
        for (const auto& a : args)
            command += L" " + WinQuoted(Wide(a));
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = OpenStd(Dir / "stdin", false);
        si.hStdOutput = OpenStd(Dir / "stdout", true);
        si.hStdError = OpenStd(Dir / "stderr", true);
        PROCESS_INFORMATION pi{};
        TRun r;
        // CreateProcessW may write into the command line, so it gets the string's own mutable
        // buffer.
        if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
            DWORD code = 0;
            // A program that hangs is ended after 60 seconds. Code 1000 is none that the tests
            // expect.
            if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0)
                TerminateProcess(pi.hProcess, 1000);
            GetExitCodeProcess(pi.hProcess, &code);
            r.Code = static_cast<int>(code);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        } else {
            ADD_FAILURE() << "cannot start " << ROBOT_SOLVE_PATH << ": error " << GetLastError();
        }
        for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
            CloseHandle(h);
        r.Out = ReadBack("stdout");
        r.Err = ReadBack("stderr");
        return r;
    }
#else
    TRun Exec(const std::vector<std::string>& args, const std::string& in = {}) {
        const std::string input = WriteFile("stdin", in);
        std::string command = ShellPrefix + ShellQuoted(ROBOT_SOLVE_PATH);
        for (const auto& a : args)
            command += " " + ShellQuoted(a);
        command += " <" + ShellQuoted(input) + " >" + ShellQuoted((Dir / "stdout").string()) +
                   " 2>" + ShellQuoted((Dir / "stderr").string());
        TRun r;
        const int status = std::system(command.c_str());
        // An exit status lies in 0..255, so a value of 1000 or more marks a command that did not
        // exit normally, as after a signal.
        r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
        r.Out = ReadBack("stdout");
        r.Err = ReadBack("stderr");
        return r;
    }
    // Put in front of the command as it stands, so it must end with its own separator. It holds
    // for each later Exec of the same test.
    std::string ShellPrefix; // shell commands before the program's, such as a "ulimit"
#endif
};

#ifndef _WIN32
TEST_F(RobotSolveProcess, SavePastTheFileSizeLimitFailsAndLeavesNoTemporaryFile) {
    const std::string file = WriteFile("t.robot.json", "old");
    // The limit applies to the shell that Exec starts and to its children, not to the test. The
    // files for stdout and stderr fall under it too, so the message must stay within 512 bytes.
    ShellPrefix = "ulimit -f 1; "; // 512 bytes; a task file is longer
    const TRun r = Exec({"--save-task", file});
    EXPECT_EQ(r.Code, 64);
    EXPECT_THAT(r.Err, HasSubstr("«" + file + "»: файл слишком велик (превышен предел"));
    EXPECT_EQ(ReadBack("t.robot.json"), "old");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"stderr", "stdin", "stdout", "t.robot.json"}));
}

TEST_F(RobotSolveProcess, FifoIsRefusedAtOnceAsTaskAndAsDestination) {
    const auto fifo = Dir / "p.robot.json";
    // Opening a pipe normally blocks until another process opens the other end, so the program has
    // to look at the file type first. A regression would hang the test here, as this Exec waits
    // without a time limit.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const char* option : {"--task", "--save-task"}) {
        const TRun r = Exec({option, fifo.string()});
        EXPECT_EQ(r.Code, 64) << option;
        EXPECT_THAT(r.Err, HasSubstr("именованный канал")) << option;
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    }
}
#endif

TEST_F(RobotSolveProcess, NoArgumentsSolveTheStartUpTask) {
    const TRun r = Exec({});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, StartUpPlain());
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(Exec({"--json"}).Out, StartUpJson());
}

TEST_F(RobotSolveProcess, ExitCodesAndStreams) {
    // Cells run column by column from a1. Left is never free in column a, so those runs end at
    // once, and only a6 is the target. At b1 the left is free, the empty loop never ends, and the
    // run stops with a6 already printed.
    TRun r = Exec({"--program", "-"}, "ПОКА СЛЕВА СВОБОДНО КОНЕЦ\r\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "a6\n");
    EXPECT_EQ(r.Err, "Ошибка: Эта программа зацикливается.\n");

    r = Exec({"--program", "-"}, "\r\n\r\nВЛЕВО\r\nКАРАМБА\r\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Ошибка: Неверная команда 'КАРАМБА'.\nстрока 4\n");

    r = Exec({"--size", "10x6"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, HasSubstr("'10x6'"));

    r = Exec({"--unknown-flag"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, HasSubstr("--unknown-flag"));

    r = Exec({"--help"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_THAT(r.Out, HasSubstr("Использование: robot-solve"));
    EXPECT_EQ(r.Err, "");
}

TEST_F(RobotSolveProcess, Windows1251FileAndCompiledList) {
    const std::string path =
        WriteFile("prog.txt", ToCp1251("ПОКА СЛЕВА СВОБОДНО\r\nВЛЕВО\r\nКОНЕЦ\r\n"));
    // Jumps name entries of this list, counted from 0: "?l 3" goes to entry 3 when the left is
    // blocked, and ">0" goes back to the condition.
    TRun r = Exec({"--compiled", "--program", path});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "?l 3\nl\n>0\n0\n");
    r = Exec({"--program", path, "--target", "a1", "--walls", "", "--size", "2x2", "--json"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"count\": 2, \"results\": [\"a1\", \"b1a1\"], "
                     "\"error\": null}\n");
    EXPECT_EQ(r.Err, "");
}

TEST_F(RobotSolveProcess, ProgramFileWithCyrillicAndBlanksInItsPath) {
    // On Windows the argument must reach the program as Unicode and open as such: neither
    // the ANSI code page nor the blank may change it.
    const auto folder = Dir / std::filesystem::path(u8"задачи 9 класса");
    std::filesystem::create_directories(folder);
    const auto file = folder / std::filesystem::path(u8"программа №1.txt");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(file, std::ios::binary) << "ПОКА СЛЕВА СВОБОДНО\nВЛЕВО\nКОНЕЦ\n";
    const auto u8 = file.u8string();
    const TRun r = Exec({"--program", std::string(u8.begin(), u8.end()), "--size", "2x2", "--walls",
                         "", "--target", "a1"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "a1\nb1a1\nПодходит клеток: 2\n");
    EXPECT_EQ(r.Err, "");
}

} // namespace
