// robot-solve --exam and --translate.
#include "cli_test_util.h"

#include <gmock/gmock.h>

namespace robot::test {
namespace {

const std::string StartUpExam = "НАЧАЛО\n"
                                "ПОКА слева свободно ИЛИ сверху свободно\n"
                                "ЕСЛИ слева свободно\n"
                                "ТО влево\n"
                                "ИНАЧЕ вверх\n"
                                "КОНЕЦ ЕСЛИ\n"
                                "КОНЕЦ ПОКА\n"
                                "КОНЕЦ\n";

// Four loops of one command each, the shape the 2011 form can hold: "слева свободно" with "вниз"
// becomes "ld". The text is six lines long, and tests that add a question before or after it count
// their expected line numbers from that.
const std::string FourLoops = "НАЧАЛО\n"
                              "ПОКА <слева свободно> вниз\n"
                              "ПОКА <снизу свободно> вправо\n"
                              "ПОКА <справа свободно> вверх\n"
                              "ПОКА <сверху свободно> влево\n"
                              "КОНЕЦ\n";

// The last line of the error output.
std::string LastLine(const std::string& err) {
    // Drops the last character, taken to be the final newline. Empty output stays empty, which
    // avoids computing 0 - 1 on an unsigned size.
    const std::string body = err.substr(0, err.empty() ? 0 : err.size() - 1);
    // With no newline left the whole body is the last line. For "Ошибка: x\nстрока 3\n" the result
    // is "строка 3".
    return body.substr(body.rfind('\n') == std::string::npos ? 0 : body.rfind('\n') + 1);
}

// Compares three things: plain output, the whole JSON object, and a run that fails while the
// program is executing.
TEST(RobotSolveExam, SolvesExactlyAsTheTranslatedProgram) {
    // Plain and JSON output of the start-up program given in the exam's notation; the JSON
    // object gains the translation and the notes.
    EXPECT_EQ(RunSolve({"--exam", "--program", "-"}, StartUpExam).Out, StartUpPlain());
    // Parsing works as before, but --json adds members to the solve object, so the expected text
    // is built from StartUpJson and extended instead of being compared as it stands.
    const TRun json = RunSolve({"--exam", "--json", "--program", "-"}, StartUpExam);
    EXPECT_EQ(json.Code, 0);
    std::string expected = StartUpJson();
    // Cutting the closing brace and the newline reopens the object, so the new members can follow
    // "error". This holds as long as StartUpJson ends in exactly these two characters.
    expected.resize(expected.size() - 2); // "}\n"
    // The translation has seven lines where StartUpProgramLines has six: the move after ИНАЧЕ gets
    // its own line, the indent is two spaces a level, and both the frame and the block names are
    // gone.
    expected += ", \"translation\": [\"ПОКА слева свободно ИЛИ сверху свободно\", \"  ЕСЛИ слева "
                "свободно ТО\", \"    влево\", \"  ИНАЧЕ\", \"    вверх\", \"  КОНЕЦ\", "
                "\"КОНЕЦ\"], \"notes\": []}\n";
    EXPECT_EQ(json.Out, expected);

    // The same bytes as the translation would give, run-time errors included: every cell
    // whose left side is free loops.
    const std::string looping = "ПОКА слева свободно\nКОНЕЦ ПОКА\n";
    // The loop body is empty, so the robot never moves and the condition stays true. The text has
    // no НАЧАЛО frame, which the translator accepts as well.
    const TRun exam = RunSolve({"--exam", "--program", "-"}, looping);
    const TRun direct = RunSolve({"--program", "-"}, "ПОКА слева свободно\nКОНЕЦ\n");
    // Exit code 1 is the run-time failure; a text that cannot be translated gives 2 and bad
    // arguments give 64. The outputs are compared with the direct run, so their wording is not
    // fixed here.
    EXPECT_EQ(exam.Code, 1);
    EXPECT_EQ(exam.Out, direct.Out);
    EXPECT_EQ(exam.Err, direct.Err);
}

TEST(RobotSolveExam, ExamTextIsReadInEveryEncodingOfAProgramFile) {
    // Doubles each line end to CR LF. The UTF-8 case below keeps bare LF, so both kinds of line
    // end are read.
    const std::string crlf = [] {
        std::string s;
        for (const char c : StartUpExam)
            s += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return s;
    }();
    // Three cases start with a byte order mark, which ToUtf16 encodes in the same byte order as
    // the text after it. The Windows-1251 case has none: ToCp1251 reports a failure for a
    // character it has no byte for.
    for (const std::string& bytes : {"\xEF\xBB\xBF" + StartUpExam, ToUtf16("\uFEFF" + crlf),
                                     ToUtf16("\uFEFF" + crlf, true), ToCp1251(crlf)})
        EXPECT_EQ(RunSolve({"--exam", "--program", "-"}, bytes).Out, StartUpPlain());
}

TEST(RobotSolveExam, QuestionSetsFormAndTargetUnlessAFlagDoes) {
    const std::string to2011 = "Робот окажется в той же клетке, с которой начал?\n" + FourLoops;
    TRun r = RunSolve({"--exam", "--translate", "--program", "-"}, to2011);
    EXPECT_EQ(r.Code, 0);
    // Without --form the question alone selects the 2011 notation, one pair of letters for each
    // loop: the side tested, then the move.
    EXPECT_EQ(r.Out, "ld\ndr\nru\nul\n");
    // The solve run must pick the same form as the translation did, so its answer equals that of
    // the four pairs given directly with --form 2011.
    EXPECT_EQ(RunSolve({"--exam", "--program", "-"}, to2011).Out,
              RunSolve({"--form", "2011", "--program", "-"}, "ld\ndr\nru\nul\n").Out);

    // --form wins; the contradiction is a note.
    r = RunSolve({"--exam", "--translate", "--json", "--form", "2013", "--program", "-"}, to2011);
    EXPECT_EQ(r.Code, 0);
    // The target is null because this question names no cell, and --form has replaced the form the
    // question asked for.
    EXPECT_THAT(r.Out, ::testing::StartsWith("{\"form\": \"2013\", \"target\": null, "
                                             "\"translation\": [\"ПОКА слева свободно\", "));
    // The conflict does not stop the run: the exit code stays 0, and the note carries its line as
    // a separate member.
    EXPECT_THAT(r.Out, ::testing::HasSubstr("{\"message\": \"Вопрос задачи относится к форме "
                                            "ЕГЭ-2011, а программа переведена для формы "
                                            "ЕГЭ-2013.\", \"line\": 1}"));

    // The exam's F6 on a 6 x 6 field is our f1; --target wins over it.
    const std::string toF6 = "в закрашенной клетке (клетка F6)?\n" + FourLoops;
    // The exam counts rows from the opposite end, so on a field of height 6 row 6 becomes 6 + 1 -
    // 6 = 1 and the column letter stays.
    r = RunSolve({"--exam", "--translate", "--json", "--program", "-"}, toF6);
    EXPECT_THAT(r.Out, ::testing::StartsWith("{\"form\": \"2013\", \"target\": \"f1\", "));
    EXPECT_EQ(RunSolve({"--exam", "--program", "-"}, toF6).Out,
              RunSolve({"--target", "f1", "--exam", "--program", "-"}, FourLoops).Out);
    // The same question is still in the text, so c3 in the output shows that the option took its
    // place.
    r = RunSolve({"--exam", "--translate", "--json", "--target", "c3", "--program", "-"}, toF6);
    EXPECT_THAT(r.Out, ::testing::StartsWith("{\"form\": \"2013\", \"target\": \"c3\", "));
    // A question cell outside the field is a bad argument, unless --target replaces it.
    r = RunSolve({"--exam", "--size", "4x4", "--program", "-"}, toF6);
    // Column F is the sixth and a 4x4 field ends at d. The program itself translates, so the code
    // is 64 for a bad argument and not 2 for a syntax error.
    EXPECT_EQ(r.Code, 64);
    EXPECT_THAT(r.Err, ::testing::HasSubstr("клетка вопроса F6 (строка 1) лежит вне поля "
                                            "4x4"));
    // Once a1 replaces it, the question's cell is not checked against the field, so the same text
    // and size now pass.
    EXPECT_EQ(RunSolve({"--exam", "--size", "4x4", "--target", "a1", "--program", "-"}, toF6).Code,
              0);
}

TEST(RobotSolveExam, UntranslatableTextIsASyntaxErrorOnItsLine) {
    const std::string text = "Задача.\nНАЧАЛО\nПОКА <НЕ слева свободно> вниз\nКОНЕЦ\n";
    const std::string message =
        "Отрицания НЕ в языке робота нет: цикл ПОКА с условием НЕ перевести нельзя.";
    TRun r = RunSolve({"--exam", "--program", "-"}, text);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    // In plain mode the message and the line go to the error output and nothing is printed as a
    // result. Asking for the translation alone must give identical error text.
    EXPECT_EQ(r.Err, "Ошибка: " + message + "\nстрока 3\n");
    EXPECT_EQ(RunSolve({"--exam", "--translate", "--program", "-"}, text).Err, r.Err);

    const std::string error =
        "{\"kind\": \"syntax\", \"message\": \"" + message + "\", \"line\": 3}";
    r = RunSolve({"--exam", "--translate", "--json", "--program", "-"}, text);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "");
    // With --json the error moves into the object on standard output and the error stream stays
    // empty. A failed translation is null, not an empty list.
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"target\": null, \"translation\": null, \"notes\": "
                     "[], \"error\": " +
                         error + "}\n");
    r = RunSolve({"--exam", "--json", "--program", "-"}, text);
    EXPECT_EQ(r.Code, 2);
    // The solve object keeps its own members first and puts translation and notes after the error.
    // The count is null and not 0, since no cells were counted.
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"count\": null, \"results\": [], \"error\": " + error +
                         ", \"translation\": null, \"notes\": []}\n");

    // A question for the cells that do not qualify is never answered with those that do.
    r = RunSolve({"--exam", "--program", "-"},
                 FourLoops + "Сколько клеток, что\nРОБОТ НЕ окончит движение в клетке F6?\n");
    // FourLoops translates without trouble, so this code can come only from the question added
    // after it.
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, ::testing::HasSubstr("Ошибка: Вопрос задачи спрашивает о клетках, которые "
                                            "не подходят («не окончит»)"));
    EXPECT_EQ(LastLine(r.Err), "строка 8");

    // The 2011 form refuses a program it cannot hold, saying why.
    r = RunSolve({"--exam", "--form", "2011", "--program", "-"}, StartUpExam);
    EXPECT_EQ(r.Code, 2);
    // The line is that of the ПОКА whose body is a block, counted in the exam text and not in the
    // translation.
    EXPECT_EQ(r.Err, "Ошибка: Для формы ЕГЭ-2011 тело цикла — одна команда в строке ПОКА, а "
                     "здесь блок до КОНЕЦ ПОКА.\nстрока 2\n");
}

