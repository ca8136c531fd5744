// Benchmarks of reading a field from a picture against only decoding the same file: a 1000 x
// 1000 picture of a 9 x 9 field (cells of 100 pixels, a dotted grid, 4-pixel walls, a grey
// target cell, labels around), as PNG and as JPEG, and a phone photo of 3000 x 3000 pixels
// (the field turned 2 degrees, in keystone, JPEG). The run ends with the lines
// "ratio field-image/decode: X.XX" (PNG) and "ratio field-image/decode jpeg: X.XX" (see
// PairedRatio), the time of one whole read of each in milliseconds, and the share of the
// straightening (finding the frame and straightening the picture inside it) in the read.
#include "field_drawing.h"
#include "robot_image_decode.h"
#include "worst_case.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace robot::fieldimage;

namespace {

// The phone photo: 3000 x 3000 pixels.
const std::string& Photo() {
    // The picture is drawn and encoded on the first call and kept for the rest of the run, so a
    // timed lambda that calls Photo() pays for one emptiness test and not for the drawing.
    static std::string bytes;
    if (bytes.empty()) {
        testing::TFieldStyle s;
        s.W = s.H = 7;
        s.Cell = 30;
        s.Scale = 12;
        s.WallWidth = s.BorderWidth = 3;
        // ReadsAsDrawn expects exactly this drawing back: a 7 x 7 field, six walls and the target
        // f2, in at least 3000 x 3000 pixels. A change to the size, the walls or the target here
        // needs the same change there.
        s.Walls = {"a1b1", "c3c2", "e5f5", "d5e5", "g6g5", "b4c4"};
        s.Target = testing::TTargetMark::tmGrey;
        s.TargetCell = "f2";
        s.Rotation = 2;
        s.Keystone = 0.04;
        s.Blur = 1;
        s.Tint = {240, 235, 220};
        TImage image = testing::RenderField(s);
        bytes = testing::EncodeImage(image, 85);
    }
    return bytes;
}

// A quality of 0 selects the PNG slot and any other value the JPEG slot. There is one JPEG slot,
// filled by the first nonzero quality asked for: after Picture(85), Picture(50) would still return
// the bytes of quality 85. All callers therefore use 0 or 85.
const std::string& Picture(int jpegQuality) {
    static std::string png, jpeg;
    std::string& bytes = jpegQuality ? jpeg : png;
    if (bytes.empty()) {
        testing::TFieldStyle s;
        s.W = s.H = 9;
        s.Cell = 100;
        s.Labels = true;
        s.Dotted = true;
        s.GridGrey = 100;
        s.WallWidth = s.BorderWidth = 4;
        // Nine walls and the target g3, which ReadsAsDrawn checks by number and by name.
        s.Walls = {"a1b1", "c3c2", "e5f5", "d5e5", "e6e5", "e5e4", "i9i8", "h2i2", "b7c7"};
        s.Target = testing::TTargetMark::tmGrey;
        s.TargetCell = "g3";
        s.JpegQuality = jpegQuality;
        bytes = testing::DrawField(s);
    }
    return bytes;
}

// The baseline of the ratios: the same encoded bytes turned into pixels and nothing more. The
// image is a fresh local each time, so its allocation is part of the cost.
void Decode(const std::string& bytes) {
    TImage image;
    std::string error;
    benchmark::DoNotOptimize(DecodeImage(bytes, image, error));
    benchmark::DoNotOptimize(image.Rgb.data());
}

// Starts from the encoded bytes, so the time includes decoding. A ratio of 1.30 against Decode
// thus means that finding the field adds 30 % of one decode.
void Read(const std::string& bytes) {
    const TFieldReading r = ReadFieldImage(bytes);
    benchmark::DoNotOptimize(r.Walls.data());
}

void BM_DecodePng(benchmark::State& state) {
    // Picture is called inside the timed loop, which is cheap because ReadsAsDrawn has already
    // filled both slots before the benchmarks run.
    for (auto _ : state)
        Decode(Picture(0));
}
void BM_ReadPng(benchmark::State& state) {
    for (auto _ : state)
        Read(Picture(0));
}
void BM_DecodeJpeg(benchmark::State& state) {
    for (auto _ : state)
        Decode(Picture(85));
}
void BM_ReadJpeg(benchmark::State& state) {
    for (auto _ : state)
        Read(Picture(85));
}

void BM_ReadPhoto3000(benchmark::State& state) {
    for (auto _ : state)
        Read(Photo());
}

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPhoto3000)->Unit(benchmark::kMillisecond);

