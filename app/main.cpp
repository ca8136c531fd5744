// The window program: the application object is the default exception handler; the main window
// runs until it is closed.
#include "Application.h"
#include "MessageDlg.h"
#include "TaskFiles.h"
#include "Translations.h"
#include "Unit1.h"
#include "Worksheet.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A save past the file-size limit then fails with a message instead of killing the window.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // "ege-robot --help" prints the options and opens no window.
    if (argc > 1 && IsHelpCommand({QString::fromLocal8Bit(argv[1])})) {
        const QByteArray help = CommandLineHelp().toUtf8();
        std::fwrite(help.data(), 1, static_cast<std::size_t>(help.size()), stdout);
        return 0;
    }
    // "ege-robot --sheet FILE... --pdf OUT.pdf" prints a worksheet and shows no window.
    if (argc > 1 && IsSheetCommand({QString::fromLocal8Bit(argv[1])}))
        return SheetMain(argc, argv);
    TApplication app(argc, argv);
    InstallQtTranslations(app);
#ifdef ROBOT_APP_ID
    // Lets the desktop match the window with its menu entry and icon (on Wayland too).
    TApplication::setDesktopFileName(QStringLiteral(ROBOT_APP_ID));
#endif
    try {
        TMainForm form;
        form.show();
        form.TaskFiles->OpenFromCommandLine(TApplication::arguments());
        return app.exec();
    } catch (...) {
        ShowException(std::current_exception());
        return 1;
    }
}
