// The page's help and notices.
#include "page_layer.h"

#include "platform/fault.h"
#include "realtime/help_pages.h"
#include "realtime/notices.h"

namespace velmo {
namespace {

// Turns events of the page and the session into notices on one overlay: passing ones are given the
// current time, standing ones stay until replaced or cleared. The session's end and the state of
// the record may arrive in either order, so both are remembered, and showEndNotice builds the last
// screen's notice from the two together.
constexpr const char* kLeaveLastScreen = "Press a key to switch the machine on again";
constexpr const char* kPlaysOn = "The game plays on; the record is the one saved before";

// What the record's problem is, in the game's own words where it has them: a full storage is
// its full disk.
notices::Lines problemLines(const std::string& kind, const std::string& reason) {
    // Without any storage the reason stands alone under its heading; "full" puts the disk-full
    // message before the reason, and other kinds show the reason only.
    if (kind == "none") return {"Nothing will be kept:", reason};
    notices::Lines lines;
    if (kind == "full") lines.emplace_back(faultMessage(FaultCode::DiskFull));
    lines.push_back("Not saved: " + reason);
    return lines;
}

}  // namespace

// The page saves a screenshot as a download.
PageLayer::PageLayer() : overlay_(helpPages(keys_, "downloaded")) {}

void PageLayer::closeHelp() {
    if (overlay_.helpShown()) overlay_.closeHelp();
}

void PageLayer::soundNotice(bool muted, int volume, Nanoseconds now) {
    overlay_.notice(notices::sound(muted, keyOf(WindowAction::sound), volume), now);
}

void PageLayer::volumeNotice(int volume, bool muted, Nanoseconds now) {
    overlay_.notice(notices::volume(volume, muted), now);
}

void PageLayer::fullscreenNotice(bool on, Nanoseconds now) {
    overlay_.notice(notices::fullscreen(on, keyOf(WindowAction::fullscreen)), now);
}

void PageLayer::quitAsked(Nanoseconds now) {
    const std::string buttons = keys_.buttonNames(BoundAction{WindowAction::none, "/"});
    // Only the first of the names separated by spaces is used; with a single name find gives npos,
    // and substr keeps it whole.
    overlay_.notice(notices::quitAsked(buttons.substr(0, buttons.find(' '))), now);
}

void PageLayer::settingIgnored(const std::string& text, Nanoseconds now) {
    const std::size_t why = text.find(": ");
    if (why == std::string::npos) {
        overlay_.notice({text}, now);
    } else {
        // The first ": " divides the text, the colon staying above and the space dropped: "A=9
        // ignored: too big; using 5" becomes "A=9 ignored:" and "too big; using 5".
        overlay_.notice({text.substr(0, why + 1), text.substr(why + 2)}, now);
    }
}

void PageLayer::showPaused(bool paused) {
    if (paused) {
        overlay_.standingNotice(notices::paused(keyOf(WindowAction::pause)));
    } else {
        overlay_.clearStandingNotice();
    }
}

void PageLayer::showEnd(SessionEnd end) {
    // Set before showEndNotice, which dereferences it; from here on showRecordProblem changes the
    // last screen and no longer speaks over the game.
    end_ = end;
    // A notice of the game in play (a save lost, "the game plays on") is over.
    if (!problemKind_.empty()) overlay_.notice({}, 0);
    showEndNotice();
}

void PageLayer::showRecordProblem(const std::string& kind, const std::string& reason,
                                  Nanoseconds now) {
    // Stored even when empty: a save that succeeds after the end clears the problem, and the last
    // screen then says the record is saved.
    problemKind_ = kind;
    problemReason_ = reason;
    if (end_) {
        showEndNotice();
    } else if (!kind.empty()) {
        notices::Lines lines = problemLines(kind, reason);
        // Left out for "none", where no earlier record was stored for the line to speak of.
        if (kind != "none") lines.emplace_back(kPlaysOn);
        overlay_.notice(std::move(lines), now);
    }
}

void PageLayer::showEndNotice() {
    // Needs end_ to be set. A fault comes before any trouble with the record, and ends other than
    // a fault, quitKey and coinOut leave the standing notice as it is.
    if (*end_ == SessionEnd::fault) {
        overlay_.standingNotice(notices::faultEnded(kLeaveLastScreen));
    } else if (*end_ != SessionEnd::quitKey && *end_ != SessionEnd::coinOut) {
        return;
    } else if (problemKind_.empty()) {
        overlay_.standingNotice(notices::recordSaved(kLeaveLastScreen));
    } else {
        notices::Lines lines = problemLines(problemKind_, problemReason_);
        lines.emplace_back(kLeaveLastScreen);
        overlay_.standingNotice(std::move(lines));
    }
}

std::string PageLayer::keyOf(WindowAction action) const {
    const std::string names = keys_.keyNames(BoundAction{action, ""});
    return names.substr(0, names.find(' '));
}

}  // namespace velmo
