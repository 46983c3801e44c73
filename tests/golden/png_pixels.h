// A PNG picture by its pixels rather than its bytes: the same picture compressed by another libpng
// or zlib is the same picture. Decoded with libpng's simplified reader to 8-bit RGBA rows.
#pragma once

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "golden/sha256.h"

namespace velmo::golden {

struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string rgba;  // height rows of width pixels, 4 bytes each, top row first
};

// The picture in `bytes`, or nothing when it is not a PNG libpng can read.
inline std::optional<Pixels> decodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Pixels pixels{image.width, image.height, std::string(PNG_IMAGE_SIZE(image), '\0')};
    if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

// What a golden run keeps of a picture: "WIDTHxHEIGHT SHA-256-of-the-RGBA-rows\n".
inline std::string pixelsPin(const Pixels& pixels) {
    return std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " " +
           sha256Hex(pixels.rgba) + "\n";
}

// Empty when the two are the same picture; else where they differ: the sizes, or the first
// differing pixel (column and row from 0 at the top left), both colours, the count of differing
// pixels and the rectangle that holds them.
inline std::string describePixelDifference(const Pixels& expected, const Pixels& actual) {
    std::ostringstream out;
    if (expected.width != actual.width || expected.height != actual.height) {
        out << "the picture is " << actual.width << "x" << actual.height << ", expected "
            << expected.width << "x" << expected.height;
        return out.str();
    }
    long differing = 0;
    std::uint32_t left = expected.width, top = expected.height, right = 0, bottom = 0;
    std::string first;
    auto colour = [](const std::string& rgba, std::size_t at) {
        std::ostringstream hex;
        hex << std::hex;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(rgba[at + i]);
            hex << (byte < 16 ? "0" : "") << static_cast<unsigned>(byte);
        }
        return "#" + hex.str();
    };
    for (std::uint32_t y = 0; y < expected.height; ++y) {
        for (std::uint32_t x = 0; x < expected.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * expected.width + x) * 4;
            if (expected.rgba.compare(at, 4, actual.rgba, at, 4) == 0) continue;
            if (differing++ == 0) {
                first = "first at column " + std::to_string(x) + ", row " + std::to_string(y) +
                        ": expected " + colour(expected.rgba, at) + ", actual " +
                        colour(actual.rgba, at);
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (differing == 0) return "";
    out << differing << " of " << expected.width * expected.height << " pixels differ, " << first
        << "; all within columns " << left << "-" << right << ", rows " << top << "-" << bottom;
    return out.str();
}

}  // namespace velmo::golden
