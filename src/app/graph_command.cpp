// The graph command: one trace in, one picture out.
#include "app/graph_command.h"

#include <filesystem>
#include <fstream>

#include "app/option_table.h"
#include "graphs/graph_file.h"
#include "graphs/slump_graph.h"

namespace velmo {
namespace {

// Turns one trace file into a slump graph picture. runGraphCommand parses the arguments, loads the
// trace into a day course and hands that to the graph writer, stopping at the first step that
// fails. Errors travel between the steps as text in which an empty string means success;
// runGraphCommand alone prints them and turns them into the exit status.
struct GraphArguments {
    bool help = false;
    std::string trace;
    std::string output;
    std::string error;
};

GraphArguments parseGraphArguments(const std::vector<std::string>& arguments) {
    GraphArguments parsed;
    // The loop ends at the first error, so a later argument cannot replace its message.
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value = splitInlineValue(name);
        // A help option with an inline value is not taken as help; it falls through to the
        // unknown-option error.
        if ((name == "--help" || name == "-h") && !value) {
            parsed.help = true;
        } else if (name == "-o" || name == "--output") {
            // The next argument is taken whatever it looks like: in '-o --help' the file name is
            // '--help'. The ++i keeps the loop from reading it a second time.
            if (!value && i + 1 < arguments.size()) value = arguments[++i];
            if (!value || value->empty())
                parsed.error = name + " wants a file name";
            else
                parsed.output = *value;
        } else if (!name.empty() && name[0] == '-' && name != "-") {
            parsed.error = "graph: unknown option '" + arguments[i] + "'";
        } else if (parsed.trace.empty()) {
            // A lone '-' also lands here and is kept as a file name. An empty argument leaves the
            // trace empty, so it ends in the "needs a trace file" error.
            parsed.trace = arguments[i];
        } else {
            parsed.error = "graph: one trace only, not also '" + arguments[i] + "'";
        }
    }
    // Help needs neither trace nor output, but a bad option beside it is still an error.
    if (parsed.error.empty() && !parsed.help) {
        if (parsed.trace.empty())
            parsed.error = "graph needs a trace file";
        else if (parsed.output.empty())
            parsed.error = "graph needs -o FILE.png, .svg or .pdf";
        else if (!graphs::graphFormatOf(parsed.output))
            parsed.error =
                "-o wants a file ending in .png, .svg or .pdf, not '" + parsed.output + "'";
    }
    return parsed;
}

}  // namespace

std::optional<graphs::DayCourse> loadDayCourse(const std::string& path, std::string& error) {
    std::error_code ignored;
    // Opening a folder as a stream can succeed on some platforms and fail only at the first read,
    // so it is ruled out first. With the error code passed, a missing path gives false instead of
    // throwing and is reported by the open below.
    if (std::filesystem::is_directory(path, ignored)) {
        error = "cannot read the trace " + path + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the trace " + path;
        return std::nullopt;
    }
    graphs::ReadCourse read = graphs::readDayCourse(in);
    if (!read.error.empty()) {
        error = path + ", " + read.error;
        return std::nullopt;
    }
    // The course is a member of a local, which a plain return would copy, so it is moved
    // explicitly.
    return std::move(read.course);
}

std::string graphUsageText() {
    return R"(Usage: velmorantix graph TRACE.jsonl -o FILE.png|FILE.svg|FILE.pdf

The slump graph of a day: the medals gained or lost over the games of a trace, with every big
and regular bonus marked. The trace is the one --trace writes: a headless run's, the window's
or one simulated machine's (velmorantix simulate ... --machines 1 --trace FILE).

Options:
  -o, --output FILE  the picture: PNG, SVG or PDF by its ending
  --help             show this text

Exit status: 0 written; 2 bad arguments, a trace that cannot be read, or a file that cannot be
written.
)";
}

int runGraphCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    const GraphArguments parsed = parseGraphArguments(arguments);
    if (!parsed.error.empty()) {
        err << "velmorantix: " << parsed.error << "\nTry 'velmorantix graph --help'.\n";
        return 2;
    }
    if (parsed.help) {
        out << graphUsageText();
        return 0;
    }
    std::string error;
    const auto course = loadDayCourse(parsed.trace, error);
    if (!course) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    error = graphs::writeSlumpGraph(*course, parsed.output);
    if (!error.empty()) {
        err << "velmorantix: cannot write the graph " << parsed.output << ": " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace velmo
