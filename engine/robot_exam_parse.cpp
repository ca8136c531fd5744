#include "robot_exam_internal.h"

#include <algorithm>

namespace robot::exam_detail {

namespace {

struct TFail {
    Text Message;
    std::size_t At; // token index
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

    // The word as typed; when it holds a character that cannot be seen, its code is named, so
    // that a message never shows two words that look the same.
    Text Quoted(std::size_t at) const {
        const Text& w = FTokens[at].Original;
        Text r = u"«" + w + u"»";
        if (const char16_t c = InvisibleIn(w))
            r += u" (в слове невидимый знак " + CharCode(c) + u")";
        return r;
    }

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

    // condition = or
    // or = and { "ИЛИ" and }
    // and = factor { "И" factor }
    // factor = "НЕ" factor | "<" or ">" | "(" or ")" | side [ "НЕ" ] "СВОБОДНО"
    // The robot language has no brackets, but И binds tighter than ИЛИ there too, so a
    // condition is written as its terms multiplied out: (A ИЛИ B) И C becomes A И C ИЛИ B И C
    // (with a note), at most MaxConditionSides sides. Angle brackets (< ‹ « ⟨ 〈) pair with
    // any closing angle bracket, round ones with round ones. НЕ is read only where it negates
    // the whole condition, once; only ЕСЛИ takes it (Negated), a loop with НЕ is an error.
    static constexpr std::size_t MaxConditionSides = 48;
    static constexpr int MaxConditionBrackets = 32;

    using TConjunction = std::vector<char16_t>;     // sides joined by И
    using TDisjunction = std::vector<TConjunction>; // joined by ИЛИ

    struct TConditionNode {
        TDisjunction Terms;
        bool Negated = false;  // the node is НЕ and a factor
        bool Expanded = false; // brackets were multiplied out
        std::size_t Sides = 0; // the sides of Terms
    };

    struct TConditionState {
        std::vector<std::size_t> Nots; // the НЕ read
        bool PartialNot = false;       // a НЕ that cannot be the whole condition's
        bool First = true;             // no side read yet
        int Depth = 0;                 // brackets open
        bool Loop = false;             // the condition of a ПОКА
    };

    static bool IsRoundBracket(const TToken& t) { return t.Original == u"(" || t.Original == u")"; }

    void NeedCondition(const TConditionState& st, const char16_t* what) const {
        if (AtEnd())
            Fail(Text(u"Условие не закончено: нет ") + (st.First ? u"условия" : what) + u".",
                 FEnd - 1);
    }

    TConditionNode ParseOr(TConditionState& st, std::size_t condStart) {
        TConditionNode r = ParseAnd(st, condStart);
        while (!AtEnd() && Word() == u"ИЛИ") {
            ++FPos;
            TConditionNode b = ParseAnd(st, condStart);
            r.Terms.insert(r.Terms.end(), b.Terms.begin(), b.Terms.end());
            r.Sides += b.Sides;
            r.Expanded = r.Expanded || b.Expanded;
            r.Negated = false;
        }
        return r;
    }

    TConditionNode ParseAnd(TConditionState& st, std::size_t condStart) {
        TConditionNode r = ParseFactor(st, condStart);
        while (!AtEnd() && Word() == u"И") {
            const std::size_t at = FPos++;
            TConditionNode b = ParseFactor(st, condStart);
            // Every term of r with every term of b.
            const std::size_t sides = r.Sides * b.Terms.size() + b.Sides * r.Terms.size();
            const bool expands = r.Terms.size() > 1 || b.Terms.size() > 1;
            if (expands && sides > MaxConditionSides)
                Fail(u"Условие слишком длинное: без скобок в нём было бы больше " +
                         IntToText(static_cast<int>(MaxConditionSides)) +
                         u" проверок сторон. Запишите его короче.",
                     at);
            if (!expands) { // A И B: one term longer
                r.Terms.front().insert(r.Terms.front().end(), b.Terms.front().begin(),
                                       b.Terms.front().end());
                r.Sides = sides;
                r.Expanded = r.Expanded || b.Expanded;
                r.Negated = false;
                continue;
            }
            TDisjunction product;
            product.reserve(r.Terms.size() * b.Terms.size());
            for (const TConjunction& x : r.Terms)
                for (const TConjunction& y : b.Terms) {
                    TConjunction c = x;
                    c.insert(c.end(), y.begin(), y.end());
                    product.push_back(std::move(c));
                }
            r.Terms = std::move(product);
            r.Sides = sides;
            r.Expanded = r.Expanded || b.Expanded || expands;
            r.Negated = false;
        }
        return r;
    }

