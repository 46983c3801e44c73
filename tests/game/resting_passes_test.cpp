// A machine at rest that shows its passes, between keys that come at known passes: the passes
// played at once leave the same machine, clock and screen as the passes played one by one.
#include "game/resting_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "core/game_events.h"
#include "game/game_fixture.h"
#include "game/main_loop.h"
#include "platform/keyboard.h"
#include "platform/screen_services.h"
#include "support/screen_rows.h"
#include "support/state_difference.h"

namespace velmo {
namespace {

// Keys put in at their passes; the reads between them are told as bringing none.
class KeysAtPasses : public GameEvents {
public:
    explicit KeysAtPasses(std::map<long long, char> keys) : keys_(std::move(keys)) {}

    void keyReadDue(long long pass) override {
        last_ = pass;
        if (const auto key = keys_.find(pass); key != keys_.end()) {
            keyboard.push(std::string(1, key->second));
        }
    }
    long long keylessReads(const GameState&, long long most) override {
        if (!keyboard.empty()) return 0;
        const auto next = keys_.upper_bound(last_);
        const long long reads =
            next == keys_.end() ? most : std::min(most, next->first - last_ - 1);
        last_ += reads;
        return reads;
    }

    KeyboardBuffer keyboard;

private:
    std::map<long long, char> keys_;
    long long last_ = 0;
};

// A machine with a screen, a clock and the keys, as a headless run has it.
struct ShownMachine {
    explicit ShownMachine(const std::map<long long, char>& keys) : front(keys) {
        g.host.screen = &screen;
        g.host.clock = &clock;
        g.host.keyboard = &front.keyboard;
        g.host.events = &front;
    }
    ShownMachine(const ShownMachine&) = delete;
    ShownMachine& operator=(const ShownMachine&) = delete;

    ProgramEnd run(long long passes, bool atOnce) {
        LoopLimits limits;
        limits.maxPasses = passes;
        limits.skipQuietPasses = atOnce;
        return runMainLoop(g, limits);
    }

    ProgramClock clock;
    ScreenServices screen{clock};
    KeysAtPasses front;
    Machine g = testing::freshMachine();
};

// Games played by keys, each lever after a rest of up to `rest` passes.
std::map<long long, char> gamesByKeys(unsigned seed, int games, int rest) {
    std::mt19937 random(seed);
    std::map<long long, char> keys;
    long long pass = 2;
    for (int game = 0; game < games; ++game) {
        keys[pass] = '0';
        for (const char stop : {'1', '2', '3'}) {
            pass += 1 + random() % 9;
            keys[pass] = stop;
        }
        pass += 6 + random() % (rest + 1);
    }
    return keys;
}

TEST(ShownMachineAtRestTest, PassesPlayedAtOnceLeaveTheMachineAsPlayedOneByOne) {
    const struct {
        const char* name;
        std::map<long long, char> keys;
        long long passes;
    } cases[] = {
        {"no rest", gamesByKeys(1, 30, 0), 700},
        {"rests up to 30", gamesByKeys(2, 30, 30), 1500},
        {"rests up to 500", gamesByKeys(3, 30, 500), 9000},
        {"the limit inside a rest", {{3, '0'}, {5, '1'}, {6, '2'}, {7, '3'}, {9000, '1'}}, 4321},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownMachine atOnce(c.keys);
        ShownMachine oneByOne(c.keys);
        ASSERT_EQ(atOnce.run(c.passes, true), ProgramEnd::passLimit);
        ASSERT_EQ(oneByOne.run(c.passes, false), ProgramEnd::passLimit);
        EXPECT_TRUE(testing::sameState(atOnce.g, oneByOne.g));
        EXPECT_EQ(atOnce.clock.now(), oneByOne.clock.now());
        for (int row = 1; row <= TextScreen::kRows; ++row) {
            EXPECT_EQ(testing::rowText(atOnce.screen.text(), row),
                      testing::rowText(oneByOne.screen.text(), row))
                << "row " << row;
        }
    }
}

}  // namespace
}  // namespace velmo
