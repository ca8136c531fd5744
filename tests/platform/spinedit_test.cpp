// The field-size spin edit: steps, typing, correction when the focus leaves, and the wheel.
#include "SpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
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
        Spin->OnChange = [this] { Changes.push_back(Spin->Value()); };
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    // One wheel turn of Delta eighths of a degree over the spin edit.
    bool Wheel(int Delta, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        const QPointF at(5, 5);
        QWheelEvent e(at, Spin->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Spin, &e);
        return e.isAccepted();
    }

    std::vector<int> Changes; // outlives the window, which may still raise a change on its way out
    QWidget Window;
    TRxSpinEdit* Spin = nullptr;
    QLineEdit* Other = nullptr;
};

TEST_F(SpinEditTest, StepsByOneWithinTheRange) {
    for (int i = 0; i < 4; ++i)
        Spin->stepBy(1);
    EXPECT_EQ(Spin->Value(), 9);
    EXPECT_EQ(Changes, std::vector<int>({7, 8, 9}));
    Changes.clear();
    Spin->setFocus();
    QTest::keyClick(Spin, Qt::Key_Down);
    EXPECT_EQ(Spin->Value(), 8);
    EXPECT_EQ(Changes, std::vector<int>({8}));
    for (int i = 0; i < 10; ++i)
        Spin->stepBy(-1);
    EXPECT_EQ(Spin->Value(), 2);
}

// Only a whole number within the range acts while the user types; when the focus leaves, a
// number outside it is brought to the nearest bound and any other text gives way to the value.
TEST_F(SpinEditTest, TypedTextActsOnlyAsAWholeNumberInRange) {
    struct TCase {
        const char* Typed;
        int WhileTyping;         // the value with the text in the box
        const char* Shown;       // the text after the focus left
        int Left;                // the value after the focus left
        std::vector<int> Raised; // change events, typing and leaving
    };
    for (const TCase& c : std::vector<TCase>{
             {"", 6, "6", 6, {}},
             {"x", 6, "6", 6, {}},
             {"-", 6, "6", 6, {}},
             {"+", 6, "6", 6, {}},
             {"3x", 6, "6", 6, {}},
             {"0", 6, "2", 2, {2}},
             {"-4", 6, "2", 2, {2}},
             {"12", 6, "9", 9, {9}},
             {"99999999999999999999999", 6, "9", 9, {9}},
             {"7", 7, "7", 7, {7}},
             {" 5 ", 5, "5", 5, {5}},
             {"6", 6, "6", 6, {}},
         }) {
        Spin->SetValue(6);
        Spin->setFocus();
        ASSERT_TRUE(Spin->hasFocus());
        Changes.clear();
        Spin->SetText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(Spin->Value(), c.WhileTyping) << '"' << c.Typed << '"';
        EXPECT_EQ(Spin->Text(), QString::fromLatin1(c.Typed)) << "not corrected while typing";
        Other->setFocus();
        EXPECT_EQ(Spin->Text(), QString::fromLatin1(c.Shown)) << '"' << c.Typed << '"';
        EXPECT_EQ(Spin->Value(), c.Left) << '"' << c.Typed << '"';
        EXPECT_EQ(Changes, c.Raised) << '"' << c.Typed << '"';
    }
}

TEST_F(SpinEditTest, KeysTypedIntoTheBoxPassOnlyValues) {
    Spin->SetValue(9);
    Spin->setFocus();
    Changes.clear();
    // End, Backspace, 9: the box is empty for a moment, and nothing is passed on.
    QTest::keyClick(Spin, Qt::Key_End);
    QTest::keyClick(Spin, Qt::Key_Backspace);
    EXPECT_EQ(Spin->Text(), QString());
    EXPECT_EQ(Spin->Value(), 9);
    QTest::keyClick(Spin, Qt::Key_9);
    EXPECT_TRUE(Changes.empty());

    // 1 and 2 make 12, which is 9 after Return, once; a letter is shown and then taken back.
    Spin->SetValue(6);
    Changes.clear();
    Spin->selectAll();
    QTest::keyClicks(Spin, "12");
    EXPECT_EQ(Spin->Value(), 6);
    QTest::keyClick(Spin, Qt::Key_Return);
    EXPECT_EQ(Spin->Text(), QStringLiteral("9"));
    QTest::keyClick(Spin, Qt::Key_Return);
    EXPECT_EQ(Changes, std::vector<int>({9}));
    Spin->selectAll();
    QTest::keyClick(Spin, Qt::Key_Q);
    EXPECT_EQ(Spin->Text(), QStringLiteral("q"));
    QTest::keyClick(Spin, Qt::Key_Return);
    EXPECT_EQ(Spin->Text(), QStringLiteral("9"));
    EXPECT_EQ(Changes, std::vector<int>({9}));

    // The arrow keys still step, also from a text that was not yet taken.
    Spin->selectAll();
    QTest::keyClick(Spin, Qt::Key_4);
    QTest::keyClick(Spin, Qt::Key_Up);
    EXPECT_EQ(Spin->Value(), 5);
    EXPECT_EQ(Changes, std::vector<int>({9, 4, 5}));
}

TEST_F(SpinEditTest, WheelStepsOnlyWithTheFocus) {
    EXPECT_EQ(Spin->focusPolicy() & Qt::WheelFocus, Qt::StrongFocus) << "the wheel gives no focus";
    Other->setFocus();
    // Ignored, so that a wheel from the window system goes on to the window under it.
    EXPECT_FALSE(Wheel(120));
    EXPECT_FALSE(Wheel(-240));
    EXPECT_EQ(Spin->Value(), 6);

    Spin->setFocus();
    EXPECT_TRUE(Wheel(120));
    EXPECT_EQ(Spin->Value(), 7);
    EXPECT_TRUE(Wheel(-120, Qt::ControlModifier)); // no ten-step jump
    EXPECT_EQ(Spin->Value(), 6);
    Wheel(60); // half a notch, then the other half
    EXPECT_EQ(Spin->Value(), 6);
    Wheel(60);
    EXPECT_EQ(Spin->Value(), 7);
    Wheel(-360);
    EXPECT_EQ(Spin->Value(), 4);
    EXPECT_EQ(Changes, std::vector<int>({7, 6, 7, 4}));
}

} // namespace
