/*
 * Turns the key events of one window into actions. The filter narrows the application's events to
 * that window, Match walks the entries in the order they were added, and the chosen entry's
 * QAction is triggered, which runs its work through Guarded. Shortcuts and the enabled state are
 * read from the QAction at each key, so a change made there takes effect at once. The same entries
 * feed the listing.
 */
#include "KeyTable.h"

#include "Application.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TKeyTable::TKeyTable(QWidget& Window) : FWindow(Window) {
    qApp->installEventFilter(this);
    Add(QStringLiteral("Клавиши: этот список"), {QKeySequence(Qt::Key_F1)}, [this] { ShowHelp(); });
}

TKeyTable::~TKeyTable() {
    qApp->removeEventFilter(this);
    // The dialog is a child of the window, not of the table. If the window deleted it first, the
    // QPointer is null and the delete does nothing.
    delete FHelp;
}

QAction* TKeyTable::Add(const QString& Name, const QList<QKeySequence>& Keys,
                        std::function<void()> Run, unsigned Flags, QWidget* Only,
                        std::function<bool()> When) {
    auto* action = new QAction(Name, this);
    action->setShortcuts(Keys);
    action->setAutoRepeat((Flags & kfRepeats) != 0);
    connect(action, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
    FEntries.push_back({action, Flags, Only, std::move(When)});
    return action;
}

std::vector<TKeyTable::TListed> TKeyTable::Listing() const {
    std::vector<TListed> listed;
    for (const TEntry& e : FEntries)
        listed.push_back(
            {e.Action->shortcut().toString(QKeySequence::NativeText), e.Action->text()});
    return listed;
}

QList<QAction*> TKeyTable::Actions() const {
    QList<QAction*> actions;
    for (const TEntry& e : FEntries)
        actions << e.Action;
    return actions;
}

const TKeyTable::TEntry* TKeyTable::Match(const QKeyEvent& Key, QObject* Watched,
                                          bool Release) const {
    // Other modifiers are dropped, above all the keypad one: Enter on the keypad arrives with it
    // and would not equal a plain Key_Enter.
    const Qt::KeyboardModifiers mods = Key.modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                          Qt::ShiftModifier | Qt::MetaModifier);
    const QKeyCombination pressed(mods, static_cast<Qt::Key>(Key.key()));
    for (const TEntry& e : FEntries) {
        // A press finds only entries without kfOnRelease, a release only those with it.
        if (((e.Flags & kfOnRelease) != 0) != Release || !e.Action->isEnabled())
            continue;
        if (e.Only && Watched != e.Only)
            continue;
        for (const QKeySequence& k : e.Action->shortcuts())
            if (k.count() == 1 &&
                (k[0] == pressed || ((e.Flags & kfAnyModifiers) && k[0].key() == pressed.key()))) {
                // Asked last, once the key fits. The break leaves only the loop over this entry's
                // sequences, so a later entry with the same key still gets its turn.
                if (e.When && !e.When())
                    break;
                return &e;
            }
    }
    return nullptr;
}

bool TKeyTable::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type type = Event->type();
    // Qt also sends keys through the filter for the QWindow, which is no widget, so the type is
    // checked before the cast.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !Watched->isWidgetType() ||
        static_cast<QWidget*>(Watched)->window() != &FWindow)
        return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    const TEntry* entry = Match(*key, Watched, type == QEvent::KeyRelease);
    if (!entry)
        return false;
    if (key->isAutoRepeat() && !(entry->Flags & kfRepeats))
        return true; // a held key acts once
    // The entry points into FEntries, which may move if the key's work calls Add, so it must not
    // be read after this.
    entry->Action->trigger();
    return true;
}

void TKeyTable::ShowHelp() {
    if (!FHelp) {
        FHelp = new QDialog(&FWindow);
        FHelp->setWindowTitle(QStringLiteral("Клавиши"));
        auto* table = new QTableWidget(0, 2, FHelp);
        table->setObjectName(QStringLiteral("KeyList"));
        table->setHorizontalHeaderLabels({QStringLiteral("Клавиша"), QStringLiteral("Действие")});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setFocusPolicy(Qt::NoFocus);
        table->horizontalHeader()->setStretchLastSection(true);
        auto* layout = new QVBoxLayout(FHelp);
        layout->addWidget(table);
        auto* more = new QLabel(QStringLiteral("<a href=\"help\">Подробная справка</a>"), FHelp);
        more->setObjectName(QStringLiteral("MoreHelpLink"));
        more->setToolTip(QStringLiteral("Справка о программе в браузере"));
        more->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // OnMoreHelp is read at the click, so it may be set after the window is built.
        connect(more, &QLabel::linkActivated, this, [this] {
            if (OnMoreHelp)
                Guarded(OnMoreHelp);
        });
        layout->addWidget(more, 0, Qt::AlignRight);
    }
    // Filled afresh, with every key added since it was last shown.
    auto* table = FHelp->findChild<QTableWidget*>(QStringLiteral("KeyList"));
    const std::vector<TListed> listed = Listing();
    table->setRowCount(static_cast<int>(listed.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(listed[static_cast<std::size_t>(row)].Keys));
        table->setItem(row, 1, new QTableWidgetItem(listed[static_cast<std::size_t>(row)].Name));
    }
    table->resizeColumnsToContents();
    // A header 500 pixels long gives a width of 540, one of 380 stays at 460; ten rows of 30
    // pixels give a height of 95 + 30 * 11 = 425.
    FHelp->resize(std::max(460, table->horizontalHeader()->length() + 40),
                  95 + table->verticalHeader()->defaultSectionSize() * (table->rowCount() + 1));
    FHelp->show();
    FHelp->raise();
    FHelp->activateWindow();
}
