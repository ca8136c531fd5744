#include "robot_cli.h"
#include "json_layout.h"
#include "robot_exam_cli.h"
#include "robot_explain_cli.h"
#include "robot_generate_cli.h"
#include "robot_json_strings.h"
#include "robot_trace_cli.h"
#include "task_options.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace robot::cli {

namespace {

const char* const ProgramName = "robot-solve";

const char* const HelpDescription =
    "Solves one robot task without a window: runs the robot program from every cell of the\n"
    "field, column by column from a1, and lists the cells that qualify. In the 2013 form a\n"
    "cell qualifies when the robot stops in the target cell; in the 2011 form when it comes\n"
    "back to the cell it started from.";

const char* const HelpFooter =
    R"(Arguments:
  A cell is a column letter a..i and a row digit 1..9 (a1 is the bottom-left cell), any
  letter case, inside the field. A wall is two neighbouring cells written one after the
  other (a2b2, b5b4); walls are separated by commas and/or blanks. --target is checked in
  the 2011 form too, but only the 2013 form uses it. --compiled needs the 2013 form.

Program text:
  Read as UTF-8 (a leading byte-order mark is dropped); text that is not valid UTF-8 is
  read as Windows-1251. Line ends may be CR LF, LF or CR; a line end at the very end does
  not start another line. 2013 form: robot-language text, one source line per text line.
  2011 form: one command per line, normally two letters, the side to test and then the
  move (ur = while up is free move right). At most 65536 bytes.

Plain output (every line ends with a line feed):
  exit 0  one line per qualifying cell in run order, the start address followed by the
          path (e4e5d5c5b5a5a6), then "Подходит клеток: N"
  exit 1  run-time error of the robot program: the entries found before it on stdout,
          "Ошибка: " and the message on stderr
  exit 2  syntax error: nothing on stdout; on stderr "Ошибка: " and the message, then
          "строка K" with K the 1-based number of the offending source line
  exit 64 bad argument: a message on stderr, nothing on stdout
  --compiled prints the internal command list, one entry per line (exit 0 or 2).

JSON output (--json): one object on one line followed by a line feed, keys in this order,
separators ", " and ": ", text other than ASCII written as UTF-8:
  {"form": "2013", "count": 21, "results": ["a1a2", ...], "error": null}
  on an error "count" is null, "results" holds the entries found before it and "error" is
  {"kind": "runtime", "message": "..."} or {"kind": "syntax", "message": "...", "line": K}
  With --compiled: {"compiled": ["?l|u 8", ...], "error": null}; on a syntax error
  "compiled" is null. Nothing goes to stderr except for a bad argument.

Why each cell does or does not qualify (--explain):
  Plain: one line per start cell in run order, "a1: " and what the robot does from there:
    "приходит в отмеченную клетку за 5 ходов" (2011: "возвращается в исходную клетку за
    N ходов"), "останавливается в d4", "разбивается у стены, пытаясь пойти вверх из c3",
    "зацикливается: после 4 команд повторяет цикл из 6 команд" (2013: the same cell about
    to run the same entry again), "превышает 1000 команд" (a long run that never repeats),
    "ошибка: " and the message; then "Подходит клеток: N" over the whole field, and when the
    solve run would stop at an error, "Решение в окне остановится на клетке b1: " and its
    message. With --json:
  {"form": "2013", "count": 21, "solve_error": null, "cells": [{"start": "a1",
   "label": "A6", "outcome": "qualifies", "end": "a6", "moves": 5, "entries": 32,
   "path": "a2a3a4a5a6"}, ...]}
  Cells are addresses, a1 the bottom-left cell; "label" names the start cell as the
  window's picture does, its row counted from the top (a1 is A6 on a field 6 rows high).
  "outcome" is qualifies, stops, breaks, loops, step_limit or error; "blocked" (l, r, u, d)
  follows on breaks, "cycle_start" and "cycle_length" on loops, "message" on error.
  "entries" counts the entries started (2011: the commands); on loops it is cycle_start +
  cycle_length, on step_limit 1001. "solve_error" is {"at": "b1", "message": "..."} for
  the first cell that loops, passes the step limit or fails.

What a wall changes (--what-if):
  For each cell in run order, the segment to its right (left cell first, a1b1) and then the
  one above it (upper cell first, a2a1): the count of qualifying cells with that wall
  toggled, all else equal. Plain: "a1b1 +: 16" (+ the wall added, - removed), one per line,
  then "Подходит клеток: N" as the field is. With --json:
  {"count": 21, "segments": [{"wall": "a1b1", "present": false, "count": 16,
   "solve_error": null}, ...]}
  Both exit 0 whenever the analysis ran, looping cells included, and 2 on a syntax error
  (as a solve run; with --json "count" is null and "error" the syntax error).

The walk from one cell (--trace CELL):
  Plain: one line per executed entry, its number, its source line (2011: the command's
  number) and what it did: "5: строка 4, вверх → a2", "0: строка 1, слева свободно или
  сверху свободно? да", "7: строка 6, переход к 0", "6: строка 5, конец" (where a loop or
  a test ends); a move into a wall is the last line, "вправо → стена". 2011 form: a test
  of the command's side, then a move, for every cell ("0: цикл 1, сверху свободно? да").
  Then the cell and what --explain says of it ("a1: приходит в отмеченную клетку за 5
  ходов"). A loop is told once its state repeats. With --json:
  {"start": "a1", "steps": [{"entry": 0, "kind": "test", "line": 1, "command": "слева
   свободно или сверху свободно", "cell": "a1", "result": true}, ...], "outcome": {...}}
  "kind" is move, test, jump or end; "result" is null but for tests; "cell" is where the
  robot stands after the entry; "outcome" is the cell's --explain object. Exit codes as for
  --explain (with --json a syntax error gives "outcome" null and "error").

Task files (--task, --save-task):
  One UTF-8 JSON object, extension .robot.json:
  {"format": "ege-robot-task", "version": 1, "size": "6x6", "walls": ["a2b2", ...],
   "target": "a6", "form": "2013", "program2013": ["ПОКА ...", ...],
   "program2011": ["ur", "rd", "dl", "lu"], "title": "", "question": "", "answer": null}
  Every key but "format" and "version" may be missing and takes the default for the file's
  size, as the options above do. "walls", "target" and "size" follow the rules of
  --walls, --target and --size, one wall record per entry; "program2013" holds the lines of
  the program, "program2011" four commands of two letters from lrud, "answer" the count or
  null. Other keys are kept when the task is saved again. A file that cannot be read is a bad
  argument (exit 64, the message on stderr). --save-task writes every key (through a
  temporary file, so the old file is never lost), prints nothing and exits 0 without
  solving; with --with-answer it solves and stores the count, or null when the program
  stops at an error. The answer of a --task file is kept only while the task stays the same.

Task variants (--generate N):
  Draws N distinct variants on the --size field in the --form: random walls, in the 2013
  form a target, and an exam-like program unless --program gives one for all. Every
  variant is solved; it is kept when its run completes, its count lies in --answer and it
  is not an earlier variant's field and program again (also mirrored or turned). The same
  --seed gives the same variants on every machine. With --out DIR: the task files
  variant-01.robot.json ... with "answer" filled, and answers.txt with one line per
  variant, its number and its count; nothing is printed (with --json one object:
  {"seed": 7, "tries": 40, "variants": [{"file": "...", "answer": 12}, ...], "error":
  null}). Without --out: one task object per variant and line on stdout. Exit 64 when N
  variants are not found within 1000*N tries, exit 2 for a --program that does not compile.

Examples:
  robot-solve
  robot-solve --size 4x3 --walls "a1b1, b2b3" --target d3 --program prog.txt
  robot-solve --form 2011 --program - --json < commands.txt
  robot-solve --compiled --program prog.txt
  robot-solve --explain --program prog.txt
  robot-solve --what-if --json
  robot-solve --trace a1
  robot-solve --task task.robot.json --form 2011
  robot-solve --size 4x3 --walls "a1b1" --save-task task.robot.json --with-answer)
  robot-solve --generate 12 --seed 7 --answer 5..15 --out sheet/)";

// ---------------------------------------------------------------------------------------------
// JSON

// ---------------------------------------------------------------------------------------------
// Arguments

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::string FieldName(int W, int H) {
    return SizeText(W, H);
}

std::string ReadProgramBytes(const std::string& name, std::istream& in) {
    std::string bytes;
    auto readAll = [&bytes](std::istream& s) { return ReadAtMost(s, MaxProgramBytes, bytes); };
    if (name == "-") {
        if (!readAll(in))
            throw TBadArgument{"--program: cannot read the standard input"};
    } else {
        const std::u8string u8(name.begin(), name.end());
        const std::filesystem::path path(u8);
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            throw TBadArgument{"--program: cannot read " + Quoted(name) + ": it is a folder"};
        errno = 0;
        std::ifstream file(path, std::ios::in | std::ios::binary);
        if (!file) {
            const int err = errno;
            throw TBadArgument{"--program: cannot open " + Quoted(name) +
                               (err != 0 ? ": " + std::string(std::strerror(err)) : "")};
        }
        if (!readAll(file))
            throw TBadArgument{"--program: cannot read " + Quoted(name)};
    }
    if (bytes.size() > MaxProgramBytes)
        throw TBadArgument{
            "--program: " + (name == "-" ? std::string("the standard input") : Quoted(name)) +
            " holds more than " + std::to_string(MaxProgramBytes) + " bytes"};
    return bytes;
}

// Checks what CLI11 would let pass or word poorly, and spells "--name=" with an empty value as
// "--name" "" (CLI11 takes the empty value only in the second form; --walls= means no walls).
std::vector<std::string> PrepareArguments(const std::vector<std::string>& args) {
    static const std::vector<std::string> Flags = {
        "--compiled", "--json", "--with-answer", "--explain", "--what-if", "--exam", "--translate"};
    static const std::vector<std::string> Options = {
        "--size",     "--walls", "--target", "--form",        "--program", "--task", "--save-task",
        "--generate", "--seed",  "--answer", "--walls-count", "--out",     "--trace"};
    std::vector<std::string> prepared;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        const bool flag = std::find(Flags.begin(), Flags.end(), name) != Flags.end();
        const bool option = std::find(Options.begin(), Options.end(), name) != Options.end();
        if (flag || option) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                throw TBadArgument{name + ": given more than once"};
            seen.push_back(name);
        }
        if (flag && eq != std::string::npos)
            throw TBadArgument{name + ": takes no value, but got " + Quoted(a.substr(eq + 1))};
        if (option && eq == a.size() - 1) {
            prepared.push_back(name);
            prepared.emplace_back();
            continue;
        }
        prepared.push_back(a);
        if (option && eq == std::string::npos && i + 1 < args.size()) {
            // The next argument is this option's value whatever it looks like.
            prepared.push_back(args[++i]);
        }
    }
    return prepared;
}

struct TOptions {
    int W = 6, H = 6;
    bool HasWalls = false;
    TStrings Walls;
    char16_t TargetCol = u'a';
    int TargetRow = 6;
    bool Is2013 = true;
    bool Compiled = false;
    bool Json = false;
    bool HasProgram = false;
    std::string Program;
};

// Checks every value; throws TBadArgument for the first bad one.
void CheckOptions(const std::string& size, const std::string* walls, const std::string* target,
                  const std::string& form, TOptions& o) {
    if (form == "2013")
        o.Is2013 = true;
    else if (form == "2011")
        o.Is2013 = false;
    else
        throw TBadArgument{"--form: " + Quoted(form) + " is not a program form: use 2013 or 2011"};
    if (!ParseSize(size, o.W, o.H))
        throw TBadArgument{"--size: " + Quoted(size) +
                           " is not a field size: use WxH with W and H each from 2 to 9, "
                           "for example 6x6"};
    std::string error;
    if (walls) {
        o.HasWalls = true;
        if (!ParseWalls(*walls, o.W, o.H, o.Walls, error))
            throw TBadArgument{"--walls: " + error};
    }
    o.TargetRow = o.H;
    if (target && !ParseCell(*target, o.W, o.H, o.TargetCol, o.TargetRow, error))
        throw TBadArgument{"--target: " + error};
    if (o.Compiled && !o.Is2013)
        throw TBadArgument{"--compiled: the 2011 form has no compiled command list; use it with "
                           "--form 2013"};
}

// ---------------------------------------------------------------------------------------------
// The run

// The task of the options; without --program the start-up program of the form.
TProblem ProblemOf(const TOptions& o, const TStrings& lines) {
    TProblem p{o.W, o.H, {}, o.TargetCol, o.TargetRow, o.Is2013, lines};
    if (o.HasWalls)
        p.Walls = o.Walls;
    else if (o.W == 6 && o.H == 6)
        p.Walls = DefaultWalls();
    if (!o.HasProgram)
        p.Program = o.Is2013 ? DefaultProgram2013() : TRobotEngine::Program2011(DefaultPairs2011());
    return p;
}

// Extra: keys appended to the JSON object (those of --exam).
int Solve(const TOptions& o, const TStrings& lines, std::string& out, std::string& err,
          const Json* Extra = nullptr) {
    TRobotEngine engine;
    const TProblem problem = ProblemOf(o, lines);

    Json result = Json::object();
    result["form"] = o.Is2013 ? "2013" : "2011";
    int code = ExitCompleted;
    Json error = nullptr;
    int count = 0;
    try {
        count = SolveProblem(engine, problem);
    } catch (const ESyntaxError& e) {
        code = ExitSyntaxError;
        const int line = engine.SourceLine() + 1;
        error = SyntaxErrorJson(e.Message(), line);
        if (!o.Json)
            err += "Ошибка: " + ToUtf8(e.Message()) + "\nстрока " + std::to_string(line) + "\n";
    } catch (const EInOutError& e) {
        code = ExitRuntimeError;
        error = Json::object();
        error["kind"] = "runtime";
        error["message"] = ToUtf8(e.Message());
        if (!o.Json)
            err += "Ошибка: " + ToUtf8(e.Message()) + "\n";
    }
    if (code == ExitSyntaxError)
        engine.Results.clear(); // nothing has run
    if (o.Json) {
        result["count"] = code == ExitCompleted ? Json(count) : Json(nullptr);
        result["results"] = JsonStrings(engine.Results);
        result["error"] = error;
        if (Extra)
            for (const auto& [key, value] : Extra->items())
                result[key] = value;
        WriteJson(result, out);
        out += '\n';
    } else {
        for (const auto& r : engine.Results)
            out += ToUtf8(r) + "\n";
        if (code == ExitCompleted)
            out += "Подходит клеток: " + std::to_string(count) + "\n";
    }
    return code;
}

int Compile(const TOptions& o, const TStrings& lines, std::string& out, std::string& err) {
    TCompiler compiler;
    TStrings compiled;
    const TStrings& source = o.HasProgram ? lines : DefaultProgram2013();
    Json result = Json::object();
    try {
        compiler.CompileProgram(source, compiled);
    } catch (const ESyntaxError& e) {
        const int line = compiler.SourceLine + 1;
        if (o.Json) {
            result["compiled"] = nullptr;
            result["error"] = SyntaxErrorJson(e.Message(), line);
            WriteJson(result, out);
            out += '\n';
        } else {
            err += "Ошибка: " + ToUtf8(e.Message()) + "\nстрока " + std::to_string(line) + "\n";
        }
        return ExitSyntaxError;
    }
    if (o.Json) {
        result["compiled"] = JsonStrings(compiled);
        result["error"] = nullptr;
        WriteJson(result, out);
        out += '\n';
    } else {
        for (const auto& entry : compiled)
            out += ToUtf8(entry) + "\n";
    }
    return ExitCompleted;
}

} // namespace

