/*
 * Turns the text of an exam task into a program for the robot engine, together with what its
 * question asks: the target cell, the form, a role for each line and notes for the reader. The
 * text is first rid of invisible characters, then split into tokens and lines, and the lines are
 * grouped into candidate sections, of which one is parsed. The question is read after that,
 * because it needs to know which lines the program takes up, and the form it implies can decide
 * which writer runs. The stages report into one TExamTranslation, whose notes are put in line
 * order at the end. Line numbers count from 1, so vectors of lines are indexed with the number
 * minus one.
 */
#include "robot_exam_internal.h"

#include <algorithm>
#include <array>
#include <optional>

namespace robot {

using namespace exam_detail;

namespace {

// The text without the invisible characters a copy leaves inside words, and the note that
// names them at the first line that held one.
Text WithoutInvisible(std::u16string_view Source, std::vector<TExamNote>& notes) {
    Text clean;
    clean.reserve(Source.size());
    std::vector<char16_t> found;
    // Lines count from 1, so 0 in first means that no removed character has been met yet.
    int line = 1, first = 0;
    for (std::size_t i = 0; i < Source.size(); ++i) {
        const char16_t c = Source[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == Source.size() || Source[i + 1] != u'\n')))
            ++line;
        if (!IsRemovedInvisible(c)) {
            clean += c;
            continue;
        }
        if (!first)
            first = line;
        // Each kind of character is kept once, however often it occurs, so the note stays short.
        if (std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
    }
    if (first) {
        // Sorting by code makes the list in the note independent of the order in which the
        // characters turned up.
        std::sort(found.begin(), found.end());
        Text which;
        for (const char16_t c : found)
            which +=
                (which.empty() ? u"" : u", ") + CharCode(c) + u" (" + Text(InvisibleName(c)) + u")";
        notes.push_back({u"Из текста убраны невидимые знаки: " + which + u".", first});
    }
    return clean;
}

// The program's place in the text: "вторая" for 1.
Text OrdinalName(int place) {
    // The place is 0-based and must lie in 0..3, since it indexes the table directly.
    static constexpr std::array<std::u16string_view, 4> Names = {u"первая", u"вторая", u"третья",
                                                                 u"четвёртая"};
    return Text(Names[static_cast<std::size_t>(place)]);
}

} // namespace

