// Settings of a test program: every setting a test writes (QSettings, the file dialogs' own)
// goes to a folder of this process, removed at its end, never to the user's. Call before the
// QApplication is made.
#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

inline void KeepSettingsInATestFolder() {
    static QTemporaryDir folder;
    const QByteArray path = folder.path().toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", path);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}
