// The RIFF WAVE layout: a 44-byte header (RIFF, fmt and data chunks) before the samples, all
// little-endian.
#include "host_output/wav_writer.h"

#include <array>
#include <stdexcept>
#include <string>

namespace velmo {
namespace {

// Streams 16-bit samples to an OutputFile as a mono PCM WAV. Both constructors end in start(),
// which writes the header; append() then adds blocks of samples and counts their bytes in
// dataBytes_, and finish() settles the sizes and closes the file. The flag open_ is set from
// start() until finish() or a failure: it decides whether append() is allowed and whether the
// destructor discards the file.
constexpr std::size_t kHeaderBytes = 44;
constexpr int kBytesPerSample = 2;
// The RIFF size field counts everything after its own eight bytes, in 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - (kHeaderBytes - 8);

// Writes at a moving pointer without checking bounds, so the caller must provide room for
// everything it puts in.
class ByteWriter {
public:
    explicit ByteWriter(std::uint8_t* at) : at_(at) {}
    // A four-letter tag is an array of five with its closing zero, which is not copied.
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

// For 1000 samples at 48000 Hz, dataBytes is 2000, the RIFF size 2036 and the bytes per second
// 96000. The sum fits 32 bits as long as dataBytes is at most kMaxDataBytes.
std::array<std::uint8_t, kHeaderBytes> header(int sampleRate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    ByteWriter out(bytes.data());
    out.text("RIFF");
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
    : owned_(std::make_unique<OutputFile>()),
      out_(owned_.get()),
      file_(file),
      sampleRate_(sampleRate) {
    if (sampleRate <= 0) {
        throw std::invalid_argument("sample rate " + std::to_string(sampleRate) + " for " +
                                    file.string());
    }
    if (const std::string problem = out_->open(file.string()); !problem.empty()) fail(problem);
    start(std::nullopt);
}

WavWriter::WavWriter(OutputFile& file, int sampleRate, std::optional<std::size_t> samples)
    : out_(&file), file_(file.path()), sampleRate_(sampleRate) {
    if (sampleRate <= 0) {
        // A constructor that throws runs no destructor, so the caller's file is discarded here.
        file.discard();
        throw std::invalid_argument("sample rate " + std::to_string(sampleRate) + " for " +
                                    file_.string());
    }
    start(samples);
}

void WavWriter::start(std::optional<std::size_t> samples) {
    open_ = true;
    if (samples) {
        const std::uint64_t bytes = static_cast<std::uint64_t>(*samples) * kBytesPerSample;
        if (bytes > kMaxDataBytes) fail("too long for a WAV file");
        // Set only after the limit check, so the narrowing to 32 bits below loses nothing.
        plannedBytes_ = bytes;
    }
    // Without the length known, written again with the real sizes at the end.
    const auto bytes = header(sampleRate_, static_cast<std::uint32_t>(plannedBytes_.value_or(0)));
    if (!out_->write(bytes.data(), bytes.size())) fail(out_->close());
}

WavWriter::~WavWriter() {
    if (open_) out_->discard();
}

void WavWriter::fail(const std::string& reason) {
    if (open_) {
        open_ = false;
        out_->discard();
    }
    throw std::runtime_error("cannot write the sound " + file_.string() + ": " + reason);
}

void WavWriter::append(const std::int16_t* samples, std::size_t count) {
    if (!open_) throw std::logic_error("sound appended to the closed file " + file_.string());
    // Checked before the first block, so a call that would pass the limit writes none of its
    // samples.
    if (dataBytes_ + count * kBytesPerSample > plannedBytes_.value_or(kMaxDataBytes))
        fail(plannedBytes_ ? "more sound than was announced" : "too long for a WAV file");
    std::array<std::uint8_t, 8192> buffer;
    while (count > 0) {
        // At most 4096 samples fit the buffer: 10000 go out as 4096, 4096 and 1808.
        const std::size_t part = std::min(count, buffer.size() / kBytesPerSample);
        ByteWriter out(buffer.data());
        // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
        for (std::size_t i = 0; i < part; ++i) out.u16(static_cast<std::uint16_t>(samples[i]));
        const std::size_t bytes = part * kBytesPerSample;
        if (!out_->write(buffer.data(), bytes)) {
            open_ = false;
            fail(out_->close());
        }
        dataBytes_ += bytes;
        samples += part;
        count -= part;
    }
}

void WavWriter::finish() {
    if (!open_) return;
    if (plannedBytes_ && *plannedBytes_ != dataBytes_) fail("less sound than was announced");
    // The header from start() gave a data size of 0, so it is overwritten in place, which needs a
    // target that can be written at offset 0.
    if (!plannedBytes_) {
        const auto bytes = header(sampleRate_, static_cast<std::uint32_t>(dataBytes_));
        out_->writeAt(0, bytes.data(), bytes.size());
    }
    // Cleared before closing, so that neither fail() nor the destructor discards a file already
    // closed.
    open_ = false;
    if (const std::string problem = out_->close(); !problem.empty()) fail(problem);
}

void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int sampleRate) {
    WavWriter writer(file, sampleRate);
    writer.append(samples.data(), samples.size());
    writer.finish();
}

}  // namespace velmo
