#pragma once
// "Программа из условия задачи": the task pasted as the exam prints it, translated as it is
// typed (robot_exam.h) for the active page. The button "Из условия…" beside the label
// "Программа" and Ctrl+Shift+V anywhere in the window (the dialog then starts with the
// clipboard's text) open it; OK or Ctrl+Enter puts the translation into the program of the
// page, Cancel changes nothing. Nothing is solved until F9.
#include "robot_exam.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TMainForm;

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

// Opens the dialog over the window, not waiting for it (window-modal); with FromClipboard the
// text box starts with the clipboard's text. On OK the translation goes into the window.
void OpenExamDialog(TMainForm& Form, bool FromClipboard);

// Puts an accepted translation into the window: on the 2013 page the editor's whole text is
// replaced through its editing commands and a target of the question moves the target as a
// Ctrl+click would; on the 2011 page the four pairs of lists take the four commands. Switches
// to the page of Dialog's form first.
void ApplyExamTranslation(TMainForm& Form, const TExamDialog& Dialog);
