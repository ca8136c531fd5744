#include "Unit1.h"

#include "AnalysisLayer.h"
#include "Application.h"
#include "Canvas.h"
#include "Clipboard.h"
#include "ExamDialog.h"
#include "FieldImageDialog.h"
#include "FileVersion.h"
#include "KeyCodes.h"
#include "MessageDlg.h"
#include "ScopedValue.h"
#include "StepRun.h"
#include "StrayEnd.h"
#include "TaskFiles.h"
#include "robot_directions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#undef TextOut // the canvas's own TextOut, not the Win32 macro
#endif

#ifndef ROBOT_HOME_PAGE
#define ROBOT_HOME_PAGE ""
#endif

namespace {

const QString DesignCaption = QStringLiteral("Решение задачи Z7 с роботом");
const QString InstrText2013 = QStringLiteral(
    "Для того, чтобы добавить или удалить стенку, щелкните по линии. После щелчка по кнопке "
    "«Решить» зеленым цветом будут отмечены все клетки, стартовав из которых Робот придет в "
    "отмеченную клетку. Чтобы изменить конечную точку, щелкните на нужной клетке при нажатой "
    "клавише Ctrl.");
const QString NoticeText = QStringLiteral("Тренажёр задачи ЕГЭ о роботе");

using FieldGeometry::CellSize;
using FieldGeometry::Margin;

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

robot::Text ToText(const QString& s) {
    return s.toStdU16String();
}

QString ToQString(const robot::Text& s) {
    return QString::fromStdU16String(s);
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
    CreateControls();
    setAcceptDrops(true); // a picture of a field dropped on the window: "Поле с картинки"
    resize(DesignClientWidth, DesignClientHeight);
    CentreOnScreen();
#ifndef Q_OS_WIN
    // Without the size-limits message the smallest size is given as the client area that the
    // design's frame would leave.
    setMinimumSize(MinTrackWidth - DesignFrameWidth, MinTrackHeight - DesignFrameHeight);
#endif
    qApp->installEventFilter(this);
    // The features first, so that each has seen a change of the task before the window shows
    // and draws it.
    TaskFiles = std::make_unique<TTaskFiles>(Task, *this);
    Analysis = std::make_unique<TAnalysisLayer>(Task, *this, Panel2, Label4);
    Analysis->OnPanelHeight = [this](int Height) { SetBottomPanelHeight(Height); };
    StrayEnd = std::make_unique<TStrayEnd>(Task, *SyntaxMemo, *Analysis);
    StepRun = std::make_unique<TStepRun>(
        Task, *this, Panel2, SyntaxMemo,
        std::array<std::pair<QWidget*, QWidget*>, 4>{
            {{whileCB1, doCB1}, {whileCB2, doCB2}, {whileCB3, doCB3}, {whileCB4, doCB4}}});
    StepRun->OnSyntaxError = [this](const robot::ESyntaxError& e) { ShowSyntaxError(e); };
    Task.Observe([this](TTaskChanges What) { TaskChanged(What); });
    FormCreate();
    setTabOrder(GoBtn, Analysis->CheckBox());
    FCreated = true;
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    // No handler may run on a half-destroyed window while Qt deletes the controls.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    WSpinEdit->OnChange = nullptr;
    HSpinEdit->OnChange = nullptr;
    Panel1->OnResize = nullptr;
    Field->OnPaint = nullptr;
    Field->OnMouseUp = nullptr;
    ScrollBox1->OnAlign = nullptr;
    SyntaxMemo->OnChange = nullptr;
    SyntaxMemo->OnMoveCursor = nullptr;
    StepRun.reset();
    TaskFiles.reset();
    StrayEnd.reset();
    Analysis.reset();
    FormDestroy();
}

void TMainForm::CreateControls() {
    const QFont sans13 = MakeFont("MS Sans Serif", 13);
    const QFont sans13Bold = MakeFont("MS Sans Serif", 13, true);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    Panel3 = new TPanel(Panel1);
    Label1 = MakeLabel(Panel3, QStringLiteral("Размер поля: ширина"), 13, 14, sans13);
    WSpinEdit = new TRxSpinEdit(Panel3);
    WSpinEdit->setObjectName(QStringLiteral("WSpinEdit"));
    Label2 = MakeLabel(Panel3, QStringLiteral("высота"), 211, 14, sans13);
    HSpinEdit = new TRxSpinEdit(Panel3);
    HSpinEdit->setObjectName(QStringLiteral("HSpinEdit"));
    for (TRxSpinEdit* s : {WSpinEdit, HSpinEdit}) {
        s->SetMinValue(2);
        s->SetMaxValue(9);
        s->SetIncrement(1);
        s->SetValue(6);
    }
    WSpinEdit->setGeometry(160, 9, 38, 26);
    HSpinEdit->setGeometry(263, 9, 38, 26);
    Label3 = MakeLabel(Panel3, QStringLiteral("Программа"), 14, 44, sans13Bold);
    ExamBtn = new QPushButton(QStringLiteral("Из условия…"), Panel3);
    ExamBtn->setObjectName(QStringLiteral("ExamBtn"));
    ExamBtn->setFont(sans13);
    ExamBtn->setToolTip(QStringLiteral("Программа из условия задачи (Ctrl+Shift+V)"));
    ExamBtn->setFocusPolicy(Qt::TabFocus); // reached with Tab; a click leaves the focus
    connect(ExamBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { OpenExamDialog(this, Task, false); }); });
    {
        auto* paste = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), this);
        paste->setContext(Qt::WindowShortcut);
        // The dialog of what the clipboard holds: a picture of a field, or an exam text.
        connect(paste, &QShortcut::activated, this, [this] {
            Guarded([this] {
                QImage picture;
                if (ClipboardGetImage(picture))
                    OpenFieldImageDialog(this, Task, picture);
                else
                    OpenExamDialog(this, Task, true);
            });
        });
    }

    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFont(MakeFont("Courier New", 13));

    Page2013 = new QWidget;
    // The program editor with its designed settings; the highlighting of the robot language
    // is registered in FormCreate.
    SyntaxMemo = new TqxSyntaxMemo(Page2013);
    SyntaxMemo->setObjectName(QStringLiteral("SyntaxMemo"));
    SyntaxMemo->setAccessibleName(QStringLiteral("Программа"));
    SyntaxMemo->setCursor(Qt::IBeamCursor);
    SyntaxMemo->SetTabStop(true);
    SyntaxMemo->SetReadOnly(false);
    SyntaxMemo->SetAutoIndent(true);
    SyntaxMemo->SetGutterColor(clBtnFace);
    SyntaxMemo->SetGutterWidth(0);
    SyntaxMemo->SetFont(MakeFont("Courier New", 13));
    SyntaxMemo->SetBkColor(clWhite);
    SyntaxMemo->SetSelColor(clWhite);
    SyntaxMemo->SetSelBkColor(clNavy);
    SyntaxMemo->SetHiddenCaret(false);
    SyntaxMemo->SetTabSize(4);
    SyntaxMemo->SetUndoLimit(100);
    SyntaxMemo->SetDelErase(false);
    SyntaxMemo->SetDelimiterStyle(TCharStyle(clBlue, clWhite, 0));
    SyntaxMemo->SetCommentStyle(TCharStyle(clSilver, clWhite, fsItalic));
    SyntaxMemo->SetNumberStyle(TCharStyle(clNavy, clWhite, fsBold));
    SyntaxMemo->SetCaseSensitive(false);
    // The designed lines arrive as a loaded form's do: one by one through the line store.
    for (const robot::Text& line : robot::DefaultProgram2013())
        SyntaxMemo->Lines()->Add(ToQString(line));
    // Each addition left the caret behind its line and scrolled the still small control after
    // it; the program is shown from its start, with the caret there.
    SyntaxMemo->SetCaretY(0);
    SyntaxMemo->SetCaretX(0);
    SyntaxMemo->CollapseSelection();
    SyntaxMemo->ScrollToCaret();
    auto* memoLayout = new QVBoxLayout(Page2013);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(SyntaxMemo);

    Page2011 = new QWidget;
    Page2011->setFont(MakeFont("Courier New", 13));
    const QFont courier15 = MakeFont("Courier New", 15);
    const std::array<int, 4> listTops = {9, 35, 62, 89};
    const std::array<int, 4> labelTops = {13, 39, 66, 93};
    // The items in the order of the directions; "сверху " has kept its designed blank.
    QStringList sides, moves;
    for (const robot::TDirection& d : robot::Directions) {
        sides << ToQString(robot::Text(d.Side)) +
                     (d.Letter == u'u' ? QStringLiteral(" ") : QString());
        moves << ToQString(robot::Text(d.Move));
    }
    std::array<QComboBox*, 4> whiles{}, dos{};
    for (std::size_t k = 0; k < 4; ++k) {
        WhileLabels[k] = MakeLabel(Page2011, QStringLiteral("пока"), 12, labelTops[k], courier15);
        whiles[k] = new QComboBox(Page2011);
        whiles[k]->setObjectName(QStringLiteral("whileCB%1").arg(k + 1));
        whiles[k]->addItems(sides);
        whiles[k]->setGeometry(52, listTops[k], 85, 23);
        FreeLabels[k] =
            MakeLabel(Page2011, QStringLiteral("свободно"), 141, labelTops[k], courier15);
        dos[k] = new QComboBox(Page2011);
        dos[k]->setObjectName(QStringLiteral("doCB%1").arg(k + 1));
        dos[k]->addItems(moves);
        dos[k]->setGeometry(231, listTops[k], 85, 23);
        for (QComboBox* box : {whiles[k], dos[k]}) {
            box->setFont(courier15);
            box->setEditable(false);
        }
    }
    whileCB1 = whiles[0];
    whileCB2 = whiles[1];
    whileCB3 = whiles[2];
    whileCB4 = whiles[3];
    doCB1 = dos[0];
    doCB2 = dos[1];
    doCB3 = dos[2];
    doCB4 = dos[3];

    PageControl1->addTab(Page2013, QStringLiteral("ЕГЭ-2013"));
    PageControl1->addTab(Page2011, QStringLiteral("ЕГЭ-2011"));
    PageControl1->setCurrentWidget(Page2013);

    GoBtn = new QPushButton(QStringLiteral("Решить (F9)"), Panel1);
    GoBtn->setObjectName(QStringLiteral("GoBtn"));
    GoBtn->setFont(sans13Bold);
    GoBtn->setGeometry(15, 332, 303, 26);

    AnswerLabel =
        MakeLabel(Panel1, QStringLiteral("Ответ:"), 14, 363, MakeFont("Courier New", 16, true));
    AnswerLabel->setObjectName(QStringLiteral("AnswerLabel"));
    AnswerLabel->hide();

    Panel2 = new TPanel(Panel1);
    Label4 = MakeLabel(Panel2, NoticeText, 8, 5, sans13);
    {
        QPalette pal = Label4->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        Label4->setPalette(pal);
    }

    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->resize(304, DesignClientHeight);
    QWidget* client = ScrollBox1->Client();
    InstrLabel = new TWrapLabel(InstrText2013, client);
    InstrLabel->setObjectName(QStringLiteral("InstrLabel"));
    InstrLabel->setFont(MakeFont("MS Sans Serif", 12));
    InstrLabel->LineHeight = 12;
    InstrLabel->move(7, 8);
    SetInstrLabelWidth(292);
    Field = new TPaintBox(client);
    Field->setObjectName(QStringLiteral("Field"));
    Field->move(16, 93);
    Panel4 = new TPanel(client);
    Panel5 = new TPanel(Panel4);
    qxURLLabel1 = new TqxURLLabel(Panel5);
    qxURLLabel1->setObjectName(QStringLiteral("qxURLLabel1"));
    {
        QFont lf = sans13;
        lf.setUnderline(true);
        qxURLLabel1->setFont(lf);
    }
    qxURLLabel1->setToolTip(QStringLiteral("Сайт автора"));
    qxURLLabel1->Protocol = ipWWW;
    qxURLLabel1->move(33, 5);
    {
        // The label opens its caption with the protocol prefix in front, so it shows the
        // address without a scheme that the prefix would duplicate.
        QString address = QStringLiteral(ROBOT_HOME_PAGE);
        for (const char* scheme : {"https://", "http://"})
            if (address.startsWith(QLatin1String(scheme))) {
                address.remove(0, static_cast<qsizetype>(qstrlen(scheme)));
                break;
            }
        qxURLLabel1->SetCaption(address);
    }

    // Tab order inside Panel1: the two spin edits, the pages, "Из условия…", the button (and
    // after it the check box "Разбор", see the constructor).
    setTabOrder(WSpinEdit, HSpinEdit);
    setTabOrder(HSpinEdit, PageControl1);
    setTabOrder(PageControl1, ExamBtn);
    setTabOrder(ExamBtn, GoBtn);
    GoBtn->setFocus();

    // Event handlers. Every handler runs guarded, so that no exception unwinds through Qt.
    Panel1->OnResize = [this] {
        Guarded([this] {
            AlignPanel1();
            Panel1Resize();
        });
    };
    ScrollBox1->OnAlign = [this] { Guarded([this] { AlignScrollBox(); }); };
    WSpinEdit->OnChange = [this] { Guarded([this] { HSpinEditChange(); }); };
    HSpinEdit->OnChange = [this] { Guarded([this] { HSpinEditChange(); }); };
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { PageControl1Change(); }); });
    for (QComboBox* box : {whileCB1, whileCB2, whileCB3, whileCB4, doCB1, doCB2, doCB3, doCB4})
        connect(box, &QComboBox::activated, this,
                [this] { Guarded([this] { whileCB1Change(); }); });
    connect(GoBtn, &QPushButton::clicked, this, [this] { Guarded([this] { GoBtnClick(); }); });
    // The editor's text is the task's 2013 program; a caret move may trim or pad a line.
    SyntaxMemo->OnChange = [this](QObject*) { Guarded([this] { ProgramEdited(); }); };
    SyntaxMemo->OnMoveCursor = [this](QObject*) { Guarded([this] { ProgramEdited(); }); };
    Field->OnPaint = [this](QPainter& p) { FieldPaint(p); };
    Field->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Guarded([&] { FieldMouseUp(b, s, x, y); });
    };
}

