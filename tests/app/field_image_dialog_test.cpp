// The dialog "Поле с картинки": the reading of a picture shown over it, a click on a side
// toggling its wall, OK setting the task's field in one change; opened by Ctrl+Shift+V with an
// image on the clipboard and by an image file dropped on the window.
#include "Clipboard.h"
#include "ExamDialog.h"
#include "FieldImageDialog.h"
#include "TaskFiles.h"
#include "TaskModel.h"
#include "field_drawing.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

using robot::fieldimage::testing::TFieldStyle;
using robot::fieldimage::testing::TTargetMark;

// The window's own picture of a field.
QImage OwnPicture(int W, int H, const QStringList& Walls, char16_t TargetCol, int TargetRow) {
    FieldPicture::TFieldState state;
    state.W = W;
    state.H = H;
    state.TargetCol = TargetCol;
    state.TargetRow = TargetRow;
    const robot::TStrings walls = ToTexts(Walls);
    QImage image(FieldPicture::PictureSize(W, H), QImage::Format_RGB32);
    TCanvas canvas(image);
    FieldPicture::Compose(canvas, image.size(), state, walls);
    return image;
}

int SideIndex(const TFieldImageDialog& d, const std::string& wall) {
    const auto& sides = d.Reading().Sides;
    for (std::size_t i = 0; i < sides.size(); ++i)
        if (sides[i].Wall == wall)
            return static_cast<int>(i);
    return -1;
}

void ClickSide(TFieldImageDialog& d, const std::string& wall) {
    QTest::mouseClick(d.Preview, Qt::LeftButton, {},
                      d.Preview->SideMiddle(SideIndex(d, wall)).toPoint());
}

TEST(FieldImageDialog, OkSetsSizeWallsAndTargetAsOneChange) {
    TFieldImageDialog d(nullptr, FieldImageOf(OwnPicture(5, 4, {"a1b1", "c3c2"}, u'c', 2)));
    d.show();
    ASSERT_NE(d.Preview, nullptr);
    EXPECT_TRUE(d.OkButton->isEnabled());
    EXPECT_EQ(d.SummaryLabel->text(),
              QStringLiteral("Поле 5x4, стенок: 2, цель: C3.\nЩелчок по стороне клетки ставит "
                             "или убирает стенку."));

    TTaskModel task;
    int announced = 0;
    TTaskChanges what = 0;
    task.Observe([&](TTaskChanges w) {
        ++announced;
        what |= w;
    });
    int opened = 0; // a new task: the window's editor forgets what it could undo
    task.OnOpened = [&] { opened += announced; };
    ApplyFieldImage(task, d);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(opened, 1) << "told once, after the change was announced";
    EXPECT_EQ(what & (tcSize | tcWalls | tcTarget), tcSize | tcWalls | tcTarget);
    EXPECT_EQ(task.W(), 5);
    EXPECT_EQ(task.H(), 4);
    EXPECT_EQ(task.WallTexts(), (QStringList{"a1b1", "c3c2"}));
    EXPECT_EQ(task.TargetCol(), u'c');
    EXPECT_EQ(task.TargetRow(), 2);
}

