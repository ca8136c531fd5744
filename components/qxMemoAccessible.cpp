// The editor's accessibility: its text by offsets, the caret and the selection, edits from
// assistive technology, and the reports of what changed.
#include "qxMemoAccessible.h"

#include "Clipboard.h"
#include "qxMemo.h"

#include <QAccessible>
#include <QCoreApplication>
#include <algorithm>

// ---- offsets ----

QString TqxCustomMemo::AccessibleText() const {
    // Lines are joined by one '\n' each with none after the last, so "ab" and "c" give "ab\nc",
    // four characters. PosToOffset and OffsetToPos must count breaks the same way.
    return FLines->ToStringList().join(u'\n');
}

int TqxCustomMemo::PosToOffset(int X, int Y) const {
    const int count = FLines->Count();
    if (count == 0)
        return 0;
    Y = std::clamp(Y, 0, count - 1);
    int offset = 0;
    for (int i = 0; i < Y; ++i)
        offset += static_cast<int>(FLines->Get(i).size()) + 1;
    return offset + std::clamp(X, 0, static_cast<int>(FLines->Get(Y).size()));
}

void TqxCustomMemo::OffsetToPos(int Offset, int& X, int& Y) const {
    const int count = FLines->Count();
    X = 0;
    Y = 0;
    if (count == 0)
        return;
    Offset = std::max(Offset, 0);
    for (Y = 0; Y < count; ++Y) {
        const int length = static_cast<int>(FLines->Get(Y).size());
        // The last line takes whatever is left, so Y never leaves the loop equal to count.
        if (Offset <= length || Y == count - 1) {
            X = std::min(Offset, length);
            return;
        }
        Offset -= length + 1;
    }
}

// ---- reports ----

void TqxCustomMemo::AccessibleChanged() {
    // With nobody listening the snapshot is only marked invalid; the next report then starts from
    // a fresh one instead of announcing everything that happened meanwhile.
    if (!QAccessible::isActive()) {
        FAccessible.Valid = false;
        return;
    }
    if (FAccessible.Pending)
        return;
    // One report per handled event: an edit moves the caret and changes lines several times
    // on its way, and a screen reader should hear only where it ends.
    FAccessible.Pending = true;
    // Queued, so it runs once control is back in the event loop; with this as the context object,
    // Qt drops the call if the editor is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { ReportAccessibleChanges(); }, Qt::QueuedConnection);
}

// Compares the editor with the snapshot in FAccessible and sends events for the differences: text
// first, then caret, then selection. Each part of the snapshot is updated before its event goes
// out, so a report started during delivery does not find the same difference again.
void TqxCustomMemo::ReportAccessibleChanges() {
    // Cleared first, so that a change made while the events are delivered can queue another
    // report.
    FAccessible.Pending = false;
    if (!QAccessible::isActive()) {
        FAccessible.Valid = false;
        return;
    }
    const QString text = AccessibleText();
    const int caret = PosToOffset(FCaretX, FCaretY);
    int x1 = FSelStartX, y1 = FSelStartY, x2 = FSelEndX, y2 = FSelEndY;
    // A selection made backwards has its end before its start, while the reported offsets must
    // ascend.
    OrderPositions(x1, y1, x2, y2);
    // An empty selection is none, wherever the caret takes it.
    const int selStart = SelectionEmpty() ? -1 : PosToOffset(x1, y1);
    const int selEnd = SelectionEmpty() ? -1 : PosToOffset(x2, y2);
    TAccessibleState& was = FAccessible;
    // Without a valid snapshot there is nothing to compare with: the present state is stored and
    // no event is sent.
    if (!was.Valid) {
        was = TAccessibleState{true, false, text, caret, selStart, selEnd};
        return;
    }
    const bool textChanged = text != was.Text;
    if (textChanged) {
        // The changed stretch lies between the longest common head and tail of the two texts.
        const qsizetype shorter = std::min(text.size(), was.Text.size());
        qsizetype head = 0;
        while (head < shorter && text[head] == was.Text[head])
            ++head;
        qsizetype tail = 0;
        // The tail may not reach into the head. From "aa" to "aaa" the head takes 2 characters and
        // leaves the tail none, so one "a" is inserted at 2; an overlap would make the lengths
        // below negative.
        while (tail < shorter - head &&
               text[text.size() - 1 - tail] == was.Text[was.Text.size() - 1 - tail])
            ++tail;
        // From "one two" to "one ten" the head is 5 and the tail 0, so "wo" is removed and then
        // "en" inserted, both at offset 5.
        const QString removed = was.Text.mid(head, was.Text.size() - head - tail);
        const QString inserted = text.mid(head, text.size() - head - tail);
        was.Text = text;
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent e(this, static_cast<int>(head), removed);
            QAccessible::updateAccessibility(&e);
        }
        if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent e(this, static_cast<int>(head), inserted);
            QAccessible::updateAccessibility(&e);
        }
    }
    // A text change reports the caret even if its offset stayed the same, as when the text after
    // it is deleted.
    if (textChanged || caret != was.Caret) {
        was.Caret = caret;
        QAccessibleTextCursorEvent e(this, caret);
        QAccessible::updateAccessibility(&e);
    }
    if (selStart != was.SelStart || selEnd != was.SelEnd) {
        was.SelStart = selStart;
        was.SelEnd = selEnd;
        // The snapshot keeps -1 for no selection, but the event carries 0..0 instead.
        QAccessibleTextSelectionEvent e(this, std::max(selStart, 0), std::max(selEnd, 0));
        e.setCursorPosition(caret);
        QAccessible::updateAccessibility(&e);
    }
}

