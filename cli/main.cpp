// robot-solve: the command-line solver. Adapts the process's arguments and standard streams to
// RunRobotSolve; on Windows the arguments are taken as UTF-16 and the streams made binary, so
// that every byte is read and written exactly as on other systems, and a console is read and
// written as UTF-16 (console_io.h).
#include "console_io.h"
#include "robot_cli.h"
#include "robot_file_io.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h must come first.
#include <shellapi.h>
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args;
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int wargc = 0;
    if (wchar_t** wargv = CommandLineToArgvW(GetCommandLineW(), &wargc)) {
        for (int i = 1; i < wargc; ++i)
            args.push_back(robot::ToUtf8(std::u16string_view(
                reinterpret_cast<const char16_t*>(wargv[i]), std::wcslen(wargv[i]))));
        LocalFree(wargv);
    } else {
        args.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
#else
    args.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
#ifdef SIGXFSZ
    // A write past the file-size limit then fails with a message (and no temporary file left)
    // instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Ctrl+C, SIGTERM or a closed terminal while a file is written: the temporaries go first.
    robot::InstallInterruptCleanup();
    std::ios::sync_with_stdio(true);
    robot::cli::TStdStreams streams;
    return robot::cli::RunRobotSolve(args, streams.In(), streams.Out(), streams.Err(),
                                     robot::cli::StdErrIsTerminal());
}
