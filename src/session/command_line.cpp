// Command-line parsing: every option and its value checked, each error named. The options, keys
// and exit statuses are kept as tables, so that --help and the man page say the same.
#include "session/command_line.h"

#include "session/option_table.h"
#include "session/player_settings.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>

namespace velmo {
namespace {

using Setter = OptionSetter<Options>;

// An empty path would quietly mean the default folder or the current one (--data-dir "$UNSET"
// playing on the player's own save), so it is refused.
Setter pathIn(std::string Options::*field) {
    // The setter reports by its return value: an empty string means the value was taken. The
    // member pointer is captured by value because the setter stays in the static option table long
    // after pathIn has returned.
    return [field](Options& o, const std::string& name, const std::string& v) {
        // Tested before the assignment, so a refused value leaves the field as it was: --trace ""
        // gives "--trace wants a path, not an empty value".
        if (v.empty()) return name + " wants a path, not an empty value";
        o.*field = v;
        return std::string();
    };
}

// The game's own options, then the player's settings (from their table), then the program's.
OptionTable<Options> makeOptionTable() {
    // A row holds the option's name, the name of its value (null for a switch), the front end it
    // belongs to, its help text and its setter. The front is more than a heading for the help:
    // frontEndMismatch refuses an option by it.
    OptionTable<Options> table = {
        {"--headless", nullptr, Front::both,
         "run without a window or audio device, on a virtual program clock: as fast as the CPU "
         "allows, the same inputs giving the same bytes",
         switchedOn(&Options::headless)},
        {"--script", "FILE", Front::both,
         "the keys of the run: \"line TEXT\" is typed at the next line prompt, \"key P K\" puts "
         "the one-character key K in the buffer just before pass P reads its key, keys in the "
         "order of their passes; \"clock HH:MM:SS.hh\" is the time of day at the start "
         "(--clock wins over it); blank lines and lines starting with # are skipped. In the "
         "window the keyboard answers a prompt the "
         "script has no line for, and a key scripted for a pass after the program's end leaves "
         "the final screen when that pass would have come",
         pathIn(&Options::script)},
        {"--data-dir", "DIR", Front::both,
         "the folder with VELCOIN.DAT (saved record), VELMO1.DAT (bonus log) and the window's "
         "screenshots; default $XDG_DATA_HOME/velmorantix or ~/.local/share/velmorantix",
         pathIn(&Options::dataDir)},
        {"--clock", "HH:MM:SS.hh", Front::both,
         "the time of day at program start (default: the real time of day)",
         [](Options& o, const std::string& name, const std::string& v) {
             // The result goes straight into the optional field, so a value that cannot be parsed
             // leaves it empty, and that emptiness is what the next line turns into the error.
             o.clock = parseTimeOfDay(v);
             return o.clock ? std::string() : badValue(name, "a time of day HH:MM:SS.hh", v);
         }},
        {"--max-passes", "N", Front::both,
         "stop after N passes of the main loop without saving, as if the power were cut",
         numberOption(&Options::maxPasses, 1, std::numeric_limits<long long>::max(),
                      "a whole number above 0")},
        {"--trace", "FILE", Front::both,
         "write one JSON line per game (and one for the machine's setting); its t_ms is program "
         "time in a headless run and real time since the start in the window",
         pathIn(&Options::trace)},
        {"--record", "FILE", Front::both,
         "write the session as a script as it is played: its start time (a \"clock HH:MM:SS.hh\" "
         "line), its menu lines and the keys taken at each pass; --script FILE plays it again, "
         "headless or in the window, to the same trace and files",
         pathIn(&Options::record)},
        {"--force", nullptr, Front::both,
         "let --record replace a file that exists (without it an existing file is kept and the "
         "run refused)",
         switchedOn(&Options::force)},
        {"--screenshot", "FILE.png", Front::headless,
         "write the screen as the monitor shows it at the end of the run",
         pathIn(&Options::screenshot)},
        {"--audio-out", "FILE.wav", Front::headless,
         "write everything the beeper played, in program time: 48 kHz, through the window's "
         "voice at the default volume",
         pathIn(&Options::audioOut)},
    };
    for (const PlayerSetting& setting : playerSettings()) {
        if (!setting.option) continue;
        // A setting held in a bool is a switch and takes no value; one of any other type is shown
        // with N.
        const bool number = !std::holds_alternative<bool PlayerSettings::*>(setting.field);
        // The lambda gives the setting's own setter the signature the table wants and keeps it by
        // value. Options derives from PlayerSettings, so the o passed on carries the settings'
        // fields.
        table.push_back(
            {setting.option, number ? "N" : nullptr, setting.front, settingHelp(setting),
             [set = settingOption(setting)](Options& o, const std::string& name,
                                            const std::string& v) { return set(o, name, v); }});
    }
    // Added after the loop, not in the first list, because the rows keep this order and the
    // player's settings belong in between.
    table.insert(
        table.end(),
        {
            {"--japanese", nullptr, Front::both,
             "show the game's texts in Japanese, as the machine did: the default headless, and in "
             "the window where neither the settings nor the locale ask for English",
             [](Options& o, const std::string&, const std::string&) {
                 // Japanese has no field of its own, it only clears english. When both languages
                 // are asked for, this field cannot show it, so parseCommandLine looks for the
                 // clash in the list of options given.
                 o.english = false;
                 return std::string();
             }},
            {"--man", nullptr, Front::both, "print this help as a man page (troff, section 6)",
             switchedOn(&Options::manPage)},
            {"--help", nullptr, Front::both, "show this text (also -h)",
             switchedOn(&Options::help)},
            {"--version", nullptr, Front::both,
             "print the program's name, version, copyright and licence (also -V)",
             switchedOn(&Options::version)},
        });
    return table;
}

// Built at the first call and kept to the program's end. parseCommandLine holds pointers to its
// entries, so the table must stay constant and must not be rebuilt for each call.
const OptionTable<Options>& optionTable() {
    static const OptionTable<Options> table = makeOptionTable();
    return table;
}

// The first option given that does not belong to the front end chosen, as an error.
std::string frontEndMismatch(const std::vector<const OptionEntry<Options>*>& given, bool headless) {
    // Runs after all arguments are read, so the order of the options does not matter: --screenshot
    // a.png --headless passes just as --headless --screenshot a.png does. Entries marked
    // Front::both match neither test.
    for (const OptionEntry<Options>* entry : given) {
        if (entry->front == Front::window && headless) {
            return std::string(entry->name) + " is for the window, not for --headless";
        }
        if (entry->front == Front::headless && !headless) {
            return std::string(entry->name) + " works only with --headless";
        }
    }
    return "";
}

// Both macros come from the build and must expand to string literals, as they initialise character
// pointers.
const char* kVersion = VELMO_VERSION;
const char* kReleaseDate = VELMO_RELEASE_DATE;

// Starts in lower case and has no full stop, because usageText sets it after "VELMORANTIX, " and
// adds the stop itself, and the man page puts it after the dash of its NAME line.
const char* kSummary = "a three-reel medal slot machine of the PC-9801 days";

// Plain text without markup, since the same words go to helpParagraph for --help and through
// troff() for the man page. The pieces are joined with nothing between them, so each needs its own
// space at the break.
const char* kDescription =
    "Without --headless the game opens a window: it asks for the machine's program on the text "
    "screen (1 forced consecutive bonuses, 2 luck-driven consecutive bonuses, 3 normal), then "
    "plays at the pace of a real machine with the beeper sounding. The window's close button, "
    "SIGINT, SIGTERM and SIGHUP save and quit as the key / does, at the next key read of the main "
    "loop "
    "(a payout under way is finished first); closed at the menu the program ends without "
    "saving. When the game ends the window keeps its last "
    "screen until a key is pressed or the window is closed.";

// usageText and manPageClosing both print these rows, so a change here reaches the help and the
// man page together.
const std::vector<HelpRow>& gameKeys() {
    static const std::vector<HelpRow> rows = {
        {"0", "lever: bet three medals and start a game"},
        {"1 2 3", "stop the left, centre and right reels, in that order"},
        {"/", "save and quit"},
        {"!", "next reel weight (slower reels), 0 to 49"},
        {"$", "automatic demonstration on or off"},
        {"Enter, Backspace", "end and correct the line typed at the menu"},
    };
    return rows;
}

// Text only: nothing is bound from these rows, so a key changed in the window has to be changed
// here as well.
const std::vector<HelpRow>& windowKeys() {
    static const std::vector<HelpRow> rows = {
        {"F1",
         "help, page by page (1/3 to 3/3): the keys, then every message of the game in "
         "English; the game waits while it is open; F1 on the last page or Esc closes it"},
        {"F2", "the game's texts in English or in Japanese, from where they are next drawn"},
        {"P, Pause", "pause: the game and its music stop until pressed again"},
        {"F11, Alt+Enter", "fullscreen on or off"},
        {"F12", "screenshot: a PNG of the screen in the data folder"},
        {"F10", "sound off or on (the timing stays)"},
        {"F7, F8", "quieter, louder"},
    };
    return rows;
}

// The statuses are strings for printing. The program's real exit codes are not taken from here, so
// the two have to be kept in step by hand.
const std::vector<HelpRow>& exitStatuses() {
    static const std::vector<HelpRow> rows = {
        {"0",
         "after the quit key, the coin-out ending, --max-passes, the end of a headless "
         "script or the window closed"},
        {"1", "after a fault report"},
        {"2",
         "for a bad command line or script, a window that cannot be opened, a data "
         "folder that cannot be saved in or is in use by another program, or an output that "
         "could not be written"},
    };
    return rows;
}

// The window's settings file, where the help names it.
std::string settingsFileNote() {
    // A function and not a constant, because the list from settingKeys() is joined in at run time,
    // inside the parenthesis that the next piece closes. manPageClosing words the same facts
    // separately, so a change to the file's format touches both.
    return "The window reads the player's settings from "
           "$XDG_CONFIG_HOME/velmorantix/velmorantix.conf (~/.config/velmorantix/velmorantix.conf "
           "without XDG_CONFIG_HOME): one \"name = value\" a line (" +
           settingKeys() +
           "; key.ACTION and pad.ACTION bind keys and controller buttons). The options given on "
           "the command line override it for this run.";
}

// Describes what parseOptions accepts and has to follow it. Both outputs print it straight after
// the options common to the two front ends.
const char* kOptionsNote =
    "A long option may be shortened to any start that is its alone (--vers for --version); "
    "-- ends the options.";

const char* kKeysNote =
    "Keys are the characters typed, whatever the keyboard layout; the numeric keypad's digits "
    "work too.";

}  // namespace

// The checks run from the single option to the combination, and the first problem found is the
// only one reported. On an error the options may be partly filled, so a caller has to look at
// error first.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    std::vector<const OptionEntry<Options>*> given;
    // Fills o through the setters and collects in given a pointer to the table entry of each
    // option met.
    parsed.error = parseOptions(optionTable(), arguments, o, given);
    if (!parsed.error.empty()) return parsed;
    // The names are copied from the table, not from the arguments, so --vers is noted as --version
    // and gave() can compare full names.
    for (const OptionEntry<Options>* entry : given) o.given.emplace_back(entry->name);
    // A request for information starts no game, so the checks on combinations are skipped:
    // --headless --help works without a script. A bad option has already been refused above.
    if (o.help || o.manPage || o.version) return parsed;
    // Without a window there is no keyboard to answer the menu, so the keys must come from a
    // script. An empty field can only mean that --script was not given, as pathIn refuses an empty
    // value.
    if (o.headless && o.script.empty()) {
        parsed.error = "--headless needs --script FILE";
        return parsed;
    }
    if (o.gave("--english") && o.gave("--japanese")) {
        parsed.error = "--english and --japanese cannot be given together";
        return parsed;
    }
    // An empty result here means the whole command line is good.
    parsed.error = frontEndMismatch(given, o.headless);
    return parsed;
}

