// The rules of field sizes, cell addresses and wall records as a task gives them (the task's
// defaults for a size are the engine's, robot_task.h). robot-solve's --size, --walls and --target
// and the task files follow the same rules; each caller words its own messages from the fault
// found.
#pragma once

#include "robot_engine.h"
#include "robot_task.h"

#include <string>
#include <string_view>
#include <vector>

namespace robot {

// A whole number of one or more ASCII digits, no sign, at most Max (Max below 10^17). False
// when it is anything else; V is then unspecified.
bool ParseWholeNumber(std::string_view S, long long Max, long long& V);

// The field size "WxH" (also "WXH"), each a whole number 2..9 written with digits only.
// False when it does not parse or is out of range; W and H are then unchanged.
bool ParseSize(std::string_view S, int& W, int& H);
// "WxH" as ParseSize reads it.
std::string SizeText(int W, int H);

enum class TCellFault {
    cfNone,      // a cell inside the field
    cfMalformed, // not a column letter a..i (any case) followed by a row digit 1..9
    cfOutside    // a cell address, but outside the W x H field
};
// A cell address inside a W x H field, any letter case; Col comes back lower case. Col and
// Row are set only when the result is cfNone.
TCellFault CheckCell(std::string_view S, int W, int H, char16_t& Col, int& Row);

enum class TWallFault {
    wfNone,          // two neighbouring cells inside the field
    wfMalformed,     // not two cell addresses one after the other
    wfFirstOutside,  // the first cell lies outside the field
    wfSecondOutside, // the second cell lies outside the field
    wfNotNeighbours  // two cells of the field that do not share a side
};
// One wall record, four characters: two neighbouring cells in either order, any case.
TWallFault CheckWall(std::string_view Record, int W, int H);

// The records of a wall list, separated by commas and/or blanks (space, tab, line ends),
// in order; empty parts are skipped.
std::vector<std::string_view> SplitWallList(std::string_view S);

} // namespace robot
