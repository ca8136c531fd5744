// Task files: good files with what they read as, bad files with their exact messages, the
// bytes written, unknown keys kept, and the write that never loses the old file.
#include "robot_taskfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace robot;

namespace {

// The object is left open on purpose, so that cases can add keys or break off here. It is 41
// characters long, which is why the bare Head fails at column 42, and a change to its length
// shifts the expected columns below.
const std::string Head = R"({"format": "ege-robot-task", "version": 1)";

// A non-empty rest has to start with its own comma, since Head ends right after the version
// number.
std::string File(const std::string& rest) {
    return Head + rest + "}";
}

// ASCII text as UTF-16 without a byte-order mark, the low byte first.
std::string Utf16(const std::string& ascii) {
    std::string out;
    // The two-character list adds the zero byte as well; appended as a C string, the text would
    // end before it.
    for (const char c : ascii)
        out.append({c, '\0'});
    return out;
}

// Returns a marker text when reading succeeds, so a bad file that is wrongly accepted shows up as
// a plain mismatch of messages. An exception of another type is not caught and fails the test.
std::string ReadError(const std::string& bytes) {
    try {
        ReadTask(bytes);
    } catch (const ETaskFileError& e) {
        return e.what();
    }
    return "(read without an error)";
}

// ---------------------------------------------------------------------------------------------
// Good files

TEST(TaskFile, OnlyFormatAndVersionGiveTheStartUpTask) {
    TTaskKeys keys;
    const TTask t = ReadTask(File(""), &keys);
    EXPECT_EQ(t.W, 6);
    EXPECT_EQ(t.H, 6);
    EXPECT_EQ(t.Walls, DefaultWalls());
    EXPECT_EQ(t.TargetCol, u'a');
    EXPECT_EQ(t.TargetRow, 6);
    EXPECT_TRUE(t.Is2013);
    EXPECT_EQ(t.Program2013, DefaultProgram2013());
    EXPECT_EQ(t.Program2011, DefaultPairs2011());
    EXPECT_EQ(t.Title, u"");
    EXPECT_FALSE(t.Answer.has_value());
    EXPECT_TRUE(t.OtherKeys.empty());
    // The task alone cannot tell a default from a value that was written out, as both look the
    // same in it. The flags in keys make that difference, so they must stay false while the fields
    // above are filled.
    EXPECT_FALSE(keys.Size || keys.Walls || keys.Target || keys.Form || keys.Program2013 ||
                 keys.Program2011 || keys.Answer);
}

TEST(TaskFile, MissingKeysTakeTheDefaultsOfTheFilesSize) {
    struct TCase {
        const char* What;
        std::string Rest;
        int W, H;
        TStrings Walls;
        char16_t TargetCol;
        int TargetRow;
    };
    // Defaults depend on the size that was read: "4x3" gives no walls and target a3, in the top
    // row, while 6x6 brings the start-up walls whether the size is written or left out. An empty
    // "walls" list is not the same as a missing one and leaves the 6x6 field bare. Walls keep
    // their typed case and their duplicates, but the target "C2" becomes column c.
    const TCase cases[] = {
        {"other size: no walls, target in the top row", R"(, "size": "4x3")", 4, 3, {}, u'a', 3},
        {"capital X", R"(, "size": "9X2")", 9, 2, {}, u'a', 2},
        {"6x6 written out keeps the start-up walls", R"(, "size": "6x6")", 6, 6, DefaultWalls(),
         u'a', 6},
        {"walls as typed, target lower-cased",
         R"(, "size": "3x3", "walls": ["A1B1", "b3b2"],
          "target": "C2")",
         3,
         3,
         {u"A1B1", u"b3b2"},
         u'c',
         2},
        {"no walls at all on 6x6", R"(, "walls": [])", 6, 6, {}, u'a', 6},
        {"duplicate walls are kept",
         R"(, "size": "2x2", "walls": ["a1b1", "b1a1"])",
         2,
         2,
         {u"a1b1", u"b1a1"},
         u'a',
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TTask t = ReadTask(File(c.Rest));
        EXPECT_EQ(t.W, c.W);
        EXPECT_EQ(t.H, c.H);
        EXPECT_EQ(t.Walls, c.Walls);
        EXPECT_EQ(t.TargetCol, c.TargetCol);
        EXPECT_EQ(t.TargetRow, c.TargetRow);
    }
}

TEST(TaskFile, ProgramsTitleAndAnswerReadExactly) {
    // The three bytes in front are the UTF-8 byte-order mark, which must be skipped and not taken
    // for broken JSON. Program lines keep their blanks and tabs, and a line that is no valid
    // command is accepted too, because reading a task does not check the program.
    const TTask t = ReadTask("\xEF\xBB\xBF" + File(R"(, "form": "2011",
        "program2013": ["", "  ВЛЕВО  ", "не компилируется @", "\tx"],
        "program2011": ["lr", "ud", "uu", "dl"], "title": "Задача 1",
        "question": "Сколько клеток?", "answer": 21, "extra": {"a": [1, 2]}, "note": "x")"));
    EXPECT_FALSE(t.Is2013);
    EXPECT_EQ(t.Program2013, (TStrings{u"", u"  ВЛЕВО  ", u"не компилируется @", u"\tx"}));
    // Each letter is stored as its index in "lrud": l is 0, r is 1, u is 2, d is 3. So "dl"
    // becomes {3, 0}.
    EXPECT_EQ(t.Program2011, (TPairs2011{{{0, 1}, {2, 3}, {2, 2}, {3, 0}}}));
    EXPECT_EQ(t.Title, u"Задача 1");
    EXPECT_EQ(t.Question, u"Сколько клеток?");
    EXPECT_EQ(t.Answer, 21);
    ASSERT_EQ(t.OtherKeys.size(), 2u);
    // Unknown keys are kept in file order as a name and the JSON text of the value, with the
    // blanks between tokens removed. A string value keeps its quotes.
    EXPECT_EQ(t.OtherKeys[0], (std::pair<std::string, std::string>{"extra", R"({"a":[1,2]})"}));
    EXPECT_EQ(t.OtherKeys[1], (std::pair<std::string, std::string>{"note", R"("x")"}));
    // A null answer means the same as no answer, whereas 0 is a real answer and must not be lost.
    EXPECT_FALSE(ReadTask(File(R"(, "answer": null)")).Answer.has_value());
    EXPECT_EQ(ReadTask(File(R"(, "answer": 0)")).Answer, 0);
}

// ---------------------------------------------------------------------------------------------
// Bad files: one message each, naming the key and what it should hold

TEST(TaskFile, BadFilesGiveOneMessageNamingTheKey) {
    struct TCase {
        // Bytes is a std::string because some cases contain zero bytes. Those are built with an
        // explicit length or by joining strings, as a plain literal would be cut at the first
        // zero.
        std::string Bytes, Message;
    };
    // These endings are shared by several messages. The comparison is exact, so a change of
    // wording in the reader has to be made here as well.
    const std::string size = "ожидалась строка вида \"6x6\" — ширина и высота поля, каждая от 2 "
                             "до 9.";
    const std::string wall = "ожидались адреса двух соседних клеток, например \"a2b2\".";
    // Commands must be in lower case, so "UR" is refused below, although walls and the target may
    // be typed in capitals.
    const std::string command = "ожидались две буквы из \"lrud\", например \"ur\".";
    const std::string program2011 =
        "Ключ \"program2011\": ожидался список из четырёх команд по две буквы из \"lrud\", "
        "например [\"ur\", \"rd\", \"dl\", \"lu\"].";
    const std::string wallsList = "Ключ \"walls\": ожидался список стенок, каждая — адреса двух "
                                  "соседних клеток, например [\"a2b2\", \"b5b4\"].";
    // Rows add the line and column, both counted from 1. Columns count characters, not bytes: in
    // the row with the title "ёж" the stray x is at column 16, though it is the 18th byte. An
    // unexpected string is reported at its closing quote, so "6x6" after a missing colon, in
    // columns 10 to 14, gives column 14.
    const std::string notJson = "Файл задания не является правильным JSON: ошибка в строке ";
    // A missing "format", another text and a value of another type all give this one message. It
    // comes before any complaint about "version", as the empty object shows.
    const std::string notTask =
        "Это не файл задания: ключ \"format\" должен быть строкой \"ege-robot-task\".";
    const TCase cases[] = {
        // Broken JSON: line and column (in characters) of the character that showed the
        // fault, one past the end when the text ends too early.
        {"", notJson + "1, столбце 1."},
        {"{\"format\": \"ege-robot-task\",\n  \"version\": 1,\n  \"size\" \"6x6\"}",
         notJson + "3, столбце 14."},
        {"{\"title\": \"ёж\" x}", notJson + "1, столбце 16."},
        // Text in another encoding, nesting past the limit, a key given twice.
        {"{\"title\": \"\xFF\"}", "Файл задания записан не в кодировке UTF-8 (возможно, в "
                                  "Windows-1251): сохраните его в кодировке UTF-8."},
        {std::string("\xFF\xFE{\0", 4),
         "Файл задания записан в кодировке UTF-16, а должен быть в UTF-8: сохраните его в "
         "кодировке UTF-8."},
        {Utf16(File("")), "Файл задания записан в кодировке UTF-16, а должен быть в UTF-8: "
                          "сохраните его в кодировке UTF-8."},
        {std::string("{\"a\": \"\0\"}", 10),
         "Файл задания не является текстом: в файле нулевой байт на строке 1."},
        {File(",\n\"title\": \"a") + std::string(1, '\0') + "\"}",
         "Файл задания не является текстом: в файле нулевой байт на строке 2."},
        {File(",\n\"deep\": " + std::string(300, '[')),
         "В файле задания слишком глубокая вложенность: в ключе \"deep\" больше 256 уровней "
         "скобок (строка 2)."},
        {std::string(257, '['), "В файле задания слишком глубокая вложенность: больше 256 "
                                "уровней скобок (строка 1)."},
        {File(R"(, "walls": [], "walls": ["a1b1"])"),
         "Ключ \"walls\" встречается в файле задания дважды."},
        {File(R"(, "x": {"a": 1, "b": {"a": 2}, "a": 3})"),
         "Ключ \"a\" встречается в файле задания дважды."},
        {Head + ", \"size\": \"6x6\",}", notJson + "1, столбце 58."},
        {Head, notJson + "1, столбце 42."},
        {File(R"(, "x": 1e400)"),
         "Файл задания не является правильным JSON: в нём число вне допустимого диапазона."},
        // Not a task file.
        {"[1, 2]", "Файл задания должен быть объектом JSON в фигурных скобках { }."},
        {"\"ege-robot-task\"", "Файл задания должен быть объектом JSON в фигурных скобках { }."},
        {"{}", notTask},
        {R"({"format": "other", "version": 1})", notTask},
        {R"({"format": 1, "version": 1})", notTask},
        {R"({"format": "ege-robot-task"})", "Ключ \"version\": ожидалось целое число 1."},
        {R"({"format": "ege-robot-task", "version": "1"})",
         "Ключ \"version\": ожидалось целое число 1."},
        {R"({"format": "ege-robot-task", "version": 1.5})",
         "Ключ \"version\": ожидалось целое число 1."},
        {R"({"format": "ege-robot-task", "version": 0})",
         "Ключ \"version\": ожидалось целое число 1."},
        {R"({"format": "ege-robot-task", "version": 2})",
         "Файл задания записан более новой версией программы: ключ \"version\" равен 2, а эта "
         "версия читает версию 1."},
        // Values.
        {File(R"(, "size": 6)"), "Ключ \"size\": " + size},
        {File(R"(, "size": "10x6")"), "Ключ \"size\": \"10x6\" — не размер поля; " + size},
        {File(R"(, "size": "6x1")"), "Ключ \"size\": \"6x1\" — не размер поля; " + size},
        {File(R"(, "size": " 6x6")"), "Ключ \"size\": \" 6x6\" — не размер поля; " + size},
        {File(R"(, "walls": "a2b2")"), wallsList},
        {File(R"(, "walls": ["a2b2", 5])"),
         "Ключ \"walls\", элемент 2: ожидалась строка с адресами двух соседних клеток, например "
         "\"a2b2\"."},
        {File(R"(, "walls": ["a2b2 a3b3"])"),
         "Ключ \"walls\", элемент 1: \"a2b2 a3b3\" — не стенка; " + wall},
        {File(R"(, "walls": ["j1j2"])"),
         "Ключ \"walls\", элемент 1: \"j1j2\" — не стенка; " + wall},
        {File(R"(, "walls": ["a1b1", "f6g6"])"),
         "Ключ \"walls\", элемент 2: клетка \"g6\" стенки \"f6g6\" лежит вне поля 6x6."},
        {File(R"(, "size": "3x3", "walls": ["d1c1"])"),
         "Ключ \"walls\", элемент 1: клетка \"d1\" стенки \"d1c1\" лежит вне поля 3x3."},
        {File(R"(, "walls": ["a1b2"])"),
         "Ключ \"walls\", элемент 1: клетки \"a1\" и \"b2\" стенки \"a1b2\" не соседние."},
        {File(R"(, "walls": ["a1a1"])"),
         "Ключ \"walls\", элемент 1: клетки \"a1\" и \"a1\" стенки \"a1a1\" не соседние."},
        {File(R"(, "target": ["a6"])"),
         "Ключ \"target\": ожидалась строка с адресом клетки, например \"a6\"."},
        {File(R"(, "target": "a10")"),
         "Ключ \"target\": \"a10\" — не адрес клетки; ожидались буква столбца a..i и цифра "
         "строки 1..9, например \"a6\"."},
        {File(R"(, "size": "4x4", "target": "a6")"),
         "Ключ \"target\": клетка \"a6\" лежит вне поля 4x4."},
        {File(R"(, "form": 2013)"), "Ключ \"form\": ожидалась строка \"2013\" или \"2011\"."},
        {File(R"(, "form": "2012")"),
         "Ключ \"form\": \"2012\" — не форма программы; ожидалась строка \"2013\" или \"2011\"."},
        {File(R"(, "program2013": "ВЛЕВО")"),
         "Ключ \"program2013\": ожидался список строк программы."},
        {File(R"(, "program2013": ["ВЛЕВО", null])"),
         "Ключ \"program2013\", элемент 2: ожидалась строка программы без переводов строки."},
        {File(R"(, "program2013": ["ВЛЕВО\nВПРАВО"])"),
         "Ключ \"program2013\", элемент 1: ожидалась строка программы без переводов строки."},
        {File(R"(, "program2013": ["ВЛЕВО", "ВЛЕВО\r", "x"])"),
         "Ключ \"program2013\", элемент 2: ожидалась строка программы без переводов строки."},
        {File(R"(, "program2011": ["ur", "rd", "dl"])"), program2011},
        {File(R"(, "program2011": "ur rd dl lu")"), program2011},
        {File(R"(, "program2011": ["ur", "rd", "dl", 1])"),
         "Ключ \"program2011\", элемент 4: ожидалась строка: " + command},
        {File(R"(, "program2011": ["ur", "UR", "dl", "lu"])"),
         "Ключ \"program2011\", элемент 2: \"UR\" — не команда; " + command},
        {File(R"(, "program2011": ["ur", "rd", "dlu", "lu"])"),
         "Ключ \"program2011\", элемент 3: \"dlu\" — не команда; " + command},
        {File(R"(, "title": null)"), "Ключ \"title\": ожидалась строка."},
        {File(R"(, "question": 1)"), "Ключ \"question\": ожидалась строка."},
        {File(R"(, "answer": "21")"),
         "Ключ \"answer\": ожидалось целое число не меньше 0 или null."},
        {File(R"(, "answer": -1)"), "Ключ \"answer\": ожидалось целое число не меньше 0 или null."},
        {File(R"(, "answer": 2.5)"),
         "Ключ \"answer\": ожидалось целое число не меньше 0 или null."},
    };
    // EXPECT lets the loop go on, so one run shows every wrong message together with the bytes
    // that caused it.
    for (const auto& c : cases)
        EXPECT_EQ(ReadError(c.Bytes), c.Message) << c.Bytes;
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(TaskFile, WritesEveryKeyInOrderOneEntryPerLine) {
    TTask t = DefaultTask(3, 2);
    // Typed in capitals to show that walls are written as they were entered. The target, in
    // contrast, is held as a column and a row and is put together again as "c1".
    t.Walls = {u"A1B1"};
    t.TargetCol = u'c';
    t.TargetRow = 1;
    t.Is2013 = false;
    t.Program2013 = {u"ВЛЕВО \"q\"", u""};
    t.Title = u"Т";
    // The value is held as compact JSON text, and the writer lays it out over several lines like
    // its own lists. Other keys come after the known ones.
    t.OtherKeys = {{"zeta", "[1]"}};
    EXPECT_EQ(WriteTask(t), R"({
  "format": "ege-robot-task",
  "version": 1,
  "size": "3x2",
  "walls": [
    "A1B1"
  ],
  "target": "c1",
  "form": "2011",
  "program2013": [
    "ВЛЕВО \"q\"",
    ""
  ],
  "program2011": [
    "ur",
    "rd",
    "dl",
    "lu"
  ],
  "title": "Т",
  "question": "",
  "answer": null,
  "zeta": [
    1
  ]
}
)");
    // 0 must be written as a number and not fall back to null, and an empty list stays on one
    // line.
    t.Answer = 0;
    t.Walls.clear();
    EXPECT_NE(WriteTask(t).find("\"walls\": [],\n"), std::string::npos);
    EXPECT_NE(WriteTask(t).find("\"answer\": 0,\n"), std::string::npos);
}

TEST(TaskFile, WrittenTaskReadsBackTheSameWithOtherKeysKept) {
    // Uses the corner wall i9i8 of the largest field, a program line holding a single blank, and
    // an unknown key "format2" whose name begins like a known one. All of it has to survive
    // writing.
    const TTask t = ReadTask(File(R"(, "size": "9x9", "walls": ["i9i8", "a1b1"], "target": "e5",
        "program2013": ["ПОКА сверху свободно", "  вверх", "КОНЕЦ", " "],
        "program2011": ["dd", "ll", "rr", "uu"], "title": "T", "question": "Q", "answer": 3,
        "teacher": {"class": "11Б", "n": [1, null]}, "format2": true)"));
    const std::string bytes = WriteTask(t);
    TTaskKeys keys;
    const TTask back = ReadTask(bytes, &keys);
    // SameProblem passes over the texts, the answer, and the order and case of walls, so those are
    // compared one by one below.
    EXPECT_TRUE(SameProblem(t, back));
    EXPECT_EQ(back.Walls, t.Walls);
    EXPECT_EQ(back.Title, u"T");
    EXPECT_EQ(back.Question, u"Q");
    EXPECT_EQ(back.Answer, 3);
    EXPECT_EQ(back.OtherKeys, t.OtherKeys);
    // Writing what was read back gives the same bytes, so opening and saving such a file again
    // changes nothing.
    EXPECT_EQ(WriteTask(back), bytes);
    // The writer puts out each known key even when it holds a default, hence these flags are set
    // after one save.
    EXPECT_TRUE(keys.Size && keys.Walls && keys.Target && keys.Form && keys.Program2013 &&
                keys.Program2011 && keys.Title && keys.Question && keys.Answer);
}

TEST(TaskFile, OtherKeysComeBackAsWrittenNumbersIncluded) {
    // Numbers no double or 64-bit integer holds, and their spellings; strings with escapes.
    const std::string values[] = {"123456789012345678901234567890",
                                  "-9223372036854775809",
                                  "1.50",
                                  "2e0",
                                  "-0",
                                  R"("\u0041\n")",
                                  R"({"id": 18446744073709551616, "n": [1.0, 1E+2]})"};
    for (const std::string& v : values) {
        const TTask t = ReadTask(File(R"(, "x": 1, "id": )" + v + R"(, "z": true)"));
        ASSERT_EQ(t.OtherKeys.size(), 3u) << v;
        EXPECT_EQ(t.OtherKeys[1].first, "id");
        const std::string bytes = WriteTask(t);
        const TTask back = ReadTask(bytes);
        EXPECT_EQ(back.OtherKeys, t.OtherKeys) << v;
        EXPECT_NE(bytes.find("\"x\": 1,\n  \"id\": "), std::string::npos) << bytes;
        EXPECT_NE(bytes.find(",\n  \"z\": true\n}\n"), std::string::npos) << bytes;
    }
    // The inner "id" has the name of the key that holds it. This is no duplicate, as names have to
    // differ only within one object.
    const TTask t = ReadTask(File(R"(, "id": {"id": 18446744073709551616, "n": [1.0, 1E+2]})"));
    // In memory the blanks are gone, but 1.0 and 1E+2 keep their spelling. The written form below
    // adds line breaks and indents without touching the numbers.
    EXPECT_EQ(t.OtherKeys[0].second, R"({"id":18446744073709551616,"n":[1.0,1E+2]})");
    EXPECT_NE(WriteTask(t).find(R"(  "id": {
    "id": 18446744073709551616,
    "n": [
      1.0,
      1E+2
    ]
  }
})"),
              std::string::npos);
    EXPECT_NE(WriteTask(ReadTask(File(R"(, "big": 123456789012345678901234567890)")))
                  .find("\"big\": 123456789012345678901234567890\n"),
              std::string::npos);
}

TEST(TaskFile, SameProblemIgnoresWallOrderCaseAndTheTextsAround) {
    TTask a = DefaultTask(6, 6), b = a;
    std::reverse(b.Walls.begin(), b.Walls.end());
    // After the reversal the first entry is the one that was last in the default list. Equality
    // holds only while that entry is the wall between d2 and e2, so a change to the default walls
    // may need a change here.
    b.Walls[0] = u"D2E2";
    b.Title = u"x";
    b.Answer = 21;
    EXPECT_TRUE(SameProblem(a, b));
    b.Walls.pop_back();
    EXPECT_FALSE(SameProblem(a, b));
    // Starting again from a copy before each change leaves one difference at a time, so each
    // inequality has a single cause.
    b = a;
    // Turns the last command from "lu", stored as {0, 2}, into "ll".
    b.Program2011[3].second = 0;
    EXPECT_FALSE(SameProblem(a, b));
    b = a;
    // Even an empty line at the end makes it another program.
    b.Program2013.push_back(u"");
    EXPECT_FALSE(SameProblem(a, b));
    b = a;
    b.TargetRow = 5;
    EXPECT_FALSE(SameProblem(a, b));
}

TEST(TaskFile, Pairs2011FromLinesNeedsFourLrudCommands) {
    TPairs2011 p{};
    EXPECT_TRUE(Pairs2011FromLines({u"ur", u"rd", u"dl", u"lu"}, p));
    EXPECT_EQ(p, DefaultPairs2011());
    // Too few commands, too many, a capital letter and a leading blank: the lines are neither
    // trimmed nor lower-cased first. The content of p after a refusal is not checked.
    for (const TStrings& bad : std::vector<TStrings>{{u"ur", u"rd", u"dl"},
                                                     {u"ur", u"rd", u"dl", u"lu", u"ur"},
                                                     {u"ur", u"rd", u"dl", u"Lu"},
                                                     {u"ur", u" rd", u"dl", u"lu"}})
        EXPECT_FALSE(Pairs2011FromLines(bad, p));
}

TEST(TaskFile, NestingUpToTheLimitIsKeptAndWrittenBack) {
    // The object of the file is the first level; 255 arrays inside it make 256.
    const std::string deep = std::string(255, '[') + std::string(255, ']');
    const TTask t = ReadTask(File(", \"deep\": " + deep));
    ASSERT_EQ(t.OtherKeys.size(), 1u);
    // Empty nested arrays have no blanks to remove, so the stored text equals the input exactly.
    EXPECT_EQ(t.OtherKeys[0].second, deep);
    // The written form is indented, but its depth is still 256, so the reader must accept what the
    // writer made of it.
    EXPECT_EQ(ReadTask(WriteTask(t)).OtherKeys, t.OtherKeys);
}

// ---------------------------------------------------------------------------------------------
// Files on disk

class TaskFileOnDisk : public ::testing::Test {
protected:
    // Gives each test its own folder. The random number in the name keeps runs at the same time
    // from sharing files, which would upset the counts of entries.
    void SetUp() override {
        std::random_device rd;
        Dir = std::filesystem::temp_directory_path() / ("robot-taskfile-" + std::to_string(rd()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a test that has passed.
        std::filesystem::remove_all(Dir, ec);
    }
    static std::string Slurp(const std::filesystem::path& p) {
        // Binary mode keeps line ends as they are on disk, so the result can be compared byte for
        // byte with WriteTask.
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Counts the direct entries of the folder, files and folders alike. A temporary or backup file
    // left by a save would raise the number.
    std::size_t EntriesInDir() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Dir),
                                                      std::filesystem::directory_iterator()));
    }
    std::filesystem::path Dir;
};

