#pragma once
// TMainForm: the program's window. It creates the controls, shows the task (Task.h) in them
// and turns the user's actions into changes of the task; it runs the solve run and draws the
// field picture, which it offers the features as their field view (FieldView.h). The features
// (task files, "Разбор", the exam dialog) work on the task and the view, not on the window.
#include "Controls.h"
#include "FieldPicture.h"
#include "FieldView.h"
#include "SpinEdit.h"
#include "Task.h"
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
    TPanel* Panel1 = nullptr;
    TPanel* Panel3 = nullptr;
    QLabel* Label1 = nullptr; // "Размер поля: ширина"
    TRxSpinEdit* WSpinEdit = nullptr;
    QLabel* Label2 = nullptr; // "высота"
    TRxSpinEdit* HSpinEdit = nullptr;
    QLabel* Label3 = nullptr;       // "Программа"
    QPushButton* ExamBtn = nullptr; // "Из условия…" (ExamDialog.h), right end of Label3's row
    QTabWidget* PageControl1 = nullptr;
    QWidget* Page2013 = nullptr;
    TqxSyntaxMemo* SyntaxMemo = nullptr; // the program editor
    QWidget* Page2011 = nullptr;
    std::array<QLabel*, 4> WhileLabels{}; // "пока"
    std::array<QLabel*, 4> FreeLabels{};  // "свободно"
    QComboBox* whileCB1 = nullptr;
    QComboBox* whileCB2 = nullptr;
    QComboBox* whileCB3 = nullptr;
    QComboBox* whileCB4 = nullptr;
    QComboBox* doCB1 = nullptr;
    QComboBox* doCB2 = nullptr;
    QComboBox* doCB3 = nullptr;
    QComboBox* doCB4 = nullptr;
    QPushButton* GoBtn = nullptr;
    QLabel* AnswerLabel = nullptr;
    TPanel* Panel2 = nullptr;
    QLabel* Label4 = nullptr; // the one-line notice
    TScrollBox* ScrollBox1 = nullptr;
    TWrapLabel* InstrLabel = nullptr;
    TPaintBox* Field = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* Panel5 = nullptr;
    TqxURLLabel* qxURLLabel1 = nullptr;

    // The task the window shows; the named values below are views onto it and its engine.
    TTask Task;
    // The window's state.
    std::unique_ptr<QImage> FieldBitmap;
    int WindowCols = 6; // field width the window width was last adjusted to
    int WindowRows = 6; // field height the window height was last adjusted to
    // The field size the walls and the target were last adjusted to: the task's.
    int PrevRows() const { return Task.H(); }
    int PrevCols() const { return Task.W(); }
    std::vector<TWallEntry>& Walls = Task.WallsInPlace();
    // The solve run; its Results (start cell followed by the path, one entry per qualifying
    // cell) and its ProgMemo (the program the interpreters run) are the task's.
    robot::TRobotEngine& Engine = Task.Engine;
    robot::TStrings& Results = Engine.Results;
    robot::TStrings& ProgMemo = Engine.ProgMemo;
    // The task's values live once, in the engine; the window reads and writes them there.
    char16_t& LastCol = Engine.Field.LastCol; // rightmost column of the last solve run
    int& LastRow = Engine.Field.LastRow;      // top row of the last solve run
    bool& Is2013 = Engine.Is2013;
    char16_t& TargetCol = Engine.Field.TargetCol;
    int& TargetRow = Engine.Field.TargetRow;
    int ErrorStyle = 0; // the program editor's style for the line of a syntax error
    std::unique_ptr<TTaskFiles> TaskFiles;    // opening and saving task files
    std::unique_ptr<TAnalysisLayer> Analysis; // "Разбор": the outcome of every start cell
    std::unique_ptr<TStrayEnd> StrayEnd;      // text after the top-level КОНЕЦ
    std::unique_ptr<TStepRun> StepRun;        // the program watched from one start cell

    // Start-up and shut-down.
    void FormCreate();
    void FormDestroy();
    // Key is the virtual-key code (F9 = 120).
    void FormKeyUp(int Key, Qt::KeyboardModifiers Shift);
    void Panel1Resize();
    void PageControl1Change();
    // The limits for a desktop work area given as Left, Top, Right, Bottom (Right and Bottom
    // exclusive).
    static TMinMaxInfo WMGetMinMaxInfo(int Left, int Top, int Right, int Bottom);

    // The program and the solve run.
    void whileCB1Change();
    void GoBtnClick();

    // The field picture.
    void DrawField();
    QPoint CellCenter(const QString& Address) const;
    void DrawPath(TCanvas& Canvas, const QString& Entry);
    void DrawTarget(TCanvas& Canvas, char16_t Col, int Row);
    void FieldPaint(QPainter& Painter);
    // The picture's size in pixels of the window (FieldBitmap holds device pixels).
    QSize FieldPictureSize() const;

    // Field editing and resizing.
    TWallLine LineAt(int X, int Y) const;
    QString CellAt(int X, int Y) const;
    void FieldMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void HSpinEditChange();
    void ApplyFieldSize();
    // The target to (Col, Row), as a Ctrl+click on that cell: when it moves, the results of
    // the last run go with the answer (the task's rule).
    void MoveTarget(char16_t Col, int Row);

    // The lines of the program editor.
    robot::TStrings ProgramLines() const;

    // The wall texts in list order.
    QStringList WallTexts() const;

    // The field view.
    QWidget* FieldWidget() const override;
    QString CellAt(QPoint Point) const override;
    QPoint CellCenter(char16_t Col, int Row) const override;
    void Redraw() override;
    void AddLayers(const FieldPicture::TExtraLayers* Layers) override;
    void RemoveLayers(const FieldPicture::TExtraLayers* Layers) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& EventType, void* Message, qintptr* Result) override;
#endif

private:
    void CreateControls();
    void AlignControls();
    void AlignPanel1();
    void AlignScrollBox();
    std::array<QComboBox*, 4> WhileBoxes() const;
    std::array<QComboBox*, 4> DoBoxes() const;
    void SetAnswer(const QString& Caption);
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
    QSize FCentredFrame;     // the frame size the window was last centred with
    int FieldWidth() const;  // W, the task's
    int FieldHeight() const; // H, the task's
    // The window follows a change of the task, after every feature has seen it.
    void TaskChanged(TTaskChanges What);
    void ShowPrograms();          // the editor's text and the 2011 lists from the task
    void ShowForm();              // the page of the task's form
    void ShowFieldSize();         // spin edits, bitmap, paint box and window for the task's size
    void ShowAnswer();            // the answer label
    void ProgramEdited();         // the editor's lines into the task
    bool FShowingProgram = false; // the editor is being given the task's program
    bool FShowingSize = false;    // the spin edits are being given the task's size
    bool FCreated = false;        // the constructor has finished
    std::vector<const FieldPicture::TExtraLayers*> FLayers;
    void MakePicture(); // the bitmap and the paint box at the picture's size, drawn
    // The bottom panel Panel2: 25 pixels high as designed, more for a second line of its
    // notice; the window grows where the left half has not the room for it, and gives back
    // what it grew when the panel is one line again.
    void SetBottomPanelHeight(int Height);
    int FBottomPanelHeight = 25;
    int FGrownForPanel = 0;
};
