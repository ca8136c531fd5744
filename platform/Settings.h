#pragma once
// The program's settings (the folder last used, the step run's speed, …), one store for every
// part of the window: the user's native store under the name "ege-robot". Opened only when a
// setting is read or written.
#include <QSettings>

QSettings ProgramSettings();
