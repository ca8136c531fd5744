/*
 * Converts between task files in JSON and TTask, and compares, solves and builds tasks. Reading
 * goes from ReadTaskFile to ReadTask, which has ParseJson check and parse the bytes, fixes the
 * field size, takes the defaults for it and then lets one reader per key overwrite them. The size
 * must come first because walls and target are checked against it. Keys it does not know are kept
 * as text cut from the original bytes, and WriteTask puts them back after its own keys. Bad files
 * are reported by throwing ETaskFileError through Fail.
 */
#include "robot_taskfile.h"
#include "robot_directions.h"
#include "robot_json_strings.h"
#include "robot_text_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace robot {

namespace {

using Json = nlohmann::ordered_json;

// ReadTask stores any key missing from this list in OtherKeys, so a key that gets its own reader
// must be added here too.
const char* const KnownKeys[] = {"format", "version",  "size",        "walls",
                                 "target", "form",     "program2013", "program2011",
                                 "title",  "question", "answer"};

// Being noreturn, it lets the callers end a switch case or a function without a break or return
// after it.
[[noreturn]] void Fail(const std::string& message) {
    throw ETaskFileError(message);
}

std::string Quoted(std::string_view s) {
    return std::string("\"").append(s).append("\"");
}

std::string KeyPrefix(const char* key) {
    return "Ключ " + Quoted(key) + ": ";
}

// The index counts from 0 and the message from 1, so walls[0] is reported as element 1.
std::string ElementPrefix(const char* key, std::size_t index) {
    return "Ключ " + Quoted(key) + ", элемент " + std::to_string(index + 1) + ": ";
}

// Line and column (both 1-based, the column in characters) of the byte at Offset (0-based).
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view bytes, std::size_t offset) {
    // An error at the end of the input may point past the last byte, so the offset is held to the
    // size.
    offset = std::min(offset, bytes.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        // UTF-8 continuation bytes (10xxxxxx) do not move the column, so a two-byte Cyrillic
        // letter counts as one character.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

const char* const SizeExpected =
    "ожидалась строка вида \"6x6\" — ширина и высота поля, каждая от 2 до 9.";
const char* const CellExpected =
    "ожидались буква столбца a..i и цифра строки 1..9, например \"a6\".";

// Deepest nesting of arrays and objects a task file may hold: its own keys nest two levels,
// and the limit keeps a hostile file (thousands of "[" in an unknown key) from exhausting the
// stack when the key is written back.
constexpr int MaxJsonDepth = 256;

// What the JSON parser is not asked to judge: text that is not UTF-8 (UTF-16, told by its
// byte-order mark or its bytes; a stray zero byte; other code pages such as Windows-1251,
// which are not valid UTF-8) and nesting past MaxJsonDepth,
// told with the top-level key it lies in and its line.
void CheckTextAndNesting(std::string_view bytes) {
    bool utf8 = true;
    // The UTF-16 test comes before the general ones, so that such a file gets the message naming
    // its encoding.
    const TTextFile text = DecodeTextFile(bytes, false, &utf8);
    if (text.Encoding == TTextEncoding::teUtf16LE || text.Encoding == TTextEncoding::teUtf16BE)
        Fail("Файл задания записан в кодировке UTF-16, а должен быть в UTF-8: сохраните его в "
             "кодировке UTF-8.");
    if (!text.Error.empty())
        Fail("Файл задания не является текстом: " + text.Error + ".");
    if (!utf8)
        Fail("Файл задания записан не в кодировке UTF-8 (возможно, в Windows-1251): сохраните "
             "его в кодировке UTF-8.");
    // A light scan that runs before the parser, so it must cope with text that is not JSON. It
    // follows strings and escapes just closely enough to ignore brackets inside them.
    int depth = 0;
    std::size_t line = 1, stringStart = 0;
    bool inString = false, escaped = false;
    std::string_view lastString, key;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n')
            ++line;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                inString = false;
                // At depth 1 this may be a key or a string value; it is taken as the key only when
                // a colon follows. Keys of nested objects are passed over, so the message names
                // the top-level one.
                if (depth == 1)
                    lastString = bytes.substr(stringStart, i - stringStart);
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            stringStart = i + 1;
        } else if (c == ':' && depth == 1) {
            key = lastString;
        } else if (c == '[' || c == '{') {
            // The 256th open bracket is still accepted and the 257th fails.
            if (++depth > MaxJsonDepth)
                Fail("В файле задания слишком глубокая вложенность: " +
                     (key.empty() ? std::string() : "в ключе " + Quoted(key) + " ") + "больше " +
                     std::to_string(MaxJsonDepth) + " уровней скобок (строка " +
                     std::to_string(line) + ").");
        } else if (c == ']' || c == '}') {
            // An unmatched closing bracket takes depth below zero; the parser that runs next
            // refuses such text.
            --depth;
        }
    }
}

