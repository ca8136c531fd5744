#pragma once
// The text caret of a self-drawn control, with the bookkeeping of the old system caret:
// - Create makes a caret that starts hidden (hide count 1); Destroy removes it;
// - every Hide adds to the hide count, every Show takes one away (never below 0), and the caret
//   is visible only at count 0;
// - while visible it blinks with the platform's cursor flash time (QStyleHints::cursorFlashTime;
//   0 or less means a steady caret), and every Show or move starts a blink phase with the caret
//   on.
// The caret paints nothing by itself: it asks its owner to repaint the cells it covers, and the
// owner calls Paint at the end of its paint handler.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

class QPainter;
class QWidget;

class TCaret : public QObject {
    Q_OBJECT
public:
    explicit TCaret(QWidget* Owner);

    void Create(int Width, int Height);
    void Destroy();
    void SetPos(int X, int Y);
    void Show();
    void Hide();

    bool Exists() const { return FExists; }
    int HideCount() const { return FHideCount; }
    // Created and not hidden (whatever the blink phase).
    bool IsVisible() const { return FExists && FHideCount == 0; }
    // Visible and in the "on" phase of its blink: Paint would draw it.
    bool IsDrawn() const { return IsVisible() && FBlinkOn; }
    QRect Rect() const { return QRect(FPos, FSize); }

    // Inverts the caret's pixels when it is drawn.
    void Paint(QPainter& P) const;

private:
    void Restart();
    void Blink();
    void Repaint(const QRect& R);

    QWidget* FOwner;
    QTimer FTimer;
    bool FExists = false;
    int FHideCount = 0;
    bool FBlinkOn = true;
    QPoint FPos;
    QSize FSize;
};
