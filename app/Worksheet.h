#pragma once
// The worksheet for a lesson: task files printed as an A4 PDF a teacher can hand out unread.
// Every page starts with the exam's description of the robot's commands (once a page, as two
// variants share it) and ends with its number ("стр. 3 из 16"); two variants a page, each
// with its number, a line for the pupil's name and class, the question in the exam's words,
// the field as the window draws it with the target cell shaded, and beside it the program in
// the exam's notation at 9 to 11 points, long lines wrapped as the exam wraps them (under the
// field only on a field nine columns wide); a program that fits in no half page gets a page of
// its own. The answer key follows on pages of its own (with --duplex on a sheet of its own).
// The same variants give the same bytes but for the creation date. All text is real text in the
// window's fonts, so the PDF can be searched and copied; the fields are vector drawing.
//
//   ege-robot --sheet FILE... | DIR --pdf OUT.pdf [--duplex]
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
    // The number the variant keeps on every sheet: the file's "variant" key, or the number of
    // its name (variant-05.robot.json: 5); 0 when it has neither (the sheet then numbers it by
    // its place).
    int Number = 0;
};

// Reads and solves one task file. Raises ESheetError when the file cannot be read, its
// program does not compile or its run stops at an error (such a task has no answer).
TSheetVariant ReadSheetVariant(const QString& FileName);

// Writes the worksheet; with Duplex the answer key starts on a new sheet of paper. Raises
// ESheetError when a program does not fit on a page even at the smallest size the sheet uses,
// or when the PDF cannot be written; nothing is written then.
void WriteSheet(const std::vector<TSheetVariant>& Variants, const QString& PdfPath,
                bool Duplex = false);

// Where the field picture of the variant in slot 0 (upper half) or 1 (lower half) of a page
// goes, in millimetres from the page's top-left corner; the picture of a W x H field
// (40 W + 35 pixels wide) is scaled to fill the rectangle's width.
QRectF SheetFieldRect(int Slot, int W, int H);

// True when the command line asks for a worksheet (its first argument is --sheet, --pdf or
// --duplex).
bool IsSheetCommand(const QStringList& Args);

// True for "ege-robot --help" (or -h); CommandLineHelp is what it prints: the window program's
// options, in Russian.
bool IsHelpCommand(const QStringList& Args);
QString CommandLineHelp();

// Runs "--sheet FILE... | DIR --pdf OUT.pdf [--duplex]" (Args without the program name). A
// DIR is a set robot-solve --generate --out made: its variant files in the order of their
// numbers, checked against its answers.txt (a difference is reported, the key holds the
// solved count); an answer list given as a task file is refused as such. Messages for the
// user go to Err (Russian, one per line). Returns the exit code: 0 written, 64 bad arguments,
// a task that cannot go on a sheet (also a program too long for a page) or a PDF that cannot
// be written.
int RunSheetCommand(const QStringList& Args, QString& Err);

// main() of the worksheet command: no window and no display needed (the offscreen platform
// unless another is named). Messages go to standard error.
int SheetMain(int argc, char** argv);
