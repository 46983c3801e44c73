// Time of day, its text and its seconds.
#include "platform/day_clock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace velmo {
namespace {

constexpr long long kHundredthsPerDay = 24LL * 60 * 60 * 100;

// The 60LL makes the whole sum long long. 12:34:56.78 gives 45296 seconds, so 4529678.
long long toHundredths(const TimeOfDay& t) {
    return ((t.hours * 60LL + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
}

TimeOfDay fromHundredths(long long total) {
    total %= kHundredthsPerDay;
    // The remainder of a negative total is negative in C++, so one day is added: -1 becomes
    // 8639999, which is 23:59:59.99.
    if (total < 0) total += kHundredthsPerDay;
    TimeOfDay t;
    t.hundredths = static_cast<int>(total % 100);
    t.seconds = static_cast<int>(total / 100 % 60);
    t.minutes = static_cast<int>(total / 6000 % 60);
    // Needs no % 24, since the total is already below one day.
    t.hours = static_cast<int>(total / 360000);
    return t;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exactly two digits: a sign would make "-3" read as a number.
bool readTwoDigits(std::string_view text, std::size_t at, int& out) {
    if (at + 2 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1])) return false;
    const auto result = std::from_chars(text.data() + at, text.data() + at + 2, out);
    return result.ec == std::errc{} && result.ptr == text.data() + at + 2;
}

}  // namespace

std::string clockText(const TimeOfDay& time) {
    long long seconds = toHundredths(time) / 100;
    // Rounding is done on the total so the carry reaches every field: 23:59:59.50 becomes 86400
    // seconds, which fromHundredths wraps to 00:00:00.
    if (time.hundredths >= 50) ++seconds;
    const TimeOfDay rounded = fromHundredths(seconds * 100);
    char text[9];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", rounded.hours, rounded.minutes,
                  rounded.seconds);
    return text;
}

float clockSeconds(const TimeOfDay& time) {
    // A valid time is at most 8639999 hundredths, which a float holds exactly, so only the
    // division rounds.
    return static_cast<float>(toHundredths(time)) / 100.0f;
}

std::optional<TimeOfDay> parseTimeOfDay(std::string_view text) {
    TimeOfDay t;
    // The length is tested first, which keeps the fixed positions below inside the text.
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
        return std::nullopt;
    if (!readTwoDigits(text, 0, t.hours) || !readTwoDigits(text, 3, t.minutes) ||
        !readTwoDigits(text, 6, t.seconds) || !readTwoDigits(text, 9, t.hundredths)) {
        return std::nullopt;
    }
    // Hundredths need no test, as two digits cannot pass 99.
    if (t.hours > 23 || t.minutes > 59 || t.seconds > 59) return std::nullopt;
    return t;
}

TimeOfDay RealDayClock::now() const {
    const auto wall = std::chrono::system_clock::now();
    // Seconds and hundredths both come from the one reading in `wall`; two readings could straddle
    // a second.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = wall.time_since_epoch();
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000 / 10;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths)};
}

TimeOfDay VirtualDayClock::now() const {
    // Ten million clock units make one hundredth, and a part of one is dropped. Running past
    // midnight wraps to 00:00:00.00.
    return fromHundredths(toHundredths(start_) + clock_.now() / 10'000'000);
}

}  // namespace velmo
