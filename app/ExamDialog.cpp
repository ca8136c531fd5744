#include "ExamDialog.h"

#include "Application.h"
#include "Clipboard.h"
#include "Task.h"
#include "robot_directions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString ToQString(const robot::Text& s) {
    return QString::fromStdU16String(s);
}

QString PageName(robot::TExamForm Form) {
    return Form == robot::TExamForm::ef2011 ? QStringLiteral("ЕГЭ-2011")
                                            : QStringLiteral("ЕГЭ-2013");
}

robot::TExamForm OtherForm(robot::TExamForm Form) {
    return Form == robot::TExamForm::ef2011 ? robot::TExamForm::ef2013 : robot::TExamForm::ef2011;
}

} // namespace

TExamDialog::TExamDialog(QWidget* Parent, robot::TExamForm Form, int W, int H, const QString& Text)
    : QDialog(Parent), FForm(Form), FW(W), FH(H) {
    setObjectName(QStringLiteral("ExamDialog"));
    setWindowTitle(QStringLiteral("Программа из условия задачи"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* sourceLabel = new QLabel(QStringLiteral("Текст задачи:"), this);
    SourceEdit = new QPlainTextEdit(this);
    SourceEdit->setObjectName(QStringLiteral("ExamSource"));
    SourceEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* translationLabel = new QLabel(QStringLiteral("Программа:"), this);
    TranslationView = new QPlainTextEdit(this);
    TranslationView->setObjectName(QStringLiteral("ExamTranslation"));
    TranslationView->setReadOnly(true);
    TranslationView->setLineWrapMode(QPlainTextEdit::NoWrap);
    for (QPlainTextEdit* e : {SourceEdit, TranslationView}) {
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
    SwitchButton = new QPushButton(this);
    SwitchButton->setObjectName(QStringLiteral("ExamSwitchPage"));
    SwitchButton->hide();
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
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SwitchButton);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addWidget(NotesLabel);
    all->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Acceptable())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(SwitchButton, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            FForm = OtherForm(FForm);
            Retranslate();
        });
    });
    connect(SourceEdit, &QPlainTextEdit::textChanged, this,
            [this] { Guarded([this] { Retranslate(); }); });
    // Ctrl+Enter is OK wherever the focus is; the text box would take it for a new line.
    SourceEdit->installEventFilter(this);
    TranslationView->installEventFilter(this);
    installEventFilter(this);

    SourceEdit->setPlainText(Text);
    Retranslate();
    SourceEdit->setFocus();
}

bool TExamDialog::Acceptable() const {
    return FTranslation.Ok && (FForm == robot::TExamForm::ef2013 || FTranslation.Lines.size() == 4);
}

bool TExamDialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            if (Acceptable())
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TExamDialog::Retranslate() {
    robot::TExamOptions options;
    options.Form = FForm;
    options.W = FW;
    options.H = FH;
    FTranslation = robot::TranslateExam(SourceEdit->toPlainText().toStdU16String(), options);
    const robot::TExamTranslation& t = FTranslation;

    QStringList text;
    for (const robot::Text& line : t.Lines)
        text << ToQString(line);
    TranslationView->setPlainText(text.join(QLatin1Char('\n')));

    QStringList notes;
    if (!t.Ok)
        notes << QStringLiteral("Ошибка в строке %1: %2")
                     .arg(t.ErrorLine)
                     .arg(ToQString(t.ErrorMessage));
    else if (FForm == robot::TExamForm::ef2011 && t.Lines.size() != 4)
        notes << QStringLiteral("На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в программе "
                                "%1: программу можно решить на странице ЕГЭ-2013.")
                     .arg(t.Lines.size());
    const robot::TExamForm asked = t.Question.Form;
    const bool otherPage = asked != robot::TExamForm::efNone && asked != FForm;
    if (otherPage)
        notes << QStringLiteral("Вопрос задачи относится к странице %1.").arg(PageName(asked));
    for (const robot::TExamNote& n : t.Notes)
        notes << QStringLiteral("Строка %1: %2").arg(n.Line).arg(ToQString(n.Message));
    NotesLabel->setText(notes.join(QLatin1Char('\n')));
    SwitchButton->setText(QStringLiteral("Перейти на страницу %1").arg(PageName(asked)));
    SwitchButton->setVisible(otherPage);
    OkButton->setEnabled(Acceptable());
}

void OpenExamDialog(QWidget* Parent, TTask& Task, bool FromClipboard) {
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

void ApplyExamTranslation(TTask& Task, const TExamDialog& Dialog) {
    if (!Dialog.Acceptable())
        return;
    const robot::TExamTranslation& t = Dialog.Translation();
    const bool to2013 = Dialog.Form() == robot::TExamForm::ef2013;
    TTaskEdit edit(Task);
    Task.SetIs2013(to2013);
    if (to2013) {
        Task.SetProgram2013(t.Lines, true);
        const robot::TExamQuestion& q = t.Question;
        if (q.HasTarget && q.TargetInside)
            Task.SetTarget(q.TargetCol, q.TargetRow);
    } else {
        TPairs pairs = Task.Pairs2011();
        for (std::size_t k = 0; k < 4 && k < t.Lines.size(); ++k)
            pairs[k] = {robot::DirectionIndex(t.Lines[k][0]), robot::DirectionIndex(t.Lines[k][1])};
        Task.SetPairs2011(pairs);
    }
}
