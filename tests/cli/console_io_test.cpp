// The stream buffers robot-solve reads and writes a Windows console through: UTF-8 on the
// program's side, UTF-16 pieces on the console's.
#include "console_io.h"

#include "robot_text.h"

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using robot::FromUtf8;
using robot::cli::TUtf16InBuf;
using robot::cli::TUtf16OutBuf;

namespace {

// Two-, three- and four-byte characters, and a line end.
const std::string Mixed = "Ёж 12 № 😀 клеток\n";

TEST(ConsoleOut, CharactersCutBetweenWritesArriveWhole) {
    for (std::size_t cut = 0; cut <= Mixed.size(); ++cut) {
        std::vector<std::u16string> pieces;
        TUtf16OutBuf buf([&](std::u16string_view s) { pieces.emplace_back(s); });
        buf.sputn(Mixed.data(), static_cast<std::streamsize>(cut));
        buf.sputn(Mixed.data() + cut, static_cast<std::streamsize>(Mixed.size() - cut));
        std::u16string all;
        for (const auto& p : pieces)
            all += p;
        EXPECT_EQ(all, FromUtf8(Mixed)) << "cut at byte " << cut;
    }
}

TEST(ConsoleOut, EveryWriteGoesOnAtOnce) {
    // Standard output and standard error interleave on one console: nothing may wait for a
    // flush, or an error message would show before the results written ahead of it.
    std::u16string seen;
    TUtf16OutBuf buf([&](std::u16string_view s) { seen += s; });
    std::ostream out(&buf);
    out << "a6\n";
    EXPECT_EQ(seen, u"a6\n");
    out << "Подходит клеток: " << 21 << '\n';
    EXPECT_EQ(seen, u"a6\nПодходит клеток: 21\n");
}

TEST(ConsoleOut, BytesThatAreNotUtf8GoOnAsReplacementCharacters) {
    std::u16string seen;
    {
        TUtf16OutBuf buf([&](std::u16string_view s) { seen += s; });
        buf.sputn("a\xFF"
                  "b",
                  3);
        EXPECT_EQ(seen, u"a\uFFFDb");
        buf.sputn("\xD0", 1); // the lead byte of a Cyrillic letter, never completed
        EXPECT_EQ(seen, u"a\uFFFDb");
    }
    EXPECT_EQ(seen, u"a\uFFFDb\uFFFD"); // handed on when the buffer goes
}

std::string ReadAll(const std::vector<std::u16string>& pieces) {
    std::size_t next = 0;
    TUtf16InBuf buf([&](std::u16string& piece) {
        if (next == pieces.size())
            return false;
        piece = pieces[next++];
        return true;
    });
    std::istream in(&buf);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ConsoleIn, TypedLinesArriveAsUtf8) {
    EXPECT_EQ(ReadAll({u"ПОКА СЛЕВА СВОБОДНО\r\n", u"\r\n", u"  влево КОНЕЦ\r\n"}),
              "ПОКА СЛЕВА СВОБОДНО\r\n\r\n  влево КОНЕЦ\r\n");
    EXPECT_EQ(ReadAll({}), "");
}

TEST(ConsoleIn, CtrlZAtTheStartOfALineEndsTheInput) {
    EXPECT_EQ(ReadAll({u"вправо\r\n", u"\x1A\r\n", u"влево\r\n"}), "вправо\r\n");
    EXPECT_EQ(ReadAll({u"\x1A"}), "");
    EXPECT_EQ(ReadAll({u"a\x1A\r\n"}), "a\x1A\r\n"); // only at the start of a line
}

TEST(ConsoleIn, SurrogatePairCutBetweenPiecesIsJoined) {
    EXPECT_EQ(ReadAll({u"x\xD83D", u"\xDE00y"}), "x😀y");
    EXPECT_EQ(ReadAll({u"x\xD83D"}), "x\xEF\xBF\xBD"); // left alone at the end: U+FFFD
}

} // namespace
