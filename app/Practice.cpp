/*
 * Runs a practice in the main window: a series of tasks is shown one at a time, the pupil types
 * the number of cells, and each answer is checked, scored and, if wanted, written to a journal. A
 * series comes from the start dialog or the command line; both fill a TPracticeChoice that
 * BeginChoice turns into items for Begin. Begin saves the user's task, title, key states and
 * options and locks the window. ShowItem, Check and CheckOrNext then step FState from psAsking to
 * psChecked or psDone. Leave puts back what Begin saved, so whatever a practice changes in the
 * window needs a counterpart there.
 */
#include "Practice.h"

#include "AnalysisLayer.h"
#include "Application.h"
#include "KeyTable.h"
#include "MessageDlg.h"
#include "Settings.h"
#include "StepRun.h"
#include "TaskFiles.h"
#include "Unit1.h"
#include "robot_journal.h"
#include "robot_task_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Goes through UTF-8, which is what toStdString gives, so that Cyrillic folder and file names
// survive the conversion.
std::filesystem::path PathOf(const QString& Name) {
    return robot::PathFromUtf8(Name.toStdString());
}

QString LastResult() {
    QSettings s = ProgramSettings();
    // An empty or absent series name means that no answer has been checked yet; the empty result
    // makes the dialog leave out its line about the last practice.
    const QString series = s.value(QLatin1String(TPractice::SeriesKey)).toString();
    if (series.isEmpty())
        return QString();
    return QStringLiteral("Прошлая тренировка (%1): решено %2 из %3")
        .arg(series)
        .arg(s.value(QLatin1String(TPractice::RightKey)).toInt())
        .arg(s.value(QLatin1String(TPractice::GivenKey)).toInt());
}

