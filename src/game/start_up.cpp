// Start-up, step by step.
#include "game/start_up.h"

#include <cmath>
#include <stdexcept>

#include "core/constant_tables.h"
#include "core/game_events.h"
#include "core/game_texts.h"
#include "display/cabinet.h"
#include "lottery/machine_setting.h"
#include "platform/day_clock.h"
#include "platform/line_input.h"
#include "platform/numbers.h"
#include "platform/screen_services.h"
#include "record/saved_record.h"

namespace velmo {
namespace {

void printMenu(ScreenServices& screen, TextLanguage language) {
    screen.clearScreen();
    for (const std::string* line : {&texts::menuTitle(language), &texts::menuType1(language),
                                    &texts::menuType2(language), &texts::menuType3(language)}) {
        screen.printText(*line, PrintEnd::lineEnd);
    }
    screen.printText("", PrintEnd::lineEnd);
}

// 0 when no answer will come.
int askMachineType(Machine& g) {
    if (!g.host.screen || !g.host.keyboard) return 0;
    ScreenServices& screen = *g.host.screen;
    for (;;) {
        printMenu(screen, g.host.language);
        for (;;) {
            const auto answer =
                inputLine(screen, *g.host.keyboard, texts::menuPrompt(g.host.language));
            if (!answer) return 0;
            if (answer->empty()) continue;
            if (const int type = machineTypeFromAnswer(*answer)) return type;
            break;
        }
    }
}

// Start-up's first values of the reels, flags and anchors, before the saved record is loaded.
void giveFirstValues(GameState& g) {
    for (int r = 1; r <= kReels; ++r) {
        g.ReelPos[r] = kStops;
        g.ReelState[r] = 2;
    }
    g.BonusFlags = {};
    g.ReachLamp = 0;
    g.PayoutDone = 1;
    g.WindowCol = 40;
    g.WindowRow = 9;
    g.CoinCol = static_cast<int16>(g.WindowCol + 12);
    g.CoinRow = 20;
    g.SavedSpare7 = 0;
    g.ReelWeight = 6;
    g.AutoDemo = 0;
}

TimeOfDay timeOfSeed(const Machine& g, const PowerOn& power) {
    return power.switchedOn ? *power.switchedOn : g.host.dayClock->now();
}

}  // namespace

double firstSeed(const TimeOfDay& time) {
    const std::string text = clockText(time);
    return textToNumber(text.substr(3, 2) + text.substr(6, 2));
}

double secondSeed(const TimeOfDay& time) {
    return modInt(toInt32(clockSeconds(time), FaultPlace::SecondSeedRounding), 1000,
                  FaultPlace::SecondSeedRemainder);
}

TimeOfDay timeOfDayAt(int secondsSinceMidnight) {
    return TimeOfDay{secondsSinceMidnight / 3600, secondsSinceMidnight / 60 % 60,
                     secondsSinceMidnight % 60, 0};
}

int machineTypeFromAnswer(const std::string& answer) {
    const double rounded = std::nearbyint(textToNumber(answer));
    // Answers beyond the 16-bit range are no machine type either: the menu appears again.
    return rounded >= 1.0 && rounded <= 3.0 ? static_cast<int>(rounded) : 0;
}

StartUpResult startUp(Machine& g, const PowerOn& power) {
    if (g.host.screen) g.host.screen->clearScreen();
    fillSymbolGlyphs(g);
    loadConstantTables(g);
    g.StreakGamesLeft = 0;
    g.StreakActive = 0;
    const int machineType = power.machineType != 0 ? power.machineType : askMachineType(g);
    if (machineType == 0) return StartUpResult::noAnswer;
    g.Random.reseed(firstSeed(timeOfSeed(g, power)));
    drawMachineSetting(g, machineType);
    if (power.setting) g.Setting = static_cast<int16>(*power.setting);
    if (g.host.events) g.host.events->settingDrawn(g);
    if (g.host.screen) g.host.screen->clearScreen();
    giveFirstValues(g);
    if (g.host.files) {
        loadSavedRecord(g);
    } else {
        putRecord(g, power.record);
    }
    openBonusLog(g);
    if (g.Medals == 0) g.Medals = 100;
    g.Random.reseed(secondSeed(timeOfSeed(g, power)));
    g.PayoutBalance = kBalanceMiddle;
    drawCabinet(g);
    g.GamesSinceBonus = 0;
    g.SavedSpare7 = 0;
    return StartUpResult::ready;
}

Machine poweredOnMachine(const Host& host, const PowerOn& power) {
    Machine g;
    g.host = host;
    if (startUp(g, power) == StartUpResult::noAnswer) {
        throw std::invalid_argument("a machine switched on without its menu needs its type");
    }
    return g;
}

}  // namespace velmo
