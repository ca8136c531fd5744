/*
 * Writes Robot programs, and the question asked about them, as Russian text in two exam styles.
 * For the 2013 style the compiler checks the source, a reader turns its words into a tree of
 * statements, and two mutually recursive printers write the tree back with fresh indentation and
 * block endings. The 2011 style needs no tree, since a two-letter command becomes a loop on one
 * line. Both programs come out between НАЧАЛО and КОНЕЦ, and nothing is kept between calls.
 */
#include "robot_exam_print.h"

#include "robot_directions.h"
#include "robot_exam.h"

#include <memory>

namespace robot {

namespace {

// A statement of a program that compiles: a move, a ПОКА or an ЕСЛИ.
struct TStatement {
    enum TKind { skMove, skWhile, skIf } Kind = skMove;
    Text Word;      // skMove: the move in lower case
    Text Condition; // skWhile, skIf: sides with свободно, joined by И and ИЛИ
    // Body holds a loop's commands or the ТО branch of an ЕСЛИ; Else is filled only for an ЕСЛИ.
    std::vector<TStatement> Body, Else;
    // Kept apart from Else so that an ИНАЧЕ with no commands after it is still printed.
    bool HasElse = false;
};

// Reads the words of a program the compiler has accepted, so every word is where the
// grammar wants it; the reader only has to build the tree.
class TReader {
public:
    // Joins the words of all lines into one upper-case sequence, so keywords compare directly and
    // the source's line breaks have no effect on the result.
    explicit TReader(const TStrings& source) {
        for (const Text& line : source) {
            const Text upper = UpperCase(line);
            std::size_t i = 0;
            while (i < upper.size()) {
                while (i < upper.size() && upper[i] <= u' ')
                    ++i;
                std::size_t j = i;
                while (j < upper.size() && upper[j] > u' ')
                    ++j;
                // False when only blanks were left on the line, which would otherwise add an empty
                // word.
                if (j > i)
                    FWords.push_back(upper.substr(i, j - i));
                i = j;
            }
        }
    }

    // Statements up to КОНЕЦ or ИНАЧЕ (returned; empty for КОНЕЦ or the end of the text).
    Text Statements(std::vector<TStatement>& out) {
        while (FPos < FWords.size()) {
            const Text w = FWords[FPos++];
            if (w == u"КОНЕЦ" || w == u"ИНАЧЕ")
                return w == u"ИНАЧЕ" ? w : Text{};
            TStatement s;
            if (w == u"ПОКА" || w == u"ЕСЛИ") {
                s.Kind = w == u"ПОКА" ? TStatement::skWhile : TStatement::skIf;
                s.Condition = Condition();
                if (s.Kind == TStatement::skIf)
                    ++FPos; // ТО
                // The nested call consumes the word that ends the block, so a single КОНЕЦ closes
                // a ПОКА or an ЕСЛИ. After ИНАЧЕ a second call reads on to that КОНЕЦ.
                if (Statements(s.Body) == u"ИНАЧЕ") {
                    s.HasElse = true;
                    Statements(s.Else);
                }
            } else {
                s.Word = LowerCase(w);
            }
            out.push_back(std::move(s));
        }
        return {};
    }

private:
    Text Condition() {
        Text c;
        for (;;) {
            c += LowerCase(FWords.at(FPos)) + u" свободно";
            // Steps over the side and its СВОБОДНО without looking at the latter, which relies on
            // the compiler's check.
            FPos += 2;
            if (FPos < FWords.size() && (FWords[FPos] == u"И" || FWords[FPos] == u"ИЛИ")) {
                c += u" " + FWords[FPos++] + u" ";
                continue;
            }
            return c;
        }
    }

