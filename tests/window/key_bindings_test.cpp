// The window's default bindings are the defaults the page's help names.
#include "window/key_bindings.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(KeyBindings, TheDefaultsAreTheKeysAndButtonsTheHelpNamesEverywhere) {
    const KeyBindings bindings;
    const DefaultActionKeys defaults;
    for (const ActionName& action : bindableActions()) {
        // The page's language is set by its address: F2 is the window's alone.
        if (action.action.window == WindowAction::language) {
            EXPECT_EQ(bindings.keyNames(action.action), "F2");
            EXPECT_EQ(defaults.keyNames(action.action), "");
            continue;
        }
        EXPECT_EQ(bindings.keyNames(action.action), defaults.keyNames(action.action))
            << action.name;
        EXPECT_EQ(bindings.buttonNames(action.action), defaults.buttonNames(action.action))
            << action.name;
    }
}

}  // namespace
}  // namespace velmo
