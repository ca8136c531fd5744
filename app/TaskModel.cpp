/*
 * Carries out edits of the task and tells the observers about them. A setter that is not refused
 * writes the value first and then calls Changed, which adds the kinds to a pending set.
 * AnnouncePending empties that set in rounds, at once or when the outermost TTaskEdit closes.
 * Observers may therefore edit the task, or come and go, while they are being called.
 */
#include "TaskModel.h"

#include "TextConvert.h"

#include <algorithm>
#include <exception>

int TTaskModel::Observe(TObserver Observer) {
    const int id = FNextId++;
    FObservers.emplace_back(id, std::move(Observer));
    return id;
}

void TTaskModel::StopObserving(int Id) {
    std::erase_if(FObservers, [Id](const auto& o) { return o.first == Id; });
}

QStringList TTaskModel::WallTexts() const {
    return ToQStringList(FValue.Walls);
}

void TTaskModel::SetSize(int W, int H) {
    if (FLocked)
        return;
    if (W == FValue.W && H == FValue.H)
        return;
    // Walls and target are read here because SetSize below may alter them.
    const std::optional<TSizeSlip::TState> back = FSizeSlip.Changed(
        QSize(FValue.W, FValue.H), QSize(W, H), {WallTexts(), TargetCol(), TargetRow()});
    FValue.SetSize(W, H);
    if (back) {
        // Written straight into the value: going through SetWalls and SetTarget would announce
        // further kinds and make Changed forget the slip.
        FValue.SetWalls(ToTexts(back->Walls));
        FValue.TargetCol = back->TargetCol;
        FValue.TargetRow = back->TargetRow;
    }
    Changed(tcSize);
}

void TTaskModel::ToggleWall(const QString& Wall) {
    if (FLocked)
        return;
    // A click off the field keeps no wall, but is a change of the walls all the same.
    FValue.ToggleWall(ToText(Wall));
    Changed(tcWalls);
}

void TTaskModel::SetWalls(const QStringList& Texts) {
    if (FLocked)
        return;
    FValue.SetWalls(ToTexts(Texts));
    Changed(tcWalls);
}

void TTaskModel::SetTarget(char16_t Col, int Row) {
    if (FLocked)
        return;
    if (Col == TargetCol() && Row == TargetRow())
        return;
    FValue.TargetCol = Col;
    FValue.TargetRow = Row;
    Changed(tcTarget);
}

void TTaskModel::SetIs2013(bool Is2013) {
    if (FLocked)
        return;
    if (FValue.Is2013 == Is2013)
        return;
    FValue.Is2013 = Is2013;
    Changed(tcForm);
}

void TTaskModel::SetProgram2013(robot::TStrings Lines, bool Undoable) {
    if (FLocked)
        return;
    if (Lines == FValue.Program2013)
        return;
    FValue.Program2013 = std::move(Lines);
    // Set before Changed, so that observers can already ask ProgramChangeUndoable.
    FProgramUndoable = Undoable;
    Changed(tcProgram);
}

void TTaskModel::SetPairs2011(const TPairs& Pairs) {
    if (FLocked)
        return;
    if (Pairs == FValue.Program2011)
        return;
    FValue.Program2011 = Pairs;
    Changed(tcProgram);
}

void TTaskModel::Announce(TTaskChanges What) {
    Changed(What & ~tcEdit);
}

void TTaskModel::Changed(TTaskChanges What) {
    if (What & tcEmptiesResults)
        What |= tcResults;
    // A size change alone passes: tcSize | tcResults is 33, and masking with tcEdit and ~tcSize
    // leaves 0. A target change leaves 4 and forgets.
    if (What & tcEdit & ~tcSize)
        FSizeSlip.Forget();
    FPending |= What;
    if (FEditDepth == 0)
        AnnouncePending();
}

void TTaskModel::AnnouncePending() {
    if (FAnnouncing)
        return; // the round under way announces it next
    FAnnouncing = true;
    try {
        while (FPending != 0) {
            // Emptied before the calls, so that kinds added by observers make another round.
            const TTaskChanges what = std::exchange(FPending, 0);
            // By id, so that an observer that goes away during the round is not called.
            std::vector<int> ids;
            for (const auto& o : FObservers)
                ids.push_back(o.first);
            for (const int id : ids) {
                const auto it = std::find_if(FObservers.begin(), FObservers.end(),
                                             [id](const auto& o) { return o.first == id; });
                if (it != FObservers.end()) {
                    // A copy, since the observer may remove itself or add others, which changes
                    // the vector under the iterator.
                    const TObserver observer = it->second;
                    observer(what);
                }
            }
        }
    } catch (...) {
        FPending = 0;
        // Left set, this would silence every later announcement.
        FAnnouncing = false;
        throw;
    }
    FAnnouncing = false;
}

TTaskEdit::TTaskEdit(TTaskModel& Task) : FTask(Task), FExceptions(std::uncaught_exceptions()) {
    ++FTask.FEditDepth;
}

// Observers may throw from here; an implicitly noexcept destructor would end the program.
TTaskEdit::~TTaskEdit() noexcept(false) {
    if (--FTask.FEditDepth > 0)
        return;
    // Compared with the count at construction, so an edit opened during unwinding still announces.
    if (std::uncaught_exceptions() > FExceptions)
        return; // left by an exception: announced with the next change
    FTask.AnnouncePending();
}
