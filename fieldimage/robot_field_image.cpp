// The picture reader's entry points: the fields of a picture found and read, one chosen, and
// the doubts about it.
#include "robot_field_image.h"
#include "robot_field_image_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace robot::fieldimage {

namespace detail {

// The weights 306, 601 and 117 add up to 1024, so the shift by 10 brings the sum back to 0..255:
// white gives 255 and darkness 0, pure red gives 76 and darkness 179.
TDark Darkness(const TImage& image) {
    TDark d;
    d.W = image.Width;
    d.H = image.Height;
    const std::size_t n = static_cast<std::size_t>(d.W) * static_cast<std::size_t>(d.H);
    d.D.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.Rgb[i * 3];
        d.D[i] = static_cast<std::uint8_t>(255 - ((306 * p[0] + 601 * p[1] + 117 * p[2]) >> 10));
    }
    return d;
}

} // namespace detail

using namespace detail;

const char* DoubtKindName(TDoubtKind Kind) {
    switch (Kind) {
    case TDoubtKind::dkWall:
        return "wall";
    case TDoubtKind::dkTarget:
        return "target";
    case TDoubtKind::dkGrid:
        return "grid";
    case TDoubtKind::dkField:
        return "field";
    }
    return "wall";
}

// Rows are counted from the top but named from the bottom: with H = 6, column 2 and row 0 give
// "c6", row 5 gives "c1".
std::string CellName(int Col, int RowFromTop, int H) {
    return ColumnLetter(Col) + std::to_string(H - RowFromTop);
}

TImage ImageFromRgba(int Width, int Height, const std::uint8_t* Rgba) {
    TImage image;
    // Bad input gives an empty picture, which ReadField turns into an error.
    if (Width <= 0 || Height <= 0 || !Rgba)
        return image;
    image.Width = Width;
    image.Height = Height;
    const std::size_t n = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    image.Rgb.resize(n * 3);
    const std::uint8_t* p = Rgba;
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        const int a = p[3];
        // Blends over white, with 127 added so that the division rounds to the nearest value:
        // black at alpha 128 gives 32512 / 255 = 127, alpha 255 keeps the colour and alpha 0 gives
        // 255.
        for (std::size_t c = 0; c < 3; ++c)
            image.Rgb[i * 3 + c] =
                static_cast<std::uint8_t>((p[c] * a + 255 * (255 - a) + 127) / 255);
    }
    return image;
}

// Takes the first blob that passes both FitFrame and Straighten, without asking for a grid inside
// it. The two outputs are written only on success.
bool StraightenPicture(const TImage& Image, TImage& Straightened, TCorners& Corners) {
    if (Image.Width <= 0 || Image.Height <= 0 ||
        Image.Rgb.size() != static_cast<std::size_t>(Image.Width) * Image.Height * 3)
        return false;
    const TPage page = PageOf(Image);
    for (int t : InkThresholds(page.Dark))
        for (const TBlob& blob : FindBlobs(page.Dark, t)) {
            TFrame frame;
            TStraight s;
            if (FitFrame(page.Dark, t, blob.Corners, frame) && Straighten(*page.Rgb, frame, s)) {
                Straightened = std::move(s.Rgb);
                Corners = frame.Corners;
                return true;
            }
        }
    return false;
}

TFieldReading ReadFieldRgba(int Width, int Height, const std::uint8_t* Rgba,
                            const TReadOptions& Options) {
    // The product is taken in long long and checked here, before ImageFromRgba allocates three
    // bytes per pixel.
    if (Width <= 0 || Height <= 0 || !Rgba ||
        static_cast<long long>(Width) * Height > MaxImagePixels) {
        TFieldReading r;
        r.Error = "картинка пуста";
        return r;
    }
    return ReadField(ImageFromRgba(Width, Height, Rgba), Options);
}