bool JsonBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The length of the JSON string that starts at Start (with its quotes).
std::size_t StringLength(std::string_view text, std::size_t start) {
    // A backslash skips the byte after it, so an escaped quote does not end the string. For the
    // six bytes "a\"b" the index goes 1, 2, 4, 5 and the result is 6. The final min keeps an
    // unterminated string within the text.
    std::size_t i = start + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size()) - start;
}

// The text of each value of the object that the valid JSON Bytes holds, in file order, as the
// file wrote it: numbers and strings byte for byte, without the blanks around the value.
std::vector<std::string_view> MemberTexts(std::string_view bytes) {
    // For {"a": 1, "b": [2, 3]} the result is 1 and [2, 3]. A colon at depth 1 starts a value; a
    // comma at depth 1 or the brace that brings depth to 0 ends it.
    std::vector<std::string_view> values;
    int depth = 0;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            // Strings are jumped over whole, so brackets, commas and colons inside them do not
            // count. The minus one makes up for the ++i of the loop.
            i += StringLength(bytes, i) - 1;
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (depth == 1 && c == ':') {
            start = i + 1;
            continue;
        }
        // Depth has already been lowered for a closing brace, so the brace of a nested object
        // leaves at least 1 and does not end the value. In an empty object start is still npos and
        // nothing is added.
        if (start != std::string_view::npos &&
            ((depth == 1 && c == ',') || (depth == 0 && c == '}'))) {
            std::string_view value = bytes.substr(start, i - start);
            while (!value.empty() && JsonBlank(value.front()))
                value.remove_prefix(1);
            while (!value.empty() && JsonBlank(value.back()))
                value.remove_suffix(1);
            values.push_back(value);
            start = std::string_view::npos;
        }
    }
    return values;
}

// JSON text without the blanks between its tokens.
std::string CompactJson(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            // Strings are copied whole, because blanks inside them are part of the value.
            const std::size_t n = StringLength(text, i);
            out.append(text.substr(i, n));
            i += n - 1;
        } else if (!JsonBlank(text[i])) {
            out += text[i];
        }
    }
    return out;
}

// JSON text laid out as the task file writes it (two blanks a level, one entry per line),
// Level levels in; its tokens stay as they are.
std::string IndentedJson(std::string_view text, int level) {
    // Compacting first drops the old layout and puts the brackets of an empty array or object side
    // by side, which the test for them below relies on.
    const std::string compact = CompactJson(text);
    std::string out;
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal put in front of a
    // temporary string.
    auto newLine = [&out](int l) {
        out += '\n';
        out.append(2 * static_cast<std::size_t>(l), ' ');
    };
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (c == '"') {
            const std::size_t n = StringLength(compact, i);
            out.append(compact, i, n);
            i += n - 1;
        } else if ((c == '[' || c == '{') && i + 1 < compact.size() &&
                   compact[i + 1] == (c == '[' ? ']' : '}')) {
            // An empty array or object stays on one line as [] or {}, the way the library's own
            // dump writes it.
            out += c;
            out += compact[++i];
        } else if (c == '[' || c == '{') {
            out += c;
            newLine(++level);
        } else if (c == ']' || c == '}') {
            // The level drops before the line break, so a closing bracket lines up with the line
            // that opened it.
            newLine(--level);
            out += c;
        } else if (c == ',') {
            out += ',';
            newLine(level);
        } else if (c == ':') {
            out += ": ";
        } else {
            out += c;
        }
    }
    return out;
}

