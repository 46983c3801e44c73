// What each operation costs on the program clock. The reels turn as fast as the reel window can be
// drawn, so these costs set the pace of the game.
//
// Redrawing the reel window with all three reels moving is, per reel, 16 row prints of 6 columns
// (96 cells, 16 cursor moves) and 9 colour changes: 288 cells, 48 cursor moves and 27 colour
// changes in all. With 100 us a cell and a cursor move and 78,307 ns a colour change that is
// 35,714,289 ns, 1/28 s: 28 reel steps a second, 21 stops in 0.75 s, 80 rpm, the fastest a real
// machine's reels may turn.
//
// A stopped reel costs nine waits of ReelWeight counts instead of its drawing. At the default
// weight 6 (54 counts) a stopped reel should cost what one moving reel costs to draw
// (96 cells + 16 moves + 9 colour changes = 11,904,763 ns), so one count is 220,459 ns and the
// reels keep their pace as they come to rest.
#pragma once

#include "platform/program_clock.h"

namespace velmo::cost {

inline constexpr Nanoseconds kCellWritten = 100'000;
inline constexpr Nanoseconds kCursorMove = 100'000;
inline constexpr Nanoseconds kColourChange = 78'307;
inline constexpr Nanoseconds kWaitCount = 220'459;
// Lines, boxes, fills and palette changes are drawn once at start-up or flash the screen at the
// coin-out ending; a fixed cost each keeps them visible in the time line without slowing the reels.
inline constexpr Nanoseconds kGraphicsOperation = 200'000;
inline constexpr Nanoseconds kClearScreen = 1'000'000;
// The music player runs 600 ticks a second.
inline constexpr int kMusicTicksPerSecond = 600;

// The start of music tick `tick` on the program clock (rounded up to whole nanoseconds). Whole
// seconds apart, so that a clock of months (a headless run resting for a billion passes) does not
// overflow.
constexpr Nanoseconds musicTickStart(std::int64_t tick) {
    const std::int64_t seconds = tick / kMusicTicksPerSecond;
    const std::int64_t rest = tick % kMusicTicksPerSecond;
    return seconds * 1'000'000'000 +
           (rest * 1'000'000'000 + kMusicTicksPerSecond - 1) / kMusicTicksPerSecond;
}
// The number of the music tick running at `time` (not before the clock's start).
constexpr std::int64_t musicTickAt(Nanoseconds time) {
    return time / 1'000'000'000 * kMusicTicksPerSecond +
           time % 1'000'000'000 * kMusicTicksPerSecond / 1'000'000'000;
}

}  // namespace velmo::cost
