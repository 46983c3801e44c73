// A day's course read from a trace: the medals gained or lost after every game, and where the
// bonuses came. Reads the lines the headless run, the window and the simulator write.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace velmo::graphs {

struct BonusMark {
    long long game = 0;
    long long medals = 0;  // gained or lost after that game
    bool big = false;      // a big bonus; otherwise a regular one
};

struct DayCourse {
    int machineType = 0;
    int setting = 0;
    // Who played and when the machine was switched on ("hh:mm:ss"), where the trace says.
    std::string player;
    std::string switchedOn;
    // games[i] games played, medals[i] medals gained or lost by then; starts at (0, 0).
    std::vector<long long> games{0};
    std::vector<long long> medals{0};
    std::vector<BonusMark> bonuses;

    long long lastGame() const { return games.back(); }
    // The medals gained or lost after `game` games: the last point at or before it.
    long long medalsAt(long long game) const;
};

struct ReadCourse {
    DayCourse course;
    std::string error;  // empty when the trace was good; else what is wrong and on which line
};

// The machine line first, then one line per game; the medals are counted from the game's pay
// and its bet of three, so a trace of a player's own medal count reads the same as the
// simulator's. The bonuses are the games paying 365 (big) or 90 (regular).
ReadCourse readDayCourse(std::istream& in);

}  // namespace velmo::graphs
