#include "sim/shared_work.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "sim/usable_cores.h"

namespace velmo::sim {

namespace {
// Past this the threads' start costs more than the entries they would take.
constexpr int kMostThreads = 5;
}  // namespace

void shareWork(int count, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    const auto take = [&] {
        for (int i = next++; i < count; i = next++) work(i);
    };
    const int threads = std::min({kMostThreads, usableCores(), std::max(count, 1)});
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(take);
    take();
    for (std::thread& w : workers) w.join();
}

}  // namespace velmo::sim