// Before anything is timed: the pictures are 1000 x 1000 and read as drawn.
bool ReadsAsDrawn() {
    // The same two qualities as the benchmarks use, so this loop also draws both pictures ahead of
    // the timing.
    for (int quality : {0, 85}) {
        TImage image;
        std::string error;
        const TFieldReading r = ReadFieldImage(Picture(quality));
        // The decode comes first in the condition, so the size is looked at after a successful
        // decode. The size is a lower bound: nine cells of 100 pixels make 900, and the
        // surroundings of the field must bring it to 1000 or more. An empty Doubts list is
        // required too, so a hesitant reading stops the run.
        if (!DecodeImage(Picture(quality), image, error) || image.Width < 1000 ||
            image.Height < 1000 || !r.Found || r.W != 9 || r.H != 9 || r.Walls.size() != 9 ||
            r.Target != "g3" || !r.Doubts.empty()) {
            std::fprintf(stderr, "field picture: not read as drawn\n");
            return false;
        }
        std::printf("field picture (%s): %dx%d pixels, %zu bytes\n", quality ? "JPEG" : "PNG",
                    image.Width, image.Height, Picture(quality).size());
    }
    TImage image;
    std::string error;
    const TFieldReading r = ReadFieldImage(Photo());
    if (!DecodeImage(Photo(), image, error) || image.Width < 3000 || image.Height < 3000 ||
        !r.Found || r.W != 7 || r.H != 7 || r.Walls.size() != 6 || r.Target != "f2" ||
        !r.Doubts.empty()) {
        std::fprintf(stderr, "phone photo: not read as drawn\n");
        return false;
    }
    std::printf("phone photo (JPEG): %dx%d pixels, %zu bytes\n", image.Width, image.Height,
                Photo().size());
    return true;
}

// The median of 11 runs, in milliseconds.
template <typename F> double MedianMilliseconds(F run) {
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // With 11 times, index 5 has five values on either side, and nth_element puts the right value
    // there without sorting the rest. The run count and both indices must change together.
    std::nth_element(times.begin(), times.begin() + 5, times.end());
    return times[5];
}

// The median time of one whole read of Picture(quality), decoding included, over 21 runs; index 10
// is the middle one.
double Milliseconds(int quality) {
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Read(Picture(quality));
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Runs before the benchmarks because it fills the picture caches as well as checking them; a
    // failure ends the program with 1 before any time is printed.
    if (!ReadsAsDrawn())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // References to the function-local statics, which live until the program ends, so the lambdas
    // below can use them freely.
    const std::string &png = Picture(0), &jpeg = Picture(85);
    std::printf("ratio field-image/decode: %.2f\n",
                worst_case::PairedRatio([&] { Read(png); }, [&] { Decode(png); }, 41));
    std::printf("ratio field-image/decode jpeg: %.2f\n",
                worst_case::PairedRatio([&] { Read(jpeg); }, [&] { Decode(jpeg); }, 41));
    std::printf("field-image read of 1000x1000: PNG %.1f ms, JPEG %.1f ms\n", Milliseconds(0),
                Milliseconds(85));
    std::printf("ratio field-image/decode photo 3000: %.2f\n",
                worst_case::PairedRatio([&] { Read(Photo()); }, [&] { Decode(Photo()); }, 11));
    // Decoded once outside the timing, so that the two medians taken on this image below measure
    // work on pixels alone. The result is not tested again, since ReadsAsDrawn has decoded the
    // same bytes.
    TImage photo;
    std::string error;
    DecodeImage(Photo(), photo, error);
    const double whole = MedianMilliseconds([&] { Read(Photo()); });
    const double read =
        MedianMilliseconds([&] { benchmark::DoNotOptimize(ReadField(photo).Walls.data()); });
    // The output image and corners are created anew in each run, so no run profits from memory
    // left by the one before.
    const double straighten = MedianMilliseconds([&] {
        TImage straight;
        TCorners corners;
        benchmark::DoNotOptimize(StraightenPicture(photo, straight, corners));
    });
    // The share is taken of the reading without decoding, not of the whole time printed beside it:
    // 50 ms of straightening in a 200 ms ReadField gives 25 %, even if the whole read takes 300
    // ms. The lower bound of 1e-9 keeps the division from having a zero divisor.
    std::printf("field-image read of the 3000x3000 photo: %.1f ms (decoding included); "
                "straightening share: %.0f %% of the reading\n",
                whole, 100 * straighten / std::max(1e-9, read));
    benchmark::Shutdown();
    return 0;
}
