// The simulator's speed: one machine's day on one thread, in games a second, core cycles and
// instructions a game, and a whole cell of machines on 1..all threads.
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

#include "sim/simulated_machine.h"
#include "sim/simulation_run.h"
#include "sim/usable_cores.h"

namespace velmo::sim {
namespace {

constexpr long long kGamesPerMachine = 8000;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The core's clock, in cycles a second of this thread's time: a chain of additions each waiting
// for the one before takes one cycle apiece. Where the processor's counters cannot be read (a
// virtual machine without them), the day's time times this clock stands for its cycles.
double coreCyclesPerSecond() {
    constexpr long long kChains = 50'000'000;
    const double start = threadSeconds();
    std::uint64_t x = 0;
    for (long long i = 0; i < kChains; ++i) {
        // Four dependent additions the compiler may neither merge nor vectorise.
        x += static_cast<std::uint64_t>(i);
        asm volatile("" : "+r"(x));
        x += 1;
        asm volatile("" : "+r"(x));
        x += 3;
        asm volatile("" : "+r"(x));
        x += 5;
        asm volatile("" : "+r"(x));
    }
    benchmark::DoNotOptimize(x);
    return 4.0 * kChains / (threadSeconds() - start);
}

// One of the processor's own counters for this thread, where the kernel offers it.
class HardwareCounter {
public:
    explicit HardwareCounter(std::uint64_t event) {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = event;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~HardwareCounter() {
        if (fd_ >= 0) close(fd_);
    }
    HardwareCounter(const HardwareCounter&) = delete;
    HardwareCounter& operator=(const HardwareCounter&) = delete;

    bool works() const { return fd_ >= 0; }
    void start() {
        if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    void stop() {
        if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    }
    double count() const {
        std::uint64_t value = 0;
        if (fd_ < 0 || read(fd_, &value, sizeof value) != sizeof value) return 0.0;
        return static_cast<double>(value);
    }

private:
    int fd_ = -1;
};

// Machine type as the argument, setting 4; a new switch-on time for each day.
void BM_SimulatedGames(benchmark::State& state) {
    const int machineType = static_cast<int>(state.range(0));
    const DayPlan plan{kGamesPerMachine};
    const double clockBefore = coreCyclesPerSecond();
    HardwareCounter instructions(PERF_COUNT_HW_INSTRUCTIONS);
    HardwareCounter cycles(PERF_COUNT_HW_CPU_CYCLES);
    long long games = 0;
    int second = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const double start = threadSeconds();
        instructions.start();
        cycles.start();
        const MachineStats stats = simulateMachine(MachineStart{machineType, 4, second++}, plan);
        cycles.stop();
        instructions.stop();
        seconds += threadSeconds() - start;
        games += stats.games;
        benchmark::DoNotOptimize(stats.paid);
    }
    const double clock = (clockBefore + coreCyclesPerSecond()) / 2.0;
    const double perGame = 1.0 / static_cast<double>(games);
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["ns_per_game"] = 1e9 * seconds * perGame;
    state.counters["core_GHz"] = 1e-9 * clock;
    if (cycles.works() && instructions.works()) {
        state.counters["cycles_per_game"] = cycles.count() * perGame;
        state.counters["instructions_per_game"] = instructions.count() * perGame;
    } else {
        // No counters: the cycles from the time and the clock; bench/instructions_per_game.sh
        // counts the instructions.
        state.counters["cycles_per_game"] = seconds * clock * perGame;
    }
}
BENCHMARK(BM_SimulatedGames)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// One cell of machines on 1..all cores: the scaling, in games per second of real time.
void BM_CellOnThreads(benchmark::State& state) {
    SimulationPlan plan;
    plan.cells = {{3, 4}};
    plan.threads = static_cast<int>(state.range(0));
    plan.machines = 32 * plan.threads;  // the same work per thread at every count
    plan.games = kGamesPerMachine;
    long long games = 0;
    for (auto _ : state) {
        const SimulationResult result = runSimulation(plan);
        games += result.cells[0].totals.games;
    }
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["games_per_s_per_thread"] =
        benchmark::Counter(static_cast<double>(games) / plan.threads, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CellOnThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(usableCores())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo::sim
