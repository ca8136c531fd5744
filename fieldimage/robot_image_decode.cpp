// Decoding a picture file with the libraries made for untrusted input: libpng, libjpeg-turbo
// and libwebp. Each is given its limits before it allocates the pixels: the picture's size is
// read from its header and checked first, and the decoders' own memory is bounded. BMP is not
// decoded (no decoder of it is kept up for untrusted files): its message says to save it as PNG.
#include "robot_image_decode.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace robot::fieldimage {

namespace {

const char* const Damaged = "картинка повреждена: её не удалось прочитать";
const char* const NoMemory = "не хватило памяти, чтобы прочитать картинку";
const char* const NotAPicture = "это не картинка PNG, JPEG или WebP, или она повреждена";

std::string TooLarge(long long w, long long h) {
    return "картинка слишком велика: " + std::to_string(w) + "x" + std::to_string(h) +
           " пикселей, можно не больше 25 миллионов";
}

// The pixel buffer of RGBA bytes; false (with the message) when it cannot be had.
bool Allocate(std::vector<std::uint8_t>& rgba, long long w, long long h, std::string& error) {
    // Sizes come as long long so that the product of two header values cannot overflow. Exactly 25
    // million pixels still pass, which is 100 million bytes of RGBA.
    if (w <= 0 || h <= 0 || w * h > MaxImagePixels) {
        error = w <= 0 || h <= 0 ? std::string(Damaged) : TooLarge(w, h);
        return false;
    }
    // The exception must stop here: leaving through DecodePngRows or DecodeJpegRows, it would skip
    // their destroy calls and leak the decoder.
    try {
        rgba.assign(static_cast<std::size_t>(w * h) * 4, 255);
    } catch (const std::bad_alloc&) {
        error = NoMemory;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// PNG

struct TPngState {
    std::string_view Bytes;
    // Never beyond Bytes.size(), as PngRead moves it only after checking the length.
    std::size_t At = 0;
    std::size_t Allocated = 0; // by libpng, besides the picture's rows
    // This flag and the next are set before the failure is raised, so that DecodePng can choose
    // its message afterwards.
    bool OutOfMemory = false;
    bool TooLarge = false;
    long long W = 0, H = 0;
};

void PngRead(png_structp png, png_bytep to, png_size_t n) {
    auto* s = static_cast<TPngState*>(png_get_io_ptr(png));
    // Compared with what is left rather than by adding n to At, which could wrap. png_error does
    // not return: it reaches PngError and jumps back into DecodePngRows.
    if (n > s->Bytes.size() - s->At)
        png_error(png, "cut short");
    std::memcpy(to, s->Bytes.data() + s->At, n);
    s->At += n;
}

// libpng's own memory: counted against the bound, the size stored before each block.
png_voidp PngAlloc(png_structp png, png_alloc_size_t n) {
    auto* s = static_cast<TPngState*>(png_get_mem_ptr(png));
    // The first test keeps the sum in the second from wrapping.
    if (n > DecoderMemoryBound || s->Allocated + n > DecoderMemoryBound) {
        s->OutOfMemory = true;
        return nullptr;
    }
    // The size is kept in a prefix as large as max_align_t, so the address handed out is aligned
    // like malloc's own. With a prefix of 16 bytes, a request for 100 takes 116 and returns the
    // address 16 bytes in; the count grows by 100.
    auto* block = static_cast<std::size_t*>(std::malloc(n + sizeof(std::max_align_t)));
    if (!block) {
        s->OutOfMemory = true;
        return nullptr;
    }
    *block = n;
    s->Allocated += n;
    return reinterpret_cast<unsigned char*>(block) + sizeof(std::max_align_t);
}

// Steps back over the prefix that PngAlloc put before the block to find its size. As freed blocks
// are subtracted, the bound applies to the memory held at one time, not to the total ever
// requested.
void PngFree(png_structp png, png_voidp p) {
    if (!p)
        return;
    auto* s = static_cast<TPngState*>(png_get_mem_ptr(png));
    auto* block =
        reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(p) - sizeof(std::max_align_t));
    s->Allocated -= *block;
    std::free(block);
}

// libpng requires that its error handler does not return, so this jumps to the setjmp in
// DecodePngRows.
void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
// Warnings are dropped and decoding goes on.
void PngWarning(png_structp, png_const_charp) {}

// The part that libpng may jump out of: no object with a destructor lives here. The buffer of
// w * h * 4 bytes is given by Pixels once the header is read.
using TPixels = std::uint8_t* (*)(void* Context, long long W, long long H);

bool DecodePngRows(TPngState& s, TPixels pixels, void* context) {
    // The same state is given as error and memory pointer; PngAlloc and PngFree get it back
    // through png_get_mem_ptr.
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning, &s,
                                               PngAlloc, PngFree);
    if (!png) {
        s.OutOfMemory = true;
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Set after setjmp and read after a jump back to it: volatile, or it may be lost.
    png_bytep* volatile rows = nullptr;
    // A missing info skips the setjmp and goes straight to the cleanup. Otherwise setjmp returns 0
    // at first, and any later libpng error comes back here with 1. The rows are freed before the
    // read struct, which png_free still needs.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (rows)
            png_free(png, rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &s, PngRead);
    // A picture beyond 25 million pixels fails at its header; so does one side beyond the
    // longest side such a picture may have.
    png_set_user_limits(png, 1'000'000, 1'000'000);
    png_set_chunk_cache_max(png, 1000);
    // 8 MiB for any one chunk, and the line above allows at most 1000 cached ones, so that
    // ancillary data cannot use up the memory meant for decoding.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    s.W = png_get_image_width(png, info);
    s.H = png_get_image_height(png, info);
    // W and H are already stored in the state, so the message can name the size that was refused.
    if (s.W * s.H > MaxImagePixels) {
        s.TooLarge = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // These settings bring every PNG kind to four bytes per pixel: palettes, low-depth grey and
    // transparency are expanded, 16-bit samples cut to 8, grey made RGB, and an opaque alpha added
    // where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must be asked for before png_read_update_info; gives 7 passes for an interlaced picture and
    // 1 otherwise.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below stand W * 4 bytes apart, so a longer row would run into the next one,
    // and the last past the buffer's end. A picture 100 pixels wide must give 400.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(s.W) * 4)
        png_error(png, "unexpected row size");
    std::uint8_t* buffer = pixels(context, s.W, s.H);
    if (!buffer) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Taken through png_malloc, so it counts against the bound and a failure jumps to the cleanup
    // above.
    rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * s.H));
    for (long long y = 0; y < s.H; ++y)
        rows[y] = buffer + y * s.W * 4;
    // Each pass goes over the same rows, since later passes of an interlaced picture fill in
    // pixels the earlier ones left.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, static_cast<png_uint_32>(s.H));
    png_free(png, rows);
    // Cleared so that the cleanup branch cannot free the array a second time.
    rows = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct TBuffer {
    std::vector<std::uint8_t>* Rgba;
    std::string* Error;
    // Set when Allocate has already written its message to Error.
    bool Failed = false;
};

// Called back by both row decoders. It keeps the vector in the caller's frame, out of the
// functions that longjmp leaves.
std::uint8_t* GiveBuffer(void* context, long long w, long long h) {
    auto* b = static_cast<TBuffer*>(context);
    if (!Allocate(*b->Rgba, w, h, *b->Error)) {
        b->Failed = true;
        return nullptr;
    }
    return b->Rgba->data();
}

bool DecodePng(std::string_view bytes, TRgbaImage& image, std::string& error) {
    TPngState s;
    s.Bytes = bytes;
    TBuffer b{&image.Rgba, &error};
    if (DecodePngRows(s, GiveBuffer, &b)) {
        image.Width = static_cast<int>(s.W);
        image.Height = static_cast<int>(s.H);
        return true;
    }
    // A failed allocation has its own message already, which must not be overwritten by the
    // general one.
    if (!b.Failed)
        error = s.TooLarge ? TooLarge(s.W, s.H) : s.OutOfMemory ? NoMemory : Damaged;
    return false;
}

// ---------------------------------------------------------------------------------------------
// JPEG

struct TJpegError {
    // Must stay the first member: libjpeg holds only a pointer to it, which JpegError casts back
    // to the whole struct to reach Jump.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

// Replaces libjpeg's default handler, which ends the process. The message code stays in Manager,
// where the setjmp branch reads it.
void JpegError(j_common_ptr c) {
    std::longjmp(reinterpret_cast<TJpegError*>(c->err)->Jump, 1);
}
// The default would print to stderr.
void JpegMessage(j_common_ptr) {}

// A progressive picture of a great many scans takes long to decode and shows nothing more.
void JpegProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    // Scan 301 stops the decoding. The error code serves only to trigger the jump; not being one
    // of the memory codes, it ends as the message for a damaged picture.
    if (d->input_scan_number > 300)
        ERREXIT(c, JERR_NOT_COMPILED);
}

// Lives in the caller's frame, so what is stored in it before a longjmp can still be read after
// it.
struct TJpegResult {
    long long W = 0, H = 0;
    bool TooLarge = false, OutOfMemory = false, Failed = false;
};

bool DecodeJpegRows(std::string_view bytes, TJpegResult& r, TPixels pixels, void* context) {
    jpeg_decompress_struct d;
    TJpegError e;
    jpeg_progress_mgr progress;
    d.err = jpeg_std_error(&e.Manager);
    e.Manager.error_exit = JpegError;
    e.Manager.output_message = JpegMessage;
    // Must come before the first libjpeg call that can fail, as JpegError jumps to e.Jump.
    if (setjmp(e.Jump)) {
        // JERR_NO_BACKING_STORE comes when libjpeg would need a temporary file to keep within its
        // memory limit and has none, so it counts as lack of memory too.
        r.OutOfMemory =
            e.Manager.msg_code == JERR_OUT_OF_MEMORY || e.Manager.msg_code == JERR_NO_BACKING_STORE;
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    // Possible only after jpeg_create_decompress, which sets up the memory manager.
    d.mem->max_memory_to_use = static_cast<long>(DecoderMemoryBound);
    progress.progress_monitor = JpegProgress;
    d.progress = &progress;
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    r.W = d.image_width;
    r.H = d.image_height;
    if (r.W * r.H > MaxImagePixels) {
        r.TooLarge = true;
        jpeg_destroy_decompress(&d);
        return false;
    }
    // libjpeg turns YCCK into CMYK but neither into RGB, so such pictures are decoded as CMYK and
    // converted at the end. Both output formats take four bytes per pixel, so one buffer serves
    // either.
    const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    // Adobe's CMYK is stored inverted; the other writers' is not.
    const bool inverted = cmyk && d.saw_Adobe_marker;
    d.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&d);
    // The buffer is sized from the header, so the output must match it before any row is written.
    if (d.output_width != r.W || d.output_height != r.H || d.output_components != 4)
        ERREXIT(&d, JERR_BAD_DCTSIZE);
    std::uint8_t* buffer = pixels(context, r.W, r.H);
    if (!buffer) {
        r.Failed = true;
        jpeg_destroy_decompress(&d);
        return false;
    }
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = buffer + static_cast<std::size_t>(d.output_scanline) * r.W * 4;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    if (cmyk) {
        const std::size_t n = static_cast<std::size_t>(r.W * r.H);
        // Once inverted, 255 means no ink, and each colour is its channel scaled by black: c = 200
        // and k = 128 give 25600 / 255 = 100. A file that stores 55 and 127 the plain way reaches
        // the same values after the subtraction.
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t* p = buffer + i * 4;
            int c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            p[0] = static_cast<std::uint8_t>(c * k / 255);
            p[1] = static_cast<std::uint8_t>(m * k / 255);
            p[2] = static_cast<std::uint8_t>(y * k / 255);
            p[3] = 255;
        }
    }
    return true;
}

bool DecodeJpeg(std::string_view bytes, TRgbaImage& image, std::string& error) {
    // jpeg_mem_src takes an unsigned long, which is 32 bits on Windows, where a larger size would
    // be cut.
    if (bytes.size() > std::numeric_limits<unsigned long>::max()) {
        error = Damaged;
        return false;
    }
    TJpegResult r;
    TBuffer b{&image.Rgba, &error};
    if (DecodeJpegRows(bytes, r, GiveBuffer, &b)) {
        image.Width = static_cast<int>(r.W);
        image.Height = static_cast<int>(r.H);
        return true;
    }
    if (!b.Failed)
        error = r.TooLarge ? TooLarge(r.W, r.H) : r.OutOfMemory ? NoMemory : Damaged;
    // An error partway leaves some rows filled; they are not handed on.
    image.Rgba.clear();
    return false;
}

// ---------------------------------------------------------------------------------------------
// WebP

bool DecodeWebp(std::string_view bytes, TRgbaImage& image, std::string& error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    WebPBitstreamFeatures features;
    // Reads the header only, so the size is known and checked by Allocate before any pixel is
    // decoded.
    if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) {
        error = Damaged;
        return false;
    }
    if (features.has_animation) {
        error = "это анимация WebP: сохраните один её кадр как PNG";
        return false;
    }
    if (!Allocate(image.Rgba, features.width, features.height, error))
        return false;
    const std::size_t stride = static_cast<std::size_t>(features.width) * 4;
    // libwebp is told the buffer's size as well as its stride, and returns null when decoding
    // fails.
    if (!WebPDecodeRGBAInto(data, bytes.size(), image.Rgba.data(), image.Rgba.size(),
                            static_cast<int>(stride))) {
        image.Rgba.clear();
        error = Damaged;
        return false;
    }
    image.Width = features.width;
    image.Height = features.height;
    return true;
}

