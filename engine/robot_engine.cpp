#include "robot_engine.h"

#include <optional>

#include <algorithm>
#include <array>
#include <cstdint>

namespace robot {

namespace {

Text Address(char16_t Col, int Row) {
    return Text(1, Col).append(IntToText(Row));
}

// Path += Address(Col, Row) without building a text on every step of the robot.
void AppendAddress(Text& Path, char16_t Col, int Row) {
    if (Row >= 1 && Row <= 9) {
        Path += Col;
        Path += static_cast<char16_t>(u'0' + Row);
    } else {
        Path += Address(Col, Row);
    }
}

// Replaces the first "%s" of a message pattern.
Text Format(std::u16string_view pattern, std::u16string_view arg) {
    Text s(pattern);
    const auto p = s.find(u"%s");
    if (p != Text::npos)
        s.replace(p, 2, arg);
    return s;
}

// A decimal number, or 0 when the text is not one (the interpreter's rule for jump targets).
int NumberOrZero(std::u16string_view s) {
    int v = 0;
    return ParseDecimal(s, v) ? v : 0;
}

} // namespace

ERobotError::ERobotError(Text message) : FMessage(std::move(message)), FUtf8(ToUtf8(FMessage)) {}

const TStrings& DefaultWalls() {
    static const TStrings walls = {u"a2b2", u"a3b3", u"a4b4", u"b5b4", u"d6e6", u"d4e4", u"d2e2"};
    return walls;
}

const TStrings& DefaultProgram2013() {
    static const TStrings lines = {
        u"ПОКА слева свободно ИЛИ сверху свободно",
        u"  ЕСЛИ слева свободно ТО",
        u"        влево",
        u"  ИНАЧЕ вверх",
        u"  КОНЕЦ",
        u"КОНЕЦ",
    };
    return lines;
}

const std::array<std::pair<int, int>, 4>& DefaultPairs2011() {
    // ur, rd, dl, lu
    static const std::array<std::pair<int, int>, 4> pairs = {{{2, 1}, {1, 3}, {3, 0}, {0, 2}}};
    return pairs;
}

// ---------------------------------------------------------------------------------------------
// Field

TField::TField() {
    SetWalls(DefaultWalls());
}

void TField::SetWalls(TStrings walls) {
    FWalls = std::move(walls);
    RebuildIndex();
}

void TField::LowerCaseWalls() {
    for (auto& w : FWalls)
        w = LowerCase(std::move(w));
    RebuildIndex();
}

void TField::SetSize(int W, int H) {
    LastCol = static_cast<char16_t>(u'a' + W - 1);
    LastRow = H;
}

namespace {

// The index key of Col1 Row1 Col2 Row2 (see IndexKey); inline, as IsFree asks on every side.
inline bool KeyOf(char16_t c1, int r1, char16_t c2, int r2, std::size_t& key) {
    // Only Latin letters are indexed, and LowerChar folds no other character into a..z, so
    // folding A..Z is enough.
    auto fold = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    };
    c1 = fold(c1);
    c2 = fold(c2);
    if (c1 < u'a' || c1 > u'z' || c2 < u'a' || c2 > u'z' || r1 < 1 || r1 > 9 || r2 < 1 || r2 > 9)
        return false;
    key = ((static_cast<std::size_t>(c1 - u'a') * 9 + static_cast<std::size_t>(r1 - 1)) * 26 +
           static_cast<std::size_t>(c2 - u'a')) *
              9 +
          static_cast<std::size_t>(r2 - 1);
    return true;
}

// The direction error of IsFree, out of line so that IsFree stays small.
[[noreturn]] [[gnu::noinline]] void BadDirection(char16_t Dir) {
    throw EInOutError(Format(u"Неверное направление '%s'. Допустимые направления: u (up, "
                             u"вверх), d (down, вниз), r (right, вправо) и l (left, влево).",
                             Text(1, Dir)));
}

// The whole-entry search of the list, for keys the index cannot hold.
[[gnu::noinline]] bool ScanWalls(const TStrings& walls, char16_t Col1, int Row1, char16_t Col2,
                                 int Row2) {
    const Text key = Address(Col1, Row1) + Address(Col2, Row2);
    const Text reverse = Address(Col2, Row2) + Address(Col1, Row1);
    for (const auto& w : walls)
        if (SameText(w, key) || SameText(w, reverse))
            return true;
    return false;
}

} // namespace

