// Cells as the field picture names them. The picture writes a cell as its column's capital
// letter (A on the left) and its row counted from the top (1 for the top row), the way the
// exam's pictures number a field; a cell address counts its row from the bottom instead. On a
// field 6 rows high the address e6 is the label E1, on one 9 rows high E4. This unit is the
// one place that converts between the two numberings; the window shows labels, robot-solve
// keeps addresses.
#pragma once

#include "robot_text.h"

#include <string_view>

namespace robot {

// The row of the other numbering on a field H rows high: a picture row (1 = top) from an
// address row (1 = bottom), and back, by the same rule.
inline int FlipRow(int Row, int H) {
    return H - Row + 1;
}

// The label of the cell (Col, Row) on a field H rows high: ('e', 6) is "E1" when H = 6. Col is
// a lower-case column letter, Row an address row 1..H.
Text CellLabel(char16_t Col, int Row, int H);
// The label of an address text ("e6" → "E1" when H = 6); Address is a column letter followed
// by a row number.
Text AddressLabel(std::u16string_view Address, int H);

// The cell a label names on a W x H field: a column letter of the field (either case)
// followed by one digit, the picture row 1..H. Col comes back lower case. False for anything
// else; Col and Row are then unchanged.
bool CellOfLabel(std::u16string_view Label, int W, int H, char16_t& Col, int& Row);

} // namespace robot
