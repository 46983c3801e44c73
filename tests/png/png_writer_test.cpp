// PNG pictures: written pixels read back through libpng, and failures that leave no file.
#include "png/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace velmo {
namespace {

class PngWriterTest : public ::testing::Test {
protected:
    // Lists hidden names too, so a leftover temporary file shows up. The order of a directory
    // listing is unspecified, which does not matter while the tests expect one entry at most.
    std::vector<std::filesystem::path> filesInFolder() const {
        return {std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()};
    }

    testing::TempFolder scratch{"png"};
    // Must stay below scratch, as members are initialised in the order they are declared.
    std::filesystem::path folder = scratch.path();
};

struct Picture {
    int width = 0;
    int height = 0;
    // One 0xRRGGBB value for each pixel, row after row from the top.
    std::vector<std::uint32_t> rgb;
};

// Reads through libpng's simplified interface. A file that cannot be opened or parsed is recorded
// as a failure and gives an empty picture, so the caller's comparisons still run.
Picture readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        ADD_FAILURE() << image.message;
        return {};
    }
    // Until it is overwritten below, format describes the file itself, so the checks for colour
    // and no alpha have to come first.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLOR, PNG_FORMAT_FLAG_COLOR);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    // The size is worked out from the format as well as the dimensions, so the format must be set
    // before. The row stride of 0 passed below means rows packed without padding.
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0);
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        picture.rgb.push_back(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    }
    return picture;
}

TEST_F(PngWriterTest, PixelsComeBackAsWritten) {
    const int width = 37;
    const int height = 5;
    std::vector<std::uint32_t> rgb;
    for (int y = 0; y < height; ++y) {
        // Each channel follows its own pattern and stays below 256: red reaches 36 * 7 = 252,
        // green 4 * 50 = 200 and blue 39. Swapped channels or shifted rows would therefore show.
        for (int x = 0; x < width; ++x) rgb.push_back((x * 7) << 16 | (y * 50) << 8 | (x ^ y));
    }
    rgb[0] = 0xFFFFFF;
    rgb[1] = 0xFF0000;
    rgb.back() = 0x0000FF;
    const auto file = folder / "screen.png";
    writePng(file, rgb.data(), width, height);
    const Picture picture = readPng(file);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    EXPECT_EQ(picture.rgb, rgb);
    EXPECT_EQ(filesInFolder(), std::vector{file});
}

TEST_F(PngWriterTest, HeaderIsEightBitRgb) {
    const std::vector<std::uint32_t> rgb(640 * 400, 0x00FFFF);
    const auto file = folder / "full.png";
    writePng(file, rgb.data(), 640, 400);
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // The signature takes 8 bytes and the first chunk 25: length, type, 13 bytes of data and a
    // checksum. Only the 29 bytes before the checksum are compared.
    ASSERT_GE(bytes.size(), 33u);
    const std::vector<unsigned char> start(bytes.begin(), bytes.begin() + 29);
    const std::vector<unsigned char> expected = {
        0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n',  // signature
        0,    0,   0,    13,   'I',  'H',  'D',  'R',   // first chunk
        0,    0,   0x02, 0x80, 0,    0,    0x01, 0x90,  // 640 by 400
        8,    2,   0,    0,    0,                       // 8 bits, RGB, no interlace
    };
    EXPECT_EQ(start, expected);
}

TEST_F(PngWriterTest, ReplacesAnExistingFile) {
    const auto file = folder / "again.png";
    const std::uint32_t first[] = {0x123456};
    const std::uint32_t second[] = {0xABCDEF, 0x000000};
    writePng(file, first, 1, 1);
    // The second picture has another width, so neither the old header nor the old pixels could
    // pass for it.
    writePng(file, second, 2, 1);
    const Picture picture = readPng(file);
    EXPECT_EQ(picture.rgb, std::vector<std::uint32_t>(std::begin(second), std::end(second)));
}

TEST_F(PngWriterTest, MissingFolderThrowsNamingTheFile) {
    const std::uint32_t pixel[] = {0};
    const auto file = folder / "absent" / "shot.png";
    try {
        writePng(file, pixel, 1, 1);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    // The missing parent folder must not be created on the way to the failure.
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(PngWriterTest, FailedRenameLeavesNoTemporaryFile) {
    // A folder in the way of the name: the data can be written but not put in place.
    const auto file = folder / "taken.png";
    std::filesystem::create_directory(file);
    // With something inside, the folder could not be cleared away by a plain remove either.
    std::filesystem::create_directory(file / "inside");
    const std::uint32_t pixel[] = {0};
    EXPECT_THROW(writePng(file, pixel, 1, 1), std::runtime_error);
    EXPECT_EQ(filesInFolder(), std::vector{file});
}

TEST_F(PngWriterTest, EmptyPictureIsRefused) {
    const std::uint32_t pixel[] = {0};
    // The pixel pointer is valid, so the zero width alone is the reason for the refusal, and no
    // file may appear.
    EXPECT_THROW(writePng(folder / "empty.png", pixel, 0, 1), std::runtime_error);
    EXPECT_TRUE(filesInFolder().empty());
}

}  // namespace
}  // namespace velmo
