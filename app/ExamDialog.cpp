/*
 * Turns the text of an exam question into a program for the robot and puts it into the task when
 * the user agrees. Edits of the source text lead, at once or after a typing pause, to Retranslate,
 * which fills FTranslation and derives from it the program shown, the notes, the marks and the
 * state of the buttons. OK and Ctrl+Enter both go through Accept, which first catches up with
 * pending typing. The task itself is changed only by ApplyExamTranslation, after the dialog was
 * accepted.
 */
#include "ExamDialog.h"

#include "Application.h"
#include "Clipboard.h"
#include "TaskModel.h"
#include "TextConvert.h"
#include "robot_directions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString PageName(robot::TExamForm Form) {
    return Form == robot::TExamForm::ef2011 ? QStringLiteral("ЕГЭ-2011")
                                            : QStringLiteral("ЕГЭ-2013");
}

} // namespace

// Builds the widgets, then the connections, then the event filters, and sets the text last, so
// that the first translation finds everything it writes to.
TExamDialog::TExamDialog(QWidget* Parent, robot::TExamForm Form, int W, int H, const QString& Text)
    : QDialog(Parent), FPageForm(Form), FW(W), FH(H) {
    setObjectName(QStringLiteral("ExamDialog"));
    setWindowTitle(QStringLiteral("Программа из условия задачи"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* sourceLabel = new QLabel(QStringLiteral("Текст задачи:"), this);
    SourceEdit = new TExamSourceView(this);
    SourceEdit->setObjectName(QStringLiteral("ExamSource"));
    auto* translationLabel = new QLabel(QStringLiteral("Программа:"), this);
    TranslationView = new QPlainTextEdit(this);
    TranslationView->setObjectName(QStringLiteral("ExamTranslation"));
    TranslationView->setReadOnly(true);
    TranslationView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Screen readers name the boxes as their labels do.
    SourceEdit->setAccessibleName(QStringLiteral("Текст задачи"));
    TranslationView->setAccessibleName(QStringLiteral("Программа"));
    for (QPlainTextEdit* e : {static_cast<QPlainTextEdit*>(SourceEdit), TranslationView}) {
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(13);
        e->setFont(f);
        e->setMinimumSize(300, 260);
    }
    NotesLabel = new QLabel(this);
    NotesLabel->setObjectName(QStringLiteral("ExamNotes"));
    NotesLabel->setWordWrap(true);
    NotesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NotesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The text is left empty because it names the size needed; Retranslate sets it before showing
    // the button.
    EnlargeButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    EnlargeButton->setObjectName(QStringLiteral("ExamEnlarge"));
    EnlargeButton->setVisible(false);
    Use2013Button =
        buttons->addButton(QStringLiteral("Перевести для ЕГЭ-2013"), QDialogButtonBox::ActionRole);
    Use2013Button->setObjectName(QStringLiteral("ExamUse2013"));
    Use2013Button->setVisible(false);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    OkButton->setToolTip(QStringLiteral("Ctrl+Enter"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(sourceLabel);
    left->addWidget(SourceEdit);
    auto* right = new QVBoxLayout;
    right->addWidget(translationLabel);
    right->addWidget(TranslationView);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addWidget(NotesLabel);
    all->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Guarded([this] { Accept(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(EnlargeButton, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // Typing may still wait for its translation; without this the field would grow for the
            // question of the previous text.
            Flush();
            const robot::TExamQuestion& q = FTranslation.Question;
            // LabelColumn counts from 0 and LabelRow from 1, hence the + 1 for the column alone.
            // For G8 (column 6, row 8) a 6×6 field becomes 7×8; the maximum keeps a side that is
            // already large enough.
            FW = std::max(FW, q.LabelColumn + 1);
            FH = std::max(FH, q.LabelRow);
            Retranslate();
        });
    });
    connect(Use2013Button, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // Stays set through later translations, such as one after enlarging the field, until
            // the text changes.
            FForce2013 = true;
            Retranslate();
        });
    });
    // A keystroke is translated after a pause, a paste or a whole new text at once.
    FTyping.setSingleShot(true);
    // Each start restarts the timer, so a run of quick keystrokes is translated once, TypingPause
    // after the last.
    FTyping.setInterval(TypingPause);
    connect(&FTyping, &QTimer::timeout, this, [this] { Guarded([this] { Retranslate(); }); });
    // The document reports contentsChange before the edit's textChanged, so the flag describes the
    // very edit handled below. One typed letter (0 removed, 1 added) waits; a letter typed over 5
    // selected ones (5 removed) does not.
    connect(SourceEdit->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) { FWholeChange = removed > 1 || added > 1; });
    connect(SourceEdit, &QPlainTextEdit::textChanged, this, [this] {
        FForce2013 = false; // a new text is translated for its own page again
        if (!FWholeChange) {
            FTyping.start();
            return;
        }
        Guarded([this] {
            FTyping.stop();
            Retranslate();
        });
    });
    // A paste of a single character looks like a keystroke to the counts above; this spares it the
    // pause.
    SourceEdit->OnPasted = [this] {
        Guarded([this] {
            FTyping.stop();
            Retranslate();
        });
    };
    // Ctrl+Enter is OK wherever the focus is: a text box would take it for a new line and a
    // focused button for its own click.
    installEventFilter(this);
    // Reaches only children that exist by now, at any depth, so widgets must be created above this
    // loop to have Ctrl+Enter handled.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    SourceEdit->setPlainText(Text);
    // Setting the text may have started the timer or translated already. The explicit call gives
    // the buttons and notes their first state in every case, also for an empty text.
    FTyping.stop();
    Retranslate();
    SourceEdit->setFocus();
}

