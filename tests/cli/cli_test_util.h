// Helpers for the robot-solve tests: an in-process run, a scratch folder per test and the
// expected texts of the start-up task.
#pragma once

#include "robot_cli.h"
#include "startup_answer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace robot::test {

struct TRun {
    int Code = -1;
    std::string Out, Err;
};

inline TRun RunSolve(const std::vector<std::string>& args, const std::string& in = {}) {
    std::istringstream input(in);
    std::ostringstream out, err;
    TRun r;
    r.Code = cli::RunRobotSolve(args, input, out, err);
    r.Out = out.str();
    r.Err = err.str();
    return r;
}

// A folder of its own for each test, removed afterwards.
class TScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        std::random_device rd;
        Dir = std::filesystem::temp_directory_path() /
              ("robot-solve-" + name + "-" + std::to_string(rd()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
    // Writes the bytes exactly and returns the file's path as UTF-8.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const auto path = Dir / name;
        std::ofstream f(path, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.close();
        const auto u8 = path.u8string();
        return std::string(u8.begin(), u8.end());
    }
    std::filesystem::path Dir;
};

inline std::string StartUpPlain() {
    std::string s;
    for (const auto& r : StartUpResults())
        s += r + "\n";
    return s + "Подходит клеток: 21\n";
}

inline std::string StartUpJson() {
    std::string s = "{\"form\": \"2013\", \"count\": 21, \"results\": [";
    for (std::size_t i = 0; i < StartUpResults().size(); ++i)
        s += (i ? ", \"" : "\"") + StartUpResults()[i] + "\"";
    return s + "], \"error\": null}\n";
}

// The six lines of the start-up program, as typed in a UTF-8 file.
inline std::vector<std::string> StartUpProgramLines() {
    return {"ПОКА слева свободно ИЛИ сверху свободно",
            "  ЕСЛИ слева свободно ТО",
            "        влево",
            "  ИНАЧЕ вверх",
            "  КОНЕЦ",
            "КОНЕЦ"};
}

inline std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string s;
    for (const auto& l : lines)
        s += l + end;
    return s;
}

// UTF-8 text (Latin and Cyrillic only) to Windows-1251 bytes.
inline std::string ToCp1251(const std::string& utf8) {
    std::string out;
    for (char16_t c : FromUtf8(utf8)) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c >= 0x0410 && c <= 0x044F)
            out += static_cast<char>(0xC0 + (c - 0x0410));
        else if (c == 0x0401)
            out += static_cast<char>(0xA8);
        else if (c == 0x0451)
            out += static_cast<char>(0xB8);
        else
            ADD_FAILURE() << "no Windows-1251 byte for U+" << std::hex << static_cast<int>(c);
    }
    return out;
}

// UTF-8 text to UTF-16 bytes, the low byte of each unit first unless BigEnd.
inline std::string ToUtf16(const std::string& utf8, bool bigEnd = false) {
    std::string out;
    for (char16_t c : FromUtf8(utf8)) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += bigEnd ? hi : lo;
        out += bigEnd ? lo : hi;
    }
    return out;
}

} // namespace robot::test
