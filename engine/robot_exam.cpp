#include "robot_exam.h"

#include "robot_directions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace robot {

namespace {

// ---------------------------------------------------------------------------------------------
// Words

bool IsBlank(char16_t c) {
    return c <= u' ' || c == 0x00A0 || c == 0x0085 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool IsOpenBracket(char16_t c) {
    return c == u'<' || c == u'(' || c == u'\u2039' || c == u'\u00AB' || c == u'\u27E8' ||
           c == u'\u2329' || c == u'\u3008';
}

bool IsCloseBracket(char16_t c) {
    return c == u'>' || c == u')' || c == u'\u203A' || c == u'\u00BB' || c == u'\u27E9' ||
           c == u'\u232A' || c == u'\u3009';
}

bool IsCyrillic(char16_t c) {
    return c >= 0x0400 && c <= 0x04FF;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsCyrillic(c);
}

bool AllOf(std::u16string_view s, bool (*f)(char16_t)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), f);
}

bool IsDash(char16_t c) {
    return c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u2012' || c == u'\u2013' ||
           c == u'\u2014' || c == u'\u2015' || c == u'\u2212';
}

// The Cyrillic letter a Latin letter is mistaken for, or 0.
char16_t CyrillicLookAlike(char16_t c) {
    if (c < u'A' || c > u'z')
        return 0;
    static constexpr std::u16string_view Latin = u"aceopxyABCEHKMOPTX";
    static constexpr std::u16string_view Cyrillic = u"асеорхуАВСЕНКМОРТХ";
    const auto p = Latin.find(c);
    return p == std::u16string_view::npos ? char16_t(0) : Cyrillic[p];
}

// The bracket words of the token list.
const Text OpenWord = u"<";
const Text CloseWord = u">";

struct TToken {
    Text Word;     // upper case, look-alike Latin letters read as Cyrillic; brackets as < and >
    Text Original; // as typed
    int Line = 1;  // 1-based
    bool LineStart = false;
    bool Latin = false; // look-alike Latin letters were read as Cyrillic
};

// A line break at s[i] (CR LF, LF or CR): steps i past it and says so.
bool SkipLineEnd(std::u16string_view s, std::size_t& i) {
    if (s[i] != u'\r' && s[i] != u'\n')
        return false;
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
        ++i;
    ++i;
    return true;
}

// The words of one line: other blanks separate words, and every bracket is a word of its own,
// so "ПОКА<снизу" is two words and a bracket.
void TokenizeLine(std::u16string_view s, int line, std::vector<TToken>& tokens) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char16_t c = s[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        TToken t;
        t.Line = line;
        if (IsOpenBracket(c) || IsCloseBracket(c)) {
            t.Original = Text(1, c);
            t.Word = IsOpenBracket(c) ? OpenWord : CloseWord;
            tokens.push_back(std::move(t));
            ++i;
            continue;
        }
        std::size_t j = i;
        bool cyrillic = false;
        while (j < s.size() && !IsBlank(s[j]) && !IsOpenBracket(s[j]) && !IsCloseBracket(s[j])) {
            cyrillic = cyrillic || IsCyrillic(s[j]);
            ++j;
        }
        t.Original = Text(s.substr(i, j - i));
        t.Word = t.Original;
        if (cyrillic)
            for (auto& ch : t.Word)
                if (const char16_t r = CyrillicLookAlike(ch)) {
                    ch = r;
                    t.Latin = true;
                }
        t.Word = UpperCase(std::move(t.Word));
        tokens.push_back(std::move(t));
        i = j;
    }
}

// The direction letter (l, r, u, d) of an upper-cased side or move word, or 0.
char16_t SideLetter(const Text& w) {
    return SideLetterOf(w);
}

char16_t MoveLetter(const Text& w) {
    return MoveLetterOf(w);
}

// The word of a direction letter (l, r, u or d).
std::u16string_view SideWord(char16_t side) {
    return DirectionOf(side).Side;
}

std::u16string_view MoveWord(char16_t move) {
    return DirectionOf(move).Move;
}

bool IsFrameWord(const Text& w) {
    return w == u"НАЧАЛО" || w == u"НАЧ";
}

bool IsEndWord(const Text& w) {
    return w == u"КОНЕЦ" || w == u"КОН";
}

// Every word the notation has.
bool IsProgramWord(const Text& w) {
    static constexpr std::array<std::u16string_view, 14> Words = {
        u"НАЧАЛО", u"НАЧ", u"КОНЕЦ", u"КОН", u"ПОКА",     u"ЕСЛИ", u"ТО",
        u"ИНАЧЕ",  u"И",   u"ИЛИ",   u"НЕ",  u"СВОБОДНО", u"<",    u">"};
    return MoveLetter(w) != 0 || SideLetter(w) != 0 ||
           std::find(Words.begin(), Words.end(), std::u16string_view(w)) != Words.end();
}

// A word that may stand in a condition.
bool IsConditionWord(const Text& w) {
    return SideLetter(w) != 0 || w == u"СВОБОДНО" || w == u"И" || w == u"ИЛИ" || w == u"НЕ" ||
           w == OpenWord || w == CloseWord;
}

