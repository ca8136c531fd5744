#pragma once
// "Тренировка" (the button beside "Из условия…", Ctrl+T): a series of tasks the pupil counts
// without being told the answer. Each task shows its field and program, read-only, and no
// answer: F9, "Разбор" and the step run are off until the pupil has typed a count into
// "Ваш ответ:" and pressed Enter (or "Проверить"). Right: "Верно!" and the qualifying cells
// marked. Wrong: "Неверно: подходит клеток N (ваш ответ M)", "Разбор" on, the step run free
// to watch any cell. Enter (or "Дальше") then opens the next task; Esc leaves the practice
// and gives back the task that was open before, unchanged. The title reads "Тренировка — "
// and the window's caption, the row shows "Решено K из N" (right answers of answers given).
//
// A series comes from the generator (the start dialog: form, size, answers, number of tasks
// and the seed, so that a series can be repeated; PracticeSeries.h) or from a folder of task
// files ("ege-robot --practice DIR"). With a journal file every answer is appended to it as
// one JSON line (robot_journal.h). The result of the last series is kept in the settings.
//
// Nothing of the window changes while no practice runs but the button.
#include "PracticeSeries.h"
#include "ScopedValue.h"
#include "robot_task.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TMainForm;

// What the start dialog asks: a generated series (the request) or the task files of Folder
// (when not empty), and the journal (empty for none).
struct TPracticeChoice {
    TPracticeRequest Request;
    QString Folder;
    QString Journal;
};

// Asks for a series to practise on, Choice holding the suggestion; false when the user
// cancelled.
using TPracticeDialogHandler = std::function<bool(QWidget* Parent, TPracticeChoice& Choice)>;
TPracticeDialogHandler SetPracticeDialogHandler(TPracticeDialogHandler Handler);
using TScopedPracticeDialog = TScopedHandler<TPracticeDialogHandler, SetPracticeDialogHandler>;

class TPractice : public QObject {
public:
    explicit TPractice(TMainForm& Form);
    ~TPractice() override;
    TPractice(const TPractice&) = delete;
    TPractice& operator=(const TPractice&) = delete;

    // The window's command line: "--practice DIR" or "--practice [--seed S] [--size WxH]
    // [--form 2011|2013] [--count N]", each with "--journal FILE". False when the arguments
    // hold no --practice; otherwise true, the series begun or its error shown.
    bool StartFromArguments(const QStringList& Arguments);
    // The texts of the options for "ege-robot --help".
    static QString OptionsHelp();

    // Ctrl+T and the button: the start dialog, then the series.
    void AskAndBegin();
    // Begins a series over the task the window shows; Series names it in the settings.
    void Begin(std::vector<TPracticeItem> Items, const QString& Series, const QString& Journal);
    // The answer typed (Enter, "Проверить"); after a check, the next task (Enter, "Дальше").
    void CheckOrNext();
    // Esc: the practice ends, the task that was open before it back.
    void Leave();

    bool Active() const { return FState != psOff; }
    bool Answered() const { return FState == psChecked || FState == psDone; }
    int Right() const { return FRight; }
    int Given() const { return FGiven; }
    const std::vector<TPracticeItem>& Items() const { return FItems; }
    int Current() const { return FCurrent; }

    // The practice's controls: the button in the window, and the row that stands in place of
    // "Решить" during a practice.
    QPushButton* StartButton() const { return FStartButton; }
    QWidget* Row() const { return FRow; }
    QLineEdit* AnswerBox() const { return FAnswerBox; }
    QPushButton* CheckButton() const { return FCheckButton; }
    QLabel* Verdict() const { return FVerdict; }
    QLabel* Score() const { return FScore; }

    // Settings keys of the last series' result.
    static const char* const SeriesKey;
    static const char* const RightKey;
    static const char* const GivenKey;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    enum TState { psOff, psAsking, psChecked, psDone };
    void CreateControls();
    // The series of a start dialog's or a command line's choice, its error told.
    void BeginChoice(const TPracticeChoice& Choice);
    void PlaceRow();
    void SetVerdict(const QString& Text);
    void ShowVerdict();
    void ShowItem();
    void Check();
    void SetKeysFor(TState State);
    void LockWindow(bool Locked);
    void ShowTitle();
    void ShowScore();
    void WriteJournal(int Given, const TPracticeItem& Item);
    void Fail(const QString& Message);

    TMainForm& FForm;
    TState FState = psOff;
    std::vector<TPracticeItem> FItems;
    int FCurrent = 0;
    int FRight = 0, FGiven = 0;
    QString FSeries, FJournal;
    bool FJournalFailed = false;
    // What the practice took over, given back when it ends.
    robot::TTaskValue FSaved;
    QString FSavedTitle, FCaption;
    bool FSavedAnalysis = false;
    bool FSavedDrops = true;
    std::vector<std::pair<QAction*, bool>> FSavedKeys;
    int FObserver = -1;

    QPushButton* FStartButton = nullptr;
    QWidget* FRow = nullptr;
    QLabel* FPrompt = nullptr;
    QLineEdit* FAnswerBox = nullptr;
    QPushButton* FCheckButton = nullptr;
    QLabel* FVerdict = nullptr;
    QString FVerdictText;
    QLabel* FScore = nullptr;
    std::vector<QAction*> FOwnKeys;
};
