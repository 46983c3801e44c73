// The graph command: one trace in, one picture out.
#include "commands/graph_command.h"

#include <sstream>

#include "graphs/graph_file.h"
#include "graphs/slump_graph.h"
#include "platform/bounded_input.h"
#include "platform/shown_text.h"
#include "session/option_table.h"

namespace velmo {
namespace {

// Reads one trace file and writes it as a slump graph in the format that the output's ending
// names. The arguments are parsed and checked in full first, then the trace is loaded through a
// bounded input, and only then is the picture written. One option table and one description serve
// the parser, the help text and the man page. Problems travel as strings, where an empty one means
// success, and runGraphCommand turns any other into a message and exit status 2.
constexpr std::size_t kTraceLineBytes = 4096;

struct GraphArguments {
    bool help = false;
    std::string output;
};

// The table is built on the first call and kept for the whole run, so references and pointers to
// its entries stay valid.
const OptionTable<GraphArguments>& optionTable() {
    // -o and --output share the one setter, and its messages name the short form.
    auto output = [](GraphArguments& a, const std::string&, const std::string& v) {
        // A setter returns the message for a bad value, or an empty string once the value is
        // stored.
        if (v.empty()) return std::string("-o wants a file name");
        // The ending is tested while parsing, so a wrong one is reported before the trace is even
        // opened.
        if (!graphs::graphFormatOf(v))
            return "-o wants a file ending in .png, .svg or .pdf, not '" + shownText(v) + "'";
        a.output = v;
        return std::string();
    };
    static const OptionTable<GraphArguments> table = {
        {"-o", "FILE", Front::both, "the picture: PNG, SVG or PDF by its ending", output},
        {"--output", "FILE", Front::both, "the same as -o", output},
        {"--help", nullptr, Front::both, "show this text",
         [](GraphArguments& a, const std::string&, const std::string&) {
             a.help = true;
             return std::string();
         }},
    };
    return table;
}

const char* kDescription =
    "The slump graph of a day: the medals gained or lost over the games of a trace, with every "
    "big and regular bonus marked. The trace is the one --trace writes: a headless run's, the "
    "window's or one simulated machine's (velmorantix simulate ... --machines 1 --trace FILE).";

const std::vector<HelpRow>& exitStatuses() {
    static const std::vector<HelpRow> rows = {
        {"0", "the graph is written"},
        {"2",
         "bad arguments, a trace that cannot be read or is broken, or a picture that "
         "cannot be written"},
    };
    return rows;
}

// The options go through the table; the one operand (an argument that is not an option, nor an
// option's value, or any after "--") is the trace.
struct ParsedGraph {
    GraphArguments arguments;
    std::string trace;
    std::string error;
};

ParsedGraph parseGraphArguments(const std::vector<std::string>& arguments) {
    ParsedGraph parsed;
    std::vector<std::string> traces;
    // parseOptions wants a list for the options it met; nothing here reads it afterwards.
    std::vector<const OptionEntry<GraphArguments>*> given;
    parsed.error =
        parseOptions(optionTable(), arguments, parsed.arguments, given, "graph: ", &traces);
    // Help returns before the operand checks, so `graph --help` needs neither a trace nor -o. A
    // parse error still comes first.
    if (!parsed.error.empty() || parsed.arguments.help) return parsed;
    if (traces.size() > 1) {
        // traces[1] is the first operand too many, so that is the one named.
        parsed.error = "graph: one trace only, not also '" + shownText(traces[1]) + "'";
    } else if (traces.empty()) {
        parsed.error = "graph needs a trace file";
    } else if (parsed.arguments.output.empty()) {
        parsed.error = "graph needs -o FILE.png, .svg or .pdf";
    } else {
        parsed.trace = traces.front();
    }
    return parsed;
}

}  // namespace

std::optional<graphs::DayCourse> loadDayCourse(const std::string& path, std::string& error) {
    // A trace line is some two hundred bytes; a longer one is no trace's.
    BoundedInput input(path, {kTraceLineBytes, 0});
    if (!input.openError().empty()) {
        error = "cannot read the trace " + shownText(path) + ": " + input.openError();
        return std::nullopt;
    }
    graphs::ReadCourse read = graphs::readDayCourse(input.stream());
    // Asked before read.error: input that broke off can look like a malformed trace to the reader,
    // and the input's own failure is the real reason.
    if (!input.failure().empty()) {
        error = "cannot read the trace " + shownText(path) + ": " + input.failure();
        return std::nullopt;
    }
    if (!read.error.empty()) {
        error = shownText(path) + ", " + read.error;
        return std::nullopt;
    }
    // The course is a member of a local, which a plain return would copy, so it is moved
    // explicitly.
    return std::move(read.course);
}

std::string graphUsageText() {
    std::ostringstream out;
    out << "Usage: velmorantix graph TRACE.jsonl -o FILE.png|FILE.svg|FILE.pdf\n\n";
    helpParagraph(out, kDescription);
    helpRows(out, "Options", optionRows(optionTable(), Front::both));
    helpRows(out, "Exit status", exitStatuses());
    return out.str();
}

std::string graphManSection() {
    std::ostringstream out;
    // These pieces are already troff markup and are written as they are; only the plain
    // description goes through troff().
    out << ".SH GRAPH\n.B velmorantix graph\n\\fITRACE\\fR \\-o \\fIFILE\\fR\n.PP\n"
        << troff(kDescription) << '\n';
    manOptions(out, "Options of graph", optionTable(), Front::both);
    manSubsectionRows(out, "Exit status of graph", exitStatuses());
    return out.str();
}

int runGraphCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    const ParsedGraph parsed = parseGraphArguments(arguments);
    if (!parsed.error.empty()) {
        err << "velmorantix: " << parsed.error << "\nTry 'velmorantix graph --help'.\n";
        return 2;
    }
    if (parsed.arguments.help) {
        out << graphUsageText();
        return 0;
    }
    std::string error;
    const auto course = loadDayCourse(parsed.trace, error);
    if (!course) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    const std::string& output = parsed.arguments.output;
    // The string is used again for the writer's result, which is empty when the picture was
    // written.
    error = graphs::writeSlumpGraph(*course, output);
    if (!error.empty()) {
        err << "velmorantix: cannot write the graph " << output << ": " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace velmo
