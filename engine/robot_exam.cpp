#include "robot_exam_internal.h"

#include <algorithm>
#include <optional>

namespace robot {

using namespace exam_detail;

TExamTranslation TranslateExam(std::u16string_view Source, const TExamOptions& Options) {
    TExamTranslation t;
    std::vector<TToken> tokens;
    std::vector<TLine> lines;
    ReadLines(Source, tokens, lines);
    const std::vector<TSection> sections = FindSections(lines);

    // The program: the one the question names (by its label; without labels, Б is the
    // second), otherwise the first.
    const char16_t named = NamedProgram(tokens, lines);
    std::optional<TSection> section;
    bool found = false;
    if (!sections.empty()) {
        section = sections.front();
        const bool labelled = std::any_of(sections.begin(), sections.end(),
                                          [](const TSection& s) { return s.Label != 0; });
        const std::size_t place = std::u16string_view(u"АБВГДЕ").find(named);
        for (const TSection& s : sections)
            if (named && s.Label == named) {
                section = s;
                found = true;
                break;
            }
        if (named && !labelled && place < sections.size()) {
            section = sections[place];
            found = true;
        }
    }
    std::optional<TParsed> parsed;
    if (section) {
        parsed = ParseSection(tokens, lines, *section);
        t.ProgramFirstLine = section->FirstLine;
        t.ProgramLastLine = parsed->Ok ? tokens[std::max(parsed->End, parsed->Start + 1) - 1].Line
                                       : parsed->ErrorLine;
    }
    t.LineRoles.assign(lines.size(), TExamLineRole::lrText);
    for (int l = t.ProgramFirstLine; section && l <= t.ProgramLastLine; ++l) {
        const TLine& line = lines[static_cast<std::size_t>(l - 1)];
        t.LineRoles[static_cast<std::size_t>(l - 1)] = line.Kind == lkEmpty || line.Kind == lkFooter
                                                           ? TExamLineRole::lrSkipped
                                                           : TExamLineRole::lrProgram;
    }

    t.Question = ReadQuestion(
        QuestionWords(Source, parsed ? t.ProgramFirstLine : 1, parsed ? t.ProgramLastLine : 0));
    TExamQuestion& q = t.Question;
    if (q.HasTarget) {
        q.TargetInside = q.LabelColumn < Options.W && q.LabelRow <= Options.H;
        if (q.TargetInside) {
            q.TargetCol = static_cast<char16_t>(u'a' + q.LabelColumn);
            q.TargetRow = ExamRowToRow(q.LabelRow, Options.H);
        }
    }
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
        if (q.TargetInside && Options.PictureLabels)
            t.Notes.push_back({u"Вопрос задачи: конечная клетка " + label + u" (на поле " + size +
                                   u") — форма ЕГЭ-2013.",
                               q.Line});
        else if (q.TargetInside)
            t.Notes.push_back({u"Вопрос задачи: конечная клетка " + label + u" (на поле " + size +
                                   u" это " + Text(1, q.TargetCol) + IntToText(q.TargetRow) +
                                   u") — форма ЕГЭ-2013.",
                               q.Line});
        else
            t.Notes.push_back(
                {u"Вопрос задачи: клетка " + label + u" лежит вне поля " + size + u".", q.Line});
    }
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
            for (const TSection& s : sections)
                which += (which.empty() ? u"" : u", ") + IntToText(s.FirstLine);
            t.Notes.push_back(
                {u"В тексте несколько программ (строки " + which + u"): переведена " +
                     (!named ? Text(u"первая.")
                      : found ? u"программа " + Text(1, named) + u", о которой вопрос."
                              : u"первая: программы " + Text(1, named) +
                                    u", о которой вопрос, в "
                                    u"тексте нет."),
                 t.ProgramFirstLine});
        }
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
        if (parsed->Framed && !parsed->Closed)
            t.Notes.push_back({u"Нет завершающего слова КОНЕЦ: программа закончена на строке " +
                                   IntToText(t.ProgramLastLine) + u".",
                               t.ProgramLastLine});
        if (t.Form == TExamForm::ef2013) {
            Write2013(parsed->Program, 0, t);
            StatementNotes(parsed->Program, t.Notes);
            t.Ok = true;
        } else {
            t.Ok = Write2011(parsed->Program, t.ProgramFirstLine, t);
        }
        if (!t.Ok) {
            t.Lines.clear();
            t.SourceLines.clear();
        }
    }
    std::stable_sort(t.Notes.begin(), t.Notes.end(),
                     [](const TExamNote& a, const TExamNote& b) { return a.Line < b.Line; });
    return t;
}

} // namespace robot
