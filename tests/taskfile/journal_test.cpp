/*
 * Checks the class journal, a text file with one JSON object per line. An entry is turned into a
 * line and parsed back, damaged lines are refused with their exact messages, a journal with good
 * and broken lines is summed up, and lines are appended to a real file in a scratch folder. The
 * parser works on one line without its newline, while the summary takes the whole text.
 */
#include "robot_journal.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

namespace robot {
namespace {

using test::Slurp;
using test::Spit;

TEST(Journal, LineReadsBackAsTheSameEntry) {
    const TJournalEntry e{"variant-05.robot.json", 12, 14, false, "2027-01-04T09:15:02+03:00"};
    const std::string line = JournalLine(e);
    EXPECT_EQ(line, "{\"task\": \"variant-05.robot.json\", \"given\": 12, \"answer\": 14, "
                    "\"right\": false, \"time\": \"2027-01-04T09:15:02+03:00\"}\n");
    TJournalEntry back;
    std::string error;
    // The newline that ends a written line is cut off before parsing. ASSERT stops here on
    // failure, so the fields of an unfilled entry are not compared.
    ASSERT_TRUE(ParseJournalLine(std::string_view(line).substr(0, line.size() - 1), back, error))
        << error;
    EXPECT_EQ(back.Task, e.Task);
    EXPECT_EQ(back.Given, 12);
    EXPECT_EQ(back.Answer, 14);
    EXPECT_FALSE(back.Right);
    EXPECT_EQ(back.Time, e.Time);
}

TEST(Journal, LinesThatAreNotEntriesSayWhy) {
    // The seventh row is well formed but contradicts itself: given 1 and answer 2 cannot be
    // "right": true. So "right" is checked against the two numbers, not just read.
    const struct {
        const char* Line;
        const char* Error;
    } rows[] = {
        {"not json", "не запись журнала (ожидался один объект JSON)"},
        {"[1, 2]", "не запись журнала (ожидался один объект JSON)"},
        {R"({"given": 1, "answer": 1, "right": true, "time": ""})", "нет ключа \"task\""},
        {R"({"task": "a", "given": "1", "answer": 1, "right": true, "time": ""})",
         "\"given\" должно быть целым числом"},
        {R"({"task": "a", "given": 1.5, "answer": 1, "right": false, "time": ""})",
         "\"given\" должно быть целым числом"},
        {R"({"task": "a", "given": 1, "answer": 1, "right": 1, "time": ""})",
         "\"right\" должно быть true или false"},
        {R"({"task": "a", "given": 1, "answer": 2, "right": true, "time": ""})",
         "\"right\" не согласуется с \"given\" и \"answer\""},
        {R"({"task": "", "given": 1, "answer": 1, "right": true, "time": ""})",
         "пустое имя задания в \"task\""},
    };
    for (const auto& r : rows) {
        TJournalEntry e;
        std::string error;
        EXPECT_FALSE(ParseJournalLine(r.Line, e, error)) << r.Line;
        EXPECT_EQ(error, r.Error) << r.Line;
    }
}

TEST(Journal, SummaryCountsPerTaskInFirstOrderAndNamesBrokenLines) {
    // The lines are: 1 task b, 2 "oops" with a Windows line end, 3 blank, 4 task a, 5 task b, 6 an
    // entry without most keys and without a final newline. Broken is therefore 2 and 6: the blank
    // line is not reported but still counts in the numbering.
    const std::string journal = JournalLine({"b.robot.json", 3, 3, true, "t"}) + "oops\r\n\n" +
                                JournalLine({"a.robot.json", 1, 2, false, "t"}) +
                                JournalLine({"b.robot.json", 1, 2, false, "t"}) +
                                "{\"task\": \"a.robot.json\"}";
    const TJournalSummary s = SummariseJournal(journal);
    ASSERT_EQ(s.Tasks.size(), 2u);
    EXPECT_EQ(s.Tasks[0].Task, "b.robot.json");
    EXPECT_EQ(s.Tasks[0].Right, 1);
    EXPECT_EQ(s.Tasks[0].Total, 2);
    EXPECT_EQ(s.Tasks[1].Task, "a.robot.json");
    EXPECT_EQ(s.Tasks[1].Right, 0);
    EXPECT_EQ(s.Right, 1);
    EXPECT_EQ(s.Total, 3);
    ASSERT_EQ(s.Broken.size(), 2u);
    EXPECT_EQ(s.Broken[0].first, 2);
    EXPECT_EQ(s.Broken[1].first, 6);
}

TEST(Journal, AppendingKeepsWhatIsThereAndCreatesAMissingFile) {
    test::TScratchFolder dir("robot-journal");
    const auto path = dir.Path / "class.jsonl";
    std::string error;
    ASSERT_TRUE(AppendJournalLine(path, "one\n", error)) << error;
    // Stands for an edit made by hand between two appends, which the second append must keep.
    Spit(path, Slurp(path) + "by hand\n");
    ASSERT_TRUE(AppendJournalLine(path, "two\n", error)) << error;
    EXPECT_EQ(Slurp(path), "one\nby hand\ntwo\n");
    EXPECT_FALSE(AppendJournalLine(dir.Path / "missing" / "j.jsonl", "x\n", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace robot
