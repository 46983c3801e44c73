// The page's session.
//
// One thread, the browser's. The machine runs exactly as a headless run does, on the same program
// clock, its music player ticked by that clock; Asyncify lets its blocking waits give the browser
// its turn. Paced, the program clock is held against the browser's clock as in the window: when
// the game has drawn ahead of real time it gives the browser its turn until real time has caught
// up (two display frames at least), and around each turn the page's chores are done: the player's
// actions and the keys typed are taken, the newest picture is drawn with the player's layer (the
// help and the notices, as in the window) over it when it has changed, the beeper's samples since
// the last turn are handed to the page's audio and the record files are kept if they changed. A
// wait for keys at the menu costs no program time, as in the window, so a --clock run plays the
// same games as a headless one. Unpaced, the game runs at full speed and gives the browser a turn
// every few milliseconds.
//
// The pause (P) and the help hold the game at its next step on the program clock, as the
// window's do, and take the time held out of the pace; no typed key reaches the game behind the
// help. A game that waits (for a key at a prompt, paused, at its last screen) asks the browser for
// no frames: it waits for the page's next event, or for the moment its picture changes by itself
// (blinking text, a notice's end). A hidden page (another tab, another app on a phone) may
// be ended by the browser without notice: the game hurries on to the main loop's next key read,
// saves the record there as the quit key would, and pauses; shown again, it plays on. A page being
// unloaded asks the game to stop: it hurries on to its next key read, saves and ends. Besides,
// the record is saved after every game paid, so a reload, a closed tab or a crash loses only the
// game in play. A save the browser refuses to store is said over the picture, and the game plays
// on.
#include "page_run.h"

#include <algorithm>
#include <optional>
#include <string>

#include "browser_real_time.h"
#include "display/glyph_artwork.h"
#include "host_output/headless_music.h"
#include "page_bridge.h"
#include "page_layer.h"
#include "page_picture.h"
#include "platform/keyboard.h"
#include "platform/screen_services.h"
#include "realtime/beeper_feed.h"
#include "realtime/frame_offers.h"
#include "realtime/real_time_pacer.h"
#include "realtime/typed_keys.h"

namespace velmo {
namespace {

constexpr Nanoseconds kFrameInterval = 1'000'000'000 / 60;
constexpr int kInputCapacity = 256;
// The end of a session that could not be switched on, as the page reads it.
constexpr const char* kCannotStart = "cannotStart";
// A press of a volume key, as in the window.
constexpr int kVolumeStep = 10;

class PageRun {
public:
    PageRun(PageSettings& settings, const GlyphSource& font, RunInputs& inputs, std::ostream& err)
        : err_(err),
          volume_(settings.options.volume),
          realTime_([this] { chores(); }),
          music_(clock_),
          feed_(settings.options.volume),
          picture_(font, realTime_, layer_.overlay()),
          session_(settings.options, std::move(inputs.script), *inputs.files, clock_,
                   music_.player(),
                   settings.options.trace.empty() ? nullptr : &inputs.trace.stream(),
                   [this] { return clock_.now() / 1'000'000; }),
          offers_(session_.screen(), picture_.mailbox(), realTime_, kFrameInterval),
          paced_(settings.paced) {
        music_.attachRecording(&feed_.recording());
        session_.setPassWatcher([this](long long pass) {
            offers_.passRead();
            velmo_pass_read(static_cast<double>(pass));
            if (saveWanted_) saveWhileHidden();
        });
        // A reload, a closed tab or a crash ends the page without a turn to save: each game is
        // kept once its payout has ended, and the page stores it at its next frame.
        session_.saveAfterEveryGame();
        session_.setKeyWait([this] { return waitForKeys(); });
        if (paced_) {
            pacer_.emplace(clock_, realTime_);
            pacer_->setBeforeSleep([this] { offers_.duringWork(); });
        } else {
            realTime_.setHurried(true);
            turnListener_ = clock_.addListener([this](Nanoseconds) { turnIfDue(); });
        }
        pauseListener_ = clock_.addListener([this](Nanoseconds) { holdWhilePaused(); });
        for (const std::string& ignored : settings.ignored) {
            layer_.settingIgnored(ignored, realTime_.now());
        }
        settings.ignored.clear();
    }

    ~PageRun() {
        clock_.removeListener(pauseListener_);
        if (turnListener_) clock_.removeListener(*turnListener_);
    }

    int volume() const { return volume_; }

    SessionEnd run() {
        SessionEnd end = SessionEnd::fault;
        try {
            end = session_.run(&stop_, err_);
        } catch (const std::exception& error) {
            err_ << "velmorantix: " << error.what() << "\n";
        }
        offers_.beforeWaiting();
        if (paused_) setPaused(false);
        layer_.showEnd(end);
        picture_.showStill();
        velmo_keep_record();
        return end;
    }

