// The bet, the payout and the coin-out ending.
#include "payout/payout_delivery.h"

#include <algorithm>

#include "core/constant_tables.h"
#include "core/game_events.h"
#include "core/game_texts.h"
#include "core/screen_calls.h"
#include "display/lamps.h"
#include "payout/pay_table.h"
#include "record/saved_record.h"
#include "sound/sound_cues.h"

namespace velmo {
namespace {

// Three sevens, ★☆★, BONUS, ★☆★, spaced by full-width spaces: 18 characters.
const std::string& marqueeText() {
    static const std::string text =
        glyphs({0xEBDE, 0xEBDE, 0xEBDE, 0x8140, 0x819A, 0x8199, 0x819A, 0x8140, 0xEC6F, 0xEC70,
                0xEC71, 0xEC72, 0xEC73, 0x8140, 0x819A, 0x8199, 0x819A, 0x8140});
    return text;
}

void announceBigBonus(Machine& g) {
    ++g.BigBonusCount;
    if (ScreenServices* screen = g.host.screen) {
        screen->locate(1, 1);
        screen->printText(texts::congratulations(g.host.language), PrintEnd::noEnd);
        screen->printNumber(g.BigBonusCount, PrintEnd::noEnd);
        screen->printText(texts::bigBonusOrdinal(g.host.language), PrintEnd::lineEnd);
    }
    playBigBonusFanfare(g);
    g.BonusMusic = 2;
    g.PayoutBalance = kBalanceMiddle;
}

// Medal by medal, each with its sound, the line's lamp and the counters drawn, and the count
// kept within its range; on a machine with nothing to sound or show only the count moves.
void handOverMedals(Machine& g, int total, int lampMask, bool bonusGame) {
    int paidCount = 0;
    while (total != 0) {
        playMedalSound(g);
        if (bonusGame) scrollMarquee(g, total);
        drawLineLamps(g, lampMask);
        --total;
        ++paidCount;
        ++g.Medals;
        drawMedalCounter(g);
        drawPaidCounter(g, paidCount);
        drawLineLamps(g, 0);
    }
}

// 25 flashes of the whole background with two beeps each, the farewell, and the record saved;
// once a program, so kept out of the way of the payout.
[[gnu::noinline]] void coinOutEnding(Machine& g) {
    for (int flash = 0; flash < 25; ++flash) {
        ringBell(g);
        if (g.host.screen) g.host.screen->setPalette(0, 7);
        ringBell(g);
        if (g.host.screen) g.host.screen->setPalette(0, 0);
    }
    if (ScreenServices* screen = g.host.screen) {
        screen->clearScreen();
        printAt(g, 10, 20, texts::outOfMedals(g.host.language));
        printAt(g, 12, 29, texts::playAgain(g.host.language));
    }
    if (g.host.files) writeSavedRecord(g);
}

// Each game's bet moves the payout balance up, to at most 512.
void raisePayoutBalance(Machine& g) {
    g.PayoutBalance = static_cast<int16>(std::min(g.PayoutBalance + 12, 512));
}

// Three medals, each with its cue and the counter drawn, then the balance; kept out of the way
// of the quiet bet, which then keeps nothing across a call.
[[gnu::noinline]] void betMedalByMedal(Machine& g) {
    for (int medal = 0; medal < 3; ++medal) {
        playCue(g, BetCue);
        --g.Medals;
        drawMedalCounter(g);
    }
    raisePayoutBalance(g);
}

// A bonus game's start: its count, its music and the payout balance set to the middle.
[[gnu::noinline]] void startBonusPayout(Machine& g, int total) {
    if (total == kBigBonusPay) announceBigBonus(g);
    if (total == kRegularBonusPay) {
        ++g.RegularBonusCount;
        g.BonusMusic = 1;
        g.PayoutBalance = kBalanceMiddle;
    }
}

bool isBonusPay(int total) {
    return total == kBigBonusPay || total == kRegularBonusPay;
}

void lowerPayoutBalance(Machine& g, int total) {
    g.PayoutBalance = static_cast<int16>(std::max(g.PayoutBalance - 9 * total, 0));
}

// The pay handed over: the events told, and the coin-out ending when no medal is left.
[[gnu::noinline]] PayoutEnd endPayout(Machine& g, const LineEvaluation& lines, int total) {
    g.BonusMusic = 0;
    if (g.host.events) g.host.events->gamePaid(g, lines, total);
    if (g.Medals > 0) return PayoutEnd::medalsLeft;
    coinOutEnding(g);
    return PayoutEnd::coinOut;
}

// The game's pay handed over medal by medal, from the lines of its window: any machine, any
// game. Kept out of the way of the quiet payout.
[[gnu::noinline]] PayoutEnd payMedalByMedal(Machine& g, const LineEvaluation& lines) {
    const int total = lines.total;
    const bool bonusGame = isBonusPay(total);
    lowerPayoutBalance(g, total);
    if (bonusGame) startBonusPayout(g, total);
    handOverMedals(g, total, lines.lampMask, bonusGame);
    drawBonusLamp(g, 0);
    return endPayout(g, lines, total);
}

// The pay handed over all at once, on a machine with nothing to sound or show and a count that
// stays well inside its range: medal by medal would leave the same count.
PayoutEnd payAllAtOnce(Machine& g, const LineEvaluation& lines) {
    const int total = lines.total;
    lowerPayoutBalance(g, total);
    if (isBonusPay(total)) startBonusPayout(g, total);
    g.Medals = static_cast<int16>(g.Medals + total);
    return endPayout(g, lines, total);
}

// A bonus game, one in some 150, kept out of the way of the others.
[[gnu::noinline]] PayoutEnd payBonusAllAtOnce(Machine& g, const LineEvaluation& lines) {
    return payAllAtOnce(g, lines);
}

// A machine with nothing to sound or show (the simulator's): all at once where the count stays
// well inside its range, otherwise medal by medal.
PayoutEnd payQuietly(Machine& g, const LineEvaluation& lines) {
    const int total = lines.total;
    if (g.Medals < 0 || total < 0 || g.Medals + total > 30000) return payMedalByMedal(g, lines);
    if (isBonusPay(total)) return payBonusAllAtOnce(g, lines);
    return payAllAtOnce(g, lines);
}

bool isQuiet(const Machine& g) {
    return !g.host.screen && !g.host.music;
}

PayoutEnd payWindowLines(Machine& g, const LineEvaluation& lines) {
    return isQuiet(g) ? payQuietly(g, lines) : payMedalByMedal(g, lines);
}

// A window the table of the strips' windows does not serve: its lines worked out here, kept out
// of the way of the usual payout, which takes them where the table keeps them.
[[gnu::noinline]] PayoutEnd payOtherWindow(Machine& g) {
    const LineEvaluation lines = evaluateLines(g);
    return payWindowLines(g, lines);
}

}  // namespace

void placeBet(Machine& g) {
    if (isQuiet(g) && g.Medals >= 3 && g.Medals <= 30000) {
        // Nothing to sound or show, and the count well inside its range: all three at once.
        g.Medals = static_cast<int16>(g.Medals - 3);
        raisePayoutBalance(g);
    } else {
        betMedalByMedal(g);
    }
}

PayoutEnd payOut(Machine& g) {
    if (const LineEvaluation* served = servedLines(g)) return payWindowLines(g, *served);
    return payOtherWindow(g);
}

void scrollMarquee(Machine& g, int remaining) {
    // The text moves one place with each medal, from the first medal of a big bonus on.
    const int k = (kBigBonusPay + 1 - remaining) % 17;
    if (k == 0 || !g.host.screen) return;
    static const std::string twice = marqueeText() + marqueeText();
    setTextColour(g, 6);
    printAt(g, 3, 35, std::string_view(twice).substr(2 * k, 36));
}

}  // namespace velmo
