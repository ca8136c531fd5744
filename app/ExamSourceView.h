#pragma once
// The text box of the dialog "Программа из условия задачи": the pasted task with its line
// numbers in a margin, a bar in the margin beside the lines taken as the program, the lines
// skipped inside the program greyed, and the error line highlighted. Lines wrap at the box's
// width; a line is a text block, numbered from 1 like the translator's lines.
#include "robot_exam.h"

#include <QPlainTextEdit>

#include <functional>
#include <vector>

class TExamSourceView : public QPlainTextEdit {
public:
    explicit TExamSourceView(QWidget* Parent);

    // The roles of a translation of the box's text (one per line, 1-based ErrorLine, 0 for
    // none). Scrolls the error line into view when it is not, once the events of the edit
    // that changed the text are done.
    void SetMarks(std::vector<robot::TExamLineRole> Roles, int ErrorLine);
    robot::TExamLineRole RoleOf(int Line) const; // lrText past the marks
    int ErrorLine() const { return FErrorLine; }

    // Raised after a paste or a drop: the text is to be translated at once.
    std::function<void()> OnPasted;

    // The margin's colours (tests read them back).
    static const QColor ProgramBar, SkippedText, ErrorBack;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void insertFromMimeData(const QMimeData* Source) override;

private:
    class TMargin;
    friend class TMargin;
    int MarginWidth() const;
    void PaintMargin(QPaintEvent* Event);
    void UpdateSelections();
    void ScrollToError();
    TMargin* FMargin;
    std::vector<robot::TExamLineRole> FRoles;
    int FErrorLine = 0;
};
