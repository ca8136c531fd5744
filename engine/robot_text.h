// Text helpers of the robot engine. The engine holds text as UTF-16 (the same units as a
// QString) so that the window can hand editor lines over unchanged.
#pragma once

#include <string>
#include <string_view>

namespace robot {

using Text = std::u16string;

// Upper- and lower-casing cover ASCII Latin and the Cyrillic blocks U+0400..U+052F
// (Ё, Ђ..Џ, ђ..џ, Ґ ґ and the historic letters included). Other characters stay unchanged.
char16_t UpperChar(char16_t c);
char16_t LowerChar(char16_t c);
Text UpperCase(Text s);
Text LowerCase(Text s);
bool SameText(std::u16string_view a, std::u16string_view b); // equal without regard to case

// Removes every character with a code at or below the space from both ends.
Text Trim(std::u16string_view s);

// Decimal text of an integer, and the reverse. ParseDecimal accepts an optional sign followed
// by at least one digit and nothing else, within the 32-bit range; otherwise it fails.
Text IntToText(long long v);
bool ParseDecimal(std::u16string_view s, int& out);

// UTF-8 <-> UTF-16. FromUtf8 reports invalid input through `ok` (and then decodes what it can).
std::string ToUtf8(std::u16string_view s);
Text FromUtf8(std::string_view s, bool* ok = nullptr);
// Windows-1251 bytes to UTF-16.
Text FromCp1251(std::string_view s);

} // namespace robot
