// PNG files through libpng's one-call encoder.
#include "png/png_writer.h"

#include <png.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmo {
namespace {

// Turns rows of pixels into PNG bytes in memory, then hands the finished block to an OutputFile,
// so an encoding failure shows before any byte is written. The path form opens the file and passes
// it on to the OutputFile form, which encodes, writes and closes. Problems reported by libpng or
// by the output file end in fail().
[[noreturn]] void fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("cannot write the picture " + file.string() + ": " + reason);
}

std::vector<std::uint8_t> encode(const std::filesystem::path& file, const std::uint32_t* rgb,
                                 int width, int height) {
    std::vector<std::uint8_t> pixels;
    // The cast comes before the multiplication so that the product is formed in size_t, not in
    // int.
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // The shift binds tighter than the mask: 0x00123456 gives 0x12, then 0x34 and 0x56, and
        // the top byte is dropped.
        pixels.push_back(rgb[i] >> 16 & 0xFF);
        pixels.push_back(rgb[i] >> 8 & 0xFF);
        pixels.push_back(rgb[i] & 0xFF);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // Three bytes a pixel, as pushed above; the row stride of 0 in both calls means rows packed
    // without padding.
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) {
        fail(file, image.message);
    }
    std::vector<std::uint8_t> encoded(size);
    if (png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr) ==
        0) {
        fail(file, image.message);
    }
    // The second call leaves in size the number of bytes it wrote, so the buffer is cut to that.
    encoded.resize(size);
    return encoded;
}

}  // namespace

void writePng(OutputFile& file, const std::uint32_t* rgb, int width, int height) {
    const std::filesystem::path name(file.path());
    if (width <= 0 || height <= 0) {
        file.discard();
        fail(name, "the picture has no pixels");
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = encode(name, rgb, width, height);
    } catch (const std::exception&) {
        // The file came in already open, so it is discarded before the exception goes on
        // unchanged.
        file.discard();
        throw;
    }
    file.write(bytes.data(), bytes.size());
    if (const std::string problem = file.close(); !problem.empty()) fail(name, problem);
}

void writePng(const std::filesystem::path& file, const std::uint32_t* rgb, int width, int height,
              OutputPlace place) {
    // Tested before opening, so a picture without pixels does not touch the output place.
    if (width <= 0 || height <= 0) fail(file, "the picture has no pixels");
    OutputFile output;
    if (const std::string problem = output.open(file.string(), place); !problem.empty())
        fail(file, problem);
    writePng(output, rgb, width, height);
}

}  // namespace velmo
