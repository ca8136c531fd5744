/*
 * On Windows, registers the shipped font files first and then maps missing faces to their twins;
 * elsewhere it loads nothing.
 */
#include "Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

QString ShippedFontsDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

int LoadShippedFonts() {
#ifdef Q_OS_WIN
    int loaded = 0;
    const QDir dir(ShippedFontsDir());
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    // A file that Qt cannot load returns -1 and is left out of the count.
    for (const QString& name : files)
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0)
            ++loaded;
    // Read after registration, so a face that came with the shipped files counts as present and
    // gets no substitute.
    const QStringList families = QFontDatabase::families();
    for (const TFontTwin& t : FontTwins) {
        const QString face = QString::fromLatin1(t.Face);
        if (!families.contains(face, Qt::CaseInsensitive))
            QFont::insertSubstitution(face, QString::fromLatin1(t.Twin));
    }
    return loaded;
#else
    return 0;
#endif
}
