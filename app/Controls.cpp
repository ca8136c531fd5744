/*
 * Bodies of the small controls that report to their owner through callbacks, and the text layout
 * for labels. TWrapLabel measures and paints through one Layout routine, so the height it reports
 * matches what it draws. TwoLines breaks a text once with QTextLayout and elides the rest.
 */
#include "Controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextLayout>

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(Event->button(), Event->modifiers(), p.x(), p.y());
}

TScrollBox::TScrollBox(QWidget* Parent) : QScrollArea(Parent), FClient(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    FClient->setAutoFillBackground(true);
    setWidget(FClient);
}

bool TScrollBox::viewportEvent(QEvent* Event) {
    // The base class goes first, so that OnAlign runs after the scroll area has dealt with the new
    // viewport size.
    const bool handled = QScrollArea::viewportEvent(Event);
    // Scroll bars coming and going change the visible area too.
    if (Event->type() == QEvent::Resize && OnAlign)
        OnAlign();
    return handled;
}

TWrapLabel::TWrapLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int TWrapLabel::Layout(QTextLayout& Layout, int Width) const {
    const QFontMetrics fm(font());
    const int step = LineHeight > 0 ? LineHeight : fm.lineSpacing();
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    Layout.setTextOption(option);
    Layout.setFont(font());
    Layout.beginLayout();
    int y = 0, lines = 0;
    for (;;) {
        QTextLine line = Layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(Width);
        line.setPosition(QPointF(0, y));
        y += step;
        ++lines;
    }
    Layout.endLayout();
    // The last line takes the font's full height instead of the step: 3 lines at step 14 with a
    // font 16 high need 42 - 14 + 16 = 44 pixels.
    return lines == 0 ? 0 : y - step + fm.height();
}

int TWrapLabel::TextHeight(int Width) const {
    QTextLayout layout(text());
    return Layout(layout, Width);
}

void TWrapLabel::paintEvent(QPaintEvent* Event) {
    // Without a line height of its own the label is painted by QLabel.
    if (LineHeight <= 0) {
        QLabel::paintEvent(Event);
        return;
    }
    QTextLayout layout(text());
    Layout(layout, width());
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    layout.draw(&p, QPointF(0, 0));
}

QString TwoLines(const QString& Text, const QFont& Font, int First, int Second) {
    QTextLayout layout(Text, Font);
    QStringList lines;
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(First);
        lines << Text.mid(line.textStart(), line.textLength()).trimmed();
        // Only one line is laid out; whatever follows it becomes the second. If "aaa " of "aaa bbb
        // ccc" fits, 0 + 4 < 11 and the rest is "bbb ccc".
        if (line.textStart() + line.textLength() < Text.size())
            lines << QFontMetrics(Font).elidedText(
                Text.mid(line.textStart() + line.textLength()).trimmed(), Qt::ElideRight, Second);
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}