// ---------------------------------------------------------------------------------------------
// Docking: Panel1 fills the client area left of ScrollBox1, which keeps the right edge; inside
// Panel1, Panel3 and PageControl1 stack at the top and Panel2 keeps the bottom; inside the
// scroll box, Panel4 keeps the bottom and Panel5 its right edge.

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
    const int sw = ScrollBox1->width();
    ScrollBox1->setGeometry(std::max(0, width() - sw), 0, sw, height());
    Panel1->setGeometry(0, 0, std::max(0, width() - sw), height());
    AlignPanel1();
    AlignScrollBox();
}

void TMainForm::AlignPanel1() {
    const int w = Panel1->width(), h = Panel1->height();
    Panel3->setGeometry(0, 0, w, 69);
    ExamBtn->setGeometry(std::max(Label3->geometry().right() + 8, w - 15 - 110), 40, 110, 23);
    PageControl1->setGeometry(0, 69, w, 254);
    Panel2->setGeometry(0, std::max(0, h - FBottomPanelHeight), w, FBottomPanelHeight);
}

void TMainForm::AlignScrollBox() {
    QWidget* client = ScrollBox1->Client();
    const QSize view = ScrollBox1->viewport()->size();
    const QRect used = InstrLabel->geometry().united(Field->geometry());
    const int w = std::max(view.width(), used.right() + 1);
    const int h = std::max(view.height(), used.bottom() + 1 + 25);
    client->resize(w, h);
    Panel4->setGeometry(0, h - 25, w, 25);
    Panel5->setGeometry(w - 185, 0, 185, 25);
}

