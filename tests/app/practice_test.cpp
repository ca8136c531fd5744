// "Тренировка": a series of tasks counted by the pupil, checked and explained by the window.
#include "AnalysisLayer.h"
#include "Practice.h"
#include "StepRun.h"
#include "TaskFiles.h"
#include "scratch_files.h"
#include "window_fixture.h"

#include "robot_journal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>

namespace {

using robot::test::Slurp;

// Drives the practice through the window's own controls: a test starts a series from command-line
// arguments or by Ctrl+T, answers through the answer box, and looks at the verdict, the locked
// controls and the restored task. MakeSet() supplies the folder with known answers, and the
// journal is written to the same scratch folder.
class PracticeTest : public WindowTest {
protected:
    TPractice& P() { return *F().Practice; }

    // A folder of three task files (and answers.txt, which is not a task) with answers 21, 6
    // and 36 in the order of their names.
    void MakeSet() {
        robot::TTask a = robot::DefaultTask(6, 6); // the start-up task: 21
        robot::TTask b = a;
        b.Walls.clear();
        // Without walls each start cell falls to row 1 of its own column, so the target f1 is
        // reached from f1 to f6 alone, which makes the answer 6.
        b.Program2013 = {u"ПОКА снизу свободно", u"вниз", u"КОНЕЦ"}; // column f to f1
        b.TargetCol = u'f';
        b.TargetRow = 1;
        robot::TTask c = robot::DefaultTask(6, 6);
        c.Walls.clear();
        // With no walls both loops run to the edge, left and then up, so all 6 x 6 = 36 cells end
        // in a6, the target kept from the default task.
        c.Program2013 = {u"ПОКА слева свободно",  u"влево", u"КОНЕЦ",
                         u"ПОКА сверху свободно", u"вверх", u"КОНЕЦ"}; // every cell to a6
        robot::SaveTaskFile(Dir.Path / "variant-01.robot.json", a);
        robot::SaveTaskFile(Dir.Path / "variant-02.robot.json", b);
        robot::SaveTaskFile(Dir.Path / "variant-03.robot.json", c);
        robot::test::Spit(Dir.Path / "answers.txt", "1 21\n2 6\n3 36\n");
    }

    // Replaces the box's text and presses Enter. Call it while the current task is still
    // unanswered: after a verdict, Enter in the same box moves on to the next task.
    void Answer(const QString& Count) {
        P().AnswerBox()->setText(Count);
        QTest::keyClick(P().AnswerBox(), Qt::Key_Return);
    }

    QString Folder() const { return QString::fromStdString(robot::PathToUtf8(Dir.Path)); }
    QString Journal() const { return Folder() + QStringLiteral("/journal.jsonl"); }

    robot::test::TScratchFolder Dir{"robot-practice"};
};

TEST_F(PracticeTest, ASeriesFromAFolderChecksEachAnswerWritesTheJournalAndEscRestores) {
    MakeSet();
    // A line that is no answer, put there first to show that the practice appends to the journal
    // and that the summary passes over such a line.
    robot::test::Spit(Dir.Path / "journal.jsonl", "{\"earlier\": true}\n");
    // The pupil's own task, changed and not saved, must come back as it was.
    F().Task.ToggleWall(QStringLiteral("a1b1"));
    // Switched on beforehand, so that the start of the series has something to switch off and Esc
    // has something to bring back.
    F().Analysis->CheckBox()->setChecked(true);
    // Taken after the wall was toggled, so going back to the plain start-up task instead of the
    // pupil's own would fail the comparison at the end.
    const robot::TTaskValue before = F().Task.Value();
    const QString title = F().windowTitle();

    ASSERT_TRUE(
        P().StartFromArguments({"ege-robot", "--practice", Folder(), "--journal", Journal()}));
    ASSERT_TRUE(P().Active());
    ASSERT_EQ(P().Items().size(), 3u) << "answers.txt is no task";
    EXPECT_EQ(F().windowTitle(), QStringLiteral("Тренировка — ") + title);
    EXPECT_TRUE(P().Row()->isVisible());
    EXPECT_FALSE(F().SolveButton->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), P().AnswerBox());
    EXPECT_TRUE(Boxes.empty());

    // Locked during the attempt: no answer, no "Разбор", no step run, no edit of the task.
    ReleaseF9(F().ProgramEditor);
    // F9 outside a practice gives an answer, as the end of this test shows; here it must leave
    // neither marked cells nor a count.
    EXPECT_TRUE(F().Solver.Results().empty());
    EXPECT_FALSE(F().Solver.Answer().has_value());
    EXPECT_FALSE(F().Analysis->CheckBox()->isEnabled());
    EXPECT_FALSE(F().Analysis->CheckBox()->isChecked());
    EXPECT_FALSE(F().StepRun->Start(u'a', 1, false));
    // The edits below come by two routes, a mouse click on the field and a direct call on the
    // task, and both must leave this value as it is.
    const robot::TTaskValue shown = F().Task.Value();
    Click(45, 25); // a wall between a6 and b6
    F().Task.SetTarget(u'c', 3);
    EXPECT_EQ(F().Task.Value().Walls, shown.Walls);
    EXPECT_EQ(F().Task.TargetCol(), shown.TargetCol);
    EXPECT_TRUE(F().ProgramEditor->ReadOnly());
    EXPECT_FALSE(F().WidthBox->isEnabled());
    EXPECT_FALSE(F().SideBoxes[0]->isEnabled());

