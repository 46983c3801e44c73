// The simulator's speed: games per second on one thread, against the bare random draws those
// games consume, and a whole cell of machines on 1..all threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "platform/random.h"
#include "sim/simulated_machine.h"
#include "sim/simulation_run.h"

namespace velmo::sim {
namespace {

constexpr long long kGamesPerMachine = 8000;

// How many numbers the generator gave between two of its states.
long long drawsBetween(std::uint32_t from, std::uint32_t to) {
    RandomGenerator generator;
    generator.setState(from);
    long long draws = 0;
    while (generator.state() != to) {
        generator.random();
        ++draws;
    }
    return draws;
}

struct DayCost {
    long long games = 0;
    long long draws = 0;
};

// The draws of one machine's day, machine type and setting as the benchmark argument says.
DayCost measureDay(int machineType, int setting, int second) {
    const DayPlan plan{kGamesPerMachine};
    SimulatedMachine machine(MachineStart{machineType, setting, second}, plan);
    const std::uint32_t before = machine.state().Random.state();
    machine.play();
    return {machine.stats().games, drawsBetween(before, machine.state().Random.state())};
}

void BM_SimulatedGames(benchmark::State& state) {
    const int machineType = static_cast<int>(state.range(0));
    const DayPlan plan{kGamesPerMachine};
    long long games = 0;
    int second = 0;
    for (auto _ : state) {
        const MachineStats stats = simulateMachine(MachineStart{machineType, 4, second++}, plan);
        games += stats.games;
        benchmark::DoNotOptimize(stats.paid);
    }
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    const DayCost cost = measureDay(machineType, 4, 0);
    state.counters["draws_per_game"] =
        static_cast<double>(cost.draws) / static_cast<double>(cost.games);
}
BENCHMARK(BM_SimulatedGames)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The floor: the same number of draws as a machine's day takes, and nothing else.
void BM_BareDrawsOfADay(benchmark::State& state) {
    const DayCost cost = measureDay(static_cast<int>(state.range(0)), 4, 0);
    RandomGenerator generator;
    for (auto _ : state) {
        int sum = 0;
        for (long long i = 0; i < cost.draws; ++i) sum += generator.draw(1024);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["games_per_s"] = benchmark::Counter(
        static_cast<double>(cost.games) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareDrawsOfADay)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Both in turn in the same process, so the ratio holds up when the machine is busy elsewhere:
// the simulator's time per game over the time of the bare draws of those games.
void BM_RatioToBareDraws(benchmark::State& state) {
    const int machineType = static_cast<int>(state.range(0));
    const DayCost cost = measureDay(machineType, 4, 0);
    const DayPlan plan{kGamesPerMachine};
    RandomGenerator generator;
    double simulated = 0.0, bare = 0.0;
    int second = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const MachineStats stats = simulateMachine(MachineStart{machineType, 4, second++}, plan);
        const auto t1 = std::chrono::steady_clock::now();
        int sum = 0;
        for (long long i = 0; i < cost.draws; ++i) sum += generator.draw(1024);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(stats.paid);
        benchmark::DoNotOptimize(sum);
        simulated +=
            std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(stats.games);
        bare += std::chrono::duration<double>(t2 - t1).count() / static_cast<double>(cost.games);
    }
    state.counters["ratio"] = simulated / bare;
    state.counters["sim_ns_per_game"] = 1e9 * simulated / static_cast<double>(state.iterations());
    state.counters["bare_ns_per_game"] = 1e9 * bare / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RatioToBareDraws)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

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
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo::sim
