// The window on a screen with two device pixels per pixel: the field picture and the program
// editor are drawn at the screen's resolution, while every coordinate and hit test stays in
// pixels of the window. This program sets the scale itself, before its QApplication exists.
#include "Fonts.h"
#include "test_settings.h"
#include "window_fixture.h"

namespace {

class HiDpiTest : public WindowTest {
protected:
    QRgb Device(int x, int y) const { return Form->FieldBitmap->pixel(x, y) & 0xFFFFFF; }

    // Whether some aligned 2 x 2 block of device pixels in R (device pixels) is not of one
    // colour: a picture merely enlarged from pixels has none.
    static bool SharperThanPixels(const QImage& Img, const QRect& R) {
        for (int y = R.top() & ~1; y + 1 <= R.bottom(); y += 2)
            for (int x = R.left() & ~1; x + 1 <= R.right(); x += 2) {
                const QRgb c = Img.pixel(x, y);
                if (Img.pixel(x + 1, y) != c || Img.pixel(x, y + 1) != c ||
                    Img.pixel(x + 1, y + 1) != c)
                    return true;
            }
        return false;
    }
};

TEST_F(HiDpiTest, FieldPictureHasDevicePixelsAndKeepsItsGeometry) {
    ASSERT_EQ(F().devicePixelRatioF(), 2.0);
    const QImage& img = *F().FieldBitmap;
    EXPECT_EQ(img.devicePixelRatio(), 2.0);
    EXPECT_EQ(img.size(), QSize(550, 550));
    EXPECT_EQ(F().FieldPictureSize(), QSize(275, 275));
    EXPECT_EQ(F().Field->size(), QSize(275, 275));

    // The dotted grid: one device pixel on, one off, along the vertical line x = 45 (device
    // 90 and 91) in the top rows, and along the horizontal line y = 45 (device 90 and 91).
    for (int d = 16; d < 80; ++d)
        for (int across : {90, 91}) {
            EXPECT_EQ(Device(across, d), d % 2 == 0 ? Black : White) << across << "," << d;
            EXPECT_EQ(Device(d + 90, across), d % 2 == 0 ? Black : White) << d + 90;
        }
    // The border, 3 pixels wide: 6 device pixels, 8 .. 13 on the left and 486 .. 491 on the
    // right; a wall likewise (a2b2 on x = 45: device 88 .. 93).
    for (int d = 6; d <= 16; ++d) {
        const bool border = d >= 8 && d <= 13;
        EXPECT_EQ(Device(d, 240), border ? Black : White) << d;
        EXPECT_EQ(Device(d + 478, 240), border ? Black : White) << d + 478;
        EXPECT_EQ(Device(d + 80, 370), d >= 8 && d <= 13 ? Black : White) << d + 80;
    }
    // The labels and the target are drawn at the device resolution.
    EXPECT_TRUE(SharperThanPixels(img, QRect(40, 500, 40, 40))) << "the letter A";
    EXPECT_TRUE(SharperThanPixels(img, QRect(30, 30, 40, 40))) << "the target's rim";

    // On screen the same device pixels.
    const QImage shown = F().Field->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(550, 550));
    EXPECT_EQ(shown.pixel(90, 20) & 0xFFFFFF, Black);
    EXPECT_EQ(shown.pixel(90, 21) & 0xFFFFFF, White);
}

TEST_F(HiDpiTest, ClicksAndSizesStayInPixelsOfTheWindow) {
    Click(42, 60); // 3 pixels left of the line x = 45, second row from the top
    EXPECT_TRUE(F().Task.WallTexts().contains(QStringLiteral("a5b5")));
    EXPECT_EQ(Device(88, 120), Black);
    Click(100, 200, Qt::ControlModifier);
    EXPECT_EQ(F().Task.TargetCol(), u'c');
    EXPECT_EQ(F().Task.TargetRow(), 2);
    F().WidthBox->SetValue(9);
    EXPECT_EQ(F().FieldPictureSize(), QSize(395, 275));
    EXPECT_EQ(F().FieldBitmap->size(), QSize(790, 550));
    EXPECT_EQ(F().Field->size(), QSize(395, 275));
}

TEST_F(HiDpiTest, PictureMadeForAnotherDensityIsMadeAgainForThisOne) {
    // As after a move from a screen of one device pixel per pixel.
    *F().FieldBitmap = QImage(275, 275, QImage::Format_RGB32);
    F().DrawField();
    QApplication::processEvents();
    EXPECT_EQ(F().FieldBitmap->devicePixelRatio(), 2.0);
    EXPECT_EQ(F().FieldBitmap->size(), QSize(550, 550));
    EXPECT_EQ(Device(90, 20), Black);
    EXPECT_EQ(Device(90, 21), White);
}

TEST_F(HiDpiTest, EditorTextIsDrawnAtTheDeviceResolution) {
    QWidget& memo = *F().ProgramEditor;
    const QImage shot = memo.grab().toImage();
    ASSERT_EQ(shot.size(), memo.size() * 2);
    // The first line's text ("ПОКА слева свободно ..."), inside the frame.
    EXPECT_TRUE(SharperThanPixels(shot, QRect(8, 6, 300, 26)));
}

} // namespace

int main(int argc, char** argv) {
    KeepSettingsInATestFolder();
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoadShippedFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
