#pragma once
// Rectangles of the editor control as left, top, right, bottom in client pixels, right and
// bottom exclusive, so that (0, 0, 10, 4) covers the columns 0..9 and the rows 0..3.
#include <QPoint>
#include <QRect>
#include <algorithm>

struct TqxRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TqxRect() = default;
    constexpr TqxRect(int L, int T, int R, int B) : Left(L), Top(T), Right(R), Bottom(B) {}

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    // Covers no pixel.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // The pixels it covers as a QRect (an empty QRect when it covers none).
    QRect ToQRect() const {
        return IsEmpty() ? QRect() : QRect(Left, Top, Right - Left, Bottom - Top);
    }
    constexpr bool operator==(const TqxRect&) const = default;
};

// P lies in R, all four edges included: R.Left <= x <= R.Right and R.Top <= y <= R.Bottom.
constexpr bool PointInRect(QPoint P, const TqxRect& R) {
    return R.Left <= P.x() && P.x() <= R.Right && R.Top <= P.y() && P.y() <= R.Bottom;
}

// Left and top the smaller, right and bottom the larger of the two.
constexpr TqxRect UnionRect(const TqxRect& A, const TqxRect& B) {
    return TqxRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                   std::max(A.Bottom, B.Bottom));
}
