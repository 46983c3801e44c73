// The clock: the time of day with hundredths, read from the real clock or from a virtual one that
// starts at a given time and advances with the program clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/program_clock.h"

namespace velmo {

struct TimeOfDay {
    int hours = 0;  // 0..23
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// "hh:mm:ss", rounded to the nearest second (50 hundredths round up), carried, 24 becomes 00.
std::string clockText(const TimeOfDay& time);
// Seconds since midnight in single precision: (((h*60+m)*60+s)*100+hh)/100.
float clockSeconds(const TimeOfDay& time);
// Parses "HH:MM:SS.hh"; nothing when the text is not a valid time of day.
std::optional<TimeOfDay> parseTimeOfDay(std::string_view text);

class DayClock {
public:
    virtual ~DayClock() = default;
    virtual TimeOfDay now() const = 0;
};

// The computer's own time of day.
class RealDayClock : public DayClock {
public:
    TimeOfDay now() const override;
};

// A time of day that starts at `start` and moves on with the program clock, so a run repeats.
class VirtualDayClock : public DayClock {
public:
    VirtualDayClock(TimeOfDay start, const ProgramClock& clock) : start_(start), clock_(clock) {}
    TimeOfDay now() const override;

private:
    TimeOfDay start_;
    const ProgramClock& clock_;
};

}  // namespace velmo
