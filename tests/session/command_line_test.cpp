// Command-line options: good ones stored, every bad one named.
#include "session/command_line.h"
#include "commands/simulate_command.h"
#include "program/man_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velmo {
namespace {

TEST(CommandLine, StoresEveryOption) {
    // A value may follow its option or be joined to it by an equals sign; --data-dir=d covers the
    // second form.
    const auto parsed =
        parseCommandLine({"--headless", "--script", "s.txt", "--data-dir=d", "--clock",
                          "12:34:56.50", "--max-passes", "100", "--trace", "t.jsonl",
                          "--screenshot", "p.png", "--audio-out", "a.wav"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.dataDir, "d");
    ASSERT_TRUE(o.clock);
    EXPECT_EQ(o.clock->seconds, 56);
    EXPECT_EQ(o.clock->hundredths, 50);
    EXPECT_EQ(o.maxPasses, 100);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.screenshot, "p.png");
    EXPECT_EQ(o.audioOut, "a.wav");
}

TEST(CommandLine, BadUseIsNamed) {
    // The numbers sit just outside their ranges: 0 and 9 for a scale of 1 to 8, 101 and -1 for a
    // volume of 0 to 100. The -1 is still taken as the value of --volume, not as an option, and
    // 12x is refused although it starts with digits.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", "s", "--max-passes", "0"},
         "--max-passes wants a whole number above 0, not '0'"},
        {{"--headless", "--script", "s", "--max-passes", "12x"},
         "--max-passes wants a whole number above 0, not '12x'"},
        {{"--headless", "--script", "s", "--clock", "25:00:00.00"},
         "--clock wants a time of day HH:MM:SS.hh, not '25:00:00.00'"},
        {{"--scale", "0"}, "--scale wants a whole number from 1 to 8, not '0'"},
        {{"--scale=9"}, "--scale wants a whole number from 1 to 8, not '9'"},
        {{"--volume", "101"}, "--volume wants a whole number from 0 to 100, not '101'"},
        {{"--volume", "-1"}, "--volume wants a whole number from 0 to 100, not '-1'"},
        {{"--mute=yes"}, "unknown option '--mute=yes'"},
        {{"--headless", "--script", "s", "--fullscreen"},
         "--fullscreen is for the window, not for --headless"},
        {{"--screenshot", "p.png"}, "--screenshot works only with --headless"},
        {{"--audio-out", "a.wav", "--mute"}, "--audio-out works only with --headless"},
        {{"--english", "--japanese"}, "--english and --japanese cannot be given together"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(parseCommandLine(arguments).error, message) << message;
    }
}