TFieldReading ReadField(const TImage& Image, const TReadOptions& Options) {
    TFieldReading r;
    // The pixel loops index Rgb by Width and Height alone, so its size must match them exactly.
    if (Image.Width <= 0 || Image.Height <= 0 ||
        Image.Rgb.size() != static_cast<std::size_t>(Image.Width) * Image.Height * 3) {
        r.Error = "картинка пуста";
        return r;
    }
    if (Options.Field < 0) {
        r.Error = "номер поля на картинке — от 1";
        return r;
    }
    const TPage page = PageOf(Image);
    const std::vector<int> thresholds = InkThresholds(page.Dark);

    // Area stays 0 for given corners, where there is at most one field and nothing to order.
    struct TFound {
        TFieldReading Reading;
        TFrame Frame;
        double Area = 0;
    };
    std::vector<TFound> fields;
    bool anyFrame = false;
    if (Options.CornersGiven) {
        // The corners as given, moved onto the frame's lines when these are near.
        TFrame frame;
        frame.Corners = Options.Corners;
        frame.Thickness = 2;
        frame.Coverage = 1;
        for (int t : thresholds) {
            TFrame fitted;
            if (FitFrame(page.Dark, t, Options.Corners, fitted)) {
                frame = fitted;
                break;
            }
        }
        TFound found;
        found.Frame = frame;
        if (ReadFrame(page, frame, Options.KeepStraightened, found.Reading))
            fields.push_back(std::move(found));
        // Given corners count as a frame, so a failure here is reported as a missing grid.
        anyFrame = true;
    }
    // The next threshold is tried only while no field has been read, so all the fields of one
    // result come from the same threshold.
    for (std::size_t ti = 0; ti < thresholds.size() && !Options.CornersGiven && fields.empty();
         ++ti) {
        const std::vector<TBlob> blobs = FindBlobs(page.Dark, thresholds[ti]);
        int tried = 0;
        for (const TBlob& blob : blobs) {
            // Bounds the work on a busy page to 12 fits per threshold; blobs skipped by the test
            // below do not count.
            if (tried == MaxRectangles * 2)
                break;
            const TPoint centre{(blob.Corners[0].X + blob.Corners[2].X) / 2,
                                (blob.Corners[0].Y + blob.Corners[2].Y) / 2};
            // A blob centred inside a field already read, such as a mark in one of its cells, is
            // not taken for another field.
            if (std::any_of(fields.begin(), fields.end(),
                            [&](const TFound& f) { return InsideQuad(f.Frame.Corners, centre); }))
                continue;
            ++tried;
            TFound found;
            if (!FitFrame(page.Dark, thresholds[ti], blob.Corners, found.Frame))
                continue;
            anyFrame = true;
            if (!ReadFrame(page, found.Frame, Options.KeepStraightened, found.Reading))
                continue;
            const TCorners& q = found.Frame.Corners;
            // Half the cross product of the diagonals: corners (0,0), (100,0), (100,50), (0,50)
            // give |100 * 50 + 100 * 50| / 2 = 5000. The absolute value makes the corners'
            // direction irrelevant.
            found.Area = std::abs((q[2].X - q[0].X) * (q[3].Y - q[1].Y) -
                                  (q[3].X - q[1].X) * (q[2].Y - q[0].Y)) /
                         2;
            fields.push_back(std::move(found));
        }
    }
    if (fields.empty()) {
        r.Error = !anyFrame
                      ? "на картинке не найдено поле: нет прямоугольной рамки из тёмных линий"
                      : "на картинке не найдено поле: внутри рамки нет сетки от 2 до 9 клеток "
                        "в ширину и в высоту";
        return r;
    }
    // Fields of equal area keep the order they were found in, so a field number means the same on
    // every run.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const TFound& a, const TFound& b) { return a.Area > b.Area; });
    const int n = static_cast<int>(fields.size());
    if (Options.Field > n) {
        r.Error = "на картинке полей: " + std::to_string(n) + ", поля " +
                  std::to_string(Options.Field) + " на ней нет";
        return r;
    }
    // Field 0 and 1 both give index 0; only 0 raises the doubt about several fields below.
    const int index = std::max(1, Options.Field) - 1;
    // This replaces the whole of r, so Field and Fields are filled after it. Only the Reading is
    // moved out: the frames in the list are still needed below.
    r = std::move(fields[static_cast<std::size_t>(index)].Reading);
    r.Field = index;
    for (const TFound& f : fields)
        r.Fields.push_back(f.Frame.Corners);
    std::vector<TDoubt> doubts;
    if (n > 1 && Options.Field == 0)
        doubts.push_back({TDoubtKind::dkField, "поле 1 из " + std::to_string(n),
                          "на картинке полей: " + std::to_string(n) + "; прочитано самое большое"});
    if (fields[static_cast<std::size_t>(index)].Frame.Coverage < 0.75)
        doubts.push_back({TDoubtKind::dkField, "рамка поля",
                          "рамка поля видна не вся: то ли это поле и всё ли оно?"});
    // Doubts about the field as a whole go ahead of those about its lines, walls and target.
    r.Doubts.insert(r.Doubts.begin(), doubts.begin(), doubts.end());
    return r;
}

} // namespace robot::fieldimage
