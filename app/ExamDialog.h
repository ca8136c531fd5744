#pragma once
// "Программа из условия задачи": the task pasted as the exam prints it, translated as it is
// typed (robot_exam.h) for the active page. The button "Из условия…" beside the label
// "Программа" and Ctrl+Shift+V anywhere in the window (the dialog then starts with the
// clipboard's text) open it; OK or Ctrl+Enter puts the translation into the program of the
// page, Cancel changes nothing. Nothing is solved until F9.
//
// Reads the task's form and size; on OK changes the task's form, the program of that form and,
// for a question that names a cell, the target, as one change of the task.
#include "robot_exam.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TTask;

class TExamDialog : public QDialog {
public:
    // Form: the form of the active page; W x H: the field the question's cell is read on.
    TExamDialog(QWidget* Parent, robot::TExamForm Form, int W, int H, const QString& Text);

    QPlainTextEdit* SourceEdit = nullptr;      // the pasted text
    QPlainTextEdit* TranslationView = nullptr; // the translation, read-only
    QLabel* NotesLabel = nullptr;              // the notes, an error with its line, why not OK
    QPushButton* SwitchButton = nullptr; // "Перейти на страницу …", when the question asks
    QPushButton* OkButton = nullptr;

    // The form translated for: the active page's, or the other one after SwitchButton.
    robot::TExamForm Form() const { return FForm; }
    const robot::TExamTranslation& Translation() const { return FTranslation; }
    // The translation can go into the page: it translated, and on the 2011 page it is four
    // commands.
    bool Acceptable() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Retranslate();
    robot::TExamForm FForm;
    int FW, FH;
    robot::TExamTranslation FTranslation;
};

// Opens the dialog over Parent, not waiting for it (window-modal); with FromClipboard the
// text box starts with the clipboard's text. On OK the translation goes into the task.
void OpenExamDialog(QWidget* Parent, TTask& Task, bool FromClipboard);

// Puts an accepted translation into the task, in one change: the form of the dialog; in the
// 2013 form the program's lines and, for a question that names a cell of the field, the
// target (moved as a Ctrl+click moves it); in the 2011 form the four pairs.
void ApplyExamTranslation(TTask& Task, const TExamDialog& Dialog);
