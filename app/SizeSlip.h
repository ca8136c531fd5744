#pragma once
// A slip of the size boxes made good: a size change that exactly undoes the one just before it
// (the box back to the value it had, by arrow, wheel or typing) brings back the walls and the
// target as they were before that change, so 6 → 5 → 6 keeps the walls of the bottom row.
// Only the last change is remembered, and any other edit of the task forgets it, so
// 6 → 5 → 4 → 5 → 6 brings back only what 5 → 4 removed.
#include <QSize>
#include <QStringList>
#include <optional>

class TSizeSlip {
public:
    // The part of the task a size change may change.
    struct TState {
        QStringList Walls;
        char16_t TargetCol = u'a';
        int TargetRow = 1;
    };

    // A size change from Old to New is made, with the task as Before it. When it undoes the
    // change remembered last, the task to put back in place of what the change makes;
    // nothing otherwise. Either way this change is remembered next.
    std::optional<TState> Changed(QSize Old, QSize New, TState Before);
    // Any other edit of the task: what the last size change removed is gone for good.
    void Forget() { FLast.reset(); }

private:
    struct TChange {
        QSize Old, New;
        TState Before;
    };
    std::optional<TChange> FLast;
};
