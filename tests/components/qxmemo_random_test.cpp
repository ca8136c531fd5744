// A long seeded run of keys, clicks, drags, pastes and undo/redo on a few texts, checking after
// every step that the editor's state is sound and that it still paints. ROBOT_MEMO_SEED picks
// another seed (to replay a failure the message names).
#include "memo_edit_fixture.h"

#include <QClipboard>
#include <random>

namespace {
// Drives the memo with random input and checks it after every action. The test body seeds the
// generator and loads a text, then alternates Step, which performs one random action, with
// CheckSound, which asserts the rules that must hold whatever that action was. All draws come from
// the one generator, so adding, removing or reordering a draw changes the whole sequence that
// follows for a given seed.
class RandomEditTest : public MemoFixture {
protected:
    std::mt19937 rng;
    // Gives 0 to N - 1 inclusive, so N must be at least 1.
    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(rng); }

    // A point anywhere in the control, the frame, gutter and bars included, and a little off it.
    QPoint AnyPoint() {
        // For a width of 300 the draw is 0..319 and x runs from -10 to 309.
        return QPoint(Pick(memo->width() + 20) - 10, Pick(memo->height() + 20) - 10);
    }

    void Step() {
        static const Qt::Key keys[] = {
            Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,    Qt::Key_Home,
            Qt::Key_End,       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Insert,  Qt::Key_Delete,
            Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Tab,      Qt::Key_Backtab, Qt::Key_Escape,
            Qt::Key_Y,         Qt::Key_X,      Qt::Key_C,        Qt::Key_V,       Qt::Key_Z,
        };
        static const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                     Qt::ControlModifier,
                                                     Qt::ShiftModifier | Qt::ControlModifier};
        static const QString typed = QString::fromUtf8("ab z(){}[];_1 свободноПОКА\"'");
        static const QString clips[] = {
            "x",          "a\nb",
            "x\r\ny\r\n", "\r\r\n\n",
            "\tt\tab",    QString::fromUtf8("ЕСЛИ\0x", 6),
            "",           "long line of text that goes well past the right edge of the view",
        };
        // The case labels set the weights: 3 in 12 for a key, 2 in 12 for typing, 1 in 12 for each
        // other action.
        switch (Pick(12)) {
        case 0:
        case 1:
        case 2: {
            const Qt::Key k = keys[Pick(std::size(keys))];
            QTest::keyClick(memo, k, mods[Pick(4)]);
            break;
        }
        case 3:
        case 4:
            Type(QString(typed[Pick(static_cast<int>(typed.size()))]));
            break;
        case 5:
            QTest::mouseClick(memo, Pick(5) == 0 ? Qt::RightButton : Qt::LeftButton,
                              Pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier, AnyPoint());
            break;
        case 6: {
            QTest::mousePress(memo, Qt::LeftButton, Qt::NoModifier, AnyPoint());
            // Pick gives 0..3 and the loop includes zero, so a drag has one to four moves.
            for (int i = Pick(4); i >= 0; --i)
                QTest::mouseMove(memo, AnyPoint());
            QTest::mouseRelease(memo, Qt::LeftButton, Qt::NoModifier, AnyPoint());
            break;
        }
        case 7: {
            // Drawn once, so that the click and the double click hit the same spot.
            const QPoint p = AnyPoint();
            QTest::mouseClick(memo, Qt::LeftButton, Qt::NoModifier, p);
            QTest::mouseDClick(memo, Qt::LeftButton, Qt::NoModifier, p);
            QTest::mouseRelease(memo, Qt::LeftButton, Qt::NoModifier, p);
            break;
        }
        case 8:
            QGuiApplication::clipboard()->setText(clips[Pick(std::size(clips))]);
            // Key and modifier are drawn separately, so Ctrl+Insert and Shift+V come up besides
            // Ctrl+V and Shift+Insert.
            QTest::keyClick(memo, Pick(2) ? Qt::Key_V : Qt::Key_Insert,
                            Pick(2) ? Qt::ControlModifier : Qt::ShiftModifier);
            break;
        case 9:
            if (Pick(2))
                memo->Undo();
            else
                memo->Redo();
            break;
        case 10:
            // Both settings stay in force for later steps, also across a change of text.
            memo->SetDelErase(Pick(2));
            memo->SetAutoIndent(Pick(2));
            break;
        default:
            memo->MouseWheel(Pick(2) ? 120 : -120);
            break;
        }
    }

    // A failed ASSERT leaves only this function, so the caller has to test for it.
    void CheckSound(int Step, unsigned Seed) {
        const TqxMemoStrings& l = *memo->Lines();
        const auto where = [&] {
            return ::testing::Message() << "seed " << Seed << " step " << Step;
        };
        ASSERT_GE(l.Count(), 1) << where();
        ASSERT_GE(memo->CaretY(), 0) << where();
        ASSERT_LT(memo->CaretY(), l.Count()) << where();
        ASSERT_GE(memo->CaretX(), 0) << where();
        for (int y : {memo->SelStartY(), memo->SelEndY()}) {
            ASSERT_GE(y, 0) << where();
            ASSERT_LT(y, l.Count()) << where();
        }
        // The starting texts hold no tabs, so one found here came in through a key or a paste.
        for (int i = 0; i < l.Count(); ++i)
            ASSERT_FALSE(l.Get(i).contains(u'\t')) << where() << " line " << i;
        // Grabbing renders the widget at once, so a painting failure shows at the step that caused
        // it.
        ASSERT_FALSE(memo->grab().isNull()) << where();
    }
};

TEST_F(RandomEditTest, LongSeededRunKeepsTheEditorSound) {
    const QStringList fixtures[] = {
        {""},
        {"ПОКА справа свободно", "  вправо", "КОНЕЦ"},
        {"    indented", "", "x", "last line with trailing blanks   "},
    };
    unsigned seed = 20261221;
    // A value that does not parse as an int gives seed 0.
    if (qEnvironmentVariableIsSet("ROBOT_MEMO_SEED"))
        seed = qEnvironmentVariableIntValue("ROBOT_MEMO_SEED");
    // Seeded once for all texts, so replaying a failure in a later text means running the earlier
    // ones too.
    rng.seed(seed);
    memo->SetGutterWidth(12);
    for (const QStringList& text : fixtures) {
        SetText(text);
        // The step number in a message restarts at 0 with each text.
        for (int i = 0; i < 700; ++i) {
            Step();
            CheckSound(i, seed);
            if (HasFatalFailure())
                return;
        }
    }
}
} // namespace