TEST(RobotSolveExam, BadCombinationsAreBadArguments) {
    // Each row pairs the arguments with a piece of the expected message. The program sent is a
    // valid one, so the arguments alone cause the refusal.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--translate", "--program", "-"}, "--translate: работает только вместе с --exam"},
        {{"--exam"}, "--exam: нужен также --program"},
        {{"--exam", "--translate", "--compiled", "--program", "-"},
         "--compiled: не сочетается с --translate"},
        {{"--exam", "--translate", "--what-if", "--program", "-"},
         "--what-if: не сочетается с --translate"},
        {{"--exam", "--generate", "3", "--program", "-"}, "--exam: не сочетается с --generate"},
        {{"--exam", "--save-task", "t.robot.json", "--program", "-"},
         "--exam: не сочетается с --save-task"},
        {{"--exam", "--exam", "--program", "-"}, "--exam: параметр указан больше одного раза"},
        {{"--exam=1", "--program", "-"}, "--exam: параметр без значения, а дано '1'"},
    };
    for (const auto& c : cases) {
        const TRun r = RunSolve(c.args, StartUpExam);
        EXPECT_EQ(r.Code, 64) << c.message;
        // Arguments are refused before anything is printed, so a caller never gets partial results
        // along with code 64.
        EXPECT_EQ(r.Out, "");
        EXPECT_THAT(r.Err, ::testing::HasSubstr(c.message));
    }
    // --compiled compiles the translation.
    const TRun compiled = RunSolve({"--exam", "--compiled", "--program", "-"}, StartUpExam);
    // The listing is that of the start-up program: --compiled takes the translated text just as it
    // takes one typed in the robot's own language.
    EXPECT_EQ(compiled.Out, "?l|u 8\n?l 4\nl\n>6\n0\nu\n0\n>0\n0\n");
}