    TConditionNode ParseFactor(TConditionState& st, std::size_t condStart) {
        NeedCondition(st, u"стороны");
        if (Word() == u"НЕ") {
            st.Nots.push_back(FPos++);
            if (st.Nots.size() > static_cast<std::size_t>(MaxConditionBrackets))
                FailNot(st); // НЕ НЕ НЕ …: never read, and no deeper
            TConditionNode r = ParseFactor(st, condStart);
            r.Negated = true;
            return r;
        }
        if (Word() == OpenWord) {
            const std::size_t open = FPos++;
            if (++st.Depth > MaxConditionBrackets)
                Fail(u"Слишком много вложенных скобок в условии.", open);
            TConditionNode r = ParseOr(st, condStart);
            if (AtEnd() || Word() != CloseWord ||
                IsRoundBracket(FTokens[FPos]) != IsRoundBracket(FTokens[open])) {
                if (open == condStart)
                    Fail(u"Нет закрывающей скобки условия.", std::min(FPos, FEnd - 1));
                Fail(u"Нет закрывающей скобки к " + Quoted(open) + u", открытой перед " +
                         Quoted(open + 1) + u".",
                     std::min(FPos, FEnd - 1));
            }
            ++FPos;
            --st.Depth;
            return r;
        }
        const char16_t side = SideLetter(Word());
        if (side == 0)
            Fail(u"Ожидается сторона (сверху, снизу, слева или справа) вместо " + Quoted(FPos) +
                 u".");
        st.First = false;
        const std::size_t sideAt = FPos++;
        NeedCondition(st, u"слова «свободно»");
        if (Word() == u"НЕ") {
            st.Nots.push_back(FPos++);
            st.PartialNot = true;
            NeedCondition(st, u"слова «свободно»");
        }
        if (Word() != u"СВОБОДНО")
            Fail(u"После " + Quoted(sideAt) + u" ожидается слово «свободно» вместо " +
                 Quoted(FPos) + u".");
        ++FPos;
        TConditionNode r;
        r.Terms = {{side}};
        r.Sides = 1;
        return r;
    }

    void ParseCondition(TStatement& s, bool Loop) {
        TConditionState st;
        st.Loop = Loop;
        const std::size_t start = FPos;
        NeedCondition(st, u"условия");
        TConditionNode c = ParseOr(st, start);
        if (!AtEnd() && Word() == CloseWord)
            Fail(u"Лишняя закрывающая скобка " + Quoted(FPos) + u".");
        for (std::size_t i = 0; i < c.Terms.size(); ++i)
            for (std::size_t j = 0; j < c.Terms[i].size(); ++j)
                s.Terms.emplace_back(j > 0 ? u'&' : i > 0 ? u'|' : char16_t(0), c.Terms[i][j]);
        if (c.Expanded)
            for (std::size_t k = start; k < FPos; ++k) {
                const bool glued =
                    k == start || FTokens[k - 1].Word == OpenWord || FTokens[k].Word == CloseWord;
                s.ExpandedFrom += (glued ? u"" : u" ") + FTokens[k].Original;
            }
        if (st.Nots.empty())
            return;
        if (st.Loop || st.PartialNot || st.Nots.size() > 1 || !c.Negated)
            FailNot(st);
        s.Negated = true;
    }

    [[noreturn]] void FailNot(const TConditionState& st) const {
        if (st.Loop)
            Fail(u"Отрицания НЕ в языке робота нет: цикл ПОКА с условием НЕ перевести нельзя.",
                 st.Nots.front());
        Fail(u"НЕ относится только к части условия: так условие перевести нельзя, "
             u"перепишите его без НЕ.",
             st.Nots.front());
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
        if (SameLineAfter(FPos - 1))
            s.MoveAfter = MoveLetter(Word()); // ПОКА <c> вниз вправо: вправо follows the loop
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

} // namespace

TParsed ParseSection(const std::vector<TToken>& tokens, const std::vector<TLine>& lines,
                     const TSection& section) {
    return TExamParser(tokens, lines, section).Parse();
}

} // namespace robot::exam_detail
