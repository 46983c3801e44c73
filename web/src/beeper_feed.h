// The beeper heard in the page: the ticks the music player sounded on the program clock, as the
// headless recording takes them, made into samples by the window's voice and handed to the
// page's audio as they come.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host_output/beeper_recording.h"
#include "realtime/beeper_voice.h"

namespace velmo {

class BeeperFeed {
public:
    explicit BeeperFeed(int volume) : volume_(volume) {}

    // Where the player's ticks are recorded.
    BeeperRecording& recording() { return recording_; }

    // Turns the ticks recorded since the last call into samples for the page. Before the page
    // has sound (rate 0) they are dropped, so the sound starts with the present.
    void deliver(int sampleRate, bool muted);

private:
    BeeperRecording recording_;
    int volume_;
    int rate_ = 0;
    std::unique_ptr<BeeperVoice> voice_;
    std::int64_t tick_ = 0;
    std::int64_t sample_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace velmo
