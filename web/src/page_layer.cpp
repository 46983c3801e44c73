// The page's help and notices.
#include "page_layer.h"

#include "realtime/help_pages.h"
#include "realtime/notices.h"

namespace velmo {
namespace {

// Turns the page's events into help pages and notices on one Overlay, which others read through
// overlay(). Passing notices carry the time they were raised, while the pause and the session's
// end set the standing notice, which takes no time.
constexpr const char* kLeaveLastScreen = "Press a key to switch the machine on again";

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
    // The quit is looked up by the text "/" with no window action, and only the name before the
    // first space is shown.
    const std::string buttons = keys_.buttonNames(BoundAction{WindowAction::none, "/"});
    overlay_.notice(notices::quitAsked(buttons.substr(0, buttons.find(' '))), now);
}

void PageLayer::showPaused(bool paused) {
    if (paused) {
        overlay_.standingNotice(notices::paused(keyOf(WindowAction::pause)));
    } else {
        overlay_.clearStandingNotice();
    }
}

// Other ends, such as passLimit, leave the overlay as it was.
void PageLayer::showEnd(SessionEnd end) {
    if (end == SessionEnd::quitKey || end == SessionEnd::coinOut) {
        overlay_.standingNotice(notices::recordSaved(kLeaveLastScreen));
    } else if (end == SessionEnd::fault) {
        overlay_.standingNotice(notices::faultEnded(kLeaveLastScreen));
    }
}

std::string PageLayer::keyOf(WindowAction action) const {
    // From "A B" this keeps "A"; without a space, find gives npos and substr keeps the whole
    // string.
    const std::string names = keys_.keyNames(BoundAction{action, ""});
    return names.substr(0, names.find(' '));
}

}  // namespace velmo
