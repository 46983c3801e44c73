// The keyboard buffer.
#include "platform/keyboard.h"

namespace velmo {

bool KeyboardBuffer::push(std::string key) {
    std::lock_guard lock(mutex_);
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
    return true;
}

bool KeyboardBuffer::empty() const {
    std::lock_guard lock(mutex_);
    return keys_.empty();
}

std::optional<std::string> KeyboardBuffer::popKey() {
    std::lock_guard lock(mutex_);
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

std::string KeyboardBuffer::readKey() {
    // A key pushed as an empty string would look the same here as no key waiting.
    return popKey().value_or("");
}

std::optional<std::string> KeyboardBuffer::waitKey() {
    // popKey gives the lock back before the handler runs, so the handler may itself call push,
    // which takes the same non-recursive mutex.
    for (;;) {
        if (auto key = popKey()) return key;
        if (!starved_ || !starved_()) return std::nullopt;
    }
}

}  // namespace velmo
