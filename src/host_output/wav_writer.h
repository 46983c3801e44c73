// Saving the beeper's sound as a WAV file: mono, 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/output_file.h"

namespace velmo {

// Writes a WAV file sample by sample for a long run, through the one writer of output files;
// finish() completes the header and gives the file its name, so the file is either complete or
// absent. Failures throw std::runtime_error naming the file.
class WavWriter {
public:
    WavWriter(const std::filesystem::path& file, int sampleRate);
    // Into a file made ready beforehand. With the number of samples known, the header is right
    // from the start, so a pipe or a device can take the sound too.
    WavWriter(OutputFile& file, int sampleRate, std::optional<std::size_t> samples = std::nullopt);
    // An unfinished file is discarded.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void append(const std::int16_t* samples, std::size_t count);
    // Does nothing when already finished; appending afterwards is std::logic_error.
    void finish();

private:
    [[noreturn]] void fail(const std::string& reason);

    void start(std::optional<std::size_t> samples);

    std::unique_ptr<OutputFile> owned_;
    OutputFile* out_;
    std::filesystem::path file_;
    int sampleRate_;
    bool open_ = false;
    std::optional<std::uint64_t> plannedBytes_;
    std::uint64_t dataBytes_ = 0;
};

// The whole sound at once.
void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int sampleRate);

}  // namespace velmo
