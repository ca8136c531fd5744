// Every face the window names resolves to the face itself where the system has it and to its
// shipped twin otherwise (through fontconfig on Linux, through the registered fonts on
// Windows); the editor's face is fixed-pitch, as the editor demands.
#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

TEST(FontsTest, EveryFaceTheWindowNamesResolvesToItselfOrItsTwin) {
    const QStringList families = QFontDatabase::families();
    for (const TFontTwin& t : FontTwins) {
        SCOPED_TRACE(t.Face);
        const QString face = QString::fromLatin1(t.Face);
        for (const bool bold : {false, true}) {
            QFont f(face);
            f.setPixelSize(13);
            f.setBold(bold);
            const QFontInfo info(f);
            const QString expected =
                families.contains(face, Qt::CaseInsensitive) ? face : QString::fromLatin1(t.Twin);
            EXPECT_EQ(info.family(), expected) << (bold ? "bold" : "regular");
            EXPECT_EQ(info.bold(), bold);
            if (t.FixedPitch) {
                const QFontMetrics m(f);
                EXPECT_EQ(m.horizontalAdvance(QLatin1Char('W')),
                          m.horizontalAdvance(QLatin1Char('i')));
                EXPECT_EQ(m.horizontalAdvance(QChar(0x0416)), m.horizontalAdvance(QLatin1Char('i')))
                    << "Cyrillic letters are as wide as Latin ones";
            }
        }
    }
}

TEST(FontsTest, TheTwinsThemselvesAreThere) {
    // The faces the window names directly (the worksheet's text face among them).
    for (const TFontTwin& t : FontTwins) {
        const QFontInfo info{QFont(QString::fromLatin1(t.Twin))};
        EXPECT_EQ(info.family(), QString::fromLatin1(t.Twin));
    }
}
