// The window's key table: every key of the window in one place, listed by F1, taken ahead of
// the control that has the focus, and left alone where its conditions do not hold.
#include "KeyTable.h"
#include "window_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>

namespace {

TEST_F(WindowTest, F1ListsEveryKeyOfTheWindowWithoutBlocking) {
    QTest::keyClick(F().ProgramEditor, Qt::Key_F1);
    QDialog* help = F().Keys.HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Клавиши"));
    auto* list = help->findChild<QTableWidget*>();
    ASSERT_NE(list, nullptr);
    QStringList keys;
    for (int row = 0; row < list->rowCount(); ++row) {
        keys << list->item(row, 0)->text();
        EXPECT_FALSE(list->item(row, 1)->text().isEmpty()) << row;
    }
    for (const char* k : {"F1", "F9", "Ctrl+Shift+V", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+R",
                          "F8", "Esc", "Space"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(k))) << k;
    EXPECT_EQ(list->rowCount(), static_cast<int>(F().Keys.Actions().size()));
    EXPECT_EQ(F().ProgramEditor->LinesText(), ToQStringList(robot::DefaultProgram2013()))
        << "the editor never saw the key";
}

TEST(KeyTable, ConditionsAndControlsDecideWhoseKeyItIs) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    TKeyTable keys(window);
    int runs = 0;
    bool on = false;
    keys.Add(
        QStringLiteral("пробел"), {QKeySequence(Qt::Key_Space)}, [&] { ++runs; }, 0, field,
        [&] { return on; });
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(runs, 0) << "the condition does not hold";
    EXPECT_EQ(field->text(), QStringLiteral(" ")) << "so the control has the key";
    on = true;
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(field->text(), QStringLiteral(" "));
    QTest::keyClick(other, Qt::Key_Space);
    EXPECT_EQ(runs, 1) << "only on its control";

    // A held key acts once unless it repeats; with modifiers only when it allows them.
    keys.Add(QStringLiteral("F7"), {QKeySequence(Qt::Key_F7)}, [&] { ++runs; });
    QKeyEvent held(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(other, &held);
    QTest::keyClick(other, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(runs, 1);

    // Keys of another window are not the table's.
    QWidget dialog;
    auto* elsewhere = new QLineEdit(&dialog);
    QTest::keyClick(elsewhere, Qt::Key_F7);
    EXPECT_EQ(runs, 1);
}

} // namespace
