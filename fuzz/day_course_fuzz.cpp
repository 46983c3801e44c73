// Fuzzes the trace reader of the graphs: any text either names what is wrong (and on which line)
// or gives a day whose games count up from 0 one at a time, whose medals move by a game's pay
// less the bet, and whose bonus marks lie on that course in order.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "graphs/day_course.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    using namespace velmo::graphs;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const ReadCourse read = readDayCourse(in);
    if (!read.error.empty()) {
        check(read.error == "the trace is empty" || read.error.starts_with("line "),
              "an error is an empty trace or names its line");
        return 0;
    }
    const DayCourse& c = read.course;
    check(c.games.size() == c.medals.size() && c.games.front() == 0 && c.medals.front() == 0,
          "the course starts at game 0 with nothing gained");
    for (std::size_t i = 1; i < c.games.size(); ++i) {
        check(c.games[i] == c.games[i - 1] + 1, "games count up one at a time");
        const long long step = c.medals[i] - c.medals[i - 1];
        check(step >= -3 && step <= 362, "a game moves the medals by its pay less the bet");
    }
    long long previous = 0;
    for (const BonusMark& mark : c.bonuses) {
        check(mark.game > previous && mark.game <= c.lastGame(), "bonuses in order within the day");
        check(mark.medals == c.medalsAt(mark.game), "a bonus mark lies on the course");
        previous = mark.game;
    }
    check(c.medalsAt(c.lastGame()) == c.medals.back(), "the course ends with the last game");
    return 0;
}
