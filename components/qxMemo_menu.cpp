// The right-click menu: the editing commands with their keys, for a pupil who looks for them
// with the mouse.
#include "Clipboard.h"
#include "qxMemo.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

// Builds the right-click menu and shows it at the pointer. CreateContextMenu decides which items
// are enabled from the read-only flag, selection, undo state and clipboard as they are at that
// moment, so contextMenuEvent builds a new menu for each request.
QMenu* TqxCustomMemo::CreateContextMenu(QWidget* Parent) {
    auto* menu = new QMenu(Parent);
    QString clip;
    const bool editable = !FReadOnly;
    const bool selected = !SelectionEmpty();
    // Each item runs its command as its key would, the caret hidden meanwhile.
    auto add = [&](const QString& Text, const QString& Keys, bool Enabled, auto Command) {
        // Qt shows what follows the tab as the key column; it registers no shortcut, so the keys
        // still go through keyPressEvent.
        QAction* a = menu->addAction(Text + u'\t' + Keys);
        a->setEnabled(Enabled);
        // Command is captured by value because it runs after this function has returned; with this
        // as context, the connection ends with the control.
        QObject::connect(a, &QAction::triggered, this, [this, Command] {
            UpdateCaret(false);
            Command();
            UpdateCaret(true);
        });
        return a;
    };
    add(QStringLiteral("Отменить"), QStringLiteral("Ctrl+Z"), editable && CanUndo(),
        [this] { Undo(); });
    add(QStringLiteral("Повторить"), QStringLiteral("Ctrl+Shift+Z"), editable && CanRedo(),
        [this] { Redo(); });
    menu->addSeparator();
    add(QStringLiteral("Вырезать"), QStringLiteral("Ctrl+X"), editable && selected,
        [this] { CutToClipboard(); });
    add(QStringLiteral("Копировать"), QStringLiteral("Ctrl+C"), selected,
        [this] { CopyToClipboard(); });
    // The clipboard text read here only decides the enabled state; PasteFromClipboard reads it
    // again.
    add(QStringLiteral("Вставить"), QStringLiteral("Ctrl+V"),
        editable && ClipboardGetText(clip) && !clip.isEmpty(), [this] { PasteFromClipboard(); });
    add(QStringLiteral("Удалить строку"), QStringLiteral("Ctrl+Y"), editable,
        [this] { DeleteLine(-1, -1, -1, -1, -1, true); });
    menu->addSeparator();
    add(QStringLiteral("Выделить всё"), QStringLiteral("Ctrl+A"), true, [this] { SelectAll(); });
    return menu;
}

void TqxCustomMemo::contextMenuEvent(QContextMenuEvent* e) {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QMenu* menu = CreateContextMenu(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}
