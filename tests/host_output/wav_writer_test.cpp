// WAV files: the exact header and sample bytes, streaming in parts, and failures.
#include "host_output/wav_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/temp_folder.h"

namespace velmo {
namespace {

using Bytes = std::vector<unsigned char>;

// Each test writes real files into its own scratch folder, either in one call with writeWav or
// piecewise through WavWriter, then reads them back as raw bytes. Listing the folder afterwards
// shows whether a temporary or partial file was left behind, which the successful and failing
// paths are both checked for.
class WavWriterTest : public ::testing::Test {
protected:
    // Lists one level only and in no fixed order, so the tests compare it with at most one entry.
    std::vector<std::filesystem::path> filesInFolder() const {
        return {std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()};
    }

    // Binary mode keeps bytes such as 0x0A untranslated. A file that can't be opened reads as
    // empty.
    static Bytes contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Must stay declared before `folder`, whose initialiser calls scratch.path().
    testing::TempFolder scratch{"wav"};
    std::filesystem::path folder = scratch.path();
};

TEST_F(WavWriterTest, HeaderAndSamplesByteForByte) {
    const auto file = folder / "beep.wav";
    writeWav(file, {0, 1, -1, 0x1234, -32768, 32767}, 44100);
    const Bytes expected = {
        'R',  'I',  'F',  'F', 48,   0,    0,    0,    // 36 + 12 data bytes
        'W',  'A',  'V',  'E', 'f',  'm',  't',  ' ',  //
        16,   0,    0,    0,                           // fmt chunk size
        1,    0,    1,    0,                           // PCM, mono
        0x44, 0xAC, 0,    0,                           // 44100 samples per second
        0x88, 0x58, 0x01, 0,                           // 88200 bytes per second
        2,    0,    16,   0,                           // 2 bytes per frame, 16 bits
        'd',  'a',  't',  'a', 12,   0,    0,    0,    //
        0,    0,    1,    0,   0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F,
    };
    EXPECT_EQ(contents(file), expected);
    EXPECT_EQ(filesInFolder(), std::vector{file});
}

TEST_F(WavWriterTest, EmptySoundIsAHeaderOnly) {
    const auto file = folder / "silence.wav";
    writeWav(file, {}, 8000);
    const Bytes bytes = contents(file);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{36, 0, 0, 0}));
    // Rate 8000 is 0x1F40, stored low byte first as 40 1F; at 2 bytes a sample that is 16000 bytes
    // per second, 0x3E80.
    EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 32),
              (Bytes{0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.end()), (Bytes{0, 0, 0, 0}));
}

TEST_F(WavWriterTest, StreamingInPartsGivesTheSameFile) {
    std::vector<std::int16_t> samples(20000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Climbs by 37 from -32768 and wraps: index 1771 gives 32759, index 1772 gives -32740, so
        // both signs and both bytes vary.
        samples[i] = static_cast<std::int16_t>(i * 37 % 65536 - 32768);
    }
    const auto whole = folder / "whole.wav";
    writeWav(whole, samples, 22050);

    const auto parts = folder / "parts.wav";
    WavWriter writer(parts, 22050);
    // The parts add up to 20000 and include an empty one and sizes just around 4096.
    const std::size_t sizes[] = {1, 0, 4095, 4096, 4097, 7711};
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        // The target name must not appear before finish().
        EXPECT_FALSE(std::filesystem::exists(parts));
        writer.append(samples.data() + at, size);
        at += size;
    }
    ASSERT_EQ(at, samples.size());
    writer.finish();
    // A second finish() must neither throw nor change the file.
    writer.finish();
    EXPECT_EQ(contents(parts), contents(whole));
    EXPECT_EQ(contents(parts).size(), 44 + 2 * samples.size());
}

TEST_F(WavWriterTest, UnfinishedWriterLeavesNoFile) {
    {
        WavWriter writer(folder / "cut.wav", 8000);
        const std::int16_t samples[] = {1, 2, 3};
        // The writer is destroyed at the end of this scope without finish(), which must discard
        // what was appended.
        writer.append(samples, 3);
    }
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(WavWriterTest, AppendAfterFinishIsAnError) {
    WavWriter writer(folder / "done.wav", 8000);
    writer.finish();
    const std::int16_t sample = 0;
    EXPECT_THROW(writer.append(&sample, 1), std::logic_error);
}

TEST_F(WavWriterTest, MissingFolderThrowsNamingTheFile) {
    const auto file = folder / "absent" / "run.wav";
    try {
        writeWav(file, {1, 2}, 8000);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    // Also shows that the absent folder was not created.
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(WavWriterTest, FailedRenameLeavesNoTemporaryFile) {
    const auto file = folder / "taken.wav";
    // A non-empty directory already holds the target name, so the finished file cannot be renamed
    // onto it.
    std::filesystem::create_directories(file / "inside");
    EXPECT_THROW(writeWav(file, {1, 2}, 8000), std::runtime_error);
    EXPECT_EQ(filesInFolder(), std::vector{file});
}

TEST_F(WavWriterTest, SampleRateMustBePositive) {
    EXPECT_THROW(WavWriter(folder / "bad.wav", 0), std::invalid_argument);
    // The constructor must throw without leaving a file.
    EXPECT_TRUE(filesInFolder().empty());
}

}  // namespace
}  // namespace velmo
