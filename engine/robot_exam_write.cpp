/*
 * Writes a parsed program in either exam form and explains what was rewritten on the way.
 * Write2013 and StatementNotes walk the same statement tree recursively, one adding lines and the
 * other notes for the user. Write2011 takes only a flat list of loops and otherwise sets an error
 * message with its line. Both writers append to Lines and SourceLines in step, so equal indexes
 * belong together.
 */
#include "robot_exam_internal.h"

namespace robot::exam_detail {

namespace {

// The first term has operator 0 and gets no joining word; any other operator than & reads as ИЛИ.
// No brackets are written, so the terms must already be in expanded form.
Text ConditionText(const TStatement& s) {
    Text out;
    for (const auto& [op, side] : s.Terms) {
        if (op != 0)
            out += op == u'&' ? u" И " : u" ИЛИ ";
        out += SideWord(side);
        out += u" свободно";
    }
    return out;
}

} // namespace

void Write2013(const std::vector<TStatement>& list, std::size_t depth, TExamTranslation& t) {
    const Text indent(2 * depth, u' ');
    // Lines go through here so that both lists grow together; a push to one alone would shift the
    // source line of what follows.
    auto line = [&](Text s, int from) {
        t.Lines.push_back(indent + s);
        t.SourceLines.push_back(from);
    };
    for (const TStatement& s : list) {
        switch (s.Kind) {
        case TStatement::skMove:
            line(Text(MoveWord(s.Move)), s.Line);
            break;
        case TStatement::skWhile:
            line(u"ПОКА " + ConditionText(s), s.Line);
            Write2013(s.Then, depth + 1, t);
            line(u"КОНЕЦ", s.EndLine);
            break;
        case TStatement::skIf:
            line(u"ЕСЛИ " + ConditionText(s) + u" ТО", s.Line);
            if (s.Negated) { // ЕСЛИ НЕ c ТО A ИНАЧЕ B is ЕСЛИ c ТО B ИНАЧЕ A; B may be empty
                Write2013(s.Else, depth + 1, t);
                // An ИНАЧЕ the source lacks points to its ЕСЛИ line. «ЕСЛИ НЕ c ТО влево» becomes
                // ЕСЛИ c ТО with nothing under it, then ИНАЧЕ with влево.
                line(u"ИНАЧЕ", s.HasElse ? s.ElseLine : s.Line);
                Write2013(s.Then, depth + 1, t);
            } else {
                Write2013(s.Then, depth + 1, t);
                if (s.HasElse) {
                    line(u"ИНАЧЕ", s.ElseLine);
                    Write2013(s.Else, depth + 1, t);
                }
            }
            line(u"КОНЕЦ", s.EndLine);
            break;
        }
    }
}

// A statement's own notes come before those of its branches, and one statement can give several.
void StatementNotes(const std::vector<TStatement>& list, std::vector<TExamNote>& notes) {
    for (const TStatement& s : list) {
        if (s.Kind == TStatement::skWhile && s.OneLine)
            notes.push_back({u"Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.", s.Line});
        if (s.Negated)
            notes.push_back(
                {u"ЕСЛИ НЕ … переведено без НЕ: ветви ТО и ИНАЧЕ обменялись местами.", s.Line});
        if (!s.ExpandedFrom.empty())
            notes.push_back({u"Скобки в условии «" + s.ExpandedFrom +
                                 u"» раскрыты (И выполняется раньше ИЛИ): «" + ConditionText(s) +
                                 u"».",
                             s.Line});
        // Then must hold the loop's move whenever MoveAfter is set, as front() reads it.
        if (s.MoveAfter)
            notes.push_back({u"Цикл ПОКА повторяет одну команду «" +
                                 Text(MoveWord(s.Then.front().Move)) + u"»; «" +
                                 Text(MoveWord(s.MoveAfter)) +
                                 u"» в той же строке выполняется один раз, после цикла.",
                             s.Line});
        StatementNotes(s.Then, notes);
        StatementNotes(s.Else, notes);
    }
}

// Stops at the first statement that does not fit. Lines written before it stay in t, so the caller
// has to look at the result.
bool Write2011(const std::vector<TStatement>& program, int firstLine, TExamTranslation& t) {
    auto fail = [&](Text message, int line) {
        t.ErrorMessage = u"Для формы ЕГЭ-2011 " + message;
        t.ErrorLine = line;
        return false;
    };
    if (program.empty())
        return fail(u"нужен хотя бы один цикл ПОКА, а в программе нет команд.", firstLine);
    int loops = 0;
    for (const TStatement& s : program) {
        if (s.Kind == TStatement::skMove)
            return fail(u"программа состоит только из циклов ПОКА, а команда «" +
                            Text(MoveWord(s.Move)) + u"» стоит вне цикла.",
                        s.Line);
        if (s.Kind == TStatement::skIf)
            return fail(u"команда ЕСЛИ не подходит: программа состоит только из циклов ПОКА.",
                        s.Line);
        if (!s.OneLine)
            return fail(u"тело цикла — одна команда в строке ПОКА, а здесь блок до КОНЕЦ ПОКА.",
                        s.Line);
        if (s.Terms.size() != 1)
            return fail(u"условие цикла — одна сторона, без И и ИЛИ.", s.Line);
        if (++loops > 4)
            return fail(u"нужно не больше четырёх циклов ПОКА.", s.Line);
        // Braces make a text of two characters, side then move, such as "ur". With parentheses it
        // would be the constructor used for indent above: 117 copies of "r".
        t.Lines.push_back(Text{s.Terms[0].second, s.Then[0].Move});
        t.SourceLines.push_back(s.Line);
    }
    return true;
}

// Any value other than ef2011 is named as the 2013 form.
Text FormName(TExamForm f) {
    return f == TExamForm::ef2011 ? u"ЕГЭ-2011" : u"ЕГЭ-2013";
}

} // namespace robot::exam_detail