    // After the end: the last screen stays until a key is typed or, when the page was being left,
    // until it is shown again. The help and the notices still come on their keys.
    void holdLastScreen() {
        holding_ = true;
        // Left, the page's keys are kept for the machine switched on again.
        left_ = velmo_stop_requested() != 0;
        while (left_ ? velmo_page_hidden() != 0 || velmo_stop_requested() != 0 : !leave_) {
            waitIdle();
        }
    }

private:
    // Done at every frame the game gives the browser.
    void chores() {
        // Shown again, the game takes the keys that came after.
        followVisibility();
        takeInput();
        if (velmo_stop_requested() && !stop_.load()) {
            stop_.store(true);
            realTime_.setHurried(true);
        }
        picture_.update();
        feed_.deliver(paced_ && !realTime_.hurried() ? velmo_audio_rate() : 0, velmo_muted() != 0,
                      [](const std::int16_t* samples, std::size_t count) {
                          velmo_play_samples(samples, static_cast<int>(count));
                      });
        velmo_keep_record();
        followRecordProblem();
    }

    // The page's word on its last save, told to the player when it changes.
    void followRecordProblem() {
        char text[kInputCapacity];
        const int length = std::max(velmo_record_problem(text, kInputCapacity), 0);
        const std::string problem(text, static_cast<std::size_t>(length));
        if (problem == recordProblem_) return;
        recordProblem_ = problem;
        // "COUNT\tKIND\tREASON"
        const std::size_t kindAt = problem.find('\t');
        const std::size_t reasonAt =
            kindAt == std::string::npos ? std::string::npos : problem.find('\t', kindAt + 1);
        if (reasonAt == std::string::npos) {
            layer_.showRecordProblem("", "", realTime_.now());
            return;
        }
        layer_.showRecordProblem(problem.substr(kindAt + 1, reasonAt - kindAt - 1),
                                 problem.substr(reasonAt + 1), realTime_.now());
    }

    // What the player typed and asked for, in the order it came.
    void takeInput() {
        if (left_) return;
        char text[kInputCapacity];
        for (;;) {
            if (const int length = velmo_take_action(text, kInputCapacity); length > 0) {
                act(std::string(text, static_cast<std::size_t>(length)));
            } else if (const int typed = velmo_take_input(text, kInputCapacity); typed > 0) {
                type(std::string(text, static_cast<std::size_t>(typed)));
            } else {
                return;
            }
        }
    }

    void type(const std::string& typed) {
        // Any key leaves the last screen; none reaches a paused game, nor the game behind the help.
        if (helpShown()) return;
        if (holding_) {
            leave_ = true;
            return;
        }
        if (paused_) return;
        ++inputs_;
        if (typed == kEnterKey || typed == kBackspaceKey) {
            session_.keyboard().push(typed);
            return;
        }
        for (std::string& key : typedKeys(typed)) session_.keyboard().push(std::move(key));
    }

    // The page's own keys and buttons, as the window's.
    void act(const std::string& action) {
        const Nanoseconds now = realTime_.now();
        const bool muted = velmo_muted() != 0;
        if (action == "help") {
            layer_.nextHelpPage();
        } else if (action == "escape") {
            layer_.closeHelp();
        } else if (action == "pause") {
            // The help holds the game by itself while it is open. At the last screen the pause
            // key is a key like any other: it leaves.
            if (helpShown()) {
                return;
            } else if (holding_) {
                leave_ = true;
            } else {
                pausedByHiding_ = false;
                setPaused(!paused_);
            }
        } else if (action == "sound") {
            layer_.soundNotice(muted, volume_, now);
        } else if (action == "volume-down" || action == "volume-up") {
            const int step = action == "volume-up" ? kVolumeStep : -kVolumeStep;
            volume_ = std::clamp(volume_ + step, 0, 100);
            feed_.setVolume(volume_);
            layer_.volumeNotice(volume_, muted, now);
        } else if (action == "fullscreen-on" || action == "fullscreen-off") {
            layer_.fullscreenNotice(action == "fullscreen-on", now);
        } else if (action == "screenshot") {
            picture_.saveScreenshot();
        } else if (action == "quit-asked") {
            layer_.quitAsked(now);
        }
    }

    // The canvas's help, or the page's own on a touch screen.
    bool helpShown() const { return layer_.overlay().helpShown() || velmo_help_open() != 0; }

    void setPaused(bool paused) {
        paused_ = paused;
        layer_.showPaused(paused);
        velmo_paused(paused ? 1 : 0);
    }

