// PNG files through libpng's one-call encoder.
#include "host_output/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmo {
namespace {

// Turns 0x00RRGGBB pixels into PNG bytes wholly in memory, writes them to a temporary file and
// renames that over the target. The target is therefore touched only after encoding, writing and
// closing have succeeded. Each failing step ends here, in an exception that names the target and
// not the temporary file; failures after the temporary file was opened try to remove it first.
[[noreturn]] void fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("cannot write the picture " + file.string() + ": " + reason);
}

std::vector<std::uint8_t> encode(const std::filesystem::path& file, const std::uint32_t* rgb,
                                 int width, int height) {
    std::vector<std::uint8_t> pixels;
    // Three bytes a pixel, in the order red, green, blue with no padding, which is the layout
    // PNG_FORMAT_RGB with a row stride of 0 describes.
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        pixels.push_back(rgb[i] >> 16 & 0xFF);
        pixels.push_back(rgb[i] >> 8 & 0xFF);
        pixels.push_back(rgb[i] & 0xFF);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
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
    // The second call sets size to the bytes really written, so the buffer is cut to that.
    encoded.resize(size);
    return encoded;
}

struct FileCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

void writeAll(const std::filesystem::path& temporary, const std::vector<std::uint8_t>& bytes,
              const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(temporary.c_str(), "wb"));
    if (!stream) fail(file, std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream.get()) == bytes.size();
    // The stream is released from its owner so that it is closed just once and the result can be
    // checked: buffered bytes may fail to reach the disk only at the close.
    const bool closed = std::fclose(stream.release()) == 0;
    if (!written || !closed) {
        // The reason is copied before the removal, which may change errno.
        const std::string reason = std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fail(file, reason);
    }
}

}  // namespace

void writePng(const std::filesystem::path& file, const std::uint32_t* rgb, int width, int height) {
    if (width <= 0 || height <= 0) fail(file, "the picture has no pixels");
    const std::vector<std::uint8_t> bytes = encode(file, rgb, width, height);
    std::filesystem::path temporary = file;
    // The process id keeps two processes writing the same picture from sharing a temporary file.
    temporary += ".tmp" + std::to_string(getpid());
    writeAll(temporary, bytes, file);
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fail(file, error.message());
    }
}

}  // namespace velmo
