// The left reel's stop: a bonus symbol while a bonus is pending, the small-win flag's symbol
// otherwise, and with nothing to serve a position that keeps the self-paying 7 out of view.
#include "reels/left_stop.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/constant_tables.h"
#include "platform/random.h"
#include "reels/reel_model.h"
#include "reels/stop_flags.h"

namespace velmo {
namespace {

constexpr int kSeven = 7;
constexpr int kSix = 6;

// Slide by the window entry of the first 7: the 7 lands on the top or bottom row, each of
// which lies on two lines.
constexpr int kSevenSlide[8] = {0, 1, 2, 1, 2, 5, 4, 5};
// Slide by the window entry of the first 6 (flag 5); a 7 may stay in view beside it.
constexpr int kSixSlide[8] = {0, 1, 1, 1, 2, 5, 4, 5};

struct TargetPattern {
    int at;      // window entry holding the target
    int clearA;  // two entries that must not hold a 7
    int clearB;
    int slide;
};

constexpr TargetPattern kTargetPatterns[] = {
    {1, 2, 3, 1}, {2, 3, 1, 1}, {3, 1, 2, 1}, {4, 3, 2, 2},
    {5, 4, 3, 5}, {6, 5, 4, 4}, {7, 6, 5, 5},
};

int firstInWindow(const GameState& g, int symbol) {
    for (int k = 1; k <= 7; ++k) {
        if (g.SymbolWindow[k] == symbol) return k;
    }
    return 0;
}

// The lottery sets at most one small-win flag; the first one set decides, 0 if it finds nothing.
int smallWinSlide(const GameState& g) {
    if (g.BonusFlags[3] != 0) return leftTargetSlide(g, 3);
    if (g.BonusFlags[4] != 0) return leftTargetSlide(g, 4);
    if (g.BonusFlags[5] != 0) return kSixSlide[firstInWindow(g, kSix)];
    return 0;
}

// What the stop does at a window where it has only the 7s to keep out or bring in: a slide that
// takes no number, or one number drawn as draw(n) whose value picks the slide. In this form the
// choice is one look-up and no branch on where the 7s are, which is random from game to game.
struct UnservedChoice {
    std::uint8_t drawRange = 0;           // 0 when no number is taken, else n: 4 or 5
    std::array<std::uint8_t, 5> slide{};  // by the draw's value; entry 0 without a draw
    // The generator's steps the choice takes, none or one, as one multiply-add.
    RandomGenerator::Jump steps = RandomGenerator::jumpOf(drawRange != 0 ? 1 : 0);
};

UnservedChoice fixedChoice(int slide) {
    return {0, {static_cast<std::uint8_t>(slide)}};
}

UnservedChoice unservedChoiceAt(const GameState& g) {
    const auto& sw = g.SymbolWindow;
    if (sw[1] == kSeven || sw[2] == kSeven || sw[3] == kSeven) return fixedChoice(4);
    if (sw[4] == kSeven) return fixedChoice(1);
    if (sw[5] == kSeven || sw[6] == kSeven) return {5, {1, 2, 1, 2, 1}};  // draw(5) % 2 + 1
    if (sw[7] == kSeven) return {5, {1, 2, 3, 1, 2}};                     // draw(5) % 3 + 1
    return {4, {1, 2, 3, 4, 0}};                                          // draw(4) + 1
}

// The choice's slide, taking its number if it has one, with no branch on which.
int takeChoice(GameState& g, const UnservedChoice& choice) {
    const std::uint32_t next = choice.steps.from(g.Random.state());
    g.Random.setState(next);
    return choice.slide[static_cast<std::size_t>(wholeDraw(next, choice.drawRange))];
}

// A 7 on the left reel pays by itself, so an unserved game keeps every 7 out of view. Only the
// cases with a choice take a random number, one each.
int keepSevenOutSlide(GameState& g) {
    return takeChoice(g, unservedChoiceAt(g));
}

}  // namespace

int leftTargetSlide(const GameState& g, int target) {
    const auto& sw = g.SymbolWindow;
    for (const auto& pattern : kTargetPatterns) {
        if (sw[pattern.at] == target && sw[pattern.clearA] != kSeven &&
            sw[pattern.clearB] != kSeven) {
            return pattern.slide;
        }
    }
    return 0;
}

int leftSlideFromWindow(GameState& g) {
    // A pending bonus follows the fixed table; the big bonus wins when both are set.
    if (g.BonusFlags[1] == 1 || g.BonusFlags[2] == 1) {
        const int table = g.BonusFlags[1] == 1 ? 1 : 2;
        return g.LeftBonusSlide[table][g.ReelPos[kLeftReel]] + 1;
    }

    if (g.BonusFlags[6] != 0) {
        const int k = firstInWindow(g, kSeven);
        if (k != 0) return kSevenSlide[k];
    }

    const int slide = smallWinSlide(g);
    if (slide != 0) return slide;
    return keepSevenOutSlide(g);
}

namespace {

// Flag 6 alone: the first 7 in view where there is one, else as without a flag.
UnservedChoice sevenFlagChoiceAt(const GameState& g) {
    const int k = firstInWindow(g, kSeven);
    return k != 0 ? fixedChoice(kSevenSlide[k]) : unservedChoiceAt(g);
}

// Every stop of the machine's own left strip: the window's entries as two words (1..4 and 4..7,
// as the window is copied) and the choices there without flags 1..5, by flag 6. A stop whose
// strip shows the same window takes its choice; any other is worked out.
struct UsualStop {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::array<UnservedChoice, 2> choiceBySevenFlag;
    UnservedChoice flagFourChoice;  // flag 4 alone, the small win drawn most
};

// Flag 4 alone: its symbol in view clear of 7s where the window has one, else as without a flag.
UnservedChoice flagFourChoiceAt(const GameState& g) {
    const int slide = leftTargetSlide(g, 4);
    return slide != 0 ? fixedChoice(slide) : unservedChoiceAt(g);
}

std::uint64_t windowWord(const GameState& g, int entry) {
    std::uint64_t word = 0;
    std::memcpy(&word, &g.SymbolWindow[static_cast<std::size_t>(entry)], sizeof word);
    return word;
}

std::array<UsualStop, kStops + 1> usualStops() {
    std::array<UsualStop, kStops + 1> stops{};
    GameState g;
    loadConstantTables(g);
    for (int p = 1; p <= kStops; ++p) {
        copyStripWindow(g, kLeftReel, p);
        stops[static_cast<std::size_t>(p)] = {windowWord(g, 1),
                                              windowWord(g, 4),
                                              {unservedChoiceAt(g), sevenFlagChoiceAt(g)},
                                              flagFourChoiceAt(g)};
    }
    return stops;
}

// Worked out at start, before any game: no stop is made before the program's main begins.
const std::array<UsualStop, kStops + 1> kUsualStops = usualStops();

bool sameWindow(const GameState& g, const UsualStop& stop) {
    return ((windowWord(g, 1) ^ stop.low) | (windowWord(g, 4) ^ stop.high)) == 0;
}

// A stop with one of flags 1..5 set: flag 4 alone from the table, the rest worked out.
[[gnu::noinline]] int flaggedStop(GameState& g, int p) {
    const bool flagFourAlone =
        flagsOneToFour(g) == loneFlagWord(4) && g.BonusFlags[5] == 0 && g.BonusFlags[6] == 0;
    const UsualStop& stop = kUsualStops[static_cast<std::size_t>(p)];
    if (flagFourAlone && sameWindow(g, stop)) return takeChoice(g, stop.flagFourChoice);
    return leftSlideFromWindow(g);
}

[[gnu::noinline]] int offStripStop(GameState& g) {
    fillSymbolWindow(g, kLeftReel);
    return leftSlideFromWindow(g);
}

}  // namespace

// Most games set none of flags 1..5; on the machine's own strip their stop is the window and
// one look-up. The stop calls nothing but at its end, so that it keeps nothing across a call.
int stopLeftReel(GameState& g) {
    const int p = g.ReelPos[kLeftReel];
    if (!onStrip(p)) return offStripStop(g);
    copyStripWindow(g, kLeftReel, p);
    if (!flagsClearThrough<5>(g)) return flaggedStop(g, p);
    const UsualStop& stop = kUsualStops[static_cast<std::size_t>(p)];
    if (!sameWindow(g, stop)) return leftSlideFromWindow(g);
    return takeChoice(g, stop.choiceBySevenFlag[g.BonusFlags[6] != 0 ? 1 : 0]);
}

}  // namespace velmo
