/*
 * Finds the help page on disk and hands it to the desktop, with a message box for either failure;
 * the file is looked up anew at each click, so a page put in place while the program runs is
 * found.
 */
#include "HelpPage.h"

#include "DesktopOpener.h"
#include "MessageDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString HelpPageFolder;

QString HelpPageFile() {
    const QDir app(QCoreApplication::applicationDirPath());
    QStringList folders;
    if (!HelpPageFolder.isEmpty())
        folders << HelpPageFolder;
    else
        folders << app.filePath(QStringLiteral("help"))
                << app.filePath(QStringLiteral("../share/ege-robot"));
    // The first folder holding the page as a file wins. cleanPath folds the dots: from /usr/bin,
    // ../share/ege-robot comes out as /usr/share/ege-robot.
    for (const QString& folder : folders) {
        const QFileInfo page(QDir(folder).filePath(QLatin1String(HelpPageName)));
        if (page.isFile())
            return QDir::cleanPath(page.absoluteFilePath());
    }
    return QString();
}

bool OpenHelpPage() {
    const QString file = HelpPageFile();
    if (file.isEmpty()) {
        MessageDlg(QStringLiteral("Справка не найдена: файла %1 нет рядом с программой. "
                                  "Установите программу заново.")
                       .arg(QLatin1String(HelpPageName)),
                   mtError);
        return false;
    }
    if (ShellOpen(QUrl::fromLocalFile(file).toString()))
        return true;
    MessageDlg(QStringLiteral("Не удалось открыть справку в браузере. Откройте файл сами: %1")
                   .arg(QDir::toNativeSeparators(file)),
               mtError);
    return false;
}

void THelpLink::Click() {
    if (!isEnabled())
        return;
    // OnClick runs before the opening and does not replace it.
    if (OnClick)
        OnClick();
    OpenHelpPage();
}
