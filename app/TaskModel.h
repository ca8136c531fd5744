#pragma once
// TTaskModel: the task the window shows, as one value (robot::TTaskValue) that the window's
// features read and change instead of the window's controls, and the announcement of its
// changes. What a solve run leaves is the solve run's (SolveRun.h); the model only carries
// its announcements, so that every observer hears of every change in one order.
//
// Every change is announced after it is made, to every observer in the order they came, with
// the kinds of change it made. Changes made while a TTaskEdit is open are announced once, when
// the last one closes, with all their kinds together; a change made by an observer while the
// model announces is announced after that round. A size change straight back brings back what
// the one before it removed (SizeSlip.h), and any other edit forgets that.
#include "SizeSlip.h"
#include "robot_task.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

enum TTaskChange : unsigned {
    tcSize = 1u << 0,    // width or height; walls and target have followed
    tcWalls = 1u << 1,   // a wall added or removed, or the walls replaced
    tcTarget = 1u << 2,  // the target moved
    tcForm = 1u << 3,    // the program form: the page "ЕГЭ-2013" or "ЕГЭ-2011"
    tcProgram = 1u << 4, // the 2013 program's lines or the 2011 pairs
    tcResults = 1u << 5, // the results or the answer: emptied, or a solve run started
    tcSolved = 1u << 6,  // a solve run ran its cells (completed or stopped at a run-time error)
};
using TTaskChanges = unsigned;

// The kinds a user's edit of the task makes (everything but what a solve run leaves).
inline constexpr TTaskChanges tcEdit = tcSize | tcWalls | tcTarget | tcForm | tcProgram;
// The edits after which the results of a run no longer belong to the task (announced with
// tcResults), and those after which the answer is hidden as well (a change of form keeps the
// count of the other page).
inline constexpr TTaskChanges tcEmptiesResults = tcSize | tcWalls | tcTarget | tcForm;
inline constexpr TTaskChanges tcHidesAnswer = tcSize | tcWalls | tcTarget;

// The 2011 program as four (side, move) pairs, each an index into robot::Directions (a list
// index of the page; -1 for none).
using TPairs = robot::TPairs2011;

class TTaskModel {
public:
    TTaskModel() = default; // the start-up task
    TTaskModel(const TTaskModel&) = delete;
    TTaskModel& operator=(const TTaskModel&) = delete;

    // Observers. Observe returns an id for StopObserving.
    using TObserver = std::function<void(TTaskChanges What)>;
    int Observe(TObserver Observer);
    void StopObserving(int Id);

    // The task as one value, for what takes it whole (the solve run, a task file).
    const robot::TTaskValue& Value() const { return FValue; }

    // The field: W x H cells (2 to 9 each), walls in list order, lower case, each two
    // neighbouring cells of the field.
    int W() const { return FValue.W; }
    int H() const { return FValue.H; }
    const robot::TStrings& Walls() const { return FValue.Walls; }
    QStringList WallTexts() const;
    char16_t TargetCol() const { return FValue.TargetCol; }
    int TargetRow() const { return FValue.TargetRow; }

    // A new size by the rules of robot::TTaskValue::SetSize. A change that undoes the size
    // change just before it puts back the walls and target from before that one. No change
    // when the size is the task's already.
    void SetSize(int W, int H);
    // Adds the wall a click named, or removes the wall of that name (letter case ignored). A
    // wall off the field is not kept; the click is announced as a change of the walls all the
    // same, as it empties the results.
    void ToggleWall(const QString& Wall);
    // Replaces every wall (TTaskValue::SetWalls).
    void SetWalls(const QStringList& Texts);
    // No change when the target is there already.
    void SetTarget(char16_t Col, int Row);

    // The form and the programs.
    bool Is2013() const { return FValue.Is2013; }
    void SetIs2013(bool Is2013);
    const robot::TStrings& Program2013() const { return FValue.Program2013; }
    // Undoable: a change the user may take back as an edit of the text (a paste of the
    // program); otherwise the text is replaced as a whole, as a file opened replaces it.
    void SetProgram2013(robot::TStrings Lines, bool Undoable = false);
    bool ProgramChangeUndoable() const { return FProgramUndoable; }
    const TPairs& Pairs2011() const { return FValue.Program2011; }
    void SetPairs2011(const TPairs& Pairs);

    // A locked task takes no edit: every change above is refused without a word, as while a
    // pupil practises on a task the window shows (Practice.h), until it is unlocked.
    void SetLocked(bool Locked) { FLocked = Locked; }
    bool Locked() const { return FLocked; }

    // Announces news that is not an edit of the value: the kinds of a solve run (tcResults,
    // tcSolved), sent by the solve run.
    void Announce(TTaskChanges What);

    // A task taken whole from outside (a task file, the exam dialog, the picture dialog), once
    // its changes are announced: OnOpened hears of it, so that no edit of the task before it
    // can be undone into it.
    void Opened() const {
        if (OnOpened)
            OnOpened();
    }
    std::function<void()> OnOpened;

private:
    friend class TTaskEdit;
    void Changed(TTaskChanges What);
    void AnnouncePending();

    robot::TTaskValue FValue;
    bool FProgramUndoable = false;
    bool FLocked = false;
    TSizeSlip FSizeSlip;

    std::vector<std::pair<int, TObserver>> FObservers;
    int FNextId = 1;
    int FEditDepth = 0;
    bool FAnnouncing = false;
    TTaskChanges FPending = 0;
};

// Groups the changes made while it lives into one announcement.
class TTaskEdit {
public:
    explicit TTaskEdit(TTaskModel& Task);
    // Announces when it closes the last open edit, unless an exception is leaving the scope.
    ~TTaskEdit() noexcept(false);
    TTaskEdit(const TTaskEdit&) = delete;
    TTaskEdit& operator=(const TTaskEdit&) = delete;

private:
    TTaskModel& FTask;
    int FExceptions;
};
