// What the cache keeps beside a table, through the program: the stamp of a table this program
// has checked, which spares the check day only to the same build and the same text, and the
// binary form, used only for the text it was made from. Neither changes an answer, and a damaged
// one, or one that cannot be written, loses nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "analysis/likelihood_table.h"
#include "support/estimate_program.h"

namespace velmo::analysis {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion =
    "--games 1000 --big 4 --regular 3 --player demo --table-machines 3 --table-games 2000 "
    "--threads 2 --json";
constexpr const char* kTableName = "likelihoods-demo-3x2000.txt";

std::string checksumOf(const std::string& text) {
    return text.substr(text.rfind("checksum ") + 9, 16);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class EstimateCacheTest : public ::testing::Test {
protected:
    // A table made in the cache, with its stamp and binary form, then answered from twice.
    static void SetUpTestSuite() {
        root_ = new fs::path(fs::temp_directory_path() /
                             ("velmo-estimate-cache-" + std::to_string(::getpid())));
        fs::create_directories(*root_);
        answers_ = new std::string[3];
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(runEstimate(*root_, kQuestion), 0) << fileText(*root_ / "err");
            answers_[i] = fileText(*root_ / "out");
        }
        const fs::path kept = *root_ / "cache" / "velmorantix" / kTableName;
        text_ = new std::string(fileText(kept));
        stamp_ = new std::string(fileText(kept.string() + ".checked"));
        binary_ = new std::string(fileText(kept.string() + ".bin"));
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root_);
        delete root_;
        delete[] answers_;
        delete text_;
        delete stamp_;
        delete binary_;
    }

    // A folder of its own whose cache holds the text given, and the stamp and binary form when
    // given (a null function leaves the file out).
    fs::path cacheWith(const std::string& name, const std::string& text,
                       const std::function<void(const fs::path&)>& stamp,
                       const std::function<void(const fs::path&)>& binary) {
        const fs::path folder = *root_ / name;
        const fs::path table = folder / "cache" / "velmorantix" / kTableName;
        fs::remove_all(folder);
        fs::create_directories(table.parent_path());
        writeFile(table, text);
        if (stamp) stamp(table.string() + ".checked");
        if (binary) binary(table.string() + ".bin");
        return folder;
    }
    // A table another program made: its first day's first big bonus a game later, its
    // checksum made again.
    static std::string otherText() {
        std::istringstream in(*text_);
        auto other = readLikelihoodTable(in);
        other->cells.front().days.front().bigGames.front() += 1;
        std::ostringstream written;
        writeLikelihoodTable(written, *other);
        return written.str();
    }
    static std::string program() { return stamp_->substr(stamp_->find("program ") + 8, 40); }
    static std::string stampOf(const std::string& build, const std::string& checksum) {
        return "velmorantix checked 1\nprogram " + build + "\ntable " + checksum + "\n";
    }
    static fs::path tableIn(const fs::path& folder) {
        return folder / "cache" / "velmorantix" / kTableName;
    }

    static fs::path* root_;
    static std::string* answers_;
    static std::string* text_;
    static std::string* stamp_;
    static std::string* binary_;
};

fs::path* EstimateCacheTest::root_ = nullptr;
std::string* EstimateCacheTest::answers_ = nullptr;
std::string* EstimateCacheTest::text_ = nullptr;
std::string* EstimateCacheTest::stamp_ = nullptr;
std::string* EstimateCacheTest::binary_ = nullptr;

std::function<void(const fs::path&)> bytes(const std::string& content) {
    return [content](const fs::path& path) { writeFile(path, content); };
}

