// The dialog "Программа из условия задачи": opened by the button and by Ctrl+Shift+V (also from
// the editor), the translation shown as the text changes, OK into both pages.
#include "Clipboard.h"
#include "ExamDialog.h"
#include "SolveRun.h"
#include "TaskModel.h"
#include "window_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

// Sample text of the 2013 form: ТО and ИНАЧЕ start their own lines and the closings are two words.
// Its translation has seven lines, so a size of 7 in the tests below means that this program went
// into the editor.
const QString StartUpExam = QStringLiteral("НАЧАЛО\n"
                                           "ПОКА слева свободно ИЛИ сверху свободно\n"
                                           "ЕСЛИ слева свободно\n"
                                           "ТО влево\n"
                                           "ИНАЧЕ вверх\n"
                                           "КОНЕЦ ЕСЛИ\n"
                                           "КОНЕЦ ПОКА\n"
                                           "КОНЕЦ");

// Sample text of the 2011 form, one loop a line with the condition in angle brackets. Each loop
// translates to two letters, the side tested and the move: "слева … вниз" gives "ld", then "dr",
// "ru" and "ul".
const QString FourLoops = QStringLiteral("НАЧАЛО\n"
                                         "ПОКА <слева свободно> вниз\n"
                                         "ПОКА <снизу свободно> вправо\n"
                                         "ПОКА <справа свободно> вверх\n"
                                         "ПОКА <сверху свободно> влево\n"
                                         "КОНЕЦ");

// Finds the dialog as a child of the main window and sends keys straight to a given widget. A
// pointer to a dialog goes stale once the dialog is closed and Dialog() has run again.
class ExamDialogTest : public WindowTest {
protected:
    // The open dialog; a closed one is deleted first.
    TExamDialog* Dialog() const {
        // Deferred deletion waits for an event loop, and a test body does not return to one.
        // Without this flush findChild could still return the closed dialog, and the checks for
        // nullptr would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Form->findChild<TExamDialog*>();
    }

    // The click has to return while the dialog is still open, so opening must not block in a loop
    // of its own. ASSERT cannot be used in a function that returns a value, so each caller checks
    // the pointer again before using it.
    TExamDialog* OpenWithButton() {
        QTest::mouseClick(Form->ExamButton, Qt::LeftButton);
        TExamDialog* d = Dialog();
        EXPECT_NE(d, nullptr);
        return d;
    }

    void PressCtrlShiftV(QWidget* target) {
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The key goes to the widget given, whether or not it has the focus; that lets a test try the
    // shortcut from several widgets of the dialog.
    void PressCtrlEnter(QWidget* target) {
        QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier);
    }

    // Returns a copy, so a list taken before an action can be compared with the text after it.
    QStringList EditorLines() const {
        QStringList lines;
        for (int i = 0; i < Form->ProgramEditor->Lines()->Count(); ++i)
            lines << Form->ProgramEditor->Lines()->Get(i);
        return lines;
    }
};

TEST_F(ExamDialogTest, ButtonSitsAtTheRightEndOfTheProgramLabelsRow) {
    // QRect::right() and bottom() are the last pixel inside the rectangle, hence the strict
    // comparison for "to the right of the label" and height() - 1 for the last row of SizeRow.
    const QRect b = Form->ExamButton->geometry();
    EXPECT_EQ(Form->ExamButton->text(), QStringLiteral("Из условия…"));
    // Geometry is relative to the parent, so the comparisons with the row's height below mean
    // something only while the button is a child of that row.
    EXPECT_EQ(Form->ExamButton->parentWidget(), Form->SizeRow);
    EXPECT_GT(b.left(), Form->ProgramLabel->geometry().right());
    EXPECT_LE(b.top(), Form->ProgramLabel->geometry().top());
    EXPECT_GE(b.bottom(), Form->ProgramLabel->geometry().bottom());
    EXPECT_LE(b.bottom(), Form->SizeRow->height() - 1);
    EXPECT_EQ(b.right(), Form->SolveButton->geometry().right()); // lined up with the solve button
}

