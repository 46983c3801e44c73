// The build-time font reader: the table built into the programs is the installed Shinonome fonts,
// and a font file that is missing or broken stops the build with a message naming it.
#include "shinonome_fonts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace velmo {
namespace {

// The folder the build made its table from.
const std::filesystem::path kInstalled = VELMO_FONT_DIR;

// Every shape the build wrote into the program, against the fonts read again now.
TEST(BuiltInFont, IsTheInstalledFontsShapeForShape) {
    const FontTables installed = readShinonomeFonts(kInstalled);
    const FontTables builtIn = builtInFontTables();
    for (int code = 0; code < 256; ++code) {
        ASSERT_EQ(builtIn.halfWidth[code], installed.halfWidth[code]) << std::hex << code;
    }
    ASSERT_EQ(builtIn.fullWidth.size(), installed.fullWidth.size());
    for (std::size_t i = 0; i < installed.fullWidth.size(); ++i) {
        ASSERT_EQ(builtIn.fullWidth[i], installed.fullWidth[i]) << "JIS index " << i;
    }
}

class FontDirectory : public ::testing::Test {
protected:
    std::string errorOf() {
        try {
            readShinonomeFonts(directory);
        } catch (const FontError& error) {
            return error.what();
        }
        ADD_FAILURE() << "no FontError";
        return "";
    }

    void copyFont(const char* name) {
        std::filesystem::copy_file(kInstalled / name, directory / name);
    }

    testing::TempFolder scratch{"font"};
    std::filesystem::path directory = scratch.path();
};

TEST_F(FontDirectory, MissingDirectoryNamesTheFileAndThePackage) {
    directory /= "absent";
    const std::string message = errorOf();
    EXPECT_NE(message.find((directory / ShinonomeFiles::kHalfWidthFile).string()),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("xfonts-shinonome"), std::string::npos) << message;
}

TEST_F(FontDirectory, MissingFullWidthFontIsNamed) {
    copyFont(ShinonomeFiles::kHalfWidthFile);
    const std::string message = errorOf();
    EXPECT_NE(message.find(ShinonomeFiles::kFullWidthFile), std::string::npos) << message;
    EXPECT_NE(message.find("xfonts-shinonome"), std::string::npos) << message;
}

TEST_F(FontDirectory, CorruptFontFileIsAFontError) {
    copyFont(ShinonomeFiles::kHalfWidthFile);
    std::ofstream(directory / ShinonomeFiles::kFullWidthFile) << "not a font at all";
    const std::string message = errorOf();
    EXPECT_NE(message.find(ShinonomeFiles::kFullWidthFile), std::string::npos) << message;
    EXPECT_NE(message.find("xfonts-shinonome"), std::string::npos) << message;
}

TEST_F(FontDirectory, FontOfTheWrongCharacterSetIsRefused) {
    // The ISO 8859-1 variant has the same size but not the half-width katakana.
    std::filesystem::copy_file(kInstalled / "shnm8x16a.pcf.gz",
                               directory / ShinonomeFiles::kHalfWidthFile);
    copyFont(ShinonomeFiles::kFullWidthFile);
    const std::string message = errorOf();
    EXPECT_NE(message.find(ShinonomeFiles::kHalfWidthFile), std::string::npos) << message;
    EXPECT_NE(message.find("JISX0201"), std::string::npos) << message;
}

TEST_F(FontDirectory, CopiedFontsLoadLikeTheInstalledOnes) {
    copyFont(ShinonomeFiles::kHalfWidthFile);
    copyFont(ShinonomeFiles::kFullWidthFile);
    const FontTables copied = readShinonomeFonts(directory);
    const FontTables installed = readShinonomeFonts(kInstalled);
    EXPECT_EQ(copied.halfWidth, installed.halfWidth);
    EXPECT_EQ(copied.fullWidth, installed.fullWidth);
}

}  // namespace
}  // namespace velmo
