// The stretches' differences, measured a block at a time: plain, and on eight-lane vectors where
// the processor has them.
#include "sim/stretch_windows.h"

namespace velmo::sim {
namespace {

// One loop the compiler runs on the vectors of the code it is built into.
[[gnu::always_inline]] inline std::int32_t bestDifferenceOn(const std::uint32_t* newer,
                                                            const std::uint32_t* older,
                                                            std::size_t count) {
    std::int32_t best = -1;
    for (std::size_t i = 0; i < count; ++i)
        best = std::max(best, static_cast<std::int32_t>(newer[i] - older[i]));
    return best;
}

std::int32_t bestDifferencePlain(const std::uint32_t* newer, const std::uint32_t* older,
                                 std::size_t count) {
    return bestDifferenceOn(newer, older, count);
}

using DifferenceFinder = std::int32_t (*)(const std::uint32_t*, const std::uint32_t*, std::size_t);

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] std::int32_t bestDifferenceAvx2(const std::uint32_t* newer,
                                                        const std::uint32_t* older,
                                                        std::size_t count) {
    return bestDifferenceOn(newer, older, count);
}

const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

DifferenceFinder widestFinder() {
    return kHasAvx2 ? bestDifferenceAvx2 : bestDifferencePlain;
}
#else
constexpr bool kHasAvx2 = false;

DifferenceFinder widestFinder() {
    return bestDifferencePlain;
}
#endif

DifferenceFinder bestDifference = widestFinder();

}  // namespace

std::int32_t bestPayDifference(const std::uint32_t* newer, const std::uint32_t* older,
                               std::size_t count) {
    return bestDifference(newer, older, count);
}

bool useWidestStretchVectors(bool widest) {
    bestDifference = widest ? widestFinder() : bestDifferencePlain;
    return widest && kHasAvx2;
}

}  // namespace velmo::sim