// The two words differ by at most one letter typed wrong, left out, added or two neighbours
// exchanged.
bool WithinOneTypo(std::u16string_view a, std::u16string_view b) {
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (i == a.size())
        return true;
    if (a.size() < b.size())
        return a.substr(i) == b.substr(i + 1);
    if (a.substr(i + 1) == b.substr(i + 1))
        return true;
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.substr(i + 2) == b.substr(i + 2);
}

// An upper-cased word that is a word of the notation of at least MinLength letters, or one
// typo away from one; trailing punctuation ("вверз.") is not counted, Latin look-alikes count
// as the Cyrillic letters.
bool NearNotationWord(std::u16string_view w, std::size_t MinLength) {
    static constexpr std::array<std::u16string_view, 11> Words = {
        u"НАЧАЛО", u"НАЧ",   u"КОНЕЦ", u"КОН", u"ПОКА",    u"ЕСЛИ",
        u"ТО",     u"ИНАЧЕ", u"ИЛИ",   u"НЕ",  u"СВОБОДНО"};
    while (!w.empty() && !IsLetter(w.back()))
        w.remove_suffix(1);
    if (w.size() < 2)
        return false;
    Text cyrillic(w); // "BBEPX" is near ВВЕРХ
    for (auto& c : cyrillic)
        if (const char16_t r = CyrillicLookAlike(c))
            c = r;
    auto near = [&](std::u16string_view target) {
        return target.size() >= MinLength && WithinOneTypo(cyrillic, target);
    };
    for (const TDirection& d : Directions)
        if (near(d.SideUpper) || near(d.MoveUpper))
            return true;
    return std::any_of(Words.begin(), Words.end(), near);
}

bool NearSide(std::u16string_view w) {
    return std::any_of(Directions.begin(), Directions.end(),
                       [&](const TDirection& d) { return WithinOneTypo(w, d.SideUpper); });
}

// The letters a program label may have: "Программа А" … "Программа Е".
char16_t LabelLetter(const Text& word) {
    Text w = word;
    while (w.size() > 1 && !IsLetter(w.back()))
        w.pop_back(); // "Б:", "Б?"
    if (w.size() != 1)
        return 0;
    char16_t c = w[0];
    if (const char16_t r = CyrillicLookAlike(c))
        c = r;
    c = UpperChar(c);
    return std::u16string_view(u"АБВГДЕ").find(c) == std::u16string_view::npos ? char16_t(0) : c;
}

// ---------------------------------------------------------------------------------------------
// Lines

enum TLineKind { lkEmpty, lkFooter, lkLabel, lkText, lkProgram };

struct TLine {
    TLineKind Kind = lkEmpty;
    bool Anchor = false;      // starts a loop or a test: ПОКА or ЕСЛИ, then a condition
    bool FrameStart = false;  // starts with НАЧАЛО
    bool MovesOnly = false;   // nothing but moves
    bool Numbered = false;    // a leading line number was removed
    bool EndsWithEnd = false; // the last word is КОНЕЦ (or КОН): a frame may end here
    bool EndFirst = false;    // the first word is КОНЕЦ (or КОН)
    bool MoveFirst = false;   // the first word is a move
    bool ProgramLike = false; // see ProgramLikeOf; a numbered line of the listing too
    bool LoopLike = false;    // starts a loop or a test, or program-like with a condition
    char16_t Label = 0;       // "Программа Б", "Б)": the letter
    std::size_t First = 0, End = 0; // its words [First, End) in the token list
};

// "Страница 7 из 20", "Стр. 7", "— 12 —", "12": the words of a page footer.
bool IsFooter(const std::vector<TToken>& t, std::size_t b, std::size_t e) {
    const std::size_t n = e - b;
    auto number = [&](std::size_t i) { return AllOf(t[i].Word, IsDigit); };
    if (n == 1 && number(b))
        return true;
    if ((n == 2 || n == 4) && (t[b].Word == u"СТРАНИЦА" || t[b].Word == u"СТР.") && number(b + 1))
        return n == 2 || (t[b + 2].Word == u"ИЗ" && number(b + 3));
    // Dashes around a number, glued or apart.
    Text all;
    for (std::size_t i = b; i < e; ++i)
        all += t[i].Word;
    if (all.size() < 3 || !IsDash(all.front()) || !IsDash(all.back()))
        return false;
    std::size_t i = 0, j = all.size();
    while (i < j && IsDash(all[i]))
        ++i;
    while (j > i && IsDash(all[j - 1]))
        --j;
    return AllOf(std::u16string_view(all).substr(i, j - i), IsDigit);
}

// The token just after the condition that starts at tokens[i], on the same line, or e.
std::size_t AfterCondition(const std::vector<TToken>& t, std::size_t i, std::size_t e) {
    while (i < e && IsConditionWord(t[i].Word))
        ++i;
    return i;
}

// A side, perhaps misspelt or glued to the word before ("ПОКАслева").
bool SideLike(std::u16string_view w) {
    return NearSide(w) ||
           std::any_of(Directions.begin(), Directions.end(),
                       [&](const TDirection& d) { return w.ends_with(d.SideUpper); });
}

