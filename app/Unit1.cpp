// The window's form: its controls as designed, their layout and the window's place on the
// screen. What the controls do is in MainFormActions.cpp, the field picture in
// MainFormPicture.cpp.
#include "Unit1.h"

#include "Practice.h"

#include "AnalysisLayer.h"
#include "Application.h"
#include "ComboAccessible.h"
#include "ExamDialog.h"
#include "FieldImageDialog.h"
#include "FileVersion.h"
#include "HelpPage.h"
#include "Practice.h"
#include "StepRun.h"
#include "StrayEnd.h"
#include "TaskFiles.h"
#include "TextConvert.h"
#include "robot_directions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#undef TextOut // the canvas's own TextOut, not the Win32 macro
#endif

namespace {

const QString DesignCaption = QStringLiteral("Решение задачи Z7 с роботом");
const QString InstrText2013 = QStringLiteral(
    "Для того, чтобы добавить или удалить стенку, щелкните по линии. После щелчка по кнопке "
    "«Решить» зеленым цветом будут отмечены все клетки, стартовав из которых Робот придет в "
    "отмеченную клетку. Чтобы изменить конечную точку, щелкните на нужной клетке при нажатой "
    "клавише Ctrl.");
const QString NoticeText = QStringLiteral("Тренажёр задачи ЕГЭ о роботе");

QFont MakeFont(const char* Face, int PixelSize, bool Bold = false) {
    QFont f(QString::fromLatin1(Face));
    f.setPixelSize(PixelSize);
    f.setBold(Bold);
    return f;
}

QLabel* MakeLabel(QWidget* Parent, const QString& Text, int X, int Y, const QFont& Font) {
    auto* l = new QLabel(Text, Parent);
    l->setFont(Font);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->move(X, Y);
    l->adjustSize();
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TMainForm::TMainForm(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(DesignCaption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/ege-robot.png")));
    QFont f = MakeFont("Courier New", 16);
    setFont(f);
    InstallNamedComboAccessible();
    CreateControls();
    setAcceptDrops(true); // a picture of a field dropped on the window: "Поле с картинки"
    resize(DesignClientWidth, DesignClientHeight);
    CentreOnScreen();
#ifndef Q_OS_WIN
    // Without the size-limits message the smallest size is given as the client area that the
    // design's frame would leave.
    setMinimumSize(MinTrackWidth - DesignFrameWidth, MinTrackHeight - DesignFrameHeight);
#endif
    AddKeys();
    // The features first, so that each has seen a change of the task before the window shows
    // and draws it.
    TaskFiles = std::make_unique<TTaskFiles>(Task, *this, Keys);
    Analysis =
        std::make_unique<TAnalysisLayer>(Task, Solver, *this, BottomPanel, NoticeLabel, Keys);
    Analysis->OnPanelHeight = [this](int Height) { SetBottomPanelHeight(Height); };
    StrayEnd = std::make_unique<TStrayEnd>(Task, *ProgramEditor, *Analysis);
    std::array<std::pair<QWidget*, QWidget*>, 4> pairs;
    for (std::size_t k = 0; k < 4; ++k)
        pairs[k] = {SideBoxes[k], MoveBoxes[k]};
    StepRun = std::make_unique<TStepRun>(Task, *this, BottomPanel, ProgramEditor, pairs, Keys);
    StepRun->OnSyntaxError = [this](const robot::ESyntaxError& e) { ShowSyntaxError(e); };
    Practice = std::make_unique<TPractice>(*this);
    Task.Observe([this](TTaskChanges What) { TaskChanged(What); });
    // The window "Клавиши" (F1) leads on to the help page.
    Keys.OnMoreHelp = [] { OpenHelpPage(); };
    // A task opened whole starts the editor's undo list afresh.
    Task.OnOpened = [this] { ProgramEditor->ClearUndo(); };
    SetUpAccessibility();
    SetUpEditorStyles();
    ShowStartUpTask();
    setTabOrder(SolveButton, Analysis->CheckBox());
    FCreated = true;
}

TMainForm::~TMainForm() {
    // No handler may run on a half-destroyed window while Qt deletes the controls.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    WidthBox->OnChange = nullptr;
    HeightBox->OnChange = nullptr;
    LeftPane->OnResize = nullptr;
    Field->OnPaint = nullptr;
    Field->OnMouseUp = nullptr;
    FieldPane->OnAlign = nullptr;
    ProgramEditor->OnChange = nullptr;
    // The field answers as a plain table of no cells from now on.
    delete FieldKeys;
    FieldKeys = nullptr;
    Practice.reset();
    StepRun.reset();
    TaskFiles.reset();
    StrayEnd.reset();
    Analysis.reset();
    FieldBitmap.reset();
}

void TMainForm::CreateControls() {
    LeftPane = new TPanel(this);
    LeftPane->setObjectName(QStringLiteral("LeftPane"));
    CreateSizeRow();
    CreateProgramPages();
    CreateBottomPanel();
    CreateFieldPane();

    // Tab order inside the left pane: the two size boxes, the pages, "Из условия…", the
    // button (and after it the check box "Разбор", see the constructor).
    setTabOrder(WidthBox, HeightBox);
    setTabOrder(HeightBox, ProgramPages);
    setTabOrder(ProgramPages, ExamButton);
    setTabOrder(ExamButton, SolveButton);
    SolveButton->setFocus();
    ConnectHandlers();
}

void TMainForm::CreateSizeRow() {
    const QFont sans13 = MakeFont("MS Sans Serif", 13);
    SizeRow = new TPanel(LeftPane);
    WidthLabel = MakeLabel(SizeRow, QStringLiteral("Размер поля: ширина"), 13, 14, sans13);
    WidthBox = new TRxSpinEdit(SizeRow);
    WidthBox->setObjectName(QStringLiteral("WidthBox"));
    HeightLabel = MakeLabel(SizeRow, QStringLiteral("высота"), 211, 14, sans13);
    HeightBox = new TRxSpinEdit(SizeRow);
    HeightBox->setObjectName(QStringLiteral("HeightBox"));
    for (TRxSpinEdit* s : {WidthBox, HeightBox}) {
        s->SetMinValue(2);
        s->SetMaxValue(9);
        s->SetIncrement(1);
        s->SetValue(6);
    }
    WidthBox->setGeometry(160, 9, 38, 26);
    HeightBox->setGeometry(263, 9, 38, 26);
    ProgramLabel = MakeLabel(SizeRow, QStringLiteral("Программа"), 14, 44,
                             MakeFont("MS Sans Serif", 13, true));
    ExamButton = new QPushButton(QStringLiteral("Из условия…"), SizeRow);
    ExamButton->setObjectName(QStringLiteral("ExamButton"));
    ExamButton->setFont(sans13);
    ExamButton->setToolTip(QStringLiteral("Программа из условия задачи (Ctrl+Shift+V)"));
    ExamButton->setFocusPolicy(Qt::TabFocus); // reached with Tab; a click leaves the focus
}

void TMainForm::CreateProgramPages() {
    ProgramPages = new QTabWidget(LeftPane);
    ProgramPages->setObjectName(QStringLiteral("ProgramPages"));
    ProgramPages->setFont(MakeFont("Courier New", 13));

    Page2013 = new QWidget;
    // The program editor with its designed settings; the highlighting of the robot language
    // is registered in SetUpEditorStyles.
    ProgramEditor = new TqxSyntaxMemo(Page2013);
    ProgramEditor->setObjectName(QStringLiteral("ProgramEditor"));
    ProgramEditor->setAccessibleName(QStringLiteral("Программа"));
    ProgramEditor->setCursor(Qt::IBeamCursor);
    ProgramEditor->SetTabStop(true);
    ProgramEditor->SetReadOnly(false);
    ProgramEditor->SetAutoIndent(true);
    ProgramEditor->SetGutterColor(clBtnFace);
    ProgramEditor->SetGutterWidth(0);
    ProgramEditor->SetFont(MakeFont("Courier New", 13));
    ProgramEditor->SetBkColor(clWhite);
    ProgramEditor->SetSelColor(clWhite);
    ProgramEditor->SetSelBkColor(clNavy);
    ProgramEditor->SetHiddenCaret(false);
    ProgramEditor->SetTabSize(4);
    ProgramEditor->SetUndoLimit(100);
    ProgramEditor->SetDelErase(false);
    ProgramEditor->SetDelimiterStyle(TCharStyle(clBlue, clWhite, 0));
    ProgramEditor->SetCommentStyle(TCharStyle(clSilver, clWhite, fsItalic));
    ProgramEditor->SetNumberStyle(TCharStyle(clNavy, clWhite, fsBold));
    ProgramEditor->SetCaseSensitive(false);
    // The start-up task's lines arrive as a loaded form's do: one by one through the line
    // store.
    for (const robot::Text& line : Task.Program2013())
        ProgramEditor->Lines()->Add(ToQString(line));
    // Each addition left the caret behind its line and scrolled the still small control after
    // it; the program is shown from its start, with the caret there.
    ProgramEditor->SetCaretY(0);
    ProgramEditor->SetCaretX(0);
    ProgramEditor->CollapseSelection();
    ProgramEditor->ScrollToCaret();
    auto* memoLayout = new QVBoxLayout(Page2013);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(ProgramEditor);

    Page2011 = new QWidget;
    Page2011->setFont(MakeFont("Courier New", 13));
    const QFont courier15 = MakeFont("Courier New", 15);
    const std::array<int, 4> listTops = {9, 35, 62, 89};
    const std::array<int, 4> labelTops = {13, 39, 66, 93};
    // The items in the order of the directions; "сверху " has kept its designed blank.
    QStringList sides, moves;
    for (const robot::TDirection& d : robot::Directions) {
        sides << ToQString(d.Side) + (d.Letter == u'u' ? QStringLiteral(" ") : QString());
        moves << ToQString(d.Move);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        WhileLabels[k] = MakeLabel(Page2011, QStringLiteral("пока"), 12, labelTops[k], courier15);
        SideBoxes[k] = new QComboBox(Page2011);
        SideBoxes[k]->setObjectName(QStringLiteral("SideBox%1").arg(k + 1));
        // Named for screen readers before anything asks (ComboAccessible.h).
        SideBoxes[k]->setAccessibleName(QStringLiteral("Условие %1").arg(k + 1));
        SideBoxes[k]->addItems(sides);
        SideBoxes[k]->setGeometry(52, listTops[k], 85, 23);
        FreeLabels[k] =
            MakeLabel(Page2011, QStringLiteral("свободно"), 141, labelTops[k], courier15);
        MoveBoxes[k] = new QComboBox(Page2011);
        MoveBoxes[k]->setObjectName(QStringLiteral("MoveBox%1").arg(k + 1));
        MoveBoxes[k]->setAccessibleName(QStringLiteral("Команда %1").arg(k + 1));
        MoveBoxes[k]->addItems(moves);
        MoveBoxes[k]->setGeometry(231, listTops[k], 85, 23);
        for (QComboBox* box : {SideBoxes[k], MoveBoxes[k]}) {
            box->setFont(courier15);
            box->setEditable(false);
        }
    }

    ProgramPages->addTab(Page2013, QStringLiteral("ЕГЭ-2013"));
    ProgramPages->addTab(Page2011, QStringLiteral("ЕГЭ-2011"));
    ProgramPages->setCurrentWidget(Page2013);
}

void TMainForm::CreateBottomPanel() {
    SolveButton = new QPushButton(QStringLiteral("Решить (F9)"), LeftPane);
    SolveButton->setObjectName(QStringLiteral("SolveButton"));
    SolveButton->setFont(MakeFont("MS Sans Serif", 13, true));
    SolveButton->setGeometry(15, 332, 303, 26);

    AnswerLabel =
        MakeLabel(LeftPane, QStringLiteral("Ответ:"), 14, 363, MakeFont("Courier New", 16, true));
    AnswerLabel->setObjectName(QStringLiteral("AnswerLabel"));
    AnswerLabel->hide();

    BottomPanel = new TPanel(LeftPane);
    NoticeLabel = MakeLabel(BottomPanel, NoticeText, 8, 5, MakeFont("MS Sans Serif", 13));
    {
        QPalette pal = NoticeLabel->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        NoticeLabel->setPalette(pal);
    }
}

void TMainForm::CreateFieldPane() {
    FieldPane = new TScrollBox(this);
    FieldPane->setObjectName(QStringLiteral("FieldPane"));
    FieldPane->resize(304, DesignClientHeight);
    QWidget* client = FieldPane->Client();
    InstrLabel = new TWrapLabel(InstrText2013, client);
    InstrLabel->setObjectName(QStringLiteral("InstrLabel"));
    InstrLabel->setFont(MakeFont("MS Sans Serif", 12));
    InstrLabel->LineHeight = 12;
    InstrLabel->move(7, 8);
    SetInstrLabelWidth(292);
    Field = new TPaintBox(client);
    Field->setObjectName(QStringLiteral("Field"));
    // Before anything asks the field for its accessibility: it answers as a table from now on.
    FieldKeys = new TFieldKeys(Field);
    Field->move(16, 93);
    LinkRow = new TPanel(client);
    LinkPanel = new TPanel(LinkRow);
    // The program has no web site: the link opens the help page shipped with it.
    HomeLink = new THelpLink(LinkPanel);
    HomeLink->setObjectName(QStringLiteral("HomeLink"));
    {
        QFont lf = MakeFont("MS Sans Serif", 13);
        lf.setUnderline(true);
        HomeLink->setFont(lf);
    }
    HomeLink->setToolTip(QStringLiteral("Подробная справка о программе (в браузере)"));
    HomeLink->Protocol = ipFILE;
    HomeLink->move(33, 5);
    HomeLink->SetCaption(QStringLiteral("Справка"));
}

void TMainForm::ConnectHandlers() {
    // Every handler runs guarded, so that no exception unwinds through Qt.
    LeftPane->OnResize = [this] {
        Guarded([this] {
            AlignLeftPane();
            SolveButton->resize(LeftPane->width() - 30, SolveButton->height());
        });
    };
    FieldPane->OnAlign = [this] { Guarded([this] { AlignFieldPane(); }); };
    connect(ExamButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { OpenExamDialog(this, Task, false); }); });
    WidthBox->OnChange = [this] { Guarded([this] { SizeBoxChanged(WidthBox); }); };
    HeightBox->OnChange = [this] { Guarded([this] { SizeBoxChanged(HeightBox); }); };
    connect(ProgramPages, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { PageChanged(); }); });
    // A user's choice only: a list set from code raises no event (ShowPrograms).
    for (std::size_t k = 0; k < 4; ++k)
        for (QComboBox* box : {SideBoxes[k], MoveBoxes[k]})
            connect(box, &QComboBox::activated, this,
                    [this] { Guarded([this] { PairsChanged(); }); });
    connect(SolveButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { SolveClicked(); }); });
    // The editor's text is the task's 2013 program.
    ProgramEditor->OnChange = [this](QObject*) { Guarded([this] { ProgramEdited(); }); };
    Field->OnPaint = [this](QPainter& p) { FieldPaint(p); };
    Field->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Guarded([&] { FieldClicked(b, s, x, y); });
    };
}