TEST(FieldImageDialog, AClickOnASideTogglesItsWallAndSettlesItsDoubt) {
    TFieldStyle s;
    s.W = 4;
    s.H = 3;
    s.Walls = {"a1b1"};
    s.WallWidth = s.BorderWidth = 4;
    s.HalfWalls = {"c2c1"};
    s.Target = TTargetMark::tmDisc;
    s.TargetCell = "d3";
    TFieldImageDialog d(nullptr, robot::fieldimage::testing::RenderField(s));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_NE(d.Preview, nullptr);
    EXPECT_THAT(d.SummaryLabel->text().toStdString(),
                ::testing::HasSubstr("Сомнения (в рамках):\n  стенка C2–C3: отрезок толще линий "
                                     "сетки, но тоньше стен"));
    EXPECT_TRUE(d.Walls().contains("c2c1")) << "a doubtful side is read as it most nearly looks";

    ClickSide(d, "c2c1");
    EXPECT_EQ(d.Walls(), QStringList{"a1b1"});
    EXPECT_THAT(d.SummaryLabel->text().toStdString(),
                ::testing::Not(::testing::HasSubstr("C2–C3")));
    ClickSide(d, "b3c3");
    EXPECT_EQ(d.Walls(), (QStringList{"a1b1", "b3c3"}));
    ClickSide(d, "a1b1");
    EXPECT_EQ(d.Walls(), QStringList{"b3c3"});
    // A click in the middle of a cell or on a crossing names no side.
    const QPointF mid = d.Preview->SideMiddle(SideIndex(d, "a1b1"));
    const QPointF next = d.Preview->SideMiddle(SideIndex(d, "b1c1"));
    EXPECT_EQ(d.Preview->SideAt((mid + next) / 2), -1);
    EXPECT_EQ(d.Preview->SideAt(QPointF(mid.x(), mid.y() - (next.x() - mid.x()) / 2)), -1);

    TTaskModel task;
    ApplyFieldImage(task, d);
    EXPECT_EQ(task.WallTexts(), QStringList{"b3c3"});
    EXPECT_EQ(task.TargetCol(), u'd');
    EXPECT_EQ(task.TargetRow(), 3);
}

// A picture with two fields: the larger is read, a click on the other's frame reads that one,
// and a corner of the frame dragged reads the field inside the frame as it now stands: pulled
// in by one column, then out again.
TEST(FieldImageDialog, CornersDraggedAndAnotherFieldClickedReadAgain) {
    TFieldStyle small;
    small.W = 3;
    small.H = 2;
    small.Walls = {"a1b1"};
    TFieldStyle big;
    big.W = 5;
    big.H = 4;
    big.Walls = {"c2c1", "d4e4"};
    big.Target = TTargetMark::tmGrey;
    big.TargetCell = "b3";
    TFieldImageDialog d(nullptr, robot::fieldimage::testing::RenderFields(small, big));
    d.resize(900, 500);
    d.show();
    ASSERT_NE(d.FrameView, nullptr);
    ASSERT_NE(d.Preview, nullptr);
    EXPECT_EQ(d.Reading().W, 5);
    EXPECT_THAT(d.SummaryLabel->text().toStdString(),
                ::testing::HasSubstr("Щелчок по другому полю на картинке слева читает его."));

    QTest::mouseClick(d.FrameView, Qt::LeftButton, {}, d.FrameView->FieldPoint(1).toPoint());
    EXPECT_EQ(d.Reading().W, 3);
    EXPECT_EQ(d.Reading().Walls, std::vector<std::string>{"a1b1"});
    QTest::mouseClick(d.FrameView, Qt::LeftButton, {}, d.FrameView->FieldPoint(0).toPoint());
    ASSERT_EQ(d.Reading().W, 5);

    // The top right and bottom right corners dragged onto the line between columns d and e,
    // then back.
    const QPointF tr = d.FrameView->CornerPoint(1), br = d.FrameView->CornerPoint(2);
    const QPointF in((tr.x() - d.FrameView->CornerPoint(0).x()) / 5, 0);
    auto drag = [&](QPointF from, QPointF to) {
        QTest::mousePress(d.FrameView, Qt::LeftButton, {}, from.toPoint());
        QMouseEvent move(QEvent::MouseMove, to, d.FrameView->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d.FrameView, &move);
        QTest::mouseRelease(d.FrameView, Qt::LeftButton, {}, to.toPoint());
    };
    drag(tr, tr - in);
    drag(br, br - in);
    EXPECT_EQ(d.Reading().W, 4) << d.SummaryLabel->text().toStdString();
    EXPECT_EQ(d.Reading().Walls, std::vector<std::string>{"c2c1"});
    drag(d.FrameView->CornerPoint(1), tr);
    drag(d.FrameView->CornerPoint(2), br);
    EXPECT_EQ(d.Reading().W, 5);
    EXPECT_EQ(d.Reading().Walls, (std::vector<std::string>{"c2c1", "d4e4"}));
    EXPECT_TRUE(d.OkButton->isEnabled());

    // Dragged into nowhere: no field, no OK, and the frame can be fixed again.
    drag(d.FrameView->CornerPoint(2), d.FrameView->CornerPoint(0) + QPointF(3, 3));
    EXPECT_FALSE(d.Reading().Found);
    EXPECT_FALSE(d.OkButton->isEnabled());
    drag(d.FrameView->CornerPoint(2), br);
    EXPECT_TRUE(d.Reading().Found);
}

