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
    // A keystroke is translated after a pause, a paste or a whole new text at once.
    FTyping.setSingleShot(true);
    FTyping.setInterval(TypingPause);
    connect(&FTyping, &QTimer::timeout, this, [this] { Guarded([this] { Retranslate(); }); });
    connect(SourceEdit->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) { FWholeChange = removed > 1 || added > 1; });
    connect(SourceEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!FWholeChange) {
            FTyping.start();
            return;
        }
        Guarded([this] {
            FTyping.stop();
            Retranslate();
        });
    });
    SourceEdit->OnPasted = [this] {
        Guarded([this] {
            FTyping.stop();
            Retranslate();
        });
    };
    // Ctrl+Enter is OK wherever the focus is: a text box would take it for a new line and a
    // focused button for its own click.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    SourceEdit->setPlainText(Text);
    FTyping.stop();
    Retranslate();
    SourceEdit->setFocus();
}

bool TExamDialog::Acceptable() const {
    return FTranslation.Ok &&
           (Form() == robot::TExamForm::ef2013 || FTranslation.Lines.size() == 4);
}

void TExamDialog::Flush() {
    if (FTyping.isActive()) {
        FTyping.stop();
        Retranslate();
    }
}

void TExamDialog::Accept() {
    Flush();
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
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TExamDialog::Retranslate() {
    robot::TExamOptions options;
    options.W = FW;
    options.H = FH;
    options.PictureLabels = true; // as the window names cells
    const std::u16string text = SourceEdit->toPlainText().toStdU16String();
    // The form the question asks for, else the page's.
    FTranslation = robot::TranslateExam(text, options);
    if (FTranslation.Question.Form == robot::TExamForm::efNone && FPageForm != FTranslation.Form) {
        options.Form = FPageForm;
        FTranslation = robot::TranslateExam(text, options);
    }
    const robot::TExamTranslation& t = FTranslation;

    QStringList lines;
    for (const robot::Text& line : t.Lines)
        lines << ToQString(line);
    TranslationView->setPlainText(lines.join(QLatin1Char('\n')));

    const bool empty = SourceEdit->toPlainText().trimmed().isEmpty();
    QStringList notes;
    if (empty)
        notes << QStringLiteral("Вставьте текст задачи (Ctrl+V): программа появится справа.");
    else if (!t.Ok)
        notes << QStringLiteral("Ошибка в строке %1: %2")
                     .arg(t.ErrorLine)
                     .arg(ToQString(t.ErrorMessage));
    else if (Form() == robot::TExamForm::ef2011 && t.Lines.size() != 4)
        notes << QStringLiteral("На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в программе "
                                "%1: программу можно решить на странице ЕГЭ-2013.")
                     .arg(t.Lines.size());
    if (!empty && Form() != FPageForm)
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

void OpenExamDialog(QWidget* Parent, TTaskModel& Task, bool FromClipboard) {
    QString text;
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
        TTaskEdit edit(Task);
        Task.SetIs2013(to2013);
        if (to2013) {
            // The task's text as a whole: a new task, not an edit of the old one's program.
            Task.SetProgram2013(t.Lines);
            const robot::TExamQuestion& q = t.Question;
            if (q.HasTarget && q.TargetInside)
                Task.SetTarget(q.TargetCol, q.TargetRow);
        } else {
            TPairs pairs = Task.Pairs2011();
            for (std::size_t k = 0; k < 4 && k < t.Lines.size(); ++k)
                pairs[k] = {robot::DirectionIndex(t.Lines[k][0]),
                            robot::DirectionIndex(t.Lines[k][1])};
            Task.SetPairs2011(pairs);
        }
    }
    Task.Opened();
}
