// The window front end.
//
// Two threads. The game thread runs the machine (start-up and the main loop) exactly as a
// headless run does, on the same program clock and the same costs. The window thread, the
// program's first, owns everything of SDL's: it waits for events, turns keys into the game's
// keys, and composes and shows pictures of the screen. The two share only the keyboard buffer
// (through KeyChannel), the mailbox of screen pictures and the music player's queue.
//
// Pace. The program clock is held against real time by RealTimePacer: when the game has drawn
// ahead of real time, the game thread sleeps until real time catches up. So the reels turn at
// the 28 steps a second their drawing costs, and a payout lasts as long as its drawing does.
//
// Music and time. With an audio device, the audio callback ticks the music player on the
// device's sample clock, 600 ticks a second, and the game's foreground waits (a cue in the
// foreground, a full queue, the bell) block until those ticks have really been played. Such a
// wait moves the program clock on to real time afterwards, as a headless wait moves it on to
// the tick where the music lets the game go on; so program time keeps step with real time and
// the music with both. Without an audio device the player is ticked by the program clock as in
// a headless run, and those ticks are paced to real time like everything else: the same timing,
// silent. Waiting for keys at the menu costs no program time, in both front ends: afterwards
// the pacer takes the present program time as due now. That keeps a --clock run's seeds, and so
// its whole game, the same as a headless run of the same script.
//
// Frames. The game thread hands over a copy of the screen at every key read of the main loop,
// where the reel window has just been drawn whole, and, while it is busy elsewhere or waiting,
// at the display's rate; only a screen that has changed is copied. The window thread looks for
// a new picture every 5 ms and shows it, or the last one again when the blink phase turns on a
// screen with blinking text. The game thread never calls SDL.
//
// The end. The close button, SIGINT, SIGTERM and SIGHUP ask the main loop to stop as the key "/"
// does; at the menu they end the program before anything is loaded. After the quit key, the
// coin-out ending or a fault the last screen stays until a key is pressed or the window is
// closed; a script's keys for passes after the end press that key when their pass would come.
// Should the X server go away, the window thread asks the game to stop as SIGTERM does, waits
// for its save, writes out the trace and ends the program with exit status 1.
#include "window/window_run.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "app/machine_session.h"
#include "host_output/compositor.h"
#include "host_output/png_writer.h"
#include "host_output/system_font.h"
#include "platform/music_player.h"
#include "platform/screen_services.h"
#include "platform/time_costs.h"
#include "window/display_loss.h"
#include "window/frame_mailbox.h"
#include "window/frame_offers.h"
#include "window/key_channel.h"
#include "window/key_map.h"
#include "window/real_time.h"
#include "window/real_time_pacer.h"
#include "window/screenshot_file.h"
#include "window/sdl_display.h"
#include "window/window_music.h"

namespace velmo {
namespace {

constexpr const char* kTitle = "VELMORANTIX";
constexpr const char* kMutedTitle = "VELMORANTIX (sound off)";
// Blinking text is shown and hidden in turn, a little over one cycle a second.
constexpr Nanoseconds kBlinkHalfCycle = 450'000'000;
// How often the window thread looks for a stop requested by a signal.
constexpr int kSignalCheckMs = 100;
// How often the window thread looks for a new picture or the game's end while the game plays.
// The game thread makes no SDL call at all, not even to wake this one up: with X11, waking it
// would write to the X connection, and a broken connection must be met on the window thread,
// where it can be handled.
constexpr int kGameCheckMs = 5;
// A pass of the main loop with all reels turning, the pace of a script's keys after the end.
constexpr Nanoseconds kPassTime = 1'000'000'000 / 28;

// The run's life, as the window thread sees it: the game playing; a close asked for while the
// game finishes its pass (a payout under way is completed and saved); the game over and its last
// screen kept until a key, the window's close, or the time of a script's key after the end; done.
struct Playing {};
struct Closing {};
struct Holding {
    std::optional<Nanoseconds> until;
};
struct Done {};
using Life = std::variant<Playing, Closing, Holding, Done>;

class WindowRun {
public:
    WindowRun(const Options& options, std::ostream& err, const std::atomic<bool>* stopRequested,
              SdlDisplay& display, const SystemFont& font, ScriptPlayer script, FileServices& files,
              const std::filesystem::path& folder, std::ostream* trace)
        : err_(err),
          externalStop_(stopRequested),
          display_(display),
          font_(font),
          folder_(folder),
          started_(realTime_.now()),
          pacer_(clock_, realTime_),
          music_(clock_, options.volume, options.mute, err),
          mailbox_([] {}),
          session_(options, std::move(script), files, clock_, *music_.player, trace,
                   [this] { return (realTime_.now() - started_) / 1'000'000; }),
          offers_(session_.screen(), mailbox_, realTime_, display.frameInterval()),
          keys_(session_.keyboard()),
          frame_(kFramePixels, 0) {
        pacer_.setBeforeSleep([this] { offers_.duringWork(); });
        music_.wait.setChores([this] { offers_.duringWork(); }, [this] { pacer_.catchUp(); },
                              [this] { tickWithoutDevice(); });
        music_.wait.setStopRequest(&stop_);
        music_.wait.setStallHandler([this] { audioStalled(); });
        session_.setPassWatcher([this](long long) { offers_.passRead(); });
        session_.setKeyWait([this] { return waitForKeys(); });
        if (options.mute && music_.audio) display_.setTitle(kMutedTitle);
    }

