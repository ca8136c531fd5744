// The link label: its look, the address it opens and the disabled case.
#include "DesktopOpener.h"
#include "qxURLLabel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Recorder stands in for the desktop while a test runs, so the addresses a label opens land in
// Opened. It is declared after Opened and so destroyed first, which keeps the list alive as long
// as the lambda can write to it. Window is the label's parent and deletes it.
class URLLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Label = new TqxURLLabel(&Window);
        Label->SetCaption(QStringLiteral("example.org"));
        Window.resize(300, 100);
        Window.show();
        // A fatal failure here skips the test body, so no click is sent to a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    QWidget Window;
    TqxURLLabel* Label = nullptr;
    QStringList Opened;
    TScopedShellOpen Recorder{[this](const QString& a) {
        Opened << a;
        return true;
    }};
};

TEST_F(URLLabelTest, LooksLikeALink) {
    // A label of its own, because SetUp has already changed the fixture's one.
    TqxURLLabel fresh;
    EXPECT_EQ(fresh.Protocol, ipWWW);
    EXPECT_EQ(fresh.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(fresh.palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(fresh.font().underline());
    EXPECT_FALSE(fresh.font().bold());
    EXPECT_FALSE(fresh.font().italic());
    EXPECT_FALSE(fresh.font().strikeOut());
    EXPECT_EQ(ProtocolPrefixes[ipMail], std::string_view("mailto:"));
    EXPECT_EQ(ProtocolPrefixes[ipFTP], std::string_view("ftp://"));
    EXPECT_EQ(ProtocolPrefixes[ipFILE], std::string_view("file:"));
}

TEST_F(URLLabelTest, AddressGetsThePrefixUnlessItBeginsWithItExactly) {
    struct TCase {
        TInternetProtocol Protocol;
        const char* Caption;
        const char* Address;
    };
    for (const TCase& c :
         std::vector<TCase>{{ipWWW, "http://example.org", "http://example.org"},
                            {ipWWW, "example.org", "http://example.org"},
                            {ipWWW, "HTTP://example.org", "http://HTTP://example.org"},
                            {ipMail, "pupil@example.org", "mailto:pupil@example.org"},
                            {ipFTP, "ftp://files.example.org", "ftp://files.example.org"},
                            {ipFILE, "/tmp/readme.txt", "file:/tmp/readme.txt"}}) {
        Label->Protocol = c.Protocol;
        Label->SetCaption(QString::fromLatin1(c.Caption));
        EXPECT_EQ(Label->Address(), QString::fromLatin1(c.Address)) << c.Caption;
    }
}

TEST_F(URLLabelTest, ClickRunsTheClickEventThenOpensTheAddress) {
    QStringList order;
    Label->OnClick = [&] { order << "click"; };
    // Takes over from the fixture's Recorder, and its false plays an open that failed.
    TScopedShellOpen recorder([&](const QString& a) {
        order << a;
        return false;
    });
    QTest::mouseClick(Label, Qt::LeftButton);
    EXPECT_EQ(order, QStringList({"click", "http://example.org"}));
    EXPECT_EQ(Label->Caption(), QStringLiteral("example.org")) << "a failed open changes nothing";
}

TEST_F(URLLabelTest, DisabledLabelIgnoresClicksAndItsClickEvent) {
    int clicks = 0;
    Label->OnClick = [&] { ++clicks; };
    Label->setEnabled(false);
    QTest::mouseClick(Label, Qt::LeftButton);
    // Calling Click directly bypasses Qt's own dropping of mouse events for disabled widgets, so
    // the label itself must check.
    Label->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Opened.empty());
}

TEST_F(URLLabelTest, AutoSizeFitsTheCaption) {
    Label->SetCaption(QStringLiteral("a much longer address.example.org"));
    // No layout is involved; SetCaption alone must have resized the label.
    EXPECT_EQ(Label->width(), Label->sizeHint().width());
}

} // namespace
