// The man page is put together here, above the commands, since it holds every command's section
// between the game's own parts.
#include "program/man_page.h"

#include "commands/estimate_command.h"
#if VELMO_HAVE_GRAPHS
#include "commands/graph_command.h"
#endif
#include "commands/simulate_command.h"
#include "session/command_line.h"
#include "session/option_table.h"

namespace velmo {
namespace {

// Where the game in a window comes from, for whoever looks for it among the installed files.
std::string windowProgramNote() {
    return ".SH NOTES\n" +
           troff(
               "A game in a window is played by velmorantix-window, which velmorantix starts "
               "in its own place with the same arguments: it is looked for beside velmorantix, "
               "then in " VELMO_WINDOW_FROM_PROGRAM
               " from velmorantix's folder (the libexec folder of an install). The commands "
               "without a window, --headless among them, do not load SDL2.") +
           "\n";
}

}  // namespace

std::string manPageText() {
    std::string graph;
#if VELMO_HAVE_GRAPHS
    graph = graphManSection();
#endif
    return manPageOpening() + simulateManSection() + graph + estimateManSection() +
           manPageClosing() + windowProgramNote();
}

}  // namespace velmo
