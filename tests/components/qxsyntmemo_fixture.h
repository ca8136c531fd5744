#pragma once
// A TqxSyntaxMemo on a small shown test window, with a pixel-exact font and a steady caret, and
// the program editor's word lists when asked for.
#include "StringList.h"
#include "qxSyntMemo.h"
#include "robot_engine.h"
#include "tagged_attrs.h"

#include <QApplication>
#include <QImage>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The program editor's word lists, as the window registers them.
inline const QStringList& ProgramKeywords() {
    static const QStringList L = ToQStringList(robot::KeyWords2013());
    return L;
}
inline const QStringList& ProgramSides() {
    static const QStringList L = ToQStringList(robot::SideWords2013());
    return L;
}
inline const QStringList& ProgramMoves() {
    static const QStringList L = ToQStringList(robot::MoveWords2013());
    return L;
}

class SyntaxMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        window = std::make_unique<QWidget>();
        window->resize(420, 320);
        memo = new TqxSyntaxMemo(window.get());
        memo->setGeometry(10, 10, 300, 200);
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(13);
        f.setStyleStrategy(QFont::NoAntialias);
        memo->SetFont(f);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    // The program editor's setup: keywords black bold as style 4, sides fuchsia bold as 5,
    // moves blue bold as 6.
    void ProgramSetup() {
        TStyleList& s = *memo->StyleList();
        memo->AddWordList(s.AddStyle(clBlack, clWhite, fsBold), ProgramKeywords());
        memo->AddWordList(s.AddStyle(clFuchsia, clWhite, fsBold), ProgramSides());
        memo->AddWordList(s.AddStyle(clBlue, clWhite, fsBold), ProgramMoves());
    }

    void SetText(const QStringList& Lines) { memo->SetLinesText(Lines); }

    // One synchronous paint.
    void PaintNow() { memo->repaint(); }

    // The attribute bytes of every line as digits, after one paint.
    std::vector<std::string> PaintedAttrs() {
        PaintNow();
        std::vector<std::string> Result;
        for (int i = 0; i < memo->Lines()->Count(); ++i) {
            EXPECT_TRUE(memo->GetAttrsValid(i)) << "line " << i;
            Result.push_back(Digits(memo->GetLineAttrs(i)));
        }
        return Result;
    }

    // Every line with its styles as tags (see tagged_attrs.h), after one paint.
    std::string PaintedText() {
        PaintNow();
        std::vector<QByteArray> Attrs;
        for (int i = 0; i < memo->Lines()->Count(); ++i) {
            EXPECT_TRUE(memo->GetAttrsValid(i)) << "line " << i;
            Attrs.push_back(memo->GetLineAttrs(i));
        }
        return TaggedText(memo->Lines()->ToStringList(), Attrs);
    }

    // Counts the calls of the highlighter while still colouring through it.
    void CountHighlighterCalls() {
        Calls = 0;
        memo->OnGetLineAttrs = [this](QObject* Sender, int LineNo, QByteArray& Attrs) {
            ++Calls;
            memo->ComputeLineAttrs(Sender, LineNo, Attrs);
        };
    }

    QImage Shot() { return memo->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The colours found in the character cell at (Col, Line), background included.
    std::vector<QRgb> CellColours(const QImage& Img, int Col, int Line) {
        const TqxRect R = memo->CellRect(Col - memo->LeftCol(), Line - memo->TopLine());
        std::vector<QRgb> Found;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x) {
                const QRgb c = Img.pixel(x, y) & 0xFFFFFF;
                if (std::find(Found.begin(), Found.end(), c) == Found.end())
                    Found.push_back(c);
            }
        return Found;
    }

    int Calls = 0;
    std::unique_ptr<QWidget> window;
    TqxSyntaxMemo* memo = nullptr;
};
