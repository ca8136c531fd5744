#pragma once
// The program's own version information. The version is the project's version, compiled in;
// a Windows build carries the same numbers in the executable's version resource.
#include <QString>
#include <array>

class TVersionInfo {
public:
    // The version of this program.
    TVersionInfo();
    // Version information read from a version text of one to four dot-separated whole numbers
    // (missing numbers count as 0); any other text gives no version information.
    explicit TVersionInfo(const QString& Version);

    bool HasVersion() const { return FValid; }
    // The "FileVersion" text: the four numbers joined by dots.
    QString FileVersion() const { return FFileVersion; }
    const std::array<int, 4>& FixedFileVersion() const { return FFixed; }
    // The text the caption shows: FileVersion, or the four fixed numbers when it is empty.
    QString VersionText() const;

private:
    bool FValid = false;
    QString FFileVersion;
    std::array<int, 4> FFixed{};
};
