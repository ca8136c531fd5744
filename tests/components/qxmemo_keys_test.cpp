// The editor's own keys beside typing and moving: undo and redo, select all, the keys that leave
// the editor, and the right-click menu with the same commands.
#include "memo_edit_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;

class KeysTest : public MemoFixture {
protected:
    // A key by its code, a Cyrillic one too (keyClick knows only Latin keys).
    void ChordKey(Qt::Key K, Qt::KeyboardModifiers M) {
        QTest::sendKeyEvent(QTest::Click, memo, K, QString(), M);
    }
};

TEST_F(KeysTest, ChordsWorkInBothLayoutsAndGoAheadOfTheWindowsShortcuts) {
    // A window shortcut on the same keys must not take them from the editor.
    int stolen = 0;
    for (const QKeySequence& k :
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
          QKeySequence(Qt::CTRL | Qt::Key_A)}) {
        auto* s = new QShortcut(k, window.get());
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, [&] { ++stolen; });
    }
    // The Latin keys, and the Russian layout's Я and Ф in their places.
    const struct {
        Qt::Key undo, selectAll;
    } layouts[] = {{Qt::Key_Z, Qt::Key_A}, {Qt::Key(0x042F), Qt::Key(0x0424)}};
    for (const auto& l : layouts) {
        SetText({"ab", "cd"});
        PlaceCaret(2, 1);
        Type("x");
        ChordKey(l.undo, ctrl);
        EXPECT_EQ(Text(), QStringList({"ab", "cd"}));
        EXPECT_EQ(Caret(), QPoint(2, 1));
        ChordKey(l.undo, ctrl | shift);
        EXPECT_EQ(Text(), QStringList({"ab", "cdx"}));
        EXPECT_EQ(Caret(), QPoint(3, 1));

        PlaceCaret(1, 0);
        ChordKey(l.selectAll, ctrl);
        EXPECT_EQ(memo->GetSelText(), "ab\r\ncdx");
        EXPECT_EQ(Caret(), QPoint(3, 1));
        Key(Qt::Key_Left, shift); // the caret is the selection's moving end
        EXPECT_EQ(memo->GetSelText(), "ab\r\ncd");
    }
    EXPECT_EQ(stolen, 0);
}

TEST_F(KeysTest, CtrlYDeletesTheLineAndCtrlZBringsItBack) {
    SetText({"ПОКА снизу свободно", "  вниз", "КОНЕЦ ПОКА"});
    PlaceCaret(3, 1);
    Key(Qt::Key_Y, ctrl);
    EXPECT_EQ(Text(), QStringList({"ПОКА снизу свободно", "КОНЕЦ ПОКА"}));
    Key(Qt::Key_Z, ctrl);
    EXPECT_EQ(Text(), QStringList({"ПОКА снизу свободно", "  вниз", "КОНЕЦ ПОКА"}));
    EXPECT_EQ(Caret(), QPoint(3, 1));
    Key(Qt::Key_Z, ctrl); // nothing further back
    EXPECT_EQ(Text().size(), 3);
    Key(Qt::Key_Z, ctrl | shift);
    EXPECT_EQ(Text(), QStringList({"ПОКА снизу свободно", "КОНЕЦ ПОКА"}));
}

// The editor in a window with a button on each side, inside a tab widget.
class LeavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        before = new QPushButton("before");
        tabs = new QTabWidget;
        memo = new TqxCustomMemo;
        tabs->addTab(memo, "a");
        tabs->addTab(new QWidget, "b");
        after = new QPushButton("after");
        layout->addWidget(before);
        layout->addWidget(tabs);
        layout->addWidget(after);
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        memo->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(memo->hasFocus());
    }
    std::unique_ptr<QWidget> window;
    QPushButton *before = nullptr, *after = nullptr;
    QTabWidget* tabs = nullptr;
    TqxCustomMemo* memo = nullptr;
};

