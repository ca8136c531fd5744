// The program editor on the page "ЕГЭ-2013": its designed settings and colours, typing a
// program with the keyboard and solving it, and the marking of a syntax error.
#include "window_fixture.h"

#include "tagged_attrs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>
#include <set>

namespace {

constexpr QRgb Fuchsia = 0xFF00FF, Yellow = 0xFFFF00;

} // namespace

class ProgramEditorTest : public WindowTest {
protected:
    void SetUp() override {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        WindowTest::SetUp();
    }

    TqxSyntaxMemo& Memo() { return *F().ProgramEditor; }

    QImage Shot() { return Memo().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The colours in the character cell of column Col of line Line.
    std::set<QRgb> CellColours(const QImage& Img, int Col, int Line) {
        const TqxRect R = Memo().CellRect(Col - Memo().LeftCol(), Line - Memo().TopLine());
        std::set<QRgb> found;
        for (int y = std::max(0, R.Top); y < std::min(Img.height(), R.Bottom); ++y)
            for (int x = std::max(0, R.Left); x < std::min(Img.width(), R.Right); ++x)
                found.insert(Img.pixel(x, y) & 0xFFFFFF);
        return found;
    }

    // Dark pixels (ink) in the cells Col1..Col2 of a line.
    int Ink(const QImage& Img, int Col1, int Col2, int Line) {
        int n = 0;
        for (int c = Col1; c <= Col2; ++c) {
            const TqxRect R = Memo().CellRect(c - Memo().LeftCol(), Line - Memo().TopLine());
            for (int y = R.Top; y < R.Bottom; ++y)
                for (int x = R.Left; x < R.Right; ++x)
                    n += (Img.pixel(x, y) & 0xFFFFFF) != White;
        }
        return n;
    }

    void FocusEditor() {
        F().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
        Memo().setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Memo().hasFocus());
    }

