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

const std::string FourLoops = "НАЧАЛО\n"
                              "ПОКА <слева свободно> вниз\n"
                              "ПОКА <снизу свободно> вправо\n"
                              "ПОКА <справа свободно> вверх\n"
                              "ПОКА <сверху свободно> влево\n"
                              "КОНЕЦ\n";

TEST(RobotSolveExam, SolvesExactlyAsTheTranslatedProgram) {
    // Plain and JSON output of the start-up program given in the exam's notation; the JSON
    // object gains the translation and the notes.
    EXPECT_EQ(RunSolve({"--exam", "--program", "-"}, StartUpExam).Out, StartUpPlain());
    const TRun json = RunSolve({"--exam", "--json", "--program", "-"}, StartUpExam);
    EXPECT_EQ(json.Code, 0);
    std::string expected = StartUpJson();
    expected.resize(expected.size() - 2); // "}\n"
    expected += ", \"translation\": [\"ПОКА слева свободно ИЛИ сверху свободно\", \"  ЕСЛИ слева "
                "свободно ТО\", \"    влево\", \"  ИНАЧЕ\", \"    вверх\", \"  КОНЕЦ\", "
                "\"КОНЕЦ\"], \"notes\": []}\n";
    EXPECT_EQ(json.Out, expected);

    // The same bytes as the translation would give, run-time errors included: every cell
    // whose left side is free loops.
    const std::string looping = "ПОКА слева свободно\nКОНЕЦ ПОКА\n";
    const TRun exam = RunSolve({"--exam", "--program", "-"}, looping);
    const TRun direct = RunSolve({"--program", "-"}, "ПОКА слева свободно\nКОНЕЦ\n");
    EXPECT_EQ(exam.Code, 1);
    EXPECT_EQ(exam.Out, direct.Out);
    EXPECT_EQ(exam.Err, direct.Err);
}

TEST(RobotSolveExam, QuestionSetsFormAndTargetUnlessAFlagDoes) {
    const std::string to2011 = "Робот окажется в той же клетке, с которой начал?\n" + FourLoops;
    TRun r = RunSolve({"--exam", "--translate", "--program", "-"}, to2011);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "ld\ndr\nru\nul\n");
    EXPECT_EQ(RunSolve({"--exam", "--program", "-"}, to2011).Out,
              RunSolve({"--form", "2011", "--program", "-"}, "ld\ndr\nru\nul\n").Out);

    // --form wins; the contradiction is a note.
    r = RunSolve({"--exam", "--translate", "--json", "--form", "2013", "--program", "-"}, to2011);
    EXPECT_EQ(r.Code, 0);
    EXPECT_THAT(r.Out, ::testing::StartsWith("{\"form\": \"2013\", \"target\": null, "
                                             "\"translation\": [\"ПОКА слева свободно\", "));
    EXPECT_THAT(r.Out, ::testing::HasSubstr("{\"message\": \"Вопрос задачи относится к форме "
                                            "ЕГЭ-2011, а программа переведена для формы "
                                            "ЕГЭ-2013.\", \"line\": 1}"));

    // The exam's F6 on a 6 x 6 field is our f1; --target wins over it.
    const std::string toF6 = "в закрашенной клетке (клетка F6)?\n" + FourLoops;
    r = RunSolve({"--exam", "--translate", "--json", "--program", "-"}, toF6);
    EXPECT_THAT(r.Out, ::testing::StartsWith("{\"form\": \"2013\", \"target\": \"f1\", "));
    EXPECT_EQ(RunSolve({"--exam", "--program", "-"}, toF6).Out,
              RunSolve({"--target", "f1", "--exam", "--program", "-"}, FourLoops).Out);
    r = RunSolve({"--exam", "--translate", "--json", "--target", "c3", "--program", "-"}, toF6);
    EXPECT_THAT(r.Out, ::testing::StartsWith("{\"form\": \"2013\", \"target\": \"c3\", "));
    // A question cell outside the field is a bad argument, unless --target replaces it.
    r = RunSolve({"--exam", "--size", "4x4", "--program", "-"}, toF6);
    EXPECT_EQ(r.Code, 64);
    EXPECT_THAT(r.Err, ::testing::HasSubstr("клетка вопроса F6 (строка 1) лежит вне поля "
                                            "4x4"));
    EXPECT_EQ(RunSolve({"--exam", "--size", "4x4", "--target", "a1", "--program", "-"}, toF6).Code,
              0);
}

TEST(RobotSolveExam, UntranslatableTextIsASyntaxErrorOnItsLine) {
    const std::string text = "Задача.\nНАЧАЛО\nПОКА <НЕ слева свободно> вниз\nКОНЕЦ\n";
    const std::string message = "Отрицания НЕ в языке робота нет: условие с НЕ перевести нельзя.";
    TRun r = RunSolve({"--exam", "--program", "-"}, text);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Ошибка: " + message + "\nстрока 3\n");
    EXPECT_EQ(RunSolve({"--exam", "--translate", "--program", "-"}, text).Err, r.Err);

    const std::string error =
        "{\"kind\": \"syntax\", \"message\": \"" + message + "\", \"line\": 3}";
    r = RunSolve({"--exam", "--translate", "--json", "--program", "-"}, text);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"target\": null, \"translation\": null, \"notes\": "
                     "[], \"error\": " +
                         error + "}\n");
    r = RunSolve({"--exam", "--json", "--program", "-"}, text);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "{\"form\": \"2013\", \"count\": null, \"results\": [], \"error\": " + error +
                         ", \"translation\": null, \"notes\": []}\n");

    // The 2011 form refuses a program it cannot hold, saying why.
    r = RunSolve({"--exam", "--form", "2011", "--program", "-"}, StartUpExam);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "Ошибка: Для формы ЕГЭ-2011 тело цикла — одна команда в строке ПОКА, а "
                     "здесь блок до КОНЕЦ ПОКА.\nстрока 2\n");
}

TEST(RobotSolveExam, BadCombinationsAreBadArguments) {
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
        {{"--exam", "--exam", "--program", "-"}, "--exam: параметр указан больше одного раза"},
        {{"--exam=1", "--program", "-"}, "--exam: параметр без значения, а дано '1'"},
    };
    for (const auto& c : cases) {
        const TRun r = RunSolve(c.args, StartUpExam);
        EXPECT_EQ(r.Code, 64) << c.message;
        EXPECT_EQ(r.Out, "");
        EXPECT_THAT(r.Err, ::testing::HasSubstr(c.message));
    }
    // --compiled compiles the translation.
    const TRun compiled = RunSolve({"--exam", "--compiled", "--program", "-"}, StartUpExam);
    EXPECT_EQ(compiled.Out, "?l|u 8\n?l 4\nl\n>6\n0\nu\n0\n>0\n0\n");
}

TEST(RobotSolveExam, HelpDescribesTheOptionsWithAnExample) {
    const TRun r = RunSolve({"--help"});
    EXPECT_THAT(r.Out, ::testing::HasSubstr("--exam"));
    EXPECT_THAT(r.Out, ::testing::HasSubstr("--translate"));
    EXPECT_THAT(r.Out, ::testing::HasSubstr("Пример: robot-solve --exam --program task.txt"));
}

} // namespace
} // namespace robot::test