// The line holds a condition, perhaps misspelt or glued: a side and "свободно", or a bracket
// and a side.
bool HasConditionOf(const std::vector<TToken>& t, std::size_t b, std::size_t e) {
    static constexpr std::u16string_view Free = u"СВОБОДНО";
    for (std::size_t k = b; k < e; ++k) {
        const Text& w = t[k].Word;
        const std::size_t free = w.find(Free);
        if (free != Text::npos && free > 0 && SideLike(std::u16string_view(w).substr(0, free)))
            return true; // "слевасвободно"
        if (k + 1 < e && ((SideLike(w) && (WithinOneTypo(t[k + 1].Word, Free) ||
                                           t[k + 1].Word.starts_with(Free))) ||
                          (w == OpenWord && SideLike(t[k + 1].Word))))
            return true;
    }
    return false;
}

// ПОКА or ЕСЛИ, perhaps misspelt or glued to the word after.
bool LoopWordLike(const Text& w) {
    return w.starts_with(u"ПОКА") || w.starts_with(u"ЕСЛИ") || WithinOneTypo(w, u"ПОКА") ||
           WithinOneTypo(w, u"ЕСЛИ");
}

// A line that belongs to the program when it stands next to it or between its parts, even when
// a word of it cannot be read: its first word is a word of the notation or one typo away from
// one (of four letters or more when it stands alone), and it is that one word or at least half
// of its other words are words of the notation; or it holds a condition (see HasConditionOf)
// and starts with ПОКА or ЕСЛИ, misspelt or glued ("ПОКАсправа свободно", "ЕСЛИ
// слевасвободно"), or more than half of its other words are words of the notation. The task's
// description of the notation ("ПОКА < условие > команда", "последовательность команд") and
// its list of conditions ("сверху свободно снизу свободно …") are not.
bool ProgramLikeOf(const std::vector<TToken>& t, std::size_t b, std::size_t e) {
    const std::size_t n = e - b;
    bool conditionsOnly = true;
    std::size_t program = 0, sides = 0;
    for (std::size_t k = b; k < e; ++k) {
        const Text& w = t[k].Word;
        if (w.starts_with(u"УСЛОВИ") || w.starts_with(u"КОМАНД") ||
            w.starts_with(u"ПОСЛЕДОВАТЕЛЬНОСТ"))
            return false;
        sides += SideLetter(w) != 0 ? 1 : 0;
        if (k > b) {
            conditionsOnly = conditionsOnly && (SideLetter(w) != 0 || w == u"СВОБОДНО");
            program += IsProgramWord(w) ? 1 : 0;
        }
    }
    if (sides >= 2 && conditionsOnly && (SideLetter(t[b].Word) != 0 || !IsProgramWord(t[b].Word)))
        return false;
    if (n == 1)
        return IsProgramWord(t[b].Word) || NearNotationWord(t[b].Word, 4);
    if ((IsProgramWord(t[b].Word) || NearNotationWord(t[b].Word, 2)) && 2 * program >= n - 1)
        return true;
    return (LoopWordLike(t[b].Word) || 2 * program > n - 1) && HasConditionOf(t, b, e);
}

// A leading line number: "1", "1." or "1)" before at least one more word.
struct TLeadNumber {
    std::size_t Length = 0; // its words; 0: none
    long Value = -1;        // -1: too long to be a line number
};

TLeadNumber LeadNumberOf(const std::vector<TToken>& t, std::size_t b, std::size_t e) {
    TLeadNumber lead;
    if (e - b < 2)
        return lead;
    Text w = t[b].Word;
    std::size_t k = 1;
    if (!w.empty() && w.back() == u'.')
        w.pop_back();
    else if (t[b + 1].Original == u")")
        k = 2;
    if (!AllOf(w, IsDigit) || b + k >= e)
        return lead;
    lead.Length = k;
    if (w.size() <= 6) {
        lead.Value = 0;
        for (const char16_t c : w)
            lead.Value = 10 * lead.Value + (c - u'0');
    }
    return lead;
}

