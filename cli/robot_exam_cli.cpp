/*
 * Turns the text of an exam task into a program and either prints that program or passes it on to
 * be solved. RunExam joins the lines, gets from TranslateExam the translation, its notes and the
 * question it read, then settles form and target, where an option given by the user wins over the
 * question. After that come the --translate output, the plain-text notes, the error exit and last
 * the Solve callback, so a text that does not translate never reaches Solve. Out collects results
 * and Err the plain-text messages.
 */
#include "robot_exam_cli.h"
#include "robot_json_strings.h"
#include "robot_labels.h"
#include "run_report.h"

#include "robot_exam.h"

namespace robot::cli {

const char* const ExamHelp =
    R"(Текст экзамена (--exam, --translate):
  С --exam файл --program (или - для стандартного ввода) содержит задание в том виде, как
  его печатают на экзамене: программу в записи экзамена (НАЧАЛО ... КОНЕЦ, ПОКА <условие>
  команда, КОНЕЦ ПОКА, ЕСЛИ ... ТО ... ИНАЧЕ ... КОНЕЦ ЕСЛИ), отдельно или внутри всего
  текста задания. Она переводится на язык робота (форма 2013) или в команды из двух букв
  (форма 2011: от одного до четырёх однострочных циклов, каждый проверяет одну сторону) и
  решается в точности так, как если бы был дан перевод: стандартный вывод тот же, байт в
  байт. Вопрос в тексте задаёт форму ("в той же клетке": 2011) и конечную клетку ("в клетке
  F6", с подписями как на рисунке экзамена: строки считаются с 1 сверху), если не даны
  --form или --target; параметр важнее. Вопрос — первое предложение со словом "Сколько",
  иначе последнее, что кончается знаком "?": клетки из других предложений (пример, начало
  пути) конечную клетку не задают; две клетки в вопросе или ни одной — примечание. Вопрос о
  клетках, которые не подходят ("НЕ окончит", "разрушится"), не решается: код 2 на строке
  вопроса. Список команд робота ("вверх вниз влево вправо", строки под "Система команд:") —
  текст задания, не программа. Скобки внутри условия раскрываются (И выполняется раньше
  ИЛИ), невидимые знаки (мягкий перенос U+00AD и другие) убираются, с примечанием.
  Текст, который не переводится, кончается как
  синтаксическая ошибка (код 2, последняя строка вывода ошибок "строка K" называет строку
  текста экзамена). Каждая строка программы переводится, пропускается с примечанием (пустая
  строка, колонтитул вроде "Страница 7 из 20", "— 12 —" или одно число, номер в начале
  строки) или даёт ошибку: слово с опечаткой не угадывается. НЕ перед всем условием ЕСЛИ
  переводится обменом ветвей; любое другое НЕ — ошибка. Из двух программ (в рамке НАЧАЛО
  ... КОНЕЦ или с подписью "Программа Б") берётся та, о которой спрашивает вопрос. Без
  --json примечания идут в вывод ошибок, по одному в строке ("Примечание, строка K: ...").
  --translate вместо решения выводит перевод (2013: его строки, 2011: его команды, по одной
  в строке) и завершается с кодом 0. С --json объект решения получает "translation": [...]
  и "notes": [{"message": "...", "line": K}, ...] (сделанные поправки и прочитанный
  вопрос); с --translate объект — {"form": "2013", "target": "f1" или null, "translation":
  [...], "notes": [...], "error": null}, а для текста, который не переводится,
  "translation" равен null, а "error" — объект синтаксической ошибки.
  Пример: robot-solve --exam --program task.txt --size 6x6 --walls "a2b2, b5b4"
)";

namespace {

// A translation without notes gives an empty array, not null, so a reader can loop over "notes"
// without testing it.
Json NotesJson(const TExamTranslation& t) {
    Json a = Json::array();
    for (const auto& n : t.Notes) {
        Json note = Json::object();
        note["message"] = ToUtf8(n.Message);
        note["line"] = n.Line;
        a.push_back(note);
    }
    return a;
}

// One error value serves the plain text and both JSON objects, so the message and the exam line
// agree whichever output is chosen.
TProgramError TranslationError(const TExamTranslation& t) {
    return {true, t.ErrorMessage, t.ErrorLine};
}

} // namespace

int RunExam(const TExamRequest& R, const TStrings& ProgramLines, std::string& Out, std::string& Err,
            const std::function<int(const TExamSolve&)>& Solve) {
    TExamOptions options;
    // Form is set only when --form was given. Passing on the default of R.Is2013 would look like
    // the user's choice and keep the question from deciding the form.
    if (R.FormGiven)
        options.Form = R.Is2013 ? TExamForm::ef2013 : TExamForm::ef2011;
    options.W = R.W;
    options.H = R.H;
    const TExamTranslation t = TranslateExam(JoinLines(ProgramLines), options);

    TExamSolve s;
    // From here on the form is the translation's, not R.Is2013. The target starts as the request's
    // cell, so Solve receives one even when neither --target nor the question names it.
    s.Is2013 = t.Form == TExamForm::ef2013;
    s.TargetCol = R.TargetCol;
    s.TargetRow = R.TargetRow;
    bool hasTarget = R.TargetGiven;
    // The question's cell counts only for form 2013 and only without --target.
    if (s.Is2013 && !R.TargetGiven && t.Question.HasTarget) {
        // Thrown before anything is written to Out or Err, and even when the text also failed to
        // translate. LabelColumn counts from 0, so 5 with LabelRow 6 is named F6 in the message.
        if (!t.Question.TargetInside)
            throw TBadArgument{
                "--exam: клетка вопроса " +
                ToUtf8(Text(1, static_cast<char16_t>(u'A' + t.Question.LabelColumn)) +
                       IntToText(t.Question.LabelRow)) +
                " (строка " + std::to_string(t.Question.Line) + ") лежит вне поля " +
                std::to_string(R.W) + "x" + std::to_string(R.H) +
                ": укажите --size задания или --target"};
        s.TargetCol = t.Question.TargetCol;
        s.TargetRow = t.Question.TargetRow;
        // Without this flag the JSON below would give null for a cell that the question did name.
        hasTarget = true;
    }

    if (R.Translate) {
        if (R.Json) {
            Json j = Json::object();
            j["form"] = s.Is2013 ? "2013" : "2011";
            // Null for form 2011 and when neither --target nor the question named a cell, so a
            // default target is not shown as a chosen one. Both arms are Json because the
            // conditional needs one common type.
            j["target"] =
                s.Is2013 && hasTarget
                    ? Json(R.ExamLabels ? ToUtf8(CellLabel(s.TargetCol, s.TargetRow, R.H))
                                        : ToUtf8(Text(1, s.TargetCol) + IntToText(s.TargetRow)))
                    : Json(nullptr);
            j["translation"] = t.Ok ? JsonStrings(t.Lines) : Json(nullptr);
            j["notes"] = NotesJson(t);
            j["error"] = t.Ok ? Json(nullptr) : ErrorJson(TranslationError(t));
            WriteJson(j, Out);
            Out += '\n';
        } else if (t.Ok) {
            for (const auto& l : t.Lines)
                Out += ToUtf8(l) + "\n";
        }
    }
    if (!R.Json) // the repairs and the question read, before the result or the error
        for (const auto& n : t.Notes)
            Err += "Примечание, строка " + std::to_string(n.Line) + ": " + ToUtf8(n.Message) + "\n";
    // With --translate and --json together the object written above already holds the error, so
    // nothing is added here and Out keeps a single object. All three cases end with the same exit
    // code.
    if (!t.Ok) {
        if (!R.Json) {
            Err += ErrorText(TranslationError(t));
        } else if (!R.Translate) {
            // The solve object of a program that does not compile.
            Json j = Json::object();
            j["form"] = s.Is2013 ? "2013" : "2011";
            j["count"] = nullptr;
            j["results"] = Json::array();
            j["error"] = ErrorJson(TranslationError(t));
            j["translation"] = nullptr;
            j["notes"] = NotesJson(t);
            WriteJson(j, Out);
            Out += '\n';
        }
        return ExitSyntaxError;
    }
    if (R.Translate)
        return ExitCompleted;
    s.Lines = t.Lines;
    // Extra is filled with or without --json; using it is left to Solve, whose exit code becomes
    // the result of the run.
    s.Extra = Json::object();
    s.Extra["translation"] = JsonStrings(t.Lines);
    s.Extra["notes"] = NotesJson(t);
    return Solve(s);
}

} // namespace robot::cli
