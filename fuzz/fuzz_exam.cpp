// Random texts, of the exam's notation and of a task around it, through the exam translator.
// Nothing may escape; a text either translates (2013 form: into lines that the robot-language
// compiler compiles; 2011 form: into one to four commands of two letters of "lrud") or gives
// an error with a line inside the text; every note names a line of the text, and a target read
// from the question lies inside the field. On success the program's lines are accounted for:
// every line between the program's first and last is taken or skipped (and a skipped one holds
// no word but of a page footer), and every such line with a move word is the source of a
// translated line.
#include "fuzz_support.h"
#include "robot_exam.h"

#include <algorithm>
#include <vector>

using namespace robot;
using namespace robot::fuzz;

namespace {

constexpr const char16_t* Words[] = {
    u"НАЧАЛО",
    u"НАЧ",
    u"КОНЕЦ",
    u"КОН",
    u"ПОКА",
    u"ЕСЛИ",
    u"ТО",
    u"ИНАЧЕ",
    u"И",
    u"ИЛИ",
    u"НЕ",
    u"свободно",
    u"слева",
    u"справа",
    u"сверху",
    u"снизу",
    u"влево",
    u"вправо",
    u"вверх",
    u"вниз",
    u"<",
    u">",
    u"‹",
    u"»",
    u"«",
    u"КОНЕЦ ПОКА",
    u"КОНЕЦ ЕСЛИ",
    u"ПОКА<снизу",
    u"свободно>",
    u"ПOКА",
    u"cнизу",
    u"BНИЗ",
    u"TO",
    u"в той же клетке",
    u"в клетке F6",
    u"(клетка А1)",
    u"клетку",
    u"i9",
    u"Сколько",
    u"РОБОТ",
    u"команда",
    u"1)",
    u"\t",
    u"\r",
    u"\u00A0",
    u"@",
    u"",
    u"(",
    u")",
    u"\u00AD",
    u"\u2061",
    u"?",
    u"НЕ окончит",
    u"разрушится",
    u"Система команд:",
    u"вверх, вниз",
    u"второй программы",
};
constexpr int WordCount = sizeof Words / sizeof Words[0];

// Words separated by blanks and line ends, or the rest of the input as raw text; 0xFF repeats
// the last words, for long and deeply nested programs.
Text ReadText(TBytes& in) {
    const std::uint8_t mode = in.Next();
    if (mode % 4 == 3) {
        const std::string_view raw = in.Rest();
        bool ok = false;
        Text text = FromUtf8(raw, &ok);
        return ok ? text : FromCp1251(raw);
    }
    std::vector<Text> words;
    while (!in.Empty()) {
        const std::uint8_t b = in.Next();
        if (b == 0xFF) {
            const std::size_t m = std::min<std::size_t>(1 + in.Next() % 8, words.size());
            const int n = in.Next() * 8;
            const std::vector<Text> last(words.end() - static_cast<std::ptrdiff_t>(m), words.end());
            for (int k = 0; k < n && words.size() < 6000; ++k)
                words.insert(words.end(), last.begin(), last.end());
            continue;
        }
        words.push_back(Text(Words[b % WordCount]) + ((b / WordCount) % 4 == 0 ? u'\n' : u' '));
    }
    Text text;
    for (const auto& w : words)
        text += w;
    return text;
}

std::vector<Text> SplitLines(std::u16string_view s) {
    std::vector<Text> lines(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
            continue;
        if (s[i] == u'\r' || s[i] == u'\n')
            lines.emplace_back();
        else
            lines.back() += s[i];
    }
    return lines;
}

// The line holds a move word standing alone (between blanks or brackets).
bool HasMoveWord(const Text& line) {
    Text w;
    auto isMove = [&] {
        const Text u = UpperCase(w);
        return u == u"ВВЕРХ" || u == u"ВНИЗ" || u == u"ВЛЕВО" || u == u"ВПРАВО";
    };
    for (const char16_t c : line + u' ') {
        if (c <= u' ' || c == u'\u00A0' || Text(u"<>‹›«»()").find(c) != Text::npos) {
            if (isMove())
                return true;
            w.clear();
        } else {
            w += c;
        }
    }
    return false;
}

// A line that may be skipped: blanks, or the words of a page footer (the invisible characters
// read away).
bool MaySkip(const Text& line) {
    for (const char16_t c : UpperCase(line))
        if (!(c <= u' ' || (c >= u'0' && c <= u'9') ||
              Text(u"-‐‑‒–—―−СТРАНИЦЗ.\u00A0\u00AD\u200C\u200D\u200E\u200F\u2060").find(c) !=
                  Text::npos))
            return false;
    return true;
}

int LineCount(std::u16string_view s) {
    int lines = 1;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == u'\n' || (s[i] == u'\r' && (i + 1 == s.size() || s[i + 1] != u'\n')))
            ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBytes in(data, size);
    TExamOptions o;
    const std::uint8_t shape = in.Next();
    o.Form = shape % 3 == 0   ? TExamForm::efNone
             : shape % 3 == 1 ? TExamForm::ef2013
                              : TExamForm::ef2011;
    o.W = 2 + (shape / 3) % 8;
    o.H = 2 + in.Next() % 8;
    const Text text = ReadText(in);
    const int lines = LineCount(text);

