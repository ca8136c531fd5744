/*
 * Passes an address to the installed handler, or to QDesktopServices when there is none.
 */
#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

TShellOpenHandler& Handler() {
    static TShellOpenHandler handler;
    return handler;
}

} // namespace

bool ShellOpen(const QString& Address) {
    // The copy keeps the running handler alive even if it calls SetShellOpenHandler.
    const TShellOpenHandler handler = Handler();
    if (handler)
        return handler(Address);
    const QUrl url(Address, QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

TShellOpenHandler SetShellOpenHandler(TShellOpenHandler NewHandler) {
    TShellOpenHandler previous = std::move(Handler());
    Handler() = std::move(NewHandler);
    return previous;
}
