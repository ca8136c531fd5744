/*
 * Holds the task's state and sends each change through one path: a setter alters the data, Changed
 * applies the rules that follow from the kind of change, and Announce tells the observers. An open
 * TTaskEdit holds the last step back, so kinds pile up in FPending until the outermost edit
 * closes. Walls pass through PruneWalls before they are announced, which fills in missing drawing
 * records and drops walls outside the field.
 */
#include "Task.h"

#include <QStringList>
#include <algorithm>
#include <exception>
#include <memory>

namespace {

QString ToQString(const robot::Text& s) {
    return QString::fromStdU16String(s);
}

} // namespace

TTask::TTask() {
    for (const robot::Text& w : robot::DefaultWalls())
        FWalls.push_back({ToQString(w), nullptr});
    PruneWalls();
    FProgram2013 = robot::DefaultProgram2013();
    FPairs2011 = robot::DefaultPairs2011();
    RebuildProgramStore();
}

int TTask::Observe(TObserver Observer) {
    const int id = FNextId++;
    FObservers.emplace_back(id, std::move(Observer));
    return id;
}

void TTask::StopObserving(int Id) {
    std::erase_if(FObservers, [Id](const auto& o) { return o.first == Id; });
}

QStringList TTask::WallTexts() const {
    QStringList texts;
    for (const TWallEntry& w : FWalls)
        texts << w.Text;
    return texts;
}

