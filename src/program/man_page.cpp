// The man page is put together here, above the commands, since it holds every command's section
// between the game's own parts.
#include "program/man_page.h"

#include "commands/estimate_command.h"
#include "commands/graph_command.h"
#include "commands/simulate_command.h"
#include "session/command_line.h"

namespace velmo {

std::string manPageText() {
    return manPageOpening() + simulateManSection() + graphManSection() + estimateManSection() +
           manPageClosing();
}

}  // namespace velmo
