// Option tables: each option's name, value, help text and what it stores, kept in one table from
// which the parser, the --help rows and the man page's entries are all made, so they cannot
// disagree. The main command and simulate each have one.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shown_text.h"

namespace velmo {

// Which front end an option is for; simulate's options are all `both`.
enum class Front { both, window, headless };

// Stores an option's value (a switch gets "") and gives an error message or "". It is handed the
// option's name as the table spells it, for its messages, so that each option is named once.
template <typename Options>
using OptionSetter =
    std::function<std::string(Options&, const std::string& name, const std::string& value)>;

template <typename Options>
struct OptionEntry {
    const char* name;
    const char* value;  // nullptr for a switch
    Front front;
    std::string text;
    OptionSetter<Options> set;
};

template <typename Options>
using OptionTable = std::vector<OptionEntry<Options>>;

// An argument "--name=value" split into its name (left in `argument`) and its value; nothing for
// an argument without one.
std::optional<std::string> splitInlineValue(std::string& argument);

// `text` as a whole number from low to high, nothing for anything else.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high);

// The error for a value the option does not take: "--games wants ..., not 'x'".
std::string badValue(const std::string& option, const std::string& wanted,
                     const std::string& value);

// A switch's setter: the option given sets the field.
template <typename Options>
OptionSetter<Options> switchedOn(bool Options::*field) {
    return [field](Options& o, const std::string&, const std::string&) {
        o.*field = true;
        return std::string();
    };
}

// A whole number from low to high into the field; anything else is refused in the words `wanted`.
template <typename Options, typename Field>
OptionSetter<Options> numberOption(Field Options::*field, long long low, long long high,
                                   const std::string& wanted) {
    return [=](Options& o, const std::string& name, const std::string& v) {
        const auto value = wholeNumber(v, low, high);
        if (!value) return badValue(name, wanted, v);
        o.*field = static_cast<Field>(*value);
        return std::string();
    };
}

// A term and its text, as help and the man page list options, keys and exit statuses.
struct HelpRow {
    std::string term;
    std::string text;
};

// `text` filled into lines of the help's width.
void helpParagraph(std::ostream& out, const std::string& text);
// A titled list of rows, each text beside its term.
void helpRows(std::ostream& out, const char* title, const std::vector<HelpRow>& rows);
// Text as troff reads it: backslashes and minus signs escaped, no line starting with a dot.
std::string troff(const std::string& text);
// A man page section of rows.
void manRows(std::ostream& out, const char* section, const std::vector<HelpRow>& rows);
// The same under a subsection, as each command's exit statuses are.
void manSubsectionRows(std::ostream& out, const char* subsection, const std::vector<HelpRow>& rows);

// The entry the typed name means: the table's own spelling, -h and -V for --help and --version,
// or an unambiguous start of one long option ("--vers"). `error` gets the message for a start
// that several options share.
template <typename Options>
const OptionEntry<Options>* findOption(const OptionTable<Options>& table, const std::string& typed,
                                       std::string& error) {
    const std::string name = typed == "-h" ? "--help" : typed == "-V" ? "--version" : typed;
    for (const auto& entry : table)
        if (name == entry.name) return &entry;
    if (!name.starts_with("--") || name.size() < 3) return nullptr;
    std::vector<const OptionEntry<Options>*> matches;
    for (const auto& entry : table)
        if (std::string_view(entry.name).starts_with(name)) matches.push_back(&entry);
    if (matches.size() == 1) return matches.front();
    if (matches.size() > 1) {
        error = "option '" + shownText(name) + "' is ambiguous; possibilities:";
        for (const auto* match : matches) error += std::string(" '") + match->name + "'";
    }
    return nullptr;
}

// An argument that is an option's name: one starting with '-', other than "-" alone (which names
// the standard input or output, as an operand).
inline bool looksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

// Walks the arguments through the table: each option found, its value taken (after '=' or as the
// next argument) and stored. `given` gets the options in order. The arguments that are not
// options, and all after "--", go to `operands`; without it the command takes none and such an
// argument is an error. Gives an error message or "".
template <typename Options>
[[nodiscard]] std::string parseOptions(const OptionTable<Options>& table,
                         const std::vector<std::string>& arguments, Options& options,
                         std::vector<const OptionEntry<Options>*>& given,
                         const std::string& errorPrefix = "",
                         std::vector<std::string>* operands = nullptr) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        if (!optionsEnded && name == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !looksLikeOption(name)) {
            if (!operands) return errorPrefix + "unexpected argument '" + shownText(name) + "'";
            operands->push_back(name);
            continue;
        }
        std::optional<std::string> value = splitInlineValue(name);
        std::string ambiguity;
        const OptionEntry<Options>* option = findOption(table, name, ambiguity);
        if (!ambiguity.empty()) return errorPrefix + ambiguity;
        if (!option || (option->value == nullptr && value))
            return errorPrefix + "unknown option '" + shownText(arguments[i]) + "'";
        if (option->value && !value) {
            if (i + 1 >= arguments.size()) return std::string(option->name) + " needs a value";
            value = arguments[++i];
        }
        std::string error = option->set(options, option->name, value.value_or(""));
        if (!error.empty()) return error;
        given.push_back(option);
    }
    return "";
}

template <typename Options>
std::vector<HelpRow> optionRows(const OptionTable<Options>& table, Front front) {
    std::vector<HelpRow> rows;
    for (const auto& entry : table) {
        if (entry.front != front) continue;
        rows.push_back(
            {entry.value ? std::string(entry.name) + " " + entry.value : entry.name, entry.text});
    }
    return rows;
}

// The table's options for `front` as man page entries, under the subsection `heading` if any.
template <typename Options>
void manOptions(std::ostream& out, const char* heading, const OptionTable<Options>& table,
                Front front) {
    if (heading) out << ".SS " << heading << '\n';
    for (const auto& entry : table) {
        if (entry.front != front) continue;
        out << ".TP\n\\fB" << troff(entry.name) << "\\fR";
        if (entry.value) out << " \\fI" << troff(entry.value) << "\\fR";
        out << '\n' << troff(entry.text) << '\n';
    }
}

}  // namespace velmo