// The start dialog: a generated series, or the task files of a folder.
bool AskPractice(QWidget* Parent, TPracticeChoice& Choice) {
    // Choice supplies the starting values and is written only after the dialog is accepted, so
    // cancelling leaves it as it was. The widgets are made without a parent and pass to the dialog
    // when the form is added to its layout below.
    QDialog dialog(Parent);
    dialog.setWindowTitle(QStringLiteral("Тренировка"));
    auto* form = new QFormLayout;
    auto* kind = new QComboBox;
    kind->addItems({QStringLiteral("ЕГЭ-2013"), QStringLiteral("ЕГЭ-2011")});
    kind->setCurrentIndex(Choice.Request.Is2013 ? 0 : 1);
    form->addRow(QStringLiteral("Форма программы:"), kind);
    auto spin = [](int Lo, int Hi, int Value) {
        auto* s = new QSpinBox;
        s->setRange(Lo, Hi);
        s->setValue(Value);
        return s;
    };
    // The range is set before the value, so a size outside 2 to 9 is clamped: a field 12 columns
    // wide is offered as 9.
    auto* w = spin(2, 9, Choice.Request.W);
    auto* h = spin(2, 9, Choice.Request.H);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(w);
    sizeRow->addWidget(new QLabel(QStringLiteral("×")));
    sizeRow->addWidget(h);
    sizeRow->addStretch();
    form->addRow(QStringLiteral("Размер поля:"), sizeRow);
    const robot::TRange answers =
        Choice.Request.HasAnswer ? Choice.Request.Answer
                                 : robot::DefaultAnswerRange(Choice.Request.W, Choice.Request.H);
    auto* lo = spin(0, 81, answers.Min);
    auto* hi = spin(0, 81, answers.Max);
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(new QLabel(QStringLiteral("от")));
    answerRow->addWidget(lo);
    answerRow->addWidget(new QLabel(QStringLiteral("до")));
    answerRow->addWidget(hi);
    answerRow->addStretch();
    form->addRow(QStringLiteral("Ответы:"), answerRow);
    // A new size suggests its own default answers.
    auto sizeChanged = [=] {
        // Overwrites whatever was typed in the answer boxes. The connections below are made after
        // the boxes got their first values, so a range passed in with Choice survives until the
        // size is changed.
        const robot::TRange r = robot::DefaultAnswerRange(w->value(), h->value());
        lo->setValue(r.Min);
        hi->setValue(r.Max);
    };
    QObject::connect(w, &QSpinBox::valueChanged, &dialog, sizeChanged);
    QObject::connect(h, &QSpinBox::valueChanged, &dialog, sizeChanged);
    auto* count = spin(1, 99, Choice.Request.Count);
    form->addRow(QStringLiteral("Заданий:"), count);
    auto* seed = new QLineEdit(QString::number(Choice.Request.Seed));
    // The upper bound is the largest 32-bit int, as the validator works with int.
    seed->setValidator(new QIntValidator(0, 2147483647, seed));
    seed->setToolTip(QStringLiteral("С тем же числом получаются те же задания"));
    form->addRow(QStringLiteral("Начальное число:"), seed);
    auto chooser = [&dialog](QLineEdit* Edit, bool Folder) {
        auto* row = new QHBoxLayout;
        auto* pick = new QPushButton(QStringLiteral("Выбрать…"));
        row->addWidget(Edit, 1);
        row->addWidget(pick);
        QObject::connect(pick, &QPushButton::clicked, &dialog, [&dialog, Edit, Folder] {
            // DontConfirmOverwrite because the journal is appended to, not replaced, so picking an
            // existing file is the normal case. A cancelled chooser returns an empty name and the
            // edit keeps its text.
            const QString name =
                Folder ? QFileDialog::getExistingDirectory(
                             &dialog, QStringLiteral("Папка с заданиями"), Edit->text())
                       : QFileDialog::getSaveFileName(&dialog, QStringLiteral("Журнал тренировки"),
                                                      Edit->text(), QString(), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
            if (!name.isEmpty())
                Edit->setText(name);
        });
        return row;
    };
    auto* folder = new QLineEdit(Choice.Folder);
    folder->setPlaceholderText(QStringLiteral("составить задания"));
    form->addRow(QStringLiteral("Задания из папки:"), chooser(folder, true));
    auto* journal = new QLineEdit(Choice.Journal);
    journal->setPlaceholderText(QStringLiteral("без журнала"));
    form->addRow(QStringLiteral("Журнал:"), chooser(journal, false));
    const QString last = LastResult();
    if (!last.isEmpty())
        form->addRow(new QLabel(last));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Начать"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Choice.Request.Is2013 = kind->currentIndex() == 0;
    Choice.Request.W = w->value();
    Choice.Request.H = h->value();
    Choice.Request.HasAnswer = true;
    // The two boxes are independent and may be entered the wrong way round: from 12 to 5 becomes
    // the range 5 to 12.
    Choice.Request.Answer = {std::min(lo->value(), hi->value()),
                             std::max(lo->value(), hi->value())};
    Choice.Request.Count = count->value();
    // Text that is no number, such as an emptied box, gives seed 0, since toUInt returns 0 on
    // failure.
    Choice.Request.Seed = seed->text().toUInt();
    Choice.Folder = folder->text().trimmed();
    Choice.Journal = journal->text().trimmed();
    return true;
}

TPracticeDialogHandler& DialogHandler() {
    // A local static, built on the first call, so it does not depend on the initialisation order
    // of other globals. While it is empty, AskAndBegin shows the real dialog.
    static TPracticeDialogHandler handler;
    return handler;
}

} // namespace

TPracticeDialogHandler SetPracticeDialogHandler(TPracticeDialogHandler Handler) {
    // The old handler is returned so that a caller can put it back afterwards; an empty Handler
    // brings the real dialog back.
    TPracticeDialogHandler previous = std::move(DialogHandler());
    DialogHandler() = std::move(Handler);
    return previous;
}

// Check writes these three settings and LastResult reads them; renaming one loses the result
// remembered under the old name.
const char* const TPractice::SeriesKey = "Practice/Series";
const char* const TPractice::RightKey = "Practice/Right";
const char* const TPractice::GivenKey = "Practice/Given";