    // Right.
    Answer(QStringLiteral("21"));
    EXPECT_EQ(P().Verdict()->text(), QStringLiteral("Верно!"));
    EXPECT_EQ(F().Solver.Results().size(), 21u) << "the qualifying cells marked";
    EXPECT_EQ(P().Score()->text(), QStringLiteral("Решено 1 из 1"));
    EXPECT_EQ(P().CheckButton()->text(), QStringLiteral("Дальше"));
    // Enter opens the next task, whose answer box has the focus again.
    QTest::keyClick(P().CheckButton(), Qt::Key_Return);
    // Current() counts from 0, so 1 is the second task, variant-02 with the answer 6.
    EXPECT_EQ(P().Current(), 1);
    EXPECT_EQ(QApplication::focusWidget(), P().AnswerBox());
    EXPECT_FALSE(F().Analysis->CheckBox()->isChecked());

    // Wrong: the count told, every cell's outcome shown, the step run free.
    Answer(QStringLiteral("3"));
    EXPECT_EQ(P().Verdict()->text(), QStringLiteral("Неверно: подходит клеток 6 (ваш ответ 3)"));
    EXPECT_TRUE(F().Analysis->CheckBox()->isChecked());
    // The same call that was refused before the answer now succeeds. The run is stopped again
    // before the series goes on.
    EXPECT_TRUE(F().StepRun->Start(u'a', 1, false));
    F().StepRun->Stop();
    EXPECT_EQ(P().Score()->text(), QStringLiteral("Решено 1 из 2"));
    // After a verdict Enter works from the answer box as well as from the button; without this
    // step the 36 would not be given to the third task.
    QTest::keyClick(P().AnswerBox(), Qt::Key_Return);
    Answer(QStringLiteral("36"));
    EXPECT_TRUE(P().Verdict()->text().startsWith(QStringLiteral("Верно!")));
    // The third task is the last of the series, so the button offers the end and not another task.
    EXPECT_EQ(P().CheckButton()->text(), QStringLiteral("Закончить"));

    // The journal: the earlier line kept, one line per answer.
    const std::string journal = Slurp(Dir.Path / "journal.jsonl");
    // The file holds four lines, but the summary must count three tasks: 21 and 36 right, 3 wrong,
    // hence 2 of 3.
    const robot::TJournalSummary s = robot::SummariseJournal(journal);
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the earlier line is still the first.
    EXPECT_EQ(journal.rfind("{\"earlier\": true}\n", 0), 0u);
    ASSERT_EQ(s.Tasks.size(), 3u);
    EXPECT_EQ(s.Tasks[0].Task, "variant-01.robot.json");
    EXPECT_EQ(s.Right, 2);
    EXPECT_EQ(s.Total, 3);
    EXPECT_NE(journal.find("\"task\": \"variant-02.robot.json\", \"given\": 3, \"answer\": 6, "
                           "\"right\": false"),
              std::string::npos);
    // A separate QSettings object with the same scope and names reads the counters from the store,
    // not from the practice's own state.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ege-robot"),
                       QStringLiteral("ege-robot"));
    EXPECT_EQ(settings.value(QLatin1String(TPractice::RightKey)).toInt(), 2);
    EXPECT_EQ(settings.value(QLatin1String(TPractice::GivenKey)).toInt(), 3);

    // Esc: the task from before, its title, its "Разбор" and every control back.
    QTest::keyClick(F().ProgramEditor, Qt::Key_Escape);
    EXPECT_FALSE(P().Active());
    EXPECT_EQ(F().Task.Value().Walls, before.Walls);
    EXPECT_EQ(F().Task.Value().Program2013, before.Program2013);
    EXPECT_EQ(F().windowTitle(), title);
    EXPECT_TRUE(F().Analysis->CheckBox()->isChecked());
    EXPECT_TRUE(F().SolveButton->isVisible());
    EXPECT_FALSE(P().Row()->isVisible());
    EXPECT_FALSE(F().ProgramEditor->ReadOnly());
    EXPECT_TRUE(F().WidthBox->isEnabled());
    ReleaseF9(F().ProgramEditor);
    EXPECT_TRUE(F().Solver.Answer().has_value());
    // The same click that was ignored during the attempt; now it has to change the walls.
    Click(45, 25);
    EXPECT_NE(F().Task.Value().Walls, before.Walls) << "the field takes clicks again";
}

