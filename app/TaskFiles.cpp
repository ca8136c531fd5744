#include "TaskFiles.h"

#include "AnalysisLayer.h"
#include "Application.h"
#include "MessageDlg.h"
#include "Unit1.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <array>

namespace {

const QString FileFilter = QStringLiteral("Задания робота (*.robot.json);;Все файлы (*)");
const QString DefaultFileName = QStringLiteral("задание.robot.json");

QString RealDialog(QWidget* Parent, TTaskDialogKind Kind, const QString& Start) {
    if (Kind == tdOpen)
        return QFileDialog::getOpenFileName(Parent, QStringLiteral("Открыть задание"), Start,
                                            FileFilter);
    return QFileDialog::getSaveFileName(Parent, QStringLiteral("Сохранить задание"), Start,
                                        FileFilter);
}

TTaskDialogHandler& DialogHandler() {
    static TTaskDialogHandler handler;
    return handler;
}

QString AskForFile(QWidget* Parent, TTaskDialogKind Kind, const QString& Start) {
    const TTaskDialogHandler& handler = DialogHandler();
    return handler ? handler(Parent, Kind, Start) : RealDialog(Parent, Kind, Start);
}

std::filesystem::path PathOf(const QString& Name) {
    return robot::PathFromUtf8(Name.toStdString());
}

robot::Text ToText(const QString& s) {
    return s.toStdU16String();
}

QString ToQString(const robot::Text& s) {
    return QString::fromStdU16String(s);
}

// The settings of the program, opened only when they are needed.
QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ege-robot"),
                     QStringLiteral("ege-robot"));
}

// The local file of a drop, if it carries one.
QString DroppedFile(const QMimeData* Data) {
    if (!Data || !Data->hasUrls())
        return QString();
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

const char* const TTaskFiles::FolderKey = "TaskFolder";

TTaskDialogHandler SetTaskDialogHandler(TTaskDialogHandler Handler) {
    TTaskDialogHandler previous = std::move(DialogHandler());
    DialogHandler() = std::move(Handler);
    return previous;
}

TTaskFiles::TTaskFiles(TMainForm& Form) : FForm(Form) {
    auto bind = [this](const QKeySequence& keys, bool (TTaskFiles::*action)()) {
        auto* shortcut = new QShortcut(keys, &FForm);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, action] { Guarded([this, action] { (this->*action)(); }); });
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_O), &TTaskFiles::OpenTask);
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), &TTaskFiles::SaveTask);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TTaskFiles::SaveTaskAs);
    FForm.setAcceptDrops(true);
    FForm.installEventFilter(this);
}

robot::TTask TTaskFiles::CurrentTask() const {
    robot::TTask t = FLoaded;
    t.W = FForm.WSpinEdit->Value();
    t.H = FForm.HSpinEdit->Value();
    // Only what a task file can hold: the field keeps its walls inside and its target on a
    // cell, and anything else would make a file that cannot be opened again.
    t.Walls.clear();
    for (const QString& wall : FForm.WallTexts())
        if (robot::CheckWall(wall.toStdString(), t.W, t.H) == robot::TWallFault::wfNone)
            t.Walls.push_back(ToText(wall));
    t.TargetCol = std::clamp<char16_t>(robot::LowerChar(FForm.TargetCol), u'a',
                                       static_cast<char16_t>(u'a' + t.W - 1));
    t.TargetRow = std::clamp(FForm.TargetRow, 1, t.H);
    t.Is2013 = FForm.PageControl1->currentWidget() == FForm.Page2013;
    t.Program2013 = FForm.ProgramLines();
    const std::array<QComboBox*, 4> whiles = {FForm.whileCB1, FForm.whileCB2, FForm.whileCB3,
                                              FForm.whileCB4};
    const std::array<QComboBox*, 4> dos = {FForm.doCB1, FForm.doCB2, FForm.doCB3, FForm.doCB4};
    for (std::size_t k = 0; k < 4; ++k)
        t.Program2011[k] = {std::max(0, whiles[k]->currentIndex()),
                            std::max(0, dos[k]->currentIndex())};
    if (!robot::SameProblem(t, FLoaded))
        t.Answer.reset();
    return t;
}

