// The RIFF WAVE layout: a 44-byte header (RIFF, fmt and data chunks) before the samples, all
// little-endian.
#include "host_output/wav_writer.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velmo {
namespace {

// Streams 16-bit samples into a temporary file that becomes the WAV file at the end. The
// constructor writes a header for no samples to hold the place of its 44 bytes, append adds
// samples and counts their bytes, and finish goes back to rewrite the header from that count
// before the rename. A non-null stream_ means the temporary file is still open and unfinished;
// append, fail, finish and the destructor all go by it.
constexpr std::size_t kHeaderBytes = 44;
constexpr int kBytesPerSample = 2;
// The RIFF size field counts everything after its own eight bytes, in 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - (kHeaderBytes - 8);

// Stores numbers low byte first whatever the host's byte order, moving at_ on with each byte; the
// caller's buffer must have room for everything written.
class ByteWriter {
public:
    explicit ByteWriter(std::uint8_t* at) : at_(at) {}
    // The array of five is a four-letter tag and its closing zero, which is not copied.
    void text(const char (&tag)[5]) { at_ = std::copy(tag, tag + 4, at_); }
    void u16(std::uint16_t value) {
        *at_++ = value & 0xFF;
        *at_++ = value >> 8;
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }

private:
    std::uint8_t* at_;
};

std::array<std::uint8_t, kHeaderBytes> header(int sampleRate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    ByteWriter out(bytes.data());
    out.text("RIFF");
    // 1000 samples are 2000 data bytes, which makes this field 2036; the limit in append keeps the
    // sum within 32 bits.
    out.u32(static_cast<std::uint32_t>(kHeaderBytes - 8) + dataBytes);
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);  // size of the fmt chunk
    out.u16(1);   // PCM
    out.u16(1);   // mono
    out.u32(static_cast<std::uint32_t>(sampleRate));
    out.u32(static_cast<std::uint32_t>(sampleRate) * kBytesPerSample);  // bytes per second
    out.u16(kBytesPerSample);                                           // bytes per frame
    out.u16(8 * kBytesPerSample);                                       // bits per sample
    out.text("data");
    out.u32(dataBytes);
    return bytes;
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int sampleRate)
    : file_(file), sampleRate_(sampleRate) {
    if (sampleRate <= 0) {
        throw std::invalid_argument("sample rate " + std::to_string(sampleRate) + " for " +
                                    file.string());
    }
    temporary_ = file;
    // The process id keeps two processes that write the same file from sharing one temporary file.
    temporary_ += ".tmp" + std::to_string(getpid());
    stream_ = std::fopen(temporary_.c_str(), "wb");
    if (stream_ == nullptr) fail(std::strerror(errno));
    // Written again with the real sizes at the end.
    writeHeader();
}

WavWriter::~WavWriter() {
    if (stream_ == nullptr) return;
    std::fclose(stream_);
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

// The reason arrives as a finished string, so fclose cannot change the errno it came from. The
// constructor depends on the clean-up here, since no destructor runs when it throws.
void WavWriter::fail(const std::string& reason) {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
    throw std::runtime_error("cannot write the sound " + file_.string() + ": " + reason);
}

void WavWriter::writeHeader() {
    const auto bytes = header(sampleRate_, static_cast<std::uint32_t>(dataBytes_));
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        fail(std::strerror(errno));
    }
}

void WavWriter::append(const std::int16_t* samples, std::size_t count) {
    if (stream_ == nullptr)
        throw std::logic_error("sound appended to the closed file " + file_.string());
    if (dataBytes_ + count * kBytesPerSample > kMaxDataBytes) fail("too long for a WAV file");
    std::array<std::uint8_t, 8192> buffer;
    while (count > 0) {
        // At most 4096 samples fit the buffer: 10000 go out as 4096, 4096 and 1808.
        const std::size_t part = std::min(count, buffer.size() / kBytesPerSample);
        ByteWriter out(buffer.data());
        for (std::size_t i = 0; i < part; ++i) out.u16(static_cast<std::uint16_t>(samples[i]));
        const std::size_t bytes = part * kBytesPerSample;
        if (std::fwrite(buffer.data(), 1, bytes, stream_) != bytes) fail(std::strerror(errno));
        dataBytes_ += bytes;
        samples += part;
        count -= part;
    }
}

void WavWriter::finish() {
    if (stream_ == nullptr) return;
    if (std::fseek(stream_, 0, SEEK_SET) != 0) fail(std::strerror(errno));
    writeHeader();
    // fclose writes out what is still buffered, so a full disk may show only here; the rename
    // waits for its success.
    const bool closed = std::fclose(stream_) == 0;
    // The stream is gone even when fclose fails; null keeps the destructor from closing it again.
    stream_ = nullptr;
    std::error_code error;
    if (!closed) error = std::error_code(errno, std::generic_category());
    if (!error) std::filesystem::rename(temporary_, file_, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        throw std::runtime_error("cannot write the sound " + file_.string() + ": " +
                                 error.message());
    }
}

void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int sampleRate) {
    WavWriter writer(file, sampleRate);
    writer.append(samples.data(), samples.size());
    writer.finish();
}

}  // namespace velmo
