#pragma once
// Small stand-ins for the designed container controls of the main window: a panel that reports
// its resizes, a paint box that draws through a callback and reports mouse releases, and a
// scroll box whose client area is laid out by its owner.
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QWidget>
#include <functional>

class QTextLayout;

class TPanel : public QWidget {
public:
    explicit TPanel(QWidget* Parent = nullptr) : QWidget(Parent) { setAutoFillBackground(true); }
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* Event) override {
        QWidget::resizeEvent(Event);
        if (OnResize)
            OnResize();
    }
};

class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(QPainter&)> OnPaint;
    // X and Y in the paint box's pixels; they may lie outside it when the button was pressed
    // inside and released elsewhere.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (OnPaint)
            OnPaint(p);
    }
    void mouseReleaseEvent(QMouseEvent* Event) override;
};

// A word-wrapping label whose lines lie LineHeight pixels apart (0: the font's line spacing).
// The instruction text needs lines a little closer than the font's own spacing to fit above
// the field picture.
class TWrapLabel : public QLabel {
public:
    explicit TWrapLabel(const QString& Text, QWidget* Parent = nullptr);
    int LineHeight = 0;
    // The height the text needs at the given width.
    int TextHeight(int Width) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int Layout(QTextLayout& Layout, int Width) const; // returns the height
};

class TScrollBox : public QScrollArea {
public:
    explicit TScrollBox(QWidget* Parent = nullptr);
    // The client area that holds the child controls; its size follows the viewport and the
    // extent of the children (see OnAlign).
    QWidget* Client() const { return FClient; }
    // Called whenever the visible area changes size, to place the client and its children.
    std::function<void()> OnAlign;

protected:
    bool viewportEvent(QEvent* Event) override;

private:
    QWidget* FClient;
};

// Text in at most two lines, the first First pixels wide and the second Second, broken at
// spaces; a rest that does not fit the second line ends with "…". One line when it fits.
QString TwoLines(const QString& Text, const QFont& Font, int First, int Second);
