// Task files in the window: a task saved, the window closed and the task opened again shows
// the same picture, editor lines, lists and page; the keys work from every control; a bad
// file changes nothing; drops and the command line open files; the folder is remembered.
#include "AnalysisLayer.h"
#include "KeyTable.h"
#include "SolveRun.h"
#include "TaskFiles.h"
#include "TaskModel.h"
#include "Translations.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeData>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

#include <fstream>
#include <sstream>

#ifdef __linux__
#include <sys/stat.h>
#endif

namespace {

// Drives saving and opening of tasks through the entries a user has, then compares the window, the
// file on disk and the messages. Nothing waits for a person: a recorder takes the place of the
// file dialog, notes each call in Dialogs and returns Answer, while QuestionAnswer picks the
// button of a question, and Questions and Boxes gather what was asked and told. A test therefore
// sets Answer and QuestionAnswer before the key, drop or call that uses them. The last tests do
// without this fixture and look at Qt's translations, a real dialog and a bare task model.
struct TDialogCall {
    TTaskDialogKind Kind;
    QString Start;
};

// Each test gets two fresh temporary folders, one for task files and one for settings, so no
// remembered folder passes from one test to another. QTemporaryDir deletes them with their
// contents when the fixture goes.
class TaskFilesTest : public WindowTest {
protected:
    void SetUp() override {
        // The settings go to a folder of this test, not to the user's (tests run in parallel).
        ASSERT_TRUE(Dir.isValid() && SettingsDir.isValid());
        // setPath acts only on QSettings objects made after it, so it has to come before the base
        // SetUp.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
        WindowTest::SetUp();
        F().activateWindow();
        // Keyboard focus is given only within an active window; without this wait the setFocus
        // calls in Press could have no effect.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    }

    QString Path(const QString& name) const { return Dir.filePath(name); }

    // Binary mode keeps the bytes as given, and an existing file is cut to nothing first. The
    // stream closes on return, so the file is complete for the next call.
    void WriteFile(const QString& path, const std::string& bytes) {
        std::ofstream f(robot::PathFromUtf8(path.toStdString()), std::ios::binary);
        f << bytes;
    }
    // A file that cannot be opened reads as an empty string, not as an error; the callers compare
    // with text that is not empty.
    std::string ReadFile(const QString& path) {
        std::ifstream f(robot::PathFromUtf8(path.toStdString()), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // Without a third argument the key is S: Control alone saves, Control with Shift saves under a
    // new name. Events are run between focus and key, so that whatever the focus change sets off
    // is done before the key arrives.
    void Press(QWidget* target, Qt::KeyboardModifiers mods, Qt::Key key = Qt::Key_S) {
        target->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(target, key, mods);
    }

    // Everything of the window a task decides.
    struct TLook {
        // A copy by value: QImage shares its pixels until one side is painted on, so later drawing
        // in the window leaves this picture as it was.
        QImage Picture;
        QStringList Lines;
        std::vector<int> Lists;
        bool Page2013;
        int W, H;
        QSize Window;
        QString Caption;
    };
    TLook Look() {
        TLook l{*F().FieldBitmap,
                {},
                {},
                F().ProgramPages->currentWidget() == F().Page2013,
                F().WidthBox->Value(),
                F().HeightBox->Value(),
                F().size(),
                F().windowTitle()};
        for (const auto& line : F().ProgramLines())
            l.Lines << QString::fromStdU16String(line);
        // The order is fixed, four sides and then four moves, so that equal positions in two looks
        // mean the same list.
        for (QComboBox* b :
             {F().SideBoxes[0], F().SideBoxes[1], F().SideBoxes[2], F().SideBoxes[3],
              F().MoveBoxes[0], F().MoveBoxes[1], F().MoveBoxes[2], F().MoveBoxes[3]})
            l.Lists.push_back(b->currentIndex());
        return l;
    }
    // Leaves out Caption, because the title names the file and differs rightly between a task
    // before its first save and the same task opened again. Tests that care about the title
    // compare it themselves.
    void ExpectSameLook(const TLook& a, const TLook& b) {
        EXPECT_TRUE(a.Picture == b.Picture) << "the field pictures differ";
        EXPECT_EQ(a.Lines, b.Lines);
        EXPECT_EQ(a.Lists, b.Lists);
        EXPECT_EQ(a.Page2013, b.Page2013);
        EXPECT_EQ(a.W, b.W);
        EXPECT_EQ(a.H, b.H);
        EXPECT_EQ(a.Window, b.Window);
    }

    // Reopens the window, as after closing the program and starting it again.
    void NewWindow() {
        // The new window is built before the assignment deletes the old one, so both exist for a
        // moment. Deleting a widget sends no close event, so this is not the way to test the
        // question on closing.
        Form = std::make_unique<TMainForm>();
        Form->show();
        F().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    }

    QTemporaryDir Dir, SettingsDir;
    std::vector<TDialogCall> Dialogs;
    QString Answer; // what the dialog returns
    // Declared after Dialogs and Answer, which its function uses: members are destroyed in reverse
    // order, so both outlive it. An empty Answer plays the part of a cancelled dialog.
    TScopedTaskDialog DialogRecorder{[this](QWidget*, TTaskDialogKind kind, const QString& start) {
        Dialogs.push_back({kind, start});
        return Answer;
    }};
};

TEST_F(TaskFilesTest, SavedTaskOpensInANewWindowWithTheSameLook) {
    struct TCase {
        const char* What;
        int W, H;
        bool Page2011;
    };
    // Wider, narrower and equal to the 6 by 6 a window starts with. The clicks below fit even the
    // smallest case: with 4 columns and 3 rows, column c and the third row from the top still
    // exist.
    for (const TCase& c : {TCase{"larger field on the 2013 page", 8, 7, false},
                           TCase{"smaller field on the 2011 page", 4, 3, true},
                           TCase{"start-up size", 6, 6, false}}) {
        SCOPED_TRACE(c.What);
        NewWindow();
        F().WidthBox->SetValue(c.W);
        F().HeightBox->SetValue(c.H);
        Click(42, 60);                        // a wall a..b in the second row from the top
        Click(60, 85);                        // a wall under b in that row
        Click(100, 100, Qt::ControlModifier); // the target to c and the third row from the top
        // Any text, also blanks, empty lines and a program that does not compile.
        SetProgram(QStringLiteral("  ПОКА сверху свободно\n\n\tвверх  \nКАРАМБА @\n "));
        // The lists are set on both pages' cases, so a task saved from the 2013 page has to bring
        // back the 2011 program as well.
        F().SideBoxes[1]->setCurrentIndex(0);
        F().MoveBoxes[3]->setCurrentIndex(1);
        if (c.Page2011)
            SelectPage(F().Page2011);
        // Setting a combo box from code does not emit activated(), the signal of a user's choice,
        // so the handler is called directly before the look is taken.
        F().PairsChanged();
        const TLook before = Look();

        // With width 8 the dialog returns "задача 8", and the file expected on disk is "задача
        // 8.robot.json".
        Answer = Path(QStringLiteral("задача %1").arg(c.W)); // no extension: one is added
        Press(F().ProgramEditor, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(Dialogs.size(), 1u);
        EXPECT_EQ(Dialogs[0].Kind, tdSave);
        EXPECT_TRUE(Boxes.empty());
        const QString saved = Answer + QStringLiteral(".robot.json");
        EXPECT_EQ(F().TaskFiles->FileName(), saved);

        // A fresh window holds the start-up task, so whatever matches the earlier look must have
        // come from the file and not from leftovers on the screen.
        NewWindow();
        Answer = saved;
        Press(F().SolveButton, Qt::ControlModifier, Qt::Key_O);
        ASSERT_EQ(Dialogs.size(), 2u);
        EXPECT_EQ(Dialogs[1].Kind, tdOpen);
        EXPECT_EQ(Dialogs[1].Start, Dir.path()); // the folder remembered from the save
        EXPECT_TRUE(Boxes.empty());
        ExpectSameLook(Look(), before);
        // The look was taken before the first save, so its caption is the bare one, and the opened
        // file's name is put in front of it.
        EXPECT_EQ(Look().Caption, QFileInfo(saved).fileName() + " — " + before.Caption);
        Dialogs.clear();
    }
}

// The star has to follow a comparison with the file's task, not a flag set on the first edit: a
// wall clicked on and off again gives back the saved task, and the star must go without a save.
TEST_F(TaskFilesTest, TitleNamesTheFileWithAStarWhileTheTaskHasChanges) {
    const QString caption = F().windowTitle();
    F().WidthBox->SetValue(5);
    EXPECT_EQ(F().windowTitle(), caption) << "a task without a file keeps the caption";
    Answer = Path(QStringLiteral("задание.robot.json"));
    Press(F().ProgramEditor, Qt::ControlModifier);
    EXPECT_EQ(F().windowTitle(), "задание.robot.json — " + caption);
    Click(42, 60); // a wall
    EXPECT_EQ(F().windowTitle(), "задание.robot.json* — " + caption);
    Click(42, 60); // and off again: the task is the file's again
    EXPECT_EQ(F().windowTitle(), "задание.robot.json — " + caption);
    SetProgram(QStringLiteral("ВЛЕВО"));
    EXPECT_EQ(F().windowTitle(), "задание.robot.json* — " + caption);
    Press(F().SolveButton, Qt::ControlModifier);
    EXPECT_EQ(F().windowTitle(), "задание.robot.json — " + caption);
    EXPECT_TRUE(Questions.empty());
}

// The editor's undo list belongs to one task: it starts empty with the window and with every
// task opened, and undoing back to the saved text takes the title's star away.
TEST_F(TaskFilesTest, UndoStaysWithinTheTaskAndTheStarFollowsIt) {
    TqxSyntaxMemo& memo = *F().ProgramEditor;
    EXPECT_FALSE(memo.CanUndo()) << "the start-up program is no edit";
    const QString caption = F().windowTitle();
    Answer = Path(QStringLiteral("a.robot.json"));
    Press(F().ProgramEditor, Qt::ControlModifier); // saved
    const QStringList saved = memo.LinesText();
    memo.setFocus();
    memo.PlaceCaret(0, 0);
    QTest::keyClicks(&memo, "x");
    QTest::keyClick(&memo, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(F().windowTitle(), "a.robot.json* — " + caption);
    // Two steps back for the two keys above, the typed x and Ctrl+Y. Redo is Ctrl+Shift+Z in this
    // editor, as the step after these shows.
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.LinesText(), saved);
    EXPECT_EQ(F().windowTitle(), "a.robot.json — " + caption) << "undone to the saved text";
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(F().windowTitle(), "a.robot.json* — " + caption);

    // Another task opened: nothing of the first one can be undone into it.
    QTest::keyClicks(&memo, "y");
    // Makes sure there is something to undo. Otherwise the empty undo list expected after opening
    // would prove nothing.
    ASSERT_TRUE(memo.CanUndo());
    QuestionAnswer = 1; // "Не сохранять"
    robot::TTask other = robot::DefaultTask(4, 3);
    other.Program2013 = {u"ВВЕРХ"};
    ASSERT_NO_THROW(
        robot::SaveTaskFile(robot::PathFromUtf8(Path("b.robot.json").toStdString()), other));
    ASSERT_TRUE(F().TaskFiles->OpenTaskFile(Path(QStringLiteral("b.robot.json"))));
    EXPECT_EQ(memo.LinesText(), QStringList{"ВВЕРХ"});
    EXPECT_FALSE(memo.CanUndo());
    // The key is also tried for real: with nothing to undo it must leave the opened text alone.
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.LinesText(), QStringList{"ВВЕРХ"});
}

// Closing, Ctrl+O and a drop over a file's task with changes: each answer of the question.
TEST_F(TaskFilesTest, ChangesAreNeverLostWithoutAQuestion) {
    const QString a = Path(QStringLiteral("a.robot.json")),
                  b = Path(QStringLiteral("b.robot.json"));
    // The widths tell the tasks apart: 6 is the start-up task, 5 is a, 4 is b. A width of 4 after
    // an attempt thus means that b has replaced a.
    WriteFile(a, R"({"format": "ege-robot-task", "version": 1, "size": "5x5"})");
    WriteFile(b, R"({"format": "ege-robot-task", "version": 1, "size": "4x4"})");
    const std::string fileA = ReadFile(a);
    const QString question = "Сохранить изменения в задании? [Сохранить / Не сохранять / Отмена]";
    enum TWay { Close, CtrlO, Drop };
    // Tries to get rid of the task on the screen and returns whether that worked. For closing,
    // that is the result of close(), which is false when the window refuses; for the two others,
    // it is whether b's width has arrived.
    auto replace = [&](TWay way) {
        switch (way) {
        case Close:
            return F().close();
        case CtrlO:
            Answer = b;
            Press(F().ProgramEditor, Qt::ControlModifier, Qt::Key_O);
            return F().WidthBox->Value() == 4;
        case Drop: {
            // The events keep only a pointer to this data, so it has to live until both have been
            // delivered. sendEvent returns after the window has handled the event, so the width
            // can be read at once.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(b)});
            // A drop reaches the window that took the drag's entry.
            QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&F(), &enter);
            QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(&F(), &drop);
            return F().WidthBox->Value() == 4;
        }
        }
        return false;
    };
    // Nine runs, three ways by three answers. The answers are button positions: 0 saves, 1 does
    // not save, 2 cancels.
    for (TWay way : {Close, CtrlO, Drop}) {
        for (int answer : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "way " << way << ", answer " << answer);
            // An earlier run with answer 0 has written its wall into a, so the original bytes are
            // put back before each run.
            WriteFile(a, fileA);
            NewWindow();
            ASSERT_TRUE(F().TaskFiles->OpenTaskFile(a));
            // Unchanged: no question.
            Questions.clear();
            // Closing is left out of this check, since the rest of the run needs the window open.
            // After an unasked replacement b is on the screen, so a is opened again.
            if (way != Close) {
                EXPECT_TRUE(replace(way));
                EXPECT_TRUE(Questions.empty());
                ASSERT_TRUE(F().TaskFiles->OpenTaskFile(a));
            }
            Click(42, 60);
            const QString title = F().windowTitle();
            QuestionAnswer = answer;
            const bool replaced = replace(way);
            ASSERT_EQ(Questions.size(), 1u);
            EXPECT_EQ(Questions[0], question);
            EXPECT_EQ(replaced, answer != 2);
            // Сохранить writes the change; the others leave the file.
            EXPECT_EQ(ReadFile(a) != fileA, answer == 0);
            if (answer == 2) {
                EXPECT_TRUE(F().isVisible());
                EXPECT_EQ(F().windowTitle(), title);
                EXPECT_TRUE(F().TaskFiles->Modified());
            }
        }
    }
    // The last run ended with the cancelling answer. A question raised while the fixture ends
    // should not be met with a refusal.
    QuestionAnswer = 1;
}

// A task that has no file is treated in two ways. Ctrl+O asks first, and a cancel stops before the
// file dialog is even shown; closing drops the changes with no question, so the count stays at 1
// although the window had a wall added.
TEST_F(TaskFilesTest, TaskWithoutAFileClosesAsAlwaysButIsNotReplacedUnasked) {
    Click(42, 60);
    Answer = Path(QStringLiteral("none.robot.json"));
    QuestionAnswer = 2; // Отмена
    Press(F().ProgramEditor, Qt::ControlModifier, Qt::Key_O);
    EXPECT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Dialogs.empty());
    EXPECT_TRUE(F().close());
    EXPECT_EQ(Questions.size(), 1u);
    QuestionAnswer = 1;
}

// Size, page, walls and program all stay equal here, so clearing cannot come as a side effect of
// one of them changing. Opening itself has to drop the outcomes and repaint the field.
TEST_F(TaskFilesTest, OpeningAFileOfTheSameSizeAndPageClearsTheAnalysis) {
    // The very task on the screen, saved: only the opening itself changes anything.
    const QString path = Path(QStringLiteral("same.robot.json"));
    ASSERT_TRUE(F().TaskFiles->SaveTaskFile(path));
    F().Analysis->CheckBox()->setChecked(true);
    // Taken after the check box is set, because the picture then already has the colour key. Taken
    // earlier, it would differ from the final picture even with the outcomes cleared.
    const QImage plain = *F().FieldBitmap; // with the colour key, without outcomes
    ReleaseF9(&F());
    ASSERT_NE(F().Analysis->Outcomes(), nullptr);
    ASSERT_FALSE(*F().FieldBitmap == plain) << "no analysis colours to clear";
    ASSERT_TRUE(F().TaskFiles->OpenTaskFile(path));
    EXPECT_EQ(F().Analysis->Outcomes(), nullptr);
    EXPECT_TRUE(*F().FieldBitmap == plain) << "the analysis colours stayed on the field";
}

#ifdef __linux__
// Opening a FIFO for reading normally blocks until a writer comes, and none comes here. The kind
// of file has to be found out before any reading, or the test would hang instead of failing.
TEST_F(TaskFilesTest, FifoOnTheCommandLineIsRefusedAtOnceAndNamed) {
    const QString fifo = Path(QStringLiteral("p.robot.json"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    // The list is laid out like a program's arguments: the first entry is the program's name and
    // is not opened.
    F().TaskFiles->OpenFromCommandLine({QStringLiteral("ege-robot"), fifo});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg, "Не удаётся открыть файл задания «" + fifo +
                                "»: это не обычный файл, а именованный канал (FIFO).");
}
#endif

// The dialog returns "x", which does not exist, while the file to be written is "x.robot.json",
// which does. The question therefore has to be put after the extension is added, and about the
// full name.
TEST_F(TaskFilesTest, SaveAsAddsTheExtensionBeforeAskingToReplace) {
    const QString existing = Path(QStringLiteral("x.robot.json"));
    // Here the buttons are Заменить at 0 and Отмена at 1, so the numbers mean something else than
    // in the question about changes.
    for (int answer : {1, 0}) { // Отмена, then Заменить
        WriteFile(existing, "old");
        Questions.clear();
        QuestionAnswer = answer;
        Answer = Path(QStringLiteral("x"));
        Press(F().ProgramEditor, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_EQ(Questions[0],
                  "Файл «x.robot.json» уже существует. Заменить его? [Заменить / Отмена]");
        EXPECT_EQ(ReadFile(existing) == "old", answer == 1);
    }
    QuestionAnswer = 1;
}

TEST_F(TaskFilesTest, KeysWorkFromEveryControlAndLeaveTheEditorAlone) {
    const QStringList lines = {QStringLiteral("ВЛЕВО")};
    SetProgram(lines.join(u'\n'));
    Answer = Path(QStringLiteral("a.robot.json"));
    // The first Ctrl+S asks for a name, the next ones save to it.
    Press(F().ProgramEditor, Qt::ControlModifier);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, tdSave);
    // The settings folder is new and holds no remembered folder, so the dialog starts in the home
    // folder with a proposed name.
    EXPECT_EQ(Dialogs[0].Start, QDir::home().filePath(QStringLiteral("задание.robot.json")));
    F().WidthBox->SetValue(5);
    for (QWidget* w : std::vector<QWidget*>{F().ProgramEditor, F().WidthBox, F().SolveButton,
                                            F().ProgramPages, F().HeightBox}) {
        // The file is removed before each press, so that reading it afterwards shows a save by
        // this very control and not one left from the control before.
        std::remove(Answer.toStdString().c_str());
        Press(w, Qt::ControlModifier);
        EXPECT_EQ(robot::ReadTaskFile(robot::PathFromUtf8(Answer.toStdString())).W, 5)
            << w->objectName().toStdString();
    }
    SelectPage(F().Page2011);
    // The lists belong to the 2011 page, so the page is selected before one of them takes the
    // focus. The count of dialogs below stays at 1: a known file is saved to without asking.
    Press(F().SideBoxes[2], Qt::ControlModifier);
    EXPECT_FALSE(robot::ReadTaskFile(robot::PathFromUtf8(Answer.toStdString())).Is2013);
    EXPECT_EQ(Dialogs.size(), 1u);
    SelectPage(F().Page2013);
    // Ctrl+Shift+S asks again, starting at the file; cancelled, nothing changes.
    Answer.clear();
    Press(F().ProgramEditor, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[1].Start, Path(QStringLiteral("a.robot.json")));
    Press(F().ProgramEditor, Qt::ControlModifier, Qt::Key_O);
    ASSERT_EQ(Dialogs.size(), 3u);
    EXPECT_EQ(F().TaskFiles->FileName(), Path(QStringLiteral("a.robot.json")));
    // None of the keys typed into the editor, whose own keys still work.
    EXPECT_EQ(F().ProgramEditor->Lines()->Get(0), lines[0]);
    // End puts the caret behind the last letter, so Backspace takes just that one: ВЛЕВО becomes
    // ВЛЕВ.
    Press(F().ProgramEditor, Qt::NoModifier, Qt::Key_End);
    QTest::keyClick(F().ProgramEditor, Qt::Key_Backspace);
    EXPECT_EQ(F().ProgramEditor->Lines()->Get(0), QStringLiteral("ВЛЕВ"));
    EXPECT_TRUE(Boxes.empty());
}

// The solve run comes first so that there is an answer and a result list to clear; on a fresh
// window those checks would pass by themselves.
TEST_F(TaskFilesTest, OpeningClearsTheAnswerAndShowsTheFilesDefaults) {
    ReleaseF9(&F());
    ASSERT_TRUE(F().AnswerLabel->isVisible());
    const QString path = Path(QStringLiteral("b.robot.json"));
    // Only size, walls and form are given. Target and both programs are missing on purpose, so
    // that their defaults show, and the wall is in capitals to show that it is read as lower case.
    WriteFile(path, R"({"format": "ege-robot-task", "version": 1, "size": "3x2",
                        "walls": ["A1B1"], "form": "2011"})");
    ASSERT_TRUE(F().TaskFiles->OpenTaskFile(path));
    EXPECT_FALSE(F().AnswerLabel->isVisible());
    EXPECT_TRUE(F().Solver.Results().empty());
    EXPECT_EQ(F().ProgramPages->currentWidget(), F().Page2011);
    EXPECT_EQ(F().Task.WallTexts(), QStringList{QStringLiteral("a1b1")});
    EXPECT_EQ(F().Task.TargetCol(), u'a');
    // The default row goes with the file's height, 2, and not with the 6 rows of the start-up
    // field.
    EXPECT_EQ(F().Task.TargetRow(), 2);
    // Both sides fit 40 pixels a cell and 35 over: 3 * 40 + 35 = 155 and 2 * 40 + 35 = 115.
    EXPECT_EQ(F().FieldBitmap->size(), QSize(155, 115));
    EXPECT_EQ(ProgramStore(), (robot::TStrings{u"ur", u"rd", u"dl", u"lu"}));
    EXPECT_EQ(F().ProgramLines(), robot::DefaultProgram2013());
    // The 2011 run of the opened task gives robot-solve's answer.
    ReleaseF9(&F());
    // The expected number is worked out from the file alone, past the window, so a wall or target
    // lost while opening could show up as a different count.
    EXPECT_EQ(
        F().AnswerLabel->text(),
        QStringLiteral("Подходит клеток: %1")
            .arg(*robot::TaskAnswer(robot::ReadTaskFile(robot::PathFromUtf8(path.toStdString())))));
}

// The window is first given a width, a wall and an answer of its own. A file that was taken over
// in part before its fault was noticed would disturb one of them.
TEST_F(TaskFilesTest, BadFileGivesAnErrorBoxAndChangesNothing) {
    F().WidthBox->SetValue(7);
    Click(42, 60);
    ReleaseF9(&F());
    const TLook before = Look();
    const QString answer = F().AnswerLabel->text();
    const QString path = Path(QStringLiteral("bad.robot.json"));
    struct TCase {
        std::string Bytes, Message;
    };
    // One case for each stage: text that is not JSON, a value out of range, and a version too new.
    // In the first, the third line begins with a blank, the comma is its 18th character and the
    // bracket after it the 19th, hence column 19.
    for (const TCase& c :
         {TCase{"{\"format\": \"ege-robot-task\",\n \"version\": 1,\n \"walls\": [\"a1b1\",]}",
                "Файл задания не является правильным JSON: ошибка в строке 3, столбце 19."},
          TCase{R"({"format": "ege-robot-task", "version": 1, "target": "z1"})",
                "Ключ \"target\": \"z1\" — не адрес клетки; ожидались буква столбца a..i и "
                "цифра строки 1..9, например \"a6\"."},
          TCase{R"({"format": "ege-robot-task", "version": 7})",
                "Файл задания записан более новой версией программы: ключ \"version\" равен "
                "7, а эта версия читает версию 1."}}) {
        WriteFile(path, c.Bytes);
        Boxes.clear();
        Answer = path;
        Press(F().ProgramEditor, Qt::ControlModifier, Qt::Key_O);
        ASSERT_EQ(Boxes.size(), 1u);
        // The message names the file.
        EXPECT_EQ(Boxes[0].Msg.toStdString(), "«" + path.toStdString() + "»: " + c.Message);
        EXPECT_EQ(Boxes[0].Type, mtError);
        ExpectSameLook(Look(), before);
        EXPECT_TRUE(F().AnswerLabel->isVisible());
        EXPECT_EQ(F().AnswerLabel->text(), answer);
        // The failed file must not become the task's file either, or the next Ctrl+S would write
        // over it.
        EXPECT_EQ(F().TaskFiles->FileName(), QString());
    }
    // A missing file names itself; a save that cannot be written keeps the old file.
    Boxes.clear();
    EXPECT_FALSE(F().TaskFiles->OpenTaskFile(Path(QStringLiteral("нет.robot.json"))));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Msg.contains(Path(QStringLiteral("нет.robot.json"))));
    // A folder that bears the file's name makes the save fail whatever rights the user has, which
    // a write-protected file would not do for an administrator.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder.robot.json")));
    EXPECT_FALSE(F().TaskFiles->SaveTaskFile(Path(QStringLiteral("folder.robot.json"))));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Type, mtError);
    EXPECT_TRUE(Boxes[1].Msg.startsWith(QStringLiteral("Не удаётся записать файл задания")));
    EXPECT_EQ(F().TaskFiles->FileName(), QString());
}

