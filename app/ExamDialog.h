#pragma once
// "Программа из условия задачи": the task pasted as the exam prints it, translated for the
// active page (or for the page its question asks for, which OK then switches to). The button
// "Из условия…" beside the label "Программа" and Ctrl+Shift+V anywhere in the window (the
// dialog then starts with the clipboard's text) open it. A paste is translated at once, typing
// after a short pause; the text box marks the lines taken as the program, greys the skipped
// ones and highlights the error line. OK or Ctrl+Enter (wherever the focus is) puts the
// translation of the current text into the program of the page, Escape or Cancel changes
// nothing. Nothing is solved until F9.
//
// Reads the task's form and size; on OK changes the task's form, the program of that form and,
// for a question that names a cell, the target, as one change of the task. While the question's
// cell lies outside the field OK is disabled with the reason, and a button offers the smallest
// field that holds it (OK then resizes the task too). On the 2011 page a program of other than
// four loops gives one message, with a button that translates it for the 2013 page when the
// question is not the 2011 one.
#include "ExamSourceView.h"
#include "robot_exam.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TTaskModel;

class TExamDialog : public QDialog {
public:
    // Form: the form of the active page; W x H: the field the question's cell is read on.
    TExamDialog(QWidget* Parent, robot::TExamForm Form, int W, int H, const QString& Text);

    TExamSourceView* SourceEdit = nullptr;     // the pasted text
    QPlainTextEdit* TranslationView = nullptr; // the translation, read-only
    QLabel* NotesLabel = nullptr;              // the notes, an error with its line, why not OK
    QPushButton* OkButton = nullptr;
    QPushButton* EnlargeButton = nullptr; // "Увеличить поле до 7×7", while the cell lies outside
    QPushButton* Use2013Button = nullptr; // "Перевести для ЕГЭ-2013", on the 2011 page

    // The pause after a keystroke before the text is translated again.
    static constexpr int TypingPause = 300; // ms
    // The notes listed under the text boxes; the rest are counted.
    static constexpr std::size_t MaxNotesShown = 12;

    // The form translated for: the one the question asks for, else the active page's.
    robot::TExamForm Form() const { return FTranslation.Form; }
    const robot::TExamTranslation& Translation() const { return FTranslation; }
    // The field the question's cell is read on: the task's, or the one EnlargeButton chose.
    int W() const { return FW; }
    int H() const { return FH; }
    // The translation can go into the page: it translated, on the 2011 page it is four
    // commands, and a cell the question names lies inside the field.
    bool Acceptable() const;
    // Translates the current text now, if a keystroke's translation is still waiting.
    void Flush();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Retranslate();
    void Accept();
    // The loops of the program: the translation's for the 2013 form, at its top level.
    std::size_t TopLevelLoops(const std::u16string& Text, robot::TExamOptions Options) const;
    robot::TExamForm FPageForm;
    int FW, FH;
    robot::TExamTranslation FTranslation;
    QTimer FTyping;
    bool FWholeChange = false; // the last change of the text was more than a keystroke
    bool FForce2013 = false;   // Use2013Button was pressed for this text
};

// Opens the dialog over Parent, not waiting for it (window-modal); with FromClipboard the
// text box starts with the clipboard's text. On OK the translation goes into the task.
void OpenExamDialog(QWidget* Parent, TTaskModel& Task, bool FromClipboard);

// Puts an accepted translation into the task, in one change: the form of the dialog; the
// dialog's field size when EnlargeButton changed it; in the 2013 form the program's lines and,
// for a question that names a cell of the field, the target (moved as a Ctrl+click moves it);
// in the 2011 form the four pairs.
void ApplyExamTranslation(TTaskModel& Task, const TExamDialog& Dialog);
