// The player's layer on the page, the window's own: the help and the notices drawn over the
// picture, their keys and buttons named by the window's defaults, which the page has.
#pragma once

#include <optional>
#include <string>

#include "realtime/overlay.h"
#include "realtime/player_actions.h"
#include "session/machine_session.h"

namespace velmo {

class PageLayer {
public:
    PageLayer();

    const Overlay& overlay() const { return overlay_; }

    // F1: the help's next page, or away; Esc: away.
    void nextHelpPage() { overlay_.nextHelpPage(); }
    void closeHelp();

    void soundNotice(bool muted, int volume, Nanoseconds now);
    void volumeNotice(int volume, bool muted, Nanoseconds now);
    void fullscreenNotice(bool on, Nanoseconds now);
    // The controller's quit pressed once.
    void quitAsked(Nanoseconds now);
    // A setting of the page's left out ("NAME=VALUE ignored: why; using DEFAULT").
    void settingIgnored(const std::string& text, Nanoseconds now);
    // The pause's notice stays while paused.
    void showPaused(bool paused);
    // What stays on the last screen after the session's end.
    void showEnd(SessionEnd end);
    // The record not stored by the browser, `kind` "full", "failed" or "none" (no storage at
    // all) with `reason` in English; "" once a save has been stored. Said at once over the game,
    // and on the last screen in place of "The record is saved".
    void showRecordProblem(const std::string& kind, const std::string& reason, Nanoseconds now);

private:
    void showEndNotice();

    // The first key that does `action`, as the notices name it.
    std::string keyOf(WindowAction action) const;

    DefaultActionKeys keys_;
    Overlay overlay_;
    std::optional<SessionEnd> end_;
    std::string problemKind_;
    std::string problemReason_;
};

}  // namespace velmo
