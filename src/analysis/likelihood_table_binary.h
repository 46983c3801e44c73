// The table's binary form, kept in the cache beside its text so that an answer need not read
// 3.5 MB of digits: the same values, bit for bit, as the text's reader gives. The text stays the
// table of record: the binary names the checksum of the text it was made from and is used only
// for that text. It is outside input all the same, so its reader checks every count against the
// bytes there are, its own checksum and everything the text's reader checks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/likelihood_table.h"

namespace velmo::analysis {

// The binary form of `table`, made from the text whose tableHash is `textChecksum`.
std::string likelihoodTableBinary(const LikelihoodTable& table, std::uint64_t textChecksum);

// A binary form read back: the table, and the checksum of the text it was made from.
struct BinaryTable {
    LikelihoodTable table;
    std::uint64_t textChecksum = 0;
};

// Where a binary form is read from: up to `room` bytes into `into`, the count given, 0 at the end.
using BinarySource = std::function<std::size_t(char* into, std::size_t room)>;

// The table of a binary form; nullopt for another version of the form, a damaged form or one that
// is no whole table. Read from its source through a small buffer: a table's form is megabytes,
// and memory of its size is pages to be faulted in, then copied again into the lists.
std::optional<BinaryTable> readLikelihoodTableBinary(const BinarySource& source);
std::optional<BinaryTable> readLikelihoodTableBinary(std::string_view bytes);

}  // namespace velmo::analysis