bool TField::IndexKey(char16_t c1, int r1, char16_t c2, int r2, std::size_t& key) {
    return KeyOf(c1, r1, c2, r2, key);
}

void TField::RebuildIndex() {
    FIndex.reset();
    for (const auto& w : FWalls) {
        // Both orders are set, so that one test answers for a record and its reverse.
        std::size_t key = 0, reverse = 0;
        if (w.size() == 4 && w[1] >= u'1' && w[1] <= u'9' && w[3] >= u'1' && w[3] <= u'9' &&
            IndexKey(w[0], w[1] - u'0', w[2], w[3] - u'0', key) &&
            IndexKey(w[2], w[3] - u'0', w[0], w[1] - u'0', reverse)) {
            FIndex.set(key);
            FIndex.set(reverse);
        }
    }
}

bool TField::IsWall(char16_t Col1, int Row1, char16_t Col2, int Row2) const {
    // The records are compared as whole texts without regard to case. Keys of the form
    // letter digit letter digit are answered from the index, which holds exactly the records
    // of that form in both orders; any other key (not produced by the robot) is searched for
    // in the list.
    std::size_t k = 0;
    if (KeyOf(Col1, Row1, Col2, Row2, k))
        return FIndex[k];
    return ScanWalls(FWalls, Col1, Row1, Col2, Row2);
}

bool TField::IsFree(char16_t Col, int Row, char16_t Dir) const {
    // The neighbour towards Dir; the border is never free.
    char16_t col2 = Col;
    int row2 = Row;
    switch (Dir) {
    case u'u':
    case u'U':
        if (Row == LastRow)
            return false;
        ++row2;
        break;
    case u'd':
    case u'D':
        if (Row == 1)
            return false;
        --row2;
        break;
    case u'l':
    case u'L':
        if (Col == u'a')
            return false;
        --col2;
        break;
    case u'r':
    case u'R':
        if (Col == LastCol)
            return false;
        ++col2;
        break;
    default:
        BadDirection(Dir);
    }
    // IsWall, with its index lookup written out here: this is the robot's innermost question.
    std::size_t k = 0;
    if (KeyOf(Col, Row, col2, row2, k))
        return !FIndex[k];
    return !IsWall(Col, Row, col2, row2);
}

void TField::MoveRobot(char16_t& Col, int& Row, char16_t Dir) {
    switch (Dir) {
    case u'd':
        --Row;
        break;
    case u'l':
        --Col;
        break;
    case u'r':
        ++Col;
        break;
    case u'u':
        ++Row;
        break;
    default:
        throw EInOutError(Format(u"Неверное направление '%s'", Text(1, Dir)));
    }
}

// ---------------------------------------------------------------------------------------------
// Compiler

// The remaining text is kept as a sequence of words. A line mark is a separate entry flagged
// as such, so no word of the source can ever be taken for one.
void TCompiler::NormalizeSource(const TStrings& Source) {
    // Source = line { line-mark line }; words are separated by spaces only, the whole text is
    // upper-cased, and every character at or below the space is trimmed from both ends of it.
    FWords.clear();
    FPos = 0;
    for (std::size_t i = 0; i < Source.size(); ++i) {
        if (i > 0)
            FWords.push_back({Text(), true});
        const Text& line = Source[i];
        std::size_t p = 0;
        while (p <= line.size()) {
            auto q = line.find(u' ', p);
            if (q == Text::npos)
                q = line.size();
            if (q > p)
                FWords.push_back({UpperCase(line.substr(p, q - p)), false});
            p = q + 1;
        }
    }
    auto blank = [](char16_t c) { return c <= u' '; };
    // Leading end of the whole text (the blank words go in one erase: a long blank first
    // line must not cost a move of every later word per word).
    std::size_t first = 0;
    while (first < FWords.size() && !FWords[first].Mark) {
        Text& w = FWords[first].Word;
        std::size_t b = 0;
        while (b < w.size() && blank(w[b]))
            ++b;
        if (b < w.size()) {
            w.erase(0, b);
            break;
        }
        ++first;
    }
    FWords.erase(FWords.begin(), FWords.begin() + static_cast<std::ptrdiff_t>(first));
    // Trailing end.
    while (!FWords.empty() && !FWords.back().Mark) {
        Text& w = FWords.back().Word;
        std::size_t e = w.size();
        while (e > 0 && blank(w[e - 1]))
            --e;
        if (e > 0) {
            w.erase(e);
            break;
        }
        FWords.pop_back();
    }
}