// Follows one text all the way: clipboard, dialog, translation, editor, solution. The end checks
// that the plain paste key was not taken over by the new shortcut.
TEST_F(ExamDialogTest, CtrlShiftVInTheEditorOpensTheDialogWithTheClipboard) {
    ClipboardSetText(StartUpExam);
    // Taken before the key, because the editor has the focus and could treat Ctrl+Shift+V as a
    // paste of its own.
    const QStringList before = EditorLines();
    Form->activateWindow();
    Form->ProgramEditor->setFocus();
    PressCtrlShiftV(Form->ProgramEditor);
    TExamDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Программа из условия задачи"));
    // The boxes are named for screen readers as their labels call them.
    EXPECT_EQ(d->SourceEdit->accessibleName(), QStringLiteral("Текст задачи"));
    EXPECT_EQ(d->TranslationView->accessibleName(), QStringLiteral("Программа"));
    EXPECT_EQ(EditorLines(), before); // the editor did not paste
    EXPECT_EQ(d->SourceEdit->toPlainText(), StartUpExam);
    // The outer НАЧАЛО and КОНЕЦ are dropped, ТО joins the line of its ЕСЛИ, what follows ИНАЧЕ
    // moves to a line of its own, and both two-word closings become КОНЕЦ. Each level of nesting
    // adds two spaces.
    EXPECT_EQ(d->TranslationView->toPlainText(),
              QStringLiteral("ПОКА слева свободно ИЛИ сверху свободно\n  ЕСЛИ слева свободно ТО\n"
                             "    влево\n  ИНАЧЕ\n    вверх\n  КОНЕЦ\nКОНЕЦ"));
    EXPECT_TRUE(d->OkButton->isEnabled());

    // Ctrl+Enter: the translation replaces the editor's text; nothing is solved.
    PressCtrlEnter(d->SourceEdit);
    // Dialog() has now deleted the closed dialog, so d must not be used after this line.
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(EditorLines(),
              QStringList({"ПОКА слева свободно ИЛИ сверху свободно", "  ЕСЛИ слева свободно ТО",
                           "    влево", "  ИНАЧЕ", "    вверх", "  КОНЕЦ", "КОНЕЦ"}));
    EXPECT_TRUE(Form->AnswerLabel->isHidden());
    // A new task: the edits of the one before are not undone into it.
    EXPECT_FALSE(Form->ProgramEditor->CanUndo());
    // The key is tried as well as CanUndo(): after an undo the old text would be back, and the
    // seven lines of the translation gone.
    QTest::keyClick(Form->ProgramEditor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditorLines().size(), 7);
    // Solving shows that the text in the editor is a program the solver accepts, not just lines
    // that look right.
    Form->SolveClicked();
    EXPECT_EQ(Form->AnswerLabel->text(), QStringLiteral("Подходит клеток: 21"));

    // Ctrl+V in the editor still pastes.
    ClipboardSetText(QStringLiteral("вниз"));
    // Puts the caret at the very start with nothing selected, so the paste inserts and replaces
    // nothing. The pasted word has no line break, which is why the first line then begins with
    // "внизПОКА".
    Form->ProgramEditor->SetCaretY(0);
    Form->ProgramEditor->SetCaretX(0);
    Form->ProgramEditor->CollapseSelection();
    QTest::keyClick(Form->ProgramEditor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(EditorLines()[0].startsWith(QStringLiteral("внизПОКА")));
    EXPECT_EQ(Dialog(), nullptr);
}

// setPlainText is translated at once, so the checks follow it with no wait. Typed keys behave
// differently and have a test of their own below.
TEST_F(ExamDialogTest, TranslationFollowsTheTextAndErrorsDisableOk) {
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->SourceEdit->toPlainText().isEmpty()); // the button does not paste
    EXPECT_FALSE(d->OkButton->isEnabled());
    d->SourceEdit->setPlainText(QStringLiteral("НАЧАЛО\nПОКА <НЕ слева свободно> вниз\nКОНЕЦ"));
    EXPECT_FALSE(d->OkButton->isEnabled());
    EXPECT_TRUE(d->TranslationView->toPlainText().isEmpty());
    EXPECT_TRUE(d->NotesLabel->text().startsWith(QStringLiteral("Ошибка в строке 2: Отрицания НЕ")))
        << d->NotesLabel->text().toStdString();
    PressCtrlEnter(d->SourceEdit); // refused while OK is disabled
    // Comparing with d itself, not just with nullptr, shows that the same dialog stayed open.
    EXPECT_EQ(Dialog(), d);

    // The short words нач and кон, small letters and a whole program on one line are accepted too.
    // The question above the program is read for its cell and does not become part of the
    // translation.
    d->SourceEdit->setPlainText(
        QStringLiteral("в клетке F6?\nнач пока <справа свободно> вправо кон"));
    EXPECT_TRUE(d->OkButton->isEnabled());
    EXPECT_EQ(d->TranslationView->toPlainText(),
              QStringLiteral("ПОКА справа свободно\n  вправо\nКОНЕЦ"));
    EXPECT_TRUE(d->NotesLabel->text().contains(
        QStringLiteral("Строка 1: Вопрос задачи: конечная клетка F6 (на поле 6 x 6) — форма")))
        << "the cell named as the picture labels it";

    // Cancel changes nothing.
    const QStringList before = EditorLines();
    // The translation was acceptable and named F6 at this point, so an unchanged target shows that
    // nothing reaches the task before OK.
    d->reject();
    EXPECT_EQ(EditorLines(), before);
    EXPECT_EQ(Form->Task.TargetCol(), u'a');
}