TPractice::TPractice(TMainForm& Form) : FForm(Form) {
    // The controls come first: the event filters installed at the end lead to PlaceRow, which uses
    // all of them.
    CreateControls();
    // The returned actions are kept in FOwnKeys so that SetKeysFor can pass over them; otherwise
    // it would switch off Enter and Escape together with the rest of the table while a task is
    // asked.
    TKeyTable& keys = FForm.Keys;
    // Ctrl+T, also with a Russian layout, where the key reads as Е.
    FOwnKeys.push_back(keys.Add(
        QStringLiteral("Тренировка: задания без ответа"),
        {QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::CTRL | Qt::Key(0x0415))},
        [this] { AskAndBegin(); }, 0, nullptr, [this] { return !Active(); }));
    FOwnKeys.push_back(keys.Add(
        QStringLiteral("Тренировка: проверить ответ, потом следующее задание"),
        {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, [this] { CheckOrNext(); }, 0,
        nullptr, [this] { return Active(); }));
    FOwnKeys.push_back(keys.Add(
        QStringLiteral("Тренировка: закончить"), {QKeySequence(Qt::Key_Escape)},
        [this] { Leave(); }, 0, nullptr, [this] { return Active(); }));
    // Stepping through the program would show which cells qualify, so the step run is held back
    // until the task has been answered.
    FForm.StepRun->MayStart = [this] { return !Active() || Answered(); };
    // A change of the task during a practice, such as ShowItem bringing in the next one, puts the
    // practice's own title back.
    FObserver = FForm.Task.Observe([this](TTaskChanges) {
        if (Active())
            ShowTitle();
    });
    // Closing the window ends the practice first, so that the question about changes is about
    // the pupil's own task, never a practice task.
    FForm.installEventFilter(this);
    // The row is placed by hand and not by a layout, so it has to follow the pane's size through
    // the filter.
    FForm.LeftPane->installEventFilter(this);
}

TPractice::~TPractice() {
    FForm.Task.StopObserving(FObserver);
    FForm.removeEventFilter(this);
    FForm.LeftPane->removeEventFilter(this);
    // MayStart captures this, so it must not outlive the object. StepRun is checked first because
    // it may already be gone when the window is being torn down.
    if (FForm.StepRun)
        FForm.StepRun->MayStart = nullptr;
}

void TPractice::CreateControls() {
    // Left of "Из условия…" in its row, the same height; out of the Tab order, so that the
    // keyboard's way through the window stays as it is (Ctrl+T reaches it).
    FStartButton = new QPushButton(QStringLiteral("Тренировка"), FForm.SizeRow);
    FStartButton->setObjectName(QStringLiteral("PracticeButton"));
    FStartButton->setFont(FForm.ExamButton->font());
    FStartButton->setToolTip(QStringLiteral("Задания без ответа: посчитайте сами (Ctrl+T)"));
    FStartButton->setFocusPolicy(Qt::NoFocus);
    connect(FStartButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndBegin(); }); });

    FRow = new QWidget(FForm.LeftPane);
    FRow->setObjectName(QStringLiteral("PracticeRow"));
    FRow->setAutoFillBackground(true);
    FRow->hide();
    const QFont font = FForm.ExamButton->font();
    FRow->setFont(font);
    FPrompt = new QLabel(QStringLiteral("Ваш ответ:"), FRow);
    FAnswerBox = new QLineEdit(FRow);
    FAnswerBox->setObjectName(QStringLiteral("PracticeAnswer"));
    FAnswerBox->setValidator(new QIntValidator(0, 999, FAnswerBox));
    FAnswerBox->setAccessibleName(QStringLiteral("Ваш ответ"));
    FPrompt->setBuddy(FAnswerBox);
    FCheckButton = new QPushButton(QStringLiteral("Проверить"), FRow);
    FCheckButton->setObjectName(QStringLiteral("PracticeCheck"));
    connect(FCheckButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { CheckOrNext(); }); });
    FScore = new QLabel(FRow);
    FScore->setObjectName(QStringLiteral("PracticeScore"));
    FScore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FVerdict = new QLabel(FRow);
    FVerdict->setObjectName(QStringLiteral("PracticeVerdict"));
    FVerdict->setTextFormat(Qt::PlainText);
    QFont small = font;
    // Two pixels smaller than the row's font but at least 9: 13 gives 11. A font sized in points
    // reports a pixel size of -1, which also ends at 9.
    small.setPixelSize(std::max(9, font.pixelSize() - 2));
    FScore->setFont(small);
    // Comes last because it measures and moves the widgets made above.
    PlaceRow();
}

