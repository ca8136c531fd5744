// robot-solve's standard streams. A Windows console shows bytes in its own code page (866 or
// 437, hardly ever UTF-8), so there a stream that is a console is read and written as UTF-16
// through the console functions: Cyrillic then shows and can be typed whatever the code page,
// and the console's settings stay untouched. Files and pipes get the bytes unchanged (UTF-8,
// "\n" line ends), exactly as on other systems. The stream buffers that do the conversion are
// plain C++ so that they are tested everywhere.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace robot::cli {

// Passes UTF-8 text written to it on to Sink as UTF-16. Every write goes on at once, so that
// standard output and standard error keep the order they were written in; only the leading
// bytes of a character cut off at the end of a write wait for the next one. Bytes that are
// not UTF-8 go on as U+FFFD.
class TUtf16OutBuf : public std::streambuf {
public:
    using TSink = std::function<void(std::u16string_view)>;
    explicit TUtf16OutBuf(TSink Sink);
    ~TUtf16OutBuf() override;

protected:
    int_type overflow(int_type Ch) override;
    std::streamsize xsputn(const char* S, std::streamsize N) override;
    int sync() override;

private:
    void Pass(bool All); // hands FPending on; unless All, keeps a cut-off character back
    TSink FSink;
    std::string FPending;
};

// Reads UTF-16 pieces from Source (each call fills one piece and returns false at the end)
// and gives them as UTF-8. A piece that begins with Ctrl+Z (U+001A) ends the input, as a line
// typed at a Windows console does. A surrogate pair cut between two pieces is joined.
class TUtf16InBuf : public std::streambuf {
public:
    using TSource = std::function<bool(std::u16string&)>;
    explicit TUtf16InBuf(TSource Source);

protected:
    int_type underflow() override;

private:
    TSource FSource;
    std::string FBuffer;
    std::u16string FCarry; // a high surrogate waiting for its partner
    bool FEnd = false;
};

// True when the process's standard error is a terminal (a console on Windows), where a
// progress line can be redrawn in place.
bool StdErrIsTerminal();

// The process's standard input, output and error as robot-solve uses them: the console ones
// on Windows where the stream is a console, std::cin, std::cout and std::cerr otherwise.
class TStdStreams {
public:
    TStdStreams();
    TStdStreams(const TStdStreams&) = delete;
    TStdStreams& operator=(const TStdStreams&) = delete;

    std::istream& In() { return *FIn; }
    std::ostream& Out() { return *FOut; }
    std::ostream& Err() { return *FErr; }

private:
    // The buffers are declared first so that they outlive the streams on them.
    std::unique_ptr<std::streambuf> FInBuf, FOutBuf, FErrBuf;
    std::unique_ptr<std::istream> FOwnIn;
    std::unique_ptr<std::ostream> FOwnOut, FOwnErr;
    std::istream* FIn;
    std::ostream* FOut;
    std::ostream* FErr;
};

} // namespace robot::cli
