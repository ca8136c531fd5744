#pragma once
// The field for the keyboard and for screen readers. TFieldKeys gives the field widget a cell
// cursor: Tab reaches the field, the arrows move the cursor (top-left cell at first),
// Shift+arrow toggles the wall on that side of the cursor's cell, Enter or T moves the target
// there (F8 starts the step run from it, TStepRun asks FocusCellAddress). The cursor's frame is
// drawn only while the field has the keyboard's focus, so that the picture is unchanged for the
// mouse. To assistive technology the field is a table of rows and columns as the picture shows
// them; each cell is named by the picture's labels and what is on it ("B3: стены сверху и слева;
// цель; подходит"), and the cursor's cell has the focus.
//
// Columns count from 0 at the left, rows from 0 at the top, as the picture's labels do: the
// column letter "A" upwards, the row number 1 at the top.
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;
class TFieldFrame;

enum TFieldSide : int { fsTop = 0, fsRight = 1, fsBottom = 2, fsLeft = 3 };

// What is on one cell.
struct TFieldCellFacts {
    std::array<bool, 4> Walls{}; // by TFieldSide; the outer border is no wall here
    bool Target = false;
    bool Marked = false; // the cell qualified in the last solve run
    QString Outcome;     // the outcome "Разбор" shows for the cell, or empty
};

namespace FieldAccess {
// The cell's square in pixels of the field widget.
QRect CellRect(int Col, int Row);
// The cell's label on the picture: "B3".
QString CellLabel(int Col, int Row);
// The label with what is on the cell: "B3: стена снизу; цель".
QString CellName(int Col, int Row, const TFieldCellFacts& Facts);
} // namespace FieldAccess

class TFieldKeys : public QObject {
public:
    // Field: the widget the picture is shown in; it becomes reachable with Tab.
    explicit TFieldKeys(QWidget* Field);
    ~TFieldKeys() override;
    TFieldKeys(const TFieldKeys&) = delete;
    TFieldKeys& operator=(const TFieldKeys&) = delete;

    // The window's side, set before the field is shown.
    std::function<int()> Cols;
    std::function<int()> Rows;
    std::function<TFieldCellFacts(int Col, int Row)> Facts;
    // The keys' actions; Side names the side of the cell (Col, Row).
    std::function<void(int Col, int Row, TFieldSide Side)> OnToggleWall;
    std::function<void(int Col, int Row)> OnMoveTarget;

    QWidget* Field() const { return FField; }
    int CursorCol() const { return FCol; }
    int CursorRow() const { return FRow; }
    void SetCursor(int Col, int Row);
    // The cursor's frame is on show: the field has the focus, given by the keyboard or kept
    // since a key of the field was pressed.
    bool FrameShown() const;
    // The cursor's cell address ("a6") while the field has the focus; otherwise empty.
    QString FocusCellAddress() const;

    // What the field's keys do (the arrows, Shift with them, Enter or T), for a key table
    // that takes the keys before the field: the cursor one cell on (not past the edge); the
    // wall on that side of the cursor's cell toggled (not the outer border); the target to
    // the cursor's cell. Each shows the frame while the field has the focus.
    void Step(TFieldSide Side);
    void ToggleWall(TFieldSide Side);
    void MoveTarget();

    // The field changed (size, walls, target, marks, outcomes): the cursor stays inside, and
    // the cells whose names changed tell assistive technology so.
    void FieldChanged();
    // The names of every cell, row by row from the top.
    QStringList CellNames() const;

    // The keys of one field: the widget's TFieldKeys, or none.
    static TFieldKeys* Of(const QObject* Field);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool KeyPressed(int Key, Qt::KeyboardModifiers Modifiers);
    void UsedByKeyboard();
    void ShowFrame(bool Show);
    void FocusCell(); // tells assistive technology the cursor's cell has the focus

    QWidget* FField;
    TFieldFrame* FFrame;
    int FCol = 0;
    int FRow = 0;
    bool FByKeyboard = false; // the field has the focus by the keyboard, or was used by it
    QStringList FNames;       // the names assistive technology was last given
    int FNamesCols = 0;
};

// Makes a field with TFieldKeys answer as a table; once per program run.
void InstallFieldAccessible();