void TMainForm::AddKeys() {
    // The window's own keys; the features add theirs (TaskFiles, Analysis, StepRun).
    Keys.Add(
        QStringLiteral("Решить"), {QKeySequence(Qt::Key_F9)}, [this] { SolveClicked(); },
        TKeyTable::kfOnRelease | TKeyTable::kfAnyModifiers);
    Keys.Add(QStringLiteral("Из условия или поле с картинки (из буфера обмена)"),
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}, [this] { PasteClicked(); });
}

// ---------------------------------------------------------------------------------------------
// Docking: LeftPane fills the client area left of FieldPane, which keeps the right edge; inside
// LeftPane, SizeRow and ProgramPages stack at the top and BottomPanel keeps the bottom; inside the
// scroll box, LinkRow keeps the bottom and LinkPanel its right edge.

// A dropped image file (the first, of several) or image opens "Поле с картинки"; anything else
// is not taken.
void TMainForm::dragEnterEvent(QDragEnterEvent* Event) {
    const QMimeData* data = Event->mimeData();
    if (data->hasImage() || !DroppedPictures(data->urls()).isEmpty())
        Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* Event) {
    const QMimeData* data = Event->mimeData();
    const QStringList files = DroppedPictures(data->urls());
    Guarded([&] {
        if (!files.isEmpty())
            OpenFieldImageFile(this, Task, files.front());
        else if (data->hasImage())
            OpenFieldImageDialog(this, Task, qvariant_cast<QImage>(data->imageData()));
    });
    Event->acceptProposedAction();
}

void TMainForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // The frame the window system adds is known only now: centred again with it, once.
    if (!FShownOnce && frameGeometry().size() != FCentredFrame)
        CentreOnScreen();
    FShownOnce = true;
}

void TMainForm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    AlignControls();
}

void TMainForm::AlignControls() {
    const int sw = FieldPane->width();
    FieldPane->setGeometry(std::max(0, width() - sw), 0, sw, height());
    LeftPane->setGeometry(0, 0, std::max(0, width() - sw), height());
    AlignLeftPane();
    AlignFieldPane();
}

void TMainForm::AlignLeftPane() {
    const int w = LeftPane->width(), h = LeftPane->height();
    SizeRow->setGeometry(0, 0, w, 69);
    ExamButton->setGeometry(std::max(ProgramLabel->geometry().right() + 8, w - 15 - 110), 40, 110,
                            23);
    ProgramPages->setGeometry(0, 69, w, 254);
    BottomPanel->setGeometry(0, std::max(0, h - FBottomPanelHeight), w, FBottomPanelHeight);
}

void TMainForm::AlignFieldPane() {
    QWidget* client = FieldPane->Client();
    const QSize view = FieldPane->viewport()->size();
    const QRect used = InstrLabel->geometry().united(Field->geometry());
    const int w = std::max(view.width(), used.right() + 1);
    const int h = std::max(view.height(), used.bottom() + 1 + 25);
    client->resize(w, h);
    LinkRow->setGeometry(0, h - 25, w, 25);
    LinkPanel->setGeometry(w - 185, 0, 185, 25);
}

