#include "robot_exam_internal.h"

#include <algorithm>
#include <optional>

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

} // namespace

TParsed ParseSection(const std::vector<TToken>& tokens, const std::vector<TLine>& lines,
                     const TSection& section) {
    return TExamParser(tokens, lines, section).Parse();
}

} // namespace robot::exam_detail
