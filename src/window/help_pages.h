// The help the window shows on F1: the keys as bound, the game controller's buttons, and every
// message the game can show with its English.
#pragma once

#include <vector>

#include "window/key_bindings.h"
#include "window/overlay.h"

namespace velmo {

std::vector<OverlayPage> helpPages(const KeyBindings& bindings);

}  // namespace velmo