    std::vector<Text> FWords;
    std::size_t FPos = 0;
};

Text Indent(int level) {
    return Text(static_cast<std::size_t>(2 * level), u' ');
}

void Print(const std::vector<TStatement>& list, int level, TStrings& out);

// A branch after ТО or ИНАЧЕ: one move on the keyword's line, anything else below it.
void PrintBranch(const Text& keyword, const std::vector<TStatement>& branch, int level,
                 TStrings& out) {
    // A lone ПОКА or ЕСЛИ still goes below the keyword, as it takes several lines itself.
    if (branch.size() == 1 && branch[0].Kind == TStatement::skMove) {
        out.push_back(Indent(level) + keyword + u" " + branch[0].Word);
        return;
    }
    out.push_back(Indent(level) + keyword);
    Print(branch, level + 1, out);
}

void Print(const std::vector<TStatement>& list, int level, TStrings& out) {
    for (const TStatement& s : list) {
        switch (s.Kind) {
        case TStatement::skMove:
            out.push_back(Indent(level) + s.Word);
            break;
        case TStatement::skWhile:
            out.push_back(Indent(level) + u"ПОКА <" + s.Condition + u">");
            Print(s.Body, level + 1, out);
            out.push_back(Indent(level) + u"КОНЕЦ ПОКА");
            break;
        case TStatement::skIf:
            out.push_back(Indent(level) + u"ЕСЛИ <" + s.Condition + u">");
            // Branch keywords sit one level inside the ЕСЛИ and longer branches two: at level 0,
            // ТО gets 2 spaces and its commands 4.
            PrintBranch(u"ТО", s.Body, level + 1, out);
            if (s.HasElse)
                PrintBranch(u"ИНАЧЕ", s.Else, level + 1, out);
            out.push_back(Indent(level) + u"КОНЕЦ ЕСЛИ");
            break;
        }
    }
}

} // namespace

TStrings ExamProgram2013(const TStrings& Source) {
    TCompiler compiler;
    TStrings compiled;
    // Must run before the reader, which does not check the grammar; the compiled commands are not
    // used.
    compiler.CompileProgram(Source, compiled); // raises ESyntaxError
    std::vector<TStatement> program;
    TReader(Source).Statements(program);
    TStrings out = {u"НАЧАЛО"};
    Print(program, 0, out);
    out.push_back(u"КОНЕЦ");
    return out;
}

TStrings ExamProgram2011(const TStrings& Commands) {
    TStrings out = {u"НАЧАЛО"};
    for (const Text& raw : Commands) {
        const Text c = LowerCase(Trim(raw));
        // The first blank line ends the program, and commands after it are ignored.
        if (c.empty())
            break;
        const int side = DirectionIndex(c[0]);
        // The first letter is the side to test, the second the move. The length is checked before
        // c[1] is read, and -1 is rejected below before either index reaches the table.
        const int move = c.size() == 2 ? DirectionIndex(c[1]) : -1;
        if (c.size() != 2 || side < 0 || move < 0)
            throw EInOutError(u"Неверная команда '" + Trim(raw) +
                              u"'. Команда должна содержать две буквы из l, r, u, d.");
        out.push_back(u"ПОКА <" + Text(Directions[static_cast<std::size_t>(side)].Side) +
                      u" свободно> " + Text(Directions[static_cast<std::size_t>(move)].Move));
    }
    out.push_back(u"КОНЕЦ");
    return out;
}

// The target cell and H matter only for 2013; the other question is about returning to the
// starting cell.
Text ExamQuestion(bool Is2013, int H, char16_t TargetCol, int TargetRow) {
    if (!Is2013)
        return u"Сколько клеток приведённого лабиринта соответствуют требованию, что, выполнив "
               u"предложенную программу, РОБОТ остановится в той же клетке, с которой он начал "
               u"движение?";
    const Text label = CellLabel(TargetCol, TargetRow, H);
    return u"Сколько клеток лабиринта соответствуют требованию, что, выполнив предложенную "
           u"программу, РОБОТ уцелеет и остановится в закрашенной клетке (клетка " +
           label + u")?";
}

} // namespace robot
