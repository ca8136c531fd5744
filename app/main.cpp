// The window program: the application object is the default exception handler; the main window
// runs until it is closed.
#include "Application.h"
#include "MessageDlg.h"
#include "Practice.h"
#include "TaskFiles.h"
#include "Translations.h"
#include "Unit1.h"
#include "Worksheet.h"
#include "robot_file_io.h"

#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const char* const NoDisplayText =
    "ege-robot: не удаётся открыть окно: программе нужен графический сеанс (рабочий стол; "
    "переменная DISPLAY или WAYLAND_DISPLAY). Лист заданий (--sheet) печатается и без него.\n";

[[noreturn]] void NoDisplay() {
    std::fputs(NoDisplayText, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// While the application object starts: the platform's failure to reach a display ends the
// program with the Russian sentence above (exit 1) instead of Qt's English one and an abort;
// the platform's warnings on the way say the same in English and are left out.
QtMessageHandler QtHandler = nullptr;
void StartUpMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type == QtFatalMsg)
        NoDisplay();
    if (Context.category && std::strncmp(Context.category, "qt.qpa", 6) == 0)
        return;
    QtHandler(Type, Context, Message);
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
bool Unset(const char* Name) {
    const char* v = std::getenv(Name);
    return !v || !*v;
}
#endif
} // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A save past the file-size limit then fails with a message instead of killing the window.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Ctrl+C, SIGTERM or the end of the session while a file is written: its temporary goes
    // first.
    robot::InstallInterruptCleanup();
    // "ege-robot --help" prints the options and opens no window.
    if (argc > 1 && IsHelpCommand({QString::fromLocal8Bit(argv[1])})) {
        const QByteArray help = (CommandLineHelp() +
                                 QStringLiteral("\nТренировка (окно прячет ответ, ученик считает "
                                                "сам, окно проверяет):\n") +
                                 TPractice::OptionsHelp())
                                    .toUtf8();
        std::fwrite(help.data(), 1, static_cast<std::size_t>(help.size()), stdout);
        return 0;
    }
    // "ege-robot --sheet FILE... --pdf OUT.pdf" prints a worksheet and shows no window.
    if (argc > 1 && IsSheetCommand({QString::fromLocal8Bit(argv[1])}))
        return SheetMain(argc, argv);
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    if (Unset("QT_QPA_PLATFORM") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY"))
        NoDisplay();
#endif
    QtHandler = qInstallMessageHandler(StartUpMessage);
    TApplication app(argc, argv);
    qInstallMessageHandler(QtHandler);
    InstallQtTranslations(app);
#ifdef ROBOT_APP_ID
    // Lets the desktop match the window with its menu entry and icon (on Wayland too).
    TApplication::setDesktopFileName(QStringLiteral(ROBOT_APP_ID));
#endif
    try {
        TMainForm form;
        form.show();
        // "--practice ..." begins a practice series; otherwise a task file named opens.
        if (!form.Practice->StartFromArguments(TApplication::arguments()))
            form.TaskFiles->OpenFromCommandLine(TApplication::arguments());
        return app.exec();
    } catch (...) {
        ShowException(std::current_exception());
        return 1;
    }
}
