// The man page is put together here, above the commands, since it holds every command's section
// between the game's own parts.
#include "program/man_page.h"

#include "commands/estimate_command.h"
#if VELMO_HAVE_GRAPHS
#include "commands/graph_command.h"
#endif
#include "commands/simulate_command.h"
#include "session/command_line.h"

namespace velmo {

std::string manPageText() {
    std::string graph;
#if VELMO_HAVE_GRAPHS
    graph = graphManSection();
#endif
    return manPageOpening() + simulateManSection() + graph + estimateManSection() +
           manPageClosing();
}

}  // namespace velmo
