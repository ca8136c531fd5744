#pragma once
// The application object. It is the program's default exception handler: an exception that
// leaves an event handler is caught here, its message is shown in an error box (the silent
// abort, EAbort, shows nothing), and the event loop goes on. Nothing escapes into Qt.
#include <QApplication>
#include <exception>
#include <utility>

class TApplication : public QApplication {
public:
    TApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};

// Shows the exception as the default handler does. Safe to call from any catch block, with or
// without a TApplication; never throws.
void ShowException(std::exception_ptr Error) noexcept;

// Runs Handler and hands any exception it raises to ShowException, so that a handler connected
// to a Qt signal never lets an exception unwind through Qt.
template <class F> void Guarded(F&& Handler) noexcept {
    try {
        std::forward<F>(Handler)();
    } catch (...) {
        ShowException(std::current_exception());
    }
}
