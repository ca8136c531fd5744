/*
 * Turns the argument list into one run of the solver and maps every failure it catches to a
 * message and an exit code. Arguments become an option list, are checked against the mode table,
 * merged with what input modes load, checked as values, and then passed with the program lines to
 * a chain of modes that ends in one output mode. Option and input problems travel as TBadArgument
 * from wherever they are found to the single handler in RunRobotSolve. Results and messages
 * collect in strings and are written only after the chain returns, which lets a failure discard
 * partial output. The order matters: label mode and --compiled have to be set before the values
 * are checked, and loaders run before both.
 */
#include "robot_cli.h"
#include "cell_names.h"
#include "robot_exam_cli.h"
#include "robot_field_image_cli.h"
#include "robot_file_io.h"
#include "robot_journal_cli.h"
#include "robot_modes.h"
#include "robot_text_file.h"
#include "robot_trace_cli.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <utility>

namespace robot::cli {

namespace {

const char* const ProgramName = "robot-solve";

const char* const HelpDescription =
    "Решает одно задание с роботом без окна: запускает программу робота из каждой клетки\n"
    "поля, по столбцам начиная с a1, и перечисляет подходящие клетки. В форме 2013 клетка\n"
    "подходит, когда робот останавливается в конечной клетке; в форме 2011 — когда он\n"
    "возвращается в клетку, из которой вышел.";

// HelpText looks up the headings "Файлы заданий" and "Примеры:" in this text to insert further
// sections before them. Both must stay spelled exactly so, and their first occurrence must be the
// heading itself; a missing one makes insert throw std::out_of_range, and --help then ends with
// exit 70.
const char* const HelpFooter =
    R"(Значения:
  Клетка — буква столбца a..i и цифра строки 1..9 (a1 — левая нижняя клетка), в любом
  регистре, внутри поля. Стенка — две соседние клетки подряд (a2b2, b5b4); стенки
  разделяются запятыми и/или пробелами. --target проверяется и в форме 2011, но нужна
  только форме 2013. --compiled требует формы 2013.

Две записи клеток (--labels):
  address (по умолчанию) — адреса robot-solve: строки снизу вверх, a1 — левая нижняя
  клетка. exam — как подписано на картинке поля в окне и на экзамене: заглавная буква
  столбца, строки сверху вниз, A1 — левая верхняя клетка. С --labels exam так читаются
  --target, --walls и --trace и так называются клетки во всём выводе (решение, --explain,
  --what-if, --trace, --field-image). Одна и та же клетка на поле 6x6:
    robot-solve --trace e1                  robot-solve --labels exam --trace E6
    2: строка 3, влево → d1                 2: строка 3, влево → D6
    robot-solve --walls "a1b1"              robot-solve --labels exam --walls "A6B6"
  Файл задания всегда хранит адреса.

Текст программы:
  Читается как UTF-8 (метка порядка байтов в начале отбрасывается) или UTF-16 (с меткой
  порядка байтов, как сохраняет Блокнот "Юникод"); текст, не являющийся правильным UTF-8,
  читается как Windows-1251. Нулевой байт в файле — неверный аргумент. Концы строк — CR LF, LF или CR; конец
  строки в самом конце не начинает новой строки. Форма 2013: текст на языке робота, одна
  строка текста — одна строка программы. Форма 2011: по команде в строке, обычно две
  буквы — сторона, которую проверить, и ход (ur = пока сверху свободно, вправо). Не больше
  65536 байт.

Вывод текстом (каждая строка кончается переводом строки):
  код 0   по строке на подходящую клетку в порядке запуска: начальный адрес и путь
          (e4e5d5c5b5a5a6), затем "Подходит клеток: N"
  код 1   ошибка программы робота при выполнении: найденное до неё на stdout,
          "Ошибка: " и сообщение на stderr
  код 2   синтаксическая ошибка: на stdout ничего; на stderr "Ошибка: " и сообщение, затем
          "строка K", где K — номер (с 1) строки программы с ошибкой
  код 64  неверный аргумент или файл, который не читается и не записывается: сообщение на
          stderr, на stdout ничего
  код 70  внутренняя ошибка программы: сообщение на stderr
  --compiled выводит внутренний список команд, по элементу в строке (код 0 или 2).

Вывод JSON (--json): один объект в одной строке и перевод строки, ключи в этом порядке,
разделители ", " и ": ", текст вне ASCII записан как UTF-8:
  {"form": "2013", "count": 21, "results": ["a1a2", ...], "error": null}
  при ошибке "count" равен null, "results" содержит найденное до неё, а "error" —
  {"kind": "runtime", "message": "..."} или {"kind": "syntax", "message": "...", "line": K}
  С --compiled: {"compiled": ["?l|u 8", ...], "error": null}; при синтаксической ошибке
  "compiled" равен null. На stderr ничего не выводится, кроме неверного аргумента.

Почему клетка подходит или нет (--explain):
  Текстом: по строке на начальную клетку в порядке запуска, "a1: " и что робот делает:
    "приходит в отмеченную клетку за 5 ходов" (2011: "возвращается в исходную клетку за
    N ходов"), "останавливается в d4", "разбивается у стены, пытаясь пойти вверх из c3",
    "зацикливается: после 4 команд повторяет цикл из 6 команд" (2013: та же клетка перед
    тем же элементом программы), "превышает 1000 команд" (долгий путь без повторов),
    "ошибка: " и сообщение; затем "Подходит клеток: N" по всему полю и, если решение
    остановилось бы на ошибке, "Решение в окне остановится на клетке b1: " и её сообщение.
    С --json:
  {"form": "2013", "count": 21, "solve_error": null, "cells": [{"start": "a1",
   "label": "A6", "outcome": "qualifies", "end": "a6", "moves": 5, "entries": 32,
   "path": "a2a3a4a5a6"}, ...]}
  Клетки — адреса, a1 — левая нижняя клетка; "label" называет начальную клетку так, как
  её подписывает рисунок в окне, со строками сверху (a1 — это A6 на поле высотой 6 строк).
  "outcome" — qualifies, stops, breaks, loops, step_limit или error; за breaks следует
  "blocked" (l, r, u, d), за loops — "cycle_start" и "cycle_length", за error — "message".
  "entries" считает начатые элементы программы (2011: команды); при loops это
  cycle_start + cycle_length, при step_limit 1001. "solve_error" — {"at": "b1",
  "message": "..."} для первой клетки, которая зацикливается, превышает предел шагов или
  даёт ошибку.

Что меняет стенка (--what-if):
  Для каждой клетки в порядке запуска — отрезок справа от неё (сначала левая клетка, a1b1)
  и отрезок над ней (сначала верхняя клетка, a2a1): число подходящих клеток, если эту
  стенку поставить или убрать, а всё прочее оставить. Текстом: "a1b1 +: 16" (+ стенка
  поставлена, - убрана), по одной в строке, затем "Подходит клеток: N" для поля как есть.
  С --json:
  {"count": 21, "segments": [{"wall": "a1b1", "present": false, "count": 16,
   "solve_error": null}, ...]}
  Оба дают код 0, когда разбор выполнен, в том числе с зацикливающимися клетками, и 2 при
  синтаксической ошибке (как решение; с --json "count" равен null, а "error" — объект
  синтаксической ошибки).

Файлы заданий (--task, --save-task):
  Один объект JSON в UTF-8, расширение .robot.json:
  {"format": "ege-robot-task", "version": 1, "size": "6x6", "walls": ["a2b2", ...],
   "target": "a6", "form": "2013", "program2013": ["ПОКА ...", ...],
   "program2011": ["ur", "rd", "dl", "lu"], "title": "", "question": "", "answer": null}
  Любого ключа, кроме "format" и "version", может не быть: тогда берётся значение по
  умолчанию для размера файла, как у параметров выше. "walls", "target" и "size" следуют
  правилам --walls, --target и --size, по стенке в элементе; "program2013" содержит строки
  программы, "program2011" — четыре команды по две буквы из lrud, "answer" — число
  подходящих клеток или null. Прочие ключи сохраняются при новой записи задания. Файл,
  который не читается, — неверный аргумент (код 64, сообщение на stderr); читается только
  обычный файл в UTF-8. --save-task записывает все ключи (через временный файл, так что
  старый файл не теряется; ссылка, права и владелец файла сохраняются, особые файлы не
  записываются; подробно — в man robot-solve), ничего не выводит и завершается с кодом 0 без
  решения; с --with-answer решает задание и записывает
  ответ, или null, если программа останавливается на ошибке. Ответ файла --task
  сохраняется, только пока задание остаётся тем же. "-" вместо имени файла — стандартный
  ввод для --task, --program и --field-image (только у одного из них) и стандартный вывод
  для --save-task. Файл, который пользователю нельзя записать, не заменяется (root
  заменяет файл без прав на запись только с --force). Прерывание (Ctrl+C, SIGTERM,
  закрытый терминал) не оставляет временных файлов, а набор --out — недоделанным.

Варианты задания (--generate N):
  Составляет N (от 1 до 999) различных вариантов на поле --size в форме --form: случайные
  стенки, в форме 2013 конечная клетка и программа вроде экзаменационной, если --program
  не задаёт одну на все. Каждая часть составленной программы нужна на поле варианта:
  каждый ход хоть раз выполняется без стены, каждое условие бывает и истинным, и ложным
  (2011: условие каждой команды хоть раз истинно), условия — только через И или только
  через ИЛИ. Ответ каждого варианта выбирается сначала, поровну по всему
  --answer, затем ищется вариант с этим ответом; вариант, решение которого
  останавливается на ошибке или который повторяет задание прежнего (в том числе
  отражённое или повёрнутое вместе с ходами и сторонами программы), отбрасывается. Одно
  и то же --seed даёт одни и те же варианты на любой машине. С --out DIR: файлы заданий
  variant-01.robot.json ... с заполненным "answer" и answers.txt со строкой на вариант —
  его номер и ответ, все вместе или ни одного (при неудаче папка остаётся как была);
  ничего не выводится (с --json один объект: {"seed": 7, "tries": 40,
  "variants": [{"file": "...", "answer": 12}, ...], "error": null}). Без --out: по
  объекту задания на вариант и строку на stdout. Код 64, если N вариантов не найдено за
  отведённые попытки, код 2 для --program с синтаксической ошибкой. В терминале работа
  дольше секунды показывает ход поиска на stderr. Лист заданий из папки печатает
  ege-robot --sheet DIR --pdf лист.pdf.

Примеры:
  robot-solve
  robot-solve --size 4x3 --walls "a1b1, b2b3" --target d3 --program prog.txt
  robot-solve --form 2011 --program - --json < commands.txt
  robot-solve --compiled --program prog.txt
  robot-solve --explain --program prog.txt
  robot-solve --what-if --json
  robot-solve --trace a1
  robot-solve --task task.robot.json --form 2011
  robot-solve --size 4x3 --walls "a1b1" --save-task task.robot.json --with-answer
  robot-solve --generate 12 --seed 7 --answer 5..15 --out sheet/
  robot-solve --check-journal journal.jsonl)";

// Names are compared whole, with their leading dashes and in exact case, so an abbreviated option
// is not found. Null means no such option.
const TOptionSpec* FindOption(std::string_view name) {
    for (const TOptionSpec& o : OptionTable())
        if (o.Name == name)
            return &o;
    return nullptr;
}

// Builds the option list from the option table, so a new row there appears in the help without a
// change here. Only -h,--help is added by hand, because ParseArguments recognises it before it
// looks in the table.
std::string HelpText() {
    std::vector<std::pair<std::string, std::string_view>> rows = {
        {"-h,--help", "Вывести эту справку и выйти с кодом 0"}};
    for (const TOptionSpec& o : OptionTable()) {
        std::string name(o.Name);
        if (!o.Value.empty())
            name.append(" ").append(o.Value);
        // The row keeps only a view of the help text, so that text must outlive the loop below;
        // the name is built here and is therefore owned by the row.
        rows.emplace_back(std::move(name), o.Help);
    }
    std::string s = std::string(HelpDescription) + "\n\nИспользование: " + ProgramName +
                    " [ПАРАМЕТРЫ]\n\nПараметры:\n";
    // The text of each option wrapped at 90 columns (counted in characters) beside its name.
    const std::size_t indent = 28, width = 90;
    for (const auto& [name, help] : rows) {
        // The name is padded so that the help starts at column 28: "-h,--help" has 9 characters
        // and gets 28 - 2 - 9 = 17 spaces. A name that reaches the help column gets a single space
        // instead, which also keeps the unsigned subtraction from wrapping round.
        std::string line =
            "  " + name + std::string(name.size() + 2 < indent ? indent - 2 - name.size() : 1, ' ');
        std::size_t column = indent;
        std::size_t start = 0;
        while (start < help.size()) {
            std::size_t end = help.find(' ', start);
            if (end == std::string_view::npos)
                end = help.size();
            const std::string_view word = help.substr(start, end - start);
            // A Cyrillic letter is two bytes in UTF-8 but one column on screen, so the word is
            // measured after conversion; counting bytes would break Russian lines at about half
            // the width.
            const std::size_t length = FromUtf8(word).size();
            // The 1 is the space before the word: at column 80 a word of 9 gives 90 and stays, a
            // word of 10 gives 91 and moves to a new line. At the start of a line the test is
            // skipped, so a word too long for the width is still placed rather than leaving an
            // empty line.
            if (column > indent && column + 1 + length > width) {
                s += line + "\n";
                line = std::string(indent, ' ');
                column = indent;
            } else if (column > indent) {
                line += ' ';
                ++column;
            }
            line += word;
            column += length;
            // After the last word end equals help.size(), so start passes it and the loop stops.
            start = end + 1;
        }
        s += line + "\n";
    }
    std::string footer = HelpFooter;
    // Each insertion before "Примеры:" lands behind the one made earlier, so the sections appear
    // in the order of these statements: exam, field image, journal. This holds while no inserted
    // text contains that heading itself.
    footer.insert(footer.find("Файлы заданий"), std::string(TraceHelp) + "\n");
    footer.insert(footer.find("Примеры:"), std::string(ExamHelp) + "\n");
    footer.insert(footer.find("Примеры:"), std::string(FieldImageHelp) + "\n");
    footer.insert(footer.find("Примеры:"), std::string(JournalHelp) + "\n");
    return s + "\n" + footer + "\n";
}

// The command line: "--name value" or "--name=value" for an option with a value (the next
// argument is the value whatever it looks like; "--walls=" gives the empty value), "--name"
// for a flag, each at most once; "-h" or "--help" in place of a name asks for the help (the
// arguments after it are not read). Throws TBadArgument.
TArguments ParseArguments(const std::vector<std::string>& args, bool& help) {
    TArguments parsed;
    help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options before the help request have already been checked, so an unknown one there is
        // still an error. In "--program -h" the -h has been consumed as a value and never gets
        // here.
        if (a == "-h" || a == "--help") {
            help = true;
            break;
        }
        // Only the first = separates name from value, so a value may contain further ones:
        // "--out=a=b" gives "a=b". Without = the position is npos and substr returns the whole
        // argument.
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        // A bare "--" is too short to be looked up and ends as an unknown option, as does a
        // single-dash word such as "-x".
        const TOptionSpec* option =
            a.size() > 2 && a.compare(0, 2, "--") == 0 ? FindOption(name) : nullptr;
        if (!option) {
            // An empty argument, a lone "-" or a word without a dash is reported as a stray
            // argument and quoted in full; anything else is reported as an unknown option, without
            // its =value part.
            if (a.empty() || a[0] != '-' || a == "-")
                throw TBadArgument{Quoted(a) +
                                   ": лишний аргумент; имена параметров начинаются с --"};
            throw TBadArgument{name + ": неизвестный параметр"};
        }
        if (parsed.Has(name))
            throw TBadArgument{name + ": параметр указан больше одного раза"};
        const bool flag = option->Value.empty();
        // The test is for the = sign and not for the text after it, so "--json=" is refused as
        // well.
        if (flag && eq != std::string::npos)
            throw TBadArgument{name + ": параметр без значения, а дано " +
                               Quoted(a.substr(eq + 1))};
        if (flag) {
            // A flag is stored with an empty value; code that asks about it must use Has, since
            // the value says nothing.
            parsed.Add(name, "");
        } else if (eq != std::string::npos) {
            parsed.Add(name, a.substr(eq + 1));
        } else if (i + 1 < args.size()) {
            // Moving i on consumes the value, so the loop does not read it again as an option
            // name.
            parsed.Add(name, args[++i]);
        } else {
            throw TBadArgument{name + ": нужно значение " + std::string(option->Value)};
        }
    }
    return parsed;
}

// The mode table's rules: options of a mode only with it, the options a mode needs, none it
// excludes, at most one output mode. Returns the output mode. Throws TBadArgument.
const TMode& CheckModes(const TArguments& args) {
    // Stays null until a named output mode is found, which serves both to detect a second one and
    // to choose the default at the end.
    const TMode* output = nullptr;
    for (const TMode& m : ModeTable()) {
        // Each row is judged by itself, so an option listed in Takes of two modes would need both
        // modes given. The nameless row must list nothing here, as the condition would then refuse
        // its options in every run. This pass covers the whole table before Needs and Excludes are
        // looked at, so a misplaced option is reported first.
        for (const std::string_view taken : m.Takes)
            if (args.Has(taken) && (m.Name.empty() || !args.Has(m.Name)))
                throw TBadArgument{std::string(taken) + ": работает только вместе с " +
                                   std::string(m.Name)};
    }
    for (const TMode& m : ModeTable()) {
        if (m.Name.empty() || !args.Has(m.Name))
            continue;
        for (const std::string_view needed : m.Needs)
            if (!args.Has(needed))
                throw TBadArgument{std::string(m.Name) + ": нужен также " + std::string(needed)};
        for (const std::string_view excluded : m.Excludes)
            if (args.Has(excluded))
                throw TBadArgument{std::string(m.Name) + ": не сочетается с " +
                                   std::string(excluded)};
        // Input modes are exempt: several may be combined with each other and with one output mode
        // unless Excludes forbids it. For two output modes the message names the one that stands
        // earlier in the table first.
        if (!m.Input && output)
            throw TBadArgument{std::string(output->Name) + ": не сочетается с " +
                               std::string(m.Name)};
        if (!m.Input)
            output = &m;
    }
    // The row with an empty name is the default output mode. The table must contain one, because
    // the pointer is dereferenced without a further test, and it must outlive the run, because the
    // caller keeps the reference.
    if (!output)
        for (const TMode& m : ModeTable())
            if (m.Name.empty())
                output = &m;
    return *output;
}

// Checks every value of the task; throws TBadArgument for the first bad one. With --labels exam
// the cells typed on the command line are labels: checked as typed (the checks hold either
// way up, so a message names what was typed), then read as addresses.
void CheckOptions(const TArguments& Args, TTaskOptionValues v, TSolveOptions& o) {
    // v is a copy, so rewriting labels as addresses below leaves the caller's values as they were
    // given. The caller must already have set o.ExamLabels and o.Compiled, which are read here.
    if (v.Form == "2013")
        o.Is2013 = true;
    else if (v.Form == "2011")
        o.Is2013 = false;
    else
        throw TBadArgument{"--form: " + Quoted(v.Form) +
                           " — не форма программы: укажите 2013 или 2011"};
    // The size has to be settled before any cell or wall, since o.W and o.H bound those checks and
    // o.H is needed to flip label rows.
    if (!ParseSize(v.Size, o.W, o.H))
        throw TBadArgument{"--size: " + Quoted(v.Size) +
                           " — не размер поля: укажите ШxВ, ширину и высоту от 2 до 9, "
                           "например 6x6"};
    std::string error;
    if (o.ExamLabels) {
        TStrings walls;
        char16_t col = u'a';
        int row = 1;
        // Args is asked instead of v.WallsGiven so that only text typed on the command line is
        // converted; a task file holds addresses, and flipping those would move the walls. The
        // parsed list is dropped here, as this pass only validates. On a field 6 rows high the
        // label A6 becomes the address a1.
        if (Args.Has("--walls")) {
            if (!ParseWalls(v.Walls, o.W, o.H, walls, error))
                throw TBadArgument{"--walls: " + error};
            v.Walls = LabelsAsAddresses(v.Walls, o.H);
        }
        if (Args.Has("--target")) {
            if (!ParseCell(v.Target, o.W, o.H, col, row, error))
                throw TBadArgument{"--target: " + error};
            v.Target = LabelsAsAddresses(v.Target, o.H);
        }
    }
    // By now the text holds addresses in either notation, and this parse fills the result.
    // HasWalls is set even if the list turns out empty, which keeps an explicit "--walls=" apart
    // from no list at all.
    if (v.WallsGiven) {
        o.HasWalls = true;
        if (!ParseWalls(v.Walls, o.W, o.H, o.Walls, error))
            throw TBadArgument{"--walls: " + error};
    }
    // Without a target the row is the top one, so it follows the field height: 6 on 6x6, 3 on 4x3.
    // ParseCell runs only when a target was given and then sets column and row together.
    o.TargetRow = o.H;
    if (v.TargetGiven && !ParseCell(v.Target, o.W, o.H, o.TargetCol, o.TargetRow, error))
        throw TBadArgument{"--target: " + error};
    if (o.Compiled && !o.Is2013)
        throw TBadArgument{"--compiled: у формы 2011 нет списка команд; используйте его с "
                           "--form 2013"};
}

// The modes given, input modes in table order around the output mode.
int RunModes(TRun& r, const TMode& output) {
    // Wraps the output mode in the input modes from the inside out. With inputs A and B in table
    // order the loop wraps B first and then A, so A runs first, is handed B as its next step, and
    // B is handed the output mode. The result of the outermost step is the exit code.
    std::vector<const TMode*> inputs;
    for (const TMode& m : ModeTable())
        if (m.Input && r.Args.Has(m.Name))
            inputs.push_back(&m);
    // The output mode ends the chain and gets an empty TNext, which it must not call.
    TNext next = [&output](TRun& run) { return output.Run(run, TNext()); };
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it)
        next = [mode = *it, inner = next](TRun& run) { return mode->Run(run, inner); };
    return next(r);
}

} // namespace