// Splits the text into lines and words and classifies every line (see the header).
void ReadLines(std::u16string_view s, std::vector<TToken>& tokens, std::vector<TLine>& lines) {
    // The words of every line, and each line's leading number.
    std::vector<TToken> raw;
    std::vector<std::size_t> begins;
    std::size_t begin = 0;
    int number = 1;
    for (;;) {
        std::size_t i = begin;
        while (i < s.size() && s[i] != u'\r' && s[i] != u'\n')
            ++i;
        begins.push_back(raw.size());
        TokenizeLine(s.substr(begin, i - begin), number, raw);
        if (i >= s.size())
            break;
        SkipLineEnd(s, i);
        begin = i;
        ++number;
    }
    begins.push_back(raw.size());
    const std::size_t count = begins.size() - 1;
    std::vector<TLeadNumber> leads(count);
    // The lines whose number is removed: before a word of the notation, or counting on from or
    // up to such a line (the next line with words that is no page footer), so that "1 ПОКК …"
    // before "2 ПОКА …" is read as a line of the listing.
    std::vector<char> numbered(count, 0), between(count, 0);
    for (std::size_t l = 0; l < count; ++l) {
        leads[l] = LeadNumberOf(raw, begins[l], begins[l + 1]);
        numbered[l] = leads[l].Length > 0 && IsProgramWord(raw[begins[l] + leads[l].Length].Word);
        between[l] = begins[l] == begins[l + 1] || IsFooter(raw, begins[l], begins[l + 1]);
    }
    // Line b carries the number after line a's.
    auto countsOn = [&](std::size_t a, std::size_t b) {
        return leads[a].Length > 0 && leads[b].Length > 0 && leads[a].Value >= 0 &&
               leads[b].Value == leads[a].Value + 1;
    };
    for (std::size_t l = count, next = count; l-- > 0;) {
        if (between[l])
            continue;
        if (next < count && !numbered[l] && numbered[next] && countsOn(l, next))
            numbered[l] = 1;
        next = l;
    }
    for (std::size_t l = 0, prev = count; l < count; ++l) {
        if (between[l])
            continue;
        if (prev < count && !numbered[l] && numbered[prev] && countsOn(prev, l))
            numbered[l] = 1;
        prev = l;
    }

    tokens.reserve(raw.size());
    lines.reserve(count);
    for (std::size_t l = 0; l < count; ++l) {
        TLine line;
        std::size_t b = begins[l];
        const std::size_t e = begins[l + 1];
        auto programAt = [&](std::size_t k) { return k < e && IsProgramWord(raw[k].Word); };
        if (numbered[l]) {
            b += leads[l].Length;
            line.Numbered = true;
        }
        // A label, alone or before the program's first line.
        if (e - b >= 2 && raw[b].Word == u"ПРОГРАММА" && LabelLetter(raw[b + 1].Word)) {
            line.Label = LabelLetter(raw[b + 1].Word);
            b += 2;
        } else if (e - b >= 2 && raw[b + 1].Original == u")" && LabelLetter(raw[b].Word) &&
                   (e - b == 2 || programAt(b + 2))) {
            line.Label = LabelLetter(raw[b].Word);
            b += 2;
        }
        const std::size_t n = e - b;
        if (n == 0) {
            line.Kind = line.Label ? lkLabel : lkEmpty;
        } else if (!line.Label && !line.Numbered && IsFooter(raw, b, e)) {
            line.Kind = lkFooter;
        } else {
            const Text& first = raw[b].Word;
            // "ПОКА < условие >" of the task's description is no condition.
            line.Anchor =
                (first == u"ПОКА" || first == u"ЕСЛИ") && b + 1 < e &&
                IsConditionWord(raw[b + 1].Word) &&
                (raw[b + 1].Word != OpenWord || (b + 2 < e && IsConditionWord(raw[b + 2].Word)));
            std::size_t program = 0, moves = 0;
            for (std::size_t k = b; k < e; ++k) {
                program += IsProgramWord(raw[k].Word) ? 1 : 0;
                moves += MoveLetter(raw[k].Word) ? 1 : 0;
            }
            line.MovesOnly = moves == n;
            line.MoveFirst = MoveLetter(first) != 0;
            line.FrameStart = IsFrameWord(first);
            line.EndFirst = IsEndWord(first);
            line.EndsWithEnd = IsEndWord(raw[e - 1].Word);
            bool text = false;
            if (n >= 2 && !IsProgramWord(first))
                text = true;
            else if (n >= 2 && (first == u"ПОКА" || first == u"ЕСЛИ") && !line.Anchor &&
                     2 * program < n)
                text = true;
            else if (n == 1 && !IsProgramWord(first) && !AllOf(raw[b].Original, IsLetter))
                text = true; // "Ответ:", "//"
            line.Kind = text ? lkText : lkProgram;
            line.ProgramLike = line.Numbered || ProgramLikeOf(raw, b, e);
            line.LoopLike = line.Anchor || (line.ProgramLike && HasConditionOf(raw, b, e));
        }
        line.First = tokens.size();
        if (line.Kind == lkText || line.Kind == lkProgram)
            for (std::size_t k = b; k < e; ++k) {
                raw[k].LineStart = k == b;
                tokens.push_back(std::move(raw[k]));
            }
        line.End = tokens.size();
        lines.push_back(line);
    }
}

// ---------------------------------------------------------------------------------------------
// The program

struct TStatement {
    enum TKind { skMove, skWhile, skIf };
    TKind Kind = skMove;
    char16_t Move = 0;                                // skMove
    std::vector<std::pair<char16_t, char16_t>> Terms; // (operator or 0, side)
    bool OneLine = false;                             // skWhile
    bool HasElse = false;                             // skIf
    bool Negated = false; // skIf: НЕ before the whole condition, the branches to exchange
    std::vector<TStatement> Then, Else; // the body of a loop is Then
    int Line = 1, ElseLine = 1, EndLine = 1;
};

struct TFail {
    Text Message;
    std::size_t At; // token index
};

// A program of the text: the lines [FirstLine, Limit) it may take (1-based), its label.
struct TSection {
    int FirstLine = 1, Limit = 1;
    bool Framed = false;
    char16_t Label = 0;
};

struct TParsed {
    bool Ok = false;
    std::vector<TStatement> Program;
    bool Framed = false, Closed = false;
    std::size_t Start = 0, End = 0; // tokens [Start, End) were read
    Text Error;
    int ErrorLine = 1;
};

