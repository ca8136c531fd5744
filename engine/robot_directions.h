// The four directions of the robot language, once for every piece: the letter a command list
// uses, the word of a condition's side ("слева свободно") and the word of a move, in lower and
// in upper case (the compiler reads upper-cased words), and the step of a move that way in
// columns and rows (rows count up, as cell addresses do: "a2" is above "a1"). The order l, r, u, d
// is that of the 2011 page's lists and of a task file's pairs: an index into Directions is such a
// list index.
#pragma once

#include <array>
#include <string_view>

namespace robot {

struct TDirection {
    char16_t Letter;
    std::u16string_view Side, Move;           // lower case
    std::u16string_view SideUpper, MoveUpper; // upper case
    int Dx, Dy;                               // columns to the right, rows up
};

inline constexpr std::array<TDirection, 4> Directions = {{
    {u'l', u"слева", u"влево", u"СЛЕВА", u"ВЛЕВО", -1, 0},
    {u'r', u"справа", u"вправо", u"СПРАВА", u"ВПРАВО", 1, 0},
    {u'u', u"сверху", u"вверх", u"СВЕРХУ", u"ВВЕРХ", 0, 1},
    {u'd', u"снизу", u"вниз", u"СНИЗУ", u"ВНИЗ", 0, -1},
}};

// The letters of Directions in its order.
inline constexpr std::u16string_view DirectionLetters = u"lrud";

// The index into Directions of a lower-case direction letter, or -1 for any other character.
constexpr int DirectionIndex(char16_t Letter) {
    const auto at = DirectionLetters.find(Letter);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

// The direction of a letter; any other character than l, u, d gives r's.
constexpr const TDirection& DirectionOf(char16_t Letter) {
    const int i = DirectionIndex(Letter);
    return Directions[static_cast<std::size_t>(i < 0 ? DirectionIndex(u'r') : i)];
}

// The letter of an upper-case side word or move word, or 0 for any other word.
constexpr char16_t SideLetterOf(std::u16string_view UpperWord) {
    for (const TDirection& d : Directions)
        if (UpperWord == d.SideUpper)
            return d.Letter;
    return 0;
}
constexpr char16_t MoveLetterOf(std::u16string_view UpperWord) {
    for (const TDirection& d : Directions)
        if (UpperWord == d.MoveUpper)
            return d.Letter;
    return 0;
}

} // namespace robot