TEST_F(LeavingTest, CtrlTabLeavesTheEditorForwardAndBackTabStaysInIt) {
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->LinesText(), QStringList{"    "});
    QTest::keyClick(memo, Qt::Key_Tab, ctrl);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(tabs->currentIndex(), 0) << "no page switch";
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Backtab, ctrl | shift);
    EXPECT_FALSE(memo->hasFocus());
    EXPECT_EQ(tabs->currentIndex(), 0);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_PageDown, ctrl); // still the editor's: to the text's end
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(tabs->currentIndex(), 0);
}

struct MenuItem {
    QString text;
    bool enabled;
};

std::vector<MenuItem> Items(QMenu& M) {
    std::vector<MenuItem> out;
    for (QAction* a : M.actions())
        if (!a->isSeparator())
            out.push_back({a->text(), a->isEnabled()});
    return out;
}

QAction* Find(QMenu& M, const QString& Name) {
    for (QAction* a : M.actions())
        if (a->text().startsWith(Name + u'\t'))
            return a;
    return nullptr;
}

TEST_F(KeysTest, TheMenuNamesTheCommandsWithTheirKeysAndEnablesWhatCanAct) {
    QGuiApplication::clipboard()->clear();
    SetText({"abc", "def"});
    std::unique_ptr<QMenu> menu(memo->CreateContextMenu(nullptr));
    const QStringList names{
        "Отменить\tCtrl+Z", "Повторить\tCtrl+Shift+Z", "Вырезать\tCtrl+X",    "Копировать\tCtrl+C",
        "Вставить\tCtrl+V", "Удалить строку\tCtrl+Y",  "Выделить всё\tCtrl+A"};
    std::vector<MenuItem> items = Items(*menu);
    ASSERT_EQ(items.size(), 7u);
    const bool fresh[] = {false, false, false, false, false, true, true};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(items[i].text, names[i]);
        EXPECT_EQ(items[i].enabled, fresh[i]) << names[i].toStdString();
    }

    // With an edit to undo, a selection and text on the clipboard, all of them act.
    Type("x");
    Select(0, 0, 2, 1);
    QGuiApplication::clipboard()->setText("q");
    menu.reset(memo->CreateContextMenu(nullptr));
    for (const MenuItem& i : Items(*menu))
        EXPECT_EQ(i.enabled, !i.text.startsWith("Повторить")) << i.text.toStdString();
    // A read-only editor offers only copying and selecting.
    memo->SetReadOnly(true);
    menu.reset(memo->CreateContextMenu(nullptr));
    for (const MenuItem& i : Items(*menu))
        EXPECT_EQ(i.enabled, i.text.startsWith("Копировать") || i.text.startsWith("Выделить"))
            << i.text.toStdString();
}

TEST_F(KeysTest, TheMenuRunsTheCommands) {
    SetText({"abc", "def"});
    PlaceCaret(1, 1);
    auto run = [&](const QString& Name) {
        std::unique_ptr<QMenu> menu(memo->CreateContextMenu(nullptr));
        QAction* a = Find(*menu, Name);
        ASSERT_NE(a, nullptr) << Name.toStdString();
        a->trigger();
    };
    run("Удалить строку");
    EXPECT_EQ(Text(), QStringList{"abc"});
    run("Отменить");
    EXPECT_EQ(Text(), QStringList({"abc", "def"}));
    run("Повторить");
    EXPECT_EQ(Text(), QStringList{"abc"});
    run("Выделить всё");
    run("Копировать");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
    run("Вырезать");
    EXPECT_EQ(Text(), QStringList{""});
    run("Вставить");
    run("Вставить");
    EXPECT_EQ(Text(), QStringList{"abcabc"});

    // The right button pops the menu up without waiting for it.
    QContextMenuEvent e(QContextMenuEvent::Mouse, At(1, 0), memo->mapToGlobal(At(1, 0)));
    QApplication::sendEvent(memo, &e);
    auto* shown = memo->findChild<QMenu*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    shown->close();
}
} // namespace
