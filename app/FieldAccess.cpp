// The field's cell cursor and keys, and the field as a table for assistive technology.
#include "FieldAccess.h"

#include "FieldGeometry.h"
#include "robot_directions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <memory>

// ---- names ----

QRect FieldAccess::CellRect(int Col, int Row) {
    using namespace FieldGeometry;
    return QRect(Margin + CellSize * Col, Margin + CellSize * Row, CellSize, CellSize);
}

// Upper-case letter and a row number counted from the top, so column 1, row 2 gives "B3".
// FocusCellAddress names cells the other way, with a small letter and rows counted from the
// bottom.
QString FieldAccess::CellLabel(int Col, int Row) {
    return QChar(u'A' + Col) + QString::number(Row + 1);
}

// The parts keep a fixed order (walls, target, mark, outcome) and are joined with "; ".
// FieldChanged compares these strings to find changed cells, so anything that should be announced
// has to show up in the name.
QString FieldAccess::CellName(int Col, int Row, const TFieldCellFacts& Facts) {
    // Indexed by the same s as Facts.Walls, so the order has to stay that of TFieldSide: top,
    // right, bottom, left.
    static const std::array<QString, 4> sides{QStringLiteral("сверху"), QStringLiteral("справа"),
                                              QStringLiteral("снизу"), QStringLiteral("слева")};
    QStringList walls;
    for (int s = 0; s < 4; ++s)
        if (Facts.Walls[s])
            walls << sides[s];
    QStringList parts;
    if (!walls.isEmpty()) {
        // The last side is taken off so that it can follow " и ", and the others are joined with
        // commas. Top, right and left give "сверху, справа и слева"; a single side stands alone.
        QString list = walls.takeLast();
        if (!walls.isEmpty())
            list = walls.join(QStringLiteral(", ")) + QStringLiteral(" и ") + list;
        // The walls are counted from Facts again because takeLast has already shortened the list.
        // A sum of 1 selects the singular word.
        parts << (Facts.Walls[0] + Facts.Walls[1] + Facts.Walls[2] + Facts.Walls[3] == 1
                      ? QStringLiteral("стена ")
                      : QStringLiteral("стены ")) +
                     list;
    }
    if (Facts.Target)
        parts << QStringLiteral("цель");
    if (Facts.Marked)
        parts << QStringLiteral("подходит");
    if (!Facts.Outcome.isEmpty())
        parts << Facts.Outcome;
    const QString label = CellLabel(Col, Row);
    return parts.isEmpty() ? label
                           : label + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

// ---- the cursor's frame ----

class TFieldFrame : public QWidget {
public:
    // The frame is a child that covers the whole field, so it has to let the mouse through and
    // refuse the focus, or the field would get neither. It stays hidden until ShowFrame shows it.
    explicit TFieldFrame(TFieldKeys* Keys) : QWidget(Keys->Field()), FKeys(Keys) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Magenta, a colour the picture has nowhere else, clear of the grid and the walls.
        QPen pen(QColor(255, 0, 255), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // drawRect strokes the right and bottom edges one pixel beyond the rectangle's width and
        // height. The -6 there therefore leaves the same 5-pixel inset as the +5 at the left and
        // top.
        p.drawRect(
            FieldAccess::CellRect(FKeys->CursorCol(), FKeys->CursorRow()).adjusted(5, 5, -6, -6));
    }

private:
    // The cursor is read at paint time, so after a move it is enough to call update() on the
    // frame.
    TFieldKeys* FKeys;
};

// ---- accessibility ----

namespace {

// Maps each field widget to its TFieldKeys. Of and FieldFactory find the cursor of a plain QWidget
// through it; the constructor adds the entry and the destructor removes it.
QHash<const QObject*, TFieldKeys*>& Registry() {
    static QHash<const QObject*, TFieldKeys*> registry;
    return registry;
}

// Declared ahead because the label and cell classes keep a pointer to the table; their methods
// that call into it are defined after its class body.
class TFieldAccessible;

// A row or column label of the picture.
class TFieldHeaderAccessible : public QAccessibleInterface {
public:
    TFieldHeaderAccessible(TFieldAccessible* Table, bool Column, int Index)
        : FTable(Table), FColumn(Column), FIndex(Index) {}
    // False once the field has shrunk past this label. The object itself stays registered and
    // becomes valid again if the field grows back.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text T) const override {
        if (T != QAccessible::Name)
            return QString();
        return FColumn ? QString(QChar(u'A' + FIndex)) : QString::number(FIndex + 1);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override {
        return FColumn ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override { return QAccessible::State(); }

private:
    TFieldAccessible* FTable;
    bool FColumn;
    int FIndex;
};

// One cell of the table. It stores only its position and asks the table for everything else, so it
// never holds outdated walls or marks.
class TFieldCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TFieldCellAccessible(TFieldAccessible* Table, int Row, int Col)
        : FTable(Table), FRow(Row), FCol(Col) {}
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text T) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType T) override {
        // The cast is needed because the table-cell interface is the second base class: its
        // address differs from that of this object, and a void pointer cannot be adjusted
        // afterwards.
        return T == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return FCol; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    TFieldAccessible* FTable;
    int FRow;
    int FCol;
};

// The field widget as a table. The size is asked of TFieldKeys on every call, so a resized field
// needs no new table object. Cells and labels are created on first request by Part and found again
// by id.
class TFieldAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TFieldAccessible(QWidget* Field) : QAccessibleWidget(Field, QAccessible::Table) {}
    // The parts hold a plain pointer back to this table, so they are removed from Qt's registry,
    // which owns them, before the table goes.
    ~TFieldAccessible() override {
        for (QAccessible::Id id : std::as_const(FIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Looked up on each call rather than stored. After the TFieldKeys is destroyed it gives null,
    // Rows and Cols become 0, and no cell is handed out any more.
    TFieldKeys* Keys() const { return TFieldKeys::Of(widget()); }
    int Rows() const { return Keys() && Keys()->Rows ? Keys()->Rows() : 0; }
    int Cols() const { return Keys() && Keys()->Cols ? Keys()->Cols() : 0; }
    QWidget* Field() const { return widget(); }

    // The interfaces of the cells and the labels live as long as the table's.
    QAccessibleInterface* Cell(int Row, int Col) const {
        // The bounds are checked against the present size before Part is asked, so a cell left
        // over from a larger field is not returned.
        if (Row < 0 || Col < 0 || Row >= Rows() || Col >= Cols())
            return nullptr;
        // Sixteen keys are set aside per row, so the keys are distinct only while the field has at
        // most 16 columns. Row 2, column 1 gives key 33.
        return Part(0, Row * 16 + Col, [&] { return new TFieldCellAccessible(Self(), Row, Col); });
    }
    // Does no range check of its own: the cells pass their own row or column. Column labels are
    // kind 1 and row labels kind 2, which keeps their keys apart from each other and from the
    // cells.
    QAccessibleInterface* Header(bool Column, int Index) const {
        return Part(Column ? 1 : 2, Index,
                    [&] { return new TFieldHeaderAccessible(Self(), Column, Index); });
    }

    // The built-in name and key help apply only while the widget has none of its own, so a text
    // set on the widget wins.
    QString text(QAccessible::Text T) const override {
        if (T == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Поле");
        if (T == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return QStringLiteral("Стрелки: по клеткам; Shift со стрелкой: стена с той "
                                  "стороны; Enter или T: цель сюда; F8: шаг программы с клетки");
        return QAccessibleWidget::text(T);
    }
    int childCount() const override { return Rows() * Cols(); }
    // Children are numbered row by row: with 6 columns, child 8 is row 1, column 2. The test for
    // cols prevents a division by zero on an empty field, and Cell rejects an index past the end.
    QAccessibleInterface* child(int Index) const override {
        const int cols = Cols();
        return cols > 0 && Index >= 0 ? Cell(Index / cols, Index % cols) : nullptr;
    }
    // The inverse of child. A label, a cell of another table or a cell outside the present size
    // gives -1; labels are reachable only as header cells and are not counted as children.
    int indexOfChild(const QAccessibleInterface* Child) const override {
        const auto* cell = dynamic_cast<const TFieldCellAccessible*>(Child);
        if (!cell || cell->table() != this || !cell->isValid())
            return -1;
        return cell->rowIndex() * Cols() + cell->columnIndex();
    }
    // The point arrives in screen coordinates and is converted to the widget's before the cells
    // are tried in turn. A point on the labels or the margin belongs to no cell and gives null.
    QAccessibleInterface* childAt(int X, int Y) const override {
        const QPoint p = widget()->mapFromGlobal(QPoint(X, Y));
        for (int r = 0; r < Rows(); ++r)
            for (int c = 0; c < Cols(); ++c)
                if (FieldAccess::CellRect(c, r).contains(p))
                    return Cell(r, c);
        return nullptr;
    }
    // Only the widget ever has Qt's focus; the cursor's cell is presented as the focused child
    // while it does.
    QAccessibleInterface* focusChild() const override {
        if (!widget()->hasFocus() || !Keys())
            return nullptr;
        return Cell(Keys()->CursorRow(), Keys()->CursorCol());
    }
    void* interface_cast(QAccessible::InterfaceType T) override {
        if (T == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(T);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override { return Cell(Row, Column); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int Column) const override {
        return Column >= 0 && Column < Cols() ? QString(QChar(u'A' + Column)) : QString();
    }
    QString rowDescription(int Row) const override {
        return Row >= 0 && Row < Rows() ? QString::number(Row + 1) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Cols(); }
    int rowCount() const override { return Rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The const getters of Qt's interface create parts on demand, and those parts need a non-const
    // table pointer. FIds is mutable for the same reason.
    TFieldAccessible* Self() const { return const_cast<TFieldAccessible*>(this); }
    // Returns the part stored under the key, or creates and registers it. Registering hands the
    // object to Qt, so only its id is kept here and it must not be deleted directly. Kinds lie
    // 1000 apart: column label 1 has key 1001, row label 2 has key 2002, and cell keys must stay
    // below 1000.
    template <class Make> QAccessibleInterface* Part(int Kind, int Index, Make NewPart) const {
        const int key = Kind * 1000 + Index;
        auto it = FIds.constFind(key);
        if (it != FIds.constEnd())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface* part = NewPart();
        FIds.insert(key, QAccessible::registerAccessibleInterface(part));
        return part;
    }
    mutable QHash<int, QAccessible::Id> FIds;
};

// Only the corner needs mapping, since the size is the same in screen coordinates.
QRect OnScreen(const QWidget* W, const QRect& R) {
    return QRect(W->mapToGlobal(R.topLeft()), R.size());
}

bool TFieldHeaderAccessible::isValid() const {
    return FIndex < (FColumn ? FTable->Cols() : FTable->Rows());
}
QWindow* TFieldHeaderAccessible::window() const {
    return FTable->window();
}
QAccessibleInterface* TFieldHeaderAccessible::parent() const {
    return FTable;
}
QRect TFieldHeaderAccessible::rect() const {
    using namespace FieldGeometry;
    // Column labels lie in the strip below the last row and row labels in the strip right of the
    // last column, so each position depends on the present size of the other dimension.
    const QRect r = FColumn ? QRect(Margin + CellSize * FIndex, Margin + CellSize * FTable->Rows(),
                                    CellSize, LabelStrip)
                            : QRect(Margin + CellSize * FTable->Cols(), Margin + CellSize * FIndex,
                                    LabelStrip, CellSize);
    return OnScreen(FTable->Field(), r);
}

bool TFieldCellAccessible::isValid() const {
    return FRow < FTable->Rows() && FCol < FTable->Cols();
}
QWindow* TFieldCellAccessible::window() const {
    return FTable->window();
}
QAccessibleInterface* TFieldCellAccessible::parent() const {
    return FTable;
}
QAccessibleInterface* TFieldCellAccessible::table() const {
    return FTable;
}
QString TFieldCellAccessible::text(QAccessible::Text T) const {
    TFieldKeys* keys = FTable->Keys();
    if (T != QAccessible::Name || !keys || !isValid())
        return QString();
    // Facts is asked at this moment, so the name is current even before FieldChanged has announced
    // a change. Without the callback the name is just the label.
    return FieldAccess::CellName(FCol, FRow,
                                 keys->Facts ? keys->Facts(FCol, FRow) : TFieldCellFacts{});
}
QRect TFieldCellAccessible::rect() const {
    return OnScreen(FTable->Field(), FieldAccess::CellRect(FCol, FRow));
}
QAccessible::State TFieldCellAccessible::state() const {
    QAccessible::State s;
    s.focusable = true;
    const TFieldKeys* keys = FTable->Keys();
    // Three conditions together keep the focus on one cell at most: the widget has it and both
    // cursor coordinates match.
    s.focused = keys && FTable->Field()->hasFocus() && keys->CursorCol() == FCol &&
                keys->CursorRow() == FRow;
    return s;
}
QList<QAccessibleInterface*> TFieldCellAccessible::columnHeaderCells() const {
    return {FTable->Header(true, FCol)};
}
QList<QAccessibleInterface*> TFieldCellAccessible::rowHeaderCells() const {
    return {FTable->Header(false, FRow)};
}

// Qt offers the class names of an object from its own class up to its bases, so "QWidget" comes up
// for ordinary widgets too. The registry test picks out the fields; null leaves the others to Qt's
// remaining factories.
QAccessibleInterface* FieldFactory(const QString& ClassName, QObject* Object) {
    if (ClassName == QLatin1String("QWidget") && TFieldKeys::Of(Object))
        return new TFieldAccessible(static_cast<QWidget*>(Object));
    return nullptr;
}

// Creates the interface if the field has none yet. The result is null when Qt supplies none or one
// of another type, so callers have to test it.
TFieldAccessible* TableOf(QWidget* Field) {
    return dynamic_cast<TFieldAccessible*>(QAccessible::queryAccessibleInterface(Field));
}

} // namespace

void InstallFieldAccessible() {
    // The static is initialised once, so the factory is installed a single time although every
    // TFieldKeys constructor calls this function.
    static const bool installed = [] {
        QAccessible::installFactory(FieldFactory);
        return true;
    }();
    (void)installed;
}

// ---- the keys ----

TFieldKeys::TFieldKeys(QWidget* Field) : QObject(Field), FField(Field) {
    InstallFieldAccessible();
    // Has to happen before the field's interface is first asked for, because FieldFactory declines
    // a widget that is not in the registry.
    Registry().insert(Field, this);
    FFrame = new TFieldFrame(this);
    // Focus by Tab only: a mouse click on the field does not move the focus to it.
    FField->setFocusPolicy(Qt::TabFocus);
    FField->installEventFilter(this);
}

// Removing the entry first makes Of return null from here on. The frame has to be deleted
// explicitly because its parent is the field, so it could otherwise outlive the cursor it reads.
TFieldKeys::~TFieldKeys() {
    Registry().remove(FField);
    delete FFrame; // it draws this cursor
}

TFieldKeys* TFieldKeys::Of(const QObject* Field) {
    return Registry().value(Field, nullptr);
}

// Out-of-range positions are pulled back to the nearest cell, which is how a step at the edge
// stops there. If nothing changed, neither a repaint nor a focus event follows.
void TFieldKeys::SetCursor(int Col, int Row) {
    const int cols = Cols ? Cols() : 1;
    const int rows = Rows ? Rows() : 1;
    // std::clamp requires the upper bound not to be below the lower one; the inner max keeps it at
    // 0 when the field has no columns.
    Col = std::clamp(Col, 0, std::max(cols - 1, 0));
    Row = std::clamp(Row, 0, std::max(rows - 1, 0));
    if (Col == FCol && Row == FRow)
        return;
    FCol = Col;
    FRow = Row;
    if (FFrame->isVisible())
        FFrame->update();
    FocusCell();
}

bool TFieldKeys::FrameShown() const {
    return FFrame->isVisible();
}

QString TFieldKeys::FocusCellAddress() const {
    if (!FField->hasFocus())
        return QString();
    const int rows = Rows ? Rows() : 0;
    // Rows are counted from the bottom here: in a field of 6 rows the top row, FRow 0, gives "a6"
    // and FRow 5 gives "a1".
    return QChar(u'a' + FCol) + QString::number(rows - FRow);
}

// The order matters: FieldChanged turns index i back into row i / cols and column i % cols.
QStringList TFieldKeys::CellNames() const {
    QStringList names;
    const int cols = Cols ? Cols() : 0;
    const int rows = Rows ? Rows() : 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            names << FieldAccess::CellName(c, r, Facts ? Facts(c, r) : TFieldCellFacts{});
    return names;
}

// Pulls the cursor inside the new size, then tells assistive technology what differs from FNames.
// A changed shape resets the whole table, while an unchanged one sends a name change per differing
// cell.
void TFieldKeys::FieldChanged() {
    const int cols = Cols ? Cols() : 0;
    const int rows = Rows ? Rows() : 0;
    const int col = std::clamp(FCol, 0, std::max(cols - 1, 0));
    const int row = std::clamp(FRow, 0, std::max(rows - 1, 0));
    const bool moved = col != FCol || row != FRow;
    FCol = col;
    FRow = row;
    if (FFrame->isVisible())
        FFrame->update();
    // Nobody is listening, so the names are not built. Clearing the old ones makes the first call
    // after activation see a different count and send a reset instead of comparing with outdated
    // names.
    if (!QAccessible::isActive()) {
        FNames.clear();
        return;
    }
    const QStringList names = CellNames();
    TFieldAccessible* table = TableOf(FField);
    // The width is compared separately because the count alone can agree: 6 by 4 and 4 by 6 both
    // have 24 names, but index 5 is a different cell in each.
    if (table && cols != FNamesCols) {
        QAccessibleTableModelChangeEvent e(table, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&e);
    } else if (table && names.size() == FNames.size()) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i] != FNames[i]) {
                QAccessibleEvent e(table->Cell(i / cols, i % cols), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&e);
            }
    } else if (table) {
        // Same width but another number of names: rows were added or removed, or the earlier names
        // had been cleared.
        QAccessibleTableModelChangeEvent e(table, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&e);
    }
    FNames = names;
    FNamesCols = cols;
    // The focus is announced last, after the reset or the name changes, so that it refers to the
    // table as already reported.
    if (moved)
        FocusCell();
}

// Sends the focus event for the cursor's cell, and nothing while the field lacks the focus or no
// assistive technology is active. A field without cells yields no interface and no event.
void TFieldKeys::FocusCell() {
    if (!FField->hasFocus() || !QAccessible::isActive())
        return;
    TFieldAccessible* table = TableOf(FField);
    QAccessibleInterface* cell = table ? table->Cell(FRow, FCol) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent e(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
}

void TFieldKeys::ShowFrame(bool Show) {
    if (Show) {
        // The size is taken afresh at each showing because the Resize handler follows the field
        // only while the frame is visible.
        FFrame->setGeometry(FField->rect());
        FFrame->raise();
        FFrame->show();
    } else {
        FFrame->hide();
    }
}

namespace {

// The arrow's side; -1 for another key.
int SideOfArrow(int Key) {
    switch (Key) {
    case Qt::Key_Up:
        return fsTop;
    case Qt::Key_Right:
        return fsRight;
    case Qt::Key_Down:
        return fsBottom;
    case Qt::Key_Left:
        return fsLeft;
    default:
        return -1;
    }
}

bool IsTargetKey(int Key) {
    // T, also where the keyboard types Cyrillic letters ("Е" on the same key).
    return Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_T || Key == 0x0415;
}

} // namespace

void TFieldKeys::Step(TFieldSide Side) {
    // The step of the side's direction; the picture's rows count down.
    static constexpr char16_t letters[4] = {u'u', u'r', u'd', u'l'}; // by TFieldSide
    const robot::TDirection& d = robot::DirectionOf(letters[Side]);
    // Comes before the move because SetCursor returns early at the edge; the frame appears even
    // when the cursor cannot go further.
    UsedByKeyboard();
    SetCursor(FCol + d.Dx, FRow - d.Dy);
}

void TFieldKeys::ToggleWall(TFieldSide Side) {
    UsedByKeyboard();
    // The outer border is no wall that could be toggled.
    const int cols = Cols ? Cols() : 0;
    const int rows = Rows ? Rows() : 0;
    // A side counts as inner only if a neighbouring cell lies beyond it. In the top-left cell of a
    // 6 by 6 field the right and bottom sides can be toggled, while top and left do nothing.
    const bool inside = (Side == fsTop && FRow > 0) || (Side == fsBottom && FRow < rows - 1) ||
                        (Side == fsLeft && FCol > 0) || (Side == fsRight && FCol < cols - 1);
    if (inside && OnToggleWall)
        OnToggleWall(FCol, FRow, Side);
}

void TFieldKeys::MoveTarget() {
    UsedByKeyboard();
    if (OnMoveTarget)
        OnMoveTarget(FCol, FRow);
}

// Shows the frame also when the focus came by other means than Tab. Without the focus it does
// nothing, so a step called from elsewhere moves the cursor unseen.
void TFieldKeys::UsedByKeyboard() {
    if (!FField->hasFocus())
        return;
    FByKeyboard = true;
    ShowFrame(true);
}

// The modifiers must match exactly, so Ctrl with an arrow returns false. The result goes back
// through eventFilter, where true keeps the key from the field widget and false lets it through.
bool TFieldKeys::KeyPressed(int Key, Qt::KeyboardModifiers Modifiers) {
    const int side = SideOfArrow(Key);
    if (side >= 0 && Modifiers == Qt::NoModifier)
        Step(static_cast<TFieldSide>(side));
    else if (side >= 0 && Modifiers == Qt::ShiftModifier)
        ToggleWall(static_cast<TFieldSide>(side));
    else if (IsTargetKey(Key) && Modifiers == Qt::NoModifier)
        MoveTarget();
    else
        return false;
    return true;
}

bool TFieldKeys::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != FField)
        return false;
    switch (Event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        // Focus that returns for another reason, such as the window becoming active, hides the
        // frame until one of the field's keys is pressed.
        FByKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        ShowFrame(FByKeyboard);
        // After the field's own focus event, which Qt sends once the focus has moved.
        QMetaObject::invokeMethod(
            this, [this] { FocusCell(); }, Qt::QueuedConnection);
        break;
    }
    case QEvent::FocusOut:
        FByKeyboard = false;
        ShowFrame(false);
        break;
    case QEvent::Resize:
        if (FFrame->isVisible())
            FFrame->setGeometry(FField->rect());
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        // Keypad keys carry an extra modifier; without removing it the keypad's arrows and Enter
        // would fail the exact comparisons below.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const int k = key->key();
        // Has to accept the same combinations as KeyPressed. A key claimed here but not handled
        // there would be taken from the window's shortcuts and then do nothing.
        const bool ours =
            (SideOfArrow(k) >= 0 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) ||
            (IsTargetKey(k) && mods == Qt::NoModifier);
        if (!ours)
            break;
        if (Event->type() == QEvent::ShortcutOverride) {
            Event->accept(); // the field's own keys come before the window's shortcuts
            return true;
        }
        return KeyPressed(k, mods);
    }
    default:
        break;
    }
    return false;
}
