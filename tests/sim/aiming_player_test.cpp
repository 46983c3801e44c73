// The players who aim: their presses stop the reels where a press at that moment stops them,
// the skilled player's presses never depend on the hidden flags, and knowing more pays more.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "core/game_events.h"
#include "game/main_loop.h"
#include "platform/keyboard.h"
#include "reels/centre_stop.h"
#include "reels/left_stop.h"
#include "reels/reel_model.h"
#include "reels/right_stop.h"
#include "sim/aiming_player.h"
#include "sim/machine_setup.h"
#include "sim/players_table.h"
#include "sim/simulation_run.h"
#include "sim/text_columns.h"
#include "sim/usable_cores.h"

namespace velmo::sim {
namespace {

std::unique_ptr<KeyPlayer> playerOf(Player player, std::uint64_t seed) {
    return player == Player::skilled ? makeSkilledPlayer(seed) : makePerfectPlayer(seed);
}

// One machine played pass by pass by a player, every press seen with the machine as it stood.
class WatchedMachine : private GameEvents {
public:
    struct Press {
        char key;
        GameState before;  // the machine at the key read
    };

    WatchedMachine(const MachineStart& start, Player player, std::uint64_t seed)
        : WatchedMachine(start, playerOf(player, seed)) {}
    WatchedMachine(const MachineStart& start, std::unique_ptr<KeyPlayer> player)
        : player_(std::move(player)) {
        setUpMachine(g_, start);
        g_.AutoDemo = 0;
        g_.host.keyboard = &keyboard_;
        g_.host.events = this;
        limits_.skipQuietPasses = false;
    }

    // The key read of the next pass is about to be made: this is what the player sees.
    void passUntilKeyRead() { ++pass_; }
    void runPass() {
        ProgramEnd end{};
        ASSERT_FALSE(velmo::runPass(g_, pass_, limits_, end));
    }

    GameState& state() { return g_; }
    const std::vector<Press>& presses() const { return presses_; }
    long long games() const { return games_; }
    long long paid() const { return paid_; }
    std::function<void(GameState&)> onLever;

private:
    void keyReadDue(long long /*pass*/) override {
        const char key = player_->keyAt(g_);
        if (key == 0) return;
        presses_.push_back({key, g_});
        keyboard_.push(std::string(1, key));
    }
    void leverPulled(const GameState& /*g*/, long long /*pass*/) override {
        if (onLever) onLever(g_);
    }
    void gamePaid(const GameState& /*g*/, const LineEvaluation& /*l*/, int total) override {
        ++games_;
        paid_ += total;
        g_.Medals = kHeldMedals;
    }

