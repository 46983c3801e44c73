// The columns are tables of a name and a getter, so the header row, the rows, the JSON lines
// and the Python module's arrays all come from one list.
#include "sim/day_rows.h"

namespace velmo::sim {
namespace {

const char* const kDayWords[] = {"type", "setting", "player"};
// Bonus rows lead with the machine's number where day rows have the player, so a bonus can be
// matched to its machine's day.
const char* const kBonusLead[] = {"type", "setting", "machine"};

void appendNumber(std::string& out, long long value) {
    out += std::to_string(value);
}

// `"name":` in a JSON line, or nothing in a CSV row; the separator before every field but the
// first.
void appendField(std::string& out, RowForm form, const char* name, bool first) {
    // The separator goes before a field rather than after it, so no row ends in a stray comma;
    // exactly one field per row, the first, passes true.
    if (!first) out += ',';
    if (form == RowForm::jsonLines) {
        out += '"';
        out += name;
        out += "\":";
    }
}

// The word is written as it is, with nothing escaped, so it must hold no quote, backslash, comma
// or line break.
void appendWord(std::string& out, RowForm form, const char* word) {
    if (form == RowForm::jsonLines) out += '"';
    out += word;
    if (form == RowForm::jsonLines) out += '"';
}

// JSON lines carry the names in every row and get no header. For CSV, the tail names the columns
// that are not numbers and brings its own leading comma, or is empty. Taking the lead as an array
// of exactly 3 lets the compiler reject a list of another length.
template <typename Row>
std::string header(RowForm form, const char* const (&lead)[3],
                   const std::vector<NumberColumn<Row>>& columns, const char* tail) {
    if (form == RowForm::jsonLines) return "";
    std::string out = std::string(lead[0]) + "," + lead[1] + "," + lead[2];
    for (const NumberColumn<Row>& column : columns) out += std::string(",") + column.name;
    return out + tail + "\n";
}

}  // namespace

// The match is on the exact ending in lower case; any other path, one without an extension
// included, gives CSV.
RowForm rowFormOf(const std::string& path) {
    return path.ends_with(".jsonl") ? RowForm::jsonLines : RowForm::csv;
}

const std::vector<NumberColumn<MachineDay>>& dayNumberColumns() {
    using D = MachineDay;
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid. The order of the entries is the order of the columns, and header and rows both
    // follow it, so a new entry appears in both.
    static const std::vector<NumberColumn<D>> columns = {
        {"machine", [](const D& d) { return d.machine; }},
        {"second", [](const D& d) { return static_cast<long long>(d.second); }},
        {"games", [](const D& d) { return d.stats.games; }},
        {"big", [](const D& d) { return d.stats.bigBonuses; }},
        {"regular", [](const D& d) { return d.stats.regularBonuses; }},
        {"bell_x3", [](const D& d) { return d.stats.smallWins[kThrees]; }},
        {"plum_x3", [](const D& d) { return d.stats.smallWins[kFours]; }},
        {"watermelon_x3", [](const D& d) { return d.stats.smallWins[kFives]; }},
        {"orange_x3", [](const D& d) { return d.stats.smallWins[kSixes]; }},
        {"cherry_x2", [](const D& d) { return d.stats.smallWins[kSevenPair]; }},
        {"cherry", [](const D& d) { return d.stats.smallWins[kSeven]; }},
        {"end_medals", [](const D& d) { return d.stats.net(); }},
        {"lowest_medals", [](const D& d) { return d.lowest; }},
        {"highest_medals", [](const D& d) { return d.highest; }},
        {"longest_gap", [](const D& d) { return d.stats.longestWithoutBonus; }},
    };
    return columns;
}

const std::vector<NumberColumn<BonusGame>>& bonusNumberColumns() {
    using B = BonusGame;
    static const std::vector<NumberColumn<B>> columns = {
        {"game", [](const B& b) { return b.game; }},
        {"gap", [](const B& b) { return b.gap; }},
    };
    return columns;
}

std::string daysHeader(RowForm form) {
    return header(form, kDayWords, dayNumberColumns(), "");
}

// This gives "type,setting,machine,game,gap,kind,streak". The last two are a word and a flag, so
// they are not in the number table, and appendBonusRows writes them by hand in this order.
std::string bonusesHeader(RowForm form) {
    return header(form, kBonusLead, bonusNumberColumns(), ",kind,streak");
}

void appendDayRow(std::string& out, const MachineDay& day, RowForm form) {
    if (form == RowForm::jsonLines) out += '{';
    // The three lead fields are written by hand and must keep the order of kDayWords, or CSV
    // values fall under the wrong names.
    appendField(out, form, "type", true);
    appendNumber(out, day.machineType);
    appendField(out, form, "setting", false);
    appendNumber(out, day.setting);
    appendField(out, form, "player", false);
    appendWord(out, form, playerName(day.player));
    for (const NumberColumn<MachineDay>& column : dayNumberColumns()) {
        appendField(out, form, column.name, false);
        appendNumber(out, column.value(day));
    }
    out += form == RowForm::jsonLines ? "}\n" : "\n";
}

// Appends one row for each bonus of the day, and nothing for a day without one. The type, setting
// and machine are repeated in each, so every row can be read alone.
void appendBonusRows(std::string& out, const MachineDay& day, RowForm form) {
    const bool json = form == RowForm::jsonLines;
    for (const BonusGame& bonus : day.bonuses) {
        if (json) out += '{';
        appendField(out, form, "type", true);
        appendNumber(out, day.machineType);
        appendField(out, form, "setting", false);
        appendNumber(out, day.setting);
        appendField(out, form, "machine", false);
        appendNumber(out, day.machine);
        for (const NumberColumn<BonusGame>& column : bonusNumberColumns()) {
            appendField(out, form, column.name, false);
            appendNumber(out, column.value(bonus));
        }
        appendField(out, form, "kind", false);
        appendWord(out, form, bonus.big ? "big" : "regular");
        appendField(out, form, "streak", false);
        // JSON has its own unquoted true and false, while CSV gets 1 or 0, which can be summed as
        // a number.
        out += json ? (bonus.streak ? "true" : "false") : (bonus.streak ? "1" : "0");
        out += json ? "}\n" : "\n";
    }
}

}  // namespace velmo::sim