// GNU conventions: a long option by any start that is its alone, -V and -h, "--" ending the
// options, and an argument that is no option named as an argument.
TEST(CommandLine, ReadsTheCommandLineAsGnuProgramsDo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
        std::vector<std::string> given = {};
    };
    // The options given are listed by full name without values, so --sca=3 is recorded as --scale.
    // --s fits three options, --scr still two, and --scri just --script, whose missing value is
    // then reported under the full name. After -- even --help is a plain argument.
    const Case cases[] = {
        {{"--vers"}, "", {"--version"}},
        {{"-V"}, "", {"--version"}},
        {{"-h"}, "", {"--help"}},
        {{"--sca=3", "--mu"}, "", {"--scale", "--mute"}},
        {{"--max-p", "5"}, "", {"--max-passes"}},
        {{"--s"}, "option '--s' is ambiguous; possibilities: '--script' '--screenshot' '--scale'"},
        {{"--he"}, "option '--he' is ambiguous; possibilities: '--headless' '--help'"},
        {{"--"}, "", {}},
        {{"--help", "extra"}, "unexpected argument 'extra'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"-"}, "unexpected argument '-'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--versions"}, "unknown option '--versions'"},
        {{"--mu=yes"}, "unknown option '--mu=yes'"},
        {{"--scr"}, "option '--scr' is ambiguous; possibilities: '--script' '--screenshot'"},
        {{"--scri"}, "--script needs a value"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseCommandLine(c.arguments);
        EXPECT_EQ(parsed.error, c.error) << c.arguments.front();
        if (c.error.empty()) {
            EXPECT_EQ(parsed.options.given, c.given) << c.arguments.front();
        }
    }
}

TEST(CommandLine, TheWindowsOptionsAndItsDefaults) {
    const auto plain = parseCommandLine({});
    ASSERT_EQ(plain.error, "");
    EXPECT_FALSE(plain.options.headless);
    EXPECT_EQ(plain.options.scale, 2);
    EXPECT_EQ(plain.options.volume, BeeperVoice::kDefaultVolume);
    EXPECT_FALSE(plain.options.aspect || plain.options.fullscreen || plain.options.mute);

    // The script, trace, pass limit and clock work without --headless, unlike --screenshot and
    // --audio-out, which the cases above refuse there. Volume 0 is the lowest value allowed and
    // has to be stored as given.
    const auto parsed = parseCommandLine({"--scale", "3", "--aspect", "--fullscreen", "--volume=0",
                                          "--mute", "--script", "s.txt", "--trace", "t.jsonl",
                                          "--max-passes", "50", "--clock", "01:02:03.04"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.aspect && o.fullscreen && o.mute);
    EXPECT_EQ(o.volume, 0);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.maxPasses, 50);
    ASSERT_TRUE(o.clock);
    EXPECT_EQ(o.clock->minutes, 2);
}

// Kept by hand: the help and man page tests search for just these names, so a new option goes
// unnoticed by both until it is added here.
const char* const kEveryOption[] = {"--headless",   "--script", "--data-dir",   "--clock",
                                    "--max-passes", "--trace",  "--screenshot", "--audio-out",
                                    "--scale",      "--aspect", "--fullscreen", "--volume",
                                    "--mute",       "--man",    "--help",       "--version"};

TEST(CommandLine, HelpNeedsNothingElseAndDescribesEveryOptionAndKey) {
    EXPECT_TRUE(parseCommandLine({"--help"}).options.help);
    // Asking for the man page does not excuse a bad value, so --scale 0 is still an error. The
    // next line gives --screenshot without --headless, and the request for the page must be
    // recorded all the same.
    EXPECT_TRUE(parseCommandLine({"--man", "--scale", "0"}).error.starts_with("--scale"));
    EXPECT_TRUE(parseCommandLine({"--man", "--screenshot", "p.png"}).options.manPage);
    const std::string help = usageText();
    for (const char* option : kEveryOption)
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const char* key :
         {"F10", "F11", "F12", "Alt+Enter", "Backspace", "XDG_DATA_HOME", "velmorantix simulate"}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
}

// The help names the settings file by its path and says the options win over it, and gives the
// short forms the parser takes.
TEST(CommandLine, HelpNamesTheSettingsFileAndTheShortForms) {
    const std::string help = usageText();
    for (const char* words :
         {"$XDG_CONFIG_HOME/velmorantix/velmorantix.conf", "~/.config/velmorantix/velmorantix.conf",
          "options given on the command line override it for this run", "(also -V)", "(also -h)",
          "--vers for --version"}) {
        // The help breaks its text into lines, so a phrase may be split in two; joining the lines
        // with a space lets the search find it.
        std::string joined;  // the help's lines filled back into one
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) joined += line + " ";
        EXPECT_NE(joined.find(words), std::string::npos) << words;
    }
}

TEST(CommandLine, VersionNeedsNothingElse) {
    EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
    EXPECT_TRUE(parseCommandLine({"--headless", "--version"}).error.empty());
    EXPECT_TRUE(versionText().starts_with(versionLine() + "\n")) << versionText();
    EXPECT_TRUE(versionLine().starts_with("velmorantix ")) << versionLine();
    EXPECT_TRUE(versionText().ends_with("\n"));
}

// The program's own paragraph of packaging/copyright (Files: *): its holder, its licence's name
// and the licence's words joined into one line.
struct CopyrightParagraph {
    std::string holder, licence, terms;
};

CopyrightParagraph programCopyright() {
    // A file that cannot be opened gives no lines and leaves the fields empty, which the caller's
    // check on holder turns into a failure.
    std::ifstream in(std::string(VELMO_SOURCE_DIR) + "/packaging/copyright");
    CopyrightParagraph found;
    bool inProgram = false, inLicence = false;
    for (std::string line; std::getline(in, line);) {
        // Each Files: line switches the reading on or off, so the fields of paragraphs for other
        // files are skipped.
        if (line.starts_with("Files:")) inProgram = line == "Files: *";
        if (!inProgram) continue;
        if (line.starts_with("Copyright: ")) found.holder = line.substr(11);
        // The licence's words are the lines after License: that begin with a space, and the first
        // line without one ends them. The flag is set for a new licence further down, after the
        // words are gathered, so that the heading itself is not added.
        inLicence = inLicence && line.starts_with(" ");
        if (inLicence) found.terms += (found.terms.empty() ? "" : " ") + line.substr(1);
        if (line.starts_with("License: ")) {
            found.licence = line.substr(9);
            inLicence = true;
        }
    }
    return found;
}