    Machine g_;
    KeyboardBuffer keyboard_;
    std::unique_ptr<KeyPlayer> player_;
    LoopLimits limits_;
    long long pass_ = 0;
    long long games_ = 0;
    long long paid_ = 0;
    std::vector<Press> presses_;
};

// Where the reel pressed with the machine as `before` comes to rest; 0 when the stop is refused.
int restOf(const WatchedMachine::Press& press) {
    Machine g{press.before, Host{}};
    const int reel = press.key - '0';
    const int slide = reel == 1   ? stopLeftReel(g)
                      : reel == 2 ? stopCentreReel(g)
                                  : stopRightReel(g);
    return slide == 0 ? 0 : stopAt(press.before.ReelPos[reel], slide - 1);
}

struct LegalCase {
    Player player;
    MachineStart start;
};

class AimingPlayerStopsTest : public ::testing::TestWithParam<LegalCase> {};

// Each press is followed by the next key only once its reel is at rest where the control puts
// it, or, refused, by the same key again with the reel still spinning.
TEST_P(AimingPlayerStopsTest, StopTheReelsWhereAPressThenStopsThem) {
    WatchedMachine machine(GetParam().start, GetParam().player, 99);
    std::size_t checked = 0;
    int refused = 0;
    while (machine.games() < 300) {
        machine.passUntilKeyRead();
        machine.runPass();
        const auto& presses = machine.presses();
        for (; checked + 1 < presses.size(); ++checked) {
            const WatchedMachine::Press& press = presses[checked];
            if (press.key == '0') continue;
            const int reel = press.key - '0';
            const GameState& next = presses[checked + 1].before;
            const int rest = restOf(press);
            if (rest == 0) {
                ++refused;
                EXPECT_EQ(presses[checked + 1].key, press.key);
                EXPECT_EQ(next.ReelState[reel], 0);
            } else {
                EXPECT_EQ(next.ReelState[reel], 1) << "reel " << reel;
                EXPECT_EQ(next.ReelPos[reel], rest) << "reel " << reel;
            }
        }
    }
    EXPECT_GT(checked, 900u);  // three stops and a lever a game
    RecordProperty("refused", refused);
}

INSTANTIATE_TEST_SUITE_P(Players, AimingPlayerStopsTest,
                         ::testing::Values(LegalCase{Player::skilled, {1, 6, 10}},
                                           LegalCase{Player::skilled, {3, 1, 500}},
                                           LegalCase{Player::perfect, {2, 6, 77}},
                                           LegalCase{Player::perfect, {3, 1, 4000}}),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

bool looksTheSame(const GameState& a, const GameState& b) {
    return a.ReelPos == b.ReelPos && a.ReelState == b.ReelState && a.ReachLamp == b.ReachLamp &&
           a.PayoutDone == b.PayoutDone;
}

// Two machines alike but for the flags each lever draws on the second (a big bonus added, the
// small-win flag moved on): the presses while both look the same. Returns whether they agreed
// and adds the presses compared to `compared`.
bool samePressesWhileAlike(Player player, const MachineStart& start, int& compared) {
    WatchedMachine a(start, player, 5);
    WatchedMachine b(start, player, 5);
    b.onLever = [](GameState& g) {
        g.BonusFlags[1] = 1;
        for (int flag = 3; flag <= 6; ++flag) g.BonusFlags[flag] = flag == 5 ? 1 : 0;
    };
    for (int passes = 0; passes < 200000 && a.games() < 200; ++passes) {
        a.passUntilKeyRead();
        b.passUntilKeyRead();
        if (!looksTheSame(a.state(), b.state())) break;
        a.runPass();
        b.runPass();
        if (a.presses().size() != b.presses().size()) return false;
        if (!a.presses().empty() && a.presses().back().key != b.presses().back().key) return false;
    }
    compared += static_cast<int>(a.presses().size());
    return true;
}

TEST(SkilledPlayerTest, PressesTheSameWhateverTheHiddenFlags) {
    int compared = 0;
    for (int second = 0; second < 12; ++second) {
        const MachineStart start{1 + second % 3, second % 2 == 0 ? 1 : 6, second * 37};
        EXPECT_TRUE(samePressesWhileAlike(Player::skilled, start, compared)) << second;
    }
    EXPECT_GT(compared, 12);
}

// The comparison can tell: the perfect player, who reads the flags, presses differently.
TEST(SkilledPlayerTest, TheComparisonCatchesAPlayerWhoReadsTheFlags) {
    int compared = 0;
    bool allAgreed = true;
    for (int second = 0; second < 12; ++second) {
        const MachineStart start{1 + second % 3, second % 2 == 0 ? 1 : 6, second * 37};
        allAgreed = samePressesWhileAlike(Player::perfect, start, compared) && allAgreed;
    }
    EXPECT_FALSE(allAgreed);
}

// Each cell's ratio per player, on the same fixed machines: the same every run.
std::vector<PlayerRun> everyPlayerOn(const std::vector<Cell>& cells, long long machines,
                                     long long games) {
    SimulationPlan plan;
    plan.cells = cells;
    plan.machines = machines;
    plan.games = games;
    plan.firstSecond = 0;
    plan.threads = usableCores();
    return runEveryPlayer(plan, games);
}

double ratioOf(const std::vector<PlayerRun>& runs, Player player, std::size_t cell) {
    return runs[static_cast<std::size_t>(player)].cells[cell].ratio;
}

// The ratio's standard error, from its 95% interval.
double errorOf(const std::vector<PlayerRun>& runs, Player player, std::size_t cell) {
    const CellSummary& s = runs[static_cast<std::size_t>(player)].cells[cell];
    return ((*s.ratioInterval)[1] - s.ratio) / 1.96;
}

// The order of the players in every type, at settings 1 and 6 and where the ceiling's plan
// changes (type 3, settings 3 and 4): aiming pays more than not aiming, and the perfect player
// pays the most. Where it lines each bonus up at once it gains little over aiming well (the
// controls line up whatever the flags allow within reach, and the balance takes back the small
// wins caught), so there it is held to not falling below the skilled player by more than chance
// allows (1.96 standard errors of the difference); where it holds the flag it is far ahead.
TEST(AimingPlayersTest, KnowingMorePaysMoreOnEveryType) {
    std::vector<Cell> cells;
    for (int type = 1; type <= 3; ++type)
        for (int setting : {1, 6}) cells.push_back({type, setting});
    cells.push_back({3, 3});
    cells.push_back({3, 4});
    const std::vector<PlayerRun> runs = everyPlayerOn(cells, 200, 4000);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        SCOPED_TRACE("type " + std::to_string(cells[c].machineType) + " setting " +
                     std::to_string(cells[c].setting));
        const double manual = ratioOf(runs, Player::manual, c);
        const double skilled = ratioOf(runs, Player::skilled, c);
        const double perfect = ratioOf(runs, Player::perfect, c);
        EXPECT_GT(skilled, manual);
        EXPECT_GT(perfect, manual);
        const double apart =
            std::hypot(errorOf(runs, Player::perfect, c), errorOf(runs, Player::skilled, c));
        EXPECT_GE(perfect, skilled - 1.96 * apart);
        if (cells[c].machineType == 3 && cells[c].setting <= 3) {
            EXPECT_GT(perfect, skilled + 0.04);
        }
    }
}

TEST(AimingPlayersTest, TheTableOfEveryPlayerFitsEightyColumnsAndNamesThem) {
    const std::vector<PlayerRun> runs = everyPlayerOn({{1, 6}, {2, 1}, {3, 4}}, 3, 300);
    std::ostringstream out;
    writePlayersCompact(out, {3, 300, 0, false}, runs);
    std::istringstream lines(out.str());
    std::string line;
    std::size_t widest = 0;
    while (std::getline(lines, line)) widest = std::max(widest, displayWidth(line));
    EXPECT_LE(widest, 80u) << out.str();
    for (const Player player : kPlayers)
        EXPECT_NE(out.str().find(playerName(player)), std::string::npos) << playerName(player);
    std::ostringstream csv;
    writePlayersCsv(csv, runs);
    EXPECT_EQ(csv.str().rfind("player,machine_type,setting,", 0), 0u);
    EXPECT_NE(csv.str().find("\nperfect,3,4,"), std::string::npos) << csv.str();
    std::ostringstream json;
    writePlayersJson(json, {3, 300, 0, false}, runs);
    EXPECT_EQ(json.str().rfind("{\"players\":[{\"player\":\"demo\",\"machines\":3,", 0), 0u);
    EXPECT_NE(json.str().find("{\"player\":\"skilled\",\"machines\":3,"), std::string::npos);
}

// The payout ratio of a player who reads the flags with a given plan for the bonus flags, on
// the same machines of one cell; the day `games` long.
double flagReaderRatio(const Cell& cell, BonusPlan plan, long long machines, long long games) {
    long long paid = 0;
    for (long long m = 0; m < machines; ++m) {
        const std::uint64_t seed = playerSeed(cell.machineType, cell.setting, 0, m);
        WatchedMachine machine({cell.machineType, cell.setting, static_cast<int>(m)},
                               makeFlagReader(seed, plan, games));
        while (machine.games() < games) {
            machine.passUntilKeyRead();
            machine.runPass();
        }
        paid += machine.paid();
    }
    return static_cast<double>(paid) / (3.0 * static_cast<double>(machines * games));
}

struct PlanCase {
    Cell cell;
    double overAtOnce;  // how far the perfect plan is at least above lining up at once
    double overNever;   // and above never lining up
};

// Lining up every bonus at once is not the most a day can pay: at type 3 settings 1 to 3 the
// held flag's small-win bands pay more than the bonuses, and the ceiling holds the flag and
// lines it up in the last game (a bonus more than never lining it up). Elsewhere it lines up at
// once, which pays far more than holding.
class CeilingPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(CeilingPlanTest, PaysAtLeastAsMuchAsEitherFixedPlan) {
    constexpr long long kMachines = 12;
    constexpr long long kGames = 3000;
    const PlanCase& c = GetParam();
    const double best = flagReaderRatio(c.cell, BonusPlan::best, kMachines, kGames);
    const double atOnce = flagReaderRatio(c.cell, BonusPlan::atOnce, kMachines, kGames);
    const double never = flagReaderRatio(c.cell, BonusPlan::never, kMachines, kGames);
    EXPECT_GE(best, atOnce + c.overAtOnce) << best << " against " << atOnce;
    EXPECT_GE(best, never + c.overNever) << best << " against " << never;
}

INSTANTIATE_TEST_SUITE_P(Cells, CeilingPlanTest,
                         ::testing::Values(PlanCase{{3, 1}, 0.15, 0.01},
                                           PlanCase{{3, 3}, 0.0, 0.01}, PlanCase{{3, 6}, 0.0, 0.05},
                                           PlanCase{{1, 1}, 0.0, 0.05}),
                         [](const auto& test) {
                             const Cell& cell = test.param.cell;
                             return "Type" + std::to_string(cell.machineType) + "Setting" +
                                    std::to_string(cell.setting);
                         });

}  // namespace
}  // namespace velmo::sim
