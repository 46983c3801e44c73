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
// Music and time. The music player is ticked by the program clock as in a headless run, and its
// ticks are paced to real time like everything else, so the game's waits for the music (a cue
// in the foreground, a full queue, the bell) take the program time they take headless. The
// audio device plays the ticks a little behind, through the same voice as the headless WAV;
// without a device, or once it has gone, the timing is the same, silent. Waiting for keys at the
// menu costs no program time, in both front ends: afterwards the pacer takes the present program
// time as due now. That keeps a --clock run's seeds, and so its whole game, the same as a
// headless run of the same script.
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
// Should the X server go away, or the window be destroyed from outside, the window thread asks
// the game to stop as SIGTERM does, waits for its save, writes out the trace and ends the program
// with exit status 1. Besides, every game is saved once its payout has ended, so that an end
// nothing can catch (SIGKILL, a crash, the power) loses only the game in play.
//
// The player's layer. The window draws its help and notices over its copy of the picture
// (realtime/overlay.h), never on the game's screen. A pause closes a gate the game thread meets at
// its next step on the program clock and holds the audio device still; the time paused is then
// taken out of the pace. The settings come from the config file under the command line's
// options, and what the player changes while playing is written back at the end.
#include "window/window_run.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "host_output/compositor.h"
#include "host_output/system_font.h"
#include "platform/music_player.h"
#include "platform/screen_services.h"
#include "platform/time_costs.h"
#include "png/png_writer.h"
#include "realtime/frame_mailbox.h"
#include "realtime/frame_offers.h"
#include "realtime/help_pages.h"
#include "realtime/notices.h"
#include "realtime/overlay.h"
#include "realtime/real_time.h"
#include "realtime/real_time_pacer.h"
#include "session/machine_session.h"
#include "window/display_loss.h"
#include "window/game_pads.h"
#include "window/key_channel.h"
#include "window/key_map.h"
#include "window/locale_language.h"
#include "window/pause_gate.h"
#include "window/screenshot_file.h"
#include "window/sdl_display.h"
#include "window/video_driver.h"
#include "window/window_music.h"
#include "window/window_settings.h"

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
// A press of a volume key.
constexpr int kVolumeStep = 10;

// How long the notices stay: their usual time, or, with VELMO_HOLD_NOTICES set in the
// environment, until the next one. The window's tests set it, so that a picture they take of a
// notice does not depend on how soon they can take it.
Nanoseconds noticeTime() {
    const char* hold = std::getenv("VELMO_HOLD_NOTICES");
    return hold && *hold ? Overlay::kNoticeHeld : Overlay::kNoticeTime;
}

