/*
 * A plain text editor with a margin of line numbers that shows how each line was translated.
 * SetMarks stores the role of each line and the error line; from these the text gets its
 * highlights and the margin its numbers, bars and error background. The margin is a child widget
 * lying in the space the viewport margins leave free, and it follows the text's scrolling and
 * repainting. Lines are numbered from 1 throughout, while blocks count from 0.
 */
#include "ExamSourceView.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

const QColor TExamSourceView::ProgramBar(0x33, 0x88, 0x33);
const QColor TExamSourceView::SkippedText(0x99, 0x99, 0x99);
const QColor TExamSourceView::ErrorBack(0xFF, 0xC8, 0xC8);

namespace {
constexpr int BarWidth = 4;  // pixels, at the margin's right edge
constexpr int NumberGap = 6; // pixels between the numbers and the bar
} // namespace

// Hands its painting back to the view, because the block geometry it needs is protected in
// QPlainTextEdit.
class TExamSourceView::TMargin : public QWidget {
public:
    explicit TMargin(TExamSourceView* View) : QWidget(View), FView(View) {
        setObjectName(QStringLiteral("ExamSourceMargin"));
    }
    QSize sizeHint() const override { return {FView->MarginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* Event) override { FView->PaintMargin(Event); }

private:
    TExamSourceView* FView;
};

TExamSourceView::TExamSourceView(QWidget* Parent)
    : QPlainTextEdit(Parent), FMargin(new TMargin(this)) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(MarginWidth(), 0, 0, 0); });
    // A nonzero dy means the text has scrolled: the margin's pixels move with it, so the numbers
    // stay beside their lines.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            FMargin->scroll(0, dy);
        else
            FMargin->update(0, rect.y(), FMargin->width(), rect.height());
    });
    setViewportMargins(MarginWidth(), 0, 0, 0);
}

// Grows with the number of digits in the line count: 120 lines give 3, so with digits 8 pixels
// wide the margin is 4 + 24 + 6 + 4 = 38.
int TExamSourceView::MarginWidth() const {
    int digits = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    return 4 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + NumberGap + BarWidth;
}

void TExamSourceView::resizeEvent(QResizeEvent* Event) {
    QPlainTextEdit::resizeEvent(Event);
    const QRect r = contentsRect();
    FMargin->setGeometry(r.left(), r.top(), MarginWidth(), r.height());
}

// Text dropped with the mouse comes through here as well as a paste. OnPasted is called after the
// insertion and so reads the new text.
void TExamSourceView::insertFromMimeData(const QMimeData* Source) {
    QPlainTextEdit::insertFromMimeData(Source);
    if (OnPasted)
        OnPasted();
}

// Lines beyond the stored roles, such as those typed since the last translation, count as plain
// text.
robot::TExamLineRole TExamSourceView::RoleOf(int Line) const {
    return Line >= 1 && Line <= static_cast<int>(FRoles.size())
               ? FRoles[static_cast<std::size_t>(Line - 1)]
               : robot::TExamLineRole::lrText;
}

void TExamSourceView::SetMarks(std::vector<robot::TExamLineRole> Roles, int ErrorLine) {
    FRoles = std::move(Roles);
    FErrorLine = ErrorLine;
    UpdateSelections();
    FMargin->update();
    // After the edit that led here has placed the caret and scrolled to it.
    if (ErrorLine > 0)
        QMetaObject::invokeMethod(
            this, [this] { ScrollToError(); }, Qt::QueuedConnection);
}

void TExamSourceView::ScrollToError() {
    // This call was queued, so the error line is read afresh and may be gone by now.
    const QTextBlock block = document()->findBlockByNumber(FErrorLine - 1);
    if (FErrorLine <= 0 || !block.isValid())
        return;
    const QRectF r = blockBoundingGeometry(block).translated(contentOffset());
    if (r.top() >= 0 && r.bottom() <= viewport()->height())
        return;
    // The scroll bar counts layout lines: the error line into the middle.
    const int visible = viewport()->height() / std::max(1, fontMetrics().lineSpacing());
    verticalScrollBar()->setValue(std::max(0, block.firstLineNumber() - visible / 2));
}

// Rebuilds the whole list, as setExtraSelections replaces the former one. Extra selections leave
// the document itself unchanged, so marking does not set off another translation.
void TExamSourceView::UpdateSelections() {
    QList<QTextEdit::ExtraSelection> marks;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const int line = b.blockNumber() + 1;
        const bool error = line == FErrorLine;
        if (!error && RoleOf(line) != robot::TExamLineRole::lrSkipped)
            continue;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(b);
        if (error) { // the whole width, as a current-line mark: a cursor without a selection
            s.format.setProperty(QTextFormat::FullWidthSelection, true);
            s.format.setBackground(ErrorBack);
        } else {
            s.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            s.format.setForeground(SkippedText);
        }
        marks << s;
    }
    setExtraSelections(marks);
}

void TExamSourceView::PaintMargin(QPaintEvent* Event) {
    QPainter p(FMargin);
    p.fillRect(Event->rect(), palette().color(QPalette::Window));
    const int width = FMargin->width();
    const int numbersRight = width - BarWidth - NumberGap;
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    // Blocks above the damaged area are not painted but still add their height, which keeps top
    // right for those that follow.
    while (block.isValid() && top <= Event->rect().bottom()) {
        const qreal height = blockBoundingRect(block).height();
        const int line = block.blockNumber() + 1;
        if (block.isVisible() && top + height >= Event->rect().top()) {
            const QRect rowRect(0, static_cast<int>(top), width, static_cast<int>(height));
            if (line == FErrorLine)
                p.fillRect(rowRect, ErrorBack);
            if (RoleOf(line) == robot::TExamLineRole::lrProgram || line == FErrorLine)
                p.fillRect(QRect(width - BarWidth, rowRect.top(), BarWidth, rowRect.height()),
                           ProgramBar);
            p.setPen(RoleOf(line) == robot::TExamLineRole::lrSkipped
                         ? SkippedText
                         : palette().color(QPalette::WindowText));
            // The number stays beside the first row of a wrapped line: at 3 rows of 15 pixels the
            // bar is 45 high, the number's box only one font height.
            p.drawText(QRect(0, rowRect.top(), numbersRight, fontMetrics().height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
        }
        top += height;
        block = block.next();
    }
}
