/*
 * Cuts an exam text into its programs and works out what its question asks. FindSections turns
 * classified lines into program ranges, and NamedProgram finds which program the prose points to.
 * QuestionWords reduces the raw text outside one program to normalised words tagged with line and
 * sentence. ReadQuestion works on that result alone, so its word lists are spelt in lower case
 * with е for ё. ExamLabelToCell shares the column table with the question reader, so Cyrillic
 * look-alike letters count in both.
 */
#include "robot_exam_internal.h"

#include <algorithm>
#include <array>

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
        // Prose between a label and a program breaks the link; empty lines keep the label waiting.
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
    // Weaker evidence is tried only after stronger has failed in the whole text: a loop-like line,
    // then a program line of moves alone, then another program-like line without EndFirst. Zero
    // means not found, as lines start at 1.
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
    // line included; across page footers alone any of them, across empty lines only such a
    // line that is not moves alone.
    auto before = [&](int l, bool gap) {
        const TLine& x = at(l);
        if (gap)
            return x.ProgramLike && !x.EndFirst && !x.MovesOnly;
        return (x.Kind == lkProgram && x.MoveFirst) || (x.ProgramLike && !x.EndFirst);
    };
    while (first > 1) {
        int above = first - 1;
        bool empty = false;
        for (; above > 0 && (at(above).Kind == lkEmpty || at(above).Kind == lkFooter); --above)
            empty = empty || at(above).Kind == lkEmpty;
        if (above == 0 || !before(above, empty))
            break;
        first = above;
    }
    if (first)
        sections.push_back({first, count + 1, false, 0});
    return sections;
}

// The first mention with a letter or an ordinal decides. A letter comes back with -1, an ordinal
// as 0 and an index counted from 0: «второй программы» gives {0, 1}.
TNamedProgram NamedProgram(const std::vector<TToken>& tokens, const std::vector<TLine>& lines) {
    static constexpr std::array<std::u16string_view, 4> Ordinals = {u"ПЕРВ", u"ВТОР", u"ТРЕТЬ",
                                                                    u"ЧЕТВЕРТ"};
    for (const TLine& line : lines) {
        if (line.Kind != lkText)
            continue;
        for (std::size_t i = line.First; i < line.End; ++i) {
            if (!tokens[i].Word.starts_with(u"ПРОГРАММ"))
                continue;
            // A letter after the word beats an ordinal before it; the bound keeps the look-ahead
            // within the line.
            if (i + 1 < line.End)
                if (const char16_t c = LabelLetter(tokens[i + 1].Word))
                    return {c, -1};
            if (i > line.First) {
                Text before = tokens[i - 1].Word;
                // The stems are spelt with Е, so «ЧЕТВЁРТОЙ» has to lose its Ё before it can
                // match.
                std::replace(before.begin(), before.end(), u'Ё', u'Е');
                for (std::size_t k = 0; k < Ordinals.size(); ++k)
                    if (before.starts_with(Ordinals[k]))
                        return {0, static_cast<int>(k)};
            }
        }
    }
    return {};
}

// Lines skipFirst to skipLast, both included, contribute no words; skipFirst = skipLast + 1 leaves
// nothing out.
TQuestionText QuestionWords(std::u16string_view s, int skipFirst, int skipLast) {
    TQuestionText q;
    int line = 1;
    std::size_t i = 0;
    bool lineHasWord = false, sentenceHasWord = false;
    auto isWordChar = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               IsCyrillic(c);
    };
    // Asks gets one entry per sentence that has words, so its size is the number of the sentence
    // being read, and the Sentence stored with a word indexes it. Marks in a row, such as "?!",
    // close one sentence only.
    auto endSentence = [&](bool asks) {
        if (!sentenceHasWord)
            return;
        q.Asks.push_back(asks);
        sentenceHasWord = false;
    };
    while (i < s.size()) {
        const char16_t c = s[i];
        if (SkipLineEnd(s, i)) {
            if (!lineHasWord) // an empty line ends a sentence
                endSentence(false);
            ++line;
            lineHasWord = false;
            // The sentence is cut on both sides of the program, or prose before and after it could
            // merge into one question.
            if (line == skipFirst || line == skipLast + 1) // the program between
                endSentence(false);
            continue;
        }
        const bool outside = line < skipFirst || line > skipLast;
        if (!isWordChar(c)) {
            if (outside && c == u'?')
                endSentence(true);
            else if (outside && (c == u'.' || c == u'!' || c == u'…')) {
                // Not before a lower-case word or another dot: "т. е. в клетке", "клеток …
                // окончит", "...".
                std::size_t k = i + 1;
                while (k < s.size() && (s[k] <= u' ' || s[k] == 0x00A0))
                    ++k;
                // Zero stands for the end of the text and closes the sentence, as a capital or a
                // digit does.
                const char16_t next = k < s.size() ? s[k] : char16_t(0);
                const bool lower =
                    (next >= u'a' && next <= u'z') || (next >= 0x0430 && next <= 0x045F);
                if (!lower && next != u'.' && next != u'…')
                    endSentence(false);
            }
            ++i;
            continue;
        }
        std::size_t j = i;
        bool cyrillic = false;
        for (; j < s.size() && isWordChar(s[j]); ++j)
            cyrillic = cyrillic || IsCyrillic(s[j]);
        if (outside) {
            Text w(s.substr(i, j - i));
            // Without this a word mixing both alphabets would miss the comparisons in
            // ReadQuestion, though it looks right on screen.
            if (cyrillic && w.size() > 2) // a label such as А1 keeps its letter
                for (auto& ch : w)
                    if (const char16_t r = CyrillicLookAlike(ch))
                        ch = r;
            w = LowerCase(std::move(w));
            std::replace(w.begin(), w.end(), u'ё', u'е');
            q.Words.push_back({std::move(w), line, static_cast<int>(q.Asks.size())});
            lineHasWord = sentenceHasWord = true;
        }
        i = j;
    }
    // Text that stops without a closing mark still needs its entry in Asks.
    endSentence(false);
    return q;
}

