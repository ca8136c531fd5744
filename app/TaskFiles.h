#pragma once
// Task files in the window: Ctrl+O opens a task, Ctrl+S saves it to the file last opened or
// saved (the first time, like Ctrl+Shift+S, asking for a name), a task file dropped onto the
// window opens, and "ege-robot FILE" opens one at start-up. The keys work whichever control
// has the focus; the editor claims none of them. The file dialogs go through one replaceable
// function, so that tests never block on them. The folder last used is kept in the settings,
// read only when a dialog needs it, so that start-up does not touch them.
//
// Reads the whole task to save it; opening a file replaces the whole task, as one change.
//
// Unsaved changes: once a file is opened or saved, the window's title puts its name in front
// of the caption, with "*" while the task differs from the file ("задание.robot.json* — ...").
// Ctrl+O and a dropped file over a task with changes ask "Сохранить изменения в задании?"
// (Сохранить / Не сохранять / Отмена), and so does closing the window over a file's task with
// changes. A task never opened or saved keeps the caption and closes without a question, as
// the window does without files.
#include "ScopedValue.h"
#include "robot_taskfile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;
class TKeyTable;
class TTaskModel;

enum TTaskDialogKind { tdOpen, tdSave };

// Asks for a task file to open or to save to, starting in Start (a folder, or a file for a
// save); returns the chosen path, or an empty text when the user cancelled.
using TTaskDialogHandler =
    std::function<QString(QWidget* Parent, TTaskDialogKind Kind, const QString& Start)>;

// Puts Handler in place of the real dialogs and returns the one it replaces; an empty handler
// brings the real dialogs back.
TTaskDialogHandler SetTaskDialogHandler(TTaskDialogHandler Handler);

// Replaces the dialogs for the lifetime of the object.
using TScopedTaskDialog = TScopedHandler<TTaskDialogHandler, SetTaskDialogHandler>;

// The real dialog of Kind as the program shows it: the types of its files in Russian (a task
// file "Задание (.robot.json)", a folder "Папка", any other the system's description in the
// current language), its columns as wide as what they show, the dialog wide enough for them.
// Where the system has dialogs of its own, they are its business.
void SetUpTaskDialog(QFileDialog& Dialog, TTaskDialogKind Kind);

class TTaskFiles : public QObject {
public:
    // Window: where files are dropped and the dialogs open; Keys: the window's key table,
    // which gets Ctrl+O, Ctrl+S and Ctrl+Shift+S.
    TTaskFiles(TTaskModel& Task, QWidget& Window, TKeyTable& Keys);

    // The task as a file holds it: size, walls, target, form, both programs, with the title,
    // question and other keys of the file last opened; the file's answer while the task is
    // still the one opened or saved.
    robot::TTask CurrentTask() const;
    // Puts a file's task into the task, as one change: the size first (the old walls and
    // target follow it before the file's replace them), then walls, target, both programs
    // and the form. The results are emptied and the answer hidden.
    void ShowTask(const robot::TTask& Task);

    // Each returns true when a task was opened or saved. A file that cannot be read or written
    // gives an error box with the message and changes nothing.
    bool OpenTask();                        // Ctrl+O
    bool SaveTask();                        // Ctrl+S
    bool SaveTaskAs();                      // Ctrl+Shift+S
    bool OpenTaskFile(const QString& Path); // also for a drop and the command line
    bool SaveTaskFile(const QString& Path);
    // Opens the first argument after the program's name that is not an option, if any.
    void OpenFromCommandLine(const QStringList& Arguments);

    // The file last opened or saved; empty before the first.
    const QString& FileName() const { return FFileName; }

    // True when the task differs from the file last opened or saved (before the first, from
    // the start-up task).
    bool Modified() const;
    // Before the task is replaced or the window closed: true when nothing would be lost, after
    // asking when the task has changes (Сохранить saves, and a save that fails or is cancelled
    // answers false; Не сохранять gives them up); false on Отмена.
    bool MayDiscardChanges();

    ~TTaskFiles() override;

    // The settings key of the folder last used.
    static const char* const FolderKey;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QString StartFolder() const;
    void RememberFolder(const QString& Path);
    void UpdateTitle();

    TTaskModel& FTask;
    QWidget& FWindow;
    QString FFileName;
    robot::TTask FLoaded; // the task as last opened or saved
    QString FCaption;     // the window's title without the file name, taken at the first change
    int FObserver = -1;
};