// A new target makes the cells found for the old one meaningless, so OK has to clear them along
// with moving the target.
TEST_F(ExamDialogTest, OkMovesTheTargetOfTheQuestionAndClearsTheMarkedCells) {
    // Solved first, so that there are results to clear; without them the check for an empty list
    // would pass whatever OK did.
    Form->SolveClicked();
    ASSERT_FALSE(Results().empty());
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    d->SourceEdit->setPlainText(QStringLiteral("окажется в закрашенной клетке (клетка F6)?\n") +
                                StartUpExam);
    d->OkButton->click();
    // The question counts rows from the top and the task from the bottom: F6 on 6 rows is row 6 -
    // 6 + 1 = 1, so the target is f1.
    EXPECT_EQ(Form->Task.TargetCol(), u'f');
    EXPECT_EQ(Form->Task.TargetRow(), 1);
    EXPECT_TRUE(Results().empty()) << "as after a Ctrl+click: they were for the old target";
    EXPECT_FALSE(Form->AnswerLabel->isVisible());
    // Cell centres start at 25 and are 40 pixels apart. Column f is five to the right of a, and
    // row 1 is five below the top row, so both coordinates are 25 + 5 * 40 = 225.
    EXPECT_EQ(Pixel(25 + 5 * 40, 25 + 5 * 40), Red); // the target's disc in f1
}

