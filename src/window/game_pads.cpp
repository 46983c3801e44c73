// Opening, closing and reading game controllers.
#include "window/game_pads.h"

namespace velmo {

// Keeps the open controllers by instance id and turns button presses into bound actions, holding
// back a first quit press.
GamePads::~GamePads() {
    for (const auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

std::optional<PadPress> GamePads::handle(const SDL_Event& event, Nanoseconds now) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // On an added event `which` is a device index, but on a removed one it is the instance
            // id, so the map is keyed by the id asked of the opened controller.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto found = open_.find(event.cdevice.which); found != open_.end()) {
                SDL_GameControllerClose(found->second);
                open_.erase(found);
            }
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
            return press(static_cast<SDL_GameControllerButton>(event.cbutton.button), now);
        default:
            return std::nullopt;
    }
}

PadPress GamePads::press(SDL_GameControllerButton button, Nanoseconds now) {
    PadPress pressed{bindings_.forButton(button), false};
    // A press of another button withdraws the question, so the next quit press asks afresh.
    if (pressed.action.gameKey != "/") {
        quitAskedAt_.reset();
        return pressed;
    }
    // Asked at 10 s, a second press at 13 s still quits; one at 14 s only asks again, with the
    // time counted from there.
    if (quitAskedAt_ && now - *quitAskedAt_ <= kQuitConfirmTime) {
        quitAskedAt_.reset();
        return pressed;
    }
    quitAskedAt_ = now;
    return PadPress{{}, true};
}

}  // namespace velmo
