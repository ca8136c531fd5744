// The task as the exam prints it: a program in the exam's own notation (НАЧАЛО … КОНЕЦ,
// ПОКА <условие> команда, КОНЕЦ ПОКА, ЕСЛИ … ТО … ИНАЧЕ … КОНЕЦ ЕСЛИ), usually inside the
// whole task text with its question. TranslateExam finds the program, reads the question and
// writes the program in the robot language (2013 form) or as two-letter commands (2011 form).
// Standard library only.
//
// The rule: a translation never leaves out a line of the program. The invisible characters a
// copy leaves inside words (U+00AD, U+200C…U+200F, U+2060) are removed first, with a note.
// Every line of the text is classified once (a leading line number "1 ", "1. ", "1) " before a word
// of the notation removed first) as empty, a page footer ("Страница 7 из 20", "— 12 —", a lone
// number), a program label ("Программа Б", "Б)"), the task's text, or program text. The task's text
// is a line of two words or more whose first is not a word of the notation, or that starts with
// ПОКА or ЕСЛИ without a condition and is mostly other words, or a single word with other
// characters than letters ("Ответ:"); every other line is program text ("вверз" included).
// The robot's list of commands is the task's text too: a line of two moves or more and nothing
// else (blanks, commas, semicolons between), and the lines of moves under a heading with
// "команд…" that ends with ":"; between two program lines such a line is still translated.
// A line is program-like, whatever its kind, when it is a program line that may not be
// readable: its first word is a word of the notation or one typo away from one (a lone word:
// of four letters or more, "вверз", "НАЧАЛЛО", "BBEPX") and at least half of its other words
// are words of the notation ("ПОКК ‹сверху свободно> вверх", "КАНЕЦ ПОКА"); or it holds a
// condition (a side and "свободно", or a bracket and a side, misspelt or glued) and starts with
// ПОКА or ЕСЛИ, misspelt or glued ("ПОКАслева свободно"), or more than half of its other words
// are words of the notation; or its leading number counts on from or up to the numbered
// program lines next to it. Not program-like are the task's description of the notation (a
// line with "условие", "команда…", "последовательность") and its list of conditions. A
// program-like line with a condition is loop-like.
// A program is one region of lines:
//   - a frame: from a line starting with НАЧАЛО to the КОНЕЦ that ends it; a labelled program:
//     from its first line after the label; each runs at most to the next frame or label. Without
//     its КОНЕЦ a frame ends as a program without a frame does (with a note);
//   - without labels and frames: from the first line starting a loop or a test (ПОКА or ЕСЛИ
//     with a condition) or loop-like, or without them from the first line of moves; the
//     program lines starting with a move and the program-like lines just before it are
//     included (across empty lines and footers only program-like lines that are not moves
//     alone, never a line starting with КОНЕЦ). It ends before a line of the task's text that
//     is not program-like at the top level of the blocks after which no loop, test or
//     loop-like line follows. A line of the task's text before a later loop or test, or
//     inside an open block with program text after it, is in the region.
// Of several programs (only frames and labelled programs count) the one the question names
// ("программы Б": by its label, or without labels by its place) is taken, otherwise the
// first, with a note. Inside the region every line is translated, or skipped because it is
// plainly not program text (empty: silently; a footer: with a note), or the whole
// translation fails with the line and the word that could not be read; no reading of a part
// of the region ever replaces an error. Misspelt words are never guessed; only Latin letters
// that look like Cyrillic ones inside a Cyrillic word are read as Cyrillic (with a note). НЕ
// before the whole condition of an ЕСЛИ is translated by exchanging the branches; every other
// НЕ is an error. Brackets inside a condition are multiplied out, as И binds tighter than
// ИЛИ: (A ИЛИ B) И C is A И C ИЛИ B И C (with a note). The question is the sentence that asks
// (robot_exam_internal.h, ReadQuestion): only its cell sets the target, and a question for the
// cells that do not qualify is an error on its line. Time and memory are linear in the text
// (a condition multiplied out is at most 48 sides).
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
    // A sentence asks (holds "Сколько" or ends with "?"); without one the text's first cell
    // or return phrase counts.
    bool Asked = false;
    int CellsNamed = 0; // the different cells the question names; two or more set no target
    // The question asks for the cells that do not qualify ("НЕ окончит", "разрушится"): it is
    // never answered with the count of those that do.
    bool Opposite = false;
    bool OppositeCountable = false; // the cells that do not end as asked: W·H minus the count
    Text OppositeWords;             // the words that ask it, lower case
    int OppositeLine = 0;
};

struct TExamOptions {
    // The form to translate for; efNone: the form the question selects, the 2013 form without
    // a question. A question that contradicts a given form gives a note.
    TExamForm Form = TExamForm::efNone;
    int W = 6, H = 6; // the field the question's target is read on
    // The notes name cells as the field picture labels them, which is how the exam does:
    // the question's target needs no address beside its label (the window). Otherwise a
    // note gives the address too (robot-solve's names).
    bool PictureLabels = false;
};

// What the translation made of a line of the text.
enum class TExamLineRole {
    lrText,    // outside the program
    lrProgram, // translated (or, on an error, read up to the error)
    lrSkipped, // inside the program, not program text: empty or a page footer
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
    std::vector<TExamLineRole> LineRoles;          // one per line of the text
};

// Translates pasted exam text. Never throws for any text.
TExamTranslation TranslateExam(std::u16string_view Source, const TExamOptions& Options = {});

// The exam's picture labels columns A, B … from the left and rows 1, 2 … from the top, as our
// field picture does: its labels are robot_labels.h's (CellLabel, FlipRow).
// A label such as "F6", "f6" or "А1" (the Cyrillic letters А, В, С, Е, Н stand for A, B, C,
// E, H) to our cell on a W x H field; false when it is no label or lies outside the field.
bool ExamLabelToCell(std::u16string_view Label, int W, int H, char16_t& Col, int& Row);

} // namespace robot
