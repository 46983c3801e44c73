// The keyboard buffer: front ends put keys in, the game takes them out one at a time.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace velmo {

// Keys that type no printable character, as the buffer holds them.
inline constexpr const char* kEnterKey = "\r";
inline constexpr const char* kBackspaceKey = "\b";

class KeyboardBuffer {
public:
    // The machine's keyboard buffer held 16 keys; a key typed while it is full is lost, so keys
    // typed far ahead cannot pile up and delay the ones that follow.
    static constexpr std::size_t kCapacity = 16;

    // Called from any thread. False, and the key dropped, when the buffer is full.
    bool push(std::string key);
    bool empty() const;

    // Never waits: the next key, or "" when none is waiting.
    std::string readKey();

    // For line input: the next key, waiting for one. While the buffer is empty the starved
    // handler is asked to bring keys (a script types its next line, a window waits for events);
    // nothing is returned when it says no key will come.
    std::optional<std::string> waitKey();
    void setStarvedHandler(std::function<bool()> handler) { starved_ = std::move(handler); }

private:
    std::optional<std::string> popKey();

    mutable std::mutex mutex_;
    std::deque<std::string> keys_;
    std::function<bool()> starved_;
};

}  // namespace velmo