// ---------------------------------------------------------------------------------------------

Text DecodeProgramText(std::string_view Bytes) {
    bool ok = true;
    Text s = FromUtf8(Bytes, &ok);
    if (!ok)
        return FromCp1251(Bytes);
    if (!s.empty() && s[0] == u'\xFEFF')
        s.erase(0, 1);
    return s;
}

TStrings SplitLines(std::u16string_view S) {
    TStrings lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] != u'\r' && S[i] != u'\n')
            continue;
        lines.emplace_back(S.substr(start, i - start));
        if (S[i] == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < S.size())
        lines.emplace_back(S.substr(start));
    return lines;
}

bool ParseCell(std::string_view S, int W, int H, char16_t& Col, int& Row, std::string& Error) {
    switch (CheckCell(S, W, H, Col, Row)) {
    case TCellFault::cfNone:
        return true;
    case TCellFault::cfMalformed:
        Error = Quoted(S) + " is not a cell address: use a column letter a..i and a row digit "
                            "1..9, for example a6";
        return false;
    case TCellFault::cfOutside:
        Error = "cell " + Quoted(S) + " is outside the " + FieldName(W, H) + " field";
        return false;
    }
    return false;
}

bool ParseWalls(std::string_view S, int W, int H, TStrings& Walls, std::string& Error) {
    Walls.clear();
    for (const std::string_view record : SplitWallList(S)) {
        const TWallFault fault = CheckWall(record, W, H);
        switch (fault) {
        case TWallFault::wfNone:
            break;
        case TWallFault::wfMalformed:
            Error = Quoted(record) + " is not a wall record: use two cell addresses of "
                                     "neighbouring cells, for example a2b2";
            return false;
        case TWallFault::wfFirstOutside:
        case TWallFault::wfSecondOutside:
            Error = "wall " + Quoted(record) + ": cell " +
                    Quoted(record.substr(fault == TWallFault::wfFirstOutside ? 0 : 2, 2)) +
                    " is outside the " + FieldName(W, H) + " field";
            return false;
        case TWallFault::wfNotNeighbours:
            Error = "wall " + Quoted(record) + ": " + Quoted(record.substr(0, 2)) + " and " +
                    Quoted(record.substr(2, 2)) + " are not neighbouring cells";
            return false;
        }
        Walls.push_back(FromUtf8(record));
    }
    return true;
}

