#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <climits>

namespace robot::test {
namespace {

// Case pairs of the Cyrillic block U+0400..U+04FF as Unicode defines them: the capital and its
// small letter, listed as ranges. Everything in the block outside these pairs has no case.
struct CaseRange {
    char16_t firstUpper, lastUpper;
    int step;   // distance between two capitals of the range
    int offset; // small letter = capital + offset
};
constexpr CaseRange CyrillicPairs[] = {
    {0x0400, 0x040F, 1, 0x50}, // Ѐ Ё Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ѝ Ў Џ
    {0x0410, 0x042F, 1, 0x20}, // А..Я
    {0x0460, 0x0480, 2, 1},    // Ѡ .. Ҁ
    {0x048A, 0x04BE, 2, 1},    // Ҋ .. Ҿ (Ґ at 0x0490)
    {0x04C0, 0x04C0, 1, 0x0F}, // Ӏ ӏ
    {0x04C1, 0x04CD, 2, 1},    // Ӂ .. Ӎ
    {0x04D0, 0x04FE, 2, 1},    // Ӑ .. Ӿ
};

TEST(TextCase, EveryLetterOfTheCyrillicBlockHasItsCasePartner) {
    char16_t upper[0x100], lower[0x100];
    for (int i = 0; i < 0x100; ++i)
        upper[i] = lower[i] = static_cast<char16_t>(0x0400 + i);
    for (const auto& r : CyrillicPairs)
        for (int c = r.firstUpper; c <= r.lastUpper; c += r.step) {
            lower[c - 0x0400] = static_cast<char16_t>(c + r.offset);
            upper[c + r.offset - 0x0400] = static_cast<char16_t>(c);
        }
    for (int i = 0; i < 0x100; ++i) {
        const auto c = static_cast<char16_t>(0x0400 + i);
        EXPECT_EQ(static_cast<int>(UpperChar(c)), static_cast<int>(upper[i])) << std::hex << i;
        EXPECT_EQ(static_cast<int>(LowerChar(c)), static_cast<int>(lower[i])) << std::hex << i;
    }
}

TEST(TextCase, LatinLettersChangeAndOtherCharactersStay) {
    for (int c = 0; c < 0x400; ++c) {
        const auto ch = static_cast<char16_t>(c);
        const char16_t up = c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 32) : ch;
        const char16_t low = c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : ch;
        EXPECT_EQ(static_cast<int>(UpperChar(ch)), static_cast<int>(up)) << c;
        EXPECT_EQ(static_cast<int>(LowerChar(ch)), static_cast<int>(low)) << c;
    }
    EXPECT_EQ(UpperChar(u'№'), u'№');
    EXPECT_EQ(LowerChar(u'€'), u'€');
}

TEST(TextCase, WholeTextsIncludingLettersOutsideTheBasicAlphabet) {
    EXPECT_EQ(U8(UpperCase(u"ёлка, ђђ ѓєѕіїјљњћќўџ ґ, пока СЛЕВА a5b5")),
              U8(u"ЁЛКА, ЂЂ ЃЄЅІЇЈЉЊЋЌЎЏ Ґ, ПОКА СЛЕВА A5B5"));
    EXPECT_EQ(U8(LowerCase(u"ЁЖ ЂЃЄЅІЇЈЉЊЋЌЎЏ Ґ КОНЕЦ D4E4")),
              U8(u"ёж ђѓєѕіїјљњћќўџ ґ конец d4e4"));
    EXPECT_TRUE(SameText(u"ЁЖ a5B5", u"ёж A5b5"));
    EXPECT_TRUE(SameText(u"", u""));
    EXPECT_FALSE(SameText(u"a5b5", u"a5b5 "));
    EXPECT_FALSE(SameText(u"а5b5", u"a5b5")); // Cyrillic а is not Latin a
    EXPECT_FALSE(SameText(u"ё", u"е"));
}

TEST(TextTrim, RemovesSpacesAndControlsAtBothEndsOnly) {
    EXPECT_EQ(U8(Trim(u"\t\x01 a b\tc \r\n")), "a b\tc");
    EXPECT_EQ(U8(Trim(u" \t\n ")), "");
    EXPECT_EQ(U8(Trim(u"")), "");
    EXPECT_EQ(U8(Trim(u"\u00A0x\u00A0")), U8(u"\u00A0x\u00A0")); // no-break space is kept
}

TEST(TextNumbers, IntToTextAndParseDecimal) {
    EXPECT_EQ(U8(IntToText(0)), "0");
    EXPECT_EQ(U8(IntToText(1000)), "1000");
    EXPECT_EQ(U8(IntToText(-7)), "-7");
    EXPECT_EQ(U8(IntToText(LLONG_MIN)), "-9223372036854775808");

    struct Case {
        const char16_t* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {u"0", true, 0},
        {u"8", true, 8},
        {u"0012", true, 12},
        {u"+5", true, 5},
        {u"-3", true, -3},
        {u"2147483647", true, INT_MAX},
        {u"-2147483648", true, INT_MIN},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999999999999", false, 0},
        {u"", false, 0},
        {u"+", false, 0},
        {u"-", false, 0},
        {u" 1", false, 0},
        {u"1 ", false, 0},
        {u"1a", false, 0},
        {u"0x10", false, 0},
        {u"$10", false, 0},
        {u"١", false, 0}, // a digit of another script
    };
    for (const auto& c : cases) {
        int v = -12345;
        EXPECT_EQ(ParseDecimal(c.text, v), c.ok) << U8(c.text);
        if (c.ok) {
            EXPECT_EQ(v, c.value) << U8(c.text);
        }
    }
}

TEST(TextUtf8, RoundTripOfCyrillicAndCharactersBeyondTheBasicPlane) {
    using namespace std::string_literals;
    const Text samples[] = {u""s, u"ПОКА слева свободно"s, u"ЁёЂђҐґ№€"s, u"a\0b"s, u"😀 x 𝄞"s};
    for (const auto& s : samples) {
        bool ok = false;
        EXPECT_EQ(FromUtf8(ToUtf8(s), &ok), s) << U8(s);
        EXPECT_TRUE(ok) << U8(s);
    }
    EXPECT_EQ(ToUtf8(u"Ё😀"), "\xD0\x81\xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8("\xF0\x9F\x98\x80"), Text(u"\xD83D\xDE00"));
    // A lone surrogate has no UTF-8 form: it becomes the replacement character.
    EXPECT_EQ(ToUtf8(Text(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(TextUtf8, InvalidInputIsReportedAndTheValidPartsKept) {
    const char* bad[] = {
        "\xFF",             // never a UTF-8 byte
        "\x80",             // continuation without a lead byte
        "\xD0",             // truncated sequence
        "\xE2\x82",         // truncated sequence
        "\xC0\xAF",         // overlong form of '/'
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xCF\xF0\xC8",     // Windows-1251 text ("ПрИ")
    };
    for (const char* s : bad) {
        bool ok = true;
        FromUtf8(s, &ok);
        EXPECT_FALSE(ok) << s;
    }
    bool ok = true;
    const Text t = FromUtf8("a\xFF\xD0\x9F", &ok);
    EXPECT_FALSE(ok);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t.front(), u'a');
    EXPECT_EQ(t.back(), u'П');
}

// Every letter of Windows-1251 with its case partner there (capital byte, small byte).
constexpr std::pair<unsigned char, unsigned char> Cp1251Letters[] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};

TEST(TextCp1251, DecodesLettersAndSymbols) {
    for (int i = 0; i < 32; ++i) {
        const char bytes[] = {static_cast<char>(0xC0 + i), static_cast<char>(0xE0 + i)};
        EXPECT_EQ(FromCp1251(std::string_view(bytes, 2)),
                  Text({static_cast<char16_t>(0x0410 + i), static_cast<char16_t>(0x0430 + i)}));
    }
    EXPECT_EQ(U8(FromCp1251("\x80\x81\x83\x8A\x8F\x90\xA1\xA5\xA8\xAA\xAF\xB2\xB3\xB4\xB8\xBF")),
              U8(u"ЂЃѓЉЏђЎҐЁЄЇІіґёї"));
    EXPECT_EQ(U8(FromCp1251("\x88\xB9\x96\x97\xAB\xBB\xA0")), U8(u"€№–—«»\u00A0"));
    EXPECT_EQ(U8(FromCp1251("ur, a5b5\r\n")), "ur, a5b5\r\n");
    EXPECT_EQ(U8(FromCp1251("\xCF\xCE\xCA\xC0 \xF1\xEB\xE5\xE2\xE0")), U8(u"ПОКА слева"));
}

TEST(TextCp1251, CasingCoversEveryCyrillicLetterOfTheCodePage) {
    for (const auto& [cap, small] : Cp1251Letters) {
        const Text up = FromCp1251(std::string(1, static_cast<char>(cap)));
        const Text low = FromCp1251(std::string(1, static_cast<char>(small)));
        EXPECT_EQ(LowerCase(up), low) << std::hex << int(cap);
        EXPECT_EQ(UpperCase(low), up) << std::hex << int(small);
        EXPECT_TRUE(SameText(up, low));
    }
}

} // namespace
} // namespace robot::test
