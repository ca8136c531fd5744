/*
 * Compares the sizes crosswise with the remembered change; a match returns that change's saved
 * state.
 */
#include "SizeSlip.h"

std::optional<TSizeSlip::TState> TSizeSlip::Changed(QSize Old, QSize New, TState Before) {
    std::optional<TState> back;
    if (FLast && FLast->New == Old && FLast->Old == New)
        back = std::move(FLast->Before);
    FLast = TChange{Old, New, std::move(Before)};
    return back;
}
