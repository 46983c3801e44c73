// Fuzzes the reader of the likelihood table's binary form, kept in the cache beside the text:
// any bytes either are refused or give a whole table whose binary form, made again, is the same
// bytes, and whose text reads back as the same table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/likelihood_table_binary.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = analysis::readLikelihoodTableBinary(bytes);
    if (!read) return 0;
    check(read->table.cells.size() == 18, "a table has every type and setting");
    check(analysis::likelihoodTableBinary(read->table, read->textChecksum) == bytes,
          "a form read is the form its table makes");
    const std::string text = analysis::likelihoodTableText(read->table);
    const auto again = analysis::parseLikelihoodTableText(std::string_view(text));
    check(again.has_value(), "the table's text reads back");
    check(analysis::likelihoodTableText(*again) == text, "the table's text is the same again");
    return 0;
}
