// Game controllers through SDL's GameController API: opened when plugged in (and those present
// at the start), closed when pulled out, their buttons read through the key bindings. The quit
// button asks first: only a second press within kQuitConfirmTime saves and quits.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "platform/program_clock.h"
#include "window/key_bindings.h"

namespace velmo {

struct PadPress {
    BoundAction action;
    // The quit was pressed once: the window asks the player to press it again.
    bool quitAsked = false;
};

class GamePads {
public:
    static constexpr Nanoseconds kQuitConfirmTime = 3'000'000'000;

    explicit GamePads(const KeyBindings& bindings) : bindings_(bindings) {}
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // A controller event (added, removed, button down): what it asks for, if anything. `now` is
    // real time, for the quit's second press.
    std::optional<PadPress> handle(const SDL_Event& event, Nanoseconds now);

    int connected() const { return static_cast<int>(open_.size()); }

private:
    PadPress press(SDL_GameControllerButton button, Nanoseconds now);

    const KeyBindings& bindings_;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::optional<Nanoseconds> quitAskedAt_;
};

}  // namespace velmo