Json ParseJson(std::string_view bytes) {
    CheckTextAndNesting(bytes);
    // The keys of each object met so far, innermost last: a key given twice is refused, as
    // the parser would keep the last one silently.
    std::vector<std::vector<std::string>> keys;
    // Each object has its own key list, so the same key may occur in two different objects. Fail
    // throws out of the parser from here, and the handlers below catch only the library's
    // exceptions.
    const Json::parser_callback_t noDuplicates = [&keys](int, Json::parse_event_t event,
                                                         Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (std::find(keys.back().begin(), keys.back().end(), key) != keys.back().end())
                Fail("Ключ " + Quoted(key) + " встречается в файле задания дважды.");
            keys.back().push_back(key);
        }
        // True keeps the value; false would make the parser drop it.
        return true;
    };
    try {
        return Json::parse(bytes.begin(), bytes.end(), noDuplicates);
    } catch (const Json::parse_error& e) {
        // e.byte counts the bytes read up to and including the offending one.
        const auto [line, column] = LineAndColumn(bytes, e.byte > 0 ? e.byte - 1 : 0);
        Fail("Файл задания не является правильным JSON: ошибка в строке " + std::to_string(line) +
             ", столбце " + std::to_string(column) + ".");
    } catch (const Json::exception&) {
        // The one other failure of the parser: a number beyond the range of a double.
        Fail("Файл задания не является правильным JSON: в нём число вне допустимого "
             "диапазона.");
    }
}

// The reference points into value, so it is good only while the parsed document lives and stays
// unchanged.
const std::string& StringOf(const Json& value, const std::string& failure) {
    if (!value.is_string())
        Fail(failure);
    return value.get_ref<const std::string&>();
}

void ReadFormatAndVersion(const Json& root) {
    // The format is tested before the version, so that some other JSON file is told it is not a
    // task file and gets no complaint about its version.
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || *format != TaskFormatName)
        Fail("Это не файл задания: ключ \"format\" должен быть строкой " + Quoted(TaskFormatName) +
             ".");
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || *version < 1)
        Fail(KeyPrefix("version") + "ожидалось целое число " + std::to_string(TaskFormatVersion) +
             ".");
    // Older versions from 1 up are let through; a newer one is refused, because its keys might
    // mean something this reader does not know.
    if (*version > TaskFormatVersion)
        Fail("Файл задания записан более новой версией программы: ключ \"version\" равен " +
             version->dump() + ", а эта версия читает версию " + std::to_string(TaskFormatVersion) +
             ".");
}

void ReadSize(const Json& value, TTask& task) {
    const std::string& s = StringOf(value, KeyPrefix("size") + SizeExpected);
    if (!ParseSize(s, task.W, task.H))
        Fail(KeyPrefix("size") + Quoted(s) + " — не размер поля; " + SizeExpected);
}

// Needs task.W and task.H to be final, as each wall is checked against them.
void ReadWalls(const Json& value, TTask& task) {
    const std::string listExpected =
        "ожидался список стенок, каждая — адреса двух соседних клеток, например "
        "[\"a2b2\", \"b5b4\"].";
    if (!value.is_array())
        Fail(KeyPrefix("walls") + listExpected);
    // The file's list replaces the default walls instead of adding to them, so an empty array
    // means a field without walls.
    task.Walls.clear();
    const std::string field = SizeText(task.W, task.H);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string prefix = ElementPrefix("walls", i);
        const std::string& s = StringOf(
            value[i], prefix + "ожидалась строка с адресами двух соседних клеток, например "
                               "\"a2b2\".");
        switch (CheckWall(s, task.W, task.H)) {
        case TWallFault::wfNone:
            break;
        case TWallFault::wfMalformed:
            Fail(prefix + Quoted(s) +
                 " — не стенка; ожидались адреса двух соседних клеток, например \"a2b2\".");
        case TWallFault::wfFirstOutside:
            // CheckWall has already made sure of four characters here, so the two halves are the
            // two addresses.
            Fail(prefix + "клетка " + Quoted(s.substr(0, 2)) + " стенки " + Quoted(s) +
                 " лежит вне поля " + field + ".");
        case TWallFault::wfSecondOutside:
            Fail(prefix + "клетка " + Quoted(s.substr(2, 2)) + " стенки " + Quoted(s) +
                 " лежит вне поля " + field + ".");
        case TWallFault::wfNotNeighbours:
            Fail(prefix + "клетки " + Quoted(s.substr(0, 2)) + " и " + Quoted(s.substr(2, 2)) +
                 " стенки " + Quoted(s) + " не соседние.");
        }
        // Stored in the letter case of the file; SameProblem evens out the case when it compares.
        task.Walls.push_back(FromUtf8(s));
    }
}