// ---------------------------------------------------------------------------------------------
// Size limits, panel heights and the window's place

TMinMaxInfo TMainForm::WMGetMinMaxInfo(int Left, int Top, int Right, int Bottom) {
    TMinMaxInfo info;
    info.MaxSize = QSize(Right - Left + 1, Bottom - Top + 1);
    info.MaxTrackSize = info.MaxSize;
    info.MaxPosition = QPoint(0, 0);
    info.MinTrackSize = QSize(MinTrackWidth, MinTrackHeight);
    return info;
}

#ifdef Q_OS_WIN
bool TMainForm::nativeEvent(const QByteArray& EventType, void* Message, qintptr* Result) {
    auto* msg = static_cast<MSG*>(Message);
    if (msg->message == WM_GETMINMAXINFO) {
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        const TMinMaxInfo info = WMGetMinMaxInfo(area.left, area.top, area.right, area.bottom);
        auto* mmi = reinterpret_cast<MINMAXINFO*>(msg->lParam);
        mmi->ptMaxSize = {info.MaxSize.width(), info.MaxSize.height()};
        mmi->ptMaxPosition = {info.MaxPosition.x(), info.MaxPosition.y()};
        mmi->ptMinTrackSize = {info.MinTrackSize.width(), info.MinTrackSize.height()};
        mmi->ptMaxTrackSize = {info.MaxTrackSize.width(), info.MaxTrackSize.height()};
        *Result = 0;
        return true;
    }
    return QWidget::nativeEvent(EventType, Message, Result);
}
#endif