// "... the last part" of a long path, so that it fits on a notice's line.
std::string shortPath(const std::string& path) {
    constexpr std::size_t kMost = 70;
    return path.size() <= kMost ? path : "..." + path.substr(path.size() - (kMost - 3));
}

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
    WindowRun(const Options& options, const WindowSettings& settings, std::ostream& err,
              const std::atomic<bool>* stopRequested, SdlDisplay& display, const SystemFont& font,
              ScriptPlayer script, FileServices& files, const std::filesystem::path& folder,
              std::ostream* trace, std::ostream* record)
        : bindings_(settings.bindings),
          pauseOnFocusLoss_(settings.pauseOnFocusLoss),
          overlay_(helpPages(bindings_), noticeTime()),
          pads_(bindings_),
          volume_(options.volume),
          english_(options.english),
          gameEnglish_(options.english),
          err_(err),
          externalStop_(stopRequested),
          display_(display),
          font_(font),
          folder_(folder),
          started_(realTime_.now()),
          pacer_(clock_, realTime_),
          pause_(realTime_),
          music_(clock_, options.volume, options.mute, err),
          mailbox_([] {}),
          session_(options, std::move(script), files, clock_, *music_.player, trace,
                   [this] { return (realTime_.now() - started_) / 1'000'000; }),
          offers_(session_.screen(), mailbox_, realTime_, display.frameInterval()),
          keys_(session_.keyboard()),
          frame_(kFramePixels, 0) {
        pacer_.setBeforeSleep([this] { offers_.duringWork(); });
        pauseListener_ = clock_.addListener([this](Nanoseconds) {
            pacer_.moveOn(pause_.passThrough());
            takeLanguage();
        });
        session_.setPassWatcher([this](long long) {
            leftMenu_.store(true);
            takeLanguage();
            offers_.passRead();
        });
        // The window may be ended without notice (the session's end, a window closed from
        // outside, a crash): each game is kept once its payout has ended.
        session_.saveAfterEveryGame();
        session_.setKeyWait([this] { return waitForKeys(); });
        if (record) session_.recordTo(*record);
        if (options.mute && music_.audio) display_.setTitle(kMutedTitle);
        overlay_.hint(firstScreenHint());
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
            if (overlay_.hintShown() && leftMenu_.load()) overlay_.hint("");
            if (mailbox_.take(picture_)) {
                havePicture_ = true;
                blinking_ = picture_.hasBlinking();
                dirty_ = true;
            }
            if (blinking_ && blinkVisible() != shownBlink_) dirty_ = true;
            if (holdIsOver()) life_ = Done{};
            if (overlay_.look(realTime_.now()) != overlayLook_) dirty_ = true;
            if (dirty_ && !std::holds_alternative<Done>(life_)) draw();
        }
        if (game_.joinable()) game_.join();
        clock_.removeListener(pauseListener_);
        return end_ == SessionEnd::fault ? 1 : 0;
    }

    const InGameChanges& changes() const { return changes_; }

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
        takeLanguage();
        pacer_.rebase();
        return keyCame;
    }

    void handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            requestClose();
        } else if (event.type == SDL_WINDOWEVENT) {
            windowEvent(event.window.event);
        } else if (event.type == SDL_KEYDOWN) {
            keyDown(event.key.keysym);
        } else if (event.type == SDL_TEXTINPUT) {
            if (swallowText_) {
                swallowText_ = false;
                return;
            }
            if (overlay_.helpShown()) return;
            if (holding()) {
                life_ = Done{};
                return;
            }
            if (pause_.paused()) return;
            for (std::string& key : typedKeys(event.text.text)) keys_.push(std::move(key));
        } else if (event.type >= SDL_CONTROLLERAXISMOTION &&
                   event.type <= SDL_CONTROLLERDEVICEREMAPPED) {
            if (const auto press = pads_.handle(event, realTime_.now())) padPressed(*press);
        } else if (event.type == SDL_AUDIODEVICEREMOVED) {
            audioDeviceRemoved(event.adevice);
        }
    }

    void windowEvent(Uint8 what) {
        display_.fitFrame();
        switch (what) {
            case SDL_WINDOWEVENT_CLOSE:
                requestClose();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (pauseOnFocusLoss_ && playing()) {
                    pausedByFocus_ = true;
                    updatePause();
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                pausedByFocus_ = false;
                updatePause();
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_RESIZED:
                if (!display_.fullscreen()) changes_.window = display_.geometry();
                display_.invalidate();
                dirty_ = true;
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
        swallowText_ = false;
        if (keysym.sym == SDLK_ESCAPE && overlay_.helpShown()) {
            overlay_.closeHelp();
            updatePause();
            dirty_ = true;
            return;
        }
        // A bound key, the window's own keys among them, types no character as well.
        const bool alt = (keysym.mod & (KMOD_ALT | KMOD_CTRL)) != 0;
        if (const BoundAction bound = bindings_.forKey(keysym.sym); !bound.empty() && !alt) {
            swallowText_ = true;
            act(bound);
            return;
        }
        const KeyDown key = readKeyDown(keysym);
        switch (key.windowKey) {
            case WindowKey::fullscreen:
                act(BoundAction{WindowAction::fullscreen, ""});
                return;
            case WindowKey::screenshot:
                act(BoundAction{WindowAction::screenshot, ""});
                return;
            case WindowKey::mute:
                act(BoundAction{WindowAction::sound, ""});
                return;
            case WindowKey::none:
                break;
        }
        if (overlay_.helpShown()) return;
        if (holding()) {
            if (!key.modifier) life_ = Done{};
        } else if (!key.gameKey.empty() && !pause_.paused()) {
            keys_.push(key.gameKey);
        }
    }

    // A bound key or button: the window's action, or the game's key (any key leaves the last
    // screen; none reaches a paused game, nor the game behind the help).
    void act(const BoundAction& action) {
        switch (action.window) {
            case WindowAction::fullscreen:
                display_.toggleFullscreen();
                changes_.fullscreen = display_.fullscreen();
                overlay_.notice(notices::fullscreen(changes_.fullscreen.value(),
                                                    keyOf(WindowAction::fullscreen)),
                                realTime_.now());
                break;
            case WindowAction::screenshot:
                takeScreenshot();
                break;
            case WindowAction::sound:
                toggleMute();
                break;
            case WindowAction::language:
                switchLanguage();
                break;
            case WindowAction::help:
                overlay_.hint("");
                overlay_.nextHelpPage();
                updatePause();
                break;
            case WindowAction::pause:
                // The help holds the game by itself while it is open.
                if (playing() && !overlay_.helpShown()) {
                    const bool resume = pause_.paused();
                    pausedByKey_ = !resume;
                    if (resume) pausedByFocus_ = false;
                    updatePause();
                }
                // At the last screen the pause key is a key like any other: it leaves.
                if (holding() && !overlay_.helpShown()) life_ = Done{};
                break;
            case WindowAction::volumeDown:
                changeVolume(-kVolumeStep);
                break;
            case WindowAction::volumeUp:
                changeVolume(kVolumeStep);
                break;
            case WindowAction::none:
                if (overlay_.helpShown()) return;
                if (holding()) {
                    life_ = Done{};
                } else if (!pause_.paused()) {
                    keys_.push(action.gameKey);
                }
                return;
        }
        dirty_ = true;
    }

    void padPressed(const PadPress& press) {
        if (press.quitAsked) {
            overlay_.notice(notices::quitAsked(padButtonOf("/")), realTime_.now());
            dirty_ = true;
            return;
        }
        if (!press.action.empty()) act(press.action);
    }

    std::string keyOf(WindowAction action) const {
        const std::string names = bindings_.keyNames(BoundAction{action, ""});
        return names.substr(0, names.find(' '));
    }
    std::string padButtonOf(const std::string& gameKey) const {
        const std::string names = bindings_.buttonNames(BoundAction{WindowAction::none, gameKey});
        return names.substr(0, names.find(' '));
    }

    bool playing() const { return std::holds_alternative<Playing>(life_); }

    // The game is held while the player has paused it (P), while the help is open and, with
    // the setting, while the window has lost the focus; never once it is closing or over. The
    // pause's notice shows while it is held other than by the help.
    void updatePause() {
        holdGame(playing() && (pausedByKey_ || pausedByFocus_ || overlay_.helpShown()));
    }
    void holdGame(bool held) {
        if (held && !pause_.paused()) {
            pause_.pause();
            if (music_.audio) music_.audio->setPaused(true);
        } else if (!held && pause_.paused()) {
            if (music_.audio) music_.audio->setPaused(false);
            pause_.resume();
        }
        const bool notice = held && !overlay_.helpShown();
        if (notice != pauseNoticeShown_) {
            if (notice) {
                overlay_.standingNotice(notices::paused(keyOf(WindowAction::pause)));
            } else {
                overlay_.clearStandingNotice();
            }
            pauseNoticeShown_ = notice;
        }
        dirty_ = true;
    }

    // Game thread: the language asked for, taken into the game where it next draws a text.
    void takeLanguage() {
        const bool english = english_.load();
        if (english == gameEnglish_) return;
        gameEnglish_ = english;
        session_.setEnglish(english);
    }

    void switchLanguage() {
        const bool english = !english_.load();
        english_.store(english);
        changes_.english = english;
        overlay_.hint("");
        overlay_.notice(notices::language(english, keyOf(WindowAction::language)), realTime_.now());
    }

    std::string firstScreenHint() const {
        return notices::firstScreenHint(keyOf(WindowAction::help), keyOf(WindowAction::language),
                                        english_.load());
    }

    void changeVolume(int step) {
        if (!music_.audio) {
            overlay_.notice(notices::noAudio(), realTime_.now());
            return;
        }
        volume_ = std::clamp(volume_ + step, 0, 100);
        music_.audio->setVolume(volume_);
        changes_.volume = volume_;
        overlay_.notice(notices::volume(volume_, music_.audio->muted()), realTime_.now());
    }

    void audioDeviceRemoved(const SDL_AudioDeviceEvent& removed) {
        if (removed.iscapture || !music_.audio || removed.which != music_.audio->device()) return;
        err_ << "velmorantix: the audio device has gone; playing on without sound\n";
    }

    void requestClose() {
        pausedByKey_ = false;
        pausedByFocus_ = false;
        if (std::holds_alternative<Playing>(life_)) life_ = Closing{};
        updatePause();
        stop_.store(true);
        keys_.close();
        if (holding()) life_ = Done{};
    }

    // The game thread has finished: leave at once, or keep the last screen for the player.
    void gameEnded() {
        game_.join();
        // Nothing is left to hold: the last screen's keys are the player's at once.
        pausedByKey_ = false;
        pausedByFocus_ = false;
        holdGame(false);
        if (std::holds_alternative<Closing>(life_) || end_ == SessionEnd::noAnswer ||
            end_ == SessionEnd::passLimit) {
            life_ = Done{};
            return;
        }
        if (end_ == SessionEnd::fault) {
            overlay_.standingNotice(notices::faultEnded("Press a key or close the window"));
        } else {
            overlay_.standingNotice(
                notices::recordSaved("Press a key or close the window to leave"));
        }
        dirty_ = true;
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
        if (const auto change = overlay_.nextChange(now)) wait = std::min(wait, *change - now);
        return static_cast<int>(std::max<Nanoseconds>(wait / 1'000'000 + 1, 1));
    }

    void draw() {
        shownBlink_ = blinkVisible();
        if (havePicture_) composePicture(picture_, font_, shownBlink_, frame_.data());
        const Nanoseconds now = realTime_.now();
        overlayLook_ = overlay_.look(now);
        if (overlay_.shows(now)) {
            shown_ = frame_;
            overlay_.draw(shown_.data(), font_, now);
            display_.show(shown_.data());
        } else {
            display_.show(frame_.data());
        }
        dirty_ = false;
    }

    void takeScreenshot() {
        if (!havePicture_) return;
        std::vector<std::uint32_t> shot(kFramePixels);
        composePicture(picture_, font_, blinkVisible(), shot.data());
        const std::filesystem::path file = screenshotFile(folder_, std::time(nullptr));
        try {
            writePng(file, shot.data(), kFrameWidth, kFrameHeight, OutputPlace::fresh);
            err_ << "velmorantix: screenshot saved as " << file.string() << "\n";
            overlay_.notice(notices::screenshotSaved(file.filename().string(),
                                                     shortPath(file.parent_path().string())),
                            realTime_.now());
        } catch (const std::exception& error) {
            err_ << "velmorantix: " << error.what() << "\n";
            overlay_.notice(notices::screenshotFailed(), realTime_.now());
        }
        dirty_ = true;
    }

    void toggleMute() {
        if (!music_.audio) {
            overlay_.notice(notices::noAudio(), realTime_.now());
            return;
        }
        music_.audio->setMuted(!music_.audio->muted());
        changes_.mute = music_.audio->muted();
        display_.setTitle(music_.audio->muted() ? kMutedTitle : kTitle);
        overlay_.notice(notices::sound(music_.audio->muted(), keyOf(WindowAction::sound), volume_),
                        realTime_.now());
    }

    const KeyBindings& bindings_;
    bool pauseOnFocusLoss_;
    Overlay overlay_;
    GamePads pads_;
    int volume_;
    // The language the player asks for, and the game's (the game thread's own).
    std::atomic<bool> english_;
    bool gameEnglish_;
    // The main loop has read its first key: the first screen is gone.
    std::atomic<bool> leftMenu_{false};
    InGameChanges changes_;
    std::ostream& err_;
    const std::atomic<bool>* externalStop_;
    SdlDisplay& display_;
    const SystemFont& font_;
    std::filesystem::path folder_;
    SteadyRealTime realTime_;
    Nanoseconds started_;
    ProgramClock clock_;
    RealTimePacer pacer_;
    PauseGate pause_;
    ProgramClock::ListenerId pauseListener_ = 0;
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
    // The picture with the overlay drawn over it.
    std::vector<std::uint32_t> shown_;
    std::uint64_t overlayLook_ = 0;
    bool swallowText_ = false;
    bool pausedByKey_ = false;
    bool pausedByFocus_ = false;
    bool pauseNoticeShown_ = false;
    bool havePicture_ = false;
    bool blinking_ = false;
    bool shownBlink_ = true;
    bool dirty_ = false;
    Life life_ = Playing{};
};

// SDL's video and events, started for the run's length, and its game controllers when it can.
class SdlVideo {
public:
    SdlVideo() {
        // A signal is the game's own stop request, not SDL's quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (!asked || !*asked) {
            // Only the displays the environment names, so that a missing one is ours to say.
            const std::string drivers = displayDrivers(display_, wayland_);
            if (drivers.empty()) {
                problem_ = unreachedDisplay(display_, wayland_, "");
                return;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!started_) {
            problem_ = asked && *asked ? std::string("cannot open the window: ") + SDL_GetError()
                                       : unreachedDisplay(display_, wayland_, SDL_GetError());
        }
        // A controller's buttons count only while the window has the focus, as the keys do.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
        if (started_) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // "" once SDL shows windows to the player; else why it cannot.
    std::string problem() const {
        if (!started_) return problem_;
        return unseenVideoDriver(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"));
    }

private:
    const char* display_ = std::getenv("DISPLAY");
    const char* wayland_ = std::getenv("WAYLAND_DISPLAY");
    bool started_ = false;
    std::string problem_;
};

DisplaySettings displaySettings(const Options& options, const WindowSettings& file) {
    DisplaySettings settings{options.scale,          options.aspect, options.fullscreen,
                             options.integerScaling, std::nullopt,   std::nullopt};
    // A scale asked for on the command line sizes the window; otherwise the last run's size.
    if (!options.gave("--scale") && !options.gave("--aspect") && file.windowWidth &&
        file.windowHeight) {
        settings.size = WindowSize{*file.windowWidth, *file.windowHeight};
    }
    if (file.windowX && file.windowY) settings.position = std::pair(*file.windowX, *file.windowY);
    return settings;
}

}  // namespace

int runWindow(const Options& commandLine, std::ostream& err, const std::atomic<bool>* stopRequested,
              const UserGlyphTable& glyphs) {
    std::vector<std::string> warnings;
    const std::filesystem::path configPath = ConfigFile::defaultPath();
    ConfigFile config = ConfigFile::read(configPath, warnings);
    for (const std::string& warning : warnings) err << "velmorantix: " << warning << "\n";
    const Options options = optionsForRun(commandLine, config.settings(), japaneseLocaleHere());

    RunInputs inputs;
    if (const std::string problem = prepareRun(options, glyphs, true, inputs); !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return 2;
    }

    SdlVideo video;
    std::unique_ptr<SdlDisplay> display;
    try {
        if (const std::string problem = video.problem(); !problem.empty()) {
            throw DisplayError(problem);
        }
        display = std::make_unique<SdlDisplay>(kTitle, displaySettings(options, config.settings()));
    } catch (const DisplayError& error) {
        err << "velmorantix: " << error.what()
            << "\nTry 'velmorantix --headless --script FILE' to play without a window.\n";
        return 2;
    }
    WindowRun run(options, config.settings(), err, stopRequested, *display, *inputs.font,
                  std::move(inputs.script), *inputs.files, inputs.folder,
                  options.trace.empty() ? nullptr : &inputs.trace.stream(),
                  options.record.empty() ? nullptr : &inputs.record.stream());
    // Xlib ends the program once this returns, so everything the program's end does is done
    // here: the save, the trace written out, the folder's lock and reserved file given back.
    setDisplayLossHandler([&](const std::string& what) {
        const SessionEnd end = run.endWithoutDisplay();
        const bool saved = end == SessionEnd::quitKey || end == SessionEnd::coinOut;
        err << "velmorantix: " << what << "; "
            << (saved ? "the game was saved" : "nothing was saved") << "\n";
        for (const std::string& problem :
             {closeTrace(options, inputs.trace), closeRecord(options, inputs.record)}) {
            if (!problem.empty()) err << "velmorantix: " << problem << "\n";
        }
        inputs.files.reset();
        err.flush();
        std::_Exit(1);
    });
    int status = run.run();
    setDisplayLossHandler(nullptr);
    for (const std::string& problem :
         {closeTrace(options, inputs.trace), closeRecord(options, inputs.record)}) {
        if (problem.empty()) continue;
        err << "velmorantix: " << problem << "\n";
        if (status == 0) status = 2;
    }
    keepChanges(config, run.changes());
    if (const std::string problem = config.save(configPath); !problem.empty()) {
        err << "velmorantix: the settings were not kept: " << problem << "\n";
    }
    return status;
}

}  // namespace velmo
