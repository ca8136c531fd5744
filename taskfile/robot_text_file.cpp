#include "robot_text_file.h"

#include <algorithm>

namespace robot {

namespace {

// A UTF-16 code unit that text of this program's files plausibly holds: controls that end or
// indent lines, Latin and Cyrillic letters, general punctuation, arrows, frames, the
// byte-order mark. Bytes of another encoding read as UTF-16 give mostly CJK units instead.
bool PlausibleUnit(char16_t u) {
    return u == u'\t' || u == u'\n' || u == u'\r' || (u >= 0x20 && u <= 0x7E) ||
           (u >= 0xA0 && u <= 0x24F) || (u >= 0x400 && u <= 0x52F) ||
           (u >= 0x2000 && u <= 0x206F) || (u >= 0x2100 && u <= 0x21FF) ||
           (u >= 0x2500 && u <= 0x25FF) || u == 0xFEFF;
}

Text Utf16Units(std::string_view bytes, bool littleEnd) {
    Text units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(littleEnd ? a | (b << 8) : (a << 8) | b));
    }
    return units;
}

// True when the units are text that a UTF-16 file of this program would hold.
bool LooksLikeUtf16(const Text& units) {
    return !units.empty() && std::all_of(units.begin(), units.end(), PlausibleUnit);
}

std::string NulError(std::size_t line, bool unit) {
    return std::string(unit ? "в файле нулевой символ на строке "
                            : "в файле нулевой байт на строке ") +
           std::to_string(line);
}

// Unpaired surrogates become U+FFFD; a text that ends in half a unit is an error.
TTextFile FromUtf16(std::string_view bytes, bool littleEnd, bool bom) {
    TTextFile f;
    f.Encoding = littleEnd ? TTextEncoding::teUtf16LE : TTextEncoding::teUtf16BE;
    f.Bom = bom;
    if (bytes.size() % 2 != 0) {
        f.Error = "файл в кодировке UTF-16 обрезан: в нём нечётное число байт";
        return f;
    }
    Text units = Utf16Units(bytes, littleEnd);
    std::size_t line = 1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t& u = units[i];
        if (u == 0) {
            f.Error = NulError(line, true);
            return f;
        }
        if (u == u'\n' || (u == u'\r' && (i + 1 >= units.size() || units[i + 1] != u'\n')))
            ++line;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            u = u'\xFFFD';
    }
    f.Value = std::move(units);
    return f;
}

} // namespace

std::size_t LineOfByte(std::string_view Bytes, std::size_t Offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < Offset && i < Bytes.size(); ++i) {
        if (Bytes[i] == '\n' ||
            (Bytes[i] == '\r' && (i + 1 >= Bytes.size() || Bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

TTextFile DecodeTextFile(std::string_view Bytes, bool Cp1251, bool* Valid) {
    if (Valid)
        *Valid = true;
    if (Bytes.substr(0, 2) == "\xFF\xFE")
        return FromUtf16(Bytes.substr(2), true, true);
    if (Bytes.substr(0, 2) == "\xFE\xFF")
        return FromUtf16(Bytes.substr(2), false, true);
    const std::size_t nul = Bytes.find('\0');
    if (nul != std::string_view::npos) {
        if (Bytes.size() % 2 == 0) {
            for (const bool littleEnd : {true, false})
                if (LooksLikeUtf16(Utf16Units(Bytes, littleEnd)))
                    return FromUtf16(Bytes, littleEnd, false);
        }
        TTextFile f;
        f.Error = NulError(LineOfByte(Bytes, nul), false);
        return f;
    }
    TTextFile f;
    f.Bom = Bytes.substr(0, 3) == "\xEF\xBB\xBF";
    const std::string_view body = f.Bom ? Bytes.substr(3) : Bytes;
    bool ok = true;
    f.Value = FromUtf8(body, &ok);
    if (!ok && Cp1251 && !f.Bom) {
        f.Encoding = TTextEncoding::teCp1251;
        f.Value = FromCp1251(Bytes);
    } else if (!ok && Valid) {
        *Valid = false;
    }
    return f;
}

} // namespace robot