// ---------------------------------------------------------------------------------------------
// Start-up and window handlers

void TMainForm::FormCreate() {
    // The version in the caption; without version information the caption stays.
    try {
        const TVersionInfo info;
        if (info.HasVersion())
            setWindowTitle(windowTitle() + QStringLiteral(". Версия ") + info.VersionText());
    } catch (...) {
    }
    // The program editor's styles, each added right before its words; the error style last.
    TStyleList& styles = *SyntaxMemo->StyleList();
    SyntaxMemo->AddWordList(styles.AddStyle(clBlack, clWhite, fsBold),
                            ToQStringList(robot::KeyWords2013()));
    SyntaxMemo->AddWordList(styles.AddStyle(clFuchsia, clWhite, fsBold),
                            ToQStringList(robot::SideWords2013()));
    SyntaxMemo->AddWordList(styles.AddStyle(clBlue, clWhite, fsBold),
                            ToQStringList(robot::MoveWords2013()));
    ErrorStyle = styles.AddStyle(clYellow, clRed, fsBold);
    // The default walls.
    Task.SetWalls(ToQStringList(robot::DefaultWalls()));
    // The 2011 defaults; selecting from code raises no change event.
    const auto& pairs = robot::DefaultPairs2011();
    const auto whiles = WhileBoxes();
    const auto dos = DoBoxes();
    for (std::size_t k = 0; k < 4; ++k) {
        whiles[k]->setCurrentIndex(pairs[k].first);
        dos[k]->setCurrentIndex(pairs[k].second);
    }
    // The target in the top-left cell.
    Task.SetTarget(u'a', 6);
    // The program store from the page shown.
    whileCB1Change();
    // An empty picture and no answer; the window was laid out for 6 x 6.
    FieldBitmap = std::make_unique<QImage>();
    Task.StartSolveRun();
    WindowCols = WindowRows = 6;
    // The picture at the spin edits' size, drawn.
    ApplyFieldSize();
}

