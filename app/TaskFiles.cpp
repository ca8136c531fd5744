/*
 * Moves a task between the window and files: opening, saving, dropping a file on the window and
 * the prompt on closing. FLoaded holds the task as last read or written, and comparing it with
 * CurrentTask, which rebuilds a file task from the model, decides both the star in the title and
 * whether to ask about unsaved changes. Keys, drops and the command line all end in OpenTaskFile
 * or SaveTaskFile, which update FLoaded, the file name, the remembered folder and the title
 * together, and only after the file operation succeeded.
 */
#include "TaskFiles.h"

#include "FieldImageDialog.h"

#include "Application.h"
#include "KeyTable.h"
#include "MessageDlg.h"
#include "Settings.h"
#include "TaskModel.h"
#include "TextConvert.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <array>

namespace {

const QString FileFilter = QStringLiteral("Задания робота (*.robot.json);;Все файлы (*)");
const QString DefaultFileName = QStringLiteral("задание.robot.json");

// The type column of the dialog's files, in Russian.
class TTaskFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& Info) const override {
        if (Info.isDir())
            return QStringLiteral("Папка");
        // Tested before the MIME lookup, because the last suffix alone is just "json" and would
        // give the general JSON description.
        if (Info.fileName().endsWith(QLatin1String(robot::TaskFileExtension), Qt::CaseInsensitive))
            return QStringLiteral("Задание (.robot.json)");
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(Info);
        if (mime.isValid() && !mime.isDefault() && !mime.comment().isEmpty())
            return mime.comment(); // in the current language where the system has it
        // The fallback for a type the system can't name: "notes.xyz" shows as "Файл XYZ".
        return Info.suffix().isEmpty() ? QStringLiteral("Файл")
                                       : QStringLiteral("Файл %1").arg(Info.suffix().toUpper());
    }
};

QString RealDialog(QWidget* Parent, TTaskDialogKind Kind, const QString& Start) {
    QFileDialog dialog(Parent,
                       Kind == tdOpen ? QStringLiteral("Открыть задание")
                                      : QStringLiteral("Сохранить задание"),
                       Start, FileFilter);
    SetUpTaskDialog(dialog, Kind);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// A function-local static is built on first use, so the handler can be set or read at any point of
// start-up.
TTaskDialogHandler& DialogHandler() {
    static TTaskDialogHandler handler;
    return handler;
}

// An installed handler replaces the real dialog entirely. Either way an empty string means the
// user cancelled, and the callers test for that.
QString AskForFile(QWidget* Parent, TTaskDialogKind Kind, const QString& Start) {
    const TTaskDialogHandler& handler = DialogHandler();
    return handler ? handler(Parent, Kind, Start) : RealDialog(Parent, Kind, Start);
}

// The name travels as UTF-8, so Cyrillic file names come through whole.
std::filesystem::path PathOf(const QString& Name) {
    return robot::PathFromUtf8(Name.toStdString());
}

// The local file of a drop, if it carries one; a picture is left to "Поле с картинки".
QString DroppedFile(const QMimeData* Data) {
    if (!Data || !Data->hasUrls())
        return QString();
    // The first local file that isn't a picture wins; further files in the same drop are ignored.
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile() && DroppedPictures({url}).isEmpty())
            return url.toLocalFile();
    return QString();
}

} // namespace

const char* const TTaskFiles::FolderKey = "TaskFolder";

void SetUpTaskDialog(QFileDialog& Dialog, TTaskDialogKind Kind) {
    if (Kind == tdOpen) {
        Dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The extension is added to a name typed without one before the dialog asks whether
        // to replace an existing file.
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The + 1 skips the leading dot of the extension.
        Dialog.setDefaultSuffix(QString::fromLatin1(robot::TaskFileExtension + 1));
    }
    static TTaskFileTypes types; // outlives every dialog
    Dialog.setIconProvider(&types);
    Dialog.setViewMode(QFileDialog::Detail);
    // The name takes the room left; size, type and date are as wide as what they show.
    if (auto* view = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Has to follow the call for all columns, which would otherwise set the name column back
        // to fitting its contents.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setMinimumSectionSize(60);
    }
    Dialog.resize(std::max(Dialog.width(), 820), std::max(Dialog.height(), 480));
}

