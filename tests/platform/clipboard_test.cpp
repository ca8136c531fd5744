// The clipboard as the editor uses it: text with its locale, and pasted line breaks.
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {
// Writes text through the editor's functions and reads it back, looking at QClipboard directly
// where the stored bytes matter. The tests share the one application clipboard, so they set or
// clear it before they read. Line breaks are normalised by a separate function that needs no
// clipboard.
TEST(Clipboard, TextRoundTripsWithTheLocaleBesideIt) {
    ClipboardSetText(QString::fromUtf8("ПОКА справа свободно"), LocaleRussian);
    QString text;
    ASSERT_TRUE(ClipboardGetText(text));
    EXPECT_EQ(text, QString::fromUtf8("ПОКА справа свободно"));
    EXPECT_EQ(ClipboardLocale(), 1049u);
    const QByteArray raw = QGuiApplication::clipboard()->mimeData()->data(ClipboardLocaleMime);
    EXPECT_EQ(raw, QByteArray("\x19\x04\x00\x00", 4)); // little-endian $0419

    // A text without a locale replaces the whole contents, the old locale included.
    ClipboardSetText(QStringLiteral("x"));
    EXPECT_EQ(ClipboardLocale(), 0u);
    ASSERT_TRUE(ClipboardGetText(text));
    EXPECT_EQ(text, "x");
}

// A failed read also empties the caller's string, and a clipboard with other data counts as having
// no text. Even a null QString, once set, is text.
TEST(Clipboard, NoTextMeansNothingAndEmptyTextIsText) {
    QGuiApplication::clipboard()->clear();
    QString text = "stale";
    EXPECT_FALSE(ClipboardGetText(text));
    EXPECT_TRUE(text.isEmpty());

    auto* other = new QMimeData;
    other->setData("application/octet-stream", "abc");
    QGuiApplication::clipboard()->setMimeData(other);
    EXPECT_FALSE(ClipboardGetText(text));

    ClipboardSetText(QString(), LocaleRussian);
    EXPECT_TRUE(ClipboardGetText(text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(Clipboard, TextIsReadUpToItsFirstNul) {
    // The explicit length keeps the NUL and what follows it in the string.
    ClipboardSetText(QString::fromUtf8("ab\0cd", 5));
    QString text;
    ASSERT_TRUE(ClipboardGetText(text));
    EXPECT_EQ(text, "ab");
}

// A CR LF pair is one break, but LF CR is two; "\r\r\n\n" thus makes three. The text is also cut
// at a NUL.
TEST(Clipboard, LineBreaksBecomeCrLf) {
    const struct {
        QString in, out;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"x\r", "x\r\n"},
        {QString::fromUtf8("a\nb\0c\nd", 7), "a\r\nb"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLineBreaks(c.in), c.out) << c.in.toStdString();
}
} // namespace
