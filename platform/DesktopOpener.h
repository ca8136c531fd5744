#pragma once
// Opening an address (web page, mail address, file) with the program the desktop has for its
// kind. Tests put a recorder in place of the desktop so that nothing is started.
#include "ScopedValue.h"

#include <QString>
#include <functional>

using TShellOpenHandler = std::function<bool(const QString& Address)>;

// Asks the desktop to open Address; true when the desktop accepted the request.
bool ShellOpen(const QString& Address);

// Puts Handler in place of the desktop and returns the one it replaces; an empty handler
// brings the desktop back.
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler Handler);

using TScopedShellOpen = TScopedHandler<TShellOpenHandler, SetShellOpenHandler>;