std::string ReadOptionFile(std::string_view Option, const std::string& Name, std::size_t Max,
                           std::istream& In) {
    const std::string option(Option);
    std::string bytes;
    // The length check at the end can only fire if ReadAtMost leaves more than Max bytes in the
    // buffer for a longer input, so the two must be changed together.
    auto readAll = [&bytes, Max](std::istream& s) { return ReadAtMost(s, Max, bytes); };
    if (Name == "-") {
        if (!readAll(In))
            throw TBadArgument{option + ": не удаётся прочитать стандартный ввод"};
    } else {
        const std::filesystem::path path = PathFromUtf8(Name);
        std::error_code ec;
        // Some systems let a directory be opened as a stream and fail only on reading, so it is
        // ruled out first to give a clear message. With the error_code overload a missing path
        // does not throw here but goes on to the open below, which reports it.
        if (std::filesystem::is_directory(path, ec))
            throw TBadArgument{option + ": не удаётся прочитать " + Quoted(Name) + ": это папка"};
        // The stream library need not set errno on failure. Clearing it keeps an older error from
        // being reported as the cause, and 0 afterwards means the message names no cause.
        errno = 0;
        std::ifstream file(path, std::ios::in | std::ios::binary);
        if (!file) {
            // Saved at once, because building the message can itself change errno.
            const int err = errno;
            throw TBadArgument{option + ": не удаётся открыть " + Quoted(Name) +
                               (err != 0 ? ": " + SystemErrorText(err) : "")};
        }
        if (!readAll(file))
            throw TBadArgument{option + ": не удаётся прочитать " + Quoted(Name)};
    }
    // Exactly Max bytes are still accepted: with MaxProgramBytes, 65536 pass and 65537 do not.
    if (bytes.size() > Max)
        throw TBadArgument{option + ": " +
                           (Name == "-" ? std::string("стандартный ввод") : Quoted(Name)) +
                           " длиннее " + std::to_string(Max) + " байт"};
    return bytes;
}