Text TCompiler::NextWord() {
    while (FPos < FWords.size()) {
        const TWord& w = FWords[FPos++];
        if (w.Mark) {
            ++SourceLine;
            continue;
        }
        return w.Word;
    }
    return Text();
}

void TCompiler::PushBackWord(const Text& Word) {
    if (Word.empty())
        return;
    // The word put back is always the one just read, so stepping back restores it; line marks
    // before it stay passed.
    if (FPos > 0 && !FWords[FPos - 1].Mark && FWords[FPos - 1].Word == Word)
        --FPos;
    else
        FWords.insert(FWords.begin() + static_cast<std::ptrdiff_t>(FPos), TWord{Word, false});
}

void TCompiler::Append(Text entry) {
    FTarget->push_back(std::move(entry));
}

void TCompiler::CompileProgram(const TStrings& Source, TStrings& Target) {
    Target.clear();
    FTarget = &Target;
    SourceLine = 0;
    FDepth = 0;
    NormalizeSource(Source);
    // The text is followed by " КОНЕЦ": an empty text thus starts with the empty word.
    if (FWords.empty())
        FWords.push_back({Text(), false});
    FWords.push_back({u"КОНЕЦ", false});
    const Text w = ParseStatements();
    FTarget = nullptr;
    if (!w.empty())
        throw ESyntaxError(u"Неверная команда '" + w + u"'.");
}

// statements = { move | "ПОКА" while | "ЕСЛИ" if } ( "КОНЕЦ" | other word )
// Returns the word that ended the list; the empty word stands for "КОНЕЦ".
Text TCompiler::ParseStatements() {
    for (;;) {
        if (FPos >= FWords.size())
            throw ESyntaxError(u"Нет команды 'КОНЕЦ'.");
        const Text w = NextWord();
        if (w == u"КОНЕЦ")
            return Text();
        if (w == u"ПОКА" || w == u"ЕСЛИ") {
            if (++FDepth > MaxNesting)
                throw ESyntaxError(u"Слишком глубокая вложенность команд ПОКА и ЕСЛИ.");
            if (w == u"ПОКА")
                ParseWhile();
            else
                ParseIf();
            --FDepth;
        } else if (w == u"ВПРАВО")
            Append(u"r");
        else if (w == u"ВЛЕВО")
            Append(u"l");
        else if (w == u"ВВЕРХ")
            Append(u"u");
        else if (w == u"ВНИЗ")
            Append(u"d");
        else
            return w;
    }
}

// condition = side "СВОБОДНО" { ( "И" | "ИЛИ" ) side "СВОБОДНО" }
// side = "СЛЕВА" | "СПРАВА" | "СВЕРХУ" | "СНИЗУ"
Text TCompiler::ParseCondition() {
    Text cond;
    Text w = NextWord();
    for (;;) {
        if (w == u"СЛЕВА")
            cond += u'l';
        else if (w == u"СПРАВА")
            cond += u'r';
        else if (w == u"СВЕРХУ")
            cond += u'u';
        else if (w == u"СНИЗУ")
            cond += u'd';
        else
            throw ESyntaxError(u"Неверная команда '" + w + u"' в условии.");
        w = NextWord();
        if (w != u"СВОБОДНО")
            throw ESyntaxError(u"Ожидается слово 'СВОБОДНО' вместо '" + w + u"'.");
        w = NextWord();
        if (w == u"И") {
            cond += u'&';
        } else if (w == u"ИЛИ") {
            cond += u'|';
        } else {
            PushBackWord(w);
            return cond;
        }
        w = NextWord();
    }
}

