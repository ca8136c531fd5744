// The application object as the default exception handler. This program's QApplication is a
// TApplication, so it has its own main.
#include "Application.h"
#include "EAbort.h"
#include "MessageDlg.h"
#include "test_settings.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// One message box as the recorder received it, kept so that a test can compare text and kind once
// the handler has returned.
struct TBox {
    QString Msg;
    TMsgDlgType Type;
};

// A widget whose event handler throws whatever the test gives it.
class TThrowingWidget : public QWidget {
public:
    std::function<void()> Throw;
    int Handled = 0;

protected:
    // Throws for QEvent::User alone, so the events Qt sends by itself neither fail nor count.
    // Handled goes up before Throw runs and so includes the calls that end in an exception.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++Handled;
            Throw();
            return true;
        }
        return QWidget::event(e);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    std::vector<TBox> Boxes;
    // Takes the messages in place of a real box, which would wait for a click. Its lambda writes
    // to Boxes, which is declared first and therefore outlives it.
    TScopedMessageDlg Recorder{[this](const QString& m, TMsgDlgType t) {
        Boxes.push_back({m, t});
    }};
    TThrowingWidget W;
};

} // namespace

TEST_F(ApplicationTest, ExceptionLeavingAnEventHandlerShowsItsMessage) {
    W.Throw = [] { throw std::runtime_error("Ошибка в обработчике"); };
    QEvent e(QEvent::User);
    // The exception left event() before its "return true", so the sender gets false.
    EXPECT_FALSE(QApplication::sendEvent(&W, &e));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg, QStringLiteral("Ошибка в обработчике"));
    EXPECT_EQ(Boxes[0].Type, mtError);
}

TEST_F(ApplicationTest, SilentAbortShowsNothing) {
    W.Throw = [] { throw EAbort("Operation aborted"); };
    QEvent e(QEvent::User);
    QApplication::sendEvent(&W, &e);
    // Proves that the handler ran; without it an event that never arrived would pass as silence.
    EXPECT_EQ(W.Handled, 1);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ApplicationTest, EventLoopGoesOnAfterAnExceptionAndForeignThrowsAreShownToo) {
    // An int has no what() to show, hence the general text expected below.
    W.Throw = [] { throw 42; };
    QApplication::postEvent(&W, new QEvent(QEvent::User));
    QApplication::postEvent(&W, new QEvent(QEvent::User));
    bool ranLater = false;
    QTimer::singleShot(0, [&] {
        ranLater = true;
        QApplication::exit(0);
    });
    // If the loop stalls, this ends it with 1 and the test fails instead of hanging.
    QTimer::singleShot(5000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(ranLater);
    EXPECT_EQ(W.Handled, 2);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Msg, QStringLiteral("Неизвестная ошибка."));
}

TEST_F(ApplicationTest, GuardedRunsTheHandlerAndCatchesWhatItThrows) {
    int runs = 0;
    // The call that throws nothing must add no box: two runs, one message.
    Guarded([&] { ++runs; });
    Guarded([&] {
        ++runs;
        throw std::logic_error("сломалось");
    });
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg, QStringLiteral("сломалось"));
}

int main(int argc, char** argv) {
    KeepSettingsInATestFolder();
    // QApplication picks its platform plugin while it is constructed, so the variable has to be
    // set before that. A value from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