void TPractice::PlaceRow() {
    // Where "Решить" and the answer stand: from the button's top to the bottom panel. The
    // first line: the prompt, the box, the button and the score at the right end; the second
    // the verdict, cut with "…" where the pane is narrow (the whole text in its tooltip).
    const QRect button = FForm.SolveButton->geometry();
    const int top = button.top();
    const int bottom = FForm.BottomPanel->geometry().top();
    const int lineHeight = button.height();
    // The left margin is repeated on the right: with the button at 8 in a pane 300 wide the row is
    // 284 wide. The height is at least two lines, even where the bottom panel leaves less room.
    FRow->setGeometry(button.left(), top, FForm.LeftPane->width() - 2 * button.left(),
                      std::max(2 * lineHeight, bottom - top));
    const int w = FRow->width();
    FPrompt->adjustSize();
    FPrompt->move(0, (lineHeight - FPrompt->height()) / 2);
    // The first line is laid out from left to right, and the score takes what is left. With a
    // prompt 60 wide the box is at 65, the button at 114 and the score at 202, so a row of 284
    // leaves the score 82; a row that is too narrow gives it 0, not a negative width.
    const int boxLeft = FPrompt->width() + 5;
    FAnswerBox->setGeometry(boxLeft, 0, 44, lineHeight);
    const int buttonLeft = boxLeft + 44 + 5;
    FCheckButton->setGeometry(buttonLeft, 0, 84, lineHeight);
    const int scoreLeft = buttonLeft + 84 + 4;
    FScore->setGeometry(scoreLeft, 0, std::max(0, w - scoreLeft), lineHeight);
    FVerdict->setGeometry(0, lineHeight + 2, w, FRow->height() - lineHeight - 2);
    // The verdict's width may have changed, so it is cut anew from the full text.
    ShowVerdict();
    // The button beside "Из условия…".
    const QRect exam = FForm.ExamButton->geometry();
    // A fixed width of 96 and a gap of 8, measured back from the exam button: with that button at
    // 220 this one starts at 116.
    FStartButton->setGeometry(exam.left() - 8 - 96, exam.top(), 96, exam.height());
}

void TPractice::SetVerdict(const QString& Text) {
    // The full text is kept apart from the label, which may hold a shortened one; a wider pane can
    // then show more of it again.
    FVerdictText = Text;
    ShowVerdict();
}

void TPractice::ShowVerdict() {
    const QString shown =
        FVerdict->fontMetrics().elidedText(FVerdictText, Qt::ElideRight, FVerdict->width());
    FVerdict->setText(shown);
    FVerdict->setToolTip(shown == FVerdictText ? QString() : FVerdictText);
}

bool TPractice::eventFilter(QObject* Watched, QEvent* Event) {
    // A filter sees the event before the window does, so the user's own task is back by the time
    // the window handles its closing.
    if (Watched == &FForm && Event->type() == QEvent::Close && Active())
        Guarded([this] { Leave(); });
    if (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutRequest)
        PlaceRow();
    // The event is never swallowed: closing and resizing go on as usual after the practice has
    // reacted.
    return false;
}

// ---------------------------------------------------------------------------------------------