// The parser of one section. A region that may end at the task's text (no frame, or a frame
// without its КОНЕЦ) ends at a line of the task's text at the top level after the last loop
// or test of the section; inside an open block such a line ends it only when no program text
// follows (the block is then not closed).
class TExamParser {
public:
    TExamParser(const std::vector<TToken>& Tokens, const std::vector<TLine>& Lines,
                const TSection& Section)
        : FTokens(Tokens), FLines(Lines), FSection(Section) {
        FStart = Lines[static_cast<std::size_t>(Section.FirstLine - 1)].First;
        FEnd = Section.Limit > static_cast<int>(Lines.size())
                   ? Tokens.size()
                   : Lines[static_cast<std::size_t>(Section.Limit - 1)].First;
        bool closer = false;
        for (int l = Section.FirstLine; l < Section.Limit; ++l) {
            const TLine& line = Lines[static_cast<std::size_t>(l - 1)];
            if (line.LoopLike)
                FLastAnchorLine = l;
            if (line.Kind == lkProgram || line.ProgramLike)
                FLastProgramLine = l;
            closer = closer ||
                     (line.EndsWithEnd && (l > Section.FirstLine || line.End - line.First > 1));
        }
        FOpenEnded = !Section.Framed || !closer;
        MeasureLines();
    }

    TParsed Parse() {
        TParsed r;
        FPos = FStart;
        r.Start = FStart;
        r.Framed = FSection.Framed;
        try {
            if (FSection.Framed)
                ++FPos;
            ParseList(cxTop, FStart, r.Program);
            if (FSection.Framed && !FClosed && r.Program.empty())
                Fail(u"После НАЧАЛО нет ни одной команды и нет слова КОНЕЦ.", FStart);
            r.Ok = true;
            r.End = FPos;
        } catch (const TFail& f) {
            r.Error = f.Message;
            r.ErrorLine = FTokens[std::min(f.At, FTokens.size() - 1)].Line;
            r.End = std::min(f.At + 1, FTokens.size());
            r.Program.clear();
        }
        r.Closed = FClosed;
        return r;
    }

private:
    enum TContext { cxTop, cxWhile, cxThen, cxElse };
    enum TStop { stProgramEnd, stElse, stBlockEnd };

    const Text& Word(std::size_t at) const {
        static const Text None;
        return at < FEnd ? FTokens[at].Word : None;
    }
    const Text& Word() const { return Word(FPos); }
    bool AtEnd() const { return FPos >= FEnd; }
    // The token at is followed by another on its line.
    bool SameLineAfter(std::size_t at) const { return at + 1 < FEnd && !FTokens[at + 1].LineStart; }
    int LastLine() const { return FTokens[std::min(FPos, FEnd) - 1].Line; }
    const TLine& LineOf(std::size_t at) const {
        return FLines[static_cast<std::size_t>(FTokens[at].Line - 1)];
    }

    [[noreturn]] void Fail(Text Message, std::size_t At) const {
        throw TFail{std::move(Message), At};
    }
    [[noreturn]] void Fail(Text Message) const {
        Fail(std::move(Message), std::min(FPos, FEnd - 1));
    }

    Text Quoted(std::size_t at) const { return u"«" + FTokens[at].Original + u"»"; }

    // A word that cannot stand where it stands.
    [[noreturn]] void Unexpected(std::size_t at) const {
        const Text& w = FTokens[at].Word;
        if (w == u"НЕ")
            Fail(u"Слово «НЕ» стоит вне условия.", at);
        if (!IsProgramWord(w))
            Fail(u"Неизвестное слово " + Quoted(at) + u".", at);
        if (IsFrameWord(w))
            Fail(u"Слово " + Quoted(at) + u" стоит внутри программы.", at);
        if (w == u"ТО")
            Fail(u"Слово «ТО» стоит не после условия ЕСЛИ.", at);
        Fail(u"Слово " + Quoted(at) + u" стоит вне условия.", at);
    }
    [[noreturn]] void Unexpected() const { Unexpected(std::min(FPos, FEnd - 1)); }

    [[noreturn]] void Unclosed(TContext ctx, std::size_t opener) const {
        if (ctx == cxWhile)
            Fail(u"Цикл ПОКА не закрыт: нет КОНЕЦ ПОКА.", opener);
        Fail(u"Команда ЕСЛИ не закрыта: нет КОНЕЦ ЕСЛИ.", opener);
    }

