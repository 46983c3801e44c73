// Each stop control is asked once for every flag set and every stop it can be pressed at.
#include "sim/reel_outcomes.h"

#include "payout/pay_table.h"
#include "payout/paylines.h"
#include "reels/centre_stop.h"
#include "reels/left_stop.h"
#include "reels/payline_rows.h"
#include "reels/reel_model.h"
#include "reels/right_stop.h"

namespace velmo::sim {

// If several of flags 3 to 6 are set, the lowest one counts, since smallWin is taken once and then
// kept. Big bonus with flag 5 gives 1 + 3 * 4 = 13.
int flagSetOf(const GameState& g) {
    int smallWin = 0;
    for (int flag = 3; flag <= 6; ++flag) {
        if (g.BonusFlags[flag] != 0 && smallWin == 0) smallWin = flag - 2;
    }
    return flagSet(g.BonusFlags[1] != 0, g.BonusFlags[2] != 0, smallWin);
}

// The inverse of flagSet for 0 to 19: 13 sets flag 1 from bit 0, clears flag 2, and 13 / 4 = 3
// sets flag 5. Flags 1 to 6 are all written, so nothing of the set before remains.
void setFlagSet(GameState& g, int flags) {
    g.BonusFlags[1] = static_cast<int16>(flags & 1);
    g.BonusFlags[2] = static_cast<int16>(flags >> 1 & 1);
    for (int flag = 3; flag <= 6; ++flag)
        g.BonusFlags[flag] = static_cast<int16>(flags / 4 == flag - 2 ? 1 : 0);
}

// The first call builds the tables; later calls return the same object and ignore their argument.
// A local static is initialised once even when several threads arrive together.
const ReelOutcomes& ReelOutcomes::of(const GameState& machine) {
    static const ReelOutcomes outcomes(machine);
    return outcomes;
}

ReelOutcomes::ReelOutcomes(const GameState& machine) {
    // A machine without a host: the controls only read the strips and flags and set a colour.
    Machine g{machine, Host{}};
    fillStops(g);
    fillPays(g);
}

void ReelOutcomes::fillStops(Machine& g) {
    // A control answers 0 for a refused press and otherwise one more than the slide, so an answer
    // of 3 is a slide of 2.
    const auto rest = [](int pressed, int slide) {
        return static_cast<std::uint8_t>(slide == 0 ? 0 : stopAt(pressed, slide - 1));
    };
    for (int f = 0; f < kFlagSets; ++f) {
        setFlagSet(g, f);
        for (int p = 1; p <= kStops; ++p) {
            g.ReelPos[1] = static_cast<int16>(p);
            for (int t = 0; t < kLeftTries; ++t) {
                // Setting the state before each try keeps the counts independent of earlier draws;
                // the 60 states are evenly spaced from 4099 to 16501679.
                g.Random.setState(static_cast<std::uint32_t>(t) * 279620u + 4099u);
                ++left_[f][p][rest(p, stopLeftReel(g))];
            }
        }
        for (int l = 1; l <= kStops; ++l) {
            g.ReelPos[1] = static_cast<int16>(l);
            // One c serves twice: as the stop the centre is pressed at, then as the stop it rests
            // at while the right reel is tried.
            for (int c = 1; c <= kStops; ++c) {
                g.ReelPos[2] = static_cast<int16>(c);
                centre_[f][l][c] = rest(c, stopCentreReel(g));
                for (int r = 1; r <= kStops; ++r) {
                    g.ReelPos[3] = static_cast<int16>(r);
                    right_[f][l][c][r] = rest(r, stopRightReel(g));
                }
            }
        }
    }
}

// What a line pays depends on the resting stops alone, so one table serves every flag set.
void ReelOutcomes::fillPays(Machine& g) {
    for (int l = 1; l <= kStops; ++l) {
        for (int c = 1; c <= kStops; ++c) {
            for (int r = 1; r <= kStops; ++r) {
                g.ReelPos[1] = static_cast<int16>(l);
                g.ReelPos[2] = static_cast<int16>(c);
                g.ReelPos[3] = static_cast<int16>(r);
                const std::array<std::array<int, 3>, kReels> rows = {reelRows(g, 1), reelRows(g, 2),
                                                                     reelRows(g, 3)};
                LineEvaluation lines;
                bool bonus = false;
                for (int i = 0; i < kPaylineCount; ++i) {
                    const Payline& line = kPaylines[static_cast<std::size_t>(i)];
                    const LineWin win =
                        payTableLookup(onLine(rows[0], line, 1), onLine(rows[1], line, 2),
                                       onLine(rows[2], line, 3));
                    lines.pays[static_cast<std::size_t>(i)] = win.pay;
                    bonus =
                        bonus || win.kind == PayKind::bigBonus || win.kind == PayKind::regularBonus;
                }
                pay_[l][c][r] = static_cast<std::int16_t>(gameTotal(lines));
                bonus_[l][c][r] = bonus;
            }
        }
    }
}

}  // namespace velmo::sim
