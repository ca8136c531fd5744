// The worksheet's page: where a variant's parts go on an A4 page, in millimetres from its
// top-left corner, and how a program in the exam's notation is fitted beside its field. Shared
// by the sheet, which draws it, and robot-solve, which warns when a program given for a whole
// set would not fit two variants a page.
#pragma once

#include "robot_engine.h"

namespace robot::sheet {

struct TBox {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
};

constexpr double PageWidth = 210, PageHeight = 297;
constexpr double MarginX = 15, MarginY = 12;
constexpr double ContentWidth = PageWidth - 2 * MarginX;
// The robot's commands as the exam describes them, once at the top of every page.
constexpr double DescriptionHeight = 30;
// The page number, a line of its own at the foot.
constexpr double FooterHeight = 7;
constexpr double SlotsTop = MarginY + DescriptionHeight;
constexpr double SlotsBottom = PageHeight - MarginY - FooterHeight;
constexpr double SlotHeight = (SlotsBottom - SlotsTop) / 2; // two variants a page
// From a slot's top: the heading with the pupil's name line, then the question.
constexpr double QuestionTop = 9, FieldTop = 24;
constexpr double FieldMaxWidth = 82;
constexpr double FieldNaturalScale = 0.25; // millimetres per picture pixel: 10 mm cells
constexpr double ProgramGap = 8;           // between the field and the program beside it
constexpr double ProgramBelow = 4;         // between the field and a program under it
constexpr double SlotGap = 4;              // free at the foot of a slot
// The program is printed at 11 points, or smaller down to 9 where it would not fit; never
// smaller, and never cut.
constexpr double ProgramPoints = 11, ProgramMinPoints = 9;

// The program font (Liberation Mono, the window's "Courier New"): every character advances
// 0.6 of the size, and the sheet sets its lines 1.15 sizes apart. Millimetres.
constexpr double CharWidth(double Points) {
    return Points * 25.4 / 72 * 0.6;
}
constexpr double LineHeight(double Points) {
    return Points * 25.4 / 72 * 1.15;
}

// The window's field picture of a W x H field, in its pixels (40 per cell and the labels).
int PictureWidth(int W);
int PictureHeight(int H);

// The field of the variant in Slot (0 upper half, 1 lower half; 0 for a variant alone on its
// page), scaled to fit beside a program.
TBox FieldBox(int Slot, int W, int H);
// Where the program goes with the field in Slot: beside it, or under it across the page, down
// to the slot's foot (Alone: the page's foot).
TBox ProgramBeside(int Slot, int W, int H, bool Alone);
TBox ProgramUnder(int Slot, int W, int H, bool Alone);

// Lines of the exam's notation wrapped to Columns characters as the exam prints long lines: a
// line that is too long is broken at a blank, after an И or ИЛИ where one is within reach,
// and its continuation lines stand one character inside the condition's bracket "<" (or two
// blanks deeper than the line when it has none). A line with no blank early enough stays too
// long.
TStrings WrapExamLines(const TStrings& Lines, int Columns);

// A program fitted into a box: the size (0 when it fits at none from ProgramPoints down to
// ProgramMinPoints in half points) and its lines as wrapped at that size; when it does not
// fit, TooWide tells whether a line is too wide even wrapped at the smallest size (otherwise
// there are too many lines).
struct TFit {
    double Points = 0;
    TStrings Lines;
    bool TooWide = false;
};
TFit FitProgram(const TStrings& Exam, const TBox& Box);

// True when the program fits beside (or, on a field 9 columns wide, under) its W x H field in
// half a page, so that two variants share a page.
bool FitsTwoUp(const TStrings& Exam, int W, int H);
// True when the program fits with its field on a page of its own, beside it or under it.
bool FitsAlone(const TStrings& Exam, int W, int H);

} // namespace robot::sheet
