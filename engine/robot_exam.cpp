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
    return c == u'<' || c == u'\u2039' || c == u'\u00AB' || c == u'\u27E8' || c == u'\u2329' ||
           c == u'\u3008';
}

bool IsCloseBracket(char16_t c) {
    return c == u'>' || c == u'\u203A' || c == u'\u00BB' || c == u'\u27E9' || c == u'\u232A' ||
           c == u'\u3009';
}

bool IsCyrillic(char16_t c) {
    return c >= 0x0400 && c <= 0x04FF;
}

// The Cyrillic letter a Latin letter is mistaken for, or 0.
char16_t CyrillicLookAlike(char16_t c) {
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
    bool Latin = false;         // look-alike Latin letters were read as Cyrillic
    bool SameLineBlock = false; // ПОКА: closed by a КОНЕЦ ПОКА later on its own line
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

// Line breaks are CR LF, LF or CR; other blanks separate words, and every bracket is a word
// of its own, so "ПОКА<снизу" is two words and a bracket.
std::vector<TToken> Tokenize(std::u16string_view s) {
    std::vector<TToken> tokens;
    int line = 1;
    bool lineStart = true;
    std::size_t i = 0;
    auto push = [&](Text original, Text word, bool latin) {
        TToken t;
        t.Word = std::move(word);
        t.Original = std::move(original);
        t.Line = line;
        t.LineStart = lineStart;
        t.Latin = latin;
        lineStart = false;
        tokens.push_back(std::move(t));
    };
    while (i < s.size()) {
        const char16_t c = s[i];
        if (SkipLineEnd(s, i)) {
            ++line;
            lineStart = true;
            continue;
        }
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (IsOpenBracket(c) || IsCloseBracket(c)) {
            push(Text(1, c), IsOpenBracket(c) ? OpenWord : CloseWord, false);
            ++i;
            continue;
        }
        std::size_t j = i;
        bool cyrillic = false;
        while (j < s.size() && s[j] != u'\r' && s[j] != u'\n' && !IsBlank(s[j]) &&
               !IsOpenBracket(s[j]) && !IsCloseBracket(s[j])) {
            cyrillic = cyrillic || IsCyrillic(s[j]);
            ++j;
        }
        Text original(s.substr(i, j - i));
        Text word = original;
        bool latin = false;
        if (cyrillic)
            for (auto& ch : word)
                if (const char16_t r = CyrillicLookAlike(ch)) {
                    ch = r;
                    latin = true;
                }
        push(std::move(original), UpperCase(std::move(word)), latin);
        i = j;
    }
    return tokens;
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

bool IsStartWord(const Text& w) {
    return w == u"НАЧАЛО" || w == u"НАЧ" || w == u"ПОКА" || w == u"ЕСЛИ" || MoveLetter(w) != 0;
}

// Every word the notation has; a line that starts with another word is the task's text.
bool IsProgramWord(const Text& w) {
    static const TStrings Words = {u"НАЧАЛО", u"НАЧ",      u"КОНЕЦ", u"КОН",   u"ПОКА",
                                   u"ЕСЛИ",   u"ТО",       u"ИНАЧЕ", u"И",     u"ИЛИ",
                                   u"НЕ",     u"СВОБОДНО", OpenWord, CloseWord};
    return MoveLetter(w) != 0 || SideLetter(w) != 0 ||
           std::find(Words.begin(), Words.end(), w) != Words.end();
}

// A ПОКА whose condition is followed by more words on its line is a one-line loop unless a
// КОНЕЦ ПОКА of its own follows on that line (a program squashed onto one line). Each КОНЕЦ
// ПОКА on a line closes the nearest ПОКА before it on that line that is still open and not
// inside an ЕСЛИ opened after that ПОКА, except that a ПОКА followed by ПОКА or ЕСЛИ (which
// cannot be a one-line loop) is served first when the КОНЕЦ ПОКА left on the line are only
// enough for those.
void MarkSameLineBlocks(std::vector<TToken>& tokens) {
    auto isConditionWord = [](const Text& w) {
        return SideLetter(w) != 0 || w == u"СВОБОДНО" || w == u"И" || w == u"ИЛИ" ||
               w == OpenWord || w == CloseWord;
    };
    auto isLoopEnd = [&](std::size_t i) {
        return tokens[i].Word == u"КОНЕЦ" && i + 1 < tokens.size() && !tokens[i + 1].LineStart &&
               tokens[i + 1].Word == u"ПОКА";
    };
    std::size_t lineBegin = 0;
    while (lineBegin < tokens.size()) {
        std::size_t lineEnd = lineBegin + 1;
        while (lineEnd < tokens.size() && !tokens[lineEnd].LineStart)
            ++lineEnd;
        int endsLeft = 0;
        for (std::size_t i = lineBegin; i < lineEnd; ++i)
            endsLeft += isLoopEnd(i) ? 1 : 0;
        struct TOpen {
            std::size_t At;
            bool Forced; // ПОКА that must be a block
        };
        std::vector<TOpen> open; // ПОКА and ЕСЛИ of the line
        for (std::size_t i = lineBegin; i < lineEnd; ++i) {
            const Text& w = tokens[i].Word;
            const bool pair = w == u"КОНЕЦ" && i + 1 < lineEnd &&
                              (tokens[i + 1].Word == u"ПОКА" || tokens[i + 1].Word == u"ЕСЛИ");
            if (pair && tokens[i + 1].Word == u"ПОКА") {
                std::size_t scope = open.size(); // the loops after the last open ЕСЛИ
                while (scope > 0 && tokens[open[scope - 1].At].Word == u"ПОКА")
                    --scope;
                const auto forced = static_cast<int>(
                    std::count_if(open.begin() + static_cast<std::ptrdiff_t>(scope), open.end(),
                                  [](const TOpen& o) { return o.Forced; }));
                if (open.size() > scope) {
                    std::size_t pick = open.size() - 1;
                    if (forced > 0 && endsLeft <= forced)
                        while (!open[pick].Forced)
                            --pick;
                    tokens[open[pick].At].SameLineBlock = true;
                    open.resize(pick);
                }
                --endsLeft;
                ++i;
            } else if (pair) {
                while (!open.empty() && tokens[open.back().At].Word != u"ЕСЛИ")
                    open.pop_back();
                if (!open.empty())
                    open.pop_back();
                ++i;
            } else if (w == u"ПОКА") {
                std::size_t next = i + 1;
                while (next < lineEnd && isConditionWord(tokens[next].Word))
                    ++next;
                const bool forced = next < lineEnd &&
                                    (tokens[next].Word == u"ПОКА" || tokens[next].Word == u"ЕСЛИ");
                open.push_back({i, forced});
            } else if (w == u"ЕСЛИ") {
                open.push_back({i, false});
            } else if (w == u"ИНАЧЕ") {
                while (!open.empty() && tokens[open.back().At].Word != u"ЕСЛИ")
                    open.pop_back();
            }
        }
        lineBegin = lineEnd;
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
    std::vector<TStatement> Then, Else;               // the body of a loop is Then
    int Line = 1, ElseLine = 1, EndLine = 1;
};

struct TFail {
    Text Message;
    std::size_t At; // token index
};

struct TParsed {
    bool Ok = false;
    std::vector<TStatement> Program;
    bool Framed = false, Closed = false, HasBlock = false;
    std::size_t Start = 0, End = 0; // tokens [Start, End) were read
    Text Error;
    int ErrorLine = 1;
};

class TExamParser {
public:
    explicit TExamParser(const std::vector<TToken>& Tokens) : FTokens(Tokens) {}

    TParsed Parse(std::size_t Start) {
        TParsed r;
        FPos = FStart = Start;
        FDepth = 0;
        FFramed = FClosed = FHasBlock = false;
        r.Start = Start;
        try {
            if (Word() == u"НАЧАЛО" || Word() == u"НАЧ") {
                FFramed = true;
                ++FPos;
            }
            ParseList(cxTop, FTokens[Start].Line, r.Program);
            r.Ok = true;
            r.End = FPos;
        } catch (const TFail& f) {
            r.Error = f.Message;
            r.ErrorLine = FTokens[std::min(f.At, FTokens.size() - 1)].Line;
            r.End = std::min(f.At + 1, FTokens.size());
            r.Program.clear();
        }
        r.Framed = FFramed;
        r.Closed = FClosed;
        r.HasBlock = FHasBlock;
        return r;
    }

private:
    enum TContext { cxTop, cxWhile, cxThen, cxElse };
    enum TStop { stProgramEnd, stElse, stBlockEnd };

    const Text& Word(std::size_t at) const {
        static const Text None;
        return at < FTokens.size() ? FTokens[at].Word : None;
    }
    const Text& Word() const { return Word(FPos); }
    bool AtEnd() const { return FPos >= FTokens.size(); }
    int LastLine() const { return FTokens[std::min(FPos, FTokens.size()) - 1].Line; }

    [[noreturn]] void Fail(Text Message, std::size_t At) const {
        throw TFail{std::move(Message), At};
    }
    [[noreturn]] void Fail(Text Message) const {
        Fail(std::move(Message), std::min(FPos, FTokens.size() - 1));
    }

    Text Quoted(std::size_t at) const { return u"«" + FTokens[at].Original + u"»"; }

    // A word that cannot stand where it stands.
    [[noreturn]] void Unexpected() const {
        const Text& w = Word();
        if (w == u"НЕ")
            Fail(u"Отрицания НЕ в языке робота нет: условие с НЕ перевести нельзя.");
        if (!IsProgramWord(w))
            Fail(u"Неизвестное слово " + Quoted(FPos) + u".");
        if (w == u"НАЧАЛО" || w == u"НАЧ")
            Fail(u"Слово " + Quoted(FPos) + u" стоит внутри программы.");
        if (w == u"ТО")
            Fail(u"Слово «ТО» стоит не после условия ЕСЛИ.");
        Fail(u"Слово " + Quoted(FPos) + u" стоит вне условия.");
    }

    [[noreturn]] void Unclosed(TContext ctx, std::size_t opener) const {
        if (ctx == cxWhile)
            Fail(u"Цикл ПОКА не закрыт: нет КОНЕЦ ПОКА.", opener);
        Fail(u"Команда ЕСЛИ не закрыта: нет КОНЕЦ ЕСЛИ.", opener);
    }

    // A later line that holds nothing but the closing КОНЕЦ.
    bool ClosingLineAfter(std::size_t at) const {
        for (std::size_t i = at; i < FTokens.size(); ++i)
            if (FTokens[i].LineStart &&
                (FTokens[i].Word == u"КОНЕЦ" || FTokens[i].Word == u"КОН") &&
                (i + 1 == FTokens.size() || FTokens[i + 1].LineStart))
                return true;
        return false;
    }

    // list = { move | while | if } closed as the context wants: КОНЕЦ ПОКА, ИНАЧЕ or КОНЕЦ
    // ЕСЛИ, and at the top the closing КОНЕЦ (КОН), the end of the text or a line of the
    // task's text.
    TStop ParseList(TContext ctx, std::size_t opener, std::vector<TStatement>& out) {
        for (;;) {
            if (AtEnd()) {
                if (ctx == cxTop)
                    return stProgramEnd;
                Unclosed(ctx, opener);
            }
            const TToken& t = FTokens[FPos];
            const Text& w = t.Word;
            if (ctx == cxTop && t.LineStart && FPos != FStart && !IsProgramWord(w)) {
                if (FFramed && ClosingLineAfter(FPos))
                    Unexpected();
                return stProgramEnd;
            }
            if (w == u"КОНЕЦ" || w == u"КОН") {
                const bool pair = w == u"КОНЕЦ" && FPos + 1 < FTokens.size() &&
                                  !FTokens[FPos + 1].LineStart &&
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
                if (ctx != cxTop)
                    Unclosed(ctx, opener);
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
                if (++FDepth > TCompiler::MaxNesting)
                    Fail(u"Слишком глубокая вложенность команд ПОКА и ЕСЛИ.");
                out.push_back(w == u"ПОКА" ? ParseWhile() : ParseIf());
                --FDepth;
                continue;
            }
            Unexpected();
        }
    }

    // condition = [ "<" ] term { ( "И" | "ИЛИ" ) term } [ ">" ]
    // term = [ "<" ] side "СВОБОДНО" [ ">" ]; the brackets stand around the whole condition
    // or around single terms.
    void ParseCondition(TStatement& s) {
        auto need = [&](const char16_t* what) {
            if (AtEnd())
                Fail(Text(u"Условие не закончено: нет ") + what + u".", FTokens.size() - 1);
        };
        bool outer = false;
        need(u"условия");
        if (Word() == OpenWord) {
            outer = true;
            ++FPos;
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
            const char16_t side = SideLetter(Word());
            if (side == 0) {
                if (Word() == u"НЕ")
                    Unexpected();
                Fail(u"Ожидается сторона (сверху, снизу, слева или справа) вместо " + Quoted(FPos) +
                     u".");
            }
            const std::size_t sideAt = FPos++;
            need(u"слова «свободно»");
            if (Word() != u"СВОБОДНО") {
                if (Word() == u"НЕ")
                    Unexpected();
                Fail(u"После " + Quoted(sideAt) + u" ожидается слово «свободно» вместо " +
                     Quoted(FPos) + u".");
            }
            ++FPos;
            s.Terms.emplace_back(op, side);
            if (inner) {
                if (AtEnd() || Word() != CloseWord)
                    Fail(u"Нет закрывающей скобки после " + Quoted(sideAt) + u" свободно.",
                         std::min(FPos, FTokens.size() - 1));
                ++FPos;
            } else if (outer && Word() == CloseWord &&
                       (Word(FPos + 1) == u"И" || Word(FPos + 1) == u"ИЛИ")) {
                outer = false; // the bracket was the first term's own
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
                Fail(u"Нет закрывающей скобки условия.", std::min(FPos, FTokens.size() - 1));
            ++FPos;
        } else if (!AtEnd() && Word() == CloseWord) {
            Fail(u"Лишняя закрывающая скобка " + Quoted(FPos) + u".");
        }
    }

    // while = "ПОКА" condition ( move on the condition's line | list "КОНЕЦ" "ПОКА" )
    TStatement ParseWhile() {
        TStatement s;
        s.Kind = TStatement::skWhile;
        const std::size_t at = FPos++;
        s.Line = FTokens[at].Line;
        ParseCondition(s);
        const int condLine = LastLine();
        const bool sameLine = !AtEnd() && !FTokens[FPos].LineStart;
        if (!sameLine || FTokens[at].SameLineBlock) {
            FHasBlock = true;
            ParseList(cxWhile, at, s.Then);
            s.EndLine = LastLine();
            return s;
        }
        s.OneLine = true;
        s.EndLine = condLine;
        const char16_t m = MoveLetter(Word());
        if (m == 0) {
            if (Word() == u"НЕ" || !IsProgramWord(Word()))
                Unexpected();
            Fail(u"После условия ПОКА в той же строке ожидается одна команда движения вместо " +
                 Quoted(FPos) + u".");
        }
        TStatement move;
        move.Move = m;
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
        FHasBlock = true;
        ParseCondition(s);
        if (AtEnd())
            Fail(u"После условия ЕСЛИ нет слова ТО.", FTokens.size() - 1);
        if (Word() != u"ТО") {
            if (Word() == u"НЕ" || !IsProgramWord(Word()))
                Unexpected();
            Fail(u"После условия ЕСЛИ ожидается слово ТО вместо " + Quoted(FPos) + u".");
        }
        ++FPos;
        if (ParseList(cxThen, at, s.Then) == stElse) {
            s.HasElse = true;
            s.ElseLine = FTokens[FPos - 1].Line;
            ParseList(cxElse, at, s.Else);
        }
        s.EndLine = LastLine();
        return s;
    }

    const std::vector<TToken>& FTokens;
    std::size_t FPos = 0, FStart = 0;
    int FDepth = 0;
    bool FFramed = false, FClosed = false, FHasBlock = false;
};

// ---------------------------------------------------------------------------------------------
// Choosing the program among the lines that may start one

bool HasLoopOrIf(const std::vector<TStatement>& program) {
    return std::any_of(program.begin(), program.end(),
                       [](const TStatement& s) { return s.Kind != TStatement::skMove; });
}

// The program of the text. The task's own description of the notation ("ПОКА < условие >",
// the list of the commands "вверх вниз влево вправо") also starts lines with program words,
// so every such line is tried and the best reading kept: a program that translates in its
// frame, then one that translates and has a loop or a test, then the error that came
// furthest among those with a frame or a loop, then a program of moves only, then the error
// that came furthest. A line inside a reading already tried starts no other.
std::optional<TParsed> ChooseProgram(const std::vector<TToken>& tokens) {
    TExamParser parser(tokens);
    std::optional<TParsed> best;
    int bestRank = 99;
    std::size_t bestReach = 0;
    std::size_t covered = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].LineStart || i < covered || !IsStartWord(tokens[i].Word))
            continue;
        TParsed p = parser.Parse(i);
        covered = std::max(p.End, i + 1);
        const bool shaped = p.Framed || tokens[i].Word == u"ПОКА" || tokens[i].Word == u"ЕСЛИ" ||
                            p.HasBlock || HasLoopOrIf(p.Program);
        int rank = 0;
        if (p.Ok && p.Framed && !p.Program.empty())
            rank = 1;
        else if (p.Ok && HasLoopOrIf(p.Program))
            rank = 2;
        else if (!p.Ok && shaped)
            rank = 3;
        else if (p.Ok)
            rank = 4;
        else
            rank = 5;
        const std::size_t reach = p.End - p.Start;
        const bool byReach = rank == 3 || rank == 5;
        if (rank < bestRank || (rank == bestRank && byReach && reach > bestReach)) {
            best = std::move(p);
            bestRank = rank;
            bestReach = reach;
        }
    }
    return best;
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
            Write2013(s.Then, depth + 1, t);
            if (s.HasElse) {
                line(u"ИНАЧЕ", s.ElseLine);
                Write2013(s.Else, depth + 1, t);
            }
            line(u"КОНЕЦ", s.EndLine);
            break;
        }
    }
}

void CountOneLineLoops(const std::vector<TStatement>& list, std::vector<int>& lines) {
    for (const TStatement& s : list) {
        if (s.Kind == TStatement::skWhile && s.OneLine)
            lines.push_back(s.Line);
        CountOneLineLoops(s.Then, lines);
        CountOneLineLoops(s.Else, lines);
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
    std::vector<TToken> tokens = Tokenize(Source);
    MarkSameLineBlocks(tokens);
    const std::optional<TParsed> parsed = ChooseProgram(tokens);

    if (parsed) {
        t.ProgramFirstLine = tokens[parsed->Start].Line;
        t.ProgramLastLine = tokens[std::max(parsed->End, parsed->Start + 1) - 1].Line;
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
        if (q.TargetInside)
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
            std::vector<int> oneLine;
            CountOneLineLoops(parsed->Program, oneLine);
            for (const int line : oneLine)
                t.Notes.push_back({u"Цикл ПОКА в одну строку записан блоком ПОКА … КОНЕЦ.", line});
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
