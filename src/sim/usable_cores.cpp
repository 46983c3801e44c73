// The affinity mask from the kernel, the quota from the cgroup v2 files.
#include "sim/usable_cores.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace velmo::sim {
namespace {

std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

// The process's own group under the cgroup v2 hierarchy: the "0::/path" line of /proc/self/cgroup.
std::string ownCgroup() {
    std::ifstream in("/proc/self/cgroup");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("0::", 0) == 0) return line.substr(3);
    }
    return "/";
}

}  // namespace

std::optional<int> coresOfQuota(std::string_view cpuMax) {
    const auto space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::string_view periodText = cpuMax.substr(space + 1);
    while (!periodText.empty() && (periodText.back() == '\n' || periodText.back() == ' '))
        periodText.remove_suffix(1);
    const auto quota = wholeNumber(cpuMax.substr(0, space));  // "max": none
    const auto period = wholeNumber(periodText);
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    // A part of a core still deserves a thread of its own.
    const long long cores = (*quota + *period - 1) / *period;
    return static_cast<int>(std::min<long long>(cores, 1 << 20));
}

std::optional<int> coresInAffinity() {
#if defined(__linux__)
    // The mask is sized for the machine's processors, which may be more than a cpu_set_t holds.
    for (int processors = CPU_SETSIZE; processors <= (1 << 20); processors *= 2) {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (set == nullptr) return std::nullopt;
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, set);
        const bool read = ::sched_getaffinity(0, size, set) == 0;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) return count > 0 ? std::optional<int>(count) : std::nullopt;
        if (errno != EINVAL) return std::nullopt;  // EINVAL: the mask is too small
    }
#endif
    return std::nullopt;
}

std::optional<int> coresOfCgroupQuota() {
    // Each group's quota holds for the groups below it, so the tightest on the way up counts.
    std::optional<int> tightest;
    std::string group = ownCgroup();
    while (true) {
        const std::string folder = group == "/" ? "" : group;
        if (const auto line = firstLine("/sys/fs/cgroup" + folder + "/cpu.max")) {
            if (const auto cores = coresOfQuota(*line))
                tightest = tightest ? std::min(*tightest, *cores) : *cores;
        }
        if (group.empty() || group == "/") break;
        const auto slash = group.rfind('/');
        group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
    }
    return tightest;
}

int usableCores() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (const auto allowed = coresInAffinity()) cores = *allowed;
    if (const auto quota = coresOfCgroupQuota()) cores = std::min(cores, *quota);
    return std::max(1, cores);
}

}  // namespace velmo::sim
