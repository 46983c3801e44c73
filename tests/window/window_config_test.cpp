// The settings file: its values read, bad values named by line with the default kept, unknown
// names kept and named once, the command line over it, and the game's changes written back whole.
#include "window/window_config.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/hostile_files.h"
#include "support/temp_folder.h"
#include "window/locale_language.h"
#include "window/window_settings.h"

namespace velmo {
namespace {

// The text is parsed from memory, and the second argument is only the name that the warnings start
// with. The lines vary the spacing round the name and the value and use three spellings of true:
// yes, true and on.
TEST(WindowConfig, ValuesAreReadAndBadOnesNamedByTheirLine) {
    std::vector<std::string> warnings;
    const ConfigFile file = ConfigFile::parse(
        "# my settings\n"
        "scale = 3\n"
        "aspect = yes\n"
        "volume = 250\n"
        "english=true\n"
        "  pause_on_focus_loss = on  \n"
        "colour = green\n"
        "colour = blue\n"
        "mute = perhaps\n"
        "window_width = 1000\n"
        "window_height = 700\n",
        "velmorantix.conf", warnings);
    const WindowSettings& s = file.settings();
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.aspect);
    // 250 lies outside 0 to 100. The value is dropped for the default, not cut down to 100.
    EXPECT_EQ(s.volume, BeeperVoice::kDefaultVolume) << "out of range: the default";
    EXPECT_TRUE(s.english);
    EXPECT_TRUE(s.pauseOnFocusLoss);
    EXPECT_FALSE(s.mute);
    EXPECT_EQ(s.windowWidth, 1000);
    EXPECT_EQ(s.windowHeight, 700);
    // The text gives a size but no position, and the optional stays empty, so a missing window_x
    // can be told from a window_x of 0.
    EXPECT_FALSE(s.windowX.has_value());
    const std::vector<std::string> expected = {
        "velmorantix.conf:4: volume wants a whole number from 0 to 100, not '250'; the default "
        "is used",
        "velmorantix.conf:7: unknown setting 'colour' (kept in the file)",
        "velmorantix.conf:9: mute wants true or false, not 'perhaps'; the default is used",
    };
    EXPECT_EQ(warnings, expected);
}

// The lines cover two keys for one action, an added key, an unknown key, an unknown action and an
// unknown button. Each bad line costs one warning and leaves the other bindings alone.
TEST(WindowConfig, KeysAndButtonsAreBoundAndBadNamesNamed) {
    std::vector<std::string> warnings;
    const ConfigFile file = ConfigFile::parse(
        "key.lever = Space, Down\n"
        "key.pause = F5\n"
        "key.stop_left = Nothing\n"
        "key.jump = J\n"
        "pad.lever = rightshoulder\n"
        "pad.quit = elbow\n",
        "c", warnings);
    const KeyBindings& keys = file.settings().bindings;
    // The lever's key in the game is "0", so both keys listed for it must turn into that.
    EXPECT_EQ(keys.forKey(SDLK_SPACE).gameKey, "0");
    EXPECT_EQ(keys.forKey(SDLK_DOWN).gameKey, "0");
    EXPECT_EQ(keys.forKey(SDLK_F5).window, WindowAction::pause);
    // A key from the file is added to the defaults: F5 now pauses and P still does.
    EXPECT_EQ(keys.forKey(SDLK_p).window, WindowAction::pause) << "the default stays";
    EXPECT_EQ(keys.forButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER).gameKey, "0");
    EXPECT_EQ(keys.forButton(SDL_CONTROLLER_BUTTON_BACK).gameKey, "/") << "the default stays";
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "c:3: key.stop_left: 'Nothing' is not a key SDL knows; not bound");
    EXPECT_EQ(warnings[1], "c:4: key.jump: no key called 'jump' to bind; not bound");
    // Only the start of this message is compared, as more text may follow it.
    EXPECT_NE(warnings[2].find("c:6: pad.quit: 'elbow' is not a controller button"),
              std::string::npos);
}

TEST(WindowConfig, TheCommandLineOverridesTheFileForTheRun) {
    std::vector<std::string> warnings;
    const ConfigFile file =
        ConfigFile::parse("scale = 4\nvolume = 10\nmute = true\nenglish = true\n", "c", warnings);
    // The given set holds the options really typed. Without it, a default left in commandLine
    // could not be told from a value the player chose, and mute = true from the file could not win
    // over the untouched mute here.
    Options commandLine;
    commandLine.scale = 1;
    commandLine.volume = 90;
    commandLine.given = {"--scale", "--volume"};
    // The last argument says the locale is Japanese. English is still expected, because the file's
    // english = true ranks above the locale.
    const Options run = optionsForRun(commandLine, file.settings(), true);
    EXPECT_EQ(run.scale, 1);
    EXPECT_EQ(run.volume, 90);
    EXPECT_TRUE(run.mute);
    EXPECT_TRUE(run.english);
}

