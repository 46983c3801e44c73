// Start-up: the tables, the machine-type menu, both seedings, the setting, the saved record,
// the bonus log and the cabinet, in the machine's order. Every machine is switched on here: the
// front ends' through the menu, the simulator's and the tests' with the answer given.
#pragma once

#include <optional>
#include <string>

#include "core/machine.h"
#include "platform/day_clock.h"
#include "record/saved_record.h"

namespace velmo {

enum class StartUpResult { ready, noAnswer };

// What a machine is switched on with, beyond its host services.
struct PowerOn {
    // 1..3, the menu's answer; 0 asks the menu on the host's screen and keyboard.
    int machineType = 0;
    // Put in place of the setting drawn; the draw still takes its random numbers first.
    std::optional<int> setting;
    // The time of day both seeds are read from. Without it they read the host's day clock, each
    // when its step comes; a machine without a host spends no time between them.
    std::optional<TimeOfDay> switchedOn;
    // The saved record of a machine without file services, as VELCOIN.DAT would hold it.
    RecordNumbers record = kFirstRecord;
};

// Runs every step before the main loop on `g`, whose host is in place. `noAnswer` when the
// keyboard says no menu answer will come (a script without a line for the prompt).
StartUpResult startUp(Machine& g, const PowerOn& power = {});

// A new machine on `host`, switched on as `power` says. Throws std::invalid_argument when no
// machine type is given and the host's menu gets no answer.
Machine poweredOnMachine(const Host& host, const PowerOn& power);

// The time of day `secondsSinceMidnight` (0..86399), hundredths 0.
TimeOfDay timeOfDayAt(int secondsSinceMidnight);

// The first seed: the minutes and seconds of the clock's text, "mmss" as a number 0..5959.
double firstSeed(const TimeOfDay& time);
// The second seed: the seconds since midnight, rounded, modulo 1000.
double secondSeed(const TimeOfDay& time);

// The menu answer as the machine type it selects: the leading number rounded half to even;
// 0 when that is not 1..3.
int machineTypeFromAnswer(const std::string& answer);

}  // namespace velmo
