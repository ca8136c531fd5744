// The task as the exam prints it: a program in the exam's own notation (НАЧАЛО … КОНЕЦ,
// ПОКА <условие> команда, КОНЕЦ ПОКА, ЕСЛИ … ТО … ИНАЧЕ … КОНЕЦ ЕСЛИ), usually inside the
// whole task text with its question. TranslateExam finds the program, reads the question and
// writes the program in the robot language (2013 form) or as two-letter commands (2011 form).
// Standard library only.
#pragma once

#include "robot_engine.h"
#include "robot_labels.h"

#include <string_view>
#include <vector>

namespace robot {

enum class TExamForm { efNone, ef2013, ef2011 };

// A repair the translator made, or what it read from the question; Line is 1-based in the
// pasted text.
struct TExamNote {
    Text Message;
    int Line = 1;
};

// What the question of the task asks for.
struct TExamQuestion {
    TExamForm Form = TExamForm::efNone; // efNone: the text holds no question it recognises
    int Line = 0;                       // 1-based line of the question
    // 2013 form: the target as the exam's picture labels it.
    bool HasTarget = false;
    int LabelColumn = 0;       // 0 = A (the leftmost column)
    int LabelRow = 0;          // as printed, 1 = the top row
    bool TargetInside = false; // the label lies inside the W x H field of the options
    char16_t TargetCol = u'a'; // our cell, when TargetInside
    int TargetRow = 1;
};

struct TExamOptions {
    // The form to translate for; efNone: the form the question selects, the 2013 form without
    // a question. A question that contradicts a given form gives a note.
    TExamForm Form = TExamForm::efNone;
    int W = 6, H = 6; // the field the question's target is read on
};

struct TExamTranslation {
    bool Ok = false;
    TExamForm Form = TExamForm::ef2013; // the form translated for
    // Ok: the lines of the robot language (2013 form) or the commands, one per entry (2011).
    TStrings Lines;
    std::vector<int> SourceLines; // for each entry of Lines, the 1-based line it comes from
    // Not Ok: why, and the 1-based line of the pasted text.
    Text ErrorMessage;
    int ErrorLine = 0;
    std::vector<TExamNote> Notes; // in the order of their lines
    TExamQuestion Question;
    int ProgramFirstLine = 0, ProgramLastLine = 0; // where the program was found, 1-based
};

// Translates pasted exam text. Never throws for any text.
TExamTranslation TranslateExam(std::u16string_view Source, const TExamOptions& Options = {});

// The exam's picture labels columns A, B … from the left and rows 1, 2 … from the top, as our
// field picture does (robot_labels.h); our cell addresses count rows from the bottom.
inline int ExamRowToRow(int LabelRow, int H) {
    return FlipRow(LabelRow, H);
}
inline int RowToExamRow(int Row, int H) {
    return FlipRow(Row, H);
}
// "F6" for our f1 on a field 6 rows high: the column as a capital Latin letter, the label row.
Text CellToExamLabel(char16_t Col, int Row, int H);
// A label such as "F6", "f6" or "А1" (the Cyrillic letters А, В, С, Е, Н stand for A, B, C,
// E, H) to our cell on a W x H field; false when it is no label or lies outside the field.
bool ExamLabelToCell(std::u16string_view Label, int W, int H, char16_t& Col, int& Row);

} // namespace robot
