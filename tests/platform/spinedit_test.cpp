// The field-size spin edit: steps, typing, and correction when the focus leaves.
#include "SpinEdit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window.resize(200, 100);
        Spin = new TRxSpinEdit(&Window);
        Spin->SetMinValue(2);
        Spin->SetMaxValue(9);
        Spin->SetValue(6);
        Other = new QLineEdit(&Window);
        Other->move(0, 50);
        Spin->OnChange = [this] { Changes.push_back(Spin->Text()); };
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    QStringList Changes; // outlives the window, which may still raise a change on its way out
    QWidget Window;
    TRxSpinEdit* Spin = nullptr;
    QLineEdit* Other = nullptr;
};

TEST_F(SpinEditTest, StepsByOneWithinTheRange) {
    Spin->stepBy(1);
    Spin->stepBy(1);
    Spin->stepBy(1);
    Spin->stepBy(1);
    EXPECT_EQ(Spin->Value(), 9);
    EXPECT_EQ(Changes, QStringList({"7", "8", "9"}));
    Changes.clear();
    QTest::keyClick(Spin, Qt::Key_Down);
    EXPECT_EQ(Spin->Value(), 8);
    EXPECT_EQ(Changes, QStringList({"8"}));
    for (int i = 0; i < 10; ++i)
        Spin->stepBy(-1);
    EXPECT_EQ(Spin->Value(), 2);
}

TEST_F(SpinEditTest, TypedTextIsReadAsTheUserTypes) {
    struct TCase {
        const char* Text;
        int Value;
    };
    for (const TCase& c : std::vector<TCase>{
             {"7", 7}, {"", 2}, {"x", 2}, {"-", 2}, {"12", 9}, {"1", 2}, {" 5 ", 5}}) {
        Changes.clear();
        Spin->SetText(QString::fromLatin1(c.Text));
        EXPECT_EQ(Spin->Value(), c.Value) << '"' << c.Text << '"';
        EXPECT_EQ(Changes.size(), 1u) << '"' << c.Text << '"';
        EXPECT_EQ(Spin->Text(), QString::fromLatin1(c.Text)) << "not corrected while typing";
    }
}

TEST_F(SpinEditTest, OutOfRangeTextIsCorrectedWhenTheFocusLeaves) {
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    struct TCase {
        const char* Typed;
        const char* Corrected;
    };
    for (const TCase& c : std::vector<TCase>{{"12", "9"}, {"abc", "2"}, {"", "2"}, {"7", "7"}}) {
        Spin->setFocus();
        ASSERT_TRUE(Spin->hasFocus());
        Spin->SetText(QString::fromLatin1(c.Typed));
        Changes.clear();
        Other->setFocus();
        EXPECT_EQ(Spin->Text(), QString::fromLatin1(c.Corrected)) << c.Typed;
        const QStringList expected =
            QString::fromLatin1(c.Typed) == QString::fromLatin1(c.Corrected)
                ? QStringList()
                : QStringList({QString::fromLatin1(c.Corrected)});
        EXPECT_EQ(Changes, expected) << c.Typed;
    }
}

TEST_F(SpinEditTest, TypingWithKeysRaisesTheChangeEventPerKey) {
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Spin->setFocus();
    Spin->selectAll();
    QTest::keyClick(Spin, Qt::Key_3);
    EXPECT_EQ(Spin->Value(), 3);
    QTest::keyClick(Spin, Qt::Key_Backspace);
    EXPECT_EQ(Spin->Value(), 2);
    EXPECT_EQ(Changes, QStringList({"3", ""}));
}

} // namespace
