#pragma once
// A main window shown offscreen, with the message box and the desktop replaced by recorders.
#include "DesktopOpener.h"
#include "MessageDlg.h"
#include "Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct TRecordedBox {
    QString Msg;
    TMsgDlgType Type;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<TMainForm>();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override { Form.reset(); }

    TMainForm& F() { return *Form; }

    QRgb Pixel(int x, int y) const { return Form->FieldBitmap->pixel(x, y) & 0xFFFFFF; }

    QStringList Results() const {
        QStringList r;
        for (const auto& e : Form->Solver.Results())
            r << QString::fromStdU16String(e);
        return r;
    }

    void ReleaseF9(QWidget* target, Qt::KeyboardModifiers mods = Qt::NoModifier,
                   bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, mods, QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, mods, QString(), autoRepeat);
        QApplication::sendEvent(target, &release);
    }

    void Click(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Form->Field, button, mods, QPoint(x, y));
    }

    // The program the solve run takes: the 2013 lines, or the 2011 form's four commands.
    robot::TStrings ProgramStore() const { return robot::ProblemOf(Form->Task.Value()).Program; }

    void SelectPage(QWidget* page) { Form->ProgramPages->setCurrentWidget(page); }

    // Replaces the program editor's text (lines separated by line feeds).
    void SetProgram(const QString& text) {
        Form->ProgramEditor->SetLinesText(text.split(QLatin1Char('\n')));
    }

    static constexpr QRgb Lime = 0x00FF00, White = 0xFFFFFF, Black = 0x000000, Red = 0xFF0000,
                          Blue = 0x0000FF;

    std::vector<TRecordedBox> Boxes;
    TScopedMessageDlg BoxRecorder{[this](const QString& m, TMsgDlgType t) {
        Boxes.push_back({m, t});
    }};
    // Questions asked, answered at once with the button QuestionAnswer (an index; the second
    // button, "Не сохранять" of the unsaved-changes question, unless a test says otherwise).
    std::vector<QString> Questions;
    int QuestionAnswer = 1;
    TScopedQuestion QuestionRecorder{[this](const QString& m, const QStringList& buttons) {
        Questions.push_back(m + " [" + buttons.join(QLatin1String(" / ")) + "]");
        return QuestionAnswer;
    }};
    std::vector<QString> Opened;
    TScopedShellOpen OpenRecorder{[this](const QString& a) {
        Opened.push_back(a);
        return true;
    }};
    std::unique_ptr<TMainForm> Form;
};