int RunRobotSolve(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out,
                  std::ostream& Err) {
    std::string out, err;
    int code = ExitCompleted;
    try {
        CLI::App app{HelpDescription, ProgramName};
        app.set_help_flag("-h,--help", "Print this help and exit 0");
        std::string size = "6x6", walls, target, form = "2013";
        TOptions o;
        auto* sizeOpt =
            app.add_option("--size", size, "Field width and height, each 2..9 (default 6x6)")
                ->type_name("WxH");
        auto* wallsOpt = app.add_option("--walls", walls,
                                        "Walls such as \"a2b2, b5b4\"; \"\" for none (default: the "
                                        "start-up walls on 6x6, none otherwise)")
                             ->type_name("LIST");
        auto* targetOpt = app.add_option("--target", target,
                                         "Target cell of the 2013 form (default: a and the height)")
                              ->type_name("CELL");
        auto* formOpt = app.add_option("--form", form, "Program form: 2013 or 2011 (default 2013)")
                            ->type_name("FORM");
        auto* programOpt =
            app.add_option("--program", o.Program,
                           "Program file, - for standard input (default: the start-up "
                           "program)")
                ->type_name("FILE");
        app.add_flag("--compiled", o.Compiled,
                     "Print the compiled 2013 program instead of running it");
        app.add_flag("--json", o.Json, "Print one JSON object instead of plain text");
        bool explain = false, whatIf = false;
        app.add_flag("--explain", explain,
                     "Instead of the qualifying cells, say for every start cell what the robot "
                     "does");
        app.add_flag("--what-if", whatIf,
                     "Instead of the qualifying cells, the count with each interior wall "
                     "toggled");
        std::string traceCell;
        auto* traceOpt = app.add_option("--trace", traceCell,
                                        "Instead of the qualifying cells, the robot's walk from "
                                        "this start cell, entry by entry")
                             ->type_name("CELL");
        std::string taskFile, saveFile;
        bool withAnswer = false;
        auto* taskOpt = app.add_option("--task", taskFile,
                                       "Task file (.robot.json) to read; the options above "
                                       "given as well override its values")
                            ->type_name("FILE");
        auto* saveOpt = app.add_option("--save-task", saveFile,
                                       "Write the task to a task file instead of solving it")
                            ->type_name("FILE");
        app.add_flag("--with-answer", withAnswer,
                     "With --save-task: solve the task and store its count as the answer");
        std::string generate, seed, answer, wallsCount, outDir;
        auto* generateOpt =
            app.add_option("--generate", generate,
                           "Make N distinct task variants with their answers instead of solving")
                ->type_name("N");
        auto* seedOpt =
            app.add_option("--seed", seed, "--generate: the seed of the draws (default 1)")
                ->type_name("S");
        auto* answerOpt = app.add_option("--answer", answer,
                                         "--generate: the range of every variant's count "
                                         "(default 1..W*H-1)")
                              ->type_name("A..B");
        auto* wallsCountOpt = app.add_option("--walls-count", wallsCount,
                                             "--generate: walls per variant (default 6..12)")
                                  ->type_name("A..B");
        auto* outOpt = app.add_option("--out", outDir,
                                      "--generate: folder for the task files and answers.txt "
                                      "(made if missing; default: JSON lines on stdout)")
                           ->type_name("DIR");
        bool exam = false, translate = false;
        app.add_flag("--exam", exam,
                     "The --program file is the task as the exam prints it: translate, then solve");
        app.add_flag("--translate", translate,
                     "With --exam: print the translation instead of solving");
        std::string footer = HelpFooter;
        footer.insert(footer.find("Examples:"), std::string(ExamHelp) + "\n");
        app.footer(footer);

        std::vector<std::string> reversed = PrepareArguments(Args);
        std::reverse(reversed.begin(), reversed.end()); // CLI11 takes the last one first
        try {
            app.parse(reversed);
        } catch (const CLI::Success&) {
            out = app.help();
            Out.write(out.data(), static_cast<std::streamsize>(out.size()));
            Out.flush();
            return ExitCompleted;
        } catch (const CLI::ParseError& e) {
            throw TBadArgument{e.what()};
        }
        CheckTaskFlags(saveOpt->count() > 0, withAnswer, o.Compiled, o.Json);
        CheckExplainFlags(explain, whatIf, o.Compiled, saveOpt->count() > 0,
                          generateOpt->count() > 0);
        const bool trace = traceOpt->count() > 0;
        CheckTraceFlags(trace, explain, whatIf, o.Compiled, saveOpt->count() > 0,
                        generateOpt->count() > 0);
        CheckExamFlags(exam, translate, programOpt->count() > 0, o.Compiled,
                       saveOpt->count() > 0       ? "--save-task"
                       : generateOpt->count() > 0 ? "--generate"
                                                  : "");
        TTaskOptionValues v{size,
                            walls,
                            target,
                            form,
                            sizeOpt->count() > 0,
                            wallsOpt->count() > 0,
                            targetOpt->count() > 0,
                            formOpt->count() > 0};
        TTaskSource source;
        if (taskOpt->count() > 0) {
            source = ReadTaskOption(taskFile);
            TakeTaskValues(source, v);
        }
        CheckOptions(v.Size, v.WallsGiven ? &v.Walls : nullptr, v.TargetGiven ? &v.Target : nullptr,
                     v.Form, o);
        char16_t traceCol = u'a';
        int traceRow = 1;
        if (trace) {
            std::string error;
            if (!ParseCell(traceCell, o.W, o.H, traceCol, traceRow, error))
                throw TBadArgument{"--trace: " + error};
        }
        o.HasProgram = programOpt->count() > 0;
        TStrings lines;
        if (o.HasProgram)
            lines = SplitLines(DecodeProgramText(ReadProgramBytes(o.Program, In)));
        auto given = [](CLI::Option* opt, const std::string& value) {
            return opt->count() > 0 ? &value : nullptr;
        };
        if (generateOpt->count() + seedOpt->count() + answerOpt->count() + wallsCountOpt->count() +
                outOpt->count() >
            0) {
            TGenerateRequest r;
            r.Count = given(generateOpt, generate);
            r.Seed = given(seedOpt, seed);
            r.Answer = given(answerOpt, answer);
            r.WallsCount = given(wallsCountOpt, wallsCount);
            r.OutDir = given(outOpt, outDir);
            r.W = o.W;
            r.H = o.H;
            r.Is2013 = o.Is2013;
            r.HasProgram = o.HasProgram;
            r.Program = lines;
            r.Json = o.Json;
            r.Conflicting = taskOpt->count() > 0     ? "--task"
                            : saveOpt->count() > 0   ? "--save-task"
                            : o.HasWalls             ? "--walls"
                            : targetOpt->count() > 0 ? "--target"
                            : o.Compiled             ? "--compiled"
                                                     : "";
            code = RunGenerate(r, out, err);
        } else if (saveOpt->count() > 0) {
            SaveTaskOption(saveFile,
                           TaskToSave(source, o.W, o.H, o.HasWalls ? &o.Walls : nullptr,
                                      o.TargetCol, o.TargetRow, o.Is2013,
                                      o.HasProgram ? &lines : nullptr),
                           withAnswer);
            code = ExitCompleted;
        } else if (exam) {
            const TExamRequest r{o.W,         o.H,           o.Is2013,  v.FormGiven, o.TargetCol,
                                 o.TargetRow, v.TargetGiven, translate, o.Json};
            code = RunExam(r, lines, out, err, [&](const TExamSolve& s) {
                o.Is2013 = s.Is2013;
                o.TargetCol = s.TargetCol;
                o.TargetRow = s.TargetRow;
                if (explain || whatIf || trace) {
                    TRobotEngine engine;
                    const TProblem problem = ProblemOf(o, s.Lines);
                    SetUpEngine(engine, problem);
                    return trace ? RunTrace(engine, o.W, o.H, problem.Program, traceCol, traceRow,
                                            o.Json, out, err)
                                 : RunExplain(engine, o.W, o.H, problem.Program, whatIf, o.Json,
                                              out, err);
                }
                return o.Compiled ? Compile(o, s.Lines, out, err)
                                  : Solve(o, s.Lines, out, err, &s.Extra);
            });
        } else {
            if (!o.HasProgram && source.Given) {
                lines = TaskProgramLines(source, o.Is2013);
                o.HasProgram = true;
            }
            if (explain || whatIf || trace) {
                TRobotEngine engine;
                const TProblem problem = ProblemOf(o, lines);
                SetUpEngine(engine, problem);
                code =
                    trace ? RunTrace(engine, o.W, o.H, problem.Program, traceCol, traceRow, o.Json,
                                     out, err)
                          : RunExplain(engine, o.W, o.H, problem.Program, whatIf, o.Json, out, err);
            } else {
                code = o.Compiled ? Compile(o, lines, out, err) : Solve(o, lines, out, err);
            }
        }
    } catch (const TBadArgument& e) {
        out.clear();
        err = std::string(ProgramName) + ": " + e.Message + "\nRun " + ProgramName +
              " --help for the usage.\n";
        code = ExitBadArgument;
    } catch (const std::exception& e) {
        out.clear();
        err = std::string(ProgramName) + ": internal error: " + e.what() + "\n";
        code = ExitInternalError;
    }
    Out.write(out.data(), static_cast<std::streamsize>(out.size()));
    Out.flush();
    Err.write(err.data(), static_cast<std::streamsize>(err.size()));
    Err.flush();
    return code;
}

} // namespace robot::cli