    int run() {
        display_.show(frame_.data());
        SDL_StartTextInput();
        game_ = std::thread([this] { playGame(); });
        while (!std::holds_alternative<Done>(life_)) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, waitMs())) {
                handle(event);
                while (SDL_PollEvent(&event)) handle(event);
            }
            if (externalStop_ && externalStop_->load()) requestClose();
            if (gameFinished_.exchange(false)) gameEnded();
            if (mailbox_.take(picture_)) {
                havePicture_ = true;
                blinking_ = picture_.hasBlinking();
                dirty_ = true;
            }
            if (blinking_ && blinkVisible() != shownBlink_) dirty_ = true;
            if (holdIsOver()) life_ = Done{};
            if (dirty_ && !std::holds_alternative<Done>(life_)) draw();
        }
        if (game_.joinable()) game_.join();
        return end_ == SessionEnd::fault ? 1 : 0;
    }

    // Window thread, the display gone: the game is asked to stop, as by SIGTERM, and waited for
    // while it saves; what it did is told.
    SessionEnd endWithoutDisplay() {
        requestClose();
        if (game_.joinable()) game_.join();
        return end_;
    }

private:
    void playGame() {
        try {
            end_ = session_.run(&stop_, err_);
        } catch (const std::exception& error) {
            err_ << "velmorantix: " << error.what() << "\n";
            end_ = SessionEnd::fault;
        }
        offers_.beforeWaiting();
        gameFinished_.store(true);
    }

    // A line prompt found no key: show the screen and wait for the window's keys. The time
    // spent waiting is no program time.
    bool waitForKeys() {
        offers_.beforeWaiting();
        const bool keyCame = keys_.waitForKey();
        pacer_.rebase();
        return keyCame;
    }

    // The audio device has gone: a music tick passes on the program clock, paced as it goes.
    void tickWithoutDevice() {
        clock_.advanceTo(cost::musicTickStart(cost::musicTickAt(clock_.now()) + 1));
        music_.player->tick();
    }

    void handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            requestClose();
        } else if (event.type == SDL_WINDOWEVENT) {
            windowEvent(event.window.event);
        } else if (event.type == SDL_KEYDOWN) {
            keyDown(event.key.keysym);
        } else if (event.type == SDL_TEXTINPUT) {
            if (holding()) {
                life_ = Done{};
                return;
            }
            for (std::string& key : typedKeys(event.text.text)) keys_.push(std::move(key));
        } else if (event.type == SDL_AUDIODEVICEREMOVED) {
            audioDeviceRemoved(event.adevice);
        }
    }

    void windowEvent(Uint8 what) {
        switch (what) {
            case SDL_WINDOWEVENT_CLOSE:
                requestClose();
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                display_.invalidate();
                dirty_ = true;
                break;
            default:
                break;
        }
    }

    void keyDown(const SDL_Keysym& keysym) {
        const KeyDown key = readKeyDown(keysym);
        switch (key.windowKey) {
            case WindowKey::fullscreen:
                display_.toggleFullscreen();
                dirty_ = true;
                return;
            case WindowKey::screenshot:
                takeScreenshot();
                return;
            case WindowKey::mute:
                toggleMute();
                return;
            case WindowKey::none:
                break;
        }
        if (holding()) {
            if (!key.modifier) life_ = Done{};
        } else if (!key.gameKey.empty()) {
            keys_.push(key.gameKey);
        }
    }

    void audioDeviceRemoved(const SDL_AudioDeviceEvent& removed) {
        if (removed.iscapture || !music_.audio || removed.which != music_.audio->device()) return;
        err_ << "velmorantix: the audio device has gone; playing on without sound\n";
        music_.wait.deviceLost();
    }

    // Game thread: no tick came from the device for a while.
    void audioStalled() {
        err_ << "velmorantix: the audio device has stalled; playing on without sound\n";
        if (music_.audio) music_.audio->stopTicking();
    }

    void requestClose() {
        stop_.store(true);
        keys_.close();
        if (std::holds_alternative<Playing>(life_)) life_ = Closing{};
        if (holding()) life_ = Done{};
    }

    // The game thread has finished: leave at once, or keep the last screen for the player.
    void gameEnded() {
        game_.join();
        if (std::holds_alternative<Closing>(life_) || end_ == SessionEnd::noAnswer ||
            end_ == SessionEnd::passLimit) {
            life_ = Done{};
            return;
        }
        Holding hold;
        if (const auto pass = session_.nextScriptedPass()) {
            hold.until = timeAfter(realTime_.now(), *pass - session_.lastPass(), kPassTime);
        }
        life_ = hold;
    }

    bool holding() const { return std::holds_alternative<Holding>(life_); }

    // The hold's time, set by a script's key for a pass after the end, has come.
    bool holdIsOver() const {
        const auto* hold = std::get_if<Holding>(&life_);
        return hold && hold->until && realTime_.now() >= *hold->until;
    }

    bool blinkVisible() const { return (realTime_.now() - started_) / kBlinkHalfCycle % 2 == 0; }

    // Until the next thing the window thread must do by itself.
    int waitMs() const {
        const bool gameRuns =
            std::holds_alternative<Playing>(life_) || std::holds_alternative<Closing>(life_);
        Nanoseconds wait = (gameRuns ? kGameCheckMs : kSignalCheckMs) * 1'000'000LL;
        const Nanoseconds now = realTime_.now();
        if (blinking_) {
            wait = std::min(wait, kBlinkHalfCycle - (now - started_) % kBlinkHalfCycle);
        }
        if (const auto* hold = std::get_if<Holding>(&life_); hold && hold->until) {
            wait = std::min(wait, *hold->until - now);
        }
        return static_cast<int>(std::max<Nanoseconds>(wait / 1'000'000 + 1, 1));
    }

    void draw() {
        shownBlink_ = blinkVisible();
        if (havePicture_) composePicture(picture_, font_, shownBlink_, frame_.data());
        display_.show(frame_.data());
        dirty_ = false;
    }

    void takeScreenshot() {
        if (!havePicture_) return;
        std::vector<std::uint32_t> shot(kFramePixels);
        composePicture(picture_, font_, blinkVisible(), shot.data());
        const std::filesystem::path file = screenshotFile(folder_, std::time(nullptr));
        try {
            writePng(file, shot.data(), kFrameWidth, kFrameHeight);
            err_ << "velmorantix: screenshot saved as " << file.string() << "\n";
        } catch (const std::exception& error) {
            err_ << "velmorantix: " << error.what() << "\n";
        }
    }

    void toggleMute() {
        if (!music_.audio) return;
        music_.audio->setMuted(!music_.audio->muted());
        display_.setTitle(music_.audio->muted() ? kMutedTitle : kTitle);
    }

    std::ostream& err_;
    const std::atomic<bool>* externalStop_;
    SdlDisplay& display_;
    const SystemFont& font_;
    std::filesystem::path folder_;
    SteadyRealTime realTime_;
    Nanoseconds started_;
    ProgramClock clock_;
    RealTimePacer pacer_;
    WindowMusic music_;
    std::atomic<bool> gameFinished_{false};
    FrameMailbox mailbox_;
    MachineSession session_;
    FrameOffers offers_;
    KeyChannel keys_;
    std::atomic<bool> stop_{false};
    SessionEnd end_ = SessionEnd::fault;

    // The window thread's own.
    std::thread game_;
    ScreenPicture picture_;
    std::vector<std::uint32_t> frame_;
    bool havePicture_ = false;
    bool blinking_ = false;
    bool shownBlink_ = true;
    bool dirty_ = false;
    Life life_ = Playing{};
};

