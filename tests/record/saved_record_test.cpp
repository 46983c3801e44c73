// The saved record and the bonus log, byte for byte, with the first installation and the faults.
#include "record/saved_record.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "platform/fault.h"
#include "platform/file_services.h"
#include "support/state_difference.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

class SavedRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game state gets only a plain pointer; the fixture owns the file services and must
        // outlive every call that uses them.
        files_ = std::make_unique<FileServices>(folder_.path());
        g = testing::freshMachine();
        g.host.files = files_.get();
    }

    // Reads the folder directly and not through the file services, so a test sees what has really
    // reached the file.
    std::string contents(const char* name) { return folder_.read(name); }
    void put(const char* name, const std::string& bytes) { folder_.write(name, bytes); }

    testing::TempFolder folder_{"record"};
    std::unique_ptr<FileServices> files_;
    Machine g;
};

using testing::recordBytes;

TEST_F(SavedRecordTest, FirstInstallationWritesARecordOfZerosWithReelWeightSix) {
    // The folder is new and holds no record, so loading has to create one as well as set the
    // fields.
    loadSavedRecord(g);
    EXPECT_EQ(contents(kSavedRecordFile), recordBytes({0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g.Medals, 0);
    EXPECT_EQ(g.ReelWeight, 6);
    EXPECT_EQ(g.AutoDemo, 0);
}

TEST_F(SavedRecordTest, LoadsEveryFieldInLineOrderAndWritesThemBack) {
    const std::string record = recordBytes({250, -2, 3, 4, 5, 6, 7, 12, 9, 10, 0, 11, 1});
    put(kSavedRecordFile, record);
    loadSavedRecord(g);
    EXPECT_EQ(g.Medals, 250);
    EXPECT_EQ(g.SavedSpare2, -2);
    EXPECT_EQ(g.BigBonusCount, 3);
    EXPECT_EQ(g.RegularBonusCount, 4);
    EXPECT_EQ(g.SavedSpare5, 5);
    EXPECT_EQ(g.SavedSpare6, 6);
    EXPECT_EQ(g.SavedSpare7, 7);
    EXPECT_EQ(g.ReelWeight, 12);
    EXPECT_EQ(g.SavedSpare9, 9);
    EXPECT_EQ(g.SavedSpare10, 10);
    EXPECT_EQ(g.GamesSinceBonus, 11);
    EXPECT_EQ(g.AutoDemo, 1);
    // Writing back without a change must give the same bytes, the minus sign included.
    writeSavedRecord(g);
    EXPECT_EQ(contents(kSavedRecordFile), record);
}

// Saved and loaded again on a machine switched on alike, the record gives back the machine it was
// saved from: every field it holds, in its place, and no other field touched.
TEST_F(SavedRecordTest, ARecordSavedAndLoadedAgainGivesBackTheSameMachine) {
    const RecordNumbers records[] = {
        {250, -2, 3, 4, 5, 6, 7, 12, 9, 10, 1, 11, 1},
        {30000, 32767, -32768, 0, 1, 2, 3, 0, -4, -5, 0, 9999, 0},
    };
    for (const RecordNumbers& record : records) {
        putRecord(g, record);
        writeSavedRecord(g);
        Machine loaded = testing::freshMachine();
        loaded.host.files = files_.get();
        loadSavedRecord(loaded);
        EXPECT_TRUE(testing::sameState(loaded, g)) << record[0];
    }
}

TEST_F(SavedRecordTest, AShortOrGarbledRecordFaultsAndIsLeftAsItWas) {
    // A record needs 13 values, so none or 12 run into the end of the file. 40000 and -40000 do
    // not fit in 16 bits; one stands on the first line and one on the last.
    const std::pair<std::string, FaultCode> cases[] = {
        {"", FaultCode::EndOfFile},
        {recordBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), FaultCode::EndOfFile},
        {recordBytes({40000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}), FaultCode::Overflow},
        {recordBytes({0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, -40000}), FaultCode::Overflow},
    };
    for (const auto& [bytes, code] : cases) {
        put(kSavedRecordFile, bytes);
        try {
            loadSavedRecord(g);
            ADD_FAILURE() << "no fault for " << bytes;
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), code) << bytes;
        }
        // Closes what the broken-off load left open before the next case puts its own bytes in the
        // file.
        files_->closeAll();
        // A failed load must not fall back to a fresh record: that would overwrite the player's
        // bytes.
        EXPECT_EQ(contents(kSavedRecordFile), bytes);
    }
}