namespace {

// A column label letter: A..I, also as the Cyrillic А, В, С, Е, Н; -1 for anything else.
int LabelColumnOf(char16_t c) {
    c = LowerChar(c);
    if (c >= u'a' && c <= u'i')
        return c - u'a';
    // Matched by the shape of the capital, not by sound or alphabet order: В looks like B and is
    // column 1, Н looks like H and is column 7.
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

namespace {

// A verb the question asks with: НЕ before it asks for the cells that do not qualify.
bool IsQuestionVerb(const Text& w) {
    static constexpr std::array<std::u16string_view, 12> Stems = {
        u"оконч",  u"законч", u"останов", u"окаж", u"оказ",   u"верн",
        u"возвра", u"попад",  u"уцеле",   u"прид", u"заверш", u"смож"};
    return std::any_of(Stems.begin(), Stems.end(),
                       [&](std::u16string_view stem) { return w.starts_with(stem); });
}

// "разрушится", "разобьётся": the robot does not survive.
bool IsCrashVerb(const Text& w) {
    // «разбьет» is spelt with е because QuestionWords has already replaced ё.
    return w.starts_with(u"разруш") || w.starts_with(u"разоб") || w.starts_with(u"разбьет") ||
           w.starts_with(u"погиб");
}

// Exact forms and no stem: «клеток», as in «сколько клеток», stays out, so CellAt looks for no
// label after it.
bool IsCellWord(const Text& w) {
    return w == u"клетке" || w == u"клетку" || w == u"клетка" || w == u"клетки";
}

// The return to the start cell: "в той же клетке", "в ту же клетку", "в исходную клетку",
// "в начальной клетке".
bool ReturnPhraseAt(const std::vector<TQuestionWord>& words, std::size_t i) {
    // The match starts at «той», «ту» or the adjective, and pronoun and noun must agree in case:
    // «той же клетку» does not count.
    const Text& w = words[i].Word;
    if (i + 2 < words.size() && words[i + 1].Word == u"же" &&
        ((w == u"той" && words[i + 2].Word == u"клетке") ||
         (w == u"ту" && words[i + 2].Word == u"клетку")))
        return true;
    return i + 1 < words.size() && (w.starts_with(u"исходн") || w.starts_with(u"начальн")) &&
           IsCellWord(words[i + 1].Word);
}

// A cell label after a word for the cell ("клетке F6", "(клетка А1)", "клетку F 6"): its
// column and row, false when there is none.
bool CellAt(const std::vector<TQuestionWord>& words, std::size_t i, int& column, int& row) {
    if (!IsCellWord(words[i].Word) || i + 1 >= words.size())
        return false;
    Text label = words[i + 1].Word;
    // A label split by a blank is joined, so "f" and "6" become "f6", which gives column 5 and row
    // 6.
    if (label.size() == 1 && i + 2 < words.size() && words[i + 2].Word.size() == 1)
        label += words[i + 2].Word; // "F 6"
    if (label.size() != 2 || LabelColumnOf(label[0]) < 0 || label[1] < u'1' || label[1] > u'9')
        return false;
    column = LabelColumnOf(label[0]);
    row = label[1] - u'0';
    return true;
}

} // namespace

// Reads the form, the target and any negation from one sentence, so cells mentioned in the
// explanation around it do not count. Only a text without an asking sentence is scanned whole, and
// then Asked keeps its default.
TExamQuestion ReadQuestion(const TQuestionText& text) {
    TExamQuestion q;
    const std::vector<TQuestionWord>& words = text.Words;
    // The question: the first sentence with "сколько" (or "количество клеток", "число
    // клеток"), otherwise the last that ends with "?".
    int asking = -1;
    for (std::size_t i = 0; i < words.size() && asking < 0; ++i) {
        const Text& w = words[i].Word;
        if (w == u"сколько" || ((w == u"количество" || w == u"число") && i + 1 < words.size() &&
                                words[i + 1].Word == u"клеток"))
            asking = words[i].Sentence;
    }
    // Counts down, so the last question mark wins; the test of asking ends the loop at the first
    // hit.
    for (std::size_t k = text.Asks.size(); asking < 0 && k-- > 0;)
        if (text.Asks[k])
            asking = static_cast<int>(k);
    if (asking < 0) {
        // No sentence asks: the first return phrase or cell of the text counts.
        for (std::size_t i = 0; i < words.size(); ++i) {
            int column = 0, row = 0;
            if (ReturnPhraseAt(words, i)) {
                q.Form = TExamForm::ef2011;
                q.Line = words[i].Line;
                return q;
            }
            if (CellAt(words, i, column, row)) {
                q.Form = TExamForm::ef2013;
                q.Line = words[i].Line;
                q.HasTarget = true;
                q.LabelColumn = column;
                q.LabelRow = row;
                q.CellsNamed = 1;
                return q;
            }
        }
        return q;
    }

    std::vector<TQuestionWord> sentence;
    for (const TQuestionWord& w : words)
        if (w.Sentence == asking)
            sentence.push_back(w);
    q.Asked = true;
    // There is at least one word here: asking comes from a word, or from Asks, which gets no entry
    // for a wordless sentence.
    q.Line = sentence.front().Line;
    bool back = false;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const Text& w = sentence[i].Word;
        int column = 0, row = 0;
        // The line of a return phrase takes precedence over that of a cell, in whichever order
        // they come; without either, the line of the first word stays.
        if (!back && ReturnPhraseAt(sentence, i)) {
            back = true;
            q.Line = sentence[i].Line;
        } else if (CellAt(sentence, i, column, row)) {
            // A repeat of the first label is not a second cell. Later labels are compared with the
            // first only, so a count above 1 means that the cells differ, not how many there are.
            if (q.CellsNamed == 0 || column != q.LabelColumn || row != q.LabelRow) {
                if (++q.CellsNamed == 1) {
                    q.LabelColumn = column;
                    q.LabelRow = row;
                    if (!back)
                        q.Line = sentence[i].Line;
                }
            }
        }
        if (!q.Opposite && w == u"не" && i + 1 < sentence.size()) {
            const Text& verb = sentence[i + 1].Word;
            if (IsCrashVerb(verb)) { // "не разрушится": survives
                // Step over the verb, or the next round would take it for a crash and set
                // Opposite.
                ++i;
            } else if (IsQuestionVerb(verb)) {
                q.Opposite = true;
                // «не уцелеет» amounts to a crash and is marked as not countable; the branch for a
                // plain crash verb leaves this flag untouched.
                q.OppositeCountable = !verb.starts_with(u"уцеле");
                q.OppositeWords = w + u" " + verb;
                q.OppositeLine = sentence[i].Line;
            }
        } else if (!q.Opposite && IsCrashVerb(w)) {
            q.Opposite = true;
            q.OppositeWords = w;
            q.OppositeLine = sentence[i].Line;
        }
    }
    // A return phrase outranks named cells, so «той же клетке» beside a label F6 still gives the
    // 2011 form. Two different cells give the 2013 form but no target.
    if (back) {
        q.Form = TExamForm::ef2011;
        q.CellsNamed = 0;
    } else if (q.CellsNamed > 0) {
        q.Form = TExamForm::ef2013;
        q.HasTarget = q.CellsNamed == 1;
    }
    return q;
}

} // namespace robot::exam_detail

namespace robot {

bool ExamLabelToCell(std::u16string_view Label, int W, int H, char16_t& Col, int& Row) {
    if (Label.size() != 2)
        return false;
    const int column = exam_detail::LabelColumnOf(Label[0]);
    if (column < 0)
        return false;
    // CellOfLabel gets a Latin lower-case letter: Cyrillic «В3» goes in as "b3". The row character
    // is passed on unchecked.
    const char16_t latin[2] = {static_cast<char16_t>(u'a' + column), Label[1]};
    return CellOfLabel(std::u16string_view(latin, 2), W, H, Col, Row);
}

} // namespace robot
