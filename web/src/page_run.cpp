// The page's session.
//
// One thread, the browser's. The machine runs exactly as a headless run does, on the same program
// clock, its music player ticked by that clock; Asyncify lets its blocking waits give the browser
// its turn. Paced, the program clock is held against the browser's clock as in the window: when
// the game has drawn ahead of real time it waits for the browser's next animation frames, so the
// game advances frame by frame, and at each frame the page's chores are done: the keys typed are
// put in, the newest picture is drawn, the beeper's samples since the last frame are handed to the
// page's audio and the record files are kept if they changed. A wait for keys at the menu costs
// no program time, as in the window, so a --clock run plays the same games as a headless one.
// Unpaced, the game runs at full speed and gives the browser a turn every few milliseconds.
// A page being left asks the game to stop: it hurries on to its next key read, saves and ends.
#include "page_run.h"

#include <optional>
#include <string>

#include "browser_real_time.h"
#include "display/glyph_artwork.h"
#include "host_output/headless_music.h"
#include "page_bridge.h"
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

class PageRun {
public:
    PageRun(const PageSettings& settings, const GlyphSource& font, RunInputs& inputs,
            std::ostream& err)
        : err_(err),
          realTime_([this] { chores(); }),
          music_(clock_),
          feed_(settings.options.volume),
          picture_(font, realTime_),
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
        });
        session_.setKeyWait([this] { return waitForKeys(); });
        if (paced_) {
            pacer_.emplace(clock_, realTime_);
            pacer_->setBeforeSleep([this] { offers_.duringWork(); });
        } else {
            realTime_.setHurried(true);
            turnListener_ = clock_.addListener([this](Nanoseconds) { turnIfDue(); });
        }
    }

    ~PageRun() {
        if (turnListener_) clock_.removeListener(*turnListener_);
    }

    SessionEnd run() {
        SessionEnd end = SessionEnd::fault;
        try {
            end = session_.run(&stop_, err_);
        } catch (const std::exception& error) {
            err_ << "velmorantix: " << error.what() << "\n";
        }
        offers_.beforeWaiting();
        picture_.showStill();
        velmo_keep_record();
        return end;
    }

private:
    // Done at every frame the game gives the browser.
    void chores() {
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
    }

    void takeInput() {
        char text[kInputCapacity];
        int length = 0;
        while ((length = velmo_take_input(text, kInputCapacity)) > 0) {
            const std::string typed(text, static_cast<std::size_t>(length));
            ++inputs_;
            if (typed == kEnterKey || typed == kBackspaceKey) {
                session_.keyboard().push(typed);
                continue;
            }
            for (std::string& key : typedKeys(typed)) session_.keyboard().push(std::move(key));
        }
    }

    // A line prompt found no key: show the screen and wait for the page's keys, frame by frame.
    // The time spent waiting is no program time.
    bool waitForKeys() {
        offers_.beforeWaiting();
        const long long before = inputs_;
        while (inputs_ == before && !stop_.load()) realTime_.waitFrame();
        if (pacer_) pacer_->rebase();
        return !stop_.load();
    }

    void turnIfDue() {
        if (!realTime_.turnDue()) return;
        offers_.duringWork();
        realTime_.giveTurn();
    }

    std::ostream& err_;
    BrowserRealTime realTime_;
    ProgramClock clock_;
    HeadlessMusic music_;
    RecordedBeeperFeed feed_;
    PagePicture picture_;
    MachineSession session_;
    FrameOffers offers_;
    bool paced_;
    std::optional<RealTimePacer> pacer_;
    std::optional<ProgramClock::ListenerId> turnListener_;
    long long inputs_ = 0;
    std::atomic<bool> stop_{false};
};

}  // namespace

SessionEnd runPageSession(const PageSettings& settings, std::ostream& err) {
    RunInputs inputs;
    if (const std::string problem = prepareRun(settings.options, gameGlyphs(), true, inputs);
        !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return SessionEnd::fault;
    }
    PageRun run(settings, *inputs.font, inputs, err);
    return run.run();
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
