#include "robot_exam_internal.h"

#include <algorithm>

namespace robot::exam_detail {

std::vector<TSection> FindSections(const std::vector<TLine>& lines) {
    std::vector<TSection> sections;
    const int count = static_cast<int>(lines.size());
    auto at = [&](int l) -> const TLine& { return lines[static_cast<std::size_t>(l - 1)]; };
    char16_t pending = 0; // a label line waiting for its program
    for (int l = 1; l <= count; ++l) {
        const TLine& line = at(l);
        if (line.Kind == lkLabel) {
            pending = line.Label;
            continue;
        }
        if (line.Kind == lkText)
            pending = 0;
        if (line.Kind != lkProgram)
            continue;
        const char16_t label = line.Label ? line.Label : pending;
        if (line.FrameStart || label) {
            if (!sections.empty())
                sections.back().Limit = l;
            sections.push_back({l, count + 1, line.FrameStart, label});
            pending = 0;
        }
    }
    if (!sections.empty()) {
        // A label line between two programs belongs to the second.
        for (std::size_t i = 0; i + 1 < sections.size(); ++i)
            for (int l = sections[i].Limit - 1; l > sections[i].FirstLine && at(l).Kind == lkLabel;
                 --l)
                sections[i].Limit = l;
        return sections;
    }
    int first = 0;
    for (int l = 1; l <= count && !first; ++l)
        if (at(l).LoopLike)
            first = l;
    for (int l = 1; l <= count && !first; ++l)
        if (at(l).Kind == lkProgram && at(l).MovesOnly)
            first = l;
    for (int l = 1; l <= count && !first; ++l)
        if (at(l).ProgramLike && !at(l).EndFirst)
            first = l;
    // The lines just before it that are program text or cannot be read, a misspelt first
    // line included; across empty lines and footers only such a line that is not moves alone
    // (the task's list of commands).
    auto before = [&](int l, bool gap) {
        const TLine& x = at(l);
        if (gap)
            return x.ProgramLike && !x.EndFirst && !x.MovesOnly;
        return (x.Kind == lkProgram && x.MoveFirst) || (x.ProgramLike && !x.EndFirst);
    };
    while (first > 1) {
        int above = first - 1;
        while (above > 0 && (at(above).Kind == lkEmpty || at(above).Kind == lkFooter))
            --above;
        if (above == 0 || !before(above, above < first - 1))
            break;
        first = above;
    }
    if (first)
        sections.push_back({first, count + 1, false, 0});
    return sections;
}

char16_t NamedProgram(const std::vector<TToken>& tokens, const std::vector<TLine>& lines) {
    for (const TLine& line : lines) {
        if (line.Kind != lkText)
            continue;
        for (std::size_t i = line.First; i + 1 < line.End; ++i)
            if (tokens[i].Word.starts_with(u"ПРОГРАММ"))
                if (const char16_t c = LabelLetter(tokens[i + 1].Word))
                    return c;
    }
    return 0;
}

std::vector<TQuestionWord> QuestionWords(std::u16string_view s, int skipFirst, int skipLast) {
    std::vector<TQuestionWord> words;
    int line = 1;
    std::size_t i = 0;
    auto isWordChar = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               IsCyrillic(c);
    };
    while (i < s.size()) {
        const char16_t c = s[i];
        if (SkipLineEnd(s, i)) {
            ++line;
            continue;
        }
        if (!isWordChar(c)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        bool cyrillic = false;
        for (; j < s.size() && isWordChar(s[j]); ++j)
            cyrillic = cyrillic || IsCyrillic(s[j]);
        if (line < skipFirst || line > skipLast) {
            Text w(s.substr(i, j - i));
            if (cyrillic && w.size() > 2) // a label such as А1 keeps its letter
                for (auto& ch : w)
                    if (const char16_t r = CyrillicLookAlike(ch))
                        ch = r;
            w = LowerCase(std::move(w));
            std::replace(w.begin(), w.end(), u'ё', u'е');
            words.push_back({std::move(w), line});
        }
        i = j;
    }
    return words;
}

namespace {

// A column label letter: A..I, also as the Cyrillic А, В, С, Е, Н; -1 for anything else.
int LabelColumnOf(char16_t c) {
    c = LowerChar(c);
    if (c >= u'a' && c <= u'i')
        return c - u'a';
    switch (c) {
    case u'а':
        return 0;
    case u'в':
        return 1;
    case u'с':
        return 2;
    case u'е':
        return 4;
    case u'н':
        return 7;
    default:
        return -1;
    }
}

} // namespace

TExamQuestion ReadQuestion(const std::vector<TQuestionWord>& words) {
    TExamQuestion q;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Text& w = words[i].Word;
        if (i + 2 < words.size() && words[i + 1].Word == u"же" &&
            ((w == u"той" && words[i + 2].Word == u"клетке") ||
             (w == u"ту" && words[i + 2].Word == u"клетку"))) {
            q.Form = TExamForm::ef2011;
            q.Line = words[i].Line;
            return q;
        }
        if ((w == u"клетке" || w == u"клетку" || w == u"клетка") && i + 1 < words.size()) {
            Text label = words[i + 1].Word;
            if (label.size() == 1 && i + 2 < words.size() && words[i + 2].Word.size() == 1)
                label += words[i + 2].Word; // "F 6"
            if (label.size() == 2 && LabelColumnOf(label[0]) >= 0 && label[1] >= u'1' &&
                label[1] <= u'9') {
                q.Form = TExamForm::ef2013;
                q.Line = words[i].Line;
                q.HasTarget = true;
                q.LabelColumn = LabelColumnOf(label[0]);
                q.LabelRow = label[1] - u'0';
                return q;
            }
        }
    }
    return q;
}

} // namespace robot::exam_detail

namespace robot {

Text CellToExamLabel(char16_t Col, int Row, int H) {
    return CellLabel(Col, Row, H);
}

bool ExamLabelToCell(std::u16string_view Label, int W, int H, char16_t& Col, int& Row) {
    if (Label.size() != 2)
        return false;
    const int column = exam_detail::LabelColumnOf(Label[0]);
    if (column < 0)
        return false;
    const char16_t latin[2] = {static_cast<char16_t>(u'a' + column), Label[1]};
    return CellOfLabel(std::u16string_view(latin, 2), W, H, Col, Row);
}

} // namespace robot