TEST(FieldImageDialog, APictureWithoutAFieldSaysWhyAndOffersNoOk) {
    QImage white(300, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    TFieldImageDialog d(nullptr, FieldImageOf(white));
    EXPECT_EQ(d.Preview, nullptr);
    EXPECT_FALSE(d.OkButton->isEnabled());
    EXPECT_EQ(d.SummaryLabel->text(), QStringLiteral("Поле не прочитано: на картинке не найдено "
                                                     "поле: нет прямоугольной рамки из тёмных "
                                                     "линий."));
    TTaskModel task;
    int announced = 0;
    task.Observe([&](TTaskChanges) { ++announced; });
    ApplyFieldImage(task, d);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(task.W(), 6);
}

class FieldImageWindowTest : public WindowTest {
protected:
    // The open dialog of that class; a closed one is deleted first. (The dialogs have no meta
    // object of their own, so findChild would take any dialog for either.)
    template <class T> T* Open() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QDialog* d : Form->findChildren<QDialog*>())
            if (auto* t = dynamic_cast<T*>(d))
                return t;
        return nullptr;
    }
};

TEST_F(FieldImageWindowTest, CtrlShiftVOpensTheDialogTheClipboardCallsFor) {
    QGuiApplication::clipboard()->setImage(OwnPicture(3, 5, {"b5b4", "a2b2"}, u'b', 1));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    TFieldImageDialog* d = Open<TFieldImageDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Open<TExamDialog>(), nullptr);
    d->accept();
    EXPECT_EQ(F().Task.W(), 3);
    EXPECT_EQ(F().Task.H(), 5);
    EXPECT_EQ(F().Task.WallTexts(), (QStringList{"a2b2", "b5b4"}));
    EXPECT_EQ(F().WidthBox->Value(), 3);
    EXPECT_EQ(F().HeightBox->Value(), 5);
    EXPECT_TRUE(F().TaskFiles->Modified()) << "the unsaved-changes state sees the change";
    EXPECT_EQ(Open<TFieldImageDialog>(), nullptr);

    // With text on the clipboard the same key opens the exam text dialog.
    ClipboardSetText(QStringLiteral("НАЧАЛО\nКОНЕЦ"));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Open<TFieldImageDialog>(), nullptr);
    ASSERT_NE(Open<TExamDialog>(), nullptr);
    Open<TExamDialog>()->reject();
}

TEST_F(FieldImageWindowTest, AnImageFileDroppedOnTheWindowOpensTheDialog) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("поле.PNG"));
    ASSERT_TRUE(OwnPicture(4, 4, {"c1d1"}, u'a', 4).save(png, "PNG"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    EXPECT_EQ(DroppedPictures({QUrl::fromLocalFile(text), QUrl::fromLocalFile(png),
                               QUrl(QStringLiteral("https://example.org/a.png"))}),
              QStringList{png});

    // As the application hands them on: the drop goes where the entering drag was taken, past
    // the task files' handler, which leaves pictures alone.
    auto dropFile = [this](const QString& file) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(Form.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Form.get(), &drop);
        return Open<TFieldImageDialog>();
    };
    TFieldImageDialog* d = dropFile(png);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Reading().W, 4);
    d->reject();
    EXPECT_EQ(F().Task.W(), 6) << "Cancel changes nothing";

    // A file that is no picture opens the dialog with the reason.
    QFile f(dir.filePath(QStringLiteral("fake.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    d = dropFile(f.fileName());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->OkButton->isEnabled());
    EXPECT_EQ(d->SummaryLabel->text(),
              QStringLiteral("Поле не прочитано: fake.png: это не картинка PNG, JPEG или WebP, или "
                             "она повреждена."));
    d->reject();
    EXPECT_TRUE(Boxes.empty()) << "no task file was tried";
}

} // namespace
