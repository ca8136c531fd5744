// The internals of the exam text reader (robot_exam.h), shared by its parts: the words and
// lines of the text (robot_exam_lines.cpp), the parser of a program (robot_exam_parse.cpp),
// finding the programs and reading the question (robot_exam_question.cpp), writing the
// translation (robot_exam_write.cpp) and TranslateExam itself (robot_exam.cpp).
#pragma once

#include "robot_exam.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace robot::exam_detail {

// ---------------------------------------------------------------------------------------------
// Words and lines (robot_exam_lines.cpp)

// The bracket words of the token list.
inline const Text OpenWord = u"<";
inline const Text CloseWord = u">";

struct TToken {
    Text Word;     // upper case, look-alike Latin letters read as Cyrillic; brackets as < and >
    Text Original; // as typed
    int Line = 1;  // 1-based
    bool LineStart = false;
    bool Latin = false; // look-alike Latin letters were read as Cyrillic
};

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
    bool CommandList = false; // the robot's list of commands: the task's text
    char16_t Label = 0;       // "Программа Б", "Б)": the letter
    std::size_t First = 0, End = 0; // its words [First, End) in the token list
};

bool IsCyrillic(char16_t c);
// The first character of w that cannot be seen (a format or control character), or 0.
char16_t InvisibleIn(std::u16string_view w);
// "U+00AD".
Text CharCode(char16_t c);
// The characters a copy from a PDF or a page leaves inside words and that the text is read
// without: the soft hyphen U+00AD, the zero-width non-joiner and joiner U+200C and U+200D,
// the direction marks U+200E and U+200F and the word joiner U+2060.
bool IsRemovedInvisible(char16_t c);
// Its name for a note ("мягкий перенос").
std::u16string_view InvisibleName(char16_t c);
// The Cyrillic letter a Latin letter is mistaken for, or 0.
char16_t CyrillicLookAlike(char16_t c);
// A line break at s[i] (CR LF, LF or CR): steps i past it and says so.
bool SkipLineEnd(std::u16string_view s, std::size_t& i);
// The direction letter (l, r, u, d) of an upper-cased side or move word, or 0.
char16_t SideLetter(const Text& w);
char16_t MoveLetter(const Text& w);
// The word of a direction letter (l, r, u or d).
std::u16string_view SideWord(char16_t side);
std::u16string_view MoveWord(char16_t move);
bool IsFrameWord(const Text& w);
bool IsEndWord(const Text& w);
// Every word the notation has.
bool IsProgramWord(const Text& w);
// The letters a program label may have: "Программа А" … "Программа Е".
char16_t LabelLetter(const Text& word);
// The token just after the condition that starts at tokens[i], on the same line, or e.
std::size_t AfterCondition(const std::vector<TToken>& t, std::size_t i, std::size_t e);
// Splits the text into lines and words and classifies every line (see robot_exam.h).
void ReadLines(std::u16string_view s, std::vector<TToken>& tokens, std::vector<TLine>& lines);

// ---------------------------------------------------------------------------------------------
// The program (robot_exam_parse.cpp)

struct TStatement {
    enum TKind { skMove, skWhile, skIf };
    TKind Kind = skMove;
    char16_t Move = 0;                                // skMove
    std::vector<std::pair<char16_t, char16_t>> Terms; // (operator or 0, side)
    bool OneLine = false;                             // skWhile
    bool HasElse = false;                             // skIf
    bool Negated = false;   // skIf: НЕ before the whole condition, the branches to exchange
    Text ExpandedFrom;      // the condition as written when its brackets were multiplied out
    char16_t MoveAfter = 0; // skWhile, OneLine: the move that follows the body on its line
    std::vector<TStatement> Then, Else; // the body of a loop is Then
    int Line = 1, ElseLine = 1, EndLine = 1;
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

// Reads the program of one section (see TExamParser in robot_exam_parse.cpp).
TParsed ParseSection(const std::vector<TToken>& tokens, const std::vector<TLine>& lines,
                     const TSection& section);

// ---------------------------------------------------------------------------------------------
// Finding the programs and the question (robot_exam_question.cpp)

// The programs of the text: frames and labelled programs, each up to the next; without them
// one program from the first loop or test (misspelt ones too), or from the first line of
// moves, with the program lines just before it.
std::vector<TSection> FindSections(const std::vector<TLine>& lines);
// The program the task's text names: "программы Б", "программе Б" by its label (Letter),
// "второй программы" by its place (Place, 0 = the first); neither: Letter 0 and Place -1.
struct TNamedProgram {
    char16_t Letter = 0;
    int Place = -1;
};
TNamedProgram NamedProgram(const std::vector<TToken>& tokens, const std::vector<TLine>& lines);

struct TQuestionWord {
    Text Word; // lower case, ё as е, look-alike Latin letters in Cyrillic words read as such
    int Line;
    int Sentence; // its sentence, counted from 0
};

// The words of the lines outside the program, runs of letters and digits, and per sentence
// whether it ends with "?". A sentence ends at . ! ? …, at an empty line and where the
// program stands.
struct TQuestionText {
    std::vector<TQuestionWord> Words;
    std::vector<bool> Asks;
};
TQuestionText QuestionWords(std::u16string_view s, int skipFirst, int skipLast);

// The question is the first sentence with "Сколько" ("количество клеток", "число клеток"),
// otherwise the last that ends with "?";
// only its cell sets the target, and it selects the 2011 form when it asks for the return to
// the start cell ("в той же клетке", "в ту же клетку", "в исходную клетку"). НЕ before its
// verb ("не окончит", "не уцелеет") or "разрушится" asks for the opposite. A text without
// such a sentence takes the first return phrase or cell it names.
TExamQuestion ReadQuestion(const TQuestionText& text);

// ---------------------------------------------------------------------------------------------
// Writing the translation (robot_exam_write.cpp)

void Write2013(const std::vector<TStatement>& list, std::size_t depth, TExamTranslation& t);
// The notes of the statements: one-line loops written as blocks, negations exchanged.
void StatementNotes(const std::vector<TStatement>& list, std::vector<TExamNote>& notes);
// The 2011 form: one to four one-line loops, each testing one side. False with the reason.
bool Write2011(const std::vector<TStatement>& program, int firstLine, TExamTranslation& t);
Text FormName(TExamForm f);

} // namespace robot::exam_detail