    // Hidden, the game hurries on to save at its next key read and pauses there; shown again
    // before that, it only saves. A pause of the player's own stays when the page is shown.
    void followVisibility() {
        const bool hidden = velmo_page_hidden() != 0;
        if (hidden == hidden_ || holding_) return;
        hidden_ = hidden;
        if (hidden) {
            saveWanted_ = true;
            realTime_.setHurried(true);
        } else if (pausedByHiding_) {
            pausedByHiding_ = false;
            setPaused(false);
        }
        if (!hidden && !stop_.load()) realTime_.setHurried(!paced_);
    }

    void saveWhileHidden() {
        saveWanted_ = false;
        if (!session_.saveRecordNow()) return;
        velmo_keep_record();
        if (!stop_.load()) realTime_.setHurried(!paced_);
        if (hidden_ && !paused_) {
            pausedByHiding_ = true;
            setPaused(true);
        }
    }

    // At every step on the program clock: a game paused or behind the help waits here, and its
    // pace starts afresh when it goes on. A save still wanted comes first.
    void holdWhilePaused() {
        const auto held = [this] { return (paused_ || helpShown()) && !stop_.load(); };
        if (!held() || saveWanted_) return;
        offers_.beforeWaiting();
        while (held()) waitIdle();
        if (pacer_) pacer_->rebase();
    }

    // A line prompt found no key: show the screen and wait for the page's keys, frame by frame.
    // The time spent waiting is no program time.
    bool waitForKeys() {
        offers_.beforeWaiting();
        const long long before = inputs_;
        while ((inputs_ == before || paused_) && !stop_.load()) waitIdle();
        if (pacer_) pacer_->rebase();
        return !stop_.load();
    }

    // The screen as it is now drawn, then the browser's turn until the page has something for
    // the game or the picture changes by itself.
    void waitIdle() {
        picture_.update();
        velmo_keep_record();
        std::optional<Nanoseconds> until = picture_.nextChange();
        if (const auto notice = layer_.overlay().nextChange(realTime_.now())) {
            until = until ? std::min(*until, *notice) : *notice;
        }
        realTime_.waitIdle(until);
    }

    void turnIfDue() {
        if (!realTime_.turnDue()) return;
        offers_.duringWork();
        realTime_.giveTurn();
    }

    std::ostream& err_;
    int volume_;
    BrowserRealTime realTime_;
    ProgramClock clock_;
    HeadlessMusic music_;
    BeeperFeed feed_;
    PageLayer layer_;
    PagePicture picture_;
    MachineSession session_;
    FrameOffers offers_;
    bool paced_;
    std::optional<RealTimePacer> pacer_;
    std::optional<ProgramClock::ListenerId> turnListener_;
    ProgramClock::ListenerId pauseListener_ = 0;
    long long inputs_ = 0;
    std::atomic<bool> stop_{false};
    bool paused_ = false;
    bool pausedByHiding_ = false;
    bool hidden_ = false;
    bool saveWanted_ = false;
    bool holding_ = false;
    bool leave_ = false;
    bool left_ = false;
    std::string recordProblem_;
};

}  // namespace

SessionEnd runPageSession(PageSettings& settings, std::ostream& err) {
    RunInputs inputs;
    if (const std::string problem = prepareRun(settings.options, gameGlyphs(), true, inputs);
        !problem.empty()) {
        // The page says why (a set-up script's line and what is wrong with it).
        err << "velmorantix: " << problem << "\n";
        velmo_session_ended(kCannotStart);
        // Nothing was switched on: the page waits for a key before it tries again.
        BrowserRealTime realTime(nullptr);
        char text[kInputCapacity];
        while (velmo_take_input(text, kInputCapacity) == 0) {
            if (velmo_take_action(text, kInputCapacity) == 0) realTime.waitIdle(std::nullopt);
        }
        return SessionEnd::fault;
    }
    PageRun run(settings, *inputs.font, inputs, err);
    const SessionEnd end = run.run();
    velmo_session_ended(sessionEndName(end));
    // The page's script and its limit end the page's run there; otherwise the player leaves
    // the last screen when they like.
    if (end != SessionEnd::passLimit) run.holdLastScreen();
    settings.options.volume = run.volume();
    return end;
}

const char* sessionEndName(SessionEnd end) {
    switch (end) {
        case SessionEnd::noAnswer:
            return "noAnswer";
        case SessionEnd::quitKey:
            return "quitKey";
        case SessionEnd::coinOut:
            return "coinOut";
        case SessionEnd::passLimit:
            return "passLimit";
        case SessionEnd::fault:
            break;
    }
    return "fault";
}

}  // namespace velmo