    // For the one-line rule of ПОКА, per token of the region: how many КОНЕЦ ПОКА and how many
    // ПОКА that must be blocks (a word other than a move after the condition on their line)
    // follow on the line before the ЕСЛИ around the token ends there (at its ИНАЧЕ or КОНЕЦ
    // ЕСЛИ on the line). Linear: suffix counts and one pass from the right per line.
    void MeasureLines() {
        const std::size_t n = FEnd - FStart;
        FEndsAfter.assign(n + 1, 0);
        FBlocksAfter.assign(n + 1, 0);
        FScopeEnd.assign(n, 0);
        std::vector<std::size_t> closers; // КОНЕЦ ЕСЛИ and ИНАЧЕ to the right, innermost last
        std::size_t lineEnd = FEnd;
        for (std::size_t i = FEnd; i-- > FStart;) {
            const std::size_t k = i - FStart;
            if (i + 1 == FEnd || FTokens[i + 1].LineStart) { // a new line, seen from its end
                lineEnd = i + 1;
                closers.clear();
            }
            FScopeEnd[k] = closers.empty() ? lineEnd : closers.back();
            const Text& w = FTokens[i].Word;
            const bool endPair = w == u"КОНЕЦ" && i + 1 < lineEnd;
            FEndsAfter[k] = FEndsAfter[k + 1] + (endPair && Word(i + 1) == u"ПОКА" ? 1 : 0);
            const bool pairSecond = i > FStart && !FTokens[i].LineStart &&
                                    FTokens[i - 1].Word == u"КОНЕЦ"; // КОНЕЦ ПОКА, КОНЕЦ ЕСЛИ
            bool block = false;
            if (w == u"ПОКА" && !pairSecond) {
                const std::size_t after = AfterCondition(FTokens, i + 1, lineEnd);
                block = after < lineEnd && MoveLetter(FTokens[after].Word) == 0;
            }
            FBlocksAfter[k] = FBlocksAfter[k + 1] + (block ? 1 : 0);
            if (endPair && Word(i + 1) == u"ЕСЛИ") {
                closers.push_back(i);
            } else if (w == u"ИНАЧЕ") {
                closers.push_back(i);
            } else if (w == u"ЕСЛИ" && !pairSecond) {
                while (!closers.empty() && FTokens[closers.back()].Word == u"ИНАЧЕ")
                    closers.pop_back();
                if (!closers.empty())
                    closers.pop_back();
            }
        }
    }

    // The ПОКА blocks opened on the line of the token at and still open, inside the innermost
    // open ЕСЛИ.
    int OpenBlocksOnLine(std::size_t at) const {
        int count = 0;
        for (std::size_t i = FOpen.size(); i-- > 0;) {
            if (!FOpen[i].While || FTokens[FOpen[i].At].Line != FTokens[at].Line)
                break;
            ++count;
        }
        return count;
    }

    // Where a region without a closing КОНЕЦ ends; the line of the token at is the task's text.
    bool EndsHere(std::size_t at, TContext ctx) const {
        const int line = FTokens[at].Line;
        return ctx == cxTop ? line > FLastAnchorLine : line > FLastProgramLine;
    }

    // list = { move | while | if } ended by the follow set: КОНЕЦ ПОКА, ИНАЧЕ, КОНЕЦ ЕСЛИ, the
    // closing КОНЕЦ, the end of the region.
    TStop ParseList(TContext ctx, std::size_t opener, std::vector<TStatement>& out) {
        for (;;) {
            if (AtEnd()) {
                if (ctx == cxTop)
                    return stProgramEnd;
                Unclosed(ctx, opener);
            }
            const TToken& t = FTokens[FPos];
            const Text& w = t.Word;
            if (FOpenEnded && t.LineStart && FPos != FStart && LineOf(FPos).Kind == lkText &&
                !LineOf(FPos).ProgramLike && EndsHere(FPos, ctx)) {
                if (ctx == cxTop)
                    return stProgramEnd;
                Unclosed(ctx, opener);
            }
            if (IsEndWord(w)) {
                const bool pair = w == u"КОНЕЦ" && SameLineAfter(FPos) &&
                                  (Word(FPos + 1) == u"ПОКА" || Word(FPos + 1) == u"ЕСЛИ");
                if (pair) {
                    const bool loop = Word(FPos + 1) == u"ПОКА";
                    if ((loop && ctx == cxWhile) || (!loop && (ctx == cxThen || ctx == cxElse))) {
                        FPos += 2;
                        return stBlockEnd;
                    }
                    if (ctx == cxTop)
                        Fail(loop ? u"КОНЕЦ ПОКА без цикла ПОКА."
                                  : u"КОНЕЦ ЕСЛИ без команды ЕСЛИ.");
                    Unclosed(ctx, opener);
                }
                if (SameLineAfter(FPos) && !IsProgramWord(Word(FPos + 1)))
                    Unexpected(FPos + 1); // КОНЕЦ ПОКК
                if (ctx != cxTop)
                    Unclosed(ctx, opener);
                if (!FSection.Framed && FTokens[FPos].Line < FLastAnchorLine)
                    Fail(u"Слово " + Quoted(FPos) +
                         u" стоит внутри программы: после него есть команды ПОКА или ЕСЛИ.");
                if (SameLineAfter(FPos))
                    Fail(u"После КОНЕЦ программы в той же строке стоит " + Quoted(FPos + 1) + u".",
                         FPos + 1);
                ++FPos;
                FClosed = true;
                return stProgramEnd;
            }
            if (w == u"ИНАЧЕ") {
                if (ctx == cxThen) {
                    ++FPos;
                    return stElse;
                }
                Fail(ctx == cxElse ? u"Второе ИНАЧЕ в одной команде ЕСЛИ."
                                   : u"ИНАЧЕ без команды ЕСЛИ.");
            }
            if (const char16_t m = MoveLetter(w)) {
                TStatement s;
                s.Move = m;
                s.Line = s.EndLine = t.Line;
                out.push_back(std::move(s));
                ++FPos;
                continue;
            }
            if (w == u"ПОКА" || w == u"ЕСЛИ") {
                if (FOpen.size() >= static_cast<std::size_t>(TCompiler::MaxNesting))
                    Fail(u"Слишком глубокая вложенность команд ПОКА и ЕСЛИ.");
                out.push_back(w == u"ПОКА" ? ParseWhile() : ParseIf());
                continue;
            }
            Unexpected();
        }
    }

