// Test helpers that steer the machine's generator by choosing its state, and count the numbers a
// step took from it, without replacing the generator.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/machine.h"
#include "game/game_fixture.h"
#include "platform/random.h"

namespace velmo::lotterytest {

// A machine as start-up leaves it.
inline Machine freshMachine(int machineType, int setting) {
    return testing::freshMachine(machineType, setting);
}

// How many numbers the generator drew to get from state `before` to state `after`; -1 if more
// than `limit`. The sequence has full period, so the count is unambiguous.
inline int drawsBetween(std::uint32_t before, std::uint32_t after, int limit = 64) {
    RandomGenerator walk;
    walk.setState(before);
    for (int n = 0; n <= limit; ++n) {
        if (walk.state() == after) return n;
        walk.random();
    }
    return -1;
}

// The lowest generator state from which `wanted(generator)` holds; the predicate draws the
// numbers it looks at from the copy it is given.
template <typename Predicate>
std::uint32_t stateWhere(Predicate wanted) {
    for (std::uint32_t s = 0; s < (1u << 24); ++s) {
        RandomGenerator probe;
        probe.setState(s);
        if (wanted(probe)) return s;
    }
    ADD_FAILURE() << "no generator state gives the wanted draws";
    return 0;
}

// A state whose number after `skip` others gives draw(n) == value.
inline std::uint32_t stateWhereDraw(int skip, int n, int value) {
    return stateWhere([=](RandomGenerator& r) {
        for (int i = 0; i < skip; ++i) r.random();
        return r.draw(n) == value;
    });
}

// Sets RandomLow and RandomWide so that the next advance of the counters lands them on `low`
// and `wide`, whatever the generator draws.
inline void aimCounters(GameState& g, int low, int wide) {
    RandomGenerator peek = g.Random;
    const int lowStep = peek.draw(128);
    const int wideStep = peek.draw(1024);
    g.RandomLow = static_cast<int16>((low - lowStep + 256) % 256);
    g.RandomWide = static_cast<int16>((wide - wideStep + 8192) % 8192);
}

}  // namespace velmo::lotterytest