// SDL's video and events, started for the run's length.
class SdlVideo {
public:
    SdlVideo() {
        // A signal is the game's own stop request, not SDL's quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool started() const { return started_; }

private:
    bool started_;
};

}  // namespace

int runWindow(const Options& options, std::ostream& err, const std::atomic<bool>* stopRequested,
              const UserGlyphTable& glyphs) {
    RunInputs inputs;
    if (const std::string problem = prepareRun(options, glyphs, true, inputs); !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return 2;
    }

    SdlVideo video;
    std::unique_ptr<SdlDisplay> display;
    try {
        if (!video.started())
            throw DisplayError(std::string("cannot open the window: ") + SDL_GetError());
        display = std::make_unique<SdlDisplay>(
            kTitle, DisplaySettings{options.scale, options.aspect, options.fullscreen});
    } catch (const DisplayError& error) {
        err << "velmorantix: " << error.what()
            << "\nTry 'velmorantix --headless --script FILE' to play without a window.\n";
        return 2;
    }
    WindowRun run(options, err, stopRequested, *display, *inputs.font, std::move(inputs.script),
                  *inputs.files, inputs.folder,
                  options.trace.empty() ? nullptr : &inputs.trace.stream());
    // Xlib ends the program once this returns, so everything the program's end does is done
    // here: the save, the trace written out, the folder's lock and reserved file given back.
    setDisplayLossHandler([&] {
        const SessionEnd end = run.endWithoutDisplay();
        const bool saved = end == SessionEnd::quitKey || end == SessionEnd::coinOut;
        err << "velmorantix: the connection to the display was lost; "
            << (saved ? "the game was saved" : "nothing was saved") << "\n";
        if (const std::string problem = closeTrace(options, inputs.trace); !problem.empty())
            err << "velmorantix: " << problem << "\n";
        inputs.files.reset();
        err.flush();
        std::_Exit(1);
    });
    int status = run.run();
    setDisplayLossHandler(nullptr);
    if (const std::string problem = closeTrace(options, inputs.trace); !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        if (status == 0) status = 2;
    }
    return status;
}

}  // namespace velmo
