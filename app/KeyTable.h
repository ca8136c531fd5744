#pragma once
// TKeyTable: every key of the window, in one place. A key is a QAction with its Russian name
// and its key sequences (the first is the one shown); a feature adds its keys with one call
// of Add, and F1 opens the window "Клавиши" that lists them all, from this table.
//
// The table takes its keys itself, through one filter on the application that sees each key
// of the window's controls before the control does: so a key of the table works wherever the
// focus is in the window, the program editor included, and never reaches the control. Keys
// of other windows (the program's dialogs) are left alone. The QActions are not added to any
// widget, so Qt's own shortcut handling never takes a key a second time.
#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

class TKeyTable : public QObject {
public:
    // How a key acts, as flags.
    enum TKeyFlag : unsigned {
        kfOnRelease = 1u << 0,    // when the key is released, not when it is pressed
        kfRepeats = 1u << 1,      // again on each repetition of a held key (else it is taken)
        kfAnyModifiers = 1u << 2, // also with Shift, Ctrl or Alt held
    };

    explicit TKeyTable(QWidget& Window);
    ~TKeyTable() override;
    TKeyTable(const TKeyTable&) = delete;
    TKeyTable& operator=(const TKeyTable&) = delete;

    // Adds a key. Run is called guarded (Application.h). The key is the table's only on the
    // control Only (Space on the field), when given, and only while When holds, when given;
    // otherwise it goes on to the control. The action belongs to the table.
    QAction* Add(const QString& Name, const QList<QKeySequence>& Keys, std::function<void()> Run,
                 unsigned Flags = 0, QWidget* Only = nullptr, std::function<bool()> When = {});

    // Every key in the order added: its first key sequence as text and its name.
    struct TListed {
        QString Keys, Name;
    };
    std::vector<TListed> Listing() const;
    QList<QAction*> Actions() const;

    // The window "Клавиши" (F1): the listing, shown without blocking; the same window again
    // when it is open.
    void ShowHelp();
    QDialog* HelpWindow() const { return FHelp; }
    // Under the listing, the link «Подробная справка» runs this (when set): the help page.
    std::function<void()> OnMoreHelp;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TEntry {
        QAction* Action; // triggered runs the key's work
        unsigned Flags;
        QWidget* Only;
        std::function<bool()> When;
    };
    const TEntry* Match(const QKeyEvent& Key, QObject* Watched, bool Release) const;

    QWidget& FWindow;
    std::vector<TEntry> FEntries;
    QPointer<QDialog> FHelp;
};
