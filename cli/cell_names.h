// robot-solve's two ways of naming cells. Its own addresses count the row from the bottom
// (a1 is the bottom-left cell); with --labels exam every cell it reads and prints is named as
// the field picture labels it: the column's capital letter and the row counted from the top
// (A1 is the top-left cell), as the window and the exam's pictures do.
#pragma once

#include <string>
#include <string_view>

namespace robot::cli {

// Every cell named in S as the picture labels it on a field H rows high: each column letter
// a..i followed by a row digit 1..H (not after another Latin letter) becomes the capital
// letter and the flipped row, so "a1", the wall "a1b1" and the path "a1a2" become "A6",
// "A6B6" and "A6A5" when H = 6. Everything else is kept.
std::string AddressesAsLabels(std::string_view S, int H);

// The other way: every label (a letter a..i of either case and a row 1..H) as an address.
std::string LabelsAsAddresses(std::string_view S, int H);

// The names of --labels: "exam", or "address" (the default).
bool ParseLabels(std::string_view S, bool& Exam);

} // namespace robot::cli
