// How many cores this process may run on: the processors its affinity mask allows, capped by
// the CPU quota of its control group (cgroup v2) where it has one. A simulation started under
// `taskset -c 0`, or in a container given two cores' worth of time on a large machine, runs as
// many worker threads as it can keep busy rather than one per processor of the machine.
#pragma once

#include <optional>
#include <string_view>

namespace velmo::sim {

// The cores a quota allows, rounded up, from a cpu.max file's text ("150000 100000" gives 2);
// none for "max ..." (no quota) or for text it cannot read as a quota.
std::optional<int> coresOfQuota(std::string_view cpuMax);

// The processors in this process's affinity mask; none where the system cannot tell.
std::optional<int> coresInAffinity();

// The tightest CPU quota on this process's control group and the groups above it, in cores;
// none without cgroup v2 or without a quota.
std::optional<int> coresOfCgroupQuota();

// The default number of worker threads: the affinity mask's processors (the machine's count
// where there is no mask), capped by the quota; at least 1.
int usableCores();

}  // namespace velmo::sim