// The form follows the page the dialog is opened from, unless the question of the task calls for
// the other one; the second half tries that from the 2013 page.
TEST_F(ExamDialogTest, OkFillsTheListsOfThe2011Page) {
    SelectPage(Form->Page2011);
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    // Checked before any text is set, so the form here comes from the page alone.
    EXPECT_EQ(d->Form(), robot::TExamForm::ef2011);
    d->SourceEdit->setPlainText(FourLoops);
    EXPECT_EQ(d->TranslationView->toPlainText(), QStringLiteral("ld\ndr\nru\nul"));
    PressCtrlEnter(d->SourceEdit);
    EXPECT_EQ(Dialog(), nullptr);
    const std::array<QComboBox*, 4> whiles = {Form->SideBoxes[0], Form->SideBoxes[1],
                                              Form->SideBoxes[2], Form->SideBoxes[3]};
    const std::array<QComboBox*, 4> dos = {Form->MoveBoxes[0], Form->MoveBoxes[1],
                                           Form->MoveBoxes[2], Form->MoveBoxes[3]};
    // Pairs of list indexes, side then move, with the order left 0, right 1, up 2, down 3 in both
    // lists. The first loop "ld" gives {0, 3} and the last, "ul", gives {2, 0}.
    const std::array<std::pair<int, int>, 4> expected = {{{0, 3}, {3, 1}, {1, 2}, {2, 0}}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(whiles[k]->currentIndex(), expected[k].first) << k;
        EXPECT_EQ(dos[k]->currentIndex(), expected[k].second) << k;
    }
    // The stored program is checked apart from the lists, as filling the boxes alone would leave
    // the two different.
    EXPECT_EQ(ProgramStore(), (robot::TStrings{u"ld", u"dr", u"ru", u"ul"}));

    // From the 2013 page a question of the 2011 form takes the text there too.
    SelectPage(Form->Page2013);
    d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    d->SourceEdit->setPlainText(QStringLiteral("Робот окажется в той же клетке?\n") + FourLoops);
    // The dialog was opened from the 2013 page; the question about returning to the same cell
    // outweighs the page.
    EXPECT_EQ(d->Form(), robot::TExamForm::ef2011);
    EXPECT_EQ(d->TranslationView->toPlainText(), QStringLiteral("ld\ndr\nru\nul"));
    // Sent to the translation box this time, since the shortcut has to work from there as well as
    // from the text.
    PressCtrlEnter(d->TranslationView);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Form->ProgramPages->currentWidget(), Form->Page2011);
}

// First a text the 2011 page cannot take, then one whose question belongs to the 2013 page. In the
// second case the number of loops no longer matters, as the text is translated for the other form.
TEST_F(ExamDialogTest, The2011PageNeedsFourLoopsAndAQuestionOfTheOtherFormSwitchesThePage) {
    SelectPage(Form->Page2011);
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    // A single loop without НАЧАЛО and КОНЕЦ is a readable program, so the refusal comes from the
    // number of loops and the message gives that number, 1.
    d->SourceEdit->setPlainText(QStringLiteral("ПОКА <слева свободно> вниз"));
    EXPECT_FALSE(d->OkButton->isEnabled());
    EXPECT_TRUE(d->NotesLabel->text().startsWith(
        QStringLiteral("На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в программе 1")));

    // A question of the 2013 form: translated for it, one message, and OK opens that page.
    d->SourceEdit->setPlainText(QStringLiteral("в клетке A1?\n") + StartUpExam);
    EXPECT_EQ(d->Form(), robot::TExamForm::ef2013);
    // Counting the phrase catches a message shown twice, which the startsWith check below would
    // let through.
    EXPECT_EQ(d->NotesLabel->text().count(QStringLiteral("относится к")), 1);
    EXPECT_TRUE(d->NotesLabel->text().startsWith(
        QStringLiteral("Вопрос задачи относится к странице ЕГЭ-2013: программа переведена для "
                       "неё, и OK перейдёт на эту страницу.")))
        << d->NotesLabel->text().toStdString();
    ASSERT_TRUE(d->OkButton->isEnabled());
    d->OkButton->click();
    // The page on show and the form held by the task must change together, so both are checked.
    EXPECT_EQ(Form->ProgramPages->currentWidget(), Form->Page2013);
    EXPECT_TRUE(Form->Task.Is2013());
    EXPECT_EQ(EditorLines().size(), 7);
    // A1 is the top left cell. Counted from the bottom of 6 rows, row 1 becomes 6 - 1 + 1 = 6, so
    // the target is a6.
    EXPECT_EQ(Form->Task.TargetCol(), u'a');
    EXPECT_EQ(Form->Task.TargetRow(), 6);
}

