#include "console_io.h"

#include "robot_text.h"

#include <cstddef>
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace robot::cli {

namespace {

// Length of the longest prefix of S that does not end inside a UTF-8 character: a lead byte
// near the end whose continuation bytes have not all arrived yet is left out, with them.
std::size_t CompletePrefix(std::string_view S) {
    const std::size_t n = S.size();
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(S[n - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const std::size_t need = (b & 0xE0) == 0xC0   ? 2
                                 : (b & 0xF0) == 0xE0 ? 3
                                 : (b & 0xF8) == 0xF0 ? 4
                                                      : 1;
        return need > back ? n - back : n;
    }
    return n; // no lead byte within reach: nothing that later bytes could complete
}

} // namespace

TUtf16OutBuf::TUtf16OutBuf(TSink Sink) : FSink(std::move(Sink)) {}

TUtf16OutBuf::~TUtf16OutBuf() {
    Pass(true);
}

TUtf16OutBuf::int_type TUtf16OutBuf::overflow(int_type Ch) {
    if (traits_type::eq_int_type(Ch, traits_type::eof()))
        return traits_type::not_eof(Ch);
    const char c = traits_type::to_char_type(Ch);
    xsputn(&c, 1);
    return Ch;
}

std::streamsize TUtf16OutBuf::xsputn(const char* S, std::streamsize N) {
    FPending.append(S, static_cast<std::size_t>(N));
    Pass(false);
    return N;
}

int TUtf16OutBuf::sync() {
    Pass(true);
    return 0;
}

void TUtf16OutBuf::Pass(bool All) {
    const std::size_t n = All ? FPending.size() : CompletePrefix(FPending);
    if (n == 0)
        return;
    const Text text = FromUtf8(std::string_view(FPending).substr(0, n));
    FPending.erase(0, n);
    FSink(text);
}

TUtf16InBuf::TUtf16InBuf(TSource Source) : FSource(std::move(Source)) {}

TUtf16InBuf::int_type TUtf16InBuf::underflow() {
    while (gptr() == egptr()) {
        if (FEnd)
            return traits_type::eof();
        std::u16string piece;
        if (!FSource(piece) || (!piece.empty() && piece.front() == u'\x1A')) {
            FEnd = true;
            FBuffer = ToUtf8(FCarry); // a lone high surrogate at the very end: U+FFFD
            FCarry.clear();
        } else {
            piece.insert(0, FCarry);
            FCarry.clear();
            if (!piece.empty() && piece.back() >= 0xD800 && piece.back() <= 0xDBFF) {
                FCarry = piece.back();
                piece.pop_back();
            }
            FBuffer = ToUtf8(piece);
        }
        setg(FBuffer.data(), FBuffer.data(), FBuffer.data() + FBuffer.size());
    }
    return traits_type::to_int_type(*gptr());
}

#ifdef _WIN32
namespace {

// The standard handle when it is a console (not a file, a pipe or the NUL device).
HANDLE ConsoleHandle(DWORD Which) {
    const HANDLE h = GetStdHandle(Which);
    DWORD mode = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_CHAR ||
        !GetConsoleMode(h, &mode))
        return nullptr;
    return h;
}

std::unique_ptr<std::streambuf> ConsoleOutBuf(HANDLE h) {
    return std::make_unique<TUtf16OutBuf>([h](std::u16string_view s) {
        // In pieces: older consoles refuse long writes. A piece never splits a surrogate pair.
        constexpr std::size_t Piece = 8192;
        while (!s.empty()) {
            std::size_t n = s.size() < Piece ? s.size() : Piece;
            if (n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF)
                --n;
            DWORD written = 0;
            if (!WriteConsoleW(h, s.data(), static_cast<DWORD>(n), &written, nullptr))
                return;
            s.remove_prefix(n);
        }
    });
}

std::unique_ptr<std::streambuf> ConsoleInBuf(HANDLE h) {
    return std::make_unique<TUtf16InBuf>([h](std::u16string& piece) {
        piece.resize(4096);
        DWORD read = 0;
        if (!ReadConsoleW(h, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr) ||
            read == 0)
            return false;
        piece.resize(read);
        return true;
    });
}

} // namespace
#endif

bool StdErrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

TStdStreams::TStdStreams() : FIn(&std::cin), FOut(&std::cout), FErr(&std::cerr) {
#ifdef _WIN32
    if (const HANDLE h = ConsoleHandle(STD_INPUT_HANDLE)) {
        FInBuf = ConsoleInBuf(h);
        FOwnIn = std::make_unique<std::istream>(FInBuf.get());
        FIn = FOwnIn.get();
    }
    if (const HANDLE h = ConsoleHandle(STD_OUTPUT_HANDLE)) {
        FOutBuf = ConsoleOutBuf(h);
        FOwnOut = std::make_unique<std::ostream>(FOutBuf.get());
        FOut = FOwnOut.get();
    }
    if (const HANDLE h = ConsoleHandle(STD_ERROR_HANDLE)) {
        FErrBuf = ConsoleOutBuf(h);
        FOwnErr = std::make_unique<std::ostream>(FErrBuf.get());
        FErr = FOwnErr.get();
    }
#endif
}

} // namespace robot::cli