// substr shortens itself to the bytes there are, so a file shorter than the magic simply does not
// match.
bool StartsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}

} // namespace

TPictureFormat PictureFormat(std::string_view Bytes) {
    if (StartsWith(Bytes, "\x89PNG\r\n\x1A\n"))
        return TPictureFormat::pfPng;
    if (StartsWith(Bytes, "\xFF\xD8\xFF"))
        return TPictureFormat::pfJpeg;
    // RIFF also holds other formats such as WAV, so the name at bytes 8 to 11 decides. The length
    // is tested first because substr throws when its start lies past the end.
    if (StartsWith(Bytes, "RIFF") && Bytes.size() >= 12 && Bytes.substr(8, 4) == "WEBP")
        return TPictureFormat::pfWebp;
    if (StartsWith(Bytes, "BM"))
        return TPictureFormat::pfBmp;
    return TPictureFormat::pfUnknown;
}

bool DecodeRgba(std::string_view Bytes, TRgbaImage& Image, std::string& Error) {
    Image = {};
    if (Bytes.empty()) {
        Error = "файл пуст";
        return false;
    }
    // The format is judged by the first bytes, not by a file name.
    switch (PictureFormat(Bytes)) {
    case TPictureFormat::pfPng:
        return DecodePng(Bytes, Image, Error);
    case TPictureFormat::pfJpeg:
        return DecodeJpeg(Bytes, Image, Error);
    case TPictureFormat::pfWebp:
        return DecodeWebp(Bytes, Image, Error);
    case TPictureFormat::pfBmp:
        Error = "картинки BMP не читаются: сохраните её как PNG (например, в Paint: «Сохранить "
                "как» → PNG)";
        return false;
    case TPictureFormat::pfUnknown:
        break;
    }
    Error = NotAPicture;
    return false;
}

bool DecodeImage(std::string_view Bytes, TImage& Image, std::string& Error) {
    Image = {};
    TRgbaImage rgba;
    if (!DecodeRgba(Bytes, rgba, Error))
        return false;
    try {
        // The RGBA and RGB buffers exist together here: at 25 million pixels, 100 and 75 million
        // bytes. ImageFromRgba does not catch a failed allocation itself, so it is turned into a
        // message here.
        Image = ImageFromRgba(rgba.Width, rgba.Height, rgba.Rgba.data());
    } catch (const std::bad_alloc&) {
        Image = {};
        Error = NoMemory;
        return false;
    }
    return true;
}

TFieldReading ReadFieldImage(std::string_view Bytes, const TReadOptions& Options) {
    TImage image;
    TFieldReading r;
    // The decoder's message goes straight into the reading, whose Found is still false.
    if (!DecodeImage(Bytes, image, r.Error))
        return r;
    return ReadField(image, Options);
}

} // namespace robot::fieldimage
