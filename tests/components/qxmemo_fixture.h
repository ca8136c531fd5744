#pragma once
// A TqxCustomMemo on a small shown test window, with a pixel-exact font and a steady caret.
#include "qxMemo.h"

#include <QApplication>
#include <QImage>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& S, std::ostream* Os) {
    *Os << '"' << S.toStdString() << '"';
}
inline void PrintTo(const QStringList& L, std::ostream* Os) {
    *Os << '{';
    for (const QString& s : L)
        *Os << " \"" << s.toStdString() << '"';
    *Os << " }";
}

inline QFont TestFont(int Px = 13) {
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(Px);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

inline QColor Rgb(TColor C) {
    return TColorToQColor(C);
}

class MemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        window = std::make_unique<QWidget>();
        window->resize(420, 320);
        memo = new TqxCustomMemo(window.get());
        memo->setGeometry(10, 10, 300, 200);
        memo->SetFont(TestFont());
    }

    void TearDown() override { window.reset(); }

    void Show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void Focus() {
        Show();
        window->activateWindow();
        memo->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        ASSERT_TRUE(memo->hasFocus());
    }

    // Replaces the text without going through the editing path.
    void SetText(const QStringList& Lines) { memo->SetLinesText(Lines); }

    QStringList Text() const { return memo->Lines()->ToStringList(); }

    // The text without the blanks that the caret leaves behind the end of its line.
    QStringList TrimmedText() const {
        QStringList out = Text();
        for (QString& s : out)
            while (s.endsWith(u' '))
                s.chop(1);
        return out;
    }

    // Puts the caret at (X, Y) with an empty selection there, the line first and then the
    // column, as the caret's own setters go (a line on the way may get blanks).
    void Place(int X, int Y) {
        memo->SetCaretY(Y);
        memo->SetCaretX(X);
        memo->CollapseSelection();
    }

    // Selects from the anchor (X1, Y1) to the caret at (X2, Y2).
    void Select(int X1, int Y1, int X2, int Y2) {
        Place(X1, Y1);
        memo->SetCaretY(Y2);
        memo->SetCaretX(X2);
        memo->ExtendSelection();
    }

    QImage Shot() { return memo->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<QWidget> window;
    TqxCustomMemo* memo = nullptr;
};
