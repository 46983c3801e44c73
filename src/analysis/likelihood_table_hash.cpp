// Multiply-and-rotate rounds over little-endian words, the lanes folded together at the end and
// the result mixed so that every input bit moves about half the output bits.
#include "analysis/likelihood_table_hash.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmo::analysis {
namespace {

// Keeps four running lanes that take 32 bytes at a time, with the bytes short of a block held in
// pending_ until more arrive. add() may be called any number of times; value() folds lanes, length
// and leftover bytes into a copy, so it changes nothing and adding can go on after it.
constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ULL;
constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4fULL;
constexpr std::uint64_t kPrime3 = 0x165667b19e3779f9ULL;
constexpr std::uint64_t kPrime4 = 0x85ebca77c2b2ae63ULL;

// Eight bytes as a little-endian word, so that a file's checksum is the same on every machine.
std::uint64_t word(const unsigned char* bytes) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

std::uint64_t round(std::uint64_t lane, std::uint64_t w) {
    return std::rotl(lane + w * kPrime2, 31) * kPrime1;
}

// Multiplication carries changes only towards higher bits; the shifts bring them back down.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

}  // namespace

void TableHash::addBlock(const unsigned char* block) {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
        lanes_[lane] = round(lanes_[lane], word(block + 8 * lane));
}

void TableHash::add(std::string_view bytes) {
    if (bytes.empty()) return;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = at + bytes.size();
    length_ += bytes.size();
    // A started block is filled first, so that blocks fall at the same places however the text is
    // cut. With 20 bytes pending and 50 added, 12 complete the block, 32 go in directly and 6
    // wait.
    if (pendingSize_ > 0) {
        const std::size_t taken = std::min(kBlock - pendingSize_, bytes.size());
        std::memcpy(pending_.data() + pendingSize_, at, taken);
        pendingSize_ += taken;
        at += taken;
        if (pendingSize_ < kBlock) return;
        addBlock(pending_.data());
        pendingSize_ = 0;
    }
    for (; end - at >= static_cast<std::ptrdiff_t>(kBlock); at += kBlock) addBlock(at);
    std::memcpy(pending_.data(), at, static_cast<std::size_t>(end - at));
    pendingSize_ = static_cast<std::size_t>(end - at);
}

std::uint64_t TableHash::value() const {
    std::uint64_t h = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) +
                      std::rotl(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) h = (h ^ round(0, lane)) * kPrime1 + kPrime4;
    h += length_;
    std::size_t at = 0;
    // Bytes in pending_ past pendingSize_ are left from earlier blocks and must stay out of the
    // hash. With 21 pending, two words are taken, then 5 single bytes.
    for (; at + 8 <= pendingSize_; at += 8)
        h = std::rotl(h ^ round(0, word(pending_.data() + at)), 27) * kPrime1 + kPrime4;
    for (; at < pendingSize_; ++at) h = std::rotl(h ^ (pending_[at] * kPrime3), 11) * kPrime1;
    return mix(h);
}

}  // namespace velmo::analysis
