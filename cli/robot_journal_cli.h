// robot-solve --check-journal FILE: what a practice journal of the window holds, for the
// teacher who collects them.
#pragma once

#include "robot_modes.h"

namespace robot::cli {

// The section of --help on --check-journal.
extern const char* const JournalHelp;

// The mode of --check-journal (a row of ModeTable).
int CheckJournalMode(TRun& R, const TNext& Next);

} // namespace robot::cli
