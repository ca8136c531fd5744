#pragma once
// Modal message boxes with one OK button, and questions with buttons of their own. Every box of
// the program goes through MessageDlg or AskQuestion, so that tests can put a recorder in place
// of the real box and never block on a modal window.
#include "ScopedValue.h"

#include <QString>
#include <QStringList>
#include <functional>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

inline constexpr int mrOk = 1;

using TMessageDlgHandler = std::function<void(const QString& Msg, TMsgDlgType DlgType)>;

// Shows Msg in a modal box of the given kind with one OK button and returns mrOk once the user
// has closed it.
int MessageDlg(const QString& Msg, TMsgDlgType DlgType);
// The same box; a screen reader says Spoken after Msg (the box's accessible description), the
// box looks the same.
int MessageDlg(const QString& Msg, TMsgDlgType DlgType, const QString& Spoken);
// Spoken of the box being shown, while it is up (a handler in place of the box may read it);
// empty otherwise.
QString MessageDlgSpoken();

// Puts Handler in place of the real box and returns the one it replaces; an empty handler
// brings the real box back.
TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler Handler);

// Replaces the box for the lifetime of the object.
using TScopedMessageDlg = TScopedHandler<TMessageDlgHandler, SetMessageDlgHandler>;

// Asks Msg with one button per text of Buttons, in that order; the first is the default, and
// Escape or closing the box answers as the last. Returns the index of the button chosen.
int AskQuestion(const QString& Msg, const QStringList& Buttons);

using TQuestionHandler = std::function<int(const QString& Msg, const QStringList& Buttons)>;

// Puts Handler in place of the real question and returns the one it replaces; an empty handler
// brings the real box back.
TQuestionHandler SetQuestionHandler(TQuestionHandler Handler);

// Replaces the question for the lifetime of the object.
using TScopedQuestion = TScopedHandler<TQuestionHandler, SetQuestionHandler>;
