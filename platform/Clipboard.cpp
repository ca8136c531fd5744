/*
 * Moves text, its locale entry and images between the program and Qt's clipboard. Each function
 * fetches the clipboard afresh, and without an application object or fitting data the readers
 * report false or 0. ClipboardSetText and ClipboardLocale must keep the same byte order.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const QString ClipboardLocaleMime = QStringLiteral("application/x-qx-text-locale");

namespace {
QClipboard* SystemClipboard() {
    // Without an application object there is no clipboard: nothing is put or taken.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}
} // namespace

void ClipboardSetText(const QString& Text, std::uint32_t Locale) {
    QClipboard* cb = SystemClipboard();
    if (!cb)
        return;
    auto* data = new QMimeData;
    data->setText(Text);
    // With Locale 0 no entry is added, and as setMimeData replaces the whole contents, the locale
    // of an earlier copy disappears as well.
    if (Locale != 0) {
        QByteArray bytes(4, '\0');
        // Lowest byte first: 1049 (0x0419) is stored as 19 04 00 00 in hexadecimal.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((Locale >> (8 * i)) & 0xFF);
        data->setData(ClipboardLocaleMime, bytes);
    }
    cb->setMimeData(data); // the clipboard takes the data
}

bool ClipboardGetImage(QImage& Image) {
    Image = QImage();
    QClipboard* cb = SystemClipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data || !data->hasImage())
        return false;
    Image = qvariant_cast<QImage>(data->imageData());
    // Data that announces an image but does not convert to QImage gives a null image, reported as
    // false.
    return !Image.isNull();
}

bool ClipboardGetText(QString& Text) {
    Text.clear();
    QClipboard* cb = SystemClipboard();
    if (!cb)
        return false;
    const QMimeData* data = cb->mimeData();
    if (!data || !data->hasText())
        return false;
    Text = data->text();
    const qsizetype nul = Text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        Text.truncate(nul);
    return true;
}

std::uint32_t ClipboardLocale() {
    QClipboard* cb = SystemClipboard();
    if (!cb)
        return 0;
    const QMimeData* data = cb->mimeData();
    if (!data || !data->hasFormat(ClipboardLocaleMime))
        return 0;
    const QByteArray bytes = data->data(ClipboardLocaleMime);
    // A shorter entry counts as none; bytes after the fourth are ignored.
    if (bytes.size() < 4)
        return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

QString NormalizeLineBreaks(const QString& S) {
    QString out;
    out.reserve(S.size() + 8);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (c == u'\0')
            break;
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
            // The LF of a pair is skipped so that it does not count as a second break: CR CR LF
            // becomes two CR LF pairs, not three.
            if (i + 1 < S.size() && S[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}
