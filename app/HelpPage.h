#pragma once
// The help page shipped with the program: a Russian HTML page installed beside it (Linux:
// share/ege-robot/ of the prefix; Windows and the build folder: help/ beside the executable),
// opened in the system's browser through the desktop opener (DesktopOpener.h).
#include "qxURLLabel.h"

#include <QString>

inline constexpr const char* HelpPageName = "ege-robot-help.html";

// The installed page's file, or an empty string when none is there. Tests name the only folder
// to look in with HelpPageFolder.
QString HelpPageFile();
extern QString HelpPageFolder;

// Opens the page; when it is missing or the desktop refuses it, says so in a message box.
// True when the desktop took it.
bool OpenHelpPage();

// The link at the bottom right of the window: a click opens the help page.
class THelpLink : public TqxURLLabel {
public:
    using TqxURLLabel::TqxURLLabel;
    void Click() override;
};