QString TPractice::OptionsHelp() {
    return QStringLiteral(
        "  --practice DIR          тренировка на заданиях папки (набор robot-solve --generate\n"
        "                          --out DIR или любые файлы .robot.json) по порядку\n"
        "  --practice [--seed S] [--size WxH] [--form 2013|2011] [--count N]\n"
        "                          тренировка на составленных заданиях: те же, что даёт\n"
        "                          robot-solve --generate N --seed S (N по умолчанию 10)\n"
        "  --journal FILE          с --practice: дописывать в FILE строку на каждый ответ\n");
}

bool TPractice::StartFromArguments(const QStringList& Arguments) {
    // Looks only for the presence of the option; the loop below reads the whole list, so options
    // placed before --practice count too. The result tells whether a practice was asked for, not
    // whether it began: a wrong argument is reported and still returns true.
    const int at = Arguments.indexOf(QStringLiteral("--practice"));
    if (at < 0)
        return false;
    TPracticeRequest request;
    QString folder, journal, error;
    for (int i = 1; i < Arguments.size() && error.isEmpty(); ++i) {
        const QString& a = Arguments[i];
        const bool hasValue = i + 1 < Arguments.size();
        const QString value = hasValue ? Arguments[i + 1] : QString();
        if (a == QLatin1String("--practice")) {
            // The folder is optional. In "--practice tasks --seed 5" the word tasks is taken as
            // the folder; in "--practice --seed 5" the next word starts with two dashes, so it is
            // left for the next turn and the tasks are generated.
            if (hasValue && !value.startsWith(QLatin1String("--"))) {
                folder = value;
                ++i;
            }
            continue;
        }
        if (!hasValue) {
            error = a + QStringLiteral(": нужно значение");
            break;
        }
        // Steps over the value, so that it is not read as an option on the next turn.
        ++i;
        bool ok = false;
        if (a == QLatin1String("--seed")) {
            request.Seed = value.toUInt(&ok);
        } else if (a == QLatin1String("--size")) {
            ok = robot::ParseSize(value.toStdString(), request.W, request.H);
            // The default range is derived from the size, so it has to be worked out again for the
            // new one.
            request.Answer = robot::DefaultAnswerRange(request.W, request.H);
        } else if (a == QLatin1String("--form")) {
            ok = value == QLatin1String("2013") || value == QLatin1String("2011");
            // Any other value also gives false here, but ok is then false as well and the request
            // is dropped with an error.
            request.Is2013 = value == QLatin1String("2013");
        } else if (a == QLatin1String("--count")) {
            request.Count = value.toInt(&ok);
            ok = ok && request.Count >= 1 && request.Count <= 999;
        } else if (a == QLatin1String("--journal")) {
            journal = value;
            ok = !value.isEmpty();
        } else {
            error = a + QStringLiteral(": неизвестный параметр");
            break;
        }
        if (!ok)
            error = a + QStringLiteral(": неверное значение «") + value + QStringLiteral("»");
    }
    if (!error.isEmpty()) {
        Fail(QStringLiteral("Тренировка не начата: ") + error);
        return true;
    }
    TPracticeChoice choice;
    choice.Request = request;
    choice.Folder = folder;
    choice.Journal = journal;
    BeginChoice(choice);
    return true;
}

void TPractice::AskAndBegin() {
    if (Active())
        return;
    TPracticeChoice choice;
    // The dialog starts from the size and form of the task in the window, with a fresh seed from 1
    // to 99999, as the upper bound of bounded is exclusive.
    choice.Request.W = FForm.Task.W();
    choice.Request.H = FForm.Task.H();
    choice.Request.Is2013 = FForm.Task.Is2013();
    choice.Request.Seed = QRandomGenerator::global()->bounded(1, 100000);
    choice.Request.Count = DefaultPracticeCount;
    const TPracticeDialogHandler& handler = DialogHandler();
    // A handler that is set stands in for the dialog: it fills the same choice and returns false
    // to cancel.
    if (!(handler ? handler(&FForm, choice) : AskPractice(&FForm, choice)))
        return;
    BeginChoice(choice);
}

