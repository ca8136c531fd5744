/*
 * Reads a field from a picture and feeds it into the run's option values, or just prints it.
 * LoadFieldImage has to come first: it fills in the size, walls and target that were not given and
 * stores the whole reading in R.Extra under "field_image". RunFieldImage renames the cells there
 * if labels are wanted, then either prints the reading and stops, or reports the doubts and goes
 * on to Next. That JSON reading is what the two steps share, so the plain text is made from it as
 * well.
 */
#include "robot_field_image_cli.h"

#include "robot_image_decode.h"
#include "robot_task_rules.h"
#include "robot_taskfile.h"

namespace robot::cli {

const char* const FieldImageHelp =
    R"(Поле с картинки (--field-image):
  --field-image FILE читает поле с картинки PNG, JPEG или WebP (снимок экрана, скан, фото
  страницы; - для стандартного ввода; BMP не читается — сохраните картинку как PNG): рамку
  поля (чёрную, серую или цветную, на светлой или тёмной странице, повёрнутую или снятую
  под углом — картинка сначала выпрямляется), сетку из сплошных или пунктирных линий, число
  столбцов и строк (от 2 до 9), каждую внутреннюю стенку (отрезок по стороне клетки заметно
  толще линий сетки) и цель (закрашенная клетка, круг или точка в клетке; нарисованный в
  клетке робот — не цель). Подписи, текст страницы и поля вокруг рамки не читаются. Без
  --program, --exam, --task и другого режима выводит прочитанное строками, которые можно
  вставить в командную строку:
    --size 6x6
    --walls "a2b2, a3b3"
    --target c6
  (без цели на картинке — строка "# цели на картинке нет"), затем каждое сомнение строкой
  "# сомнение: стенка c3d3: ..." и каждую заметку строкой "# заметка: ...". Сомнение —
  место, которое картинка не решает: отрезок между тонким и толстым, бледная или вторая
  отмеченная клетка, линия сетки не на своём месте, рамка видна не вся, все стороны толсты,
  как рамка, на картинке несколько полей. --field K читает K-е поле картинки (1 — самое
  большое; без --field читается оно, с сомнением о других). С --json: {"size": "6x6",
  "walls": ["a2b2", ...], "target": "c6" или null, "uncertain": [{"what": "wall", "where":
  "c3d3", "why": "..."}, ...]} и ещё "fields": N, когда полей на картинке несколько, и
  "notes": [...], когда есть заметки; "what" — wall, target, grid или field. Сомнительная
  стенка или цель входит в прочитанное так, как она скорее выглядит. Код 0, когда поле
  прочитано (с сомнениями или без), 64, когда файл не читается или поля на картинке нет. С --program, --exam или --task задание решается на
  поле с картинки; --size, --walls и --target, данные вместе с ней, заменяют прочитанное.
  Сомнения и заметки тогда идут на стандартный вывод ошибок ("robot-solve: --field-image:
  сомнение: ..."), а с --json при решении — в ключ "field_image" объекта решения.
  Пример: robot-solve --field-image f.png --field 2 --exam --program task.txt
)";

namespace {

// The word before a doubt's place; none for a field's doubt, whose place names it ("поле 1 из
// 2", "рамка поля").
std::string DoubtWord(const std::string& what) {
    // Any other kind gets the word for the grid, so a new kind of doubt needs a branch of its own
    // here.
    return what == "wall"     ? "стенка "
           : what == "target" ? "цель "
           : what == "field"  ? ""
                              : "сетка ";
}

// Takes the JSON form of a doubt because RunFieldImage may already have changed its place to a
// picture label there. A doubt about a wall at c3d3 starts with "сомнение: стенка c3d3: ".
std::string DoubtLine(const Json& doubt) {
    return "сомнение: " + DoubtWord(doubt["what"].get<std::string>()) +
           doubt["where"].get<std::string>() + ": " + doubt["why"].get<std::string>();
}

// Cells go in as the reader named them; RunFieldImage does the renaming later. "walls" and
// "uncertain" are present even when empty, and "target" is null when the picture has no mark.
Json ReadingJson(const fieldimage::TFieldReading& f) {
    Json j = Json::object();
    j["size"] = SizeText(f.W, f.H);
    j["walls"] = Json::array();
    for (const std::string& w : f.Walls)
        j["walls"].push_back(w);
    j["target"] = f.Target.empty() ? Json(nullptr) : Json(f.Target);
    // The count of fields and the notes only when the picture has more than one or any.
    if (f.Fields.size() > 1)
        j["fields"] = static_cast<int>(f.Fields.size());
    if (!f.Notes.empty()) {
        j["notes"] = Json::array();
        for (const std::string& n : f.Notes)
            j["notes"].push_back(n);
    }
    j["uncertain"] = Json::array();
    for (const fieldimage::TDoubt& d : f.Doubts) {
        Json u = Json::object();
        u["what"] = fieldimage::DoubtKindName(d.What);
        u["where"] = d.Where;
        u["why"] = d.Why;
        j["uncertain"].push_back(u);
    }
    return j;
}

// Only reading: none of the options that make a task to solve, and no output mode.
bool OnlyReading(const TArguments& args) {
    if (args.Has("--program") || args.Has("--exam") || args.Has("--task"))
        return false;
    // Input modes and nameless entries do not count. A named mode that is left and was given asks
    // for an output of its own, so the picture is not merely being read.
    for (const TMode& m : ModeTable())
        if (!m.Input && !m.Name.empty() && args.Has(m.Name))
            return false;
    return true;
}

} // namespace

void LoadFieldImage(TRun& R) {
    // Find is dereferenced without a test, so this function may run only when --field-image was
    // given.
    const std::string& name = *R.Args.Find("--field-image");
    // Standard input can be consumed only once, so the picture and the program cannot both come
    // from it.
    if (name == "-") {
        const std::string* program = R.Args.Find("--program");
        if (program && *program == "-")
            throw TBadArgument{"--field-image: стандартный ввод уже читает --program -"};
    }
    fieldimage::TReadOptions options;
    if (const std::string* field = R.Args.Find("--field")) {
        long long k = 0;
        // Zero is refused here and the parser's limit is 99, so the value fits an int. Without
        // --field the default of TReadOptions stays.
        if (!ParseWholeNumber(*field, 99, k) || k < 1)
            throw TBadArgument{"--field: " + Quoted(*field) +
                               " — не номер поля: укажите целое число от 1 (1 — самое большое "
                               "поле на картинке)"};
        options.Field = static_cast<int>(k);
    }
    const fieldimage::TFieldReading f = fieldimage::ReadFieldImage(
        ReadOptionFile("--field-image", name, MaxFieldImageBytes, R.In), options);
    // A picture without a field ends the run with the reader's own reason, before R.Values is
    // touched.
    if (!f.Found)
        throw TBadArgument{"--field-image: " + (name == "-" ? "стандартный ввод" : Quoted(name)) +
                           ": " + f.Error};
    TTaskOptionValues& v = R.Values;
    int W = f.W, H = f.H;
    // W and H end up as the size the task will have: --size when it was given and can be parsed,
    // else the picture's. The picture's walls and target are checked against it below, so a 6x6
    // picture with a target in column f is refused under --size 5x5, not silently cut down.
    if (!v.SizeGiven) {
        v.Size = SizeText(f.W, f.H);
        v.SizeGiven = true;
    } else if (!ParseSize(v.Size, W, H)) {
        W = f.W; // --size itself is refused when the values are checked
        H = f.H;
    }
    const std::string fit = " с картинки не помещается в поле --size " + v.Size;
    if (!v.WallsGiven) {
        // Builds the text that --walls would hold, such as "a2b2, a3b3". A picture with no inner
        // walls gives an empty text with WallsGiven set, which says that the field has no walls,
        // not that they were left out.
        std::string walls;
        for (const std::string& w : f.Walls) {
            if (CheckWall(w, W, H) != TWallFault::wfNone)
                throw TBadArgument{"--field-image: стенка " + w + fit};
            walls += (walls.empty() ? "" : ", ") + w;
        }
        v.Walls = walls;
        v.WallsGiven = true;
    }
    // A picture without a mark leaves Target and TargetGiven as they were. CheckCell needs col and
    // row for its results, but only its verdict is used.
    if (!v.TargetGiven && !f.Target.empty()) {
        char16_t col = u'a';
        int row = 1;
        if (CheckCell(f.Target, W, H, col, row) != TCellFault::cfNone)
            throw TBadArgument{"--field-image: цель " + f.Target + fit};
        v.Target = f.Target;
        v.TargetGiven = true;
    }
    // This is what the picture shows, including values that --size, --walls or --target have
    // replaced for the task.
    R.Extra["field_image"] = ReadingJson(f);
}

int RunFieldImage(TRun& R, const TNext& Next) {
    if (R.Task.ExamLabels) {
        // The walls, the target and the doubts' places as the picture labels them.
        Json& r = R.Extra["field_image"];
        // r refers into R.Extra, so the new names also reach the object of the solve run. The
        // "why" texts and the notes keep the reader's wording.
        for (Json& w : r["walls"])
            w = R.Task.Cells(w.get<std::string>());
        if (!r["target"].is_null())
            r["target"] = R.Task.Cells(r["target"].get<std::string>());
        for (Json& d : r["uncertain"])
            d["where"] = R.Task.Cells(d["where"].get<std::string>());
    }
    // A copy, because the key may be erased from R.Extra below while the doubts still have to be
    // printed. It must be taken after the renaming above, or the output would show the old names.
    const Json reading = R.Extra["field_image"];
    if (OnlyReading(R.Args)) {
        // Checked before either form of output, so a refused option leaves Out without a partial
        // reading.
        for (const char* option : {"--size", "--walls", "--target", "--form"})
            if (R.Args.Has(option))
                throw TBadArgument{std::string("--field-image: без --program, --exam и --task "
                                               "картинка только читается, ") +
                                   option + " ей ни к чему"};
        if (R.Task.Json) {
            WriteJson(reading, R.Out);
            R.Out += '\n';
            return ExitCompleted;
        }
        R.Out += "--size " + reading["size"].get<std::string>() + "\n";
        std::string walls;
        for (const Json& w : reading["walls"])
            walls += (walls.empty() ? "" : ", ") + w.get<std::string>();
        // The quotes keep the list with its commas and spaces one argument when the line is pasted
        // into a shell, which also ignores the lines starting with "#".
        R.Out += "--walls \"" + walls + "\"\n";
        R.Out += reading["target"].is_null()
                     ? std::string("# цели на картинке нет\n")
                     : "--target " + reading["target"].get<std::string>() + "\n";
        for (const Json& d : reading["uncertain"])
            R.Out += "# " + DoubtLine(d) + "\n";
        // ReadingJson leaves "notes" out when there are none, so its presence is tested before it
        // is read.
        if (reading.contains("notes"))
            for (const Json& n : reading["notes"])
                R.Out += "# заметка: " + n.get<std::string>() + "\n";
        return ExitCompleted;
    }
    // The solve run's JSON object carries the reading; every other output shows the doubts on
    // stderr.
    const bool inObject = R.Task.Json && [&] {
        for (const TMode& m : ModeTable())
            if (!m.Input && !m.Name.empty() && R.Args.Has(m.Name))
                return false;
        return true;
    }();
    // With an exam text the question's cell wins over the picture's mark (the text names it;
    // the picture is read), and --target over both.
    if (R.Args.Has("--exam") && !R.Args.Has("--target"))
        R.Values.TargetGiven = false;
    if (!inObject) {
        // Next must not find the reading in Extra once it goes to stderr; the copy made above
        // still supplies the lines.
        R.Extra.erase("field_image");
        for (const Json& d : reading["uncertain"])
            R.Err += "robot-solve: --field-image: " + DoubtLine(d) + "\n";
        if (reading.contains("notes"))
            for (const Json& n : reading["notes"])
                R.Err += "robot-solve: --field-image: заметка: " + n.get<std::string>() + "\n";
    }
    return Next(R);
}

} // namespace robot::cli