    TExamTranslation t;
    try {
        t = TranslateExam(text, o);
    } catch (const std::exception& e) {
        Fail("the translator threw", e.what());
    }
    Trace([&] {
        return "text:\n" + ToUtf8(text) + "\nerror: " + ToUtf8(t.ErrorMessage) + " line " +
               std::to_string(t.ErrorLine) + "\ntranslation:\n" + Show(t.Lines);
    });
    auto insideText = [&](int line) { return line >= 1 && line <= lines; };
    for (const auto& n : t.Notes)
        Check(insideText(n.Line) && !n.Message.empty(), "note outside the text");
    Check(o.Form == TExamForm::efNone || t.Form == o.Form, "the given form was not kept");
    const TExamQuestion& q = t.Question;
    if (q.HasTarget && q.TargetInside)
        Check(q.TargetCol >= u'a' && q.TargetCol < u'a' + o.W && q.TargetRow >= 1 &&
                  q.TargetRow <= o.H,
              "question's target outside the field");
    if (!t.Ok) {
        Check(!t.ErrorMessage.empty() && insideText(t.ErrorLine) && t.Lines.empty(),
              "error without a message or a line inside the text");
        return 0;
    }
    Check(t.SourceLines.size() == t.Lines.size(), "a translated line without its source line");
    const std::vector<Text> source = SplitLines(text);
    Check(t.LineRoles.size() == source.size(), "a line without its role");
    for (int l = 1; l <= lines; ++l) {
        const TExamLineRole role = t.LineRoles[static_cast<std::size_t>(l - 1)];
        const Text& line = source[static_cast<std::size_t>(l - 1)];
        const bool inside = l >= t.ProgramFirstLine && l <= t.ProgramLastLine;
        Check(inside == (role != TExamLineRole::lrText), "a line of the program not accounted for");
        Check(role != TExamLineRole::lrSkipped || MaySkip(line), "a line of words skipped");
        if (role == TExamLineRole::lrProgram && HasMoveWord(line))
            Check(std::find(t.SourceLines.begin(), t.SourceLines.end(), l) != t.SourceLines.end(),
                  "a line with a move left out of the translation");
    }
    for (const int line : t.SourceLines)
        Check(insideText(line), "source line outside the text");
    if (t.Form == TExamForm::ef2011) {
        Check(!t.Lines.empty() && t.Lines.size() <= 4, "2011 translation of a wrong length");
        for (const auto& e : t.Lines)
            Check(e.size() == 2 && Text(u"lrud").find(e[0]) != Text::npos &&
                      Text(u"lrud").find(e[1]) != Text::npos,
                  "2011 command not two letters of lrud");
        return 0;
    }
    TCompiler c;
    TStrings compiled;
    try {
        c.CompileProgram(t.Lines, compiled);
    } catch (const ESyntaxError& e) {
        Fail("the translation does not compile", ToUtf8(e.Message()) + "\n" + Show(t.Lines));
    }
    return 0;
}