// Has no line break, because the man page sets it inside a quoted title field; versionText adds
// its own.
std::string versionLine() {
    return std::string("velmorantix ") + kVersion;
}

// The holder and the terms are those of packaging/copyright. The authors grant no licence, so
// there is no free licence's warranty disclaimer to add.
std::string versionText() {
    return versionLine() +
           "\nCopyright (C) 2026 VELMORANTIX developers\n"
           "No licence to copy, change or pass on this program has been granted:\n"
           "its authors keep every right to it.\n";
}

std::string usageText() {
    std::ostringstream out;
    out << "Usage: velmorantix [options]\n"
           "       velmorantix --headless --script FILE [options]\n"
           "       velmorantix simulate [options]\n"
           "       velmorantix graph TRACE -o FILE\n"
           "       velmorantix estimate [options]\n"
           "(simulate makes the payout-ratio table, graph the slump graph of a day, estimate\n"
           "the setting from observed play; see velmorantix simulate --help, graph --help\n"
           "and estimate --help)\n\n"
        << "VELMORANTIX, " << kSummary << ".\n\n";
    helpParagraph(out, kDescription);
    // The rows are asked for once for each front, so an option's front decides the section it
    // appears in.
    helpRows(out, "Options", optionRows(optionTable(), Front::both));
    helpParagraph(out, kOptionsNote);
    helpRows(out, "Window options", optionRows(optionTable(), Front::window));
    helpRows(out, "Headless options", optionRows(optionTable(), Front::headless));
    out << "\nSettings file:\n";
    helpParagraph(out, settingsFileNote());
    helpRows(out, "Keys while playing", gameKeys());
    helpParagraph(out, kKeysNote);
    helpRows(out, "Window keys", windowKeys());
    helpRows(out, "Exit status", exitStatuses());
    return out.str();
}

