#include "robot_exam_cli.h"
#include "robot_json_strings.h"

#include "robot_exam.h"

namespace robot::cli {

const char* const ExamHelp =
    R"(Exam text (--exam, --translate):
  With --exam the --program file (or - for standard input) holds the task as the exam
  prints it: the program in the exam's notation (НАЧАЛО ... КОНЕЦ, ПОКА <условие> команда,
  КОНЕЦ ПОКА, ЕСЛИ ... ТО ... ИНАЧЕ ... КОНЕЦ ЕСЛИ), alone or inside the whole task text.
  It is translated into the robot language (2013 form) or into two-letter commands (2011
  form: one to four one-line loops, each testing one side) and solved exactly as if the
  translation had been given: the standard output is the same, byte for byte. A question in the
  text sets the form ("в той же клетке": 2011) and the target ("в клетке F6", labelled as
  the exam's picture labels it: rows counted from 1 at the top) unless --form or --target
  is given; the flag wins. A text that cannot be translated ends as a syntax error (exit
  2, "строка K" naming the line of the exam text as the last line of the error output).
  Every line of the program is translated, skipped with a note (an empty line, a page
  footer such as "Страница 7 из 20", "— 12 —" or a lone number, a leading line number) or
  an error: a misspelt word is never guessed. НЕ before the whole condition of an ЕСЛИ is
  translated by exchanging the branches; any other НЕ is an error. Of two programs (framed
  or labelled "Программа Б") the one the question names is taken. Without --json the notes
  go to the error output, one per line ("Примечание, строка K: ...").
  --translate prints the translation instead (2013: its lines, 2011: its commands, one per
  line) and exits 0 without solving.
  With --json the solve object gains "translation": [...] and "notes": [{"message": "...",
  "line": K}, ...] (the repairs made and the question read); with --translate the object
  is {"form": "2013", "target": "f1" or null, "translation": [...], "notes": [...],
  "error": null}, and on a text that cannot be translated "translation" is null and
  "error" the syntax error object.
  Example: robot-solve --exam --program task.txt --size 6x6 --walls "a2b2, b5b4"
)";

void CheckExamFlags(bool Exam, bool Translate, bool HasProgram, bool Compiled,
                    const std::string& Conflicting) {
    if (Translate && !Exam)
        throw TBadArgument{"--translate: prints the translation of an exam text; use it with "
                           "--exam"};
    if (!Exam)
        return;
    if (!HasProgram)
        throw TBadArgument{"--exam: needs the exam text as --program FILE (or - for the "
                           "standard input)"};
    if (Translate && Compiled)
        throw TBadArgument{"--translate: prints the translation, so --compiled cannot go with "
                           "it"};
    if (!Conflicting.empty())
        throw TBadArgument{"--exam: " + Conflicting + " cannot go with it"};
}

namespace {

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

Json ErrorJson(const TExamTranslation& t) {
    Json e = Json::object();
    e["kind"] = "syntax";
    e["message"] = ToUtf8(t.ErrorMessage);
    e["line"] = t.ErrorLine;
    return e;
}

} // namespace

int RunExam(const TExamRequest& R, const TStrings& ProgramLines, std::string& Out, std::string& Err,
            const std::function<int(const TExamSolve&)>& Solve) {
    TExamOptions options;
    if (R.FormGiven)
        options.Form = R.Is2013 ? TExamForm::ef2013 : TExamForm::ef2011;
    options.W = R.W;
    options.H = R.H;
    const TExamTranslation t = TranslateExam(JoinLines(ProgramLines), options);

    TExamSolve s;
    s.Is2013 = t.Form == TExamForm::ef2013;
    s.TargetCol = R.TargetCol;
    s.TargetRow = R.TargetRow;
    bool hasTarget = R.TargetGiven;
    if (s.Is2013 && !R.TargetGiven && t.Question.HasTarget) {
        if (!t.Question.TargetInside)
            throw TBadArgument{
                "--exam: the question's cell " +
                ToUtf8(Text(1, static_cast<char16_t>(u'A' + t.Question.LabelColumn)) +
                       IntToText(t.Question.LabelRow)) +
                " (line " + std::to_string(t.Question.Line) + ") is outside the " +
                std::to_string(R.W) + "x" + std::to_string(R.H) +
                " field: give the task's --size, or --target"};
        s.TargetCol = t.Question.TargetCol;
        s.TargetRow = t.Question.TargetRow;
        hasTarget = true;
    }

    if (R.Translate) {
        if (R.Json) {
            Json j = Json::object();
            j["form"] = s.Is2013 ? "2013" : "2011";
            j["target"] = s.Is2013 && hasTarget
                              ? Json(ToUtf8(Text(1, s.TargetCol) + IntToText(s.TargetRow)))
                              : Json(nullptr);
            j["translation"] = t.Ok ? JsonStrings(t.Lines) : Json(nullptr);
            j["notes"] = NotesJson(t);
            j["error"] = t.Ok ? Json(nullptr) : ErrorJson(t);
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
    if (!t.Ok) {
        if (!R.Json) {
            Err += "Ошибка: " + ToUtf8(t.ErrorMessage) + "\nстрока " + std::to_string(t.ErrorLine) +
                   "\n";
        } else if (!R.Translate) {
            // The solve object of a program that does not compile.
            Json j = Json::object();
            j["form"] = s.Is2013 ? "2013" : "2011";
            j["count"] = nullptr;
            j["results"] = Json::array();
            j["error"] = ErrorJson(t);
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
    s.Extra = Json::object();
    s.Extra["translation"] = JsonStrings(t.Lines);
    s.Extra["notes"] = NotesJson(t);
    return Solve(s);
}

} // namespace robot::cli