// The one rule for whether OK may be used, shared by the button, Accept and ApplyExamTranslation.
// The 2013 form refuses a target cell outside the field but accepts a question without one; the
// 2011 form needs exactly four lines, one per loop.
bool TExamDialog::Acceptable() const {
    const robot::TExamQuestion& q = FTranslation.Question;
    if (Form() == robot::TExamForm::ef2013 && q.HasTarget && !q.TargetInside)
        return false;
    return FTranslation.Ok &&
           (Form() == robot::TExamForm::ef2013 || FTranslation.Lines.size() == 4);
}

// Counts the loops of a text that the 2011 form refused, by translating it for the 2013 form and
// counting lines that begin with "ПОКА " without any indent. Options is a copy, so the caller's
// form stays as it was.
std::size_t TExamDialog::TopLevelLoops(const std::u16string& Text,
                                       robot::TExamOptions Options) const {
    Options.Form = robot::TExamForm::ef2013;
    std::size_t loops = 0;
    for (const robot::Text& line : robot::TranslateExam(Text, Options).Lines)
        loops += line.starts_with(u"ПОКА ") ? 1 : 0;
    return loops;
}

// Runs a translation the typing pause still holds back, so that the caller works with the text as
// it stands; does nothing when none is waiting.
void TExamDialog::Flush() {
    if (FTyping.isActive()) {
        FTyping.stop();
        Retranslate();
    }
}

void TExamDialog::Accept() {
    Flush();
    // Asked again after Flush, since the button may still reflect the older text, and Ctrl+Enter
    // comes here even when the button is disabled.
    if (Acceptable())
        accept();
}

bool TExamDialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            if (Event->type() == QEvent::ShortcutOverride) {
                Event->accept(); // no shortcut takes it: it comes back as a key press
                return true;
            }
            Guarded([this] { Accept(); });
            // The key is consumed even if the translation cannot be accepted, so it never adds a
            // line to the text.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Rebuilds everything shown from the source text, the field size and FForce2013. Calling it again