// --version as GNU programs print it, its copyright and licence as packaging/copyright says.
TEST(CommandLine, VersionSaysTheCopyrightAndTheLicence) {
    const CopyrightParagraph copyright = programCopyright();
    ASSERT_FALSE(copyright.holder.empty());
    std::istringstream lines(versionText());
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);) said.push_back(line);
    ASSERT_GE(said.size(), 3u) << versionText();
    EXPECT_EQ(said[1], "Copyright (C) " + copyright.holder);
    // A free licence has no warranty, and says so; the authors' own terms grant nothing.
    const bool free = copyright.licence != "all-rights-reserved";
    if (!free) {
        std::string terms = said[2];  // filled to the terminal's width
        for (std::size_t i = 3; i < said.size(); ++i) terms += " " + said[i];
        EXPECT_EQ(terms, copyright.terms);
    }
    const bool disclaimed =
        versionText().find("There is NO WARRANTY, to the extent permitted by law.\n") !=
        std::string::npos;
    // One comparison covers both ways: a free licence without the disclaimer fails, and so does a
    // reserved one with it.
    EXPECT_EQ(disclaimed, free) << versionText();
}

// Both helps are read in a terminal: no line wider than 80 columns.
TEST(CommandLine, HelpFitsEightyColumns) {
    for (const std::string& help : {usageText(), simulateUsageText()}) {
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            // getline drops the newline, so a line of exactly 80 passes. size() counts bytes,
            // which equal columns for plain ASCII text.
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
}

// Found by the command-line fuzz program: a headless run that only prints its help or man page
// needs no script.
TEST(CommandLine, HeadlessHelpAndManPageNeedNoScript) {
    for (const char* info : {"--man", "--help"}) {
        const auto parsed = parseCommandLine({"--headless", info});
        EXPECT_EQ(parsed.error, "") << info;
        EXPECT_TRUE(parsed.options.help || parsed.options.manPage) << info;
        EXPECT_TRUE(parsed.options.script.empty()) << info;
    }
    // The exemption must not widen to a plain headless run, which still has to name its script.
    EXPECT_EQ(parseCommandLine({"--headless"}).error, "--headless needs --script FILE");
}

// The man page is made from the same tables: every option (minus signs escaped), every key.
TEST(CommandLine, TheManPageHoldsWhatHelpHolds) {
    const std::string page = manPageText();
    EXPECT_TRUE(page.starts_with(".TH VELMORANTIX 6 \"20")) << page.substr(0, 40);
    EXPECT_NE(page.find("\"" + versionLine() + "\""), std::string::npos)
        << "the version in the title line";
    EXPECT_NE(page.find("\\-\\-machine\\-type"), std::string::npos) << "simulate's options";
    for (const char* option : kEveryOption) {
        std::string escaped;
        // In the page --max-passes has to read \-\-max\-passes, set between \fB and \fR, which
        // switch to bold and back to roman.
        for (const char* c = option; *c; ++c)
            escaped += *c == '-' ? std::string("\\-") : std::string(1, *c);
        EXPECT_NE(page.find("\\fB" + escaped + "\\fR"), std::string::npos) << option;
    }
    for (const char* section :
         {".B velmorantix simulate", ".SH SYNOPSIS", ".SH OPTIONS", ".SH KEYS", ".SH WINDOW KEYS",
          ".SH FILES", ".SH EXIT STATUS", ".B F11, Alt+Enter"}) {
        EXPECT_NE(page.find(section), std::string::npos) << section;
    }
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        // Lines starting with a dot are roff requests, not running text. In the others a space
        // followed by a bare minus fails, while a space followed by \- passes, because the
        // backslash stands between them.
        if (line.starts_with(".")) continue;
        EXPECT_EQ(line.find(" -"), std::string::npos) << "unescaped minus in: " << line;
    }
}

}  // namespace
}  // namespace velmo