void ReadTarget(const Json& value, TTask& task) {
    const std::string& s =
        StringOf(value, KeyPrefix("target") + "ожидалась строка с адресом клетки, например "
                                              "\"a6\".");
    // The column and row are written into the task only for cfNone, with the column in lower case.
    switch (CheckCell(s, task.W, task.H, task.TargetCol, task.TargetRow)) {
    case TCellFault::cfNone:
        break;
    case TCellFault::cfMalformed:
        Fail(KeyPrefix("target") + Quoted(s) + " — не адрес клетки; " + CellExpected);
    case TCellFault::cfOutside:
        Fail(KeyPrefix("target") + "клетка " + Quoted(s) + " лежит вне поля " +
             SizeText(task.W, task.H) + ".");
    }
}

void ReadForm(const Json& value, TTask& task) {
    const std::string expected = "ожидалась строка \"2013\" или \"2011\".";
    const std::string& s = StringOf(value, KeyPrefix("form") + expected);
    if (s == "2013")
        task.Is2013 = true;
    else if (s == "2011")
        task.Is2013 = false;
    else
        Fail(KeyPrefix("form") + Quoted(s) + " — не форма программы; " + expected);
}

void ReadProgram2013(const Json& value, TTask& task) {
    if (!value.is_array())
        Fail(KeyPrefix("program2013") + "ожидался список строк программы.");
    task.Program2013.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string expected = "ожидалась строка программы без переводов строки.";
        const std::string& s = StringOf(value[i], ElementPrefix("program2013", i) + expected);
        // One element is one program line, so a line break inside it would make the count of
        // elements differ from the count of lines.
        if (s.find_first_of("\r\n") != std::string::npos)
            Fail(ElementPrefix("program2013", i) + expected);
        task.Program2013.push_back(FromUtf8(s));
    }
}

void ReadProgram2011(const Json& value, TTask& task) {
    const std::string command = "ожидались две буквы из \"lrud\", например \"ur\".";
    if (!value.is_array() || value.size() != 4)
        Fail(KeyPrefix("program2011") +
             "ожидался список из четырёх команд по две буквы из \"lrud\", например "
             "[\"ur\", \"rd\", \"dl\", \"lu\"].");
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& s =
            StringOf(value[i], ElementPrefix("program2011", i) + "ожидалась строка: " + command);
        // The first letter gives the side and the second the move. The size is tested before the
        // letters are read, so an empty string gives -1 and not a read past its end. The cast
        // keeps bytes above 127 from turning negative where char is signed.
        const int side = s.size() == 2 ? DirectionIndex(static_cast<unsigned char>(s[0])) : -1;
        const int move = s.size() == 2 ? DirectionIndex(static_cast<unsigned char>(s[1])) : -1;
        if (side < 0 || move < 0)
            Fail(ElementPrefix("program2011", i) + Quoted(s) + " — не команда; " + command);
        task.Program2011[i] = {side, move};
    }
}

Text ReadText(const Json& value, const char* key) {
    return FromUtf8(StringOf(value, KeyPrefix(key) + "ожидалась строка."));
}

void ReadAnswer(const Json& value, TTask& task) {
    // An explicit null clears the answer, whereas a missing key leaves what DefaultTask set.
    if (value.is_null()) {
        task.Answer.reset();
        return;
    }
    // The range is tested on the JSON value before the conversion, so get<int> never sees a number
    // that does not fit. 14.0 is refused because it is not an integer by type.
    if (!value.is_number_integer() || value < 0 || value > 1000000)
        Fail(KeyPrefix("answer") + "ожидалось целое число не меньше 0 или null.");
    task.Answer = value.get<int>();
}

Text LowerText(const Text& s) {
    return LowerCase(s);
}

} // namespace