// A failure is reported through ErrorMessage and ErrorLine with Ok not set; the question, the line
// roles and the notes gathered so far are still returned. Ok is set only after a section has
// parsed and its writer has run.
TExamTranslation TranslateExam(std::u16string_view Original, const TExamOptions& Options) {
    TExamTranslation t;
    const Text Source = WithoutInvisible(Original, t.Notes);
    std::vector<TToken> tokens;
    std::vector<TLine> lines;
    ReadLines(Source, tokens, lines);
    const std::vector<TSection> sections = FindSections(lines);

    // The program: the one the question names (by its label; without labels, Б is the
    // second), otherwise the first.
    // "второй программы" names the place whatever the labels.
    const TNamedProgram namedProgram = NamedProgram(tokens, lines);
    const char16_t named = namedProgram.Letter;
    // Stays empty when the text holds no candidate. The separate found flag tells a program that
    // the question really picked from the first one taken as a fallback, and only the note about
    // several programs uses it.
    std::optional<TSection> section;
    bool found = false;
    if (!sections.empty()) {
        section = sections.front();
        const bool labelled = std::any_of(sections.begin(), sections.end(),
                                          [](const TSection& s) { return s.Label != 0; });
        // An explicit place wins over the letter. A letter becomes its position in the string, so
        // Б gives 1, the second section; no letter, or one outside the string, gives npos, which
        // fails the size test below.
        const std::size_t place = namedProgram.Place >= 0
                                      ? static_cast<std::size_t>(namedProgram.Place)
                                      : std::u16string_view(u"АБВГДЕ").find(named);
        for (const TSection& s : sections)
            if (named && s.Label == named) {
                section = s;
                found = true;
                break;
            }
        // Runs after the label search, so a place that exists overrides a label match. A letter
        // counts as a position only when no section has a label: with labels present but none
        // matching, the first section stays chosen and found stays false.
        if ((namedProgram.Place >= 0 || (named && !labelled)) && place < sections.size()) {
            section = sections[place];
            found = true;
        }
    }
    std::optional<TParsed> parsed;
    if (section) {
        parsed = ParseSection(tokens, lines, *section);
        t.ProgramFirstLine = section->FirstLine;
        // End is one past the last token, so the last line is that of token End - 1. The max
        // covers a parse that took no token: with Start and End both 10 it gives token 10 instead
        // of the one before the program. After a failed parse the range stops at the error line.
        t.ProgramLastLine = parsed->Ok ? tokens[std::max(parsed->End, parsed->Start + 1) - 1].Line
                                       : parsed->ErrorLine;
    }
    t.LineRoles.assign(lines.size(), TExamLineRole::lrText);
    // Lines outside the program keep the role lrText. Empty lines and footers within it are marked
    // as skipped, so they are not shown as translated.
    for (int l = t.ProgramFirstLine; section && l <= t.ProgramLastLine; ++l) {
        const TLine& line = lines[static_cast<std::size_t>(l - 1)];
        t.LineRoles[static_cast<std::size_t>(l - 1)] = line.Kind == lkEmpty || line.Kind == lkFooter
                                                           ? TExamLineRole::lrSkipped
                                                           : TExamLineRole::lrProgram;
    }

    // The program's range goes along with the text; without a program it is 1 to 0, which holds no
    // line.
    t.Question = ReadQuestion(
        QuestionWords(Source, parsed ? t.ProgramFirstLine : 1, parsed ? t.ProgramLastLine : 0));
    TExamQuestion& q = t.Question;
    if (q.HasTarget) {
        // LabelColumn is 0-based and LabelRow 1-based, hence < for one and <= for the other. On a
        // field 6 wide, column 3 becomes 'd', while column 6 is outside and leaves TargetCol and
        // TargetRow unset here.
        q.TargetInside = q.LabelColumn < Options.W && q.LabelRow <= Options.H;
        if (q.TargetInside) {
            q.TargetCol = static_cast<char16_t>(u'a' + q.LabelColumn);
            q.TargetRow = FlipRow(q.LabelRow, Options.H);
        }
    }
    // The caller's choice comes first, then the form the question implies, then 2013.
    t.Form = Options.Form != TExamForm::efNone ? Options.Form
             : q.Form != TExamForm::efNone     ? q.Form
                                               : TExamForm::ef2013;

    // The question's notes.
    if (q.Form == TExamForm::ef2011) {
        t.Notes.push_back(
            {u"Вопрос задачи: Робот возвращается в ту же клетку — форма ЕГЭ-2011.", q.Line});
    } else if (q.Form == TExamForm::ef2013) {
        const Text label =
            Text(1, static_cast<char16_t>(u'A' + q.LabelColumn)) + IntToText(q.LabelRow);
        const Text size = IntToText(Options.W) + u" x " + IntToText(Options.H);
        // With PictureLabels the label from the question is enough; otherwise the note also gives
        // the cell's address on the engine's field, whose row can differ from the label's after
        // FlipRow.
        if (q.TargetInside && Options.PictureLabels)
            t.Notes.push_back({u"Вопрос задачи: конечная клетка " + label + u" (на поле " + size +
                                   u") — форма ЕГЭ-2013.",
                               q.Line});
        else if (q.TargetInside)
            t.Notes.push_back({u"Вопрос задачи: конечная клетка " + label + u" (на поле " + size +
                                   u" это " + Text(1, q.TargetCol) + IntToText(q.TargetRow) +
                                   u") — форма ЕГЭ-2013.",
                               q.Line});
        else if (q.HasTarget)
            t.Notes.push_back(
                {u"Вопрос задачи: клетка " + label + u" лежит вне поля " + size + u".", q.Line});
    }
    // Both notes are limited to the 2013 form because only there does a target cell decide which
    // start cells qualify.
    if (q.CellsNamed > 1 && t.Form == TExamForm::ef2013)
        t.Notes.push_back({u"В вопросе задачи названо несколько клеток: конечная клетка из "
                           u"вопроса не взята, она осталась прежней.",
                           q.Line});
    else if (q.Asked && q.CellsNamed == 0 && q.Form != TExamForm::ef2011 &&
             t.Form == TExamForm::ef2013)
        t.Notes.push_back({u"В вопросе задачи не названа клетка: конечная клетка осталась "
                           u"прежней.",
                           q.Line});
    // Can only hold when Options.Form overrode the question, as the form is otherwise taken from
    // the question itself.
    if (q.Form != TExamForm::efNone && q.Form != t.Form)
        t.Notes.push_back({u"Вопрос задачи относится к форме " + FormName(q.Form) +
                               u", а программа переведена для формы " + FormName(t.Form) + u".",
                           q.Line});

    if (!parsed) {
        t.ErrorMessage = u"Программа не найдена: ни одна строка не начинается словом НАЧАЛО, "
                         u"ПОКА, ЕСЛИ или командой движения.";
        t.ErrorLine = 1;
    } else if (!parsed->Ok) {
        t.ErrorMessage = parsed->Error;
        t.ErrorLine = parsed->ErrorLine;
    } else {
        if (sections.size() > 1) {
            Text which;
            // Lists the first line of every candidate, for example "3, 12", so the reader can find
            // the programs that were not translated.
            for (const TSection& s : sections)
                which += (which.empty() ? u"" : u", ") + IntToText(s.FirstLine);
            const Text asked = namedProgram.Place >= 0 ? OrdinalName(namedProgram.Place)
                                                       : u"программа " + Text(1, named);
            const Text missing =
                namedProgram.Place >= 0
                    ? Text(u"первая: программ в тексте меньше, чем в вопросе.")
                    : u"первая: программы " + Text(1, named) + u", о которой вопрос, в тексте нет.";
            // The case without letter and place must be tested first: named is then 0, and asked
            // and missing were built around a zero character that must not reach the note.
            t.Notes.push_back({u"В тексте несколько программ (строки " + which + u"): переведена " +
                                   (!named && namedProgram.Place < 0 ? Text(u"первая.")
                                    : found ? asked + u", о которой вопрос."
                                            : missing),
                               t.ProgramFirstLine});
        }
        // The robot's list of commands just before or after the program is not in it.
        for (const int l : {t.ProgramFirstLine - 1, t.ProgramLastLine + 1})
            if (l >= 1 && l <= static_cast<int>(lines.size()) &&
                lines[static_cast<std::size_t>(l - 1)].CommandList)
                t.Notes.push_back(
                    {u"Строка — список команд исполнителя, а не программа: она не переведена.", l});
        // Line numbers are reported once, at the first line that had one, while each footer gets
        // its own note.
        bool numbered = false;
        for (int l = t.ProgramFirstLine; l <= t.ProgramLastLine; ++l) {
            const TLine& line = lines[static_cast<std::size_t>(l - 1)];
            if (line.Kind == lkFooter)
                t.Notes.push_back(
                    {u"Строка пропущена: это номер страницы, а не текст программы.", l});
            if (line.Numbered && !numbered) {
                numbered = true;
                t.Notes.push_back({u"Номера в начале строк программы убраны.", l});
            }
        }
        for (std::size_t i = parsed->Start; i < parsed->End; ++i)
            if (tokens[i].Latin)
                t.Notes.push_back({u"Латинские буквы в слове «" + tokens[i].Original +
                                       u"» прочитаны как русские.",
                                   tokens[i].Line});
        if (parsed->Framed && parsed->Closed) {
            // Program text after the closing КОНЕЦ is not translated: say so.
            for (int l = t.ProgramLastLine + 1; l < section->Limit; ++l) {
                const TLine& line = lines[static_cast<std::size_t>(l - 1)];
                // Only lines that look like program text matter here; other text may follow the
                // program without a note.
                if (line.Kind != lkProgram && !line.ProgramLike)
                    continue;
                // A line whose single token is КОНЕЦ gets the message about a second КОНЕЦ;
                // anything else gets the general one.
                t.Notes.push_back(
                    {line.EndFirst && line.End - line.First == 1
                         ? u"Второе слово КОНЕЦ: программа закончилась словом КОНЕЦ на строке " +
                               IntToText(t.ProgramLastLine) + u", дальше ничего не переведено."
                         : u"После завершающего КОНЕЦ (строка " + IntToText(t.ProgramLastLine) +
                               u") стоят команды программы: они не переведены.",
                     l});
                // The first such line is enough, so at most one note is added for all the text up
                // to the section's limit.
                break;
            }
        }
        if (parsed->Framed && !parsed->Closed)
            t.Notes.push_back({u"Нет завершающего слова КОНЕЦ: программа закончена на строке " +
                                   IntToText(t.ProgramLastLine) + u".",
                               t.ProgramLastLine});
        // The 2013 branch always ends with Ok set, whereas Write2011 can refuse the program and
        // its return value decides.
        if (t.Form == TExamForm::ef2013) {
            Write2013(parsed->Program, 0, t);
            StatementNotes(parsed->Program, t.Notes);
            t.Ok = true;
        } else {
            t.Ok = Write2011(parsed->Program, t.ProgramFirstLine, t);
        }
        // Tested only while Ok is set, so an error left by Write2011 is not overwritten.
        if (t.Ok && q.Opposite) {
            // Never the count of the cells that qualify for a question about the others.
            t.Ok = false;
            // For a field of 6 x 6 the message says 36 minus the number of qualifying cells.
            const int cells = Options.W * Options.H;
            t.ErrorMessage =
                u"Вопрос задачи спрашивает о клетках, которые не подходят («" + q.OppositeWords +
                u"»), а решение считает клетки, которые подходят. " +
                (q.OppositeCountable
                     ? u"Ответ на такой вопрос — число всех клеток поля без подходящих: " +
                           IntToText(cells) + u" минус число подходящих клеток."
                     : Text(u"Такой вопрос решение не считает."));
            t.ErrorLine = q.OppositeLine;
        }
        // A writer may already have filled these lists, and a result that is not Ok must not carry
        // a program that could be run.
        if (!t.Ok) {
            t.Lines.clear();
            t.SourceLines.clear();
        }
    }
    // Notes were added by topic, not by position. The stable sort keeps notes of the same line in
    // the order they were added.
    std::stable_sort(t.Notes.begin(), t.Notes.end(),
                     [](const TExamNote& a, const TExamNote& b) { return a.Line < b.Line; });
    return t;
}

} // namespace robot