std::string manPageOpening() {
    std::ostringstream out;
    // The title's fields are quoted because versionLine() contains a space and would otherwise
    // count as two arguments. Hyphens in the hand-written parts are escaped here, while the shared
    // texts get their escaping from troff().
    out << ".TH VELMORANTIX 6 \"" << kReleaseDate << "\" \"" << versionLine() << "\" \"Games\"\n"
        << ".SH NAME\nvelmorantix \\- " << troff(kSummary) << '\n'
        << ".SH SYNOPSIS\n.B velmorantix\n[\\fIoptions\\fR]\n.br\n"
        << ".B velmorantix \\-\\-headless \\-\\-script\n\\fIFILE\\fR [\\fIoptions\\fR]\n.br\n"
        << ".B velmorantix simulate\n[\\fIoptions\\fR] (the payout-ratio table: velmorantix "
           "simulate \\-\\-help)\n.br\n"
        << ".B velmorantix graph\n\\fITRACE\\fR \\-o \\fIFILE\\fR (the slump graph of a day: "
           "velmorantix graph \\-\\-help)\n.br\n"
        << ".B velmorantix estimate\n[\\fIoptions\\fR] (the setting from observed play: "
           "velmorantix estimate \\-\\-help)\n"
        << ".SH DESCRIPTION\n"
        << troff(kDescription) << '\n'
        << ".SH OPTIONS\n";
    // The heading is null because .SH OPTIONS has just been written; the two later calls name
    // their own.
    manOptions(out, nullptr, optionTable(), Front::both);
    // .PP starts an ordinary paragraph, so that the note does not read as part of the last
    // option's description.
    out << ".PP\n" << troff(kOptionsNote) << '\n';
    manOptions(out, "Window options", optionTable(), Front::window);
    manOptions(out, "Headless options", optionTable(), Front::headless);
    return out.str();
}