// Three texts in one dialog: a page footer inside the program, an error in the first line of a
// program without a frame, and an error too far down to be seen without scrolling.
TEST_F(ExamDialogTest, TheTextBoxMarksTheProgramTheSkippedLinesAndTheError) {
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    // Opened empty: no error, OK disabled; the text wraps.
    EXPECT_FALSE(d->NotesLabel->text().contains(QStringLiteral("Ошибка")));
    EXPECT_FALSE(d->OkButton->isEnabled());
    EXPECT_EQ(d->SourceEdit->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    d->SourceEdit->setPlainText(QStringLiteral("Задача.\nНАЧАЛО\nПОКА <справа свободно> вправо\n"
                                               "Страница 7 из 20\nКОНЕЦ\nОтвет:"));
    using R = robot::TExamLineRole;
    const std::vector<R> roles = {R::lrText,    R::lrProgram, R::lrProgram,
                                  R::lrSkipped, R::lrProgram, R::lrText};
    // RoleOf counts lines from 1 and the vector from 0, hence line - 1.
    for (int line = 1; line <= 6; ++line)
        EXPECT_EQ(d->SourceEdit->RoleOf(line), roles[static_cast<std::size_t>(line - 1)]) << line;
    // Line numbers start at 1, so 0 stands for no error.
    EXPECT_EQ(d->SourceEdit->ErrorLine(), 0);
    EXPECT_EQ(d->SourceEdit->extraSelections().size(), 1); // the greyed footer
    EXPECT_EQ(d->SourceEdit->extraSelections()[0].format.foreground().color(),
              TExamSourceView::SkippedText);

    // A misspelt first line of a program without a frame is the error line, marked.
    d->SourceEdit->setPlainText(
        QStringLiteral("Задача.\nПОКК ‹сверху свободно> вверх\nПОКА ‹слева свободно> влево"));
    // With no НАЧАЛО the start of the program has to be found from its words. The misspelt ПОКК
    // must still count as program: taken for plain text, it would be dropped in silence and the
    // one loop below it accepted.
    EXPECT_EQ(d->SourceEdit->ErrorLine(), 2);
    EXPECT_EQ(d->SourceEdit->RoleOf(1), R::lrText);
    EXPECT_EQ(d->SourceEdit->RoleOf(2), R::lrProgram);
    EXPECT_TRUE(d->NotesLabel->text().startsWith(
        QStringLiteral("Ошибка в строке 2: Неизвестное слово «ПОКК».")))
        << d->NotesLabel->text().toStdString();
    EXPECT_FALSE(d->OkButton->isEnabled());

    // An error far down: highlighted and scrolled into view.
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("вниз\n");
    d->SourceEdit->setPlainText(QStringLiteral("НАЧАЛО\n") + text + QStringLiteral("вверз\nКОНЕЦ"));
    EXPECT_EQ(d->SourceEdit->ErrorLine(), 202);
    EXPECT_TRUE(d->NotesLabel->text().startsWith(QStringLiteral("Ошибка в строке 202:")));
    const auto marks = d->SourceEdit->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.blockNumber(), 201);
    EXPECT_EQ(marks[0].format.background().color(), TExamSourceView::ErrorBack);
    // Lets waiting layout and scrolling events run before positions in the viewport are read.
    QCoreApplication::processEvents();
    // Both points lie two pixels inside the viewport. If the block at the top is not after 201 and
    // the one at the bottom is not before it, the error line is on view.
    const int bottom = d->SourceEdit->viewport()->height() - 2;
    EXPECT_LE(d->SourceEdit->cursorForPosition(QPoint(2, 2)).blockNumber(), 201);
    EXPECT_GE(d->SourceEdit->cursorForPosition(QPoint(2, bottom)).blockNumber(), 201);
}