    // condition = [ "НЕ" ] ( "<" inner ">" | inner )
    // inner = [ "НЕ" ] term { ( "И" | "ИЛИ" ) term }
    // term = [ "<" ] side "СВОБОДНО" [ ">" ]
    // The brackets (any of < ‹ « ( and their pairs) stand around the whole condition or around
    // single terms. НЕ is read only where it negates the whole condition: before a bracketed
    // condition, or before (or just inside the bracket of) a condition of one term; only ЕСЛИ
    // takes it (Negated), a loop with НЕ is an error.
    void ParseCondition(TStatement& s, bool Loop) {
        auto need = [&](const char16_t* what) {
            if (AtEnd())
                Fail(Text(u"Условие не закончено: нет ") + what + u".", FEnd - 1);
        };
        std::optional<std::size_t> notAt;
        bool partial = false;
        auto takeNot = [&](bool wholeCandidate) {
            if (notAt)
                partial = true;
            else
                notAt = FPos;
            partial = partial || !wholeCandidate;
            ++FPos;
        };
        need(u"условия");
        bool notBefore = false, notInside = false;
        if (Word() == u"НЕ") {
            notBefore = true;
            takeNot(true);
            need(u"условия");
        }
        bool outer = false, demoted = false;
        if (Word() == OpenWord) {
            outer = true;
            ++FPos;
            need(u"условия");
            if (Word() == u"НЕ") {
                notInside = true;
                takeNot(!notBefore);
            }
        }
        char16_t op = 0;
        for (;;) {
            need(u"стороны");
            bool inner = false;
            if (Word() == OpenWord) {
                inner = true;
                ++FPos;
                need(u"стороны");
            }
            if (Word() == u"НЕ") {
                takeNot(false);
                need(u"стороны");
            }
            const char16_t side = SideLetter(Word());
            if (side == 0)
                Fail(u"Ожидается сторона (сверху, снизу, слева или справа) вместо " + Quoted(FPos) +
                     u".");
            const std::size_t sideAt = FPos++;
            need(u"слова «свободно»");
            if (Word() == u"НЕ") {
                takeNot(false);
                need(u"слова «свободно»");
            }
            if (Word() != u"СВОБОДНО")
                Fail(u"После " + Quoted(sideAt) + u" ожидается слово «свободно» вместо " +
                     Quoted(FPos) + u".");
            ++FPos;
            s.Terms.emplace_back(op, side);
            if (inner) {
                if (AtEnd() || Word() != CloseWord)
                    Fail(u"Нет закрывающей скобки после " + Quoted(sideAt) + u" свободно.",
                         std::min(FPos, FEnd - 1));
                ++FPos;
            } else if (outer && Word() == CloseWord &&
                       (Word(FPos + 1) == u"И" || Word(FPos + 1) == u"ИЛИ")) {
                outer = false; // the bracket was the first term's own
                demoted = true;
                ++FPos;
            }
            if (Word() == u"И")
                op = u'&';
            else if (Word() == u"ИЛИ")
                op = u'|';
            else
                break;
            ++FPos;
        }
        if (outer) {
            if (AtEnd() || Word() != CloseWord)
                Fail(u"Нет закрывающей скобки условия.", std::min(FPos, FEnd - 1));
            ++FPos;
        } else if (!AtEnd() && Word() == CloseWord) {
            Fail(u"Лишняя закрывающая скобка " + Quoted(FPos) + u".");
        }
        if (!notAt)
            return;
        const bool several = s.Terms.size() > 1;
        if (notBefore && (demoted || (several && !outer)))
            partial = true;
        if (notInside && (demoted || several))
            partial = true;
        if (Loop)
            Fail(u"Отрицания НЕ в языке робота нет: цикл ПОКА с условием НЕ перевести нельзя.",
                 *notAt);
        if (partial)
            Fail(u"НЕ относится только к части условия: так условие перевести нельзя, "
                 u"перепишите его без НЕ.",
                 *notAt);
        s.Negated = true;
    }