void TPractice::BeginChoice(const TPracticeChoice& Choice) {
    try {
        if (!Choice.Folder.isEmpty()) {
            std::vector<std::string> skipped;
            // Reading the folder may throw ETaskFileError; that happens before Begin is reached,
            // so the window and the user's task are still untouched when the error is shown.
            std::vector<TPracticeItem> items = FolderPractice(PathOf(Choice.Folder), skipped);
            // Names one file and counts the others: with 3 skipped, the first is named and "ещё 2"
            // follows.
            if (!skipped.empty())
                MessageDlg(QStringLiteral("Пропущены файлы, на которых не потренироваться:\n") +
                               QString::fromStdString(skipped.front()) +
                               (skipped.size() > 1
                                    ? QStringLiteral("\n… и ещё %1").arg(skipped.size() - 1)
                                    : QString()),
                           mtInformation);
            Begin(std::move(items), Choice.Folder, Choice.Journal);
        } else {
            const TPracticeRequest& r = Choice.Request;
            // The series name records the settings the tasks came from, for example "seed:7, 5x4,
            // ЕГЭ-2013", and is shown in the dialog next time as the last practice.
            Begin(GeneratedPractice(r),
                  QStringLiteral("seed:%1, %2x%3, ЕГЭ-%4")
                      .arg(r.Seed)
                      .arg(r.W)
                      .arg(r.H)
                      .arg(r.Is2013 ? 2013 : 2011),
                  Choice.Journal);
        }
    } catch (const robot::ETaskFileError& e) {
        Fail(QStringLiteral("Тренировка не начата: ") + QString::fromStdString(e.what()));
    }
}

void TPractice::Fail(const QString& Message) {
    MessageDlg(Message, mtError);
}

void TPractice::Begin(std::vector<TPracticeItem> Items, const QString& Series,
                      const QString& Journal) {
    // A practice cannot be started inside another, as the saved state would then be that of a
    // practice task. An empty series is refused because ShowItem takes the first item without
    // checking.
    if (Active() || Items.empty())
        return;
    // A step run belongs to the task in the window, so it is ended before that task is saved and
    // replaced.
    if (FForm.StepRun->Running())
        FForm.StepRun->Stop();
    FItems = std::move(Items);
    FSeries = Series;
    FJournal = Journal;
    // A journal that failed in an earlier practice gets a new try in this one.
    FJournalFailed = false;
    FCurrent = 0;
    FRight = FGiven = 0;
    // From here to the saved keys the window is recorded as the user left it. This has to come
    // before LockWindow and ShowItem, which change these very things.
    FSaved = FForm.Task.Value();
    FSavedTitle = FForm.windowTitle();
    // With a file open the title has the file's name before the first " — ", and section drops
    // that part, so "a — b" gives "b". Without a file the whole title is kept.
    FCaption = FForm.TaskFiles->FileName().isEmpty()
                   ? FSavedTitle
                   : FSavedTitle.section(QStringLiteral(" — "), 1);
    FSavedAnalysis = FForm.Analysis->CheckBox()->isChecked();
    FSavedDrops = FForm.acceptDrops();
    FSavedKeys.clear();
    for (QAction* action : FForm.Keys.Actions())
        FSavedKeys.emplace_back(action, action->isEnabled());
    FState = psAsking;
    LockWindow(true);
    // LockWindow has just hidden the solve button, but a hidden widget keeps its geometry, so the
    // row can still take its place.
    PlaceRow();
    FRow->show();
    FRow->raise();
    ShowItem();
}

void TPractice::LockWindow(bool Locked) {
    FForm.ProgramEditor->SetReadOnly(Locked);
    for (QWidget* w :
         {static_cast<QWidget*>(FForm.WidthBox), static_cast<QWidget*>(FForm.HeightBox),
          static_cast<QWidget*>(FForm.ExamButton), static_cast<QWidget*>(FStartButton),
          static_cast<QWidget*>(FForm.ProgramPages->tabBar())})
        w->setEnabled(!Locked);
    for (std::size_t k = 0; k < 4; ++k) {
        FForm.SideBoxes[k]->setEnabled(!Locked);
        FForm.MoveBoxes[k]->setEnabled(!Locked);
    }
    // Uses FSavedDrops, so Begin must save it before locking. Unlocking gives back the earlier
    // setting and does not turn drops on where they were off.
    FForm.setAcceptDrops(!Locked && FSavedDrops);
    FForm.SolveButton->setVisible(!Locked);
    FForm.Task.SetLocked(Locked);
}