void TTask::PruneWalls() {
    // From the last to the first, so that deleting keeps the indexes valid.
    for (std::size_t i = FWalls.size(); i-- > 0;) {
        TWallEntry& wall = FWalls[i];
        // An entry without a record gets one derived from its text and the current height, so FH
        // must be up to date before this runs.
        if (!wall.Line)
            wall.Line = std::make_unique<TWallLine>(FieldGeometry::DeriveWallLine(wall.Text, FH));
        const TWallLine& line = *wall.Line;
        // Columns and rows count from 0 here: with FW = 6, columns 0 to 5 stay and 6 goes.
        if (line.Col < 0 || line.Row < 0 || line.Col >= FW || line.Row >= FH)
            FWalls.erase(FWalls.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TTask::SetSize(int W, int H) {
    // The state handed over must be the one before walls and target follow the new size, so this
    // comes first.
    std::optional<TSizeSlip::TState> back;
    if (W != FW || H != FH)
        back =
            FSizeSlip.Changed(QSize(FW, FH), QSize(W, H), {WallTexts(), TargetCol(), TargetRow()});
    // Needs both the old and the new height, so FH is assigned only afterwards; the width below
    // works the same way.
    FieldGeometry::FollowHeight(FWalls, Engine.Field.TargetRow, FH, H);
    FH = H;
    FieldGeometry::FollowWidth(FWalls, Engine.Field.TargetCol, FW, W);
    FW = W;
    // The state brought back replaces what the two calls above made of walls and target. It is
    // written directly, without the setters, so that only tcSize is announced.
    if (back) {
        FWalls.clear();
        for (const QString& wall : back->Walls)
            FWalls.push_back({wall, nullptr});
        Engine.Field.TargetCol = back->TargetCol;
        Engine.Field.TargetRow = back->TargetRow;
    }
    PruneWalls();
    Changed(tcSize);
}

void TTask::ToggleWall(const TWallLine& Line) {
    const auto found = std::find_if(FWalls.begin(), FWalls.end(), [&](const TWallEntry& w) {
        return w.Text.compare(Line.Name, Qt::CaseInsensitive) == 0;
    });
    if (found != FWalls.end())
        FWalls.erase(found);
    else
        FWalls.push_back({Line.Name, std::make_unique<TWallLine>(Line)});
    PruneWalls();
    Changed(tcWalls);
}

void TTask::SetWalls(const QStringList& Texts) {
    FWalls.clear();
    for (const QString& t : Texts)
        FWalls.push_back({t, nullptr});
    PruneWalls();
    Changed(tcWalls);
}

void TTask::LowerCaseWalls() {
    for (TWallEntry& w : FWalls)
        w.Text = w.Text.toLower();
}

void TTask::SetTarget(char16_t Col, int Row) {
    if (Col == TargetCol() && Row == TargetRow())
        return;
    Engine.Field.TargetCol = Col;
    Engine.Field.TargetRow = Row;
    Changed(tcTarget);
}

void TTask::SetIs2013(bool Is2013) {
    if (Engine.Is2013 == Is2013)
        return;
    Engine.Is2013 = Is2013;
    Changed(tcForm);
}

// An equal text returns early and leaves FProgramUndoable as it was: the flag belongs to the last
// change that took effect.
void TTask::SetProgram2013(robot::TStrings Lines, bool Undoable) {
    if (Lines == FProgram2013)
        return;
    FProgram2013 = std::move(Lines);
    FProgramUndoable = Undoable;
    Changed(tcProgram);
}

void TTask::SetPairs2011(const TPairs& Pairs) {
    if (Pairs == FPairs2011)
        return;
    FPairs2011 = Pairs;
    Changed(tcProgram);
}

void TTask::StartSolveRun() {
    Engine.Results.clear();
    FAnswer.reset();
    Changed(tcResults);
}

void TTask::EndSolveRun(std::optional<int> Count) {
    FAnswer = Count;
    Changed(tcSolved);
}

void TTask::RebuildProgramStore() {
    Engine.ProgMemo = Engine.Is2013 ? FProgram2013 : robot::TRobotEngine::Program2011(FPairs2011);
}

void TTask::Changed(TTaskChanges What) {
    // For example, tcForm becomes tcForm | tcResults: the results are emptied, the answer stays,
    // and the program store is rebuilt below.
    if (What & tcEmptiesResults) {
        Engine.Results.clear();
        What |= tcResults;
    }
    if (What & tcHidesAnswer)
        FAnswer.reset();
    if (What & (tcForm | tcProgram))
        RebuildProgramStore();
    // A size change is left out, since SetSize has just recorded it in FSizeSlip for a possible
    // way back.
    if (What & tcEdit & ~tcSize)
        FSizeSlip.Forget();
    FPending |= What;
    if (FEditDepth == 0)
        Announce();
}

void TTask::Announce() {
    if (FAnnouncing)
        return; // the round under way announces it next
    FAnnouncing = true;
    try {
        // Changes made by observers land in FPending and get another round. The loop ends only
        // when a round changes nothing, so an observer must not change the task on every call.
        while (FPending != 0) {
            const TTaskChanges what = std::exchange(FPending, 0);
            // By id, so that an observer that goes away during the round is not called.
            std::vector<int> ids;
            for (const auto& o : FObservers)
                ids.push_back(o.first);
            for (const int id : ids) {
                const auto it = std::find_if(FObservers.begin(), FObservers.end(),
                                             [id](const auto& o) { return o.first == id; });
                if (it != FObservers.end()) {
                    // Called through a copy, because the observer may add or remove observers and
                    // so move or destroy the stored one.
                    const TObserver observer = it->second;
                    observer(what);
                }
            }
        }
    } catch (...) {
        // Without this reset FAnnouncing would stay set and no later change would be announced.
        FPending = 0;
        FAnnouncing = false;
        throw;
    }
    FAnnouncing = false;
}

TTaskEdit::TTaskEdit(TTask& Task) : FTask(Task), FExceptions(std::uncaught_exceptions()) {
    ++FTask.FEditDepth;
}

TTaskEdit::~TTaskEdit() noexcept(false) {
    if (--FTask.FEditDepth > 0)
        return;
    // Compared with the count at construction, so an edit opened while another exception is
    // already unwinding still announces.
    if (std::uncaught_exceptions() > FExceptions)
        return; // left by an exception: announced with the next change
    FTask.Announce();
}
