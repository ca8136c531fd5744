#pragma once
// The system clipboard, as the editor uses it: plain text, and beside a copied text the locale
// of the text's language.
//
// The locale travels as the 32-bit locale identifier in four little-endian bytes under the MIME
// type ClipboardLocaleMime. (On the old system it was the clipboard's own locale format; Qt has
// no portable way to reach that one, so every platform gets the same small custom entry.)
#include <QImage>
#include <QString>
#include <cstdint>

inline constexpr std::uint32_t LocaleRussian = 1049; // $0419
extern const QString ClipboardLocaleMime;

// Replaces the clipboard's contents by Text as plain text; with a Locale other than 0, the
// locale entry goes beside it. An empty Text leaves an empty text on the clipboard.
void ClipboardSetText(const QString& Text, std::uint32_t Locale = 0);

// The clipboard's plain text up to its first NUL character, in Text; false (and Text empty)
// when the clipboard holds no text.
bool ClipboardGetText(QString& Text);

// The clipboard's image (a screenshot copied, a picture copied from a page) in Image; false
// (and Image null) when the clipboard holds none.
bool ClipboardGetImage(QImage& Image);

// The locale entry on the clipboard; 0 when there is none.
std::uint32_t ClipboardLocale();

// S up to its first NUL character, with every CR LF pair, lone CR and lone LF turned into one
// CR LF.
QString NormalizeLineBreaks(const QString& S);