TEST_F(TaskFileOnDisk, SaveReplacesTheFileAndLeavesNothingBeside) {
    // The name has Cyrillic letters and a blank, so it goes through PathFromUtf8 and does not
    // depend on the system's narrow encoding.
    const auto path = Dir / PathFromUtf8("задача 1.robot.json");
    // The stream is a temporary and is closed at the end of the statement, so the file is complete
    // and not held open when the save replaces it.
    std::ofstream(path) << "old";
    TTask t = DefaultTask(5, 5);
    t.Title = u"новая";
    SaveTaskFile(path, t);
    EXPECT_EQ(Slurp(path), WriteTask(t));
    EXPECT_EQ(EntriesInDir(), 1u);
    EXPECT_EQ(ReadTaskFile(path).Title, u"новая");
}

TEST_F(TaskFileOnDisk, SaveThroughALinkReplacesTheFileItPointsTo) {
#ifdef _WIN32
    GTEST_SKIP() << "links need extra rights on Windows";
#endif
    const auto real = Dir / "real.robot.json", link = Dir / "link.robot.json";
    std::ofstream(real) << "old";
    std::filesystem::create_symlink(real, link);
    SaveTaskFile(link, DefaultTask(6, 6));
    // Renaming a new file onto the link itself would turn the link into a regular file and leave
    // the real one old. Both checks are needed to rule that out.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Slurp(real), WriteTask(DefaultTask(6, 6)));
}

