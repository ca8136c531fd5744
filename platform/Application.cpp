/*
 * Passes each Qt event through a catch-all, then finds the message for a caught exception by
 * rethrowing it and matching its type.
 */
#include "Application.h"

#include "EAbort.h"
#include "Fonts.h"
#include "MessageDlg.h"

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    LoadShippedFonts();
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowException(std::current_exception());
    }
    // Reached only after an exception; Qt sees the event as not handled.
    return false;
}

void ShowException(std::exception_ptr Error) noexcept {
    // Rethrowing a null pointer is undefined behaviour.
    if (!Error)
        return;
    // An exception thrown inside an inner handler lands here; leaving a noexcept function would
    // terminate the program.
    try {
        try {
            std::rethrow_exception(Error);
        } catch (const EAbort&) {
            // Silent by design.
        } catch (const std::exception& e) {
            MessageDlg(QString::fromUtf8(e.what()), mtError);
        } catch (...) {
            MessageDlg(QStringLiteral("Неизвестная ошибка."), mtError);
        }
    } catch (...) {
        // The box itself failed: there is nobody left to tell.
    }
}