TTask ReadTask(std::string_view Bytes, TTaskKeys* Given) {
    const Json root = ParseJson(Bytes);
    if (!root.is_object())
        Fail("Файл задания должен быть объектом JSON в фигурных скобках { }.");
    ReadFormatAndVersion(root);

    // Collected locally and handed out at the very end, so a failed read leaves Given untouched. A
    // flag tells that the key is present, whatever its value.
    TTaskKeys keys;
    auto has = [&root](const char* key, bool& flag) {
        flag = root.contains(key);
        return flag;
    };
    int W = 6, H = 6;
    if (has("size", keys.Size)) {
        // ReadSize fills a scratch task, because DefaultTask needs the final width and height
        // before the real one can be made.
        TTask sized;
        ReadSize(root["size"], sized);
        W = sized.W;
        H = sized.H;
    }
    // From here on a key that is absent keeps its default for this size. The size applies wherever
    // it stands in the file, as the keys are looked up by name.
    TTask task = DefaultTask(W, H);
    // root is const, and its operator[] requires the key to exist, so has() must come first in
    // each of these pairs.
    if (has("walls", keys.Walls))
        ReadWalls(root["walls"], task);
    if (has("target", keys.Target))
        ReadTarget(root["target"], task);
    if (has("form", keys.Form))
        ReadForm(root["form"], task);
    if (has("program2013", keys.Program2013))
        ReadProgram2013(root["program2013"], task);
    if (has("program2011", keys.Program2011))
        ReadProgram2011(root["program2011"], task);
    if (has("title", keys.Title))
        task.Title = ReadText(root["title"], "title");
    if (has("question", keys.Question))
        task.Question = ReadText(root["question"], "question");
    if (has("answer", keys.Answer))
        ReadAnswer(root["answer"], task);
    // Other keys keep the text the file gave them, so that a number no double holds (an id of
    // 30 digits, 1.50) comes back as it was.
    const std::vector<std::string_view> texts = MemberTexts(Bytes);
    // Pairs the n-th member with the n-th text. This holds because ordered_json keeps the file's
    // order and ParseJson has refused duplicate keys.
    std::size_t index = 0;
    for (const auto& [key, value] : root.items()) {
        if (std::find(std::begin(KnownKeys), std::end(KnownKeys), key) == std::end(KnownKeys))
            task.OtherKeys.emplace_back(key, index < texts.size() ? CompactJson(texts[index])
                                                                  : value.dump());
        // Advanced for known keys too. With "format", "id", "version" in the file, "id" must get
        // texts[1].
        ++index;
    }
    if (Given)
        *Given = keys;
    return task;
}

TTask ReadTaskFile(const std::filesystem::path& Path, TTaskKeys* Given) {
    const std::string name = "«" + PathToUtf8(Path) + "»";
    std::string bytes, why;
    if (!ReadRegularFile(Path, MaxTaskFileBytes, bytes, why))
        Fail("Не удаётся открыть файл задания " + name + ": " + why + ".");
    // The limit is inclusive: a file of exactly MaxTaskFileBytes goes on to be parsed.
    if (bytes.size() > MaxTaskFileBytes)
        Fail("Файл " + name + " слишком велик для файла задания: больше " +
             std::to_string(MaxTaskFileBytes) + " байт.");
    // ReadTask knows nothing of the path, so its message is caught and thrown again with the file
    // name in front.
    try {
        return ReadTask(bytes, Given);
    } catch (const ETaskFileError& e) {
        Fail(name + ": " + e.what());
    }
}

std::string WriteTask(const TTask& Task) {
    // ordered_json writes keys in the order they are assigned, so the lines below set the order in
    // the file.
    Json root = Json::object();
    root["format"] = TaskFormatName;
    root["version"] = TaskFormatVersion;
    root["size"] = SizeText(Task.W, Task.H);
    root["walls"] = JsonStrings(Task.Walls);
    root["target"] = ToUtf8(Text(1, LowerChar(Task.TargetCol)).append(IntToText(Task.TargetRow)));
    root["form"] = Task.Is2013 ? "2013" : "2011";
    root["program2013"] = JsonStrings(Task.Program2013);
    root["program2011"] = JsonStrings(TRobotEngine::Program2011(Task.Program2011));
    root["title"] = ToUtf8(Task.Title);
    root["question"] = ToUtf8(Task.Question);
    // A missing answer is written as null, which ReadAnswer turns back into no answer.
    root["answer"] = Task.Answer ? Json(*Task.Answer) : Json(nullptr);
    std::string bytes = root.dump(2, ' ', false, Json::error_handler_t::replace);
    // Cuts off the closing brace so that the other keys can follow as text. Going through Json
    // would turn 1.50 into a double and write it as 1.5. The object always has keys here, so the
    // dump does end in these two characters.
    bytes.resize(bytes.size() - 2); // "\n}"
    std::vector<std::string> written;
    for (const auto& [key, text] : Task.OtherKeys) {
        // Leaves out a key that was written above, one that repeats an earlier entry, and a text
        // that is not valid JSON. The first two would make ParseJson refuse the result as having a
        // duplicate key, the third as malformed.
        if (root.contains(key) || std::find(written.begin(), written.end(), key) != written.end() ||
            !Json::accept(text))
            continue;
        written.push_back(key);
        bytes += ",\n  ";
        bytes += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
        bytes += ": ";
        // Level 1, because the value sits inside the root object and its own entries belong one
        // level further in.
        bytes += IndentedJson(text, 1);
    }
    return bytes + "\n}\n";
}

