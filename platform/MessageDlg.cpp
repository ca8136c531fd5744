/*
 * Shows modal message and question boxes, or passes the request to an installed handler instead.
 * Each request checks its handler slot first and builds a QMessageBox only when that slot is
 * empty. The slots and the spoken text are function-local statics, so every caller in the process
 * shares them.
 */
#include "MessageDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace {

TMessageDlgHandler& Handler() {
    static TMessageDlgHandler handler;
    return handler;
}

// Carries the spoken text past the handler signature, which has no parameter for it: ShowBox reads
// it directly, a handler through MessageDlgSpoken.
QString& Spoken() {
    static QString spoken;
    return spoken;
}

TQuestionHandler& QuestionHandler() {
    static TQuestionHandler handler;
    return handler;
}

// Returns the index in Buttons of the button pressed; an empty list gives -1.
int ShowQuestion(const QString& Msg, const QStringList& Buttons) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), Msg,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < Buttons.size(); ++i) {
        // The first test wins, so a single button gets AcceptRole; three get Accept, Destructive,
        // Reject. The platform may arrange buttons by role, so screen order need not match
        // Buttons.
        const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                                             : i + 1 == Buttons.size()
                                                 ? QMessageBox::RejectRole
                                                 : QMessageBox::DestructiveRole;
        buttons.push_back(box.addButton(Buttons[i], role));
    }
    // Enter picks the first button and Esc the last; front() and back() need a non-empty vector.
    if (!buttons.empty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
        box.setEscapeButton(buttons.back());
    }
    box.exec();
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    // Without a match the last button counts as the answer, as with Esc: index 2 of three.
    return chosen == buttons.end() ? static_cast<int>(Buttons.size()) - 1
                                   : static_cast<int>(chosen - buttons.begin());
}

void ShowBox(const QString& Msg, TMsgDlgType DlgType) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    switch (DlgType) {
    case mtWarning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Предупреждение");
        break;
    case mtError:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Ошибка");
        break;
    case mtInformation:
        icon = QMessageBox::Information;
        title = QStringLiteral("Информация");
        break;
    case mtConfirmation:
        icon = QMessageBox::Question;
        title = QStringLiteral("Подтверждение");
        break;
    case mtCustom:
        title = QApplication::applicationName();
        break;
    }
    QMessageBox box(icon, title, Msg, QMessageBox::Ok, QApplication::activeWindow());
    // Otherwise Qt would guess the format, and a message containing tags could be rendered as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    if (!Spoken().isEmpty())
        box.setAccessibleDescription(Spoken());
    box.exec();
}

} // namespace

int MessageDlg(const QString& Msg, TMsgDlgType DlgType) {
    // A copy, so that a handler may replace itself while it runs.
    const TMessageDlgHandler handler = Handler();
    if (handler)
        handler(Msg, DlgType);
    else
        ShowBox(Msg, DlgType);
    return mrOk;
}

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, const QString& Spoken) {
    // The parameter hides the function of the same name, hence the `::`. The named local lives
    // until the nested call has returned.
    const TScopedValue<QString> spoken(::Spoken(), Spoken);
    return MessageDlg(Msg, DlgType);
}

QString MessageDlgSpoken() {
    return Spoken();
}

TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler NewHandler) {
    // A moved-from std::function has an unspecified value, so the slot is assigned straight
    // afterwards; an empty NewHandler brings the real box back.
    TMessageDlgHandler previous = std::move(Handler());
    Handler() = std::move(NewHandler);
    return previous;
}

int AskQuestion(const QString& Msg, const QStringList& Buttons) {
    const TQuestionHandler handler = QuestionHandler();
    return handler ? handler(Msg, Buttons) : ShowQuestion(Msg, Buttons);
}

TQuestionHandler SetQuestionHandler(TQuestionHandler NewHandler) {
    TQuestionHandler previous = std::move(QuestionHandler());
    QuestionHandler() = std::move(NewHandler);
    return previous;
}
