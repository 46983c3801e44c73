// Fuzzes the reader of a run's part files (simulate merge's input): any bytes either are refused
// with the file's name, or give a part that, written out again, reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cluster/run_parts.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const cluster::ReadParts read = cluster::readPart(in, "part");
    if (!read.error.empty()) {
        check(read.error.starts_with("part "), "an error names its file");
        check(read.parts.empty(), "a refused file gives no part");
        return 0;
    }
    check(read.parts.size() == 1, "a file holds one part");
    const cluster::RunPart& part = read.parts.front();
    check(part.part.k >= 1 && part.part.k <= part.part.n, "the part's number is one of n");
    std::ostringstream written;
    cluster::writePart(written, part.plan, part.part, part.result);
    std::istringstream again(written.str());
    const cluster::ReadParts reread = cluster::readPart(again, "part");
    check(reread.error.empty(), "a written part reads back");
    std::ostringstream twice;
    cluster::writePart(twice, reread.parts.front().plan, reread.parts.front().part,
                       reread.parts.front().result);
    check(twice.str() == written.str(), "a part written twice is the same text");
    return 0;
}
