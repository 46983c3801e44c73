// The glyph compiler on small artwork files: what it writes for good blocks, and how it refuses
// a malformed block, a code defined twice and a code outside the user-defined area.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

// How one run of the tool ended: its exit status, and the text it wrote to standard error.
struct Outcome {
    int status;
    std::string err;
};

// One block: a header and 16 rows, the first row given, the others unlit.
std::string block(const std::string& header, const std::string& firstRow = "################") {
    std::string text = header + "\n" + firstRow + "\n";
    // The loop starts at 1 because the first row is already written. A block is therefore 17 lines
    // with its header, which the line numbers expected below rely on.
    for (int row = 1; row < 16; ++row) text += "................\n";
    return text;
}

class GlyphCompiler : public ::testing::Test {
protected:
    Outcome compile(const std::string& artwork) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool opens the file.
        std::ofstream(input(), std::ios::binary) << artwork;
        const fs::path tool = fs::path(VELMO_BINARY).parent_path() / "tools" / "glyph_compiler";
        const std::string command = tool.string() + " " + input().string() + " " +
                                    output().string() + " 2>" + (folder_ / "err").string();
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. A command that did not exit
        // normally becomes -1, which matches neither the 0 nor the 1 the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(folder_ / "err")};
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path input() const { return folder_ / "art.txt"; }
    fs::path output() const { return folder_ / "art.cpp"; }
    // "FILE:LINE: error: " as the compiler starts its messages.
    std::string at(int line) const {
        return input().string() + ":" + std::to_string(line) + ": error: ";
    }

private:
    testing::TempFolder folder_{"glyphs"};
};

// The leftmost pixel is the highest bit: "################" becomes 0xFFFF and "#..............#"
// becomes 0x8001. The header's name ends up as the comment above the entry, and the lower-case
// ec88 is written in capitals.
TEST_F(GlyphCompiler, WritesEveryBlockAsCodeAndRows) {
    const Outcome run = compile("; two glyphs\n\n" + block("EBED  seven, top left") + "\n" +
                                block("ec88  round lamp, lower", "#..............#"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string source = read(output());
    EXPECT_NE(source.find("const int kGlyphCount = 2;"), std::string::npos) << source;
    EXPECT_NE(source.find("// seven, top left\n    {0xEBED, 0xFFFF, 0x0000,"), std::string::npos)
        << source;
    EXPECT_NE(source.find("{0xEC88, 0x8001, 0x0000,"), std::string::npos) << source;
}

TEST_F(GlyphCompiler, RefusesBadArtworkAndNamesItsLine) {
    struct Case {
        const char* name;
        std::string artwork;
        int line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"duplicate code", block("EBED  seven") + "\n" + block("EBED  again"), 19,
         "0xEBED is defined twice (first at "},
        {"short pixel row", block("EBED  seven", "###############"), 2,
         "a pixel row is 16 characters of '#' and '.'"},
        {"other characters", block("EBED  seven", "########OOOOOOOO"), 2,
         "a pixel row is 16 characters of '#' and '.'"},
        {"too few rows", "\nEBED  seven\n################\n\n", 2,
         "0xEBED has 1 pixel rows, needs 16"},
        {"too many rows", block("EBED  seven") + "................\n", 18,
         "pixel row outside a block"},
        {"no name", block("EBED"), 1, "expected a block header"},
        {"no code", block("seven  EBED"), 1, "expected a block header"},
        {"below the area", block("EB9E  too low"), 1,
         "0xEB9E is not a user-defined character code"},
        {"above the area", block("EC9F  too high"), 1,
         "0xEC9F is not a user-defined character code"},
        {"not a trail byte", block("EC7F  gap"), 1, "0xEC7F is not a user-defined character code"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // The cases share one folder. Without this, a source written by one case would make the
        // later ones fail too.
        fs::remove(output(), ignored);
        const Outcome run = compile(c.artwork);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(at(c.line) + c.message), std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_FALSE(fs::exists(output())) << c.name << ": wrote a source anyway";
    }
}

TEST_F(GlyphCompiler, ReportsEveryFaultNotOnlyTheFirst) {
    const Outcome run =
        compile(block("EB9E  too low") + "\n" + block("EBED  seven") + "\n" + block("EBED  again"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(at(1)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(at(37)), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
}

// A file holding only a comment defines no glyph, and that counts as a failure.
TEST_F(GlyphCompiler, AnEmptyArtworkIsRefused) {
    EXPECT_EQ(compile("; nothing yet\n").status, 1);
}

}  // namespace
}  // namespace velmo
