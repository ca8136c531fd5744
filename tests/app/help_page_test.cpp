// The help page: shipped beside the program, opened in the browser by F1's window "Клавиши"
// and by the link at the bottom right, and naming every key of the window's key table.
#include "HelpPage.h"
#include "KeyTable.h"
#include "window_fixture.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QUrl>

namespace {

// Runs the window tests with HelpPageFolder pointing at the help folder beside the test
// executable. Page() reads the file through HelpPageFile(), the same function the expected URL is
// built from, so the text checked and the address opened belong to one page.
class HelpPageTest : public WindowTest {
protected:
    void SetUp() override {
        // The copy beside the test program, where the window program has its own.
        HelpPageFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/help");
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        // Cleared after the base teardown, so the test folder does not carry over into later tests
        // of the same process.
        HelpPageFolder.clear();
    }
    QString Page() {
        QFile f(HelpPageFile());
        // EXPECT, since ASSERT needs a function returning void. If the file does not open, the
        // text is empty and the caller's checks fail too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << HelpPageFile().toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(HelpPageTest, ThePageNamesEveryKeyOfTheWindowsTable) {
    const QString page = Page();
    EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"ru\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("example"))) << "no placeholder address";
    for (const TKeyTable::TListed& k : F().Keys.Listing()) {
        // The key must stand in its kbd markup, so F9 in running text alone would not count. The
        // name is looked for anywhere on the page, not necessarily in the same row.
        const QString row = QStringLiteral("<kbd>%1</kbd>").arg(k.Keys);
        EXPECT_TRUE(page.contains(row) && page.contains(k.Name))
            << "app/help/ege-robot-help.html lists no key " << k.Keys.toStdString() << " ("
            << k.Name.toStdString() << "): add it to the page's table of keys";
    }
}

TEST_F(HelpPageTest, F1sWindowAndTheLinkOpenThePageInTheBrowser) {
    const QString url = QUrl::fromLocalFile(HelpPageFile()).toString();
    ASSERT_TRUE(url.endsWith(QStringLiteral("/help/ege-robot-help.html"))) << url.toStdString();

    F().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    QTest::keyClick(F().ProgramEditor, Qt::Key_F1);
    QDialog* keys = F().Keys.HelpWindow();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->windowTitle(), QStringLiteral("Клавиши"));
    auto* more = keys->findChild<QLabel*>(QStringLiteral("MoreHelpLink"));
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->text().contains(QStringLiteral("Подробная справка")));
    // Emitting the signal stands in for a click, so the link's position inside the label does not
    // matter. The argument is just "help", yet the full file URL is expected in Opened.
    emit more->linkActivated(QStringLiteral("help"));
    EXPECT_EQ(Opened, std::vector<QString>{url});

    EXPECT_EQ(F().HomeLink->Caption(), QStringLiteral("Справка"));
    QTest::mouseClick(F().HomeLink, Qt::LeftButton);
    // Opened accumulates, so the second URL is the one from the link at the bottom right.
    EXPECT_EQ(Opened, (std::vector<QString>{url, url}));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(HelpPageTest, AMissingPageOrARefusingDesktopIsSaid) {
    const QString folder = HelpPageFolder;
    HelpPageFolder = QStringLiteral("/nonexistent");
    EXPECT_FALSE(OpenHelpPage());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Msg.startsWith(QStringLiteral("Справка не найдена")));
    EXPECT_TRUE(Opened.empty());
    // The real folder is put back first, so the second failure can come from the refusing opener
    // and not from a missing page.
    HelpPageFolder = folder;
    Boxes.clear();
    const TScopedShellOpen refuse([](const QString&) { return false; });
    EXPECT_FALSE(OpenHelpPage());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Msg.startsWith(QStringLiteral("Не удалось открыть справку")));
}

} // namespace