// The keys of the table while a task is asked: the practice's own, F1 and nothing else; once
// answered, also the solve run, "Разбор" and the step run. Edits of the task stay off.
void TPractice::SetKeysFor(TState State) {
    const QList<QKeySequence> afterAnswer = {
        QKeySequence(Qt::Key_F9),           QKeySequence(Qt::Key_F8),
        QKeySequence(Qt::Key_Escape),       QKeySequence(Qt::Key_Space),
        QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F1)};
    // Works from the states saved by Begin and not from the current ones, which an earlier call
    // has already changed; so keys switched off for a question can come back after the answer.
    for (const auto& [action, enabled] : FSavedKeys) {
        if (std::find(FOwnKeys.begin(), FOwnKeys.end(), action) != FOwnKeys.end())
            continue;
        const bool free = action->shortcut() == QKeySequence(Qt::Key_F1) ||
                          (State != psAsking && afterAnswer.contains(action->shortcut()));
        // Both conditions are needed: F9 that was enabled before is off during the question and on
        // after the answer, while an action that was disabled before the practice stays disabled
        // throughout.
        action->setEnabled(enabled && free);
    }
    // The analysis fills the cells by their outcome and so would give the answer away.
    FForm.Analysis->CheckBox()->setEnabled(State != psAsking);
}

void TPractice::ShowItem() {
    const TPracticeItem& item = FItems[static_cast<std::size_t>(FCurrent)];
    // Switched off before the new task arrives, as a wrong answer to the previous one turned it
    // on.
    FForm.Analysis->CheckBox()->setChecked(false);
    // The lock is lifted just for this exchange and set again at once, so the pupil gets no chance
    // to edit the task.
    FForm.Task.SetLocked(false);
    FForm.TaskFiles->ShowTask(item.Task);
    FForm.Task.SetLocked(true);
    FState = psAsking;
    SetKeysFor(psAsking);
    // Until an answer is checked, the verdict's line serves as the counter: FCurrent starts at 0,
    // so the first of ten reads "1 из 10".
    SetVerdict(QStringLiteral("Задание %1 из %2").arg(FCurrent + 1).arg(FItems.size()));
    FCheckButton->setText(QStringLiteral("Проверить"));
    FAnswerBox->setReadOnly(false);
    FAnswerBox->clear();
    FAnswerBox->setFocus();
    ShowScore();
    ShowTitle();
}

void TPractice::CheckOrNext() {
    // One button and the Enter key drive the whole practice, their meaning depending on the state.
    // The increment stays within FItems because Check chooses psChecked only when another item
    // follows. Outside a practice nothing happens.
    if (FState == psAsking)
        Check();
    else if (FState == psChecked)
        ++FCurrent, ShowItem();
    else if (FState == psDone)
        Leave();
}

