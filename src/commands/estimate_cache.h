// What the cache keeps beside a likelihood table's text, so that later answers by the same
// program are quick: a stamp saying that this program has played the table's check day and
// found it current, and the table's binary form. Both name the checksum of the text they stand
// for, so a changed table is read and checked as before; a missing, garbled or another program's
// file is passed over, and one that cannot be written costs only time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/likelihood_table_binary.h"

namespace velmo {

// Their files: the table's path with ".checked" and ".bin".
std::string checkStampPath(const std::string& tablePath);
std::string binaryTablePath(const std::string& tablePath);

// The stamp's text: the program's build ID and the text's checksum.
std::string checkStampText(const std::string& buildId, std::uint64_t textChecksum);

// The checksum of the text this very program has checked, from the stamp beside the table;
// nullopt without a stamp, with a garbled one or one of another build (or of a program that has
// no build ID).
std::optional<std::uint64_t> checkedByThisProgram(const std::string& tablePath);
// Stamps the table of that checksum as checked by this program, written whole or not at all.
void stampChecked(const std::string& tablePath, std::uint64_t textChecksum);

// The checksum of a table's text, when its last line is the checksum of the text above it; read
// without reading the numbers, so that the text a binary form was made from is known by it.
std::optional<std::uint64_t> tableTextChecksum(const std::string& tablePath);

// The table from its binary form, with the checksum of the text it was made from.
std::optional<analysis::BinaryTable> readBinaryTable(const std::string& tablePath);
// Writes the binary form of the table read from the text of `textChecksum`.
void writeBinaryTable(const std::string& tablePath, const analysis::LikelihoodTable& table,
                      std::uint64_t textChecksum);

}  // namespace velmo
