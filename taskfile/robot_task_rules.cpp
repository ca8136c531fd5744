/*
 * Checks sizes, cell addresses and wall records given as text, and turns sizes and cells into
 * numbers. ParseSize reaches ParseWholeNumber through SmallNumber, while CheckCell and CheckWall
 * share CellOf for the spelling and InsideField for the bounds. Spelling is tested before
 * position, so a fault names the first rule broken. Nothing is thrown or kept between calls.
 */
#include "robot_task_rules.h"

#include <cstdlib>

namespace robot {

bool ParseWholeNumber(std::string_view S, long long Max, long long& V) {
    if (S.empty())
        return false;
    V = 0;
    for (char c : S) {
        if (c < '0' || c > '9')
            return false;
        // The limit is tested after each digit, so V never grows past Max * 10 + 9 and cannot
        // overflow under the header's bound on Max. With Max 1000, "1001" goes 1, 10, 100, 1001
        // and is refused; leading zeros are accepted.
        V = V * 10 + (c - '0');
        if (V > Max)
            return false;
    }
    return true;
}

namespace {

bool IsColumnLetter(char c) {
    return (c >= 'a' && c <= 'i') || (c >= 'A' && c <= 'I');
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A cell address "letter digit" of the full 9 x 9 alphabet; false when malformed.
bool CellOf(std::string_view s, char& col, int& row) {
    if (s.size() != 2 || !IsColumnLetter(s[0]) || s[1] < '1' || s[1] > '9')
        return false;
    col = LowerAscii(s[0]);
    row = s[1] - '0';
    return true;
}

// Only upper bounds are tested, as CellOf yields nothing below 'a' or 1. With W = 6, 'f' gives 5
// and is inside, 'g' gives 6 and is outside.
bool InsideField(char col, int row, int W, int H) {
    return col - 'a' < W && row <= H;
}

// A whole number of one or more ASCII digits, no sign; false past 1000.
bool SmallNumber(std::string_view s, int& v) {
    long long n = 0;
    if (!ParseWholeNumber(s, 1000, n))
        return false;
    v = static_cast<int>(n);
    return true;
}

} // namespace

bool ParseSize(std::string_view S, int& W, int& H) {
    // The split is at the first x, so "6x6x6" leaves "6x6" as the height, which is not a number.
    const auto x = S.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    int w = 0, h = 0;
    if (!SmallNumber(S.substr(0, x), w) || !SmallNumber(S.substr(x + 1), h))
        return false;
    if (w < 2 || w > 9 || h < 2 || h > 9)
        return false;
    W = w;
    H = h;
    return true;
}

std::string SizeText(int W, int H) {
    return std::to_string(W) + "x" + std::to_string(H);
}

TCellFault CheckCell(std::string_view S, int W, int H, char16_t& Col, int& Row) {
    char col = 'a';
    int row = 1;
    if (!CellOf(S, col, row))
        return TCellFault::cfMalformed;
    if (!InsideField(col, row, W, H))
        return TCellFault::cfOutside;
    Col = static_cast<char16_t>(col);
    Row = row;
    return TCellFault::cfNone;
}

TWallFault CheckWall(std::string_view Record, int W, int H) {
    char c1 = 'a', c2 = 'a';
    int r1 = 1, r2 = 1;
    if (Record.size() != 4 || !CellOf(Record.substr(0, 2), c1, r1) ||
        !CellOf(Record.substr(2, 2), c2, r2))
        return TWallFault::wfMalformed;
    if (!InsideField(c1, r1, W, H))
        return TWallFault::wfFirstOutside;
    if (!InsideField(c2, r2, W, H))
        return TWallFault::wfSecondOutside;
    // The column and row distances must add up to 1: a2b2 gives 1, a2b3 gives 2 and a2a2 gives 0.
    if (std::abs(c1 - c2) + std::abs(r1 - r2) != 1)
        return TWallFault::wfNotNeighbours;
    return TWallFault::wfNone;
}

std::vector<std::string_view> SplitWallList(std::string_view S) {
    auto separator = [](char c) {
        return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
               c == '\f';
    };
    // The records are views into S, so the text behind S must outlive them.
    std::vector<std::string_view> records;
    std::size_t i = 0;
    while (i < S.size()) {
        if (separator(S[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < S.size() && !separator(S[j]))
            ++j;
        records.push_back(S.substr(i, j - i));
        i = j;
    }
    return records;
}

} // namespace robot
