#include "robot_field_image.h"

#include <stb_image.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace robot::fieldimage {

namespace {

struct TStbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

// True unless the bytes are a JPEG one of whose Huffman tables (in a DHT segment, before or
// between its scans) counts more than 256 codes. The decoder trusts the counts and would write
// past the end of its tables.
bool HuffmanTablesFit(std::string_view b) {
    auto at = [&b](std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; };
    if (at(0) != 0xFF || at(1) != 0xD8)
        return true;
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (at(i) != 0xFF) { // entropy-coded data
            ++i;
            continue;
        }
        const unsigned marker = at(i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        const std::size_t length = at(i + 2) << 8 | at(i + 3);
        if (marker == 0xC4) {
            // Tables one after the other: a class and number byte, 16 counts, the codes.
            for (std::size_t p = i + 4; p < i + 2 + length && p < b.size();) {
                unsigned n = 0;
                for (std::size_t k = 1; k <= 16; ++k)
                    n += at(p + k);
                if (n > 256)
                    return false;
                p += 17 + n;
            }
        }
        i += 2 + std::max<std::size_t>(length, 2);
    }
    return true;
}

} // namespace

bool DecodeImage(std::string_view Bytes, TImage& Image, std::string& Error) {
    Image = {};
    if (Bytes.empty()) {
        Error = "файл пуст";
        return false;
    }
    if (Bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Error = "файл слишком велик";
        return false;
    }
    if (!HuffmanTablesFit(Bytes)) {
        Error = "картинка повреждена: её не удалось прочитать";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(Bytes.data());
    const int size = static_cast<int>(Bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        Error = "это не картинка PNG, JPEG или BMP, или она повреждена";
        return false;
    }
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > MaxImagePixels) {
        Error = "картинка слишком велика: " + std::to_string(w) + "x" + std::to_string(h) +
                " пикселей, можно не больше 25 миллионов";
        return false;
    }
    // Four channels, so that transparency can be laid over white: a screenshot tool's
    // transparent margin would otherwise read as black.
    std::unique_ptr<unsigned char, TStbFree> pixels(
        stbi_load_from_memory(data, size, &w, &h, &channels, 4));
    if (!pixels || w <= 0 || h <= 0 || static_cast<long long>(w) * h > MaxImagePixels) {
        Error = "картинка повреждена: её не удалось прочитать";
        return false;
    }
    Image.Width = w;
    Image.Height = h;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    Image.Rgb.resize(n * 3);
    const unsigned char* p = pixels.get();
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        const int a = p[3];
        for (int c = 0; c < 3; ++c)
            Image.Rgb[i * 3 + c] =
                static_cast<std::uint8_t>((p[c] * a + 255 * (255 - a) + 127) / 255);
    }
    return true;
}

} // namespace robot::fieldimage
