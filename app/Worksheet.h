#pragma once
// The worksheet for a lesson: task files printed as an A4 PDF, two variants per page (number,
// the question in the exam's words, the field as the window draws it with the target cell
// shaded, the program in the exam's notation at 9 points or more, beside the field, under it
// or, when it is long, with the variant on a page of its own) and the answer key on a page
// of its own. The same variants give the same bytes but for the creation date. All text is real
// text in the window's fonts, so the PDF can be searched and copied; the fields are vector drawing.
//
//   ege-robot --sheet FILE... --pdf OUT.pdf
//
// runs without a window (and without a display). Reads the task files it is given; changes
// nothing but the PDF it writes.
#include "robot_taskfile.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// A task file that cannot go on a sheet, or a PDF that cannot be written; the message is
// Russian and names the file.
class ESheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TSheetVariant {
    QString FileName;
    robot::TTask Task;
    int Answer = 0;          // as the solve run gives it
    QStringList ExamProgram; // the program in the exam's notation
    QString Question;        // the task's own question, or the exam's wording
};

// Reads and solves one task file. Raises ESheetError when the file cannot be read, its
// program does not compile or its run stops at an error (such a task has no answer).
TSheetVariant ReadSheetVariant(const QString& FileName);

// Writes the worksheet. Raises ESheetError when a program does not fit on a page even at the
// smallest size the sheet uses, or when the PDF cannot be written; nothing is written then.
void WriteSheet(const std::vector<TSheetVariant>& Variants, const QString& PdfPath);

// Where the field picture of the variant in slot 0 (upper half) or 1 (lower half) of a page
// goes, in millimetres from the page's top-left corner; the picture of a W x H field
// (40 W + 35 pixels wide) is scaled to fill the rectangle's width.
QRectF SheetFieldRect(int Slot, int W, int H);

// True when the command line asks for a worksheet (its first argument is --sheet or --pdf).
bool IsSheetCommand(const QStringList& Args);

// Runs "--sheet FILE... --pdf OUT.pdf" (Args without the program name). Messages for the
// user go to Err (Russian, one per line). Returns the exit code: 0 written, 64 bad arguments,
// a task that cannot go on a sheet (also a program too long for a page) or a PDF that cannot
// be written.
int RunSheetCommand(const QStringList& Args, QString& Err);

// main() of the worksheet command: no window and no display needed (the offscreen platform
// unless another is named). Messages go to standard error.
int SheetMain(int argc, char** argv);