void TMainForm::SetInstrLabelWidth(int Width) {
    InstrLabel->resize(Width, std::max(78, InstrLabel->TextHeight(Width)));
}

void TMainForm::SetBottomPanelHeight(int Height) {
    if (Height == FBottomPanelHeight)
        return;
    FBottomPanelHeight = Height;
    if (FGrownForPanel > 0) {
        resize(width(), height() - FGrownForPanel);
        FGrownForPanel = 0;
    }
    // Every control of the left half above the panel, as the design has them above 25.
    const int need = DesignClientHeight - 25 + Height;
    if (height() < need) {
        FGrownForPanel = need - height();
        resize(width(), need);
    }
    AlignControls();
}

QRect TMainForm::AvailableArea() const {
    const QScreen* s = screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void TMainForm::CentreOnScreen() {
    const QRect area = AvailableArea();
    if (area.isEmpty())
        return;
    const QSize frame = frameGeometry().size();
    FCentredFrame = frame;
    const int x = area.left() + (area.width() - frame.width()) / 2;
    const int y = area.top() + (area.height() - frame.height()) / 2;
    // A window larger than the area keeps its top-left corner (and its caption) on it.
    move(std::max(x, area.left()), std::max(y, area.top()));
}

void TMainForm::KeepOnScreen() {
    const QRect area = AvailableArea();
    if (area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    int x = frame.left(), y = frame.top();
    if (frame.right() > area.right())
        x -= frame.right() - area.right();
    if (frame.bottom() > area.bottom())
        y -= frame.bottom() - area.bottom();
    x = std::max(x, std::min(frame.left(), area.left()));
    y = std::max(y, std::min(frame.top(), area.top()));
    if (x != frame.left() || y != frame.top())
        move(x, y);
}
