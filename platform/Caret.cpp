/*
 * Turns changes of the caret's state into repaint requests; pixels change only later, when the
 * owner's paint handler calls Paint. Hide, Destroy and SetPos request the old rectangle while
 * IsDrawn still holds, and only then change the fields it depends on. Restart requests the current
 * rectangle and begins a new blink phase.
 */
#include "Caret.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QWidget>

TCaret::TCaret(QWidget* Owner) : QObject(Owner), FOwner(Owner) {
    connect(&FTimer, &QTimer::timeout, this, &TCaret::Blink);
}

void TCaret::Repaint(const QRect& R) {
    // A caret of zero width or height has an invalid rectangle and requests nothing.
    if (FOwner && R.isValid())
        FOwner->update(R);
}

void TCaret::Create(int Width, int Height) {
    Destroy();
    FExists = true;
    FHideCount = 1;
    FSize = QSize(Width > 0 ? Width : 0, Height > 0 ? Height : 0);
    FBlinkOn = true;
}

void TCaret::Destroy() {
    if (!FExists)
        return;
    FTimer.stop();
    if (IsDrawn())
        Repaint(Rect());
    FExists = false;
    FHideCount = 0;
}

void TCaret::SetPos(int X, int Y) {
    if (!FExists || FPos == QPoint(X, Y))
        return;
    if (IsDrawn())
        Repaint(Rect());
    FPos = QPoint(X, Y);
    if (IsVisible())
        Restart();
}

void TCaret::Show() {
    if (!FExists || FHideCount == 0)
        return;
    --FHideCount;
    if (FHideCount == 0)
        Restart();
}

void TCaret::Hide() {
    if (!FExists)
        return;
    if (IsDrawn())
        Repaint(Rect());
    ++FHideCount;
    FTimer.stop();
}

void TCaret::Restart() {
    FBlinkOn = true;
    Repaint(Rect());
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The timer fires twice per flash cycle: 1000 ms gives 500 on and 500 off.
    if (flash > 0)
        FTimer.start(flash / 2);
    else
        FTimer.stop();
}

void TCaret::Blink() {
    if (!IsVisible()) {
        FTimer.stop();
        return;
    }
    FBlinkOn = !FBlinkOn;
    Repaint(Rect());
}

void TCaret::Paint(QPainter& P) const {
    if (!IsDrawn() || FSize.isEmpty())
        return;
    P.save();
    P.setClipping(false);
    // XOR with white inverts each channel, 0x20 to 0xDF; painting twice would erase the caret.
    P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    P.fillRect(Rect(), Qt::white);
    P.restore();
}