// Keys the program does not know, such as "teacher", have to survive a save made from the window.
// The stored answer is kept only as long as the problem is the one it was given for.
TEST_F(TaskFilesTest, ResavingKeepsTheFilesOtherKeysAndItsAnswerWhileUnchanged) {
    const QString path = Path(QStringLiteral("c.robot.json"));
    WriteFile(path, R"({"format": "ege-robot-task", "version": 1, "title": "Т", "question": "В",
                        "answer": 21, "teacher": {"class": "11Б"}})");
    ASSERT_TRUE(F().TaskFiles->OpenTaskFile(path));
    ReleaseF9(&F()); // a solve run changes no task
    Press(F().ProgramEditor, Qt::ControlModifier);
    EXPECT_TRUE(Dialogs.empty()); // saved to the file opened
    robot::TTask t = robot::ReadTaskFile(robot::PathFromUtf8(path.toStdString()));
    EXPECT_EQ(t.Title, u"Т");
    EXPECT_EQ(t.Question, u"В");
    EXPECT_EQ(t.Answer, 21);
    ASSERT_EQ(t.OtherKeys.size(), 1u);
    EXPECT_EQ(t.OtherKeys[0].first, "teacher");
    // One more wall makes it another problem, so the stored 21 may no longer be right and is left
    // out, while the title and the unknown key stay.
    Click(42, 60);
    Press(F().ProgramEditor, Qt::ControlModifier);
    t = robot::ReadTaskFile(robot::PathFromUtf8(path.toStdString()));
    EXPECT_FALSE(t.Answer.has_value());
    EXPECT_EQ(t.Title, u"Т");
    EXPECT_EQ(t.OtherKeys.size(), 1u);
}

