// The help the window and the page show on F1: the keys as bound, the game controller's buttons,
// and every message the game can show with its English.
#pragma once

#include <string_view>
#include <vector>

#include "realtime/overlay.h"
#include "realtime/player_actions.h"

namespace velmo {

// `screenshots` says where a screenshot goes, after the action's description.
std::vector<OverlayPage> helpPages(const ActionKeys& keys,
                                   std::string_view screenshots = "data folder");

}  // namespace velmo
