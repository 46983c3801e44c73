// Keys from the window thread to the game: put in the keyboard buffer, and a line prompt that is
// waiting for them woken up. Closing the window closes the channel, and the prompt gives up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/keyboard.h"

namespace velmo {

class KeyChannel {
public:
    explicit KeyChannel(KeyboardBuffer& keys) : keys_(keys) {}

    // Window thread.
    void push(std::string key);
    // No more keys will come.
    void close();

    // Game thread, when a prompt finds the buffer empty: waits until a key has been pushed since
    // the last return (at once if one has); false once the channel is closed.
    bool waitForKey();

private:
    KeyboardBuffer& keys_;
    std::mutex mutex_;
    std::condition_variable pushedOrClosed_;
    std::uint64_t pushed_ = 0;
    std::uint64_t seen_ = 0;
    bool closed_ = false;
};

}  // namespace velmo