TEST_F(TaskFilesTest, DropAndCommandLineOpenTheFile) {
    const QString path = Path(QStringLiteral("d.robot.json"));
    WriteFile(path, R"({"format": "ege-robot-task", "version": 1, "size": "5x5"})");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&F(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&F(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(F().WidthBox->Value(), 5);
    EXPECT_EQ(F().TaskFiles->FileName(), path);
    // Text without a file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("a1b1"));
    QDragEnterEvent other(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Set to refused beforehand, so that an accepted event could only be the window's doing.
    other.setAccepted(false);
    QApplication::sendEvent(&F(), &other);
    EXPECT_FALSE(other.isAccepted());

    NewWindow();
    // The option "-x" is passed over, and the file is given as a file: URL instead of a plain
    // path. The new window starts at 6, so a height of 5 comes from the file.
    F().TaskFiles->OpenFromCommandLine(
        {QStringLiteral("ege-robot"), QStringLiteral("-x"), QUrl::fromLocalFile(path).toString()});
    EXPECT_EQ(F().HeightBox->Value(), 5);
    EXPECT_EQ(F().TaskFiles->FileName(), path);
    EXPECT_TRUE(Boxes.empty());
    // A bad file on the command line is named in the message.
    NewWindow();
    const QString missing = Path(QStringLiteral("нет такого.robot.json"));
    F().TaskFiles->OpenFromCommandLine({QStringLiteral("ege-robot"), missing});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg,
              "Не удаётся открыть файл задания «" + missing + "»: нет такого файла или папки.");
    Boxes.clear();
    NewWindow();
    // With the program's name alone nothing is opened: no file name, and the start-up width of 6.
    F().TaskFiles->OpenFromCommandLine({QStringLiteral("ege-robot")});
    EXPECT_EQ(F().TaskFiles->FileName(), QString());
    EXPECT_EQ(F().WidthBox->Value(), 6);
}

TEST(QtTranslations, FileDialogsAndTheirQuestionsAreRussian) {
    // The translations are looked up directly, with no dialog shown. The context and the English
    // text have to match Qt's own to the letter, because translate() returns the English text when
    // it finds no entry.
    QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_ru.qm not found (Debian: qt6-translations-l10n)";
    EXPECT_TRUE(
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .contains(QStringLiteral("уже существует")));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // The translator works on the whole application, so it is taken out again before other tests
    // in the same process run.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// The real dialog, shown without waiting for it: Russian types, columns that show all they hold.
TEST(TaskDialog, TypesAreRussianAndNoColumnIsCut) {
    // A pupil's system in Russian: the system's descriptions of other files in Russian too.
    const QLocale before;
    // The default locale belongs to the whole process, so the earlier one is put back at the end.
    // It is set before the dialog is made, since the dialog's texts depend on it.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("уроки")));
    for (const char* name : {"задание.robot.json", "заметки.txt"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(561, ' '));
    }
    QFileDialog d(nullptr, QStringLiteral("Открыть задание"), dir.path(),
                  QStringLiteral("Задания робота (*.robot.json);;Все файлы (*)"));
    SetUpTaskDialog(d, tdOpen);
    // With the first filter the text file would be left out, and its type and column widths could
    // not be looked at.
    d.selectNameFilter(QStringLiteral("Все файлы (*)"));
    d.show();
    // Both are inner parts of Qt's own file dialog, found by class and object name. A dialog of
    // the system has no such children, and the pointers would be null.
    auto* model = d.findChild<QFileSystemModel*>();
    auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(model && view) << "the program's own dialog, not the system's";
    const auto type = [&](const char* name) {
        return model->type(model->index(QDir(dir.path()).filePath(QString::fromUtf8(name))));
    };
    // QFileSystemModel reads folders in a thread of its own, so the entries come some time after
    // show(). The wait gives up after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !type("заметки.txt").isEmpty(); }, 5000));
    EXPECT_EQ(type("задание.robot.json"), QStringLiteral("Задание (.robot.json)"));
    EXPECT_EQ(type("уроки"), QStringLiteral("Папка"));
    // The description of an ordinary file comes from the system and its wording may vary, so only
    // the English word is ruled out instead of one exact text being expected.
    EXPECT_FALSE(type("заметки.txt").contains(QStringLiteral("document")))
        << type("заметки.txt").toStdString();
    QCoreApplication::processEvents();
    // Every cell's text fits its column ("561 байт", the type, the date; the name).
    for (const char* name : {"задание.robot.json", "заметки.txt", "уроки"}) {
        const QModelIndex row = model->index(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString text = model->data(row.siblingAtColumn(c)).toString();
            // Measured with the view's own font, and for the name column as well. A column exactly
            // as wide as its text still passes.
            EXPECT_GE(view->header()->sectionSize(c), view->fontMetrics().horizontalAdvance(text))
                << name << ", column " << c << ": " << text.toStdString();
        }
    }
    d.close();
    QLocale::setDefault(before);
}

// Task files on a task, without the window.
TEST(TaskFilesOnTask, OpeningIsOneChangeAndSavingReadsTheTask) {
    QTemporaryDir dir, settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    TTaskModel task;
    TSolveRun solver(task);
    // Solved before the file is opened, so that there are results to drop, and before the observer
    // is added, so that this run does not count among the changes seen.
    solver.Solve();
    QWidget window;
    TKeyTable keys(window);
    // Made last of the four: it works on the task, window and keys handed to it, and is destroyed
    // before them.
    TTaskFiles files(task, window, keys);
    std::vector<TTaskChanges> seen;
    task.Observe([&](TTaskChanges What) { seen.push_back(What); });

    // Nearly every part differs from a plain default task, and walls and target are partly in
    // capitals. A part forgotten in opening or in CurrentTask would show.
    robot::TTask t = robot::DefaultTask(4, 3);
    t.Walls = {u"A1B1", u"b2c2"};
    t.TargetCol = u'C';
    t.TargetRow = 2;
    t.Is2013 = false;
    t.Program2013 = {u"  ВВЕРХ ", u""};
    t.Program2011 = {{{1, 1}, {0, 0}, {3, 3}, {2, 2}}};
    // Just a number to be carried along. It is not compared with a solve run, so it need not be
    // the true answer for these walls.
    t.Answer = 3;
    const QString path = dir.filePath(QStringLiteral("t.robot.json"));
    robot::SaveTaskFile(robot::PathFromUtf8(path.toStdString()), t);

    ASSERT_TRUE(files.OpenTaskFile(path));
    // All parts have to arrive in one notice. Several would let an observer see, for example, the
    // new size together with the old walls.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], tcSize | tcWalls | tcTarget | tcForm | tcProgram | tcResults);
    EXPECT_TRUE(solver.Results().empty());
    EXPECT_FALSE(solver.Answer());
    EXPECT_EQ(task.WallTexts(), QStringList({"a1b1", "b2c2"})) << "read as lower case";
    EXPECT_EQ(task.TargetCol(), u'c');
    EXPECT_FALSE(task.ProgramChangeUndoable()) << "a file replaces the text as a whole";

    robot::TTask current = files.CurrentTask();
    // The task now holds "a1b1" and 'c' where t still has "A1B1" and 'C', so the comparison must
    // not depend on the case of letters.
    EXPECT_TRUE(robot::SameProblem(current, t));
    EXPECT_EQ(current.Program2013, t.Program2013) << "the lines exactly";
    EXPECT_EQ(current.Answer, std::optional<int>(3)) << "the file's answer while unchanged";
    // Moves the target from c2 to a1. That makes it another problem, and the file's answer 3 is no
    // longer handed out.
    task.SetTarget(u'a', 1);
    EXPECT_EQ(files.CurrentTask().Answer, std::nullopt);
}

} // namespace