// The language: the command line, then the file, then the locale.
TEST(WindowConfig, TheLanguageComesFromTheCommandLineTheFileOrTheLocale) {
    // A missing english line and english = false are different cases. With a locale that is not
    // Japanese, the first gives English from the locale and the second gives Japanese from the
    // file.
    struct Case {
        const char* option;  // "" for none
        const char* file;
        bool japaneseLocale;
        bool english;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", "", true, false},
             {"", "", false, true},
             {"", "english = false\n", false, false},
             {"", "english = true\n", true, true},
             {"--english", "english = false\n", true, true},
             {"--japanese", "english = true\n", false, false},
             {"--japanese", "", false, false},
         }) {
        std::vector<std::string> warnings;
        const ConfigFile file = ConfigFile::parse(c.file, "c", warnings);
        Options commandLine;
        // Both language options share the one english field. For --japanese it is set to false,
        // and the name in given is what makes that false count over the file.
        if (*c.option) {
            commandLine.given = {c.option};
            commandLine.english = std::string(c.option) == "--english";
        }
        EXPECT_EQ(optionsForRun(commandLine, file.settings(), c.japaneseLocale).english, c.english)
            << c.option << " " << c.file << " " << c.japaneseLocale;
    }
}

// The locale's name as the C library reads it: LC_ALL, LC_MESSAGES, LANG, the first set.
TEST(WindowConfig, AJapaneseLocaleIsTheFirstOneSetNamingJapanese) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        bool japanese;
    };
    // An empty variable is passed over like an unset one, but "C" in LC_ALL is a setting and ends
    // the search before the Japanese LANG. The language must be the whole part before "_", "." or
    // "@": "jam" begins with ja and is still not Japanese.
    for (const Case& c : std::initializer_list<Case>{
             {nullptr, nullptr, "ja_JP.UTF-8", true},
             {nullptr, nullptr, "ja", true},
             {nullptr, nullptr, "ja_JP.eucJP", true},
             {nullptr, nullptr, "ja@modifier", true},
             {nullptr, nullptr, "en_GB.UTF-8", false},
             {nullptr, nullptr, "C.UTF-8", false},
             {nullptr, nullptr, "jam", false},
             {nullptr, nullptr, nullptr, false},
             {"", "", "ja_JP.UTF-8", true},
             {"C", nullptr, "ja_JP.UTF-8", false},
             {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", true},
             {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", false},
             {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},
         }) {
        EXPECT_EQ(japaneseLocale(c.all, c.messages, c.lang), c.japanese)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// The order matters: a save without changes comes first and must leave the file as it was, then a
// save with changes is checked against the exact text, and last the result is read again.
TEST(WindowConfig, TheGamesChangesAreWrittenBackWithEverythingElseKept) {
    testing::TempFolder folder("config");
    const auto path = folder / "sub" / "velmorantix.conf";
    std::filesystem::create_directories(path.parent_path());
    const std::string before = "# mine\nvolume = 30\ncolour = green\nkey.lever = Space\n";
    folder.write("sub/velmorantix.conf", before);
    std::vector<std::string> warnings;
    ConfigFile file = ConfigFile::read(path, warnings);
    EXPECT_EQ(file.settings().volume, 30);

    // Nothing changed: nothing written.
    ASSERT_EQ(file.save(path), "");
    // Even the unknown colour line has no mark yet. Marks reach the disk only with a save that has
    // something to write.
    EXPECT_EQ(folder.read("sub/velmorantix.conf"), before);

    // Members left unset stay out of the file, so no fullscreen line is expected below.
    InGameChanges changes;
    changes.mute = true;
    changes.volume = 50;
    changes.window = WindowGeometry{10, 20, 800, 500};
    // This changes only the settings held in memory. The file on disk changes with the save that
    // follows.
    keepChanges(file, changes);
    ASSERT_EQ(file.save(path), "");
    // A setting that already has a line is changed in place, so volume stays second and goes from
    // 30 to 50. Settings without a line are added at the end, the size before the position.
    EXPECT_EQ(folder.read("sub/velmorantix.conf"),
              "# mine\nvolume = 50\ncolour = green  # not used by velmorantix: unknown setting\n"
              "key.lever = Space\nmute = true\n"
              "window_width = 800\nwindow_height = 500\nwindow_x = 10\nwindow_y = 20\n");
    // Replaced whole: no temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

    std::vector<std::string> again;
    const ConfigFile reread = ConfigFile::read(path, again);
    EXPECT_TRUE(reread.settings().mute);
    EXPECT_EQ(reread.settings().volume, 50);
    EXPECT_EQ(reread.settings().windowX, 10);
}

// A line the game could not use is named once: the file written back marks it with a comment,
// and a marked line is read as before but not named again.
TEST(WindowConfig, ALineNotUsedIsNamedOnceAndMarkedWhenTheFileIsWritten) {
    // Three of the four lines cannot be used: 9 is above the highest scale of 8, colour is no
    // setting, and Nothing is no key. Only volume is good.
    const std::string text = "scale = 9\ncolour = green\nkey.lever = Nothing\nvolume = 30\n";
    std::vector<std::string> warnings;
    ConfigFile file = ConfigFile::parse(text, "c", warnings);
    EXPECT_EQ(warnings.size(), 3u);
    // Setting one value and asking for the text is enough to see the marks, with no file on disk.
    file.set("volume", "40");
    const std::string written = file.text();
    EXPECT_NE(
        written.find("scale = 9  # not used by velmorantix: wants a whole number from 1 to 8\n"),
        std::string::npos)
        << written;
    EXPECT_NE(written.find("colour = green  # not used by velmorantix: unknown setting\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("key.lever = Nothing  # not used by velmorantix: "), std::string::npos)
        << written;
    // The line break right after 40 shows that a good line gets no mark.
    EXPECT_NE(written.find("volume = 40\n"), std::string::npos) << written;

    std::vector<std::string> again;
    const ConfigFile reread = ConfigFile::parse(written, "c", again);
    // The message is built only when the check fails, and then the list has a first entry to show.
    EXPECT_TRUE(again.empty()) << again.front();
    EXPECT_EQ(reread.settings().volume, 40);
    EXPECT_EQ(reread.text(), written) << "a marked line is marked once";
    // A line set by the game loses its mark with its bad value.
    ConfigFile fixed = ConfigFile::parse(written, "c", again);
    // Had the old mark stayed, the text after the 3 would not be a line break and the search below
    // would fail.
    fixed.set("scale", "3");
    EXPECT_NE(fixed.text().find("scale = 3\n"), std::string::npos) << fixed.text();
}

// A file that does not exist is no fault: reading it gives the defaults without a warning, and it
// may be written later. A file that is there but unreadable is treated differently, as the last
// test shows.
TEST(WindowConfig, AFirstSaveMakesTheFolder) {
    testing::TempFolder folder("config");
    const auto path = folder / "a" / "b" / "velmorantix.conf";
    std::vector<std::string> warnings;
    ConfigFile file = ConfigFile::read(path, warnings);
    EXPECT_TRUE(warnings.empty());
    // The first member is fullscreen and the others are left unset, so the new file holds that one
    // line.
    keepChanges(file, InGameChanges{true, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    ASSERT_EQ(file.save(path), "");
    EXPECT_EQ(folder.read("a/b/velmorantix.conf"), "fullscreen = true\n");
}

TEST(WindowConfig, ThePathFollowsXdgConfigHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may change or free what getenv pointed to. Later the old
    // pointer is only tested for null and never read.
    const std::string saved = oldConfig ? oldConfig : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    ::setenv("XDG_CONFIG_HOME", "/somewhere", 1);
    // The folder and file names are added to the variable's path, here without a .config part.
    // That part appears only when the path is built from HOME.
    EXPECT_EQ(ConfigFile::defaultPath(), "/somewhere/velmorantix/velmorantix.conf");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the rule says
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(ConfigFile::defaultPath(), "/home/player/.config/velmorantix/velmorantix.conf");
    ::setenv("HOME", home.c_str(), 1);
    // A variable that was not set is removed again, since setting it to an empty text would not be
    // the same state for later tests in this process.
    if (oldConfig) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// One row of the table: kind becomes the end of the test's name, make puts the unusable thing at
// the path it is given, and reason is the text expected in the message.
struct UnreadableSettings {
    const char* kind;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
};

class UnreadableSettingsTest : public ::testing::TestWithParam<UnreadableSettings> {};

// The window started on a machine without a display reads its settings and stops at the
// display: each file that is no settings file is named with what is wrong, at once.
TEST_P(UnreadableSettingsTest, IsNamedWithTheReasonAndTheWindowGoesOn) {
    testing::TempFolder folder("settings");
    const auto path = folder / "cfg" / "velmorantix" / "velmorantix.conf";
    // Only the parent folders are made here. The last part of the path must stay free, because
    // make creates a FIFO, a link, a folder or a file there.
    std::filesystem::create_directories(path.parent_path());
    GetParam().make(path);
    // The program runs as a process of its own, with its home, settings and data folders all
    // inside the temporary folder. Asking for x11 keeps SDL from choosing a driver that needs no
    // display.
    LaunchOptions options;
    options.workingFolder = folder.path().string();
    options.environment = std::vector<std::string>{
        "HOME=" + folder.path().string(), "XDG_CONFIG_HOME=" + (folder / "cfg").string(),
        "XDG_DATA_HOME=" + (folder / "data").string(), "SDL_VIDEODRIVER=x11"};
    const ProgramOutcome outcome = testing::runGuarded(options);
    // A run ended by a signal has no exit status worth comparing, so the test stops here and shows
    // the signal instead.
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << ": " << outcome.err;
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    // The text is matched up to its line break, so it must name the full path and the reason and
    // say that the file is left alone.
    EXPECT_NE(outcome.err.find("velmorantix: cannot read the settings file " + path.string() +
                               ": " + GetParam().reason +
                               "; the defaults are used and the file is left as it is\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("cannot open the window"), std::string::npos)
        << "the run went on past the settings: " << outcome.err;
}

// The huge file is 80 shifted left by 20 bits, which is 80 * 1048576 = 83886080 bytes, the number
// in the message. A sparse file has that length without filling the disk.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSettingsTest,
    ::testing::Values(
        UnreadableSettings{"Fifo", testing::makeFifo, "it is a FIFO, not a regular file"},
        UnreadableSettings{"LinkToDevZero", testing::makeZeroLink,
                           "it is a device, not a regular file"},
        UnreadableSettings{"Folder", testing::makeFolder, "it is a folder"},
        UnreadableSettings{"HugeFile",
                           [](const auto& path) { testing::makeSparse(path, off_t{80} << 20); },
                           "it is 83886080 bytes, more than 65536"},
        UnreadableSettings{"LineTooLong",
                           [](const auto& path) {
                               // The second line is "# " and 5000 letters, 5002 bytes against a
                               // limit of 4096, so comments count too. The whole text is only 5025
                               // bytes, well under 65536, which leaves the line as the reason for
                               // refusing it.
                               testing::makeText(path, "scale = 3\n# " + std::string(5000, 'x') +
                                                           "\nvolume = 20\n");
                           },
                           "line 2 is longer than 4096 bytes"}),
    [](const auto& test) { return std::string(test.param.kind); });

TEST(WindowConfig, ControlCharactersOfAValueAreEscapedInTheWarning) {
    std::vector<std::string> warnings;
    ConfigFile::parse("scale = \x1b[2J9\nco\x07lour = " + std::string(300, 'g') + "\n",
                      "velmorantix.conf", warnings);
    // The doubled backslashes stand for one in the text, so the raw bytes must appear as \x1B and
    // \x07 with capital hex digits. The warning for the unknown setting gives its name only, and
    // the 300 letters of its value stay out of it.
    const std::vector<std::string> expected = {
        "velmorantix.conf:1: scale wants a whole number from 1 to 8, not '\\x1B[2J9'; the default "
        "is used",
        "velmorantix.conf:2: unknown setting 'co\\x07lour' (kept in the file)",
    };
    EXPECT_EQ(warnings, expected);
}

// A file that was there but could not be read is never replaced by the game's few changes.
TEST(WindowConfig, AFileThatCouldNotBeReadIsNotWrittenBack) {
    testing::TempFolder folder("config");
    // The long comment stands between two good lines. One line over the limit makes the whole file
    // unusable, so even volume = 30 before it is not taken.
    const std::string before = "volume = 30\n# " + std::string(5000, 'x') + "\nmute = true\n";
    folder.write("velmorantix.conf", before);
    std::vector<std::string> warnings;
    ConfigFile file = ConfigFile::read(folder / "velmorantix.conf", warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(file.settings().volume, BeeperVoice::kDefaultVolume) << "the defaults are used";
    keepChanges(file, InGameChanges{true, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    // The change is held in memory, but save leaves the disk alone and still returns an empty
    // text. An empty return therefore does not prove that anything was written, and the file
    // itself is compared next.
    EXPECT_EQ(file.save(folder / "velmorantix.conf"), "");
    EXPECT_EQ(folder.read("velmorantix.conf"), before);
}

}  // namespace
}  // namespace velmo