// Guards against OK taking a stale translation when the user types and confirms before the pause
// has ended.
TEST_F(ExamDialogTest, CtrlEnterIsOkWhereverTheFocusIsAndTypingIsTranslatedAfterAPause) {
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    d->SourceEdit->setPlainText(QStringLiteral("ПОКА <справа свободно> вправ"));
    EXPECT_FALSE(d->OkButton->isEnabled());
    // A keystroke waits for the pause; Ctrl+Enter on the focused Cancel button takes the
    // current text.
    d->SourceEdit->moveCursor(QTextCursor::End);
    // A Cyrillic letter has no key code that fits here, so the event carries the letter as its
    // text. It completes "вправ" to "вправо".
    QTest::sendKeyEvent(QTest::Click, d->SourceEdit, Qt::Key_unknown, QStringLiteral("о"), {});
    // Still the error of the text before the keystroke. Were it 0 here, the check at the end would
    // not show that Ctrl+Enter translates first.
    EXPECT_EQ(d->Translation().ErrorLine, 1); // not translated yet
    // The button is found by its text, as the test has no member to reach it by; the last button
    // only serves as a starting value.
    auto* cancel = d->findChildren<QPushButton*>().back();
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Отмена"))
            cancel = b;
    // Enter on a focused button could press it, so Cancel is the hardest place for the shortcut:
    // it must accept and not reject.
    cancel->setFocus();
    PressCtrlEnter(cancel);
    EXPECT_EQ(Dialog(), nullptr);
    // The full word вправо shows that the typed letter was taken in before the dialog closed.
    EXPECT_EQ(EditorLines(), QStringList({"ПОКА справа свободно", "  вправо", "КОНЕЦ"}));
}

// Keeps the label to a bounded number of lines however many notes a text gives.
TEST_F(ExamDialogTest, ALongTextListsTheFirstNotesAndCountsTheRest) {
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    QString text = QStringLiteral("НАЧАЛО\n");
    // Each of these one-line loops gives one note, 2000 in all, far more than are listed.
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("ПОКА <справа свободно> вправо\n");
    d->SourceEdit->setPlainText(text + QStringLiteral("КОНЕЦ"));
    EXPECT_TRUE(d->OkButton->isEnabled());
    const QStringList lines = d->NotesLabel->text().split(QLatin1Char('\n'));
    // One line for each note shown and a last one with the count of the others, 2000 less
    // MaxNotesShown.
    ASSERT_EQ(lines.size(), static_cast<int>(TExamDialog::MaxNotesShown) + 1);
    EXPECT_EQ(lines.back(), QStringLiteral("… и ещё примечаний: %1.")
                                .arg(2000 - static_cast<int>(TExamDialog::MaxNotesShown)));
}

TEST_F(ExamDialogTest, EscapeCancels) {
    const QStringList before = EditorLines();
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    d->SourceEdit->setPlainText(FourLoops);
    // Sent to the text box, where the focus usually is: the editor must let the key through to the
    // dialog.
    QTest::keyClick(d->SourceEdit, Qt::Key_Escape);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(EditorLines(), before);
}

