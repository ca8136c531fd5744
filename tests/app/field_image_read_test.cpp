// The window's own field picture read back by the field reader: saved as PNG or JPEG, and
// scaled up or down, it gives the field it shows.
#include "FieldPicture.h"
#include "TextConvert.h"
#include "robot_image_decode.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using robot::fieldimage::ReadFieldImage;
using robot::fieldimage::TFieldReading;

struct TShown {
    int W, H;
    std::vector<QString> Walls;
    QString Target; // empty on the 2011 page
};

std::string Picture(const TShown& f, double scale, const char* format, int quality = -1) {
    FieldPicture::TFieldState state;
    state.W = f.W;
    state.H = f.H;
    state.Is2013 = !f.Target.isEmpty();
    if (state.Is2013) {
        state.TargetCol = f.Target[0].unicode();
        state.TargetRow = f.Target.mid(1).toInt();
    }
    const robot::TStrings walls = ToTexts(QStringList(f.Walls.begin(), f.Walls.end()));
    QImage image(FieldPicture::PictureSize(f.W, f.H), QImage::Format_RGB32);
    {
        TCanvas canvas(image);
        FieldPicture::Compose(canvas, image.size(), state, walls);
    }
    if (scale != 1)
        image = image.scaled((QSizeF(image.size()) * scale).toSize(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes.toStdString();
}

// The field as the reader gives it: walls left or upper cell first, in run order of their
// cells (a1, a2, ..., b1, ...; the right side before the upper one).
std::string Expected(const TShown& f) {
    std::vector<std::pair<std::string, std::string>> walls;
    for (const QString& w : f.Walls) {
        std::string a = w.left(2).toStdString(), b = w.mid(2, 2).toStdString();
        const bool vertical = a[0] != b[0];
        if (vertical ? a[0] > b[0] : a[1] < b[1])
            std::swap(a, b);
        // Sorted by the lower-left cell, then the right side first.
        const std::string cell = vertical ? a : b;
        walls.push_back({cell + (vertical ? "0" : "1"), a + b});
    }
    std::sort(walls.begin(), walls.end());
    std::string s = std::to_string(f.W) + "x" + std::to_string(f.H) + " walls";
    for (const auto& w : walls)
        s += " " + w.second;
    return s + " target " + (f.Target.isEmpty() ? "none" : f.Target.toStdString());
}

std::string Summary(const TFieldReading& r) {
    if (!r.Found)
        return "error: " + r.Error;
    std::string s = std::to_string(r.W) + "x" + std::to_string(r.H) + " walls";
    for (const auto& w : r.Walls)
        s += " " + w;
    s += " target " + (r.Target.empty() ? std::string("none") : r.Target);
    for (const auto& d : r.Doubts)
        s += " | " + d.Where + ": " + d.Why;
    return s;
}

TEST(FieldPictureRead, TheWindowsPictureReadsBackExactly) {
    const TShown startUp{6, 6, {"a2b2", "a3b3", "a4b4", "b5b4", "d6e6", "d4e4", "d2e2"}, "a6"};
    const TShown small{2, 2, {}, "b1"};
    const TShown large{9, 9, {"e5f5", "d5e5", "e6e5", "e5e4", "a9a8", "i1h1", "c2c3"}, "e5"};
    const TShown page2011{7, 4, {"a1b1", "g4g3", "c2c1"}, ""};
    struct TCase {
        const char* What;
        TShown Field;
        double Scale;
        const char* Format;
        int Quality;
    };
    const std::vector<TCase> cases = {
        {"start-up field", startUp, 1, "PNG", -1},
        {"2 x 2", small, 1, "PNG", -1},
        {"9 x 9, walls around the target", large, 1, "PNG", -1},
        {"2011 page, no target", page2011, 1, "PNG", -1},
        {"JPEG of quality 60", startUp, 1, "JPG", 60},
        {"scaled 1.5x", large, 1.5, "PNG", -1},
        {"scaled 0.75x", startUp, 0.75, "PNG", -1},
        {"scaled 2x, JPEG", page2011, 2, "JPG", 80},
    };
    for (const TCase& c : cases) {
#ifdef Q_OS_WIN
        // The Windows build's Qt is made without its JPEG plugin (the program reads JPEG
        // itself), so it cannot write the picture.
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(c.Format).toLower()))
            continue;
#endif
        EXPECT_EQ(Summary(ReadFieldImage(Picture(c.Field, c.Scale, c.Format, c.Quality))),
                  Expected(c.Field))
            << c.What;
    }
}

} // namespace
