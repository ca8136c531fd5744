/*
 * Tries Qt's own translations folder first, then the one beside the program; the first catalogue
 * that loads is installed and ends the search.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallQtTranslations(QCoreApplication& App) {
    auto* translator = new QTranslator(&App);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))})
        if (translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            App.installTranslator(translator);
            return translator;
        }
    // Without this, App as parent would keep the empty translator until its own destruction.
    delete translator;
    return nullptr;
}
