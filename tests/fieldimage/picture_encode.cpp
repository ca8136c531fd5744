// The test pictures' files, written by the same libraries that read them: libpng's simplified
// writer, libjpeg-turbo and libwebp.
#include "field_drawing.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <webp/encode.h>

#include <cstdlib>
#include <stdexcept>

namespace robot::fieldimage::testing {

namespace {

// Turns pixel arrays held in memory into the bytes of a PNG, JPEG or WebP file, returned as a
// string. EncodeImage picks Jpeg for a quality above zero and Png otherwise, EncodeRgbaPng reaches
// the same Png with four bytes a pixel, and EncodeWebp chooses lossy or lossless by the same test.
// Png runs the writer twice, first without a buffer to learn the size and then into a string of
// that size, and throws libpng's message when either pass fails.
std::string Png(const std::uint8_t* pixels, int width, int height, bool alpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr))
        throw std::runtime_error("png: " + std::string(image.message));
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr))
        throw std::runtime_error("png: " + std::string(image.message));
    // The second pass puts the count of bytes really written into size, so the string is cut to
    // it.
    bytes.resize(size);
    return bytes;
}

std::string Jpeg(const TImage& image, int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates and grows the buffer itself; out and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(image.Width);
    c.image_height = static_cast<JDIMENSION>(image.Height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they come after it and before the quality, which
    // they would otherwise reset.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // Rows are packed without padding: in a picture 10 pixels wide, row 2 starts at byte 2 *
        // 10 * 3 = 60.
        auto* row = const_cast<JSAMPROW>(
            &image.Rgb[static_cast<std::size_t>(c.next_scanline) * image.Width * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    // jpeg_destroy_compress leaves this buffer to the caller, who frees it once the bytes are
    // copied.
    std::free(out);
    return bytes;
}

} // namespace

std::string EncodeImage(const TImage& Image, int JpegQuality) {
    if (JpegQuality > 0)
        return Jpeg(Image, JpegQuality);
    return Png(Image.Rgb.data(), Image.Width, Image.Height, false);
}

std::string EncodeRgbaPng(const std::vector<std::uint8_t>& Pixels, int Width, int Height) {
    return Png(Pixels.data(), Width, Height, true);
}

std::string EncodeWebp(const TImage& Image, int Quality) {
    std::uint8_t* out = nullptr;
    const std::size_t size = Quality > 0
                                 ? WebPEncodeRGB(Image.Rgb.data(), Image.Width, Image.Height,
                                                 Image.Width * 3, static_cast<float>(Quality), &out)
                                 : WebPEncodeLosslessRGB(Image.Rgb.data(), Image.Width,
                                                         Image.Height, Image.Width * 3, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

} // namespace robot::fieldimage::testing
