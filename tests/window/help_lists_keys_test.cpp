// The program's --help names every key the window answers to by default, so a new window action
// cannot be added without the player being told which key does it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "realtime/player_actions.h"
#include "session/command_line.h"
#include "window/key_bindings.h"

namespace velmo {
namespace {

// The key names in the first column of the help's "Window keys:" rows ("F11, Alt+Enter").
std::set<std::string> keysNamedInTheHelp() {
    const std::string help = usageText();
    const std::size_t start = help.find("Window keys:");
    std::istringstream rows(help.substr(start, help.find("\n\n", start) - start));
    std::set<std::string> named;
    std::string row;
    while (std::getline(rows, row)) {
        if (row.rfind("  ", 0) != 0 || row.size() < 3 || row[2] == ' ') continue;
        std::string column = row.substr(2, row.find("  ", 2) - 2);
        for (std::size_t comma; (comma = column.find(", ")) != std::string::npos;) {
            named.insert(column.substr(0, comma));
            column.erase(0, comma + 2);
        }
        named.insert(column);
    }
    return named;
}

TEST(HelpListsKeys, EveryDefaultWindowKeyIsNamedInTheHelp) {
    const std::set<std::string> named = keysNamedInTheHelp();
    ASSERT_FALSE(named.empty());
    const KeyBindings bindings;
    for (WindowAction action :
         {WindowAction::fullscreen, WindowAction::screenshot, WindowAction::sound,
          WindowAction::help, WindowAction::pause, WindowAction::volumeDown, WindowAction::volumeUp,
          WindowAction::language}) {
        std::istringstream names(bindings.keyNames(bound::window(action)));
        std::string name;
        int keys = 0;
        while (names >> name) {
            ++keys;
            EXPECT_TRUE(named.count(name)) << name << " is missing from --help's window keys";
        }
        EXPECT_GT(keys, 0) << "a window action with no default key";
    }
}

}  // namespace
}  // namespace velmo
