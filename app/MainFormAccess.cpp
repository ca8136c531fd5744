// The window for the keyboard and for screen readers: the field's cell cursor and its keys in
// the key table, what each cell tells, names for the controls without a label of their own,
// the page switch by key and the answer announced after every solve.
#include "AnalysisLayer.h"
#include "StepRun.h"
#include "TextConvert.h"
#include "Unit1.h"
#include "robot_explain.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// The address of the cell (Col, Row) counted from the top-left, on a field H rows high: "a6".
QString Address(int Col, int Row, int H) {
    return QChar(u'a' + Col) + QString::number(H - Row);
}

} // namespace

void TMainForm::SetUpAccessibility() {
    FieldKeys->Cols = [this] { return Task.W(); };
    FieldKeys->Rows = [this] { return Task.H(); };
    FieldKeys->Facts = [this](int Col, int Row) { return CellFacts(Col, Row); };
    FieldKeys->OnToggleWall = [this](int Col, int Row, TFieldSide Side) {
        ToggleWallAt(Col, Row, Side);
    };
    FieldKeys->OnMoveTarget = [this](int Col, int Row) { MoveTarget(u'a' + Col, Task.H() - Row); };
    StepRun->FocusCell = [this] { return FieldKeys ? FieldKeys->FocusCellAddress() : QString(); };

    // The field's keys, in the window's table while the field has the focus.
    struct TFieldKey {
        const char* Name;
        Qt::Key Key;
        TFieldSide Side;
    };
    static const TFieldKey steps[] = {
        {"Поле: курсор вверх", Qt::Key_Up, fsTop},
        {"Поле: курсор вниз", Qt::Key_Down, fsBottom},
        {"Поле: курсор влево", Qt::Key_Left, fsLeft},
        {"Поле: курсор вправо", Qt::Key_Right, fsRight},
    };
    for (const TFieldKey& k : steps)
        Keys.Add(
            QString::fromUtf8(k.Name), {QKeySequence(k.Key)},
            [this, side = k.Side] {
                if (FieldKeys)
                    FieldKeys->Step(side);
            },
            TKeyTable::kfRepeats, Field);
    static const TFieldKey walls[] = {
        {"Поле: стена сверху клетки курсора (поставить или убрать)", Qt::Key_Up, fsTop},
        {"Поле: стена снизу клетки курсора", Qt::Key_Down, fsBottom},
        {"Поле: стена слева от клетки курсора", Qt::Key_Left, fsLeft},
        {"Поле: стена справа от клетки курсора", Qt::Key_Right, fsRight},
    };
    for (const TFieldKey& k : walls)
        Keys.Add(
            QString::fromUtf8(k.Name), {QKeySequence(Qt::SHIFT | k.Key)},
            [this, side = k.Side] {
                if (FieldKeys)
                    FieldKeys->ToggleWall(side);
            },
            0, Field);
    Keys.Add(
        QStringLiteral("Поле: цель в клетку курсора"),
        {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_T)},
        [this] {
            if (FieldKeys)
                FieldKeys->MoveTarget();
        },
        0, Field);
    // The pages by key, but not in the editor, whose Ctrl+PgUp and Ctrl+PgDn move the caret.
    const auto notInEditor = [this] { return !ProgramEditor->hasFocus(); };
    Keys.Add(
        QStringLiteral("Предыдущая страница программы"), {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        [this] { SwitchPage(-1); }, 0, nullptr, notInEditor);
    Keys.Add(
        QStringLiteral("Следующая страница программы"), {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        [this] { SwitchPage(1); }, 0, nullptr, notInEditor);

    // The size boxes named by their labels (the 2011 lists are named where they are made).
    WidthLabel->setBuddy(WidthBox);
    HeightLabel->setBuddy(HeightBox);

    // The answer is told after every solve, also when the count is the one shown before.
    Task.Observe([this](TTaskChanges What) {
        if ((What & tcSolved) && Solver.Answer() && AnswerLabel->isVisible()) {
            QAccessibleEvent e(AnswerLabel, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
    });
    FieldKeys->FieldChanged();
}

TFieldCellFacts TMainForm::CellFacts(int Col, int Row) const {
    TFieldCellFacts f;
    const int H = Task.H();
    const QString here = Address(Col, Row, H);
    const QStringList walls = Task.WallTexts();
    const auto wall = [&](int C, int R) {
        const QString there = Address(C, R, H);
        return walls.contains(here + there, Qt::CaseInsensitive) ||
               walls.contains(there + here, Qt::CaseInsensitive);
    };
    f.Walls[fsTop] = Row > 0 && wall(Col, Row - 1);
    f.Walls[fsRight] = Col < Task.W() - 1 && wall(Col + 1, Row);
    f.Walls[fsBottom] = Row < H - 1 && wall(Col, Row + 1);
    f.Walls[fsLeft] = Col > 0 && wall(Col - 1, Row);
    // The target only where the picture shows it, on the page "ЕГЭ-2013".
    f.Target = Task.Is2013() && Task.TargetCol() == u'a' + Col && Task.TargetRow() == H - Row;
    for (const robot::Text& entry : Solver.Results())
        if (ToQString(entry.substr(0, 2)).compare(here, Qt::CaseInsensitive) == 0)
            f.Marked = true;
    if (const robot::TFieldAnalysis* a = Analysis ? Analysis->Outcomes() : nullptr)
        for (const robot::TCellOutcome& o : a->Cells)
            if (o.StartCol == u'a' + Col && o.StartRow == H - Row)
                f.Outcome = ToQString(robot::DescribeOutcomeInLabels(o, Task.Is2013(), H));
    return f;
}

void TMainForm::ToggleWallAt(int Col, int Row, TFieldSide Side) {
    // The wall's text as a click on that line names it: the left or the upper cell first.
    const int H = Task.H();
    const QString here = Address(Col, Row, H);
    switch (Side) {
    case fsTop:
        Task.ToggleWall(Address(Col, Row - 1, H) + here);
        break;
    case fsBottom:
        Task.ToggleWall(here + Address(Col, Row + 1, H));
        break;
    case fsLeft:
        Task.ToggleWall(Address(Col - 1, Row, H) + here);
        break;
    case fsRight:
        Task.ToggleWall(here + Address(Col + 1, Row, H));
        break;
    }
}

void TMainForm::SwitchPage(int Step) {
    const int count = ProgramPages->count();
    if (count > 1)
        ProgramPages->setCurrentIndex((ProgramPages->currentIndex() + Step + count) % count);
}
