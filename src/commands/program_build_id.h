// The build ID the linker put into the running program (its ELF note NT_GNU_BUILD_ID): two
// programs with the same one were linked from the same code, and play alike.
#pragma once

#include <string>

namespace velmo {

// The running program's build ID in lowercase hex; "" when it has none.
const std::string& programBuildId();

}  // namespace velmo
