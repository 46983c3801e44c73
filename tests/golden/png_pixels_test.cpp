// Pictures pinned by their pixels: the same picture compressed otherwise keeps its pin, a changed
// pixel changes it, and a difference is told by where it is.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "golden/png_pixels.h"

namespace velmo::golden {
namespace {

// A 5x3 picture of distinct colours, as libpng writes it in `format` (RGB or RGBA) and,
// with `fast`, with its quickest compression.
std::string encoded(png_uint_32 format, bool fast, int changedPixel = -1) {
    // The rows must be packed as `format` says: four bytes a pixel for RGBA, three for any other
    // format passed.
    const int channels = format == PNG_FORMAT_RGBA ? 4 : 3;
    std::string rows;
    for (int pixel = 0; pixel < 15; ++pixel) {
        // Red is 16 times the pixel's number, at most 224, so no two pixels are alike. Pixel 7 is
        // 70 c8 f8 in hex, and `changedPixel` turns its c8 into 01; the default of -1 matches no
        // pixel.
        rows += static_cast<char>(pixel * 16);
        rows += static_cast<char>(pixel == changedPixel ? 1 : 200);
        rows += static_cast<char>(255 - pixel);
        // Full opacity is what a reader gives a picture without alpha, so the RGB and RGBA files
        // decode to the same rows.
        if (channels == 4) rows += static_cast<char>(255);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 5;
    image.height = 3;
    image.format = format;
    if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call writes the bytes and
    // sets `size` to the length used.
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr), 0);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rows.data(), 0, nullptr),
              0);
    bytes.resize(size);
    return bytes;
}

std::string pinOf(const std::string& png) {
    const auto pixels = decodePng(png);
    return pixels ? pixelsPin(*pixels) : "unreadable";
}

TEST(PngPixels, TheSamePictureWrittenOtherwiseKeepsItsPin) {
    const std::string rgba = encoded(PNG_FORMAT_RGBA, false);
    const std::string pin = pinOf(rgba);
    // Stops here if decoding failed, since otherwise "unreadable" on both sides would make the
    // comparisons below pass.
    ASSERT_EQ(pin.substr(0, 4), "5x3 ");
    struct Case {
        const char* how;
        std::string png;
    };
    const Case cases[] = {
        {"as RGB without alpha", encoded(PNG_FORMAT_RGB, false)},
        {"compressed quickest", encoded(PNG_FORMAT_RGBA, true)},
    };
    for (const Case& c : cases) {
        // Equal pins prove something only when the files themselves differ.
        EXPECT_NE(c.png, rgba) << c.how << ": the file's bytes should differ";
        EXPECT_EQ(pinOf(c.png), pin) << c.how;
    }
    EXPECT_NE(pinOf(encoded(PNG_FORMAT_RGBA, false, 7)), pin) << "one pixel changed";
    EXPECT_EQ(pinOf("not a picture"), "unreadable");
}

TEST(PngPixels, ADifferenceIsToldByWhereItIs) {
    const auto base = decodePng(encoded(PNG_FORMAT_RGBA, false));
    ASSERT_TRUE(base);
    Pixels changed = *base;
    // Byte 29 is the green of pixel 7, c8 to 01; the next line clears byte 56, the red of pixel
    // 14, e0 to 00.
    changed.rgba[(1 * 5 + 2) * 4 + 1] = 1;  // column 2, row 1
    changed.rgba[(2 * 5 + 4) * 4] = 0;      // column 4, row 2
    Pixels narrower = *base;
    // The rows keep their 60 bytes; the sizes are compared first, so no pixel is read.
    narrower.width = 4;
    struct Case {
        const char* what;
        const Pixels& actual;
        std::string told;
    };
    const Case cases[] = {
        {"the same", *base, ""},
        {"two pixels", changed,
         "2 of 15 pixels differ, first at column 2, row 1: expected #70c8f8ff, actual #7001f8ff; "
         "all within columns 2-4, rows 1-2"},
        {"another size", narrower, "the picture is 4x3, expected 5x3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describePixelDifference(*base, c.actual), c.told) << c.what;
}

}  // namespace
}  // namespace velmo::golden