TEST_F(SavedRecordTest, BonusLogLinesAfter12And30Games) {
    openBonusLog(g);
    g.GamesSinceBonus = 12;
    logBigBonus(g);
    EXPECT_EQ(g.GamesSinceBonus, 0);
    g.GamesSinceBonus = 30;
    logRegularBonus(g);
    EXPECT_EQ(g.GamesSinceBonus, 0);
    files_->closeAll();
    // The count is set right-aligned in four characters. A regular bonus writes two lines, its
    // count and then "REG 0"; a big bonus writes one.
    EXPECT_EQ(contents(kBonusLogFile), "  12 777\r\n  30 REG\r\nREG 0\r\n");
}

// A machine without files (a simulated one) writes no lines, but the count starts again all the
// same: the next bonus's gap is counted from this one.
TEST_F(SavedRecordTest, WithoutFilesTheBonusLogsOnlyRestartTheCount) {
    g.host.files = nullptr;
    for (auto log : {&logBigBonus, &logRegularBonus}) {
        g.GamesSinceBonus = 41;
        log(g);
        EXPECT_EQ(g.GamesSinceBonus, 0);
    }
}

TEST_F(SavedRecordTest, BonusLogCountIsCutToFourCharacters) {
    // Shorter counts are padded on the left and longer ones keep their last four digits: 12345
    // becomes 2345. All the values fit in int16, so the cut happens in the log line and not in the
    // field.
    const std::pair<int, const char*> cases[] = {
        {7, "   7 777\r\n"},     {123, " 123 777\r\n"}, {1234, "1234 777\r\n"},
        {12345, "2345 777\r\n"}, {0, "   0 777\r\n"},
    };
    for (auto [games, line] : cases) {
        // Opening again empties the log, so each round sees only its own line.
        openBonusLog(g);
        g.GamesSinceBonus = static_cast<int16>(games);
        logBigBonus(g);
        files_->closeAll();
        EXPECT_EQ(contents(kBonusLogFile), line) << games;
    }
}

TEST_F(SavedRecordTest, OpeningTheBonusLogEmptiesTheLastRunsLog) {
    put(kBonusLogFile, "  12 777\r\n");
    openBonusLog(g);
    files_->closeAll();
    EXPECT_EQ(contents(kBonusLogFile), "");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// A save while the game plays on: the whole record now, and the bonus log still taking lines.
TEST_F(SavedRecordTest, ASaveDuringTheGameKeepsTheBonusLogOpen) {
    loadSavedRecord(g);
    openBonusLog(g);
    g.GamesSinceBonus = 12;
    logBigBonus(g);
    g.Medals = 321;
    // The record is read straight afterwards with no closeAll, so this save must bring it to the
    // file by itself.
    keepSavedRecord(g);
    EXPECT_EQ(contents(kSavedRecordFile), recordBytes({321, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    g.GamesSinceBonus = 30;
    // Proves that the log is still open after the save: this line must follow the one for 12
    // games, with nothing lost or started over.
    logRegularBonus(g);
    g.Medals = 400;
    // The final save. Both files are read next without closeAll, so the log's lines must be in the
    // file by the time this returns.
    writeSavedRecord(g);
    EXPECT_EQ(contents(kBonusLogFile), "  12 777\r\n  30 REG\r\nREG 0\r\n");
    EXPECT_EQ(contents(kSavedRecordFile), recordBytes({400, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace velmo
