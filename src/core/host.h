// The platform services one machine runs on. The game reaches screen, keys, clock, files and
// music only through these; a simulated machine has none of them and skips every drawing.
#pragma once

namespace velmo {

class ScreenServices;
class MusicPlayer;
class KeyboardBuffer;
class FileServices;
class DayClock;
class ProgramClock;
class GameEvents;

struct Host {
    ScreenServices* screen = nullptr;
    MusicPlayer* music = nullptr;
    KeyboardBuffer* keyboard = nullptr;
    FileServices* files = nullptr;
    DayClock* dayClock = nullptr;
    ProgramClock* clock = nullptr;
    GameEvents* events = nullptr;
};

}  // namespace velmo
