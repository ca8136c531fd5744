/*
 * Turns cell addresses into picture labels and back, both ways through FlipRow, which is its own
 * inverse.
 */
#include "robot_labels.h"

namespace robot {

Text CellLabel(char16_t Col, int Row, int H) {
    Text label(1, UpperChar(Col));
    label += IntToText(FlipRow(Row, H));
    return label;
}

Text AddressLabel(std::u16string_view Address, int H) {
    int row = 0;
    // The empty test comes first because substr(1) throws on an empty view.
    if (Address.empty() || !ParseDecimal(Address.substr(1), row))
        return Text(Address);
    return CellLabel(LowerChar(Address[0]), row, H);
}

bool CellOfLabel(std::u16string_view Label, int W, int H, char16_t& Col, int& Row) {
    // label = letter digit; the letter one of the field's W columns, the digit 1..H.
    if (Label.size() != 2 || H < 1 || H > 9)
        return false;
    const char16_t col = LowerChar(Label[0]);
    // A non-digit gives a value outside 0..9, so the range test below rejects it.
    const int picture = Label[1] - u'0';
    if (col < u'a' || col >= u'a' + W || picture < 1 || picture > H)
        return false;
    Col = col;
    Row = FlipRow(picture, H);
    return true;
}

} // namespace robot
