// The checksum of the table's text: a 64-bit hash taken eight bytes at a time in four lanes that
// do not wait on each other, so the processor runs them side by side. A byte-at-a-time hash is a
// chain of multiplications, four cycles a byte, and was most of a cached answer's time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velmo::analysis {

// The hash of a text given in pieces: the same value however the text is cut.
class TableHash {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

private:
    static constexpr std::size_t kBlock = 32;  // the four lanes' words

    void addBlock(const unsigned char* block);

    std::array<std::uint64_t, 4> lanes_ = {0x60ea27eeadc0b5d6ULL, 0xc2b2ae3d27d4eb4fULL, 0,
                                           0x61c8864e7a143579ULL};
    std::array<unsigned char, kBlock> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

inline std::uint64_t tableHash(std::string_view bytes) {
    TableHash hash;
    hash.add(bytes);
    return hash.value();
}

}  // namespace velmo::analysis