std::string manPageClosing() {
    std::ostringstream out;
    manRows(out, "KEYS", gameKeys());
    out << ".PP\n" << troff(kKeysNote) << '\n';
    manRows(out, "WINDOW KEYS", windowKeys());
    // .TP takes the next line as the entry's tag and what follows as its indented text. Requests
    // count only at the start of a line, so each text must end in a line break before the next
    // one.
    out << ".SH FILES\n.TP\n.B VELCOIN.DAT\n"
        << troff("the saved record: medals, bonus counts, reel weight and demonstration switch")
        << "\n.TP\n.B VELMO1.DAT\n"
        << troff("the bonus log, emptied at every start") << '\n'
        << ".PP\n"
        << troff(
               "Both live in the data folder, $XDG_DATA_HOME/velmorantix "
               "(~/.local/share/velmorantix by default) or the folder given by --data-dir; "
               "the window's screenshots go there too.")
        << "\n.TP\n.B velmorantix.conf\n"
        << troff(
               "the window's settings, in $XDG_CONFIG_HOME/velmorantix (~/.config/velmorantix): "
               "one \"name = value\" a line (" +
               settingKeys() +
               "; key.ACTION and pad.ACTION bind keys and controller buttons). The command "
               "line's options override it for one run; what is changed in the game is "
               "written back at the end.")
        << '\n';
    manRows(out, "EXIT STATUS", exitStatuses());
    return out.str();
}

}  // namespace velmo
