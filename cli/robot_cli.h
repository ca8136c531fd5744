// robot-solve: solves one robot task without a window, on the same engine as the window
// program. The whole command runs through RunRobotSolve so that tests can call it in-process;
// main() only adapts the process's arguments and standard streams.
#pragma once

#include "robot_engine.h"
#include "robot_task_rules.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace robot::cli {

// Exit codes of robot-solve.
inline constexpr int ExitCompleted = 0;    // the run completed (or --compiled, --help)
inline constexpr int ExitRuntimeError = 1; // the robot program failed while running
inline constexpr int ExitSyntaxError = 2;  // the robot program does not compile
inline constexpr int ExitBadArgument =
    64; // a bad argument, or a file that cannot be read or written
inline constexpr int ExitInternalError = 70;

// Longest program text read, in bytes. Real programs are a few hundred bytes; the cap keeps a
// runaway input (a device, an endless pipe) from exhausting memory or time, and bounds the
// nesting depth of loops and tests (the compiler recurses once per level: at 20 bytes a
// level, 3276 levels at most).
inline constexpr std::size_t MaxProgramBytes = 1 << 16;

// A bad argument: the message goes to stderr and robot-solve ends with exit 64.
struct TBadArgument {
    std::string Message;
};

// Runs robot-solve. Args are the command-line arguments after the program name, UTF-8. In is
// read only for "--program -". Out and Err receive exactly the bytes of standard output and
// standard error (UTF-8, "\n" line ends). ErrIsTerminal: Err is a terminal, where a long
// --generate run shows its progress. Returns the exit code.
int RunRobotSolve(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out,
                  std::ostream& Err, bool ErrIsTerminal = false);

// The bytes of the file an option names (- for In), at most Max of them; Option names it in
// the messages. Throws TBadArgument.
std::string ReadOptionFile(std::string_view Option, const std::string& Name, std::size_t Max,
                           std::istream& In);

// S in single quotes, as messages name a value: 'a9'.
std::string Quoted(std::string_view S);

// Program text from the bytes of a file (robot_text_file.h): UTF-8 or UTF-16 with a leading
// byte-order mark dropped, or Windows-1251 when the bytes are not valid UTF-8. Throws
// TBadArgument for bytes that are no text (a zero byte).
Text DecodeProgramText(std::string_view Bytes);

// Splits text into lines at CR LF, LF or CR. A line end at the very end does not start
// another line, so an empty text has no lines.
TStrings SplitLines(std::u16string_view S);

// The field size "WxH" (also "WXH"), each a whole number 2..9 (robot_task_rules.h).
using robot::ParseSize;

// Wall records separated by commas and/or blanks, each two neighbouring cells inside a W x H
// field, any letter case. The records are returned as typed. On failure returns false with a
// message naming the offending record in Error.
bool ParseWalls(std::string_view S, int W, int H, TStrings& Walls, std::string& Error);

// A cell address inside a W x H field, any letter case; Col comes back lower case.
bool ParseCell(std::string_view S, int W, int H, char16_t& Col, int& Row, std::string& Error);

} // namespace robot::cli