    // while = "ПОКА" condition ( move | list "КОНЕЦ" "ПОКА" )
    // A move on the condition's line is the body of a one-line loop, unless that line still
    // holds more КОНЕЦ ПОКА (before the end of the ЕСЛИ around it) than the loops opened on it
    // and those after it that must be blocks need: then the loop is a block squashed onto the
    // line. Any other word after the condition, or a line end, starts a block.
    TStatement ParseWhile() {
        TStatement s;
        s.Kind = TStatement::skWhile;
        const std::size_t at = FPos++;
        s.Line = FTokens[at].Line;
        ParseCondition(s, true);
        const int condLine = LastLine();
        bool block = !SameLineAfter(FPos - 1) || AtEnd() || MoveLetter(Word()) == 0;
        if (!block) {
            const std::size_t k = FPos - FStart;
            const std::size_t scope = FScopeEnd[k] - FStart;
            const int ends = FEndsAfter[k] - FEndsAfter[scope];
            const int blocks = FBlocksAfter[k] - FBlocksAfter[scope];
            block = ends > blocks + OpenBlocksOnLine(at);
        }
        if (block) {
            FOpen.push_back({at, true});
            ParseList(cxWhile, at, s.Then);
            FOpen.pop_back();
            s.EndLine = LastLine();
            return s;
        }
        s.OneLine = true;
        s.EndLine = condLine;
        TStatement move;
        move.Move = MoveLetter(Word());
        move.Line = move.EndLine = FTokens[FPos].Line;
        s.Then.push_back(std::move(move));
        ++FPos;
        return s;
    }

    // if = "ЕСЛИ" condition "ТО" list [ "ИНАЧЕ" list ] "КОНЕЦ" "ЕСЛИ"
    TStatement ParseIf() {
        TStatement s;
        s.Kind = TStatement::skIf;
        const std::size_t at = FPos++;
        s.Line = FTokens[at].Line;
        ParseCondition(s, false);
        if (AtEnd())
            Fail(u"После условия ЕСЛИ нет слова ТО.", FEnd - 1);
        if (Word() != u"ТО") {
            if (!IsProgramWord(Word()))
                Unexpected();
            Fail(u"После условия ЕСЛИ ожидается слово ТО вместо " + Quoted(FPos) + u".");
        }
        ++FPos;
        FOpen.push_back({at, false});
        if (ParseList(cxThen, at, s.Then) == stElse) {
            s.HasElse = true;
            s.ElseLine = FTokens[FPos - 1].Line;
            ParseList(cxElse, at, s.Else);
        }
        FOpen.pop_back();
        s.EndLine = LastLine();
        return s;
    }

    struct TOpen {
        std::size_t At; // the ПОКА or ЕСЛИ
        bool While;
    };

    const std::vector<TToken>& FTokens;
    const std::vector<TLine>& FLines;
    const TSection FSection;
    std::size_t FStart = 0, FEnd = 0, FPos = 0;
    int FLastAnchorLine = 0, FLastProgramLine = 0;
    bool FOpenEnded = true, FClosed = false;
    std::vector<TOpen> FOpen;
    std::vector<int> FEndsAfter, FBlocksAfter;
    std::vector<std::size_t> FScopeEnd;
};

// ---------------------------------------------------------------------------------------------
// Finding the programs

// The programs of the text: frames and labelled programs, each up to the next; without them
// one program from the first loop or test (misspelt ones too), or from the first line of
// moves, with the program lines just before it.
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

// "программы Б", "программе Б": the letter of the program the task's text names, or 0.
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

// ---------------------------------------------------------------------------------------------
// The question

struct TQuestionWord {
    Text Word; // lower case, ё as е, look-alike Latin letters in Cyrillic words read as such
    int Line;
};

// The words of the lines outside the program: runs of letters and digits.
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

// "в той же клетке" (also "в ту же клетку") selects the 2011 form; "в клетке X", "(клетка X)",
// "клетку X" the 2013 form with the target X; the first of them in the text counts.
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

// ---------------------------------------------------------------------------------------------
// Writing the translation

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

void Write2013(const std::vector<TStatement>& list, std::size_t depth, TExamTranslation& t) {
    const Text indent(2 * depth, u' ');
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

// The notes of the statements: one-line loops written as blocks, negations exchanged.
void StatementNotes(const std::vector<TStatement>& list, std::vector<TExamNote>& notes) {
    for (const TStatement& s : list) {
        if (s.Kind == TStatement::skWhile && s.OneLine)
            notes.push_back({u"Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.", s.Line});
        if (s.Negated)
            notes.push_back(
                {u"ЕСЛИ НЕ … переведено без НЕ: ветви ТО и ИНАЧЕ обменялись местами.", s.Line});
        StatementNotes(s.Then, notes);
        StatementNotes(s.Else, notes);
    }
}

// The 2011 form: one to four one-line loops, each testing one side. False with the reason.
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
        t.Lines.push_back(Text{s.Terms[0].second, s.Then[0].Move});
        t.SourceLines.push_back(s.Line);
    }
    return true;
}

Text FormName(TExamForm f) {
    return f == TExamForm::ef2011 ? u"ЕГЭ-2011" : u"ЕГЭ-2013";
}

} // namespace

Text CellToExamLabel(char16_t Col, int Row, int H) {
    return CellLabel(Col, Row, H);
}

bool ExamLabelToCell(std::u16string_view Label, int W, int H, char16_t& Col, int& Row) {
    if (Label.size() != 2)
        return false;
    const int column = LabelColumnOf(Label[0]);
    if (column < 0)
        return false;
    const char16_t latin[2] = {static_cast<char16_t>(u'a' + column), Label[1]};
    return CellOfLabel(std::u16string_view(latin, 2), W, H, Col, Row);
}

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
        parsed = TExamParser(tokens, lines, *section).Parse();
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
