// Fuzzes the reader of the estimator's cached likelihood table: any bytes either are refused or
// give a table that, written out again, reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "analysis/likelihood_table.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto table = analysis::readLikelihoodTable(in);
    if (!table) return 0;
    check(table->cells.size() == 18, "a table has every type and setting");
    std::ostringstream written;
    analysis::writeLikelihoodTable(written, *table);
    std::istringstream again(written.str());
    const auto reread = analysis::readLikelihoodTable(again);
    check(reread.has_value(), "a written table reads back");
    std::ostringstream twice;
    analysis::writeLikelihoodTable(twice, *reread);
    check(twice.str() == written.str(), "a table written twice is the same text");
    return 0;
}
