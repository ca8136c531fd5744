#include "MessageDlg.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TMessageDlgHandler& Handler() {
    static TMessageDlgHandler handler;
    return handler;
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
    box.setTextFormat(Qt::PlainText);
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

TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler NewHandler) {
    TMessageDlgHandler previous = std::move(Handler());
    Handler() = std::move(NewHandler);
    return previous;
}
