// A session written down as a script as it is played: the time of day it started at, the lines
// typed at the menu and the keys the main loop took, each at its pass. Played again with
// --script, the record gives the same game, the same trace and the same files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/day_clock.h"

namespace velmo {

class SessionRecord {
public:
    // Writes the record's head: a comment and the clock line.
    SessionRecord(std::ostream& out, const TimeOfDay& start);

    // A key the game took out of the buffer: at a line prompt when `pass` is 0, else by the main
    // loop's read of that pass. Each line is written as soon as it is whole.
    void taken(const std::string& key, long long pass);

private:
    void write(const std::string& line);

    std::ostream& out_;
    std::vector<std::string> typed_;  // the prompt's line so far, one character a key
};

// "HH:MM:SS.hh", as --clock and the script's clock read it.
std::string timeOfDayText(const TimeOfDay& time);

}  // namespace velmo