// G7 needs seven columns and seven rows and the field has six of each. The way out is the button
// that offers a larger field; the size reaches the task with OK.
TEST_F(ExamDialogTest, AQuestionCellOutsideTheFieldDisablesOkAndOffersALargerField) {
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    d->SourceEdit->setPlainText(
        QStringLiteral("Сколько клеток, что РОБОТ окажется в клетке G7?\n") + StartUpExam);
    EXPECT_FALSE(d->OkButton->isEnabled());
    EXPECT_TRUE(d->NotesLabel->text().startsWith(
        QStringLiteral("Клетка вопроса G7 (строка 1) лежит вне поля 6×6: OK недоступна")))
        << d->NotesLabel->text().toStdString();
    ASSERT_FALSE(d->EnlargeButton->isHidden());
    EXPECT_EQ(d->EnlargeButton->text(), QStringLiteral("Увеличить поле до 7×7"));
    PressCtrlEnter(d->SourceEdit); // refused
    ASSERT_EQ(Dialog(), d);

    d->EnlargeButton->click();
    // Once the field is large enough the offer goes away and OK opens, with no change to the text.
    EXPECT_TRUE(d->EnlargeButton->isHidden());
    ASSERT_TRUE(d->OkButton->isEnabled());
    d->OkButton->click();
    EXPECT_EQ(Dialog(), nullptr);
    // The task and the size box on the form are both checked, so that neither keeps the old size.
    EXPECT_EQ(Form->Task.W(), 7);
    EXPECT_EQ(Form->Task.H(), 7);
    EXPECT_EQ(Form->WidthBox->value(), 7);
    EXPECT_EQ(Form->Task.TargetCol(), u'g'); // G7 of a field 7 rows high is our g1
    EXPECT_EQ(Form->Task.TargetRow(), 1);

    // A question without a cell keeps the target, with a note.
    d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    d->SourceEdit->setPlainText(
        QStringLiteral("Сколько клеток, что РОБОТ окажется в правом нижнем углу?\n") + StartUpExam);
    EXPECT_TRUE(d->OkButton->isEnabled());
    EXPECT_TRUE(d->NotesLabel->text().contains(QStringLiteral(
        "Строка 1: В вопросе задачи не названа клетка: конечная клетка осталась прежней.")))
        << d->NotesLabel->text().toStdString();
    d->OkButton->click();
    // The target is still the one set by the first dialog. The words about the corner are not
    // turned into a cell, as the note says.
    EXPECT_EQ(Form->Task.TargetCol(), u'g');
}

// Two ways to have the wrong number of loops. They differ in whether the 2013 page can help: not
// when the question itself belongs to the 2011 form.
TEST_F(ExamDialogTest, OtherThanFourLoopsForThe2011PageIsOneMessage) {
    const QString three = QStringLiteral("НАЧАЛО\nПОКА <слева свободно> вниз\nПОКА <снизу "
                                         "свободно> вправо\nПОКА <справа свободно> вверх\nКОНЕЦ");
    // The question of the 2011 form from the 2013 page: no page can take it, one message.
    TExamDialog* d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    d->SourceEdit->setPlainText(QStringLiteral("Сколько клеток, что РОБОТ вернётся в ту же "
                                               "клетку?\n") +
                                three);
    EXPECT_EQ(d->Form(), robot::TExamForm::ef2011);
    EXPECT_FALSE(d->OkButton->isEnabled());
    const QString notes = d->NotesLabel->text();
    // The number of loops and the reason why the other page is no help come in one text, so the
    // user is not sent to a page that cannot solve the question.
    EXPECT_TRUE(notes.startsWith(QStringLiteral(
        "На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в программе 3. Вопрос задачи — о "
        "возвращении в ту же клетку, а его решает только страница ЕГЭ-2011.")))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains(QStringLiteral("OK перейдёт"))) << notes.toStdString();
    // The button would lead to a form that cannot answer this question, so it must not be offered.
    EXPECT_TRUE(d->Use2013Button->isHidden());
    d->reject();

    // Without that question on the 2011 page: five loops too, and the 2013 page is offered.
    SelectPage(Form->Page2011);
    // The rejected dialog is deleted inside OpenWithButton before the search, so d is the new one.
    d = OpenWithButton();
    ASSERT_NE(d, nullptr);
    // chopped(5) cuts the five letters of КОНЕЦ and keeps the line break before it. Two more loops
    // and a new КОНЕЦ follow, which makes 3 + 2 = 5 loops.
    d->SourceEdit->setPlainText(three.chopped(5) + QStringLiteral("ПОКА <сверху свободно> "
                                                                  "влево\nПОКА <слева свободно> "
                                                                  "вниз\nКОНЕЦ"));
    EXPECT_TRUE(d->NotesLabel->text().startsWith(
        QStringLiteral("На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в программе 5: "
                       "программу можно решить на странице ЕГЭ-2013 (кнопка «Перевести для "
                       "ЕГЭ-2013»).")))
        << d->NotesLabel->text().toStdString();
    ASSERT_FALSE(d->Use2013Button->isHidden());
    d->Use2013Button->click();
    // The button changes the form inside the dialog; the page itself changes with OK.
    EXPECT_EQ(d->Form(), robot::TExamForm::ef2013);
    EXPECT_TRUE(d->Use2013Button->isHidden());
    ASSERT_TRUE(d->OkButton->isEnabled());
    d->OkButton->click();
    EXPECT_EQ(Form->ProgramPages->currentWidget(), Form->Page2013);
    // Each of the five loops becomes three lines, ПОКА, the move and КОНЕЦ: 5 * 3 = 15.
    EXPECT_EQ(EditorLines().size(), 15);
}