// while = condition statements   (after "ПОКА")
// at h: ?c M; the body; >h; at M: 0
void TCompiler::ParseWhile() {
    const Text cond = ParseCondition();
    const std::size_t h = FTarget->size();
    Append(u"?" + cond + u" ");
    const Text w = ParseStatements();
    if (!w.empty())
        throw ESyntaxError(u"Неверная команда '" + w + u"'.");
    Append(Text(u">").append(IntToText(static_cast<long long>(h))));
    Append(u"0");
    (*FTarget)[h] += IntToText(static_cast<long long>(FTarget->size() - 1));
}

// if = condition "ТО" statements [ "ИНАЧЕ" statements ]   (after "ЕСЛИ"; one КОНЕЦ closes it)
// at h: ?c M; then-part; at M: 0                 without ИНАЧЕ
// at h: ?c E; then-part; at j: >M; at E: 0; else-part; at M: 0
void TCompiler::ParseIf() {
    const Text cond = ParseCondition();
    const std::size_t h = FTarget->size();
    Append(u"?" + cond + u" ");
    if (NextWord() != u"ТО")
        throw ESyntaxError(u"Ожидается слово ТО после условия.");
    Text w = ParseStatements();
    if (w.empty()) {
        Append(u"0");
        (*FTarget)[h] += IntToText(static_cast<long long>(FTarget->size() - 1));
        return;
    }
    if (w == u"ИНАЧЕ") {
        const std::size_t j = FTarget->size();
        Append(u">");
        Append(u"0");
        (*FTarget)[h] += IntToText(static_cast<long long>(FTarget->size() - 1));
        w = ParseStatements();
        if (!w.empty())
            throw ESyntaxError(u"Неверная команда '" + w + u"'.");
        Append(u"0");
        (*FTarget)[j] += IntToText(static_cast<long long>(FTarget->size() - 1));
        return;
    }
    throw ESyntaxError(u"Неверная команда '" + w + u"'.");
}

// ---------------------------------------------------------------------------------------------
// Interpreter

namespace {

// One entry of the command list as the interpreter reads it, decoded the first time it is
// executed in a run so that its text is not parsed again on every later pass. Decoding raises
// nothing: a malformed entry raises when it is executed, as it would from its text.
struct TStep {
    enum TKind : std::uint8_t { skNew, skNop, skJump, skMove, skTest, skMalformed, skUnknown };
    TKind Kind = skNew;
    bool Simple = false;           // skTest: a condition of single sides and operators only
    char16_t Letter = 0;           // skMove
    int Target = 0;                // skJump, skTest
    std::u16string_view Condition; // skTest
};

TStep DecodeStep(const Text& entry) {
    TStep step;
    const char16_t first = entry.empty() ? u'\0' : entry[0];
    if (entry == u"0") {
        step.Kind = TStep::skNop;
    } else if (first == u'>') {
        step.Target = NumberOrZero(std::u16string_view(entry).substr(1));
        // never compiled; a jump before the first entry is malformed
        step.Kind = step.Target < 0 ? TStep::skMalformed : TStep::skJump;
    } else if (first == u'd' || first == u'l' || first == u'r' || first == u'u') {
        step.Kind = TStep::skMove;
        step.Letter = first;
    } else if (first == u'?') {
        const auto space = entry.find(u' ');
        if (space == Text::npos) {
            step.Kind = TStep::skMalformed;
            return step;
        }
        step.Condition = std::u16string_view(entry).substr(1, space - 1);
        step.Target = NumberOrZero(std::u16string_view(entry).substr(space + 1));
        step.Kind = step.Target < 0 ? TStep::skMalformed : TStep::skTest;
        const auto n = step.Condition.size();
        step.Simple = n % 2 == 1;
        for (std::size_t i = 1; step.Simple && i < n; i += 2)
            step.Simple = step.Condition[i] == u'|' || step.Condition[i] == u'&';
    } else {
        step.Kind = TStep::skUnknown;
    }
    return step;
}

// The answers of IsFree during one run, by cell and side: the field does not change while
// the robot runs, and a robot asks about the same few sides again and again. Anything but
// u d l r (of either case) in a cell of the largest field goes to IsFree every time.
class TFreeSides {
public:
    explicit TFreeSides(const TField& Field) : FField(Field) {}
    bool IsFree(char16_t Col, int Row, char16_t Dir) {
        const int side = Dir < 128 ? SideOf[Dir] : -1;
        if (side < 0)
            return FField.IsFree(Col, Row, Dir);
        if (Col < u'a' || Col > u'i' || Row < 1 || Row > 9)
            return FField.IsFree(Col, Row, Dir);
        auto& known = FKnown[static_cast<std::size_t>(((Col - u'a') * 9 + Row - 1) * 4 + side)];
        if (known == 0)
            known = FField.IsFree(Col, Row, Dir) ? 1 : 2;
        return known == 1;
    }

private:
    // 0 1 2 3 for u d l r and U D L R, -1 for any other character below 128.
    static constexpr std::array<std::int8_t, 128> SideOf = [] {
        std::array<std::int8_t, 128> a{};
        a.fill(-1);
        a['u'] = a['U'] = 0;
        a['d'] = a['D'] = 1;
        a['l'] = a['L'] = 2;
        a['r'] = a['R'] = 3;
        return a;
    }();
    const TField& FField;
    std::array<std::uint8_t, 9 * 9 * 4> FKnown{}; // 0 not asked yet, 1 free, 2 closed
};

// EvalCondition for a condition whose odd places all hold operators: the same terms and
// sides, read in one pass.
bool EvalSimple(TFreeSides& Field, char16_t Col, int Row, std::u16string_view Condition) {
    bool value = true; // of the term being read; a false term reads no further side
    for (std::size_t i = 0;; i += 2) {
        if (value)
            value = Field.IsFree(Col, Row, Condition[i]);
        if (i + 1 >= Condition.size())
            return value;
        if (Condition[i + 1] == u'|') {
            if (value)
                return true;
            value = true;
        }
    }
}

} // namespace