void TPractice::Check() {
    bool ok = false;
    const int given = FAnswerBox->text().toInt(&ok);
    // An empty box is not counted as an answer: the score, the state and the journal stay as they
    // are and the pupil can try again.
    if (!ok) {
        SetVerdict(QStringLiteral("Введите число клеток"));
        FAnswerBox->setFocus();
        return;
    }
    const TPracticeItem& item = FItems[static_cast<std::size_t>(FCurrent)];
    const bool right = given == item.Answer;
    ++FGiven;
    if (right)
        ++FRight;
    // With 10 items the last has FCurrent 9, and 9 + 1 >= 10 leads to psDone; otherwise the next
    // press goes on to another item.
    const bool last = FCurrent + 1 >= static_cast<int>(FItems.size());
    FState = last ? psDone : psChecked;
    // Comes before the analysis and the solve run below, as it enables the analysis box again and
    // with it the keys that are allowed after an answer.
    SetKeysFor(FState);
    FAnswerBox->setReadOnly(true);
    // The marks of the solve run; after a wrong answer with every cell's outcome.
    if (!right)
        FForm.Analysis->CheckBox()->setChecked(true);
    // Called directly, since the solve button itself is hidden during a practice.
    FForm.SolveClicked();
    QString verdict = right ? QStringLiteral("Верно!")
                            : QStringLiteral("Неверно: подходит клеток %1 (ваш ответ %2)")
                                  .arg(item.Answer)
                                  .arg(given);
    if (last)
        verdict += QStringLiteral(" Тренировка окончена: решено %1 из %2.").arg(FRight).arg(FGiven);
    SetVerdict(verdict);
    FCheckButton->setText(last ? QStringLiteral("Закончить") : QStringLiteral("Дальше"));
    FCheckButton->setFocus();
    ShowScore();
    // Follows the verdict and the score, so both are already on show if a message about the
    // journal appears.
    WriteJournal(given, item);
    // Saved after each checked answer and not at the end, so a practice left halfway is still
    // remembered, for example as 3 of 4.
    QSettings s = ProgramSettings();
    s.setValue(QLatin1String(SeriesKey), FSeries);
    s.setValue(QLatin1String(RightKey), FRight);
    s.setValue(QLatin1String(GivenKey), FGiven);
}

void TPractice::WriteJournal(int Given, const TPracticeItem& Item) {
    if (FJournal.isEmpty() || FJournalFailed)
        return;
    // A plain local time is written by Qt::ISODate without its offset. Converting it to a time
    // with a fixed offset adds that, as in 10:00:00+03:00, so the line stays unambiguous when read
    // elsewhere.
    const QDateTime now = QDateTime::currentDateTime();
    const robot::TJournalEntry entry{
        Item.Name, Given, Item.Answer, Given == Item.Answer,
        now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate).toStdString()};
    std::string why;
    if (!robot::AppendJournalLine(PathOf(FJournal), robot::JournalLine(entry), why)) {
        // Told once; the practice goes on without the journal.
        FJournalFailed = true;
        MessageDlg(QStringLiteral("Не удаётся дописать журнал «") + FJournal +
                       QStringLiteral("»: ") + QString::fromStdString(why) +
                       QStringLiteral(". Ответы дальше в журнал не попадут."),
                   mtError);
    }
}

void TPractice::Leave() {
    // Reached by Escape, by the button after the last task and by closing the window; outside a
    // practice there is nothing saved to put back.
    if (!Active())
        return;
    if (FForm.StepRun->Running())
        FForm.StepRun->Stop();
    // Set before the task is exchanged: the task observer checks Active, and would otherwise put
    // the practice's title over the restored one.
    FState = psOff;
    FRow->hide();
    // Unlocks the task as well, which has to happen before ShowTask brings the user's own one back
    // below.
    LockWindow(false);
    // The saved list also holds the practice's own keys, so these return to their earlier state
    // too.
    for (const auto& [action, enabled] : FSavedKeys)
        action->setEnabled(enabled);
    FForm.Analysis->CheckBox()->setEnabled(true);
    FForm.Analysis->CheckBox()->setChecked(FSavedAnalysis);
    FForm.setWindowTitle(FSavedTitle);
    FForm.TaskFiles->ShowTask(robot::TTask(FSaved));
    // Possible only now that LockWindow has made the button visible again; the answer box that may
    // have had the focus is hidden.
    FForm.SolveButton->setFocus();
}

void TPractice::ShowTitle() {
    FForm.setWindowTitle(QStringLiteral("Тренировка — ") + FCaption);
}

void TPractice::ShowScore() {
    FScore->setText(QStringLiteral("Решено %1 из %2").arg(FRight).arg(FGiven));
}
