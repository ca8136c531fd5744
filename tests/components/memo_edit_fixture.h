#pragma once
// A shown, focused editor on a small test window, with helpers to set the text, place the
// caret and drive the control with Qt Test's key and mouse events.
#include "qxMemo.h"

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class MemoFixture : public ::testing::Test {
public:
    void SetUp() override {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        window = std::make_unique<QWidget>();
        window->resize(420, 220);
        memo = new TqxCustomMemo(window.get());
        memo->setGeometry(0, 0, 420, 220);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        memo->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    // Replaces the text and forgets the undo records that made it.
    void SetText(const QStringList& Lines) {
        memo->SetLinesText(Lines);
        PlaceCaret(0, 0);
        memo->ClearUndo();
    }
    QStringList Text() const { return memo->LinesText(); }
    // Puts the caret at (X, Y) with an empty selection, by way of column 0 (the control's own
    // PlaceCaret), so that no line on the way is filled with blanks.
    void PlaceCaret(int X, int Y) { memo->PlaceCaret(X, Y); }
    void Select(int X1, int Y1, int X2, int Y2) {
        PlaceCaret(X1, Y1);
        memo->SetCaretX(0);
        memo->SetCaretY(Y2);
        memo->SetCaretX(X2);
        memo->ExtendSelection();
    }
    QPoint Caret() const { return QPoint(memo->CaretX(), memo->CaretY()); }

    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(memo, K, M); }
    // Types every character of S as a key with that text (Cyrillic included).
    void Type(const QString& S) {
        for (const QChar c : S)
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The centre of the cell of text position (Col, Line) in client pixels.
    QPoint At(int Col, int Line) const {
        const TqxRect r = memo->CellRect(Col - memo->LeftCol(), Line - memo->TopLine());
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    std::unique_ptr<QWidget> window;
    TqxCustomMemo* memo = nullptr;
};