void TMainForm::FormDestroy() {
    FieldBitmap.reset();
}

void TMainForm::FormKeyUp(int Key, Qt::KeyboardModifiers /*Shift*/) {
    if (Key == KeyCodes::VkF9)
        GoBtnClick();
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
    // The window sees every key release of its controls before they do (key preview).
    if (Event->type() == QEvent::KeyRelease && Watched->isWidgetType() &&
        static_cast<QWidget*>(Watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->isAutoRepeat())
            return false;
        const int vk = VirtualKeyFromEvent(*key);
        Guarded([&] { FormKeyUp(vk, key->modifiers()); });
        // Eaten, so that the release does not come round again on its way to the parents.
        return vk == KeyCodes::VkF9;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TMainForm::Panel1Resize() {
    GoBtn->resize(Panel1->width() - 30, GoBtn->height());
}

void TMainForm::PageControl1Change() {
    QString caption = InstrLabel->text();
    const QString robotWord = QStringLiteral("Робот ");
    const qsizetype at = caption.indexOf(robotWord);
    if (at >= 0)
        caption.truncate(at + robotWord.size());
    if (PageControl1->currentWidget() == Page2013)
        caption += QStringLiteral("придет в отмеченную клетку. Чтобы изменить конечную точку, ") +
                   QStringLiteral("щелкните на нужной клетке при нажатой клавише Ctrl.");
    else
        caption += QStringLiteral("вернется в исходную точку.");
    InstrLabel->setText(caption);
    SetInstrLabelWidth(InstrLabel->width());
    // The change of form empties the results and redraws the picture (TaskChanged).
    whileCB1Change();
}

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

// ---------------------------------------------------------------------------------------------
// The program and the solve run

std::array<QComboBox*, 4> TMainForm::WhileBoxes() const {
    return {whileCB1, whileCB2, whileCB3, whileCB4};
}

std::array<QComboBox*, 4> TMainForm::DoBoxes() const {
    return {doCB1, doCB2, doCB3, doCB4};
}

robot::TStrings TMainForm::ProgramLines() const {
    const TqxMemoStrings& store = *SyntaxMemo->Lines();
    robot::TStrings lines;
    lines.reserve(static_cast<std::size_t>(store.Count()));
    for (int i = 0; i < store.Count(); ++i)
        lines.push_back(ToText(store.Get(i)));
    return lines;
}

void TMainForm::whileCB1Change() {
    // The page and the lists into the task, which rebuilds the program store from them.
    TPairs pairs{};
    const auto whiles = WhileBoxes();
    const auto dos = DoBoxes();
    for (std::size_t k = 0; k < 4; ++k)
        pairs[k] = {whiles[k]->currentIndex(), dos[k]->currentIndex()};
    TTaskEdit edit(Task);
    Task.SetPairs2011(pairs);
    Task.SetIs2013(PageControl1->currentWidget() == Page2013);
    Task.RebuildProgramStore(); // also when neither changed
}

void TMainForm::ProgramEdited() {
    if (!FShowingProgram)
        Task.SetProgram2013(ProgramLines());
}

void TMainForm::SetInstrLabelWidth(int Width) {
    InstrLabel->resize(Width, std::max(78, InstrLabel->TextHeight(Width)));
}

void TMainForm::SetAnswer(const QString& Caption) {
    AnswerLabel->setText(Caption);
    AnswerLabel->adjustSize();
}

void TMainForm::GoBtnClick() {
    const int W = FieldWidth(), H = FieldHeight();
    ProgramEdited(); // the editor's text as it is now
    // Lower-cased here already, as the picture drawn before the run reads them.
    Task.LowerCaseWalls();
    robot::TStrings walls;
    for (const TWallEntry& w : Walls)
        walls.push_back(ToText(w.Text));
    Engine.Field.SetWalls(std::move(walls));
    // No results and no answer; the picture shows the field without marks.
    Task.StartSolveRun();

    try {
        const robot::TStrings source = Is2013 ? Task.Program2013() : robot::TStrings();
        const int count = Engine.Solve(W, H, source, [this] { DrawField(); });
        if (count == 0)
            DrawField();
        Task.EndSolveRun(count);
    } catch (const robot::EInOutError& e) {
        Task.EndSolveRun(std::nullopt); // what the run found shows while the box is open
        MessageDlg(QStringLiteral("Ошибка: ") + ToQString(e.Message()), mtInformation);
    } catch (const robot::ESyntaxError& e) {
        ShowSyntaxError(e);
    }
}

void TMainForm::ShowSyntaxError(const robot::ESyntaxError& Error) {
    // The offending line in the error style while the box is open, its own look after.
    const int line = Error.Line() - 1;
    const bool onLine = line >= 0 && line < SyntaxMemo->Lines()->Count();
    if (onLine)
        ShowErrorLine(line);
    const int previous = onLine ? SyntaxMemo->ChangeLineStyle(line, ErrorStyle) : 0;
    const TScopeExit restore([&] {
        if (onLine && line < SyntaxMemo->Lines()->Count())
            SyntaxMemo->ChangeLineStyle(line, previous);
    });
    MessageDlg(QStringLiteral("Ошибка: ") + ToQString(Error.Message()), mtError);
}

void TMainForm::ShowErrorLine(int Line) {
    // The column first, so that the line is not filled with blanks up to the old column.
    SyntaxMemo->SetCaretX(0);
    SyntaxMemo->SetCaretY(Line);
    SyntaxMemo->CollapseSelection();
    SyntaxMemo->ScrollToCaret();
}

// ---------------------------------------------------------------------------------------------
// The field picture

int TMainForm::FieldWidth() const {
    return Task.W();
}

int TMainForm::FieldHeight() const {
    return Task.H();
}

QStringList TMainForm::WallTexts() const {
    return Task.WallTexts();
}

QPoint TMainForm::CellCenter(const QString& Address) const {
    return FieldGeometry::CellCenter(Address, FieldHeight());
}

void TMainForm::DrawField() {
    if (!FieldBitmap || FieldBitmap->isNull())
        return;
    {
        TCanvas canvas(*FieldBitmap);
        const FieldPicture::TFieldState state{FieldWidth(), FieldHeight(), &Results,
                                              Is2013,       TargetCol,     TargetRow};
        FieldPicture::Compose(canvas, FieldPictureSize(), state, Walls, FLayers);
    }
    // 7. Straight onto the screen, also in the middle of a solve run.
    Field->repaint();
}

QWidget* TMainForm::FieldWidget() const {
    return Field;
}

QString TMainForm::CellAt(QPoint Point) const {
    return CellAt(Point.x(), Point.y());
}

QPoint TMainForm::CellCenter(char16_t Col, int Row) const {
    return FieldGeometry::CellCenter(Col, Row, FieldHeight());
}

void TMainForm::Redraw() {
    // A layer may have taken or given back room below the field.
    if (FieldBitmap &&
        FieldPictureSize() != FieldPicture::PictureArea(FieldWidth(), FieldHeight(), FLayers)) {
        MakePicture();
        AlignScrollBox();
        return;
    }
    DrawField();
}

void TMainForm::MakePicture() {
    *FieldBitmap = MakeFieldBitmap(FieldPicture::PictureArea(FieldWidth(), FieldHeight(), FLayers));
    DrawField();
    Field->resize(FieldPictureSize());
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

void TMainForm::AddLayers(const FieldPicture::TExtraLayers* Layers) {
    FLayers.push_back(Layers);
}

void TMainForm::RemoveLayers(const FieldPicture::TExtraLayers* Layers) {
    std::erase(FLayers, Layers);
}

void TMainForm::DrawPath(TCanvas& Canvas, const QString& Entry) {
    FieldPicture::DrawPath(Canvas, robot::PathCells(ToText(Entry)), FieldHeight());
}

void TMainForm::DrawTarget(TCanvas& Canvas, char16_t Col, int Row) {
    FieldPicture::DrawTarget(Canvas, Col, Row, FieldHeight());
}

void TMainForm::FieldPaint(QPainter& Painter) {
    if (!FieldBitmap || FieldBitmap->isNull())
        return;
    Painter.drawImage(0, 0, *FieldBitmap);
    // On a screen of another density (the window was moved) the picture is composed again
    // for it, once this paint is over.
    if (FieldBitmap->devicePixelRatio() != std::max<qreal>(1, Field->devicePixelRatioF()) &&
        !FRecomposePending) {
        FRecomposePending = true;
        QTimer::singleShot(0, this, [this] {
            FRecomposePending = false;
            *FieldBitmap = MakeFieldBitmap(FieldPictureSize());
            DrawField();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Field editing and resizing

TWallLine TMainForm::LineAt(int X, int Y) const {
    return FieldGeometry::LineAt(X, Y, FieldWidth(), FieldHeight());
}

QString TMainForm::CellAt(int X, int Y) const {
    return FieldGeometry::CellAt(X, Y, FieldWidth(), FieldHeight());
}

void TMainForm::FieldMouseUp(Qt::MouseButton /*Button*/, Qt::KeyboardModifiers Shift, int X,
                             int Y) {
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const TWallLine line = LineAt(X, Y);
    if (line.Kind != 0) {
        if (!ctrl)
            Task.ToggleWall(line);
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

void TMainForm::HSpinEditChange() {
    if (!FShowingSize)
        ApplyFieldSize();
}

void TMainForm::ApplyFieldSize() {
    // The task follows the spin edits; the window follows the task (ShowFieldSize).
    Task.SetSize(WSpinEdit->Value(), HSpinEdit->Value());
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
        const TScopedValue<bool> showing(FShowingProgram, true);
        TqxSyntaxMemo& memo = *SyntaxMemo;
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
    ProgramEdited(); // what the editor made of it, should that differ
    const auto whiles = WhileBoxes();
    const auto dos = DoBoxes();
    for (std::size_t k = 0; k < 4; ++k) {
        const auto [side, move] = Task.Pairs2011()[k];
        if (whiles[k]->currentIndex() != side)
            whiles[k]->setCurrentIndex(side);
        if (dos[k]->currentIndex() != move)
            dos[k]->setCurrentIndex(move);
    }
}

void TMainForm::ShowForm() {
    QWidget* page = Task.Is2013() ? Page2013 : Page2011;
    if (PageControl1->currentWidget() != page)
        PageControl1->setCurrentWidget(page); // the page change runs as the user's would
}

void TMainForm::ShowAnswer() {
    if (const std::optional<int> count = Task.Answer()) {
        SetAnswer(QStringLiteral("Подходит клеток: ") + QString::number(*count));
        AnswerLabel->show();
    } else {
        AnswerLabel->hide();
    }
}

void TMainForm::ShowFieldSize() {
    const int W = FieldWidth(), H = FieldHeight();
    {
        // As if typed into both boxes; their change events are the task's own change.
        const TScopedValue<bool> showing(FShowingSize, true);
        if (WSpinEdit->Value() != W)
            WSpinEdit->SetValue(W);
        if (HSpinEdit->Value() != H)
            HSpinEdit->SetValue(H);
    }
    MakePicture();
    AlignScrollBox();

    int dw = 0, dh = 0;
    if (W >= 6) {
        dw = CellSize * (W - WindowCols);
        WindowCols = W;
    }
    if (H >= 6) {
        dh = CellSize * (H - WindowRows);
        WindowRows = H;
    }
    if (dw != 0 || dh != 0)
        resize(width() + dw, height() + dh);
    if (dw > 0 || dh > 0)
        KeepOnScreen();
    // The right half widens with the field beyond 6 columns, so that the left half keeps its
    // width; at start-up the design has it so already.
    if (FCreated) {
        const int extra = W > 6 ? CellSize * (W - 6) : 0;
        ScrollBox1->resize(304 + extra, ScrollBox1->height());
        SetInstrLabelWidth(292 + extra);
        AlignControls();
    }
}

QImage TMainForm::MakeFieldBitmap(QSize Size) const {
    // At one device pixel per pixel exactly the picture's own pixels; on a denser screen as
    // many device pixels as the screen has, so that lines and text stay sharp.
    const qreal ratio = std::max<qreal>(1, Field->devicePixelRatioF());
    if (ratio == 1)
        return QImage(Size, QImage::Format_RGB32);
    QImage image((QSizeF(Size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

QSize TMainForm::FieldPictureSize() const {
    return FieldBitmap->deviceIndependentSize().toSize();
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
