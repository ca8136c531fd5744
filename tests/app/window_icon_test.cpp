// The window's icon: the program's icon, built into its resources.
#include "window_fixture.h"

#include <QIcon>
#include <QImage>

TEST_F(WindowTest, WindowIconIsTheProgramIconFromTheResources) {
    const QImage png(QStringLiteral(":/icons/ege-robot.png"));
    ASSERT_EQ(png.size(), QSize(48, 48));
    // The rendering shows the drawing: the dark frame on the left, the robot top right.
    EXPECT_EQ(png.pixel(3, 24) & 0xFFFFFF, 0x14202Cu);
    EXPECT_EQ(png.pixel(38, 10) & 0xFFFFFF, 0xE5481Cu);

    const QIcon icon = F().windowIcon();
    ASSERT_FALSE(icon.isNull());
    const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).toImage().convertToFormat(premultiplied),
              png.convertToFormat(premultiplied));
}
