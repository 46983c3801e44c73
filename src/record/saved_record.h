// The saved record VELCOIN.DAT (13 numbers: medals, bonus counts, reel weight, demonstration
// switch and spare slots) and the bonus log VELMO1.DAT. Without files each of these does nothing.
#pragma once

#include "core/game_state.h"

namespace velmo {

inline constexpr const char* kSavedRecordFile = "VELCOIN.DAT";
inline constexpr const char* kBonusLogFile = "VELMO1.DAT";
inline constexpr int kRecordChannel = 1;
inline constexpr int kBonusLogChannel = 2;

// Reads the 13 numbers in line order and closes every file. A first installation has no record:
// one is written first (all 0 but the reel weight 6), so the game starts with 100 medals.
void loadSavedRecord(GameState& g);
// Replaces the record as a whole (the old one stays until the new one is complete), then closes
// every open file, the bonus log too.
void writeSavedRecord(GameState& g);

// Closes the record's and the bonus log's channels.
void closeRecordFiles(GameState& g);
void openBonusLog(GameState& g);
void logBigBonus(GameState& g);
void logRegularBonus(GameState& g);

}  // namespace velmo