std::string Quoted(std::string_view S) {
    std::string q(1, '\'');
    q.append(S).push_back('\'');
    return q;
}

// ---------------------------------------------------------------------------------------------

Text DecodeProgramText(std::string_view Bytes) {
    TTextFile f = DecodeTextFile(Bytes);
    if (!f.Error.empty())
        throw TBadArgument{"--program: " + f.Error};
    // The explicit move is needed, as returning a member of a local would copy it.
    return std::move(f.Value);
}

// Blank lines in the middle are kept, so an index in the result matches the line in the text:
// "a\r\n\nb" gives "a", "" and "b".
TStrings SplitLines(std::u16string_view S) {
    TStrings lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] != u'\r' && S[i] != u'\n')
            continue;
        lines.emplace_back(S.substr(start, i - start));
        // Skips the LF of a CR LF pair; otherwise each such line end would add a blank line and
        // shift the line numbers in error messages.
        if (S[i] == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // After a closing line end start equals the size and nothing is added, so "a\n" is one line
    // and "\n" is one empty line.
    if (start < S.size())
        lines.emplace_back(S.substr(start));
    return lines;
}

// Turns the fault found by CheckCell into a message. Error is written only on failure, so callers
// can share one string between checks. The switch has no default, which lets a compiler point out
// a fault kind added later.
bool ParseCell(std::string_view S, int W, int H, char16_t& Col, int& Row, std::string& Error) {
    switch (CheckCell(S, W, H, Col, Row)) {
    case TCellFault::cfNone:
        return true;
    case TCellFault::cfMalformed:
        Error = Quoted(S) + " — не адрес клетки: укажите букву столбца a..i и цифру строки "
                            "1..9, например a6";
        return false;
    case TCellFault::cfOutside:
        Error = "клетка " + Quoted(S) + " лежит вне поля " + SizeText(W, H);
        return false;
    }
    return false;
}