    // Types Text into the focused editor as key presses: "\n" is Enter, everything else a key
    // with that character (Cyrillic included).
    void Type(const QString& Text) {
        for (QChar ch : Text) {
            QWidget* target = QApplication::focusWidget();
            if (ch == u'\n')
                QTest::keyClick(target, Qt::Key_Return);
            else if (ch == u' ')
                QTest::keyClick(target, Qt::Key_Space);
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }
};

TEST_F(ProgramEditorTest, EditorColoursTypesAndSelectsAsDesigned) {
    TqxSyntaxMemo& m = Memo();
    EXPECT_EQ(m.parentWidget(), F().Page2013);
    EXPECT_EQ(m.geometry(), F().Page2013->rect()) << "the editor fills its page";
    EXPECT_EQ(m.cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(m.CellRect(0, 0).Left, 4) << "no gutter: the text starts after the frame and margin";

    // The start-up program in the robot language's colours, any letter case.
    std::vector<QByteArray> attrs;
    for (int i = 0; i < m.Lines()->Count(); ++i) {
        QByteArray a;
        m.ComputeLineAttrs(&m, i, a);
        attrs.push_back(a);
    }
    EXPECT_EQ(TaggedText(m.LinesText(), attrs),
              "<kw>ПОКА</kw> <side>слева</side> <side>свободно</side> <kw>ИЛИ</kw> "
              "<side>сверху</side> <side>свободно</side>\n"
              "  <kw>ЕСЛИ</kw> <side>слева</side> <side>свободно</side> <kw>ТО</kw>\n"
              "        <move>влево</move>\n"
              "  <kw>ИНАЧЕ</kw> <move>вверх</move>\n"
              "  <kw>КОНЕЦ</kw>\n"
              "<kw>КОНЕЦ</kw>");
    const TStyleList& s = *m.StyleList();
    EXPECT_EQ(s.Items(4), TCharStyle(clBlack, clWhite, fsBold));
    EXPECT_EQ(s.Items(5), TCharStyle(clFuchsia, clWhite, fsBold));
    EXPECT_EQ(s.Items(6), TCharStyle(clBlue, clWhite, fsBold));
    EXPECT_EQ(s.Items(F().ErrorStyle), TCharStyle(clYellow, clRed, fsBold));

    // A selection shows white on navy.
    m.SetSelection(0, 0, 4, 0);
    m.repaint();
    const std::set<QRgb> selected = CellColours(Shot(), 1, 0);
    EXPECT_TRUE(selected.count(0x000080));
    EXPECT_TRUE(selected.count(White));
    EXPECT_EQ(CellColours(Shot(), 1, 1), std::set<QRgb>{White}) << "a blank outside it";

    // Typing is allowed, a tab stops every four columns, and a character typed over a
    // selection goes in beside it.
    ASSERT_NO_FATAL_FAILURE(FocusEditor());
    m.PlaceCaret(1, 5);
    QTest::keyClick(&m, Qt::Key_Tab);
    EXPECT_EQ(m.Lines()->Get(5), QStringLiteral("К   ОНЕЦ"));
    m.SetSelection(0, 5, 1, 5);
    Type("x");
    EXPECT_TRUE(m.Lines()->Get(5).startsWith(QStringLiteral("К"))) << "the selection stays";
    EXPECT_EQ(m.Lines()->Get(5).size(), 9);
    EXPECT_EQ(m.UndoLimit(), 100);
}

TEST_F(ProgramEditorTest, DefaultProgramShowsKeywordsSidesAndMovesInTheirColours) {
    const QImage img = Shot();
    // Attribute bytes of the first line: ПОКА 4, blanks 0, sides 5, ИЛИ 4.
    EXPECT_EQ(Memo().GetLineAttrs(0), QByteArray::fromHex("04040404"
                                                          "00"
                                                          "0505050505"
                                                          "00"
                                                          "0505050505050505"
                                                          "00"
                                                          "040404"
                                                          "00"
                                                          "050505050505"
                                                          "00"
                                                          "0505050505050505"));
    const auto colours = [&](int col, int line) { return CellColours(img, col, line); };
    // ПОКА black, слева fuchsia, ИЛИ black, ЕСЛИ black, влево blue, вверх blue; all on white.
    for (const auto& [col, line] : std::vector<std::pair<int, int>>{{0, 0}, {20, 0}, {2, 1}}) {
        EXPECT_TRUE(colours(col, line).count(Black)) << col << "," << line;
        EXPECT_FALSE(colours(col, line).count(Fuchsia)) << col << "," << line;
    }
    for (const auto& [col, line] : std::vector<std::pair<int, int>>{{5, 0}, {24, 0}, {7, 1}})
        EXPECT_TRUE(colours(col, line).count(Fuchsia)) << col << "," << line;
    for (const auto& [col, line] : std::vector<std::pair<int, int>>{{8, 2}, {12, 2}, {8, 3}}) {
        EXPECT_TRUE(colours(col, line).count(Blue)) << col << "," << line;
        EXPECT_FALSE(colours(col, line).count(Black)) << col << "," << line;
    }
    EXPECT_TRUE(colours(0, 0).count(White));
    EXPECT_EQ(colours(4, 0), std::set<QRgb>{White}) << "the blank after ПОКА";

    // Bold: the same word carries more ink in its list style than in the plain style.
    const int boldInk = Ink(img, 2, 5, 4); // "КОНЕЦ" of line 5 is cols 2..6; take 2..5
    Memo().SetLinesText({"", "", "", "", "  КОНЕЦx"});
    const QImage plain = Shot();
    EXPECT_EQ(Memo().GetLineAttrs(4), QByteArray(8, '\0'));
    EXPECT_GT(boldInk, Ink(plain, 2, 5, 4));
}

TEST_F(ProgramEditorTest, TypedProgramIsColouredAndSolved) {
    ASSERT_NO_FATAL_FAILURE(FocusEditor());
    // Select everything and cut it, as a user empties the editor.
    QTest::keyClick(&Memo(), Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&Memo(), Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&Memo(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Memo().LinesText(), QStringList({""}));

    // Enter keeps the indent of the line it splits.
    Type("ПОКА сверху свободно\n  вверх\nКОНЕЦ\nПока слева свободно\nвлево\nконец");
    const QStringList typed = {"ПОКА сверху свободно",  "  вверх", "  КОНЕЦ",
                               "  Пока слева свободно", "  влево", "  конец"};
    ASSERT_EQ(Memo().LinesText(), typed);
    EXPECT_EQ(Memo().CaretY(), 5);
    EXPECT_EQ(Memo().CaretX(), 7);

    // A typo and its repair with Backspace.
    Type("ю");
    EXPECT_EQ(Memo().Lines()->Get(5), QStringLiteral("  конецю"));
    QTest::keyClick(&Memo(), Qt::Key_Backspace);
    EXPECT_EQ(Memo().LinesText(), typed);

    // The colours follow the text: mixed-case Пока is a keyword, the moves are blue.
    const QImage img = Shot();
    EXPECT_EQ(Memo().GetLineAttrs(3).left(6), QByteArray::fromHex("000004040404"));
    EXPECT_TRUE(CellColours(img, 3, 4).count(Blue));
    EXPECT_TRUE(CellColours(img, 7, 3).count(Fuchsia));

    // On the start-up field this program finds 20 cells (the start-up program 21).
    const int expected = 20;
    // F9 released in the editor that has the focus.
    QTest::keyClick(&Memo(), Qt::Key_F9);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: %1").arg(expected));
    EXPECT_TRUE(F().AnswerLabel->isVisible());
    EXPECT_EQ(static_cast<int>(F().Solver.Results().size()), expected);
    EXPECT_EQ(ProgramStore().empty(), false);
    EXPECT_EQ(Memo().LinesText(), typed) << "solving leaves the text as it is";
}

TEST_F(ProgramEditorTest, SyntaxErrorInTheFourthLineIsMarkedWhileTheBoxIsOpen) {
    ReleaseF9(&Memo()); // results that the failed run takes away
    ASSERT_FALSE(F().Solver.Results().empty());
    SetProgram(QStringLiteral("ПОКА слева свободно\n  влево\nКОНЕЦ\nпрыжок вверх\nвниз"));
    int styleWhileOpen = -1;
    std::set<QRgb> rowWhileOpen;
    std::vector<int> otherStyles;
    QString spoken;
    TScopedMessageDlg recorder([&](const QString& m, TMsgDlgType t) {
        Boxes.push_back({m, t});
        spoken = MessageDlgSpoken();
        styleWhileOpen = Memo().GetLineStyle(3);
        for (int i : {0, 1, 2, 4})
            otherStyles.push_back(Memo().GetLineStyle(i));
        const QImage img = Shot();
        for (int col = 0; col < 20; ++col)
            for (QRgb c : CellColours(img, col, 3))
                rowWhileOpen.insert(c);
    });
    ReleaseF9(&Memo());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Type, mtError);
    EXPECT_TRUE(Boxes[0].Msg.startsWith(QStringLiteral("Ошибка: "))) << Boxes[0].Msg.toStdString();
    EXPECT_EQ(F().ProgramEditor->Lines()->Get(F().Solver.Engine().Compiler.SourceLine),
              QStringLiteral("прыжок вверх"));
    EXPECT_EQ(styleWhileOpen, F().ErrorStyle);
    // A screen reader hears the line with the error.
    EXPECT_EQ(spoken, QStringLiteral("Строка 4: прыжок вверх"));
    EXPECT_TRUE(MessageDlgSpoken().isEmpty());
    EXPECT_EQ(otherStyles, std::vector<int>({0, 0, 0, 0}));
    // Yellow on red over the whole row, past the end of the text too.
    EXPECT_TRUE(rowWhileOpen.count(Yellow));
    EXPECT_TRUE(rowWhileOpen.count(Red));
    EXPECT_FALSE(rowWhileOpen.count(White));

    // Afterwards the line has its old look back; no cell has run.
    EXPECT_EQ(Memo().GetLineStyle(3), 0);
    const QImage after = Shot();
    EXPECT_FALSE(CellColours(after, 0, 3).count(Red));
    EXPECT_TRUE(CellColours(after, 15, 3).count(White));
    EXPECT_TRUE(CellColours(after, 8, 3).count(Blue)) << "вверх is a move again";
    EXPECT_TRUE(F().Solver.Results().empty());
    EXPECT_FALSE(F().AnswerLabel->isVisible());
}

// A syntax error below the visible lines: the box opens with the marked line in view and the
// caret at its start, also when the view was scrolled to the right.
TEST_F(ProgramEditorTest, SyntaxErrorLineIsScrolledIntoViewBeforeTheBoxOpens) {
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("ПОКА сверху свободно") << QStringLiteral("  вверх")
              << QStringLiteral("КОНЕЦ");
    lines = lines.mid(0, 24);
    lines << QStringLiteral("ПОКА слева свободно ИЛИ сверху свободно ИЛИ справа свободно")
          << QStringLiteral("  прыжок вверх") << QStringLiteral("КОНЕЦ");
    ASSERT_EQ(lines.size(), 27);
    robot::TCompiler compiler;
    robot::TStrings compiled;
    QString message;
    try {
        compiler.CompileProgram(ToTexts(lines), compiled);
    } catch (const robot::ESyntaxError& e) {
        message = QString::fromStdU16String(e.Message());
    }
    ASSERT_EQ(compiler.SourceLine, 25);
    ASSERT_FALSE(message.isEmpty());

    for (const int scrolledRight : {0, 12}) {
        SetProgram(lines.join(u'\n'));
        Memo().SetCaretX(3);
        Memo().SetCaretY(0);
        Memo().ScrollBy(Memo().HScrollBar(), scrolledRight);
        Memo().UpdateScrollBars();
        ASSERT_EQ(Memo().TopLine(), 0);
        ASSERT_EQ(Memo().LeftCol(), scrolledRight);
        ASSERT_FALSE(Memo().IsLineVisible(25));
        bool visible = false;
        int style = -1, left = -1;
        QPoint caret;
        bool ink = false;
        TScopedMessageDlg recorder([&](const QString& m, TMsgDlgType t) {
            Boxes.push_back({m, t});
            visible = Memo().IsLineVisible(25) && Memo().TopLine() <= 25;
            style = Memo().GetLineStyle(25);
            left = Memo().LeftCol();
            caret = QPoint(Memo().CaretX(), Memo().CaretY());
            ink = CellColours(Shot(), 2, 25).count(Yellow) > 0; // "п" in the error colours
        });
        Boxes.clear();
        ReleaseF9(&Memo());
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Msg, QStringLiteral("Ошибка: ") + message);
        EXPECT_TRUE(visible) << scrolledRight;
        EXPECT_EQ(style, F().ErrorStyle);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(caret, QPoint(0, 25));
        EXPECT_TRUE(ink);
        EXPECT_EQ(Memo().GetLineStyle(25), 0) << "its own look back after the box";
        EXPECT_EQ(Memo().LinesText(), lines) << "the text stays as it was";
    }
}

TEST_F(ProgramEditorTest, LoopingProgramTypedInTheEditorIsReported) {
    ASSERT_NO_FATAL_FAILURE(FocusEditor());
    SetProgram(QString());
    Memo().SetCaretY(0);
    Memo().SetCaretX(0);
    Memo().CollapseSelection();
    Type("пока слева свободно конец");
    QTest::keyClick(&Memo(), Qt::Key_F9);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg, QStringLiteral("Ошибка: Эта программа зацикливается."));
    EXPECT_EQ(Boxes[0].Type, mtInformation);
    EXPECT_FALSE(F().AnswerLabel->isVisible());
    EXPECT_EQ(Memo().GetLineStyle(0), 0);
}

TEST_F(ProgramEditorTest, ClipboardCopyAndPasteWithinTheEditor) {
    ASSERT_NO_FATAL_FAILURE(FocusEditor());
    // Select the third line ("        влево") with the keyboard and copy it.
    Memo().SetCaretY(2);
    Memo().SetCaretX(0);
    Memo().CollapseSelection();
    QTest::keyClick(&Memo(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&Memo(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("        влево\r\n"));
    // Paste it in front of the last line.
    Memo().SetCaretY(5);
    Memo().SetCaretX(0);
    Memo().CollapseSelection();
    QTest::keyClick(&Memo(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Memo().LinesText(),
              QStringList({"ПОКА слева свободно ИЛИ сверху свободно", "  ЕСЛИ слева свободно ТО",
                           "        влево", "  ИНАЧЕ вверх", "  КОНЕЦ", "        влево", "КОНЕЦ"}));
    Shot();
    EXPECT_EQ(Memo().GetLineAttrs(5), QByteArray::fromHex("00000000000000000606060606"));
}