TEST_F(PracticeTest, EscMidwayGivesBackTheTaskAndAFileStaysUnmodified) {
    MakeSet();
    ASSERT_TRUE(F().TaskFiles->OpenTaskFile(Folder() + QStringLiteral("/variant-03.robot.json")));
    const QString title = F().windowTitle();
    ASSERT_TRUE(P().StartFromArguments({"ege-robot", "--practice", Folder()}));
    // section(" — ", 1) drops what stands before the first dash and keeps the rest, so the
    // practice's word takes the place of the title's first part.
    EXPECT_EQ(F().windowTitle(), QStringLiteral("Тренировка — ") + title.section(" — ", 1));
    QTest::keyClick(P().AnswerBox(), Qt::Key_Escape);
    EXPECT_FALSE(P().Active());
    EXPECT_EQ(F().windowTitle(), title);
    EXPECT_FALSE(F().TaskFiles->Modified());
    // Closing the window in a practice asks nothing about the practice's task.
    ASSERT_TRUE(P().StartFromArguments({"ege-robot", "--practice", Folder()}));
    F().close();
    EXPECT_TRUE(Questions.empty());
    EXPECT_FALSE(P().Active());
}

TEST_F(PracticeTest, ASeedGivesTheGeneratorsVariantsAndAnEmptyAnswerIsNoAnswer) {
    // No folder follows --practice, so the tasks are generated. The options below repeat the
    // command line, with the default ranges for a 5 x 4 field, and the same seed must give the
    // same variants.
    ASSERT_TRUE(P().StartFromArguments({"ege-robot", "--practice", "--seed", "7", "--size", "5x4",
                                        "--form", "2011", "--count", "3"}));
    ASSERT_EQ(P().Items().size(), 3u);
    robot::TGenerateOptions o;
    o.Count = 3;
    o.Seed = 7;
    o.W = 5;
    o.H = 4;
    o.Is2013 = false;
    o.Answer = robot::DefaultAnswerRange(5, 4);
    o.WallsCount = robot::DefaultWallsCountRange(5, 4);
    const robot::TGenerateResult g = robot::GenerateVariants(o);
    ASSERT_EQ(g.Variants.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // Names count from 1 while the index counts from 0: the first item is "seed:7:1".
        EXPECT_EQ(P().Items()[k].Name, "seed:7:" + std::to_string(k + 1));
        EXPECT_EQ(P().Items()[k].Answer, g.Variants[k].Answer);
        EXPECT_EQ(P().Items()[k].Task.Walls, g.Variants[k].Walls);
    }
    EXPECT_EQ(F().Task.W(), 5);
    EXPECT_FALSE(F().Task.Is2013());
    // Enter on an empty box must not count as a wrong answer: nothing is given and the task stays
    // open.
    Answer(QString());
    EXPECT_EQ(P().Given(), 0);
    EXPECT_FALSE(P().Answered());
}

TEST_F(PracticeTest, BadCommandLinesAndFoldersAreToldAndStartNothing) {
    // In turn: a size that is refused, a form that is neither 2011 nor 2013, an option without its
    // value, an unknown option, and a folder in which MakeSet() was not called.
    const std::vector<QStringList> bad = {
        {"ege-robot", "--practice", "--size", "10x3"},
        {"ege-robot", "--practice", "--form", "2012"},
        {"ege-robot", "--practice", "--seed"},
        {"ege-robot", "--practice", "--colour", "red"},
        {"ege-robot", "--practice", Folder()}, // no task files in it
    };
    for (const QStringList& args : bad) {
        Boxes.clear();
        // True means that the arguments asked for a practice, not that one began; Active() tells
        // that. A command line without --practice returns false, as the last check shows.
        EXPECT_TRUE(P().StartFromArguments(args));
        EXPECT_FALSE(P().Active()) << args.join(' ').toStdString();
        ASSERT_EQ(Boxes.size(), 1u) << args.join(' ').toStdString();
        EXPECT_TRUE(Boxes[0].Msg.startsWith(QStringLiteral("Тренировка не начата: ")));
    }
    EXPECT_FALSE(P().StartFromArguments({"ege-robot", "task.robot.json"}));
}

TEST_F(PracticeTest, CtrlTOpensTheStartDialogAndBeginsItsSeries) {
    TPracticeChoice asked;
    // Takes the place of the dialog while this object lives. It first copies the choice the window
    // offers, then changes count and seed, and returns true as if the pupil had accepted.
    TScopedPracticeDialog dialog([&](QWidget*, TPracticeChoice& c) {
        asked = c;
        c.Request.Count = 2;
        c.Request.Seed = 11;
        return true;
    });
    QTest::keyClick(F().ProgramEditor, Qt::Key_T, Qt::ControlModifier);
    // The offered choice matches the task in the window, 6 columns wide and of the 2013 form.
    EXPECT_EQ(asked.Request.W, 6);
    EXPECT_TRUE(asked.Request.Is2013);
    ASSERT_TRUE(P().Active());
    EXPECT_EQ(P().Items().size(), 2u);
    EXPECT_EQ(P().Items()[0].Name, "seed:11:1");
    QTest::keyClick(F().ProgramEditor, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(P().Items().size(), 2u) << "no second series over the first";
}

} // namespace