// Stops at the first bad record. Walls then still holds the records before it, so it is to be used
// only after true; a list without records succeeds and leaves Walls empty.
bool ParseWalls(std::string_view S, int W, int H, TStrings& Walls, std::string& Error) {
    Walls.clear();
    for (const std::string_view record : SplitWallList(S)) {
        const TWallFault fault = CheckWall(record, W, H);
        switch (fault) {
        case TWallFault::wfNone:
            break;
        case TWallFault::wfMalformed:
            Error = Quoted(record) + " — не стенка: укажите адреса двух соседних клеток, "
                                     "например a2b2";
            return false;
        case TWallFault::wfFirstOutside:
        case TWallFault::wfSecondOutside:
            // A record that gets past the malformed case is two cells of two characters, so
            // offsets 0 and 2 pick them out: for "d1e1" on a 4x3 field the second cell is outside
            // and the message names 'e1'.
            Error = "стенка " + Quoted(record) + ": клетка " +
                    Quoted(record.substr(fault == TWallFault::wfFirstOutside ? 0 : 2, 2)) +
                    " лежит вне поля " + SizeText(W, H);
            return false;
        case TWallFault::wfNotNeighbours:
            Error = "стенка " + Quoted(record) + ": клетки " + Quoted(record.substr(0, 2)) + " и " +
                    Quoted(record.substr(2, 2)) + " не соседние";
            return false;
        }
        Walls.push_back(FromUtf8(record));
    }
    return true;
}