// Returns the handler that was in place, so a caller can restore it afterwards.
TTaskDialogHandler SetTaskDialogHandler(TTaskDialogHandler Handler) {
    TTaskDialogHandler previous = std::move(DialogHandler());
    DialogHandler() = std::move(Handler);
    return previous;
}

TTaskFiles::TTaskFiles(TTaskModel& Task, QWidget& Window, TKeyTable& Keys)
    : FTask(Task), FWindow(Window) {
    Keys.Add(QStringLiteral("Открыть задание"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
             [this] { OpenTask(); });
    Keys.Add(QStringLiteral("Сохранить задание"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
             [this] { SaveTask(); });
    Keys.Add(QStringLiteral("Сохранить задание под новым именем"),
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { SaveTaskAs(); });
    FWindow.setAcceptDrops(true);
    FWindow.installEventFilter(this);
    // Solve results are not part of tcEdit, so running the program leaves the title alone.
    FObserver = FTask.Observe([this](TTaskChanges What) {
        if (What & tcEdit)
            UpdateTitle();
    });
}

// The observer captures this, so it must be gone before the object is.
TTaskFiles::~TTaskFiles() {
    FTask.StopObserving(FObserver);
}

// Compares contents instead of keeping a flag, so an edit taken back by hand makes the task
// unmodified again.
bool TTaskFiles::Modified() const {
    return !robot::SameProblem(CurrentTask(), FLoaded);
}

// True means the caller may replace or close the task. Choosing to save passes on SaveTask's
// result, so a cancelled file dialog or a failed write also stops the caller.
bool TTaskFiles::MayDiscardChanges() {
    if (!Modified())
        return true;
    switch (AskQuestion(
        QStringLiteral("Сохранить изменения в задании?"),
        {QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"), QStringLiteral("Отмена")})) {
    case 0:
        return SaveTask();
    case 1:
        return true;
    default:
        return false;
    }
}

void TTaskFiles::UpdateTitle() {
    if (FFileName.isEmpty())
        return;
    // The window's own caption is read once, before the first file name goes in front of it.
    // Reading it again later would pile up one file name after another.
    if (FCaption.isNull())
        FCaption = FWindow.windowTitle();
    FWindow.setWindowTitle(QFileInfo(FFileName).fileName() +
                           (Modified() ? QStringLiteral("*") : QString()) + QStringLiteral(" — ") +
                           FCaption);
}

// Starts from FLoaded, so whatever the file held that the model doesn't supply is carried over
// into the next save.
robot::TTask TTaskFiles::CurrentTask() const {
    robot::TTask t = FLoaded;
    t.W = FTask.W();
    t.H = FTask.H();
    // Only what a task file can hold: the field keeps its walls inside and its target on a
    // cell, and anything else would make a file that cannot be opened again.
    t.Walls.clear();
    for (const QString& wall : FTask.WallTexts())
        if (robot::CheckWall(wall.toStdString(), t.W, t.H) == robot::TWallFault::wfNone)
            t.Walls.push_back(ToText(wall));
    // With a width of 6 the column is held between a and f, so H is first lowered to h and then
    // becomes f.
    t.TargetCol = std::clamp<char16_t>(robot::LowerChar(FTask.TargetCol()), u'a',
                                       static_cast<char16_t>(u'a' + t.W - 1));
    t.TargetRow = std::clamp(FTask.TargetRow(), 1, t.H);
    t.Is2013 = FTask.Is2013();
    t.Program2013 = FTask.Program2013();
    // The model uses -1 for a list with nothing chosen; the file gets index 0 instead.
    for (std::size_t k = 0; k < 4; ++k)
        t.Program2011[k] = {std::max(0, FTask.Pairs2011()[k].first),
                            std::max(0, FTask.Pairs2011()[k].second)};
    // A stored answer belongs to the exact problem it came with, so it's dropped as soon as the
    // problem differs.
    if (!robot::SameProblem(t, FLoaded))
        t.Answer.reset();
    return t;
}

void TTaskFiles::ShowTask(const robot::TTask& Task) {
    {
        // Groups the setters into one announcement, made when the inner scope ends and so ahead of
        // Opened.
        TTaskEdit edit(FTask);
        // The size goes first because walls outside the current field are dropped: a wall in
        // column h would be lost if the field were still 6 wide.
        FTask.SetSize(Task.W, Task.H);
        FTask.SetWalls(ToQStringList(Task.Walls)); // lower-cased by the task
        FTask.SetTarget(robot::LowerChar(Task.TargetCol), Task.TargetRow);
        FTask.SetProgram2013(Task.Program2013);
        FTask.SetPairs2011(Task.Program2011);
        FTask.SetIs2013(Task.Is2013);
    }
    FTask.Opened();
}

// Unsaved changes are settled before the file dialog appears; cancelling either one leaves the
// task as it was.
bool TTaskFiles::OpenTask() {
    if (!MayDiscardChanges())
        return false;
    const QString path = AskForFile(&FWindow, tdOpen, StartFolder());
    return !path.isEmpty() && OpenTaskFile(path);
}

bool TTaskFiles::SaveTask() {
    return FFileName.isEmpty() ? SaveTaskAs() : SaveTaskFile(FFileName);
}

bool TTaskFiles::SaveTaskAs() {
    const QString start =
        FFileName.isEmpty() ? QDir(StartFolder()).filePath(DefaultFileName) : FFileName;
    QString path = AskForFile(&FWindow, tdSave, start);
    if (path.isEmpty())
        return false;
    // A name without an extension gets it, and then the question a dialog asks of an existing
    // file (the real dialog adds the extension itself and asks in Russian).
    if (QFileInfo(path).suffix().isEmpty()) {
        // Only a name with no suffix at all is extended: "maze" becomes "maze.robot.json", while
        // "maze.txt" is kept as typed.
        path += QString::fromLatin1(robot::TaskFileExtension);
        if (QFileInfo::exists(path) &&
            AskQuestion(QStringLiteral("Файл «%1» уже существует. Заменить его?")
                            .arg(QFileInfo(path).fileName()),
                        {QStringLiteral("Заменить"), QStringLiteral("Отмена")}) != 0)
            return false;
    }
    return SaveTaskFile(path);
}

// Doesn't ask about unsaved changes; OpenTask and the drop handler do that first. The file is read
// into a local, so a read error leaves the current task and file name untouched.
bool TTaskFiles::OpenTaskFile(const QString& Path) {
    robot::TTask task;
    try {
        task = robot::ReadTaskFile(PathOf(Path));
    } catch (const robot::ETaskFileError& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    ShowTask(task);
    // Moved only after ShowTask has used it. Titles set by the announcements in ShowTask still
    // compare with the old FLoaded, so the UpdateTitle below gives the final one.
    FLoaded = std::move(task);
    FFileName = Path;
    RememberFolder(Path);
    UpdateTitle();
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
    // The very task that was written becomes the reference, which clears the star. After a failed
    // write the old reference stays and the task still counts as modified.
    FLoaded = task;
    FFileName = Path;
    RememberFolder(Path);
    UpdateTitle();
    return true;
}

void TTaskFiles::OpenFromCommandLine(const QStringList& Arguments) {
    // Index 0 is the program itself. Arguments starting with a dash are skipped, and only the
    // first remaining one is opened.
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& a = Arguments[i];
        if (a.startsWith(QLatin1Char('-')))
            continue;
        OpenTaskFile(a.startsWith(QLatin1String("file:")) ? QUrl(a).toLocalFile() : a);
        return;
    }
}

// Returning true keeps the event from the window; returning false lets the window handle it as
// usual, as for a dropped picture.
bool TTaskFiles::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != &FWindow)
        return false;
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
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
        Guarded([&] {
            if (MayDiscardChanges())
                OpenTaskFile(path);
        });
        return true;
    }
    case QEvent::Close:
        // Closing asks only over a file's task: without files the window closes as it always has.
        if (!FFileName.isEmpty()) {
            bool close = true;
            Guarded([&] { close = MayDiscardChanges(); });
            if (!close) {
                // Both lines are needed: ignore tells Qt to keep the window open, and true stops
                // the window's own close handling from accepting the event after all.
                Event->ignore();
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

// The open file's folder comes first, then the remembered one if it still exists, then the home
// folder.
QString TTaskFiles::StartFolder() const {
    if (!FFileName.isEmpty())
        return QFileInfo(FFileName).absolutePath();
    const QString folder = ProgramSettings().value(QLatin1String(FolderKey)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void TTaskFiles::RememberFolder(const QString& Path) {
    ProgramSettings().setValue(QLatin1String(FolderKey), QFileInfo(Path).absolutePath());
}
