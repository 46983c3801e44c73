// The player's settings: the command line, the settings file and the man page made from the one
// table agree on every setting.
#include "session/player_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "program/man_page.h"
#include "session/command_line.h"
#include "session/option_table.h"

namespace velmo {
namespace {

// Runs each entry of playerSettings() through readSetting or parseCommandLine and compares the
// results as settingText prints them, so switches and numbers share the same checks. isSwitch and
// otherValue choose the form and value of each trial, and a fresh PlayerSettings supplies the
// defaults. A new table entry is thus covered by the loops, while the merge test and the last help
// check name their settings directly.
bool isSwitch(const PlayerSetting& setting) {
    return std::holds_alternative<bool PlayerSettings::*>(setting.field);
}

// A value other than the default, as the settings file writes it.
std::string otherValue(const PlayerSetting& setting) {
    if (isSwitch(setting))
        return settingText(setting, PlayerSettings{}) == "true" ? "false" : "true";
    // The upper bound is still in range, so both readers have to accept it.
    return std::to_string(setting.high);
}

TEST(PlayerSettings, WhatTheFileWritesItReadsBack) {
    for (const PlayerSetting& setting : playerSettings()) {
        PlayerSettings read;
        ASSERT_TRUE(readSetting(setting, read, otherValue(setting))) << setting.key;
        EXPECT_EQ(settingText(setting, read), otherValue(setting)) << setting.key;
        // Checks otherValue itself: if a number's default were its high, the comparison above
        // would pass even with nothing stored.
        EXPECT_NE(settingText(setting, read), settingText(setting, PlayerSettings{}))
            << setting.key;
    }
}

TEST(PlayerSettings, TheCommandLineAndTheFileSetTheSameField) {
    for (const PlayerSetting& setting : playerSettings()) {
        if (!setting.option) continue;
        std::vector<std::string> arguments{setting.option};
        // A switch is given by its option alone, which has to leave the field at the opposite of
        // its default.
        if (!isSwitch(setting)) arguments.push_back(otherValue(setting));
        const ParsedCommandLine parsed = parseCommandLine(arguments);
        ASSERT_EQ(parsed.error, "") << setting.option;
        PlayerSettings fromFile;
        ASSERT_TRUE(readSetting(setting, fromFile, otherValue(setting)));
        EXPECT_EQ(settingText(setting, parsed.options), settingText(setting, fromFile))
            << setting.option;
    }
}

TEST(PlayerSettings, ANumberOutsideItsRangeIsRefusedByBoth) {
    for (const PlayerSetting& setting : playerSettings()) {
        if (isSwitch(setting)) continue;
        // The nearest values outside the range: for 1 to 8, these are 0 and 9.
        for (const int outside : {setting.low - 1, setting.high + 1}) {
            const std::string value = std::to_string(outside);
            PlayerSettings read;
            EXPECT_FALSE(readSetting(setting, read, value)) << setting.key << " " << value;
            // A refused value must leave the field at its default, not clamped or half stored.
            EXPECT_EQ(settingText(setting, read), settingText(setting, PlayerSettings{}));
            if (!setting.option) continue;
            EXPECT_EQ(parseCommandLine({setting.option, value}).error,
                      std::string(setting.option) + " wants a whole number from " +
                          std::to_string(setting.low) + " to " + std::to_string(setting.high) +
                          ", not '" + value + "'");
        }
    }
}

TEST(PlayerSettings, TheFileGivesWhatTheCommandLineDidNot) {
    PlayerSettings file;
    file.scale = 5;
    file.volume = 10;
    file.mute = true;
    const ParsedCommandLine parsed = parseCommandLine({"--scale", "3"});
    ASSERT_EQ(parsed.error, "");
    Options run = parsed.options;
    // The given record decides each field: scale stays 3 despite the file's 5, while volume and
    // mute come from the file.
    takeUnlessGiven(run, file, run.given);
    EXPECT_EQ(run.scale, 3) << "given on the command line";
    EXPECT_EQ(run.volume, 10) << "from the file";
    EXPECT_TRUE(run.mute) << "from the file";
}

TEST(PlayerSettings, HelpAndManPageNameEverySetting) {
    const std::string help = usageText();
    const std::string man = manPageText();
    for (const PlayerSetting& setting : playerSettings()) {
        EXPECT_NE(man.find(setting.key), std::string::npos) << setting.key;
        if (!setting.option) continue;
        EXPECT_NE(help.find(setting.option), std::string::npos) << setting.option;
        // The page holds the help after troff's conversion, so the search text needs the same
        // conversion.
        EXPECT_NE(man.find(troff(settingHelp(setting))), std::string::npos) << setting.option;
    }
    // Written out by hand, so a wrong range or default in settingHelp shows here, which the loop
    // would miss.
    EXPECT_NE(man.find("screen times N, 1 to 8 (default 2);"), std::string::npos)
        << "the scale's range and default in its help";
}

}  // namespace
}  // namespace velmo
