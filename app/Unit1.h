#pragma once
// TMainForm: the program's window. It creates the controls, shows the task (TaskModel.h) in
// them and turns the user's actions into changes of the task; it starts the solve run
// (SolveRun.h) and draws the field picture, which it offers the features as their field view
// (FieldView.h). The features (task files, "Разбор", the exam dialog) work on the task, the
// solve run and the view, not on the window, and add their keys to the window's key table
// (KeyTable.h).
#include "Controls.h"
#include "FieldAccess.h"
#include "FieldPicture.h"
#include "FieldView.h"
#include "KeyTable.h"
#include "SolveRun.h"
#include "SpinEdit.h"
#include "TaskModel.h"
#include "qxSyntMemo.h"
#include "qxURLLabel.h"
#include "robot_engine.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TCanvas;
class TTaskFiles;
class TAnalysisLayer;
class TStrayEnd;
class TStepRun;
class TPractice;

// Window size limits in the form the system asks for them.
struct TMinMaxInfo {
    QSize MaxSize;
    QPoint MaxPosition;
    QSize MinTrackSize;
    QSize MaxTrackSize;
};

class TMainForm : public QWidget, public TFieldView {
public:
    // The designed client area (the window without its frame) and the frame of the design.
    static constexpr int DesignClientWidth = 647;
    static constexpr int DesignClientHeight = 411;
    static constexpr int DesignFrameWidth = 655 - DesignClientWidth;
    static constexpr int DesignFrameHeight = 438 - DesignClientHeight;
    static constexpr int MinTrackWidth = 645;
    static constexpr int MinTrackHeight = 438;

    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Controls, in the order of the control tree.
    TPanel* LeftPane = nullptr;   // the left half: size row, program pages, button, bottom panel
    TPanel* SizeRow = nullptr;    // the field's size and the heading of the program
    QLabel* WidthLabel = nullptr; // "Размер поля: ширина"
    TRxSpinEdit* WidthBox = nullptr;
    QLabel* HeightLabel = nullptr; // "высота"
    TRxSpinEdit* HeightBox = nullptr;
    QLabel* ProgramLabel = nullptr;    // "Программа"
    QPushButton* ExamButton = nullptr; // "Из условия…" (ExamDialog.h), right end of its row
    QTabWidget* ProgramPages = nullptr;
    QWidget* Page2013 = nullptr;
    TqxSyntaxMemo* ProgramEditor = nullptr; // the 2013 program
    QWidget* Page2011 = nullptr;
    std::array<QLabel*, 4> WhileLabels{};  // "пока"
    std::array<QLabel*, 4> FreeLabels{};   // "свободно"
    std::array<QComboBox*, 4> SideBoxes{}; // the sides of the 2011 pairs
    std::array<QComboBox*, 4> MoveBoxes{}; // their moves
    QPushButton* SolveButton = nullptr;    // "Решить (F9)"
    QLabel* AnswerLabel = nullptr;
    TPanel* BottomPanel = nullptr;
    QLabel* NoticeLabel = nullptr;   // the one-line notice
    TScrollBox* FieldPane = nullptr; // the right half: instructions, field, link
    TWrapLabel* InstrLabel = nullptr;
    TPaintBox* Field = nullptr;
    TFieldKeys* FieldKeys = nullptr; // the field's cell cursor and its cells for screen readers
    TPanel* LinkRow = nullptr;
    TPanel* LinkPanel = nullptr;
    TqxURLLabel* HomeLink = nullptr;

    // The task the window shows, its solve run and the window's keys.
    TTaskModel Task;
    TSolveRun Solver{Task};
    TKeyTable Keys{*this};
    // The window's state.
    std::unique_ptr<QImage> FieldBitmap;
    int WindowCols = 6; // field width the window width was last adjusted to
    int WindowRows = 6; // field height the window height was last adjusted to
    int ErrorStyle = 0; // the program editor's style for the line of a syntax error
    std::unique_ptr<TTaskFiles> TaskFiles;    // opening and saving task files
    std::unique_ptr<TAnalysisLayer> Analysis; // "Разбор": the outcome of every start cell
    std::unique_ptr<TStrayEnd> StrayEnd;      // text after the top-level КОНЕЦ
    std::unique_ptr<TStepRun> StepRun;        // the program watched from one start cell
    std::unique_ptr<TPractice> Practice; // "Тренировка": the pupil counts, the window checks

