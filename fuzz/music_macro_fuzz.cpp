// Fuzzes the music-macro language: the input is a run of texts, one a line, played one after
// another on a headless player as the game plays its cues. Each text is accepted or refused with
// ERR=5; the settings stay in their ranges, every queued entry is a real tone or rest, the queue
// never holds more than it can, and the bell after the music rings and ends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "host_output/headless_music.h"
#include "platform/music_macro.h"
#include "platform/music_player.h"
#include "platform/program_clock.h"

namespace velmo {
namespace {

void checkSettings(const MusicSettings& s) {
    check(s.tempo >= 32 && s.tempo <= 255, "the tempo stays within 32..255");
    check(s.length >= 1 && s.length <= 64, "the length stays within 1..64");
    check(s.octave >= 0 && s.octave <= 6, "the octave stays within 0..6");
}

void checkEntry(const MusicEntry& entry) {
    check(entry.ticks >= 1, "an entry lasts at least one tick");
    check(entry.frequency == 0 ||
              (entry.frequency >= toneFrequency(0, 0) && entry.frequency <= toneFrequency(6, 11)),
          "a tone lies between the lowest C and the highest B");
}

// The reader on its own, from the first settings.
void readAlone(std::string_view text) {
    MusicSettings settings;
    try {
        readMusicText(text, settings, checkEntry);
    } catch (const Fault& fault) {
        checkFault(fault, {FaultCode::ArgumentOutOfRange});
    }
    checkSettings(settings);
}

void playAll(std::string_view texts) {
    ProgramClock clock;
    HeadlessMusic music(clock);
    MusicPlayer& player = music.player();
    while (!texts.empty()) {
        const std::size_t end = texts.find('\n');
        const std::string_view text = texts.substr(0, end);
        texts = end == std::string_view::npos ? std::string_view() : texts.substr(end + 1);
        readAlone(text);
        try {
            player.playMusic(text);
        } catch (const Fault& fault) {
            checkFault(fault, {FaultCode::ArgumentOutOfRange});
        }
        checkSettings(player.settings());
        check(player.waitingEntries().size() <= MusicPlayer::kQueueCapacity,
              "the queue holds at most its 38 entries");
        for (const MusicEntry& entry : player.waitingEntries()) checkEntry(entry);
    }
    player.ringBell();
    // Entries a refused text queued, and rests alone, wait for the next text that starts the
    // player.
    check(!player.running() && player.ticksLeft() == 0, "the bell rings and ends");
}

}  // namespace
}  // namespace velmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmo::playAll(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
