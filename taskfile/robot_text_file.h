// The text of a file as an editor on Windows or Linux saves it: UTF-8 with or without a
// byte-order mark, UTF-16 (little or big end first) with its mark, or, for bytes that are not
// UTF-8, Windows-1251. Program files and exam texts are read through it, and task files,
// which must be UTF-8, learn from it what they were saved as.
#pragma once

#include "robot_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace robot {

enum class TTextEncoding { teUtf8, teUtf16LE, teUtf16BE, teCp1251 };

struct TTextFile {
    TTextEncoding Encoding = TTextEncoding::teUtf8;
    bool Bom = false;  // the file began with a byte-order mark (not in Value)
    Text Value;        // the text, the mark dropped
    std::string Error; // why the bytes are no text, in Russian (lower case); empty when read
};

// Which encoding the bytes are in. UTF-16 is taken for a byte-order mark, or without one for
// bytes that read as UTF-16 text of letters, digits and punctuation; a zero byte in any other
// file is no text: Error then reads "в файле нулевой байт на строке K" (lines end at CR LF,
// LF or CR). Cp1251: bytes that are not UTF-8 are read as Windows-1251 (otherwise UTF-8 with
// U+FFFD for the faulty bytes, Encoding still teUtf8 and Valid false).
TTextFile DecodeTextFile(std::string_view Bytes, bool Cp1251 = true, bool* Valid = nullptr);

// The line (from 1) the byte at Offset lies on, lines ending at CR LF, LF or CR.
std::size_t LineOfByte(std::string_view Bytes, std::size_t Offset);

} // namespace robot