void TTaskFiles::ShowTask(const robot::TTask& Task) {
    // The size first, as the user would type it: the window and the picture follow, and the
    // walls and target of the old field shift with it before the task's replace them.
    FForm.WSpinEdit->SetValue(Task.W);
    FForm.HSpinEdit->SetValue(Task.H);
    FForm.Walls.clear();
    for (const robot::Text& wall : Task.Walls)
        FForm.Walls.push_back({ToQString(robot::LowerCase(wall)), nullptr});
    FForm.TargetCol = robot::LowerChar(Task.TargetCol);
    FForm.TargetRow = Task.TargetRow;

    QStringList lines;
    for (const robot::Text& line : Task.Program2013)
        lines << ToQString(line);
    FForm.SyntaxMemo->SetLinesText(lines);
    FForm.SyntaxMemo->SetCaretY(0);
    FForm.SyntaxMemo->SetCaretX(0);
    FForm.SyntaxMemo->CollapseSelection();
    FForm.SyntaxMemo->ScrollToCaret();
    const std::array<QComboBox*, 4> whiles = {FForm.whileCB1, FForm.whileCB2, FForm.whileCB3,
                                              FForm.whileCB4};
    const std::array<QComboBox*, 4> dos = {FForm.doCB1, FForm.doCB2, FForm.doCB3, FForm.doCB4};
    for (std::size_t k = 0; k < 4; ++k) {
        whiles[k]->setCurrentIndex(Task.Program2011[k].first);
        dos[k]->setCurrentIndex(Task.Program2011[k].second);
    }
    // A change of page runs its own handler (instruction text, program store, picture).
    FForm.PageControl1->setCurrentWidget(Task.Is2013 ? FForm.Page2013 : FForm.Page2011);
    FForm.whileCB1Change();
    FForm.Results.clear();
    // The outcomes were for another program, also where size, page, walls and target agree.
    if (FForm.Analysis)
        FForm.Analysis->Clear();
    FForm.AnswerLabel->hide();
    // Nothing of the field before it comes back with a change of the size.
    FForm.SizeSlip.Forget();
    FForm.DrawField();
}

bool TTaskFiles::OpenTask() {
    const QString path = AskForFile(&FForm, tdOpen, StartFolder());
    return !path.isEmpty() && OpenTaskFile(path);
}

bool TTaskFiles::SaveTask() {
    return FFileName.isEmpty() ? SaveTaskAs() : SaveTaskFile(FFileName);
}

bool TTaskFiles::SaveTaskAs() {
    const QString start =
        FFileName.isEmpty() ? QDir(StartFolder()).filePath(DefaultFileName) : FFileName;
    QString path = AskForFile(&FForm, tdSave, start);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QString::fromLatin1(robot::TaskFileExtension);
    return SaveTaskFile(path);
}

bool TTaskFiles::OpenTaskFile(const QString& Path) {
    robot::TTask task;
    try {
        task = robot::ReadTaskFile(PathOf(Path));
    } catch (const robot::ETaskFileError& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    ShowTask(task);
    FLoaded = std::move(task);
    FFileName = Path;
    RememberFolder(Path);
    return true;
}

bool TTaskFiles::SaveTaskFile(const QString& Path) {
    const robot::TTask task = CurrentTask();
    try {
        robot::SaveTaskFile(PathOf(Path), task);
    } catch (const robot::ETaskFileError& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    FLoaded = task;
    FFileName = Path;
    RememberFolder(Path);
    return true;
}

void TTaskFiles::OpenFromCommandLine(const QStringList& Arguments) {
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& a = Arguments[i];
        if (a.startsWith(QLatin1Char('-')))
            continue;
        OpenTaskFile(a.startsWith(QLatin1String("file:")) ? QUrl(a).toLocalFile() : a);
        return;
    }
}

bool TTaskFiles::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != &FForm)
        return false;
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(Event);
        if (DroppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(Event);
        const QString path = DroppedFile(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        Guarded([&] { OpenTaskFile(path); });
        return true;
    }
    default:
        return false;
    }
}

QString TTaskFiles::StartFolder() const {
    if (!FFileName.isEmpty())
        return QFileInfo(FFileName).absolutePath();
    const QString folder = Settings().value(QLatin1String(FolderKey)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void TTaskFiles::RememberFolder(const QString& Path) {
    Settings().setValue(QLatin1String(FolderKey), QFileInfo(Path).absolutePath());
}
