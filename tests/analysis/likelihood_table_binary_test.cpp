// The table's binary form: read back it is the table the text gives, value for value and bit for
// bit, with the checksum of the text it was made from; and its reader, facing outside bytes,
// refuses a damaged or cut form and one whose checksum was made to match but whose numbers no
// table has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "analysis/likelihood_table_binary.h"

namespace velmo::analysis {
namespace {

// The header's fields, from the form's start: the mark (8 bytes), the version, a word kept 0,
// the text's checksum, the payload's size and its checksum; then the payload.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kReservedAt = 12;
constexpr std::size_t kPayloadSizeAt = 24;
constexpr std::size_t kPayloadHashAt = 32;
constexpr std::size_t kPayloadAt = 40;
// In the payload: the player, the machines, the day's games, then the first cell's type,
// setting, medals bet and paid, its six moments (a word and 42 values each), its first day's
// games and big bonus count.
constexpr std::size_t kMachinesAt = kPayloadAt + 4;
constexpr std::size_t kFirstCellAt = kPayloadAt + 16;
constexpr std::size_t kFirstMomentsAt = kFirstCellAt + 24;
constexpr std::size_t kFirstDayAt = kFirstMomentsAt + 6 * (4 + 42 * 8);

const LikelihoodTable& smallTable() {
    static const LikelihoodTable table = makeLikelihoodTable({sim::Player::skilled, 2, 1000}, 2);
    return table;
}

// The bytes with `value` written at `at`.
template <class T>
std::string with(std::string bytes, std::size_t at, T value) {
    if (bytes.size() >= at + sizeof value)
        std::copy_n(reinterpret_cast<const char*>(&value), sizeof value, bytes.begin() + at);
    return bytes;
}

template <class T>
T get(const std::string& bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The payload's checksum made to match again, as a deliberate change would have it.
std::string rehashed(const std::string& bytes) {
    return with(bytes, kPayloadHashAt, tableHash(std::string_view(bytes).substr(kPayloadAt)));
}

TEST(LikelihoodTableBinaryTest, ReadsBackTheSameTableBitForBitAndItsTextsChecksum) {
    const LikelihoodTable& table = smallTable();
    const auto read =
        readLikelihoodTableBinary(likelihoodTableBinary(table, 0x0123456789abcdefULL));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->textChecksum, 0x0123456789abcdefULL);
    // Seventeen digits tell every double apart: the same text is the same values, bit for bit.
    EXPECT_EQ(likelihoodTableText(read->table), likelihoodTableText(table));
    EXPECT_EQ(read->table.size.player, sim::Player::skilled);
}

TEST(LikelihoodTableBinaryTest, RefusesDamagedCutAndImpossibleForms) {
    const std::string good = likelihoodTableBinary(smallTable(), 7);
    ASSERT_EQ(get<std::uint32_t>(good, kMachinesAt), 2u);
    ASSERT_EQ(get<std::uint32_t>(good, kFirstCellAt), 1u);
    ASSERT_EQ(get<std::int64_t>(good, kFirstDayAt), 1000);
    ASSERT_GT(get<std::uint32_t>(good, kFirstDayAt + 8), 0u) << "the first day has a big bonus";
    const std::size_t firstBig = kFirstDayAt + 12;
    struct Case {
        const char* what;
        std::function<std::string(std::string)> change;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"the header alone", [](std::string b) { return b.substr(0, kPayloadAt); }},
        {"cut short by a byte", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"cut short, size and checksum made to match",
         [](std::string b) {
             b.resize(b.size() - 4);
             return rehashed(with<std::uint64_t>(b, kPayloadSizeAt, b.size() - kPayloadAt));
         }},
        {"a byte more, size and checksum made to match",
         [](std::string b) {
             b += '\0';
             return rehashed(with<std::uint64_t>(b, kPayloadSizeAt, b.size() - kPayloadAt));
         }},
        {"another mark", [](std::string b) { return b.replace(0, 8, "VELMOLTA"); }},
        {"another version", [](std::string b) { return with<std::uint32_t>(b, kVersionAt, 2); }},
        {"the kept word not 0",
         [](std::string b) { return with<std::uint32_t>(b, kReservedAt, 1); }},
        {"a value changed", [](std::string b) { return (b[b.size() / 2] ^= 0x10, b); }},
        {"no such player",
         [](std::string b) { return rehashed(with<std::uint32_t>(b, kPayloadAt, 4)); }},
        {"too few machines",
         [](std::string b) { return rehashed(with<std::uint32_t>(b, kMachinesAt, 1)); }},
        {"more machines than there are days",
         [](std::string b) { return rehashed(with<std::uint32_t>(b, kMachinesAt, 3)); }},
        {"the cells out of order",
         [](std::string b) { return rehashed(with<std::uint32_t>(b, kFirstCellAt, 2)); }},
        {"a moment neither measured nor not",
         [](std::string b) { return rehashed(with<std::uint32_t>(b, kFirstMomentsAt, 2)); }},
        {"a mean that is no number",
         [](std::string b) {
             return rehashed(with<double>(b, kFirstMomentsAt + 4, std::nan("")));
         }},
        {"a day longer than the table's days",
         [](std::string b) { return rehashed(with<std::int64_t>(b, kFirstDayAt, 1001)); }},
        {"a day of no games",
         [](std::string b) { return rehashed(with<std::int64_t>(b, kFirstDayAt, 0)); }},
        {"more bonuses than the bytes hold",
         [](std::string b) {
             return rehashed(with<std::uint32_t>(b, kFirstDayAt + 8, 0x7fffffff));
         }},
        {"a bonus at game 0",
         [](std::string b) { return rehashed(with<std::int32_t>(b, firstBig, 0)); }},
        {"a bonus past the day's end",
         [](std::string b) { return rehashed(with<std::int32_t>(b, firstBig, 1001)); }},
    };
    ASSERT_TRUE(readLikelihoodTableBinary(good));
    // The checksum made to match again is the one the form has: what is refused below is
    // refused for its numbers.
    ASSERT_EQ(rehashed(good), good);
    for (const Case& c : cases) {
        const std::string bytes = c.change(good);
        ASSERT_NE(bytes, good) << c.what;
        EXPECT_FALSE(readLikelihoodTableBinary(bytes)) << c.what;
    }
}

}  // namespace
}  // namespace velmo::analysis
