// The key channel. The count of keys pushed, rather than the buffer itself, tells the prompt
// that something came, so a key pushed just before it starts waiting is not missed.
#include "window/key_channel.h"

namespace velmo {

void KeyChannel::push(std::string key) {
    {
        std::lock_guard lock(mutex_);
        keys_.push(std::move(key));
        ++pushed_;
    }
    pushedOrClosed_.notify_all();
}

void KeyChannel::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    pushedOrClosed_.notify_all();
}

bool KeyChannel::waitForKey() {
    std::unique_lock lock(mutex_);
    pushedOrClosed_.wait(lock, [this] { return closed_ || pushed_ != seen_; });
    seen_ = pushed_;
    return !closed_;
}

}  // namespace velmo
