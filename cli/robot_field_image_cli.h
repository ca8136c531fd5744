// robot-solve --field-image FILE: the field read from a picture of it (robot_field_image.h).
// Alone it prints the size, walls and target read, as the values of --size, --walls and
// --target, with every doubt; with --program, --exam or --task, or with another output mode,
// the task takes its field from the picture, and --size, --walls and --target given as well
// override it. A file that is no picture of a field is a bad argument (exit 64).
#pragma once

#include "robot_modes.h"

namespace robot::cli {

// The help section of --field-image.
extern const char* const FieldImageHelp;

// Largest picture file read, in bytes.
inline constexpr std::size_t MaxFieldImageBytes = 64u << 20;

// The mode's Load: reads the picture and fills in the size, walls and target the command line
// left out. Throws TBadArgument.
void LoadFieldImage(TRun& R);
// The mode's Run: prints what was read when nothing else is asked for; otherwise reports the
// doubts (in the solve run's JSON object, else on stderr) and hands on to Next.
int RunFieldImage(TRun& R, const TNext& Next);

} // namespace robot::cli