TEST(RobotSolveExam, HelpDescribesTheOptionsWithAnExample) {
    // No input is needed here. Matching pieces of the text leaves the rest of the help free to
    // change.
    const TRun r = RunSolve({"--help"});
    EXPECT_THAT(r.Out, ::testing::HasSubstr("--exam"));
    EXPECT_THAT(r.Out, ::testing::HasSubstr("--translate"));
    EXPECT_THAT(r.Out, ::testing::HasSubstr("Пример: robot-solve --exam --program task.txt"));
}

} // namespace
} // namespace robot::test

namespace robot::test {
namespace {

// The first table holds texts that must be refused, the second texts where a line is skipped or
// cleaned and a note says so. Silent loss of a program line would change the answer unnoticed.
TEST(RobotSolveExam, EveryProgramLineIsTranslatedOrTheErrorNamesIt) {
    // Texts a pupil pastes: each exits 2 naming the line that cannot be read.
    const struct {
        const char* what;
        std::string text;
        int line;
    } errors[] = {
        {"misspelt side",
         "НАЧАЛО\nПОКА ‹сверху свабодно> вверх\nПОКА ‹слева свободно> влево\nКОНЕЦ\n", 2},
        {"misspelt КОНЕЦ ПОКА",
         "Задача.\nНАЧАЛО\nПОКА снизу свободно\nЕСЛИ слева свободно\nТО влево\nКОНЕЦ ЕСЛИ\nКОНЕЦ "
         "ПОКК\nКОНЕЦ\n",
         7},
        {"НЕ in a loop",
         "НАЧАЛО\nПОКА <справа свободно> вправо\nПОКА НЕ ‹слева свободно› вниз\nКОНЕЦ\n", 3},
        {"a stray word", "ПОКА <справа свободно> вправо\nпрыгнуть\nПОКА <сверху свободно> вверх\n",
         2},
        {"a misspelt ИНАЧЕ",
         "НАЧАЛО\nЕСЛИ слева свободно\nТО влево\nИНАЧЕЕ вверх\nКОНЕЦ ЕСЛИ\nКОНЕЦ\n", 4},
        {"another notation", "НАЧАЛО\nнц пока справа свободно\nвправо\nкц\nКОНЕЦ\n", 2},
        {"a comment",
         "ПОКА <справа свободно> вправо\n// дальше вверх\nПОКА <сверху свободно> вверх\n", 2},
        {"all-Latin word", "НАЧАЛО\nПОКА <справа свободно> вправо\nBBEPX\nКОНЕЦ\n", 3},
        {"misspelt first loop without a frame",
         "ПОКК ‹сверху свободно> вверх\nПОКА ‹слева свободно> влево\n", 1},
        {"misspelt first move without a frame", "вверз\nПОКА ‹слева свободно> влево\n", 1},
        {"misspelt КОНЕЦ ПОКА after the last loop",
         "ПОКА снизу свободно\nПОКА <слева свободно> влево\nвниз\nКОНЕЦ ПОКК\nОтвет: 2\n", 4},
    };
    for (const auto& c : errors) {
        const TRun r = RunSolve({"--exam", "--program", "-"}, c.text);
        EXPECT_EQ(r.Code, 2) << c.what;
        EXPECT_EQ(r.Out, "") << c.what;
        // The message may differ from case to case, so only the closing line of the error output
        // is compared; the full text is shown on a mismatch.
        EXPECT_EQ(LastLine(r.Err), "строка " + std::to_string(c.line)) << c.what << "\n" << r.Err;
    }

    // Texts that translate whole: the same answer as the program written by hand, the notes on
    // the error output.
    const struct {
        const char* what;
        // The pasted exam text, then the same program written by hand in the robot's language,
        // whose output serves as the expected answer.
        std::string text, program;
        // Extra arguments given to both runs; despite the name they may hold a target too. An
        // empty value for --walls means a field without walls.
        std::vector<std::string> walls;
    } solved[] = {
        {"a page footer between two loops",
         "НАЧАЛО\nПОКА <справа свободно> вправо\nСтраница 7 из 20\nПОКА <сверху свободно> вверх\n"
         "КОНЕЦ\n",
         "ПОКА справа свободно вправо КОНЕЦ\nПОКА сверху свободно вверх КОНЕЦ\n",
         {}},
        {"the list of commands, then numbered lines",
         "Система команд: вверх, вниз, влево, вправо.\nвверх вниз влево вправо\nСколько клеток, "
         "начав в которых, Робот окажется в клетке A6?\n1 НАЧАЛО\n2 ПОКА <снизу свободно> "
         "вниз\n3 ПОКА <слева свободно> влево\n4 КОНЕЦ\n",
         "ПОКА снизу свободно вниз КОНЕЦ\nПОКА слева свободно влево КОНЕЦ\n",
         {"--walls", "", "--target", "a1"}},
        {"НАЧАЛО and numbered lines without КОНЕЦ",
         "1. НАЧАЛО\n2. ПОКА <снизу свободно> вниз\n3. ПОКА <слева свободно> влево\n",
         "ПОКА снизу свободно вниз КОНЕЦ\nПОКА слева свободно влево КОНЕЦ\n",
         {"--walls", ""}},
    };
    for (const auto& c : solved) {
        std::vector<std::string> exam = {"--exam", "--program", "-"}, direct = {"--program", "-"};
        // Adding the same options to both lists leaves the notation of the program as the one
        // difference between the runs.
        exam.insert(exam.end(), c.walls.begin(), c.walls.end());
        direct.insert(direct.end(), c.walls.begin(), c.walls.end());
        const TRun r = RunSolve(exam, c.text);
        EXPECT_EQ(r.Code, 0) << c.what << "\n" << r.Err;
        EXPECT_EQ(r.Out, RunSolve(direct, c.program).Out) << c.what;
        // Success alone is not enough: a skipped footer or removed line numbers must be mentioned
        // on the error output.
        EXPECT_THAT(r.Err, ::testing::HasSubstr("Примечание, строка ")) << c.what;
    }
    // Without walls, going down and then left brings each of the 6 x 6 = 36 cells to a1. No
    // --target is given, so the match depends on A6 in the question being read as a1.
    EXPECT_THAT(RunSolve({"--exam", "--walls", "", "--program", "-"}, solved[1].text).Out,
                ::testing::EndsWith("Подходит клеток: 36\n"));

    // What is left after the closing КОНЕЦ is named on the error output, as the window shows it.
    const TRun after =
        RunSolve({"--exam", "--translate", "--program", "-"}, "НАЧАЛО\nвниз\nКОНЕЦ\nвверх\n");
    EXPECT_EQ(after.Out, "вниз\n");
    EXPECT_EQ(after.Err, "Примечание, строка 4: После завершающего КОНЕЦ (строка 3) стоят команды "
                         "программы: они не переведены.\n");
}

} // namespace
} // namespace robot::test
