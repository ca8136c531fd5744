// The window's actions: start-up, the user's edits as changes of the task, the solve run, and
// the window following each change of the task.
#include "Unit1.h"

#include "AnalysisLayer.h"
#include "Clipboard.h"
#include "ExamDialog.h"
#include "FieldImageDialog.h"
#include "FileVersion.h"
#include "MessageDlg.h"
#include "TextConvert.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Start-up

void TMainForm::SetUpEditorStyles() {
    // The version in the caption; without version information the caption stays.
    try {
        const TVersionInfo info;
        if (info.HasVersion())
            setWindowTitle(windowTitle() + QStringLiteral(". Версия ") + info.VersionText());
    } catch (...) {
    }
    // The program editor's styles, each added right before its words; the error style last.
    TStyleList& styles = *ProgramEditor->StyleList();
    ProgramEditor->AddWordList(styles.AddStyle(clBlack, clWhite, fsBold),
                               ToQStringList(robot::KeyWords2013()));
    ProgramEditor->AddWordList(styles.AddStyle(clFuchsia, clWhite, fsBold),
                               ToQStringList(robot::SideWords2013()));
    ProgramEditor->AddWordList(styles.AddStyle(clBlue, clWhite, fsBold),
                               ToQStringList(robot::MoveWords2013()));
    ErrorStyle = styles.AddStyle(clYellow, clRed, fsBold);
}

void TMainForm::ShowStartUpTask() {
    // The editor holds the start-up program already; the lists, the page and the picture
    // follow the task. The window was laid out for 6 x 6.
    ShowPrograms();
    ShowForm();
    FieldBitmap = std::make_unique<QImage>();
    WindowCols = WindowRows = 6;
    ShowFieldSize();
    ShowAnswer();
    // The lines the form put into the editor are records of its list; they are no edit of
    // the pupil's to undo.
    ProgramEditor->ClearUndo();
}

// ---------------------------------------------------------------------------------------------
// The user's actions

robot::TStrings TMainForm::ProgramLines() const {
    return ToTexts(ProgramEditor->LinesText());
}

void TMainForm::ProgramEdited() {
    Task.SetProgram2013(ProgramLines());
}

void TMainForm::PairsChanged() {
    TPairs pairs{};
    for (std::size_t k = 0; k < 4; ++k)
        pairs[k] = {SideBoxes[k]->currentIndex(), MoveBoxes[k]->currentIndex()};
    Task.SetPairs2011(pairs);
}

void TMainForm::PageChanged() {
    QString caption = InstrLabel->text();
    const QString robotWord = QStringLiteral("Робот ");
    const qsizetype at = caption.indexOf(robotWord);
    if (at >= 0)
        caption.truncate(at + robotWord.size());
    const bool is2013 = ProgramPages->currentWidget() == Page2013;
    if (is2013)
        caption += QStringLiteral("придет в отмеченную клетку. Чтобы изменить конечную точку, ") +
                   QStringLiteral("щелкните на нужной клетке при нажатой клавише Ctrl.");
    else
        caption += QStringLiteral("вернется в исходную точку.");
    InstrLabel->setText(caption);
    SetInstrLabelWidth(InstrLabel->width());
    // The change of form empties the results and redraws the picture (TaskChanged).
    Task.SetIs2013(is2013);
}

void TMainForm::SizeBoxChanged(TRxSpinEdit* Box) {
    // The task takes the box's value; the other box shows the task's already.
    Task.SetSize(Box == WidthBox ? Box->Value() : Task.W(),
                 Box == HeightBox ? Box->Value() : Task.H());
}

void TMainForm::FieldClicked(Qt::MouseButton /*Button*/, Qt::KeyboardModifiers Shift, int X,
                             int Y) {
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const TWallLine line = LineAt(X, Y);
    if (line.Kind != 0) {
        if (!ctrl)
            Task.ToggleWall(line.Name);
    } else if (ctrl) {
        const QString cell = CellAt(X, Y);
        if (cell.isEmpty())
            return;
        bool ok = false;
        const int row = cell.mid(1).toInt(&ok);
        MoveTarget(cell[0].unicode(), ok ? row : 1);
    }
}

void TMainForm::MoveTarget(char16_t Col, int Row) {
    Task.SetTarget(Col, Row);
}

void TMainForm::PasteClicked() {
    QImage picture;
    if (ClipboardGetImage(picture))
        OpenFieldImageDialog(this, Task, picture);
    else
        OpenExamDialog(this, Task, true);
}

void TMainForm::SolveClicked() {
    try {
        // The picture shows the field without marks, then each mark as it is found.
        Solver.Solve([this] { DrawField(); });
        if (Solver.Results().empty())
            DrawField();
    } catch (const robot::EInOutError& e) {
        // What the run found shows while the box is open.
        MessageDlg(QStringLiteral("Ошибка: ") + ToQString(e.Message()), mtInformation);
    } catch (const robot::ESyntaxError& e) {
        ShowSyntaxError(e);
    }
}

void TMainForm::SetAnswer(const QString& Caption) {
    AnswerLabel->setText(Caption);
    AnswerLabel->adjustSize();
}