struct TRobotEngine::TRunCache {
    // Decoded entries. A run executes at most StepLimit entries, so a list far longer than
    // that keeps only its first entries decoded and reads the others each time.
    std::vector<TStep> Steps;
    TFreeSides Sides;
    explicit TRunCache(const TField& Field) : Sides(Field) {}
};

bool TRobotEngine::RunProgram2013(char16_t StartCol, int StartRow, Text& Path) {
    TRunCache cache(Field);
    return RunProgram2013(StartCol, StartRow, Path, cache);
}

bool TRobotEngine::RunProgram2013(char16_t StartCol, int StartRow, Text& Path,
                                  TRunCache& Cache) {
    Path.clear();
    if (ProgMemo.empty() || Trim(ProgMemo[0]).empty())
        return false;
    char16_t col = StartCol;
    int row = StartRow;
    std::size_t index = 0;
    int executed = 0;
    const std::size_t count = ProgMemo.size();
    const std::size_t decoded = std::min<std::size_t>(count, 2 * StepLimit);
    if (Cache.Steps.size() != decoded)
        Cache.Steps.assign(decoded, TStep());
    TStep* const steps = Cache.Steps.data();
    TStep uncached;
    TFreeSides& sides = Cache.Sides;
    while (index < count) {
        if (++executed > StepLimit)
            throw EInOutError(u"Эта программа зацикливается.");
        TStep& step = index < decoded ? steps[index] : (uncached = TStep());
        if (step.Kind == TStep::skNew)
            step = DecodeStep(ProgMemo[index]);
        // A chain rather than a switch: the kinds follow each other in patterns that the
        // branch predictor learns better than one indirect jump.
        if (step.Kind == TStep::skTest) {
            if (step.Simple ? EvalSimple(sides, col, row, step.Condition)
                            : EvalCondition(col, row, step.Condition))
                ++index;
            else
                index = static_cast<std::size_t>(step.Target);
        } else if (step.Kind == TStep::skMove) {
            if (!sides.IsFree(col, row, step.Letter))
                return false; // the robot breaks
            TField::MoveRobot(col, row, step.Letter);
            AppendAddress(Path, col, row);
            ++index;
        } else if (step.Kind == TStep::skJump) {
            index = static_cast<std::size_t>(step.Target);
        } else if (step.Kind == TStep::skNop) {
            ++index;
        } else if (step.Kind == TStep::skMalformed) {
            throw EInOutError(u"Неверная внутренняя команда '" + ProgMemo[index] + u"'.");
        } else {
            throw EInOutError(u"Неизвестная внутренняя команда '" + ProgMemo[index] + u"'.");
        }
    }
    return col == Field.TargetCol && row == Field.TargetRow;
}

