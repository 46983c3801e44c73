// Clock text, seconds since midnight and the virtual clock.
#include "platform/day_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmo {
namespace {

// 50 hundredths round up and 49 down. The carry can run through every field: 12:59:59.60 becomes
// 13:00:00, and 23:59:59.70 wraps to 00:00:00.
TEST(ClockText, RoundsToTheNearestSecondWithCarry) {
    const std::pair<TimeOfDay, const char*> cases[] = {
        {{12, 34, 56, 50}, "12:34:57"}, {{12, 34, 56, 49}, "12:34:56"},
        {{12, 59, 59, 60}, "13:00:00"}, {{23, 59, 59, 70}, "00:00:00"},
        {{0, 0, 0, 0}, "00:00:00"},     {{9, 5, 7, 0}, "09:05:07"},
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(clockText(time), text) << text;
}

TEST(ClockSeconds, IsSinglePrecisionSecondsSinceMidnight) {
    EXPECT_EQ(clockSeconds({12, 34, 56, 50}), 45296.5f);
    // The half goes to the even neighbour under the default rounding mode, so 45296.5 becomes
    // 45296 and not 45297.
    EXPECT_EQ(std::nearbyint(clockSeconds({12, 34, 56, 50})), 45296.0f);
    EXPECT_EQ(clockSeconds({23, 59, 59, 99}), 8639999.0f / 100.0f);
    EXPECT_EQ(clockSeconds({0, 0, 1, 0}), 1.0f);
}

// Each field is exactly two digits. Signs are tried because a general number conversion would take
// "-3" or "+1" as valid.
TEST(ParseTimeOfDay, AcceptsOnlyHhMmSsHundredths) {
    const auto parsed = parseTimeOfDay("07:08:09.10");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->hours, 7);
    EXPECT_EQ(parsed->minutes, 8);
    EXPECT_EQ(parsed->seconds, 9);
    EXPECT_EQ(parsed->hundredths, 10);
    for (const char* bad :
         {"24:00:00.00", "12:60:00.00", "12:00:60.00", "1:00:00.00", "12:00:00", "12-00-00.00",
          "aa:bb:cc.dd", "12:00:00.0x", "", "-3:-9:19.99", "12:00:00.-5", "+1:00:00.00"}) {
        EXPECT_FALSE(parseTimeOfDay(bad)) << bad;
    }
}

// Part hundredths are cut off, not rounded. From .90, a charge of 99,999,999 shows .99; one unit
// more completes 100,000,000, a tenth of a second, and the day starts again at zero.
TEST(VirtualDayClock, AdvancesWithTheProgramClockAndWrapsAtMidnight) {
    ProgramClock clock;
    VirtualDayClock day({23, 59, 59, 90}, clock);
    EXPECT_EQ(day.now().hundredths, 90);
    clock.charge(99'999'999);  // 9.9999999 hundredths: not yet ten
    EXPECT_EQ(day.now().hundredths, 99);
    clock.charge(1);
    const TimeOfDay after = day.now();
    EXPECT_EQ(after.hours, 0);
    EXPECT_EQ(after.minutes, 0);
    EXPECT_EQ(after.seconds, 0);
    EXPECT_EQ(after.hundredths, 0);
}

}  // namespace
}  // namespace velmo
