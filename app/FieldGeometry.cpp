/*
 * Converts between cells of the field and pixels of its picture. Columns run from 'a' at the left
 * and rows from 1 at the bottom while pixels grow downwards, so functions that translate a row
 * need the field's height H. CellCenter, CellRect and CellSide lead from a cell to pixels; LineAt
 * and CellAt lead from a point back to a line or a cell. DeriveWallLine rebuilds from a name the
 * same record that LineAt produces. No state is kept between calls.
 */
#include "FieldGeometry.h"

#include <algorithm>
#include <cmath>

namespace FieldGeometry {

QSize PictureSize(int W, int H) {
    return QSize(CellSize * W + Margin + LabelStrip, CellSize * H + Margin + LabelStrip);
}

QPoint CellCenter(const QString& Address, int H) {
    // An empty address is read as column 'a', and a missing or unreadable number as row 0, one row
    // below the field.
    return CellCenter(Address.isEmpty() ? u'a' : Address[0].unicode(), Address.mid(1).toInt(), H);
}

QPoint CellCenter(char16_t Col, int Row, int H) {
    return QPoint(CellSize * (Col - u'a') + 25, CellSize * (H - Row) + 25);
}

QPoint CellCenter(double ColIndex, double Row, int H) {
    return QPoint(static_cast<int>(std::lround(Margin + CellSize / 2 + CellSize * ColIndex)),
                  static_cast<int>(std::lround(Margin + CellSize / 2 + CellSize * (H - Row))));
}

QRect CellRect(char16_t Col, int Row, int H) {
    return QRect(Margin + CellSize * (Col - u'a'), Margin + CellSize * (H - Row), CellSize,
                 CellSize);
}

TSide CellSide(char16_t Col, int Row, int H, char16_t Dir) {
    const QRect r = CellRect(Col, Row, H);
    const int x = r.left(), y = r.top(), along = CellSize - 1;
    switch (Dir) {
    case u'u':
        return {QPoint(x, y), QPoint(x + along, y)};
    case u'd':
        // The lower side lies on the first pixel row of the cell beneath, the same line as that
        // cell's upper side.
        return {QPoint(x, y + CellSize), QPoint(x + along, y + CellSize)};
    case u'l':
        return {QPoint(x, y), QPoint(x, y + along)};
    default:
        return {QPoint(x + CellSize, y), QPoint(x + CellSize, y + along)};
    }
}

// Kind 1 is a vertical line and kind 2 a horizontal one. With H = 6, "b3c3" gives kind 1, Col 2,
// Row 3, and "b4b3" gives kind 2, Col 1, Row 3. Rows are read as single digits.
TWallLine DeriveWallLine(const QString& Text, int H) {
    TWallLine line;
    line.Name = Text;
    if (Text.size() < 4)
        return line;
    const int c1 = Text[0].unicode() - u'a', r1 = Text[1].unicode() - u'0';
    const int c2 = Text[2].unicode() - u'a', r2 = Text[3].unicode() - u'0';
    if (c1 == c2) {
        line.Kind = 2;
        line.Col = c1;
        line.Row = H - std::min(r1, r2);
    } else {
        line.Kind = 1;
        line.Col = std::min(c1, c2) + 1;
        line.Row = H - r1;
    }
    return line;
}

TWallLine LineAt(int X, int Y, int W, int H) {
    int vertical = 0, horizontal = 0;
    for (int k = 1; k <= W - 1 && vertical == 0; ++k)
        if (CellSize * k + 2 <= X && X <= CellSize * k + 8)
            vertical = k;
    for (int k = 1; k <= H - 1 && horizontal == 0; ++k)
        if (CellSize * k + 2 <= Y && Y <= CellSize * k + 8)
            horizontal = k;
    TWallLine line;
    // Near a crossing both directions match and the choice would be ambiguous, so no line is
    // reported.
    if (vertical != 0 && horizontal == 0) {
        line.Kind = 1;
        line.Col = vertical;
        line.Row = (Y - Margin) / CellSize; // truncated towards zero
        const QString row = QString::number(H - line.Row);
        line.Name = QChar(u'a' + vertical - 1) + row + QChar(u'a' + vertical) + row;
    } else if (horizontal != 0 && vertical == 0) {
        line.Kind = 2;
        line.Col = (X - Margin) / CellSize; // truncated towards zero
        line.Row = horizontal;
        const QChar col(u'a' + line.Col);
        line.Name =
            col + QString::number(H - horizontal + 1) + col + QString::number(H - horizontal);
    }
    return line;
}

QString CellAt(int X, int Y, int W, int H) {
    int col = -1, row = -1;
    for (int i = 0; i < W && col < 0; ++i)
        if (CellSize * i + Margin <= X && X <= CellSize * i + 45)
            col = i;
    for (int j = 0; j < H && row < 0; ++j)
        if (CellSize * j + Margin <= Y && Y <= CellSize * j + 45)
            row = j;
    // Points in the gaps between cells or outside the field give an empty string.
    if (col < 0 || row < 0)
        return QString();
    return QChar(u'a' + col) + QString::number(H - row);
}

} // namespace FieldGeometry