TEST_F(TaskFileOnDisk, FailedSaveKeepsTheOldFileAndNamesIt) {
    // A folder in the way: nothing can be written there, and nothing is left behind.
    const auto folder = Dir / "a.robot.json";
    std::filesystem::create_directory(folder);
    try {
        SaveTaskFile(folder, DefaultTask(6, 6));
        // Reached only if the save did not throw. Without it the test would pass silently, since
        // the message is checked in the handler.
        ADD_FAILURE() << "saved over a folder";
    } catch (const ETaskFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Не удаётся записать файл задания «" + PathToUtf8(folder) +
                                             "»: это папка; записывается только обычный файл.");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The one entry is the folder made above, so the failed save has left no temporary file next
    // to it.
    EXPECT_EQ(EntriesInDir(), 1u);
    // WriteFileSafely reports failure by its result, where SaveTaskFile throws. It does not create
    // the missing folder either, as the unchanged count confirms.
    EXPECT_FALSE(WriteFileSafely(Dir / "missing" / "b.robot.json", "x"));
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(TaskFileOnDisk, UnreadableFilesNameThePath) {
    const std::string missing = PathToUtf8(Dir / "нет.robot.json");
    // Returns "(read)" on success, so that good and bad files can be checked with the same
    // comparison.
    auto message = [](const std::filesystem::path& p) -> std::string {
        try {
            ReadTaskFile(p);
        } catch (const ETaskFileError& e) {
            return e.what();
        }
        return "(read)";
    };
    EXPECT_EQ(message(PathFromUtf8(missing)),
              "Не удаётся открыть файл задания «" + missing + "»: нет такого файла или папки.");
    EXPECT_EQ(message(Dir),
              "Не удаётся открыть файл задания «" + PathToUtf8(Dir) + "»: это папка.");
    const auto big = Dir / "big.robot.json";
    // One byte over the limit of 1048576. Blanks alone are not valid JSON either, so the expected
    // message shows that the size is checked before the content.
    std::ofstream(big) << std::string(MaxTaskFileBytes + 1, ' ');
    EXPECT_EQ(message(big), "Файл «" + PathToUtf8(big) +
                                "» слишком велик для файла задания: больше 1048576 байт.");
    // Exactly the largest size is read: a task padded with blanks to 1,048,576 bytes.
    const std::string task = WriteTask(DefaultTask(5, 5));
    // Binary mode matters here: the task contains newlines, and text mode on Windows would write
    // two bytes for each and push the file over the limit. Blanks after the closing brace are
    // valid JSON, so the padding changes only the size.
    std::ofstream(big, std::ios::binary | std::ios::trunc)
        << task << std::string(MaxTaskFileBytes - task.size(), ' ');
    // Makes sure that the file is exactly at the limit, as otherwise the next check would prove
    // nothing about it.
    ASSERT_EQ(std::filesystem::file_size(big), MaxTaskFileBytes);
    EXPECT_EQ(message(big), "(read)");
    // Here the file opens but its content is wrong. The message is then the one ReadTask gives,
    // with the path in front.
    const auto bad = Dir / "bad.robot.json";
    std::ofstream(bad) << "{\"format\": \"x\", \"version\": 1}";
    EXPECT_EQ(message(bad), "«" + PathToUtf8(bad) +
                                "»: Это не файл задания: ключ \"format\" должен быть строкой "
                                "\"ege-robot-task\".");
}

} // namespace
