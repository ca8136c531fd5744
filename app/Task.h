#pragma once
// TTask: the task the window shows, as one object that the window's features read and change
// instead of the window's controls: the field (size, walls, target), the form (page) with
// both programs, and what the last solve run left (its results and the answer shown). The
// values the engine owns (target, form, results, program store) live once, in Engine.
//
// Every change is announced after it is made, to every observer in the order they came, with
// the kinds of change it made. Changes made while a TTaskEdit is open are announced once, when
// the last one closes, with all their kinds together; a change made by an observer while the
// task announces is announced after that round. Before it announces, the task applies its own
// rules, so that observers find it consistent: a change of size, walls or target empties the
// results and hides the answer, a change of form empties the results; a change of form or
// program rebuilds the program store; a size change straight back brings back what the one
// before it removed (SizeSlip.h), and any other edit forgets that.
#include "FieldGeometry.h"
#include "SizeSlip.h"
#include "robot_engine.h"

#include <QStringList>
#include <array>
#include <functional>
#include <optional>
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
// The edits after which the results of a run no longer belong to the task, and those after
// which the answer is hidden as well (a change of form keeps the count of the other page).
inline constexpr TTaskChanges tcEmptiesResults = tcSize | tcWalls | tcTarget | tcForm;
inline constexpr TTaskChanges tcHidesAnswer = tcSize | tcWalls | tcTarget;

// The 2011 program as four (side, move) pairs, each an index into robot::Directions (a list
// index of the page; -1 for none).
using TPairs = std::array<std::pair<int, int>, 4>;

class TTask {
public:
    TTask();
    TTask(const TTask&) = delete;
    TTask& operator=(const TTask&) = delete;

    // The engine the solve run uses; its Field holds the target, and Is2013, Results and
    // ProgMemo are the task's form, results and program store.
    robot::TRobotEngine Engine;

    // Observers. Observe returns an id for StopObserving.
    using TObserver = std::function<void(TTaskChanges What)>;
    int Observe(TObserver Observer);
    void StopObserving(int Id);

    // The field: W x H cells (2 to 9 each), walls in list order, each with its drawing record,
    // none outside the field.
    int W() const { return FW; }
    int H() const { return FH; }
    const std::vector<TWallEntry>& Walls() const { return FWalls; }
    // The walls to change in place, for code that announces its change itself (Changed);
    // an entry may then lack its drawing record or lie outside until the next change.
    std::vector<TWallEntry>& WallsInPlace() { return FWalls; }
    QStringList WallTexts() const;
    char16_t TargetCol() const { return Engine.Field.TargetCol; }
    int TargetRow() const { return Engine.Field.TargetRow; }

    // A new size: rows come and go at the bottom, columns on the right, and walls and target
    // follow; walls that then lie outside the field are deleted. A change that undoes the
    // size change just before it puts back the walls and target from before that one.
    // Announced even when the size stays, as every change of the size boxes clears the
    // results.
    void SetSize(int W, int H);
    // Adds the wall a click named, or removes the wall of that name (letter case ignored).
    // A wall outside the field is never kept.
    void ToggleWall(const TWallLine& Line);
    // Replaces every wall; those outside the field are dropped.
    void SetWalls(const QStringList& Texts);
    // Lower-cases every wall text, as the solve run reads them; no announcement, as the walls
    // stay the same.
    void LowerCaseWalls();
    // No change when the target is there already.
    void SetTarget(char16_t Col, int Row);

    // The form and the programs.
    bool Is2013() const { return Engine.Is2013; }
    void SetIs2013(bool Is2013);
    const robot::TStrings& Program2013() const { return FProgram2013; }
    // Undoable: a change the user may take back as an edit of the text (a paste of the
    // program); otherwise the text is replaced as a whole, as a file opened replaces it.
    void SetProgram2013(robot::TStrings Lines, bool Undoable = false);
    bool ProgramChangeUndoable() const { return FProgramUndoable; }
    const TPairs& Pairs2011() const { return FPairs2011; }
    void SetPairs2011(const TPairs& Pairs);

    // The solve run. StartSolveRun empties the results and hides the answer; EndSolveRun
    // records the count of a completed run (none for a run stopped at a run-time error) and
    // announces tcSolved. Results are Engine.Results, filled by the run in between.
    const robot::TStrings& Results() const { return Engine.Results; }
    std::optional<int> Answer() const { return FAnswer; }
    void StartSolveRun();
    void EndSolveRun(std::optional<int> Count);

    // The program store (Engine.ProgMemo) from the form and its program; done by every
    // change of either. No announcement.
    void RebuildProgramStore();

    // Announces a change made directly to Engine (the target, say); applies the rules first.
    void Changed(TTaskChanges What);

private:
    friend class TTaskEdit;
    void PruneWalls();
    void Announce();

    int FW = 6, FH = 6;
    std::vector<TWallEntry> FWalls;
    robot::TStrings FProgram2013;
    TPairs FPairs2011{};
    bool FProgramUndoable = false;
    TSizeSlip FSizeSlip;
    std::optional<int> FAnswer;

    std::vector<std::pair<int, TObserver>> FObservers;
    int FNextId = 1;
    int FEditDepth = 0;
    bool FAnnouncing = false;
    TTaskChanges FPending = 0;
};

// Groups the changes made while it lives into one announcement.
class TTaskEdit {
public:
    explicit TTaskEdit(TTask& Task);
    // Announces when it closes the last open edit, unless an exception is leaving the scope.
    ~TTaskEdit() noexcept(false);
    TTaskEdit(const TTaskEdit&) = delete;
    TTaskEdit& operator=(const TTaskEdit&) = delete;

private:
    TTask& FTask;
    int FExceptions;
};
