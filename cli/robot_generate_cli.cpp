/*
 * Makes a set of task variants and prints them or writes them to a folder. RunGenerate checks the
 * options, then runs the search, turns the variants into tasks and delivers them; too few variants
 * end the run before any task is delivered. TProgressLine reports first on the search and then on
 * the file writing, and it is destroyed before results go to Out. For a folder, the variants and
 * answers.txt pass through one WriteFileSet call, so the set succeeds or fails as a whole.
 */
#include "robot_generate_cli.h"

#include "json_layout.h"
#include "robot_cli.h"
#include "robot_exam_print.h"
#include "robot_generate.h"
#include "robot_sheet_layout.h"
#include "robot_task_rules.h"
#include "robot_taskfile.h"
#include "run_report.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

namespace robot::cli {

namespace {

// Most variants one run makes: file numbers stay short and the tries bounded.
constexpr int MaxVariants = 999;

TRange RangeOption(const char* name, const std::string& value, int max, const std::string& what) {
    int lo = 0, hi = 0;
    if (!ParseRange(value, lo, hi))
        throw TBadArgument{std::string(name) + ": " + Quoted(value) +
                           " — не диапазон: укажите A..B, целые числа A <= B, например 5..15"};
    // Testing hi is enough, since ParseRange accepts only lo <= hi. On a 6x6 field --answer has
    // the maximum 36, so 30..40 is refused.
    if (hi > max)
        throw TBadArgument{std::string(name) + ": " + Quoted(value) + " больше " +
                           std::to_string(max) + " — " + what};
    return {lo, hi};
}

// Pads to the width of count, at least two digits, so that names sort in number order: 3 of 12
// gives "03", 7 of 100 gives "007". The min keeps the unsigned subtraction from wrapping when k
// has more digits than the width.
std::string Numbered(int k, int count) {
    std::string digits = std::to_string(k);
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

// "variant-" followed by digits and ".robot.json": a file this command writes.
bool IsVariantFileName(const std::string& name) {
    const std::string head = "variant-", tail = TaskFileExtension;
    // The name must be longer than both ends together, which leaves at least one character for the
    // number. Any count of digits passes, so a run that numbers with two digits still recognises
    // variant-007.
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    for (std::size_t i = head.size(); i < name.size() - tail.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

} // namespace

// FStart calls FNow and FLast copies FStart. Members are initialised in the order the class
// declares them, so FNow must be declared before FStart, and FStart before FLast.
TProgressLine::TProgressLine(std::ostream& To, int Count, std::function<TClock::time_point()> Now)
    : FTo(To), FCount(Count), FNow(std::move(Now)), FStart(FNow()), FLast(FStart) {}

void TProgressLine::Tell(int Found, long long Tries) {
    Show("Найдено вариантов: " + std::to_string(Found) + " из " + std::to_string(FCount) +
         ", попыток: " + std::to_string(Tries));
}

void TProgressLine::Written(std::size_t Files, std::size_t Of) {
    Show("Записано файлов: " + std::to_string(Files) + " из " + std::to_string(Of));
}

void TProgressLine::Show(const std::string& Line) {
    const TClock::time_point now = FNow();
    // Nothing is drawn in the first second, so a quick run shows no progress at all. FWidth is 0
    // while the line is empty, and then the 100 ms pause does not apply. A line that comes too
    // early is dropped, not kept for later.
    if (now - FStart < std::chrono::seconds(1) ||
        (FWidth > 0 && now - FLast < std::chrono::milliseconds(100)))
        return;
    FLast = now;
    // The width is counted in UTF-16 units. A Cyrillic letter takes two bytes in UTF-8, so
    // counting bytes would pad far too much.
    const Text line = FromUtf8(Line);
    // Blanks over what a longer line before left.
    const Text pad(FWidth > line.size() ? FWidth - line.size() : 0, u' ');
    FTo << '\r' << ToUtf8(line + pad) << std::flush;
    FWidth = std::max(FWidth, line.size());
}

void TProgressLine::Clear() {
    // Does nothing when no line is on show, so calling it twice is harmless. Setting FWidth back
    // to 0 also lets the next Show draw without the pause.
    if (FWidth == 0)
        return;
    FTo << '\r' << std::string(FWidth, ' ') << '\r' << std::flush;
    FWidth = 0;
}

bool ParseRange(std::string_view S, int& Min, int& Max) {
    const auto dots = S.find("..");
    long long lo = 0, hi = 0;
    // "5..15" splits into 5 and 15. Without dots the first part is the whole text and the second
    // repeats it, so "7" means 7..7; npos + 2 would wrap round to 1, which is why that case is
    // tested.
    const std::string_view a = S.substr(0, dots);
    const std::string_view b = dots == std::string_view::npos ? a : S.substr(dots + 2);
    // The limit of 1000000 keeps both ends within int. Min and Max are written only on success, so
    // a refused range such as 15..5 leaves the caller's values alone.
    if (!ParseWholeNumber(a, 1000000, lo) || !ParseWholeNumber(b, 1000000, hi) || lo > hi)
        return false;
    Min = static_cast<int>(lo);
    Max = static_cast<int>(hi);
    return true;
}

int RunGenerate(const TGenerateRequest& R, std::string& Out, std::string& Err) {
    TGenerateOptions o;
    long long n = 0;
    // Count must not be null. Seed, Answer and WallsCount may be, and then take their defaults.
    if (!ParseWholeNumber(*R.Count, MaxVariants, n) || n < 1)
        throw TBadArgument{"--generate: " + Quoted(*R.Count) +
                           " — не число вариантов: укажите целое число от 1 до " +
                           std::to_string(MaxVariants)};
    o.Count = static_cast<int>(n);
    long long seed = 1;
    // The limit is the largest 32-bit value, so the cast below loses nothing. Without --seed the
    // seed is 1.
    if (R.Seed && !ParseWholeNumber(*R.Seed, 0xFFFFFFFFLL, seed))
        throw TBadArgument{"--seed: " + Quoted(*R.Seed) +
                           " — не начальное число: укажите целое число от 0 до 4294967295"};
    o.Seed = static_cast<std::uint32_t>(seed);
    o.W = R.W;
    o.H = R.H;
    o.Is2013 = R.Is2013;
    const int cells = o.W * o.H, sides = InnerSides(o.W, o.H);
    const std::string field = "поля " + SizeText(o.W, o.H);
    o.Answer = R.Answer ? RangeOption("--answer", *R.Answer, cells, "числа клеток " + field)
                        : DefaultAnswerRange(o.W, o.H);
    o.WallsCount = R.WallsCount ? RangeOption("--walls-count", *R.WallsCount, sides,
                                              "числа внутренних сторон клеток " + field)
                                : DefaultWallsCountRange(o.W, o.H);
    o.HasProgram = R.HasProgram;
    o.Program = R.Program;
    if (R.HasProgram && !R.Is2013) {
        TPairs2011 pairs;
        if (!Pairs2011FromLines(R.Program, pairs))
            throw TBadArgument{"--program: задание формы 2011 содержит ровно четыре команды "
                               "по две буквы из lrud, по одной в строке"};
    }

    if (R.HasProgram && R.Is2013) {
        // Compiled only to find a syntax error before the search starts; the result is dropped.
        // The error goes to Err in plain form whatever R.Json says, and Out stays untouched.
        TCompiler compiler;
        TStrings compiled;
        try {
            compiler.CompileProgram(R.Program, compiled);
        } catch (const ESyntaxError& e) {
            std::string unused;
            return ReportProgramError(SyntaxError(e), false, Json(), unused, Err);
        }
    }
    if (R.HasProgram) {
        // Where the program cannot stand beside its field in half a page, the worksheet of the
        // set gives every variant a page of its own: said now, before the set is made.
        const TStrings exam = R.Is2013 ? ExamProgram2013(R.Program) : ExamProgram2011(R.Program);
        // The worse case is tested first, so at most one of the two messages appears. Neither
        // stops the run.
        if (!sheet::FitsAlone(exam, o.W, o.H))
            Err += "robot-solve: --program: программа не помещается на страницу с полем " +
                   SizeText(o.W, o.H) +
                   " даже одна; лист заданий (ege-robot --sheet) из этих вариантов не "
                   "напечатать\n";
        else if (!sheet::FitsTwoUp(exam, o.W, o.H))
            Err += "robot-solve: --program: программа не помещается рядом с полем " +
                   SizeText(o.W, o.H) +
                   " в половине страницы; на листе заданий (ege-robot --sheet) каждый вариант "
                   "займёт целую страницу\n";
    }
    std::optional<TProgressLine> progress;
    if (R.Progress) {
        progress.emplace(*R.Progress, o.Count);
        // The callback refers to the optional itself, so progress must stay filled until the
        // search is over.
        o.OnProgress = [&progress](int found, long long tries) { progress->Tell(found, tries); };
    }
    const TGenerateResult g = GenerateVariants(o);
    // Variants already found are given up here: a shorter set is neither printed nor written.
    if (static_cast<int>(g.Variants.size()) < o.Count) {
        // The search ends when the tries are used up, or earlier when every value of the
        // range is out of reach: the message says which.
        const long long limit =
            static_cast<long long>(TriesPerVariant) * o.Count +
            static_cast<long long>(TriesPerAnswer) * (o.Answer.Max - o.Answer.Min + 1);
        // The limit counts both ends of the range: 10 variants with --answer 5..15 allow 10 *
        // TriesPerVariant + 11 * TriesPerAnswer tries.
        const std::string why =
            g.Tries >= limit
                ? " за " + std::to_string(g.Tries) + " попыток (" +
                      std::to_string(TriesPerVariant) + " на вариант и " +
                      std::to_string(TriesPerAnswer) + " на каждое значение --answer)"
                : ": остальные ответы из --answer на этом поле не получаются (попыток: " +
                      std::to_string(g.Tries) + ")";
        throw TBadArgument{"--generate: найдено только " + std::to_string(g.Variants.size()) +
                           " из " + std::to_string(o.Count) + " различных вариантов" + why +
                           "; расширьте --answer или --walls-count или возьмите другую "
                           "программу"};
    }

    std::vector<TTask> tasks;
    for (const TVariant& v : g.Variants)
        tasks.push_back(TaskOfVariant(v, o));
    if (!R.OutDir) {
        progress.reset();
        for (const TTask& t : tasks) {
            // WriteTask returns text; parsing it back lets WriteJson lay it out. The objects
            // follow one another with no array around them, with or without --json.
            WriteJson(Json::parse(WriteTask(t)), Out);
            Out += '\n';
        }
        return ExitCompleted;
    }

    const std::filesystem::path dir = PathFromUtf8(*R.OutDir);
    std::vector<std::string> names;
    for (int k = 1; k <= o.Count; ++k)
        names.push_back("variant-" + Numbered(k, o.Count) + TaskFileExtension);
    // Variant files of an earlier, longer run would join this one in "variant-*" and on the
    // worksheet made from the folder: refuse before anything is written.
    std::error_code ec;
    RemoveStaleSetTemporaries(dir);
    // With ec, a folder that cannot be opened gives an end iterator instead of an exception, and
    // the loop body is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = PathToUtf8(entry.path().filename());
        // Only numbers outside this run's list are refused: with 5 variants variant-07 stops the
        // run, while variant-03 does not.
        if (IsVariantFileName(name) && std::find(names.begin(), names.end(), name) == names.end())
            throw TBadArgument{"--out: в " + Quoted(*R.OutDir) + " уже есть " + Quoted(name) +
                               " другого набора, он смешался бы с этими вариантами: выберите "
                               "пустую папку или удалите старые файлы вариантов"};
    }
    // The variants and answers.txt as one set: all of them in place, or the folder as it was.
    std::vector<std::pair<std::string, std::string>> set;
    std::string answers;
    Json files = Json::array();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // The index ties the file name, the task and the line of answers.txt together, so tasks
        // and names must keep the same order. Answer is dereferenced without a test, which relies
        // on TaskOfVariant setting it.
        set.emplace_back(names[i], WriteTask(tasks[i]));
        answers += std::to_string(i + 1) + " " + std::to_string(*tasks[i].Answer) + "\n";
        Json f = Json::object();
        f["file"] = PathToUtf8(dir / PathFromUtf8(names[i]));
        f["answer"] = *tasks[i].Answer;
        files.push_back(f);
    }
    set.emplace_back("answers.txt", answers);
    std::string why;
    std::function<void(std::size_t)> written;
    // The total includes answers.txt, so 10 variants count up to 11. Without progress the function
    // stays empty. The lambda refers to progress and set, so both must last until WriteFileSet
    // returns.
    if (progress)
        written = [&](std::size_t k) { progress->Written(k, set.size()); };
    const bool done = WriteFileSet(dir, set, why, written);
    progress.reset();
    if (!done)
        throw TBadArgument{
            "--out: не удаётся записать варианты в " + Quoted(*R.OutDir) + ": " + why +
            (std::filesystem::is_directory(dir, ec) ? "; папка осталась как была" : "")};
    // Without --json a successful run into a folder adds nothing to Out.
    if (R.Json) {
        Json result = Json::object();
        result["seed"] = o.Seed;
        result["tries"] = g.Tries;
        result["variants"] = files;
        result["error"] = nullptr;
        WriteJson(result, Out);
        Out += '\n';
    }
    return ExitCompleted;
}

} // namespace robot::cli