// condition = term { "|" term };  term = side { "&" side }; operators stand at even places
// (1-based). Splitting at the last "|" and then at the last "&", each side left part first
// with short-circuit, is the same as reading the terms and sides from left to right: "|" or
// "&" counts as an operator at an odd 0-based index that is not the last one, in the whole
// text as in every part of it. A side of more or less than one letter is an invalid
// condition. Reading left to right keeps long conditions linear and off the call stack.
bool TRobotEngine::EvalCondition(char16_t Col, int Row, std::u16string_view Condition) {
    const std::size_t n = Condition.size();
    auto isOperator = [&](std::size_t i, char16_t op) {
        return i % 2 == 1 && i + 1 < n && Condition[i] == op;
    };
    std::size_t termStart = 0;
    for (;;) {
        std::size_t termEnd = termStart;
        while (termEnd < n && !isOperator(termEnd, u'|'))
            ++termEnd;
        bool value = true;
        for (std::size_t side = termStart; value;) {
            std::size_t sideEnd = side;
            while (sideEnd < termEnd && !isOperator(sideEnd, u'&'))
                ++sideEnd;
            if (sideEnd - side != 1)
                throw EInOutError(u"Неверное условие '" +
                                  Text(Condition.substr(side, sideEnd - side)) + u"'.");
            value = Field.IsFree(Col, Row, Condition[side]);
            if (sideEnd >= termEnd)
                break;
            side = sideEnd + 1;
        }
        if (value)
            return true;
        if (termEnd >= n)
            return false;
        termStart = termEnd + 1;
    }
}

bool TRobotEngine::RunProgram2011(char16_t StartCol, int StartRow, Text& Path) {
    Path.clear();
    char16_t col = StartCol;
    int row = StartRow;
    bool broken = false;
    for (const Text& raw : ProgMemo) {
        const Text entry = Trim(raw);
        if (entry.empty())
            break;
        if (entry.size() != 2)
            throw EInOutError(
                Format(u"Неверная команда '%s'. Команда должна содержать два символа.", entry));
        const char16_t test = entry[0], move = entry[1];
        while (Field.IsFree(col, row, test)) {
            if (!Field.IsFree(col, row, move)) {
                broken = true;
                break;
            }
            TField::MoveRobot(col, row, move);
        }
        Path += Address(col, row);
        if (broken)
            break;
    }
    return !broken && col == StartCol && row == StartRow;
}

TStrings TRobotEngine::Program2011(const std::array<std::pair<int, int>, 4>& Pairs) {
    static constexpr std::u16string_view letters = u"lrud";
    TStrings program;
    for (const auto& [side, move] : Pairs) {
        Text entry;
        if (side >= 0 && side < 4)
            entry += letters[static_cast<std::size_t>(side)];
        if (move >= 0 && move < 4)
            entry += letters[static_cast<std::size_t>(move)];
        program.push_back(entry);
    }
    return program;
}

void TRobotEngine::Build2011Program(const std::array<std::pair<int, int>, 4>& Pairs) {
    ProgMemo = Program2011(Pairs);
}

int TRobotEngine::Solve(int W, int H, const TStrings& Source,
                        const std::function<void()>& OnResult) {
    Field.SetSize(W, H);
    Results.clear();
    Field.LowerCaseWalls();
    int count = 0;
    if (Is2013)
        Compiler.CompileProgram(Source, ProgMemo);
    std::optional<TRunCache> cache(std::in_place, Field);
    Text path;
    for (char16_t col = u'a'; col <= Field.LastCol; ++col) {
        for (int row = 1; row <= Field.LastRow; ++row) {
            const bool qualifies =
                Is2013 ? RunProgram2013(col, row, path, *cache) : RunProgram2011(col, row, path);
            if (qualifies) {
                ++count;
                Results.push_back(Address(col, row) + path);
                if (OnResult) {
                    OnResult();
                    // The handler may have changed the program or the field.
                    cache.emplace(Field);
                }
            }
        }
    }
    return count;
}

} // namespace robot
