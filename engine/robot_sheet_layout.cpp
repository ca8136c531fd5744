/*
 * Computes the millimetre boxes of a field and its program on the page, and searches for the
 * largest print size at which the program fits its box. FieldBox places the scaled field,
 * ProgramBeside and ProgramUnder take the room left next to it or below it, and FitProgram wraps
 * the lines anew through WrapExamLines at each size it tries. FitsTwoUp and FitsAlone only ask
 * whether that search succeeds. No state is kept between calls.
 */
#include "robot_sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace robot::sheet {

int PictureWidth(int W) {
    return 40 * W + 35;
}
int PictureHeight(int H) {
    return 40 * H + 35;
}

namespace {

double SlotTop(int Slot) {
    return SlotsTop + Slot * SlotHeight;
}

double SlotBottom(int Slot, bool Alone) {
    return Alone ? SlotsBottom : SlotTop(Slot) + SlotHeight - SlotGap;
}

} // namespace

TBox FieldBox(int Slot, int W, int H) {
    const double maxHeight = SlotHeight - FieldTop - SlotGap;
    // The tightest of three limits wins, so a field is shrunk but not enlarged. A 6 x 6 field is
    // 275 pixels a side and stays at 0.25, giving 68.75 mm; a 9 x 9 one is 395 pixels and shrinks
    // to the 82 mm limit.
    const double scale = std::min(
        {FieldNaturalScale, FieldMaxWidth / PictureWidth(W), maxHeight / PictureHeight(H)});
    return {MarginX, SlotTop(Slot) + FieldTop, PictureWidth(W) * scale, PictureHeight(H) * scale};
}

TBox ProgramBeside(int Slot, int W, int H, bool Alone) {
    const TBox field = FieldBox(Slot, W, H);
    const double left = field.Right() + ProgramGap;
    return {left, field.Top, MarginX + ContentWidth - left, SlotBottom(Slot, Alone) - field.Top};
}

TBox ProgramUnder(int Slot, int W, int H, bool Alone) {
    const TBox field = FieldBox(Slot, W, H);
    // The height left can be negative: a 6 x 9 field takes all 90 mm allowed, which puts this top
    // 4 mm below the slot's foot. FitProgram then finds no size.
    const double top = field.Bottom() + ProgramBelow;
    return {MarginX, top, ContentWidth, SlotBottom(Slot, Alone) - top};
}

namespace {

std::size_t Leading(const Text& line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == u' ')
        ++n;
    return n;
}

// Where a line too long for Columns is broken: the blank after the last И or ИЛИ that leaves
// the first part within Columns, or else the last such blank; npos when there is none after
// the indent.
std::size_t BreakAt(const Text& line, std::size_t columns, std::size_t from) {
    std::size_t anyBlank = Text::npos, afterOperator = Text::npos;
    for (std::size_t i = from; i < line.size() && i <= columns; ++i) {
        if (line[i] != u' ')
            continue;
        anyBlank = i;
        const std::u16string_view before = std::u16string_view(line).substr(0, i);
        // The blank before the operator belongs to the match, so a longer word that merely ends in
        // И does not count.
        if (before.ends_with(u" И") || before.ends_with(u" ИЛИ"))
            afterOperator = i;
    }
    return afterOperator != Text::npos ? afterOperator : anyBlank;
}

} // namespace

TStrings WrapExamLines(const TStrings& Lines, int Columns) {
    const std::size_t columns = static_cast<std::size_t>(std::max(Columns, 1));
    TStrings out;
    for (const Text& line : Lines) {
        if (line.size() <= columns) {
            out.push_back(line);
            continue;
        }
        const std::size_t bracket = line.find(u'<');
        const std::size_t indent = bracket != Text::npos ? bracket + 1 : Leading(line) + 2;
        Text rest = line;
        std::size_t from = bracket != Text::npos ? bracket + 1 : Leading(line) + 1;
        while (rest.size() > columns) {
            const std::size_t at = BreakAt(rest, columns, from);
            if (at == Text::npos)
                break;
            out.push_back(rest.substr(0, at));
            rest = Text(indent, u' ') + rest.substr(at + 1);
            // Starting past the indent and one character of text keeps the added blanks from being
            // taken as a break, so the rest gets shorter with every further round.
            from = indent + 1;
            if (indent + 1 >= columns)
                break; // no room after the indent: the rest stays as it is
        }
        out.push_back(rest);
    }
    return out;
}

TFit FitProgram(const TStrings& Exam, const TBox& Box) {
    TFit fit;
    for (double points = ProgramPoints; points >= ProgramMinPoints; points -= 0.5) {
        // The small addend keeps a quotient that rounding left just under a whole number from
        // losing a column. A width of 103.25 mm gives 44 columns at 11 points and 54 at 9.
        const int columns = static_cast<int>(std::floor(Box.Width / CharWidth(points) + 1e-9));
        TStrings lines = WrapExamLines(Exam, columns);
        const bool wide = std::any_of(lines.begin(), lines.end(), [columns](const Text& l) {
            return l.size() > static_cast<std::size_t>(columns);
        });
        // Overwritten at each size, so after a failed search it speaks of the smallest one.
        fit.TooWide = wide;
        if (!wide && static_cast<double>(lines.size()) * LineHeight(points) <= Box.Height) {
            fit.Points = points;
            fit.Lines = std::move(lines);
            return fit;
        }
    }
    return fit;
}

bool FitsTwoUp(const TStrings& Exam, int W, int H) {
    for (int slot = 0; slot < 2; ++slot) {
        if (FitProgram(Exam, ProgramBeside(slot, W, H, false)).Points == 0 &&
            (W < 9 || FitProgram(Exam, ProgramUnder(slot, W, H, false)).Points == 0))
            return false;
    }
    return true;
}

bool FitsAlone(const TStrings& Exam, int W, int H) {
    return FitProgram(Exam, ProgramBeside(0, W, H, true)).Points > 0 ||
           FitProgram(Exam, ProgramUnder(0, W, H, true)).Points > 0;
}

} // namespace robot::sheet
