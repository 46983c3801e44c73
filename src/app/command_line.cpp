// Command-line parsing: every option and its value checked, each error named. The options, keys
// and exit statuses are kept as tables, so that --help and the man page say the same.
#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace velmo {
namespace {

// The number must fill the whole text: from_chars stops at the first character it cannot use, so
// "12x" is refused by the pointer check. Empty text, a leading space or plus sign and a value too
// large for long long are refused too. After a refusal out may still have changed, as "12x" leaves
// 12 in it.
bool parseWhole(const std::string& text, long long& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// "0" and "-3" are refused but are already stored in out by then, so a caller must go by the
// result.
bool parseCount(const std::string& text, long long& out) {
    return parseWhole(text, out) && out > 0;
}

// Both ends are allowed. The range is checked on the long long, before the cast, so a huge number
// cannot wrap round into the range, and out changes only on success.
bool parseInRange(const std::string& text, int low, int high, int& out) {
    long long value = 0;
    if (!parseWhole(text, value) || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// Which front end an option is for.
enum class Front { both, window, headless };

// A value option stores its value and gives an error message or ""; a switch gets "".
using Setter = std::function<std::string(Options&, const std::string&)>;

// One row serves the parser, the help and the man page: set takes in the value, front decides
// which runs may use the option and under which heading it is listed, and text is its description.
// An option added to the table needs no other change to be parsed and listed.
struct OptionEntry {
    const char* name;
    const char* value;  // nullptr for a switch
    Front front;
    const char* text;
    Setter set;
};

// Makes a setter for an option whose text is kept as given. It never reports an error, so a file
// name is not checked at this point.
Setter storedIn(std::string Options::*field) {
    return [field](Options& o, const std::string& v) {
        o.*field = v;
        return std::string();
    };
}

// Makes a setter for a switch. The value passed is ignored, because parseCommandLine() has already
// refused a switch written with one.
Setter switchedOn(bool Options::*field) {
    return [field](Options& o, const std::string&) {
        o.*field = true;
        return std::string();
    };
}

// Built once, on the first call, and kept to the end of the program, so the entry pointers that
// findOption() gives out and parseCommandLine() collects stay valid. The order of the rows is the
// order shown in the help and the man page.
const std::vector<OptionEntry>& optionTable() {
    static const std::vector<OptionEntry> table = {
        {"--headless", nullptr, Front::both,
         "run without a window or audio device, on a virtual program clock: as fast as the CPU "
         "allows, the same inputs giving the same bytes",
         switchedOn(&Options::headless)},
        {"--script", "FILE", Front::both,
         "the keys of the run: \"line TEXT\" is typed at the next line prompt, \"key P K\" puts "
         "the one-character key K in the buffer just before pass P reads its key; blank lines and "
         "lines starting with # are skipped. In the window the keyboard answers a prompt the "
         "script has no line for, and a key scripted for a pass after the program's end leaves "
         "the final screen when that pass would have come",
         storedIn(&Options::script)},
        {"--data-dir", "DIR", Front::both,
         "the folder with VELCOIN.DAT (saved record), VELMO1.DAT (bonus log) and the window's "
         "screenshots; default $XDG_DATA_HOME/velmorantix or ~/.local/share/velmorantix",
         storedIn(&Options::dataDir)},
        {"--clock", "HH:MM:SS.hh", Front::both,
         "the time of day at program start (default: the real time of day)",
         [](Options& o, const std::string& v) {
             // The result is stored before it is tested, but the error text ends the parse.
             o.clock = parseTimeOfDay(v);
             return o.clock ? std::string()
                            : "--clock wants a time of day HH:MM:SS.hh, not '" + v + "'";
         }},
        {"--max-passes", "N", Front::both,
         "stop after N passes of the main loop without saving, as if the power were cut",
         [](Options& o, const std::string& v) {
             return parseCount(v, o.maxPasses)
                        ? std::string()
                        : "--max-passes wants a whole number above 0, not '" + v + "'";
         }},
        {"--trace", "FILE", Front::both,
         "write one JSON line per game (and one for the machine's setting); its t_ms is program "
         "time in a headless run and real time since the start in the window",
         storedIn(&Options::trace)},
        {"--screenshot", "FILE.png", Front::headless,
         "write the screen as the monitor shows it at the end of the run",
         storedIn(&Options::screenshot)},
        {"--audio-out", "FILE.wav", Front::headless,
         "write everything the beeper played, in program time", storedIn(&Options::audioOut)},
        {"--font-dir", "DIR", Front::headless,
         "the folder with the Shinonome fonts shnm8x16r.pcf.gz and shnmk16.pcf.gz that "
         "screenshots are drawn with (default /usr/share/fonts/X11/misc)",
         storedIn(&Options::fontDir)},
        {"--scale", "N", Front::window,
         "the window's size: the 640x400 screen times N, 1 to 8 (default 2); the picture keeps "
         "its shape when the window is resized",
         [](Options& o, const std::string& v) {
             // The limit is written out as 8 in the help text and the error too, so a change of
             // kMaxScale has to be made there as well.
             return parseInRange(v, 1, Options::kMaxScale, o.scale)
                        ? std::string()
                        : "--scale wants a whole number from 1 to 8, not '" + v + "'";
         }},
        {"--aspect", nullptr, Front::window,
         "show the 640x400 picture at the 4:3 shape of the PC-98's monitor",
         switchedOn(&Options::aspect)},
        {"--fullscreen", nullptr, Front::window, "start in fullscreen",
         switchedOn(&Options::fullscreen)},
        {"--volume", "N", Front::window, "the beeper's loudness, 0 to 100 (default 40)",
         [](Options& o, const std::string& v) {
             // Zero is a valid loudness here, unlike the counts that parseCount() takes.
             return parseInRange(v, 0, 100, o.volume)
                        ? std::string()
                        : "--volume wants a whole number from 0 to 100, not '" + v + "'";
         }},
        {"--mute", nullptr, Front::window, "start with the sound off; every timing stays the same",
         switchedOn(&Options::mute)},
        {"--man", nullptr, Front::both, "print this help as a man page (troff, section 6)",
         switchedOn(&Options::manPage)},
        {"--help", nullptr, Front::both, "show this text", switchedOn(&Options::help)},
    };
    return table;
}

// Names match whole and by case; a shortened option such as "--head" is not found and gives
// nullptr.
const OptionEntry* findOption(const std::string& name) {
    for (const OptionEntry& entry : optionTable()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// The first option given that does not belong to the front end chosen, as an error.
std::string frontEndMismatch(const std::vector<const OptionEntry*>& given, bool headless) {
    // Checked over the options in the order given, so the first misplaced one is named. This has
    // to wait until all are parsed, because --headless may come after the options it rules out.
    for (const OptionEntry* entry : given) {
        if (entry->front == Front::window && headless) {
            return std::string(entry->name) + " is for the window, not for --headless";
        }
        if (entry->front == Front::headless && !headless) {
            return std::string(entry->name) + " works only with --headless";
        }
    }
    return "";
}

// A term and its explanation, the form in which helpRows() and manRows() take keys and exit
// statuses alike.
struct Row {
    std::string term;
    std::string text;
};

// Kept without a capital or a full stop, as it is set both inside a sentence of the help and after
// the dash of the man page's NAME line.
const char* kSummary = "a three-reel medal slot machine of the PC-9801 days";

// One unbroken paragraph: wrap() fills the lines for the help, and the man page leaves that to
// troff.
const char* kDescription =
    "Without --headless the game opens a window: it asks for the machine's program on the text "
    "screen (1 forced consecutive bonuses, 2 luck-driven consecutive bonuses, 3 normal), then "
    "plays at the pace of a real machine with the beeper sounding. The window's close button, "
    "SIGINT and SIGTERM save and quit as the key / does, at the next key read of the main loop "
    "(a payout under way is finished first); closed at the menu the program ends without "
    "saving. When the game ends the window keeps its last "
    "screen until a key is pressed or the window is closed.";

// These rows only describe the keys; changing one here does not change what a key does.
const std::vector<Row>& gameKeys() {
    static const std::vector<Row> rows = {
        {"0", "lever: bet three medals and start a game"},
        {"1 2 3", "stop the left, centre and right reels, in that order"},
        {"/", "save and quit"},
        {"!", "next reel weight (slower reels), 0 to 49"},
        {"$", "automatic demonstration on or off"},
        {"Enter, Backspace", "end and correct the line typed at the menu"},
    };
    return rows;
}

const std::vector<Row>& windowKeys() {
    static const std::vector<Row> rows = {
        {"F11, Alt+Enter", "fullscreen on or off"},
        {"F12", "screenshot: a PNG of the screen in the data folder"},
        {"F10", "sound off or on (the timing stays)"},
    };
    return rows;
}

// Text for the help and the man page only; the statuses themselves are not set from it.
const std::vector<Row>& exitStatuses() {
    static const std::vector<Row> rows = {
        {"0", "after the quit key, the coin-out ending, --max-passes or the window closed"},
        {"1", "after a fault report"},
        {"2", "for a bad command line or script, or a window or font that cannot be opened"},
    };
    return rows;
}

const char* kKeysNote =
    "Keys are the characters typed, whatever the keyboard layout; the numeric keypad's digits "
    "work too.";

// Gives "--scale N" for an option with a value and the bare name for a switch.
std::string optionTerm(const OptionEntry& entry) {
    return entry.value ? std::string(entry.name) + " " + entry.value : std::string(entry.name);
}

// Picks one front end's options and keeps the table's order, so each option appears under exactly
// one heading.
std::vector<Row> optionRows(Front front) {
    std::vector<Row> rows;
    for (const OptionEntry& entry : optionTable()) {
        if (entry.front == front) rows.push_back({optionTerm(entry), entry.text});
    }
    return rows;
}

// Words of `text` filled into lines of at most `width` characters.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;) {
        // The 1 is the space before the word. At a width of 10, "three reel" just fits and a
        // following "slot" starts a new line. A word longer than the width is not cut but gets a
        // line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        // Words are joined by single spaces, whatever blanks stood between them in the text.
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

constexpr std::size_t kHelpWidth = 96;
// The column where explanations start; they have the other 71 of the 96 characters.
constexpr std::size_t kTermWidth = 25;

void helpParagraph(std::ostream& out, const std::string& text) {
    for (const std::string& line : wrap(text, kHelpWidth)) out << line << '\n';
}

void helpRows(std::ostream& out, const char* title, const std::vector<Row>& rows) {
    out << '\n' << title << ":\n";
    for (const Row& row : rows) {
        std::string lead = "  " + row.term;
        // The term is padded to the column: "--screenshot FILE.png" with its indent takes 23
        // characters and gets 2 spaces.
        lead += lead.size() + 1 < kTermWidth ? std::string(kTermWidth - lead.size(), ' ') : "\n";
        const auto lines = wrap(row.text, kHelpWidth - kTermWidth);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Only the first line carries the term; the others are indented by the same width, so
            // the text stands as one block.
            out << (i == 0 ? lead : std::string(kTermWidth, ' ')) << lines[i] << '\n';
        }
        if (lead.back() == '\n' && lines.empty()) out << '\n';
    }
}

// Text as troff reads it: backslashes and minus signs escaped, no line starting with a dot.
std::string troff(const std::string& text) {
    std::string out;
    // Each character is looked at once, so the backslashes put in are not escaped again: "--mute"
    // comes out with a backslash before each dash.
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A dot or an apostrophe at the start of a line would be read as a request. The zero-width
    // mark put before it prints nothing. Only the start of the text is checked, so the text must
    // be a single line.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

// Each row is a tagged paragraph: .TP takes the next line, the bold term, as its tag and the line
// after it as the body. Term and text must therefore each stay on one line.
void manRows(std::ostream& out, const char* section, const std::vector<Row>& rows) {
    out << ".SH " << section << '\n';
    for (const Row& row : rows)
        out << ".TP\n.B " << troff(row.term) << '\n' << troff(row.text) << '\n';
}

void manOptions(std::ostream& out, const char* heading, Front front) {
    // Without a heading the options follow directly on the section's own title, as those for both
    // front ends do.
    if (heading) out << ".SS " << heading << '\n';
    for (const OptionEntry& entry : optionTable()) {
        if (entry.front != front) continue;
        // The name is set in bold and the value in italics on the same tag line, so the two are
        // written apart and not through optionTerm().
        out << ".TP\n\\fB" << troff(entry.name) << "\\fR";
        if (entry.value) out << " \\fI" << troff(entry.value) << "\\fR";
        out << '\n' << troff(entry.text) << '\n';
    }
}

}  // namespace

// Cuts "--script=run.txt" into the name, left in the argument, and the value returned. Only the
// first equals sign counts, so a value may hold others. "--script=" returns an empty value, which
// differs from none: the parser then does not take the next argument.
std::optional<std::string> splitInlineValue(std::string& argument) {
    const auto equals = argument.find('=');
    if (!argument.starts_with("--") || equals == std::string::npos) return std::nullopt;
    std::string value = argument.substr(equals + 1);
    argument.resize(equals);
    return value;
}

// Each argument is split, looked up, given its value and stored, and the first error ends the
// parse with the options read so far. Rules that involve several options come after the loop, when
// the order in which they were given no longer matters.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    std::vector<const OptionEntry*> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A copy, since the split shortens it; the error for an unknown option shows the argument
        // as it was typed.
        std::string name = arguments[i];
        std::optional<std::string> value = splitInlineValue(name);
        const OptionEntry* option = findOption(name == "-h" ? "--help" : name);
        // A switch with an inline value, such as "--mute=1", is refused as if the whole were an
        // unknown name.
        if (!option || (option->value == nullptr && value)) {
            parsed.error = "unknown option '" + arguments[i] + "'";
            return parsed;
        }
        if (option->value && !value) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            // The next argument is taken as the value even if it starts with dashes, and the step
            // forward keeps it from being read as an option. An option given twice keeps its last
            // value.
            value = arguments[++i];
        }
        parsed.error = option->set(o, value.value_or(""));
        if (!parsed.error.empty()) return parsed;
        given.push_back(option);
    }
    // Help and the man page can be asked for without a script or a fitting front end, but a bad
    // option anywhere on the line has already been reported.
    if (o.help || o.manPage) return parsed;
    // Without a window a script is the source of the keys, so an empty file name counts as none.
    if (o.headless && o.script.empty()) {
        parsed.error = "--headless needs --script FILE";
        return parsed;
    }
    parsed.error = frontEndMismatch(given, o.headless);
    return parsed;
}

// Only the usage lines are laid out by hand; the rest comes from the same tables and texts as
// manPageText(), wrapped to the help's width.
std::string usageText() {
    std::ostringstream out;
    out << "Usage: velmorantix [options]\n"
           "       velmorantix --headless --script FILE [options]\n"
           "       velmorantix simulate [options]   (the payout-ratio table; see simulate "
           "--help)\n"
           "       velmorantix estimate [options]   (the setting from observed play; see "
           "estimate --help)\n\n"
        << "VELMORANTIX, " << kSummary << ".\n\n";
    helpParagraph(out, kDescription);
    helpRows(out, "Options", optionRows(Front::both));
    helpRows(out, "Window options", optionRows(Front::window));
    helpRows(out, "Headless options", optionRows(Front::headless));
    helpRows(out, "Keys while playing", gameKeys());
    out << kKeysNote << '\n';
    helpRows(out, "Window keys", windowKeys());
    helpRows(out, "Exit status", exitStatuses());
    return out.str();
}

// Text shared with the help goes through troff(), while the pieces written here as markup carry
// their escapes already and must not pass through it, or their backslashes would be printed.
std::string manPageText() {
    std::ostringstream out;
    out << ".TH VELMORANTIX 6 \"\" \"velmorantix\" \"Games\"\n"
        << ".SH NAME\nvelmorantix \\- " << troff(kSummary) << '\n'
        << ".SH SYNOPSIS\n.B velmorantix\n[\\fIoptions\\fR]\n.br\n"
        << ".B velmorantix \\-\\-headless \\-\\-script\n\\fIFILE\\fR [\\fIoptions\\fR]\n.br\n"
        << ".B velmorantix simulate\n[\\fIoptions\\fR] (the payout-ratio table: velmorantix "
           "simulate \\-\\-help)\n.br\n"
        << ".B velmorantix estimate\n[\\fIoptions\\fR] (the setting from observed play: "
           "velmorantix estimate \\-\\-help)\n"
        << ".SH DESCRIPTION\n"
        << troff(kDescription) << '\n'
        << ".SH OPTIONS\n";
    manOptions(out, nullptr, Front::both);
    manOptions(out, "Window options", Front::window);
    manOptions(out, "Headless options", Front::headless);
    manRows(out, "KEYS", gameKeys());
    // .PP ends the indented list of keys, so that the note stands as a paragraph of its own.
    out << ".PP\n" << troff(kKeysNote) << '\n';
    manRows(out, "WINDOW KEYS", windowKeys());
    // The files are listed by hand, so a change to their names or folder has to be made here and
    // in the text of --data-dir.
    out << ".SH FILES\n.TP\n.B VELCOIN.DAT\n"
        << troff("the saved record: medals, bonus counts, reel weight and demonstration switch")
        << "\n.TP\n.B VELMO1.DAT\n"
        << troff("the bonus log, emptied at every start") << '\n'
        << ".PP\n"
        << troff(
               "Both live in the data folder, $XDG_DATA_HOME/velmorantix "
               "(~/.local/share/velmorantix by default) or the folder given by --data-dir; "
               "the window's screenshots go there too.")
        << '\n';
    manRows(out, "EXIT STATUS", exitStatuses());
    return out.str();
}

}  // namespace velmo
