// Message boxes, the desktop opener and the program's version information.
#include "DesktopOpener.h"
#include "FileVersion.h"
#include "MessageDlg.h"

#include <QStringList>
#include <gtest/gtest.h>

// Puts recorders in the place of the message box and the desktop opener, so the tests run without
// a window or a browser, and reads version texts. A recorder lasts as long as its scoped object,
// and nested ones must end in reverse order for the earlier handler to return.
TEST(MessageDlgTest, RecorderReplacesTheBoxAndIsRemovedAgain) {
    QStringList seen;
    {
        TScopedMessageDlg outer([&](const QString& m, TMsgDlgType) { seen << "outer:" + m; });
        {
            TScopedMessageDlg inner([&](const QString& m, TMsgDlgType t) {
                seen << QStringLiteral("inner:%1:%2").arg(m).arg(t == mtError ? "error" : "info");
            });
            // With a recorder in place the call returns mrOk at once.
            EXPECT_EQ(MessageDlg(QStringLiteral("а"), mtError), mrOk);
            MessageDlg(QStringLiteral("б"), mtInformation);
        }
        // The inner recorder has ended, so the outer one receives this message.
        MessageDlg(QStringLiteral("в"), mtInformation);
    }
    EXPECT_EQ(seen, QStringList({"inner:а:error", "inner:б:info", "outer:в"}));
    // The real box is back (not shown here: it would block).
    EXPECT_FALSE(static_cast<bool>(SetMessageDlgHandler(nullptr)));
}

TEST(DesktopOpenerTest, RecorderGetsTheAddressAndItsAnswerIsPassedOn) {
    QStringList opened;
    TScopedShellOpen recorder([&](const QString& a) {
        opened << a;
        // The answer false must come back from ShellOpen unchanged.
        return false;
    });
    EXPECT_FALSE(ShellOpen(QStringLiteral("http://example.org")));
    EXPECT_EQ(opened, QStringList({"http://example.org"}));
}

// One to four numbers are accepted and missing ones become 0, so "7" reads as 7.0.0.0. An empty
// part, a letter or a fifth number makes the whole text invalid, and its version text is then
// empty.
TEST(FileVersionTest, VersionTextsAreReadAsFourNumbers) {
    struct TCase {
        const char* Text;
        bool Valid;
        const char* Version;
    };
    for (const TCase& c : std::vector<TCase>{{"1.0.0", true, "1.0.0.0"},
                                             {"2.3.4.5", true, "2.3.4.5"},
                                             {"7", true, "7.0.0.0"},
                                             {"", false, ""},
                                             {"1.x", false, ""},
                                             {"1.2.3.4.5", false, ""},
                                             {"1..2", false, ""}}) {
        const TVersionInfo v{QString::fromLatin1(c.Text)};
        EXPECT_EQ(v.HasVersion(), c.Valid) << c.Text;
        EXPECT_EQ(v.FileVersion(), QString::fromLatin1(c.Version)) << c.Text;
    }
    EXPECT_TRUE(TVersionInfo().HasVersion()) << "the project's version is compiled in";
    // The parentheses around the array keep its commas from splitting the macro's arguments.
    EXPECT_EQ(TVersionInfo{QStringLiteral("2.3")}.FixedFileVersion(),
              (std::array<int, 4>{2, 3, 0, 0}));
}
