/*
 * Parses a version text all or nothing: the fields are set only after every part has passed, so a
 * rejected text leaves them at their defaults. For example, "1.2" gives 1.2.0.0.
 */
#include "FileVersion.h"

#include <QStringList>

#ifndef ROBOT_VERSION
#define ROBOT_VERSION ""
#endif

TVersionInfo::TVersionInfo() : TVersionInfo(QStringLiteral(ROBOT_VERSION)) {}

TVersionInfo::TVersionInfo(const QString& Version) {
    const QStringList parts = Version.trimmed().split(QLatin1Char('.'));
    if (Version.trimmed().isEmpty() || parts.size() > 4)
        return;
    std::array<int, 4> fixed{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        // toInt accepts a leading plus sign, hence the separate test; an empty part, as in "1..2",
        // fails in toInt.
        if (!ok || n < 0 || n > 65535 || parts[i].startsWith(QLatin1Char('+')))
            return;
        fixed[static_cast<std::size_t>(i)] = n;
    }
    FFixed = fixed;
    FFileVersion =
        QStringLiteral("%1.%2.%3.%4").arg(fixed[0]).arg(fixed[1]).arg(fixed[2]).arg(fixed[3]);
    FValid = true;
}

QString TVersionInfo::VersionText() const {
    if (!FFileVersion.isEmpty())
        return FFileVersion;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(FFixed[0])
        .arg(FFixed[1])
        .arg(FFixed[2])
        .arg(FFixed[3]);
}
