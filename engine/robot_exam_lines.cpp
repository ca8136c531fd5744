#include "robot_exam_internal.h"

#include "robot_directions.h"

#include <algorithm>
#include <array>

namespace robot::exam_detail {

// ---------------------------------------------------------------------------------------------
// Words

namespace {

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

} // namespace

bool IsCyrillic(char16_t c) {
    return c >= 0x0400 && c <= 0x04FF;
}

char16_t InvisibleIn(std::u16string_view w) {
    for (const char16_t c : w)
        if ((c >= 0x7F && c <= 0x9F) || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x180E ||
            (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
            (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
            (c >= 0xFFF9 && c <= 0xFFFB))
            return c;
    return 0;
}

Text CharCode(char16_t c) {
    static constexpr std::u16string_view Hex = u"0123456789ABCDEF";
    Text r = u"U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        r += Hex[(c >> shift) & 0xF];
    return r;
}

bool IsRemovedInvisible(char16_t c) {
    return c == 0x00AD || (c >= 0x200C && c <= 0x200F) || c == 0x2060;
}

std::u16string_view InvisibleName(char16_t c) {
    switch (c) {
    case 0x00AD:
        return u"мягкий перенос";
    case 0x200C:
    case 0x200D:
        return u"знак нулевой ширины";
    case 0x200E:
    case 0x200F:
        return u"знак направления письма";
    default:
        return u"соединитель слов";
    }
}

char16_t CyrillicLookAlike(char16_t c) {
    if (c < u'A' || c > u'z')
        return 0;
    static constexpr std::u16string_view Latin = u"aceopxyABCEHKMOPTX";
    static constexpr std::u16string_view Cyrillic = u"асеорхуАВСЕНКМОРТХ";
    const auto p = Latin.find(c);
    return p == std::u16string_view::npos ? char16_t(0) : Cyrillic[p];
}

bool SkipLineEnd(std::u16string_view s, std::size_t& i) {
    if (s[i] != u'\r' && s[i] != u'\n')
        return false;
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
        ++i;
    ++i;
    return true;
}

char16_t SideLetter(const Text& w) {
    return SideLetterOf(w);
}

char16_t MoveLetter(const Text& w) {
    return MoveLetterOf(w);
}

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

bool IsProgramWord(const Text& w) {
    static constexpr std::array<std::u16string_view, 14> Words = {
        u"НАЧАЛО", u"НАЧ", u"КОНЕЦ", u"КОН", u"ПОКА",     u"ЕСЛИ", u"ТО",
        u"ИНАЧЕ",  u"И",   u"ИЛИ",   u"НЕ",  u"СВОБОДНО", u"<",    u">"};
    return MoveLetter(w) != 0 || SideLetter(w) != 0 ||
           std::find(Words.begin(), Words.end(), std::u16string_view(w)) != Words.end();
}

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

namespace {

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

// ---------------------------------------------------------------------------------------------
// Lines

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

// The moves of a line that lists moves and nothing else, with blanks, commas or semicolons
// between them ("вверх вниз влево вправо", "вверх, вниз; влево"); 0 for any other line.
std::size_t ListedMoves(const std::vector<TToken>& t, std::size_t b, std::size_t e) {
    std::size_t moves = 0;
    for (std::size_t k = b; k < e; ++k) {
        Text w = t[k].Word;
        while (!w.empty() && (w.back() == u',' || w.back() == u';'))
            w.pop_back();
        if (w.empty())
            continue;
        if (MoveLetter(w) == 0)
            return 0;
        ++moves;
    }
    return moves;
}

} // namespace

std::size_t AfterCondition(const std::vector<TToken>& t, std::size_t i, std::size_t e) {
    while (i < e && IsConditionWord(t[i].Word))
        ++i;
    return i;
}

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
            if (!line.Numbered && !line.Label && ListedMoves(raw, b, e) >= 2) {
                line.CommandList = true;
                line.Kind = lkText;
                line.ProgramLike = line.LoopLike = false;
            }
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

    // The lines of moves under a heading that introduces the commands ("Система команд
    // исполнителя РОБОТ:", "Команды:"), one command a line or several, are its list too.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const TLine& heading = lines[l];
        if (heading.Kind != lkText || heading.End == heading.First ||
            !tokens[heading.End - 1].Original.ends_with(u':'))
            continue;
        if (std::none_of(tokens.begin() + static_cast<std::ptrdiff_t>(heading.First),
                         tokens.begin() + static_cast<std::ptrdiff_t>(heading.End),
                         [](const TToken& t) { return t.Word.starts_with(u"КОМАНД"); }))
            continue;
        std::size_t moves = 0, last = l;
        for (std::size_t k = l + 1; k < lines.size(); ++k) {
            const TLine& x = lines[k];
            if (x.Kind == lkEmpty)
                continue;
            const std::size_t listed =
                x.Numbered || x.Label || (x.Kind != lkText && x.Kind != lkProgram)
                    ? 0
                    : ListedMoves(tokens, x.First, x.End);
            if (listed == 0)
                break;
            moves += listed;
            last = k;
        }
        if (moves < 2)
            continue;
        for (std::size_t k = l + 1; k <= last; ++k)
            if (lines[k].Kind != lkEmpty) {
                lines[k].CommandList = true;
                lines[k].Kind = lkText;
                lines[k].ProgramLike = lines[k].LoopLike = false;
            }
        l = last;
    }
}

} // namespace robot::exam_detail
