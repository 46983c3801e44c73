// The saved record VELCOIN.DAT (13 numbers: medals, bonus counts, reel weight, demonstration
// switch and spare slots) and the bonus log VELMO1.DAT. Without files each of these does nothing.
#pragma once

#include <array>

#include "core/machine.h"

namespace velmo {

inline constexpr const char* kSavedRecordFile = "VELCOIN.DAT";
inline constexpr const char* kBonusLogFile = "VELMO1.DAT";
inline constexpr int kRecordChannel = 1;
inline constexpr int kBonusLogChannel = 2;

inline constexpr int kRecordNumbers = 13;
// The record's numbers in file order: medals, spare, big and regular bonus counts, three spares,
// reel weight, two spares, bonus music, games since a bonus, demonstration switch.
using RecordNumbers = std::array<int16, kRecordNumbers>;
inline constexpr int kRecordMedals = 0;
inline constexpr int kRecordAutoDemo = 12;
// The record a first installation writes: all 0 but the reel weight 6.
inline constexpr RecordNumbers kFirstRecord = {0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0};

// Puts the record's numbers in their fields, as loading them from VELCOIN.DAT does.
void putRecord(GameState& g, const RecordNumbers& record);
// Reads the 13 numbers in line order and closes every file. A first installation has no record:
// kFirstRecord is written first, so the game starts with 100 medals.
void loadSavedRecord(Machine& g);
// Replaces the record as a whole (the old one stays until the new one is complete), then closes
// every open file, the bonus log too.
void writeSavedRecord(Machine& g);
// The same save while the game plays on: the bonus log stays open for the bonuses to come.
void keepSavedRecord(Machine& g);

// Closes the record's and the bonus log's channels.
void closeRecordFiles(Machine& g);
void openBonusLog(Machine& g);
void logBigBonus(Machine& g);
void logRegularBonus(Machine& g);

}  // namespace velmo