int RunRobotSolve(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out,
                  std::ostream& Err, bool ErrIsTerminal) {
    std::string out, err, notices;
    int code = ExitCompleted;
    // Temporaries of a killed earlier run that a writer removes are told on stderr.
    struct TPolicyScope {
        // The write policy outlives this call, while its callback refers to the local notices, so
        // it is reset on every way out. The scope object is declared after notices and is
        // therefore destroyed before it.
        ~TPolicyScope() { SetWritePolicy({}); }
    } policyScope;
    SetWritePolicy({false, [&notices](const std::string& notice) {
                        notices += std::string(ProgramName) + ": " + notice + "\n";
                    }});
    try {
        bool help = false;
        const TArguments args = ParseArguments(Args, help);
        if (help) {
            out = HelpText();
            Out.write(out.data(), static_cast<std::streamsize>(out.size()));
            Out.flush();
            return ExitCompleted;
        }
        // Option combinations are settled before any file or standard input is read, so a wrong
        // combination fails without consuming input.
        const TMode& output = CheckModes(args);
        // "-" is standard input for one input only.
        const char* const inputs[] = {"--program", "--task", "--field-image", "--check-journal"};
        // A second reader would find the stream already used up. The order of the names above
        // decides the wording: with both "--program -" and "--task -" the message blames --task.
        const char* firstDash = nullptr;
        for (const char* name : inputs) {
            const std::string* v = args.Find(name);
            if (v && *v == "-" && firstDash)
                throw TBadArgument{std::string(name) + ": стандартный ввод уже читает " +
                                   firstDash + " -"};
            if (v && *v == "-")
                firstDash = name;
        }
        // --force goes with either of two options, which Takes cannot express, so it is checked
        // here. SetWritePolicy is given a complete policy again, hence the repeated callback.
        if (args.Has("--force")) {
            if (!args.Has("--save-task") && !args.Has("--out"))
                throw TBadArgument{"--force: работает только вместе с --save-task или --out"};
            SetWritePolicy({true, [&notices](const std::string& notice) {
                                notices += std::string(ProgramName) + ": " + notice + "\n";
                            }});
        }
        // Modes add their text to out and err, which are written at the end. The last field gives
        // progress output a direct way to the terminal and is null when standard error is not one.
        TRun r{args, In, out, err, {}, {}, {}, {}, nullptr, ErrIsTerminal ? &Err : nullptr};
        // Leaves the target untouched when the option is absent, so the defaults set below
        // survive, while given still records that nothing was typed.
        auto value = [&args](std::string_view name, std::string& to, bool* given = nullptr) {
            if (const std::string* v = args.Find(name))
                to = *v;
            if (given)
                *given = args.Has(name);
        };
        r.Values.Size = "6x6";
        r.Values.Form = "2013";
        value("--size", r.Values.Size, &r.Values.SizeGiven);
        value("--walls", r.Values.Walls, &r.Values.WallsGiven);
        value("--target", r.Values.Target, &r.Values.TargetGiven);
        value("--form", r.Values.Form, &r.Values.FormGiven);
        // Loaders run once the typed values and their Given flags are in place, so they can tell a
        // typed value from a default, and before CheckOptions, so loaded values pass the same
        // checks as typed ones.
        for (const TMode& m : ModeTable())
            if (m.Load && args.Has(m.Name))
                m.Load(r);
        r.Task.Compiled = args.Has("--compiled");
        r.Task.Json = args.Has("--json");
        if (const std::string* labels = args.Find("--labels");
            labels && !ParseLabels(*labels, r.Task.ExamLabels))
            throw TBadArgument{"--labels: " + Quoted(*labels) +
                               " — укажите exam (как подписано на картинке, A1 — левая верхняя "
                               "клетка) или address (a1 — левая нижняя)"};
        CheckOptions(args, r.Values, r.Task);
        // Read after the option values have passed their checks, and after the loaders, so these
        // lines replace any program a loader stored. HasProgram is set even for an empty file,
        // which yields no lines.
        if (const std::string* program = args.Find("--program")) {
            r.Lines = SplitLines(
                DecodeProgramText(ReadOptionFile("--program", *program, MaxProgramBytes, In)));
            r.Task.HasProgram = true;
        }
        code = RunModes(r, output);
    } catch (const TBadArgument& e) {
        // A mode may have added results before it threw; dropping them keeps standard output empty
        // for exit 64, as the help text promises.
        out.clear();
        err =
            std::string(ProgramName) + ": " + e.Message + "\nСправка: " + ProgramName + " --help\n";
        code = ExitBadArgument;
    } catch (const std::exception& e) {
        out.clear();
        err = std::string(ProgramName) + ": внутренняя ошибка: " + e.what() + "\n";
        code = ExitInternalError;
    }
    // Standard output is written and flushed first, so on a shared terminal the results stand
    // above the error message.
    Out.write(out.data(), static_cast<std::streamsize>(out.size()));
    Out.flush();
    // Notices are kept apart from err so that the handlers above, which overwrite err, do not lose
    // them; they come before the error text.
    err.insert(0, notices);
    Err.write(err.data(), static_cast<std::streamsize>(err.size()));
    Err.flush();
    return code;
}

} // namespace robot::cli