TEST_F(EstimateCacheTest, ACheckedTableIsStampedAndTheAnswersAreTheSameBitForBit) {
    const std::regex stamp("velmorantix checked 1\nprogram [0-9a-f]{40}\ntable " +
                           checksumOf(*text_) + "\n");
    EXPECT_TRUE(std::regex_match(*stamp_, stamp)) << *stamp_;
    EXPECT_FALSE(binary_->empty());
    // Made, then read from the text, then from the binary form: one answer.
    EXPECT_EQ(answers_[1], answers_[0]);
    EXPECT_EQ(answers_[2], answers_[0]);
    // The same as the text's answer when the table is named, which keeps nothing beside it.
    const fs::path named = *root_ / "named.txt";
    writeFile(named, *text_);
    ASSERT_EQ(runEstimate(*root_, std::string(kQuestion) + " --table " + named.string()), 0);
    EXPECT_EQ(fileText(*root_ / "out"), answers_[0]);
    EXPECT_FALSE(fs::exists(named.string() + ".checked"));
    EXPECT_FALSE(fs::exists(named.string() + ".bin"));
}

// The table made by this program is kept with its stamp and binary form at once, in the cache;
// a table made into a file of the user's is kept alone.
TEST_F(EstimateCacheTest, AMadeTableIsKeptWithItsStampAndBinaryForm) {
    const fs::path folder = *root_ / "made";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_EQ(runEstimate(folder, kQuestion), 0) << fileText(folder / "err");
    EXPECT_EQ(fileText(tableIn(folder)), *text_);
    EXPECT_EQ(fileText(tableIn(folder).string() + ".checked"), *stamp_);
    EXPECT_EQ(fileText(tableIn(folder).string() + ".bin"), *binary_);
    const fs::path named = folder / "named.txt";
    ASSERT_EQ(runEstimate(folder,
                          "make-table --player demo --table-machines 3 --table-games 2000 "
                          "--threads 2 --table " +
                              named.string()),
              0)
        << fileText(folder / "err");
    EXPECT_EQ(fileText(named), *text_);
    EXPECT_FALSE(fs::exists(named.string() + ".checked"));
    EXPECT_FALSE(fs::exists(named.string() + ".bin"));
}

// Whether the check day still catches another program's table turns on the stamp beside it.
TEST_F(EstimateCacheTest, OnlyThisBuildsStampOfThisTextSparesTheCheck) {
    const std::string other = otherText();
    ASSERT_NE(other, *text_);
    const std::string otherBuild = (program()[0] == '0' ? "1" : "0") + program().substr(1);
    const std::string upper = [&] {
        std::string c = checksumOf(other);
        for (char& d : c) d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
        return c;
    }();
    struct Case {
        const char* what;
        std::string stamp;  // "" for none
        bool caught;
    };
    const Case cases[] = {
        {"this build's stamp of this text", stampOf(program(), checksumOf(other)), false},
        {"another build's stamp", stampOf(otherBuild, checksumOf(other)), true},
        {"this build's stamp of another text", stampOf(program(), checksumOf(*text_)), true},
        {"no stamp", "", true},
        {"a stamp cut short", stampOf(program(), checksumOf(other)).substr(0, 70), true},
        {"a stamp with a line more", stampOf(program(), checksumOf(other)) + "more\n", true},
        {"a stamp's checksum in capitals", stampOf(program(), upper), upper != checksumOf(other)},
        {"a stamp of another version",
         std::regex_replace(stampOf(program(), checksumOf(other)), std::regex("checked 1"),
                            "checked 2"),
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder =
            cacheWith("stamp-" + std::to_string(n++), other,
                      c.stamp.empty() ? nullptr : bytes(c.stamp), bytes(*binary_));
        ASSERT_EQ(runEstimate(folder, kQuestion), 0) << fileText(folder / "err");
        const std::string err = fileText(folder / "err");
        if (c.caught) {
            EXPECT_NE(err.find(" was made by a program that plays otherwise; making it again"),
                      std::string::npos)
                << err;
            EXPECT_EQ(fileText(tableIn(folder)), *text_) << "made again as this program plays";
            EXPECT_EQ(fileText(folder / "out"), answers_[0]);
        } else {
            EXPECT_EQ(err, "");
            EXPECT_EQ(fileText(tableIn(folder)), other) << "kept: its check was spared";
        }
    }
}

TEST_F(EstimateCacheTest, ADamagedOrForeignBinaryFormIsPassedOverAndMadeAgain) {
    std::string flipped = *binary_;
    flipped[flipped.size() / 2] ^= 0x01;
    // The binary form of another text, left by an answer from a table stamped as checked.
    const std::string other = otherText();
    const fs::path source =
        cacheWith("other-source", other, bytes(stampOf(program(), checksumOf(other))), nullptr);
    ASSERT_EQ(runEstimate(source, kQuestion), 0) << fileText(source / "err");
    const std::string foreign = fileText(tableIn(source).string() + ".bin");
    ASSERT_FALSE(foreign.empty());
    ASSERT_NE(foreign, *binary_);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> binary;
        bool remade;  // false where nothing can be written in its place
    };
    const Case cases[] = {
        {"a byte changed", bytes(flipped), true},
        {"cut short", bytes(binary_->substr(0, binary_->size() - 100)), true},
        {"empty", bytes(""), true},
        {"text", bytes(*text_), true},
        {"another text's", bytes(foreign), true},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder =
            cacheWith("binary-" + std::to_string(n++), *text_, bytes(*stamp_), c.binary);
        ASSERT_EQ(runEstimate(folder, kQuestion), 0) << fileText(folder / "err");
        EXPECT_EQ(fileText(folder / "err"), "");
        EXPECT_EQ(fileText(folder / "out"), answers_[0]);
        if (c.remade) {
            EXPECT_EQ(fileText(tableIn(folder).string() + ".bin"), *binary_);
        }
    }
}