void TMainForm::ShowSyntaxError(const robot::ESyntaxError& Error) {
    // The offending line in the error style while the box is open, its own look after.
    const int line = Error.Line() - 1;
    const bool onLine = line >= 0 && line < ProgramEditor->Lines()->Count();
    if (onLine)
        ShowErrorLine(line);
    const int previous = onLine ? ProgramEditor->ChangeLineStyle(line, ErrorStyle) : 0;
    const TScopeExit restore([&] {
        if (onLine && line < ProgramEditor->Lines()->Count())
            ProgramEditor->ChangeLineStyle(line, previous);
    });
    // A screen reader says the line with the error, which the eye finds marked.
    const QString spoken = onLine ? QStringLiteral("Строка %1: %2")
                                        .arg(line + 1)
                                        .arg(ProgramEditor->Lines()->Get(line).trimmed())
                                  : QString();
    MessageDlg(QStringLiteral("Ошибка: ") + ToQString(Error.Message()), mtError, spoken);
}

void TMainForm::ShowErrorLine(int Line) {
    // The column first, so that the line is not filled with blanks up to the old column.
    ProgramEditor->SetCaretX(0);
    ProgramEditor->SetCaretY(Line);
    ProgramEditor->CollapseSelection();
    ProgramEditor->ScrollToCaret();
}

// ---------------------------------------------------------------------------------------------
// The window follows the task

void TMainForm::TaskChanged(TTaskChanges What) {
    if (What & tcSize)
        ShowFieldSize();
    if (What & tcProgram)
        ShowPrograms();
    if (What & tcForm)
        ShowForm();
    if (What & (tcResults | tcSolved))
        ShowAnswer();
    // The picture, unless only the program changed or a run ended that drew as it went.
    if (What & ~(tcProgram | tcSolved))
        DrawField();
}

void TMainForm::ShowPrograms() {
    const robot::TStrings& lines = Task.Program2013();
    if (ProgramLines() != lines) {
        // The editor's change events bring the same lines back, which changes nothing.
        TqxSyntaxMemo& memo = *ProgramEditor;
        if (Task.ProgramChangeUndoable()) {
            // The whole text selected and replaced, as a paste over it would: one undo
            // record, the highlighting of typed text.
            const int last = memo.Lines()->Count() - 1;
            const int lastLength = last >= 0 ? static_cast<int>(memo.Lines()->Get(last).size()) : 0;
            memo.SetCaretY(0);
            memo.SetCaretX(0);
            memo.CollapseSelection();
            memo.SetSelection(0, 0, lastLength, std::max(last, 0));
            memo.InsertText(ToQStringList(lines).join(QStringLiteral("\r\n")));
        } else {
            memo.SetLinesText(ToQStringList(lines)); // the lines exactly, as a file gave them
        }
        memo.SetCaretY(0);
        memo.SetCaretX(0);
        memo.CollapseSelection();
        memo.ScrollToCaret();
    }
    // Set from code, the lists raise no change event.
    for (std::size_t k = 0; k < 4; ++k) {
        const auto [side, move] = Task.Pairs2011()[k];
        if (SideBoxes[k]->currentIndex() != side)
            SideBoxes[k]->setCurrentIndex(side);
        if (MoveBoxes[k]->currentIndex() != move)
            MoveBoxes[k]->setCurrentIndex(move);
    }
}

void TMainForm::ShowForm() {
    QWidget* page = Task.Is2013() ? Page2013 : Page2011;
    if (ProgramPages->currentWidget() != page)
        ProgramPages->setCurrentWidget(page); // the page change runs as the user's would
}

void TMainForm::ShowAnswer() {
    if (const std::optional<int> count = Solver.Answer()) {
        SetAnswer(QStringLiteral("Подходит клеток: ") + QString::number(*count));
        AnswerLabel->show();
    } else {
        AnswerLabel->hide();
    }
}

void TMainForm::ShowFieldSize() {
    const int W = Task.W(), H = Task.H();
    // Each box's change event gives the task the size it has already, which changes nothing.
    if (WidthBox->Value() != W)
        WidthBox->SetValue(W);
    if (HeightBox->Value() != H)
        HeightBox->SetValue(H);
    MakePicture();
    AlignFieldPane();

    int dw = 0, dh = 0;
    if (W >= 6) {
        dw = FieldGeometry::CellSize * (W - WindowCols);
        WindowCols = W;
    }
    if (H >= 6) {
        dh = FieldGeometry::CellSize * (H - WindowRows);
        WindowRows = H;
    }
    if (dw != 0 || dh != 0)
        resize(width() + dw, height() + dh);
    if (dw > 0 || dh > 0)
        KeepOnScreen();
    // The right half widens with the field beyond 6 columns, so that the left half keeps its
    // width; at start-up the design has it so already.
    if (FCreated) {
        const int extra = W > 6 ? FieldGeometry::CellSize * (W - 6) : 0;
        FieldPane->resize(304 + extra, FieldPane->height());
        SetInstrLabelWidth(292 + extra);
        AlignControls();
    }
}
