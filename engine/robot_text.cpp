/*
 * Changes case, compares, trims and converts UTF-16 text without using a locale. The functions
 * share no state, but UpperCase, LowerCase and SameText rest on UpperChar and LowerChar, whose
 * ranges must mirror each other. Bad input is handled in two ways: the UTF-8 conversions put
 * U+FFFD in its place and go on, while ParseDecimal refuses the whole string.
 */
#include "robot_text.h"

#include <array>
#include <limits>

namespace robot {

char16_t UpperChar(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    // Past this point only U+0400..U+052F is left. Letters of other blocks, such as é, keep their
    // case.
    if (c < 0x0400 || c > 0x052F)
        return c;
    if (c >= 0x0430 && c <= 0x044F) // а..я
        return static_cast<char16_t>(c - 0x20);
    // This row lies 0x50 above its capitals, not 0x20: ё U+0451 goes to Ё U+0401.
    if (c >= 0x0450 && c <= 0x045F) // ѐ..џ (ё, ђ, ѓ, є, ѕ, і, ї, ј, љ, њ, ћ, ќ, ѝ, ў, џ)
        return static_cast<char16_t>(c - 0x50);
    // Its capital is 15 codes below, outside the neighbour pairs, so the rules further down would
    // leave it unchanged.
    if (c == 0x04CF) // ӏ
        return 0x04C0;
    // The rest of the block pairs a capital with the small letter right after it, the
    // capitals on even codes except in U+04C1..U+04CE, where they stand on odd codes.
    const bool pairedEven = (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) ||
                            (c >= 0x04D0 && c <= 0x052F);
    // ґ U+0491 is odd and goes to U+0490. The codes U+0482..U+0489, a sign and combining marks,
    // are in no range and stay as they are.
    if (pairedEven && (c & 1))
        return static_cast<char16_t>(c - 1);
    if (c >= 0x04C1 && c <= 0x04CE && !(c & 1))
        return static_cast<char16_t>(c - 1);
    return c;
}

// The inverse of UpperChar, range by range. SameText folds with this function alone, so a pair
// changed in only one of the two would make comparison and upper case disagree.
char16_t LowerChar(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 0x20);
    if (c < 0x0400 || c > 0x052F)
        return c;
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 0x50);
    if (c == 0x04C0)
        return 0x04CF;
    const bool pairedEven = (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) ||
                            (c >= 0x04D0 && c <= 0x052F);
    if (pairedEven && !(c & 1))
        return static_cast<char16_t>(c + 1);
    if (c >= 0x04C1 && c <= 0x04CE && (c & 1))
        return static_cast<char16_t>(c + 1);
    return c;
}

Text UpperCase(Text s) {
    for (auto& c : s)
        c = UpperChar(c);
    return s;
}

Text LowerCase(Text s) {
    for (auto& c : s)
        c = LowerChar(c);
    return s;
}

// Lengths can be compared first because folding maps each unit to exactly one unit. Equal units
// skip the folding.
bool SameText(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && LowerChar(a[i]) != LowerChar(b[i]))
            return false;
    return true;
}

// Everything up to U+0020 counts as blank, tabs and line breaks included, but not the no-break
// space U+00A0. For an all-blank string the first loop brings b up to e and the result is empty.
Text Trim(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ')
        ++b;
    while (e > b && s[e - 1] <= u' ')
        --e;
    return Text(s.substr(b, e - b));
}

Text IntToText(long long v) {
    Text out;
    const bool neg = v < 0;
    // Negated as unsigned, since -v would overflow for the smallest long long.
    unsigned long long u =
        neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // The test comes last so that 0 still gives one digit. Digits come out lowest first, hence the
    // insertion at the front.
    do {
        out.insert(out.begin(), static_cast<char16_t>(u'0' + u % 10));
        u /= 10;
    } while (u != 0);
    if (neg)
        out.insert(out.begin(), u'-');
    return out;
}

// The whole string must be an optional sign and at least one digit; blanks are refused. out is
// written only on success.
bool ParseDecimal(std::u16string_view s, int& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        neg = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        v = v * 10 + (s[i] - u'0');
        // Checked after each digit, so v stays small enough for the next multiplication. The one
        // extra lets -2147483648 pass with a 32-bit int; the same digits without the minus are
        // refused by the range check below.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (neg)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // low half is then skipped, or it would be read again as a lone surrogate.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Ж U+0416 splits into 0x10 and 0x16 and becomes D0 96.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Decodes strictly but never stops at an error: ok, which may be null, turns false if anything had
// to be replaced.
Text FromUtf8(std::string_view s, bool* ok) {
    Text out;
    out.reserve(s.size());
    bool valid = true;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0, min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this length. It catches overlong forms: C0
            // 80 decodes to 0, below 0x80.
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A continuation byte or F8..FF cannot start a character.
            valid = false;
            out += u'\xFFFD';
            ++i;
            continue;
        }
        // Must come before the loop, which reads up to extra bytes past i; a sequence cut off by
        // the end of the string is bad.
        bool good = i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                good = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        if (good && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            good = false;
        if (!good) {
            valid = false;
            out += u'\xFFFD';
            // Only the lead byte is dropped and the next one is tried as a new start. So E2 41
            // gives U+FFFD and then A, and a final E2 82 gives U+FFFD twice.
            ++i;
            continue;
        }
        // The reverse of the pairing in ToUtf8: 0x1F600 leaves 0xF600, which splits into D83D and
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    if (ok)
        *ok = valid;
    return out;
}

Text FromCp1251(std::string_view s) {
    // Code points of the bytes 0x80..0xBF; 0xC0..0xFF are А..я in order. 0x98 is unassigned
    // and kept as the C1 control of the same number, as Windows does.
    static constexpr std::array<char16_t, 64> High = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
        0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
        0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
        0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    Text out;
    out.reserve(s.size());
    for (char ch : s) {
        // char may be signed; without the cast bytes from 0x80 up could be negative and pass the
        // first test.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += static_cast<char16_t>(b);
        else if (b < 0xC0)
            out += High[b - 0x80];
        else
            out += static_cast<char16_t>(0x0410 + (b - 0xC0));
    }
    return out;
}

} // namespace robot