// A damaged text beside its binary form and its stamp is judged as it would be without them: the
// binary form stands for its text only, never in its place.
TEST_F(EstimateCacheTest, ADamagedTextBesideItsBinaryFormIsMadeAgain) {
    std::string flipped = *text_;
    char& digit = flipped[flipped.find("\nday ") - 1];
    digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
    struct Case {
        const char* what;
        std::string text;
        std::string why;  // after "the likelihood table PATH"
    };
    const Case cases[] = {
        {"a digit changed", flipped, " does not match its checksum"},
        {"its checksum line without its line end", text_->substr(0, text_->size() - 1), ""},
        {"a line after its checksum line", *text_ + "more\n", " does not match its checksum"},
        {"cut short", text_->substr(0, text_->size() / 2),
         " has no checksum (cut short, or made by an older program)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder =
            cacheWith("text-" + std::to_string(n++), c.text, bytes(*stamp_), bytes(*binary_));
        ASSERT_EQ(runEstimate(folder, kQuestion), 0) << fileText(folder / "err");
        EXPECT_EQ(fileText(folder / "out"), answers_[0]);
        if (c.why.empty()) {
            // The text reader takes a last line without its end: the table is as good.
            EXPECT_EQ(fileText(folder / "err"), "");
            continue;
        }
        const std::string err = fileText(folder / "err");
        EXPECT_EQ(err.substr(0, err.find('\n') + 1), "velmorantix: the likelihood table " +
                                                         tableIn(folder).string() + c.why +
                                                         "; making it again\n");
        EXPECT_EQ(fileText(tableIn(folder)), *text_);
    }
}

// The stamp and the binary form cannot be written (folders hold their names): the answer is
// given all the same, every time, and the check day is played every time.
TEST_F(EstimateCacheTest, ACacheThatCannotKeepThemLosesNothing) {
    const auto folderAt = [](const fs::path& path) { fs::create_directory(path); };
    const fs::path folder = cacheWith("unwritable", *text_, folderAt, folderAt);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(runEstimate(folder, kQuestion), 0) << fileText(folder / "err");
        EXPECT_EQ(fileText(folder / "err"), "");
        EXPECT_EQ(fileText(folder / "out"), answers_[0]);
    }
    EXPECT_TRUE(fs::is_directory(tableIn(folder).string() + ".checked"));
}

}  // namespace
}  // namespace velmo::analysis