// OK on a task, without the window: one change of the task with what the translation holds.
TEST(ExamOnTask, OkChangesFormProgramAndTargetAsOneChange) {
    // The model and the solver work without the window, and the dialogs below are never shown: the
    // text given to the constructor is translated there.
    TTaskModel task;
    TSolveRun solver(task);
    solver.Solve();
    std::vector<TTaskChanges> seen;
    // Each notification adds one entry, so a vector with a single element proves that observers
    // were told once, with all the flags together. Separate calls would show them a half-changed
    // task.
    task.Observe([&](TTaskChanges What) { seen.push_back(What); });

    TExamDialog to2013(nullptr, robot::TExamForm::ef2013, 6, 6,
                       QStringLiteral("окажется в закрашенной клетке (клетка F6)?\n") +
                           StartUpExam);
    ApplyExamTranslation(task, to2013);
    // tcForm is absent because the task was of the 2013 form already.
    EXPECT_EQ(seen, std::vector<TTaskChanges>{tcProgram | tcTarget | tcResults});
    EXPECT_EQ(task.Program2013().size(), 7u);
    EXPECT_FALSE(task.ProgramChangeUndoable()) << "a new task's text, replaced as a whole";
    EXPECT_EQ(task.TargetCol(), u'f');
    EXPECT_EQ(task.TargetRow(), 1);
    EXPECT_TRUE(solver.Results().empty()) << "as after a Ctrl+click: they were for the old target";

    // Solved again so that the next translation has results to clear. The list is emptied
    // afterwards, so nothing reported by solving is counted.
    solver.Solve();
    seen.clear();
    TExamDialog to2011(nullptr, robot::TExamForm::ef2011, 6, 6, FourLoops);
    ApplyExamTranslation(task, to2011);
    // The form changes this time, and tcTarget is absent because FourLoops has no question that
    // names a cell.
    EXPECT_EQ(seen, std::vector<TTaskChanges>{tcForm | tcProgram | tcResults});
    EXPECT_FALSE(task.Is2013());
    EXPECT_EQ(robot::ProblemOf(task.Value()).Program,
              (robot::TStrings{u"ld", u"dr", u"ru", u"ul"}));
    EXPECT_TRUE(solver.Results().empty());

    // A translation that cannot go into its page changes nothing.
    seen.clear();
    // StartUpExam has one loop and the 2011 form needs four, so this translation is not
    // acceptable. The call is made all the same: the refusal must not depend on a disabled button.
    TExamDialog refused(nullptr, robot::TExamForm::ef2011, 6, 6, StartUpExam);
    ASSERT_FALSE(refused.Acceptable());
    ApplyExamTranslation(task, refused);
    EXPECT_TRUE(seen.empty());
}

} // namespace
