/*
 * Turns a left click into a request to the desktop to open the caption as an address, and with
 * auto-size on refits the label when caption or font changes.
 */
#include "qxURLLabel.h"

#include "DesktopOpener.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>

TqxURLLabel::TqxURLLabel(QWidget* Owner) : QLabel(Owner) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(true);
    setFont(f);
}

void TqxURLLabel::SetCaption(const QString& Caption) {
    setText(Caption);
    if (FAutoSize)
        adjustSize();
}

void TqxURLLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    if (FAutoSize)
        adjustSize();
}

QString TqxURLLabel::Address() const {
    // The enum value is the array index, so ProtocolPrefixes must keep the order of
    // TInternetProtocol: ipMail is 0 and turns x into mailto:x.
    const QString prefix =
        QString::fromLatin1(ProtocolPrefixes[static_cast<std::size_t>(Protocol)]);
    const QString caption = Caption();
    if (caption.startsWith(prefix, Qt::CaseSensitive))
        return caption;
    return prefix + caption;
}

void TqxURLLabel::Click() {
    if (!isEnabled())
        return;
    if (OnClick)
        OnClick();
    // Address is built after OnClick has run, so a handler can still change the caption or
    // Protocol.
    ShellOpen(Address());
}

void TqxURLLabel::mouseReleaseEvent(QMouseEvent* Event) {
    QLabel::mouseReleaseEvent(Event);
    // Dragging off the label before releasing cancels the click.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        Click();
}

void TqxURLLabel::changeEvent(QEvent* Event) {
    QLabel::changeEvent(Event);
    if (FAutoSize && Event->type() == QEvent::FontChange)
        adjustSize();
}