    // The limits for a desktop work area given as Left, Top, Right, Bottom (Right and Bottom
    // exclusive).
    static TMinMaxInfo WMGetMinMaxInfo(int Left, int Top, int Right, int Bottom);

    // The user's actions.
    void SolveClicked(); // the button, F9: the solve run, its errors told
    void PasteClicked(); // Ctrl+Shift+V: the dialog of what the clipboard holds
    void SizeBoxChanged(TRxSpinEdit* Box);
    void PageChanged();
    void PairsChanged();
    void ProgramEdited(); // the editor's lines into the task
    void FieldClicked(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The target to (Col, Row), as a Ctrl+click on that cell: when it moves, the results of
    // the last run go with the answer (the task's rule).
    void MoveTarget(char16_t Col, int Row);

    // The field picture.
    void DrawField();
    void FieldPaint(QPainter& Painter);
    // The picture's size in pixels of the window (FieldBitmap holds device pixels).
    QSize FieldPictureSize() const;
    TWallLine LineAt(int X, int Y) const;
    QString CellAt(int X, int Y) const;

    // The lines of the program editor.
    robot::TStrings ProgramLines() const;

    // The field view.
    QWidget* FieldWidget() const override;
    QString CellAt(QPoint Point) const override;
    QPoint CellCenter(char16_t Col, int Row) const override;
    void Redraw() override;
    void AddLayers(const FieldPicture::TExtraLayers* Layers) override;
    void RemoveLayers(const FieldPicture::TExtraLayers* Layers) override;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& EventType, void* Message, qintptr* Result) override;
#endif

private:
    // The controls of each area of the design, with their handlers.
    void CreateControls();
    void CreateSizeRow();
    void CreateProgramPages();
    void CreateBottomPanel();
    void CreateFieldPane();
    void ConnectHandlers();
    void AddKeys();
    void SetUpEditorStyles();
    void ShowStartUpTask();
    void AlignControls();
    void AlignLeftPane();
    void AlignFieldPane();
    void SetAnswer(const QString& Caption);
    // Keyboard and screen readers (MainFormAccess.cpp): the field's keys and cells, names for
    // the controls that have no label of their own, the answer announced after every solve.
    void SetUpAccessibility();
    TFieldCellFacts CellFacts(int Col, int Row) const;
    void ToggleWallAt(int Col, int Row, TFieldSide Side);
    void SwitchPage(int Step);
    // The caret to the start of a program line (0-based), the line scrolled into view.
    void ShowErrorLine(int Line);
    // A compile error of the program: its line in the error style while the box is open.
    void ShowSyntaxError(const robot::ESyntaxError& Error);
    void SetInstrLabelWidth(int Width); // the height follows the wrapped text, at least 78
    // The window's place: centred on the available area of its screen at start-up, and
    // moved back onto that area, only as far as needed, when it grows with the field.
    QImage MakeFieldBitmap(QSize Size) const; // Size in pixels of the window
    bool FRecomposePending = false;           // the picture is to be made for a new density
    QRect AvailableArea() const;
    void CentreOnScreen();
    void KeepOnScreen();
    bool FShownOnce = false;
    QSize FCentredFrame; // the frame size the window was last centred with
    // The window follows a change of the task, after every feature has seen it.
    void TaskChanged(TTaskChanges What);
    void ShowPrograms();   // the editor's text and the 2011 lists from the task
    void ShowForm();       // the page of the task's form
    void ShowFieldSize();  // size boxes, bitmap, paint box and window for the task's size
    void ShowAnswer();     // the answer label
    bool FCreated = false; // the constructor has finished
    std::vector<const FieldPicture::TExtraLayers*> FLayers;
    void MakePicture(); // the bitmap and the paint box at the picture's size, drawn
    // The bottom panel: 25 pixels high as designed, more for a second line of its
    // notice; the window grows where the left half has not the room for it, and gives back
    // what it grew when the panel is one line again.
    void SetBottomPanelHeight(int Height);
    int FBottomPanelHeight = 25;
    int FGrownForPanel = 0;
};
