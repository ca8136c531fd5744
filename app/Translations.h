#pragma once
// Qt's own texts (file dialogs, their questions, standard buttons) in Russian, as the rest of
// the window: Qt's translations of qtbase, from Debian's qt6-translations-l10n.
class QCoreApplication;
class QTranslator;

// Loads qtbase_ru from Qt's translations folder (or a "translations" folder beside the program)
// and installs it in App, which owns it. Returns it, or null when no translation was found: Qt's
// texts then stay English.
QTranslator* InstallQtTranslations(QCoreApplication& App);