// ---- the interface ----

TqxMemoAccessible::TqxMemoAccessible(TqxCustomMemo* Memo)
    : QAccessibleWidget(Memo, QAccessible::EditableText) {
    // Changes are told from what assistive technology has seen from now on.
    Memo->ReportAccessibleChanges();
}

// The cast holds because the constructor accepts nothing but a TqxCustomMemo and hands that to the
// base class.
TqxCustomMemo* TqxMemoAccessible::Memo() const {
    return static_cast<TqxCustomMemo*>(widget());
}

QAccessible::State TqxMemoAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.editable = !Memo()->ReadOnly();
    s.readOnly = Memo()->ReadOnly();
    return s;
}

QString TqxMemoAccessible::text(QAccessible::Text T) const {
    if (T == QAccessible::Value)
        return Memo()->AccessibleText();
    return QAccessibleWidget::text(T);
}

// Qt finds the text interfaces through this call. The casts matter: with several base classes each
// interface has its own address within the object, which a plain this would miss.
void* TqxMemoAccessible::interface_cast(QAccessible::InterfaceType T) {
    if (T == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (T == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(T);
}

// Offsets come back in ascending order, whichever way the selection was made; 0..0 stands for an
// empty selection or an index other than 0.
void TqxMemoAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const {
    *StartOffset = *EndOffset = 0;
    const TqxCustomMemo* m = Memo();
    if (SelectionIndex != 0 || m->SelectionEmpty())
        return;
    int x1 = m->SelStartX(), y1 = m->SelStartY(), x2 = m->SelEndX(), y2 = m->SelEndY();
    OrderPositions(x1, y1, x2, y2);
    *StartOffset = m->PosToOffset(x1, y1);
    *EndOffset = m->PosToOffset(x2, y2);
}

// Relies on selection() giving 0..0 when there is none.
int TqxMemoAccessible::selectionCount() const {
    int start = 0, end = 0;
    selection(0, &start, &end);
    return start < end ? 1 : 0;
}

// EndOffset may lie before StartOffset; the caret still goes to EndOffset. The selection is set
// last, so that it is what stands after the caret has been placed.
void TqxMemoAccessible::Select(int StartOffset, int EndOffset) {
    TqxCustomMemo* m = Memo();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m->OffsetToPos(StartOffset, x1, y1);
    m->OffsetToPos(EndOffset, x2, y2);
    m->PlaceCaret(x2, y2);
    m->SetSelection(x1, y1, x2, y2);
}

void TqxMemoAccessible::addSelection(int StartOffset, int EndOffset) {
    // The editor has one selection: a new one takes its place.
    Select(StartOffset, EndOffset);
}

void TqxMemoAccessible::removeSelection(int SelectionIndex) {
    // The text stays; the selection shrinks to the caret.
    if (SelectionIndex == 0)
        Memo()->CollapseSelection();
}

void TqxMemoAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
    if (SelectionIndex == 0)
        Select(StartOffset, EndOffset);
}

int TqxMemoAccessible::cursorPosition() const {
    return Memo()->PosToOffset(Memo()->CaretX(), Memo()->CaretY());
}

void TqxMemoAccessible::setCursorPosition(int Position) {
    int x = 0, y = 0;
    Memo()->OffsetToPos(Position, x, y);
    Memo()->PlaceCaret(x, y);
}

QString TqxMemoAccessible::text(int StartOffset, int EndOffset) const {
    const QString all = Memo()->AccessibleText();
    // The end is settled before the start is clamped to it. In "abcd", 2 to -1 gives "cd", while
    // the reversed range 3 to 1 gives an empty string.
    if (EndOffset < 0 || EndOffset > all.size())
        EndOffset = static_cast<int>(all.size());
    StartOffset = std::clamp(StartOffset, 0, EndOffset);
    return all.mid(StartOffset, EndOffset - StartOffset);
}

int TqxMemoAccessible::characterCount() const {
    return static_cast<int>(Memo()->AccessibleText().size());
}

QRect TqxMemoAccessible::characterRect(int Offset) const {
    const TqxCustomMemo* m = Memo();
    int x = 0, y = 0;
    m->OffsetToPos(Offset, x, y);
    const QRect r = m->CellRect(x - m->LeftCol(), y - m->TopLine()).ToQRect();
    return QRect(m->mapToGlobal(r.topLeft()), r.size());
}

int TqxMemoAccessible::offsetAtPoint(const QPoint& Point) const {
    TqxCustomMemo* m = Memo();
    const QPoint p = m->mapFromGlobal(Point);
    // Points outside the text area, such as those over the gutter, have no offset.
    if (!m->GetTextRect().ToQRect().contains(p) || m->Lines()->Count() == 0)
        return -1;
    int line = 0, col = 0;
    m->PixelToPos(p.x(), p.y(), line, col);
    // A point below the last line means the end of the text; PosToOffset alone would keep the
    // column and land inside the last line.
    if (line >= m->Lines()->Count())
        return characterCount();
    return m->PosToOffset(col, line);
}

void TqxMemoAccessible::scrollToSubstring(int StartIndex, int /*EndIndex*/) {
    // The caret goes there, which scrolls it into view.
    setCursorPosition(StartIndex);
}

QString TqxMemoAccessible::attributes(int /*Offset*/, int* StartOffset, int* EndOffset) const {
    *StartOffset = 0;
    *EndOffset = characterCount();
    // The whole text counts as one run without attributes, whatever offset was asked about.
    return QString();
}

void TqxMemoAccessible::deleteText(int StartOffset, int EndOffset) {
    replaceText(StartOffset, EndOffset, QString());
}

void TqxMemoAccessible::insertText(int Offset, const QString& Text) {
    replaceText(Offset, Offset, Text);
}

void TqxMemoAccessible::replaceText(int StartOffset, int EndOffset, const QString& Text) {
    TqxCustomMemo* m = Memo();
    // deleteText and insertText come through here too, so this one test guards all three edits.
    if (m->ReadOnly())
        return;
    // The calls below take no offsets, so the range is first made the selection. The caret moves
    // even if there turns out to be nothing to change.
    Select(StartOffset, EndOffset);
    // As typed or pasted: line breaks of any kind, tabs as blanks (tabs are never stored).
    QString t = Text;
    // A tab becomes a fixed number of blanks, not a step to the next tab stop, and at least one
    // even if TabSize is 0.
    t.replace(u'\t', QString(std::max(m->TabSize(), 1), u' '));
    t = t.isEmpty() ? t : NormalizeLineBreaks(t);
    if (m->SelectionEmpty() && t.isEmpty())
        return;
    if (t.isEmpty())
        m->DeleteSelection(true);
    else
        m->InsertText(t);
}

namespace {

// Qt tries the class names of an object from its own class up through its bases, so classes
// derived from the editor are matched as well. Returning null lets Qt go on looking; a returned
// interface belongs to Qt.
QAccessibleInterface* MemoFactory(const QString& ClassName, QObject* Object) {
    if (ClassName == QLatin1String("TqxCustomMemo"))
        if (auto* memo = qobject_cast<TqxCustomMemo*>(Object))
            return new TqxMemoAccessible(memo);
    return nullptr;
}

} // namespace

void InstallMemoAccessible() {
    QAccessible::installFactory(MemoFactory);
}
