/*
 * Gives each caller its own QSettings on the user's native store.
 */
#include "Settings.h"

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ege-robot"),
                     QStringLiteral("ege-robot"));
}