// is harmless, and each path that changes one of these must end here, or the program, notes and
// buttons disagree with the text.
void TExamDialog::Retranslate() {
    robot::TExamOptions options;
    options.W = FW;
    options.H = FH;
    options.PictureLabels = true; // as the window names cells
    const std::u16string text = SourceEdit->toPlainText().toStdU16String();
    // The form the question asks for, else the page's; the 2013 form once Use2013Button asked.
    if (FForce2013)
        options.Form = robot::TExamForm::ef2013;
    FTranslation = robot::TranslateExam(text, options);
    // The first pass finds out which form the question asks for. Only if it asks for none, and the
    // form chosen differs from the page's, is the text translated again for the page.
    if (!FForce2013 && FTranslation.Question.Form == robot::TExamForm::efNone &&
        FPageForm != FTranslation.Form) {
        options.Form = FPageForm;
        FTranslation = robot::TranslateExam(text, options);
    }
    // Bound after the last assignment to FTranslation, so both names refer to the final
    // translation.
    const robot::TExamTranslation& t = FTranslation;
    const robot::TExamQuestion& q = t.Question;

    QStringList lines;
    for (const robot::Text& line : t.Lines)
        lines << ToQString(line);
    TranslationView->setPlainText(lines.join(QLatin1Char('\n')));

    const bool empty = SourceEdit->toPlainText().trimmed().isEmpty();
    // The 2011 page holds four loops: fewer translate, more are an error of the translation;
    // either is one message.
    const bool tooManyLoops =
        !t.Ok && Form() == robot::TExamForm::ef2011 &&
        t.ErrorMessage.starts_with(u"Для формы ЕГЭ-2011 нужно не больше четырёх циклов ПОКА");
    // Too many loops are recognised by the opening words of the translator's message; if that
    // wording changes, the case is reported as an ordinary error instead.
    const bool otherThanFour = !empty && Form() == robot::TExamForm::ef2011 &&
                               (tooManyLoops || (t.Ok && t.Lines.size() != 4));
    const bool outside =
        !empty && Form() == robot::TExamForm::ef2013 && q.HasTarget && !q.TargetInside;
    // Moving to the 2013 form is no help when the question itself is of the 2011 form.
    const bool offer2013 = otherThanFour && q.Form != robot::TExamForm::ef2011;
    QStringList notes;
    if (empty) {
        notes << QStringLiteral("Вставьте текст задачи (Ctrl+V): программа появится справа.");
    } else if (otherThanFour) {
        // A successful 2011 translation has one line per loop; a failed one gives no such count,
        // so the loops are counted separately.
        const std::size_t loops = t.Ok ? t.Lines.size() : TopLevelLoops(text, options);
        notes << (offer2013 ? QStringLiteral("На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в "
                                             "программе %1: программу можно решить на странице "
                                             "ЕГЭ-2013 (кнопка «Перевести для ЕГЭ-2013»).")
                            : QStringLiteral("На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в "
                                             "программе %1. Вопрос задачи — о возвращении в ту "
                                             "же клетку, а его решает только страница "
                                             "ЕГЭ-2011."))
                     .arg(loops);
    } else if (!t.Ok) {
        notes << QStringLiteral("Ошибка в строке %1: %2")
                     .arg(t.ErrorLine)
                     .arg(ToQString(t.ErrorMessage));
    } else if (outside) {
        // Column 0 reads as A, so column 6 with row 8 gives "G8".
        const QString label =
            QStringLiteral("%1%2").arg(QChar(u'A' + q.LabelColumn)).arg(q.LabelRow);
        notes << QStringLiteral("Клетка вопроса %1 (строка %2) лежит вне поля %3×%4: OK "
                                "недоступна, пока поле её не вмещает.")
                     .arg(label)
                     .arg(q.Line)
                     .arg(FW)
                     .arg(FH);
    }
    if (outside) {
        EnlargeButton->setText(QStringLiteral("Увеличить поле до %1×%2")
                                   .arg(std::max(FW, q.LabelColumn + 1))
                                   .arg(std::max(FH, q.LabelRow)));
    }
    // Set on every pass, so the buttons also vanish once their reason is gone. The enlarge button
    // depends on the target alone and can appear beside a translation error.
    EnlargeButton->setVisible(outside);
    Use2013Button->setVisible(offer2013);
    // Told only when OK is available, because the note says what OK will do.
    if (!empty && Form() != FPageForm && Acceptable())
        notes << QStringLiteral("Вопрос задачи относится к странице %1: программа переведена "
                                "для неё, и OK перейдёт на эту страницу.")
                     .arg(PageName(Form()));
    // A long text may bring thousands of notes: the first of them, and how many more.
    const std::size_t shown = std::min<std::size_t>(t.Notes.size(), MaxNotesShown);
    for (std::size_t i = 0; i < shown; ++i)
        notes << QStringLiteral("Строка %1: %2")
                     .arg(t.Notes[i].Line)
                     .arg(ToQString(t.Notes[i].Message));
    if (t.Notes.size() > shown)
        notes << QStringLiteral("… и ещё примечаний: %1.").arg(t.Notes.size() - shown);
    NotesLabel->setText(notes.join(QLatin1Char('\n')));
    SourceEdit->SetMarks(t.LineRoles, empty || t.Ok ? 0 : t.ErrorLine);
    OkButton->setEnabled(Acceptable());
}

// Returns at once, since open() does not wait; the result arrives through the accepted signal.
// Task is held by reference and must outlive the dialog. Parent must not be null, as it is the
// context of the connection.
void OpenExamDialog(QWidget* Parent, TTaskModel& Task, bool FromClipboard) {
    QString text;
    // A failed clipboard read still opens the dialog, with an empty text and the hint to paste.
    if (FromClipboard && !ClipboardGetText(text))
        text.clear();
    const robot::TExamForm form =
        Task.Is2013() ? robot::TExamForm::ef2013 : robot::TExamForm::ef2011;
    auto* dialog = new TExamDialog(Parent, form, Task.W(), Task.H(), text);
    QObject::connect(dialog, &QDialog::accepted, Parent, [&Task, dialog] {
        Guarded([&Task, dialog] { ApplyExamTranslation(Task, *dialog); });
    });
    dialog->resize(760, 480);
    dialog->open();
}

void ApplyExamTranslation(TTaskModel& Task, const TExamDialog& Dialog) {
    if (!Dialog.Acceptable())
        return;
    const robot::TExamTranslation& t = Dialog.Translation();
    const bool to2013 = Dialog.Form() == robot::TExamForm::ef2013;
    {
        // The inner block ends the edit's lifetime before Opened is called below.
        TTaskEdit edit(Task);
        Task.SetSize(Dialog.W(), Dialog.H()); // no change unless the dialog enlarged the field
        Task.SetIs2013(to2013);
        if (to2013) {
            // The task's text as a whole: a new task, not an edit of the old one's program.
            Task.SetProgram2013(t.Lines);
            const robot::TExamQuestion& q = t.Question;
            // A question without a target leaves the task's target as it is.
            if (q.HasTarget && q.TargetInside)
                Task.SetTarget(q.TargetCol, q.TargetRow);
        } else {
            TPairs pairs = Task.Pairs2011();
            // The first two characters of each line are direction letters and become the two
            // numbers of a pair. Acceptable has already made sure of four lines; the bounds keep
            // the loop within both arrays.
            for (std::size_t k = 0; k < 4 && k < t.Lines.size(); ++k)
                pairs[k] = {robot::DirectionIndex(t.Lines[k][0]),
                            robot::DirectionIndex(t.Lines[k][1])};
            Task.SetPairs2011(pairs);
        }
    }
    Task.Opened();
}