void SaveTaskFile(const std::filesystem::path& Path, const TTask& Task) {
    std::string why;
    // The whole text is built in memory before the writing starts, so an exception from WriteTask
    // leaves the file on disk alone.
    if (!WriteFileSafely(Path, WriteTask(Task), &why))
        Fail("Не удаётся записать файл задания «" + PathToUtf8(Path) + "»: " + why + ".");
}

std::filesystem::path PathFromUtf8(std::string_view S) {
    // The char8_t string tells path that the bytes are UTF-8. A plain std::string would be read in
    // the system's narrow encoding, which on Windows is often another one.
    return std::filesystem::path(std::u8string(S.begin(), S.end()));
}

bool ReadAtMost(std::istream& In, std::size_t Max, std::string& Bytes) {
    char buf[16384];
    // Reads on while the size is at most Max, so a longer input ends up with more than Max bytes,
    // by up to one buffer, and the caller can tell it is too long by the size. Bytes is appended
    // to, so whatever it already holds counts towards Max.
    while (Bytes.size() <= Max) {
        In.read(buf, sizeof buf);
        const auto got = static_cast<std::size_t>(In.gcount());
        Bytes.append(buf, got);
        if (got < sizeof buf)
            break;
    }
    // A short read at the end of the input sets eofbit and failbit but not badbit, so it counts as
    // success, as does an empty input.
    return !In.bad();
}

std::string PathToUtf8(const std::filesystem::path& P) {
    const std::u8string u8 = P.u8string();
    return std::string(u8.begin(), u8.end());
}

bool Pairs2011FromLines(const TStrings& Lines, TPairs2011& Pairs) {
    if (Lines.size() != 4)
        return false;
    // Filled in a local copy, so Pairs stays as it was when a line does not fit. The letters are
    // read as in ReadProgram2011, but a misfit gives false here and not an exception.
    TPairs2011 pairs{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Text& s = Lines[i];
        const int side = s.size() == 2 ? DirectionIndex(s[0]) : -1;
        const int move = s.size() == 2 ? DirectionIndex(s[1]) : -1;
        if (side < 0 || move < 0)
            return false;
        pairs[i] = {side, move};
    }
    Pairs = pairs;
    return true;
}

std::optional<int> TaskAnswer(const TTask& Task) {
    TRobotEngine engine;
    try {
        // The answer is worked out on an engine made for this call. An ERobotError becomes an
        // empty result; other exceptions pass through to the caller.
        return SolveProblem(engine, ProblemOf(Task));
    } catch (const ERobotError&) {
        return std::nullopt;
    }
}

bool SameProblem(const TTask& A, const TTask& B) {
    // Walls are compared in lower case and sorted, so neither their order in the file nor their
    // letter case makes two problems differ.
    auto walls = [](const TTask& t) {
        TStrings w;
        std::transform(t.Walls.begin(), t.Walls.end(), std::back_inserter(w), LowerText);
        std::sort(w.begin(), w.end());
        return w;
    };
    // Title, question, answer and other keys play no part. Both programs are compared whichever
    // form is chosen, so a difference in the unused one still counts.
    return A.W == B.W && A.H == B.H && walls(A) == walls(B) &&
           LowerChar(A.TargetCol) == LowerChar(B.TargetCol) && A.TargetRow == B.TargetRow &&
           A.Is2013 == B.Is2013 && A.Program2013 == B.Program2013 && A.Program2011 == B.Program2011;
}

TTask TaskOfVariant(const TVariant& Variant, const TGenerateOptions& Options) {
    // The defaults fill what a variant does not carry, such as the program of the form not chosen.
    TTask t = DefaultTask(Options.W, Options.H);
    t.Walls = Variant.Walls;
    t.TargetCol = Variant.TargetCol;
    t.TargetRow = Variant.TargetRow;
    t.Is2013 = Options.Is2013;
    if (Options.Is2013)
        t.Program2013 = Variant.Program;
    else
        Pairs2011FromLines(Variant.Program, t.Program2011); // generated commands always fit
    t.Answer = Variant.Answer;
    return t;
}

} // namespace robot
