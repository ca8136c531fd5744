// Picture files decoded for the field reader: PNG (libpng), JPEG (libjpeg-turbo) and WebP
// (libwebp), libraries made for untrusted input. The picture's size is checked before its
// pixels are allocated, and the decoders' own memory is bounded; BMP is refused with a message
// that says to save it as PNG. Messages are Russian.
#pragma once

#include "robot_field_image.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace robot::fieldimage {

enum class TPictureFormat { pfUnknown, pfPng, pfJpeg, pfWebp, pfBmp };
// The format the bytes' signature names.
TPictureFormat PictureFormat(std::string_view Bytes);

// Memory a decoder may take for itself besides the picture's pixels (a progressive JPEG of
// 25 million pixels needs some 150 MB).
inline constexpr std::size_t DecoderMemoryBound = 256u << 20;

// Decoded pixels: 4 bytes (red, green, blue, alpha) per pixel, rows from the top.
struct TRgbaImage {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgba;
};

// Decodes PNG, JPEG or WebP bytes. False with a message in Error when the bytes are not such a
// picture, it is damaged, too large or there is no memory for it.
bool DecodeRgba(std::string_view Bytes, TRgbaImage& Image, std::string& Error);
// The same with transparent pixels laid over white, as the reader takes them.
bool DecodeImage(std::string_view Bytes, TImage& Image, std::string& Error);
// Decodes and reads; an undecodable picture is a reading with its message.
TFieldReading ReadFieldImage(std::string_view Bytes, const TReadOptions& Options = {});

} // namespace robot::fieldimage
