#include "robot_engine.h"

namespace robot {

namespace {

Text Address(char16_t Col, int Row) {
    return Text(1, Col) + IntToText(Row);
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

bool TField::IndexKey(char16_t c1, int r1, char16_t c2, int r2, std::size_t& key) {
    c1 = LowerChar(c1);
    c2 = LowerChar(c2);
    if (c1 < u'a' || c1 > u'z' || c2 < u'a' || c2 > u'z' || r1 < 1 || r1 > 9 || r2 < 1 || r2 > 9)
        return false;
    key = ((static_cast<std::size_t>(c1 - u'a') * 9 + static_cast<std::size_t>(r1 - 1)) * 26 +
           static_cast<std::size_t>(c2 - u'a')) *
              9 +
          static_cast<std::size_t>(r2 - 1);
    return true;
}

void TField::RebuildIndex() {
    FIndex.reset();
    for (const auto& w : FWalls) {
        std::size_t key = 0;
        if (w.size() == 4 && w[1] >= u'1' && w[1] <= u'9' && w[3] >= u'1' && w[3] <= u'9' &&
            IndexKey(w[0], w[1] - u'0', w[2], w[3] - u'0', key))
            FIndex.set(key);
    }
}

bool TField::IsWall(char16_t Col1, int Row1, char16_t Col2, int Row2) const {
    // The records are compared as whole texts without regard to case. Keys of the form
    // letter digit letter digit are answered from the index, which holds exactly the records
    // of that form; any other key (not produced by the robot) is searched for in the list.
    std::size_t k1 = 0, k2 = 0;
    if (IndexKey(Col1, Row1, Col2, Row2, k1) && IndexKey(Col2, Row2, Col1, Row1, k2))
        return FIndex.test(k1) || FIndex.test(k2);
    const Text key = Address(Col1, Row1) + Address(Col2, Row2);
    const Text reverse = Address(Col2, Row2) + Address(Col1, Row1);
    for (const auto& w : FWalls)
        if (SameText(w, key) || SameText(w, reverse))
            return true;
    return false;
}

bool TField::IsFree(char16_t Col, int Row, char16_t Dir) const {
    switch (Dir) {
    case u'u':
    case u'U':
        return Row != LastRow && !IsWall(Col, Row, Col, Row + 1);
    case u'd':
    case u'D':
        return Row != 1 && !IsWall(Col, Row, Col, Row - 1);
    case u'l':
    case u'L':
        return Col != u'a' && !IsWall(static_cast<char16_t>(Col - 1), Row, Col, Row);
    case u'r':
    case u'R':
        return Col != LastCol && !IsWall(Col, Row, static_cast<char16_t>(Col + 1), Row);
    default:
        throw EInOutError(Format(u"Неверное направление '%s'. Допустимые направления: u (up, "
                                 u"вверх), d (down, вниз), r (right, вправо) и l (left, влево).",
                                 Text(1, Dir)));
    }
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
    Append(u">" + IntToText(static_cast<long long>(h)));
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

bool TRobotEngine::RunProgram2013(char16_t StartCol, int StartRow, Text& Path) {
    Path.clear();
    if (ProgMemo.empty() || Trim(ProgMemo[0]).empty())
        return false;
    char16_t col = StartCol;
    int row = StartRow;
    std::size_t index = 0;
    int executed = 0;
    bool broken = false;
    while (index < ProgMemo.size()) {
        if (++executed > StepLimit)
            throw EInOutError(u"Эта программа зацикливается.");
        const Text& entry = ProgMemo[index];
        if (entry == u"0") {
            ++index;
            continue;
        }
        const char16_t first = entry.empty() ? u'\0' : entry[0];
        if (first == u'>') {
            const int target = NumberOrZero(std::u16string_view(entry).substr(1));
            if (target < 0) // never compiled; a jump before the first entry is malformed
                throw EInOutError(u"Неверная внутренняя команда '" + entry + u"'.");
            index = static_cast<std::size_t>(target);
        } else if (first == u'd' || first == u'l' || first == u'r' || first == u'u') {
            if (!Field.IsFree(col, row, first)) {
                broken = true;
                break;
            }
            TField::MoveRobot(col, row, first);
            Path += Address(col, row);
            ++index;
        } else if (first == u'?') {
            const auto space = entry.find(u' ');
            if (space == Text::npos)
                throw EInOutError(u"Неверная внутренняя команда '" + entry + u"'.");
            const std::u16string_view cond = std::u16string_view(entry).substr(1, space - 1);
            const int target = NumberOrZero(std::u16string_view(entry).substr(space + 1));
            if (target < 0)
                throw EInOutError(u"Неверная внутренняя команда '" + entry + u"'.");
            if (EvalCondition(col, row, cond))
                ++index;
            else
                index = static_cast<std::size_t>(target);
        } else {
            throw EInOutError(u"Неизвестная внутренняя команда '" + entry + u"'.");
        }
    }
    return !broken && col == Field.TargetCol && row == Field.TargetRow;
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
    for (char16_t col = u'a'; col <= Field.LastCol; ++col) {
        for (int row = 1; row <= Field.LastRow; ++row) {
            Text path;
            const bool qualifies =
                Is2013 ? RunProgram2013(col, row, path) : RunProgram2011(col, row, path);
            if (qualifies) {
                ++count;
                Results.push_back(Address(col, row) + path);
                if (OnResult)
                    OnResult();
            }
        }
    }
    return count;
}

} // namespace robot
