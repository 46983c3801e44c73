// Saving the beeper's sound as a WAV file: mono, 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace velmo {

// Writes a WAV file sample by sample for a long run. The data goes to a temporary file in the
// same folder; finish() completes the header and gives the file its name, so the file is either
// complete or absent. Failures throw std::runtime_error naming the file.
class WavWriter {
public:
    WavWriter(const std::filesystem::path& file, int sampleRate);
    // An unfinished file is discarded.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void append(const std::int16_t* samples, std::size_t count);
    // Does nothing when already finished; appending afterwards is std::logic_error.
    void finish();

private:
    [[noreturn]] void fail(const std::string& reason);
    void writeHeader();

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    int sampleRate_;
    std::FILE* stream_ = nullptr;
    std::uint64_t dataBytes_ = 0;
};

// The whole sound at once.
void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int sampleRate);

}  // namespace velmo
