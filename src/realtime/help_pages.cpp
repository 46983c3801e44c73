// The help pages' lines.
#include "realtime/help_pages.h"

#include "core/text_translations.h"

namespace velmo {
namespace {

// Builds the help as finished pages of placed, coloured text; drawing them is left to the overlay.
// The page of keys comes first and the pages of messages follow, then each page's first line gets
// its number on the right. That step has to come last, when the count of pages is known, and it
// relies on both builders starting a page with a heading. Key names are asked of the bindings
// passed in, and nothing is kept between calls.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kCyan = 0x00FFFF;
constexpr std::uint32_t kGreen = 0x00FF00;
// Where the descriptions start, after the keys.
constexpr int kTextColumn = 22;
constexpr int kLastColumn = 79;

// The right part ends in column 78: "controller" has 10 characters, so it starts at column 69. The
// size counts bytes, which equals columns for ASCII but not for UTF-8 Japanese.
OverlayLine heading(const std::string& text, const std::string& right = "") {
    OverlayLine line{{1, kCyan, text}};
    if (!right.empty()) {
        line.push_back({kLastColumn - static_cast<int>(right.size()), kGreen, right});
    }
    return line;
}

// The keys of an action as the player presses them: the typed character first for the game's.
std::string keysFor(const ActionKeys& bindings, const ActionName& action) {
    // A window action has an empty gameKey, so it shows its bound names alone. A game key with
    // nothing else bound to it shows just its character.
    std::string keys = action.action.gameKey;
    const std::string bound = bindings.keyNames(action.action);
    if (!bound.empty()) keys += (keys.empty() ? "" : " ") + bound;
    return keys;
}

OverlayPage keysPage(const ActionKeys& bindings, std::string_view screenshots) {
    OverlayPage page;
    page.push_back(heading("VELMORANTIX: the keys"));
    page.push_back({});
    page.push_back({{1, kCyan, "At the start"},
                    {15, kWhite, "type the machine's program and Enter (Backspace corrects):"}});
    page.push_back({{15, kWhite, "1 forced consecutive bonuses, 2 luck-driven ones, 3 normal"}});
    page.push_back({});
    page.push_back(heading("Playing", "controller"));
    for (const ActionName& action : bindableActions()) {
        // Only actions that type a key into the game belong here; the window's own are listed
        // further down.
        if (action.action.window != WindowAction::none) continue;
        page.push_back({{3, kYellow, keysFor(bindings, action)},
                        {kTextColumn, kWhite, std::string(action.description)},
                        {66, kGreen, bindings.buttonNames(action.action)}});
        if (action.action.gameKey == "!") {
            page.push_back({{kTextColumn, kWhite, "6 on a first run; the record keeps it"}});
        }
    }
    page.push_back({{3, kWhite, "Stop the reels left, centre, right. The controller's quit"}});
    page.push_back({{3, kWhite, "asks again before it saves and quits."}});
    page.push_back({});
    page.push_back(heading("The window"));
    // Two to a line; the volume's two keys as one, an action with no key left out, the
    // language last (only the window has a key for it).
    std::vector<OverlayText> entries;
    // Pointers are enough, since bindableActions returns a static list that outlives this call.
    std::vector<const ActionName*> actions;
    for (const ActionName& action : bindableActions()) {
        if (action.action.window != WindowAction::language) actions.push_back(&action);
    }
    for (const ActionName& action : bindableActions()) {
        if (action.action.window == WindowAction::language) actions.push_back(&action);
    }
    for (const ActionName* entry : actions) {
        const ActionName& action = *entry;
        const WindowAction window = action.action.window;
        if (window == WindowAction::none || window == WindowAction::volumeUp) continue;
        std::string keys = keysFor(bindings, action);
        std::string description(action.description);
        if (window == WindowAction::volumeDown) {
            // keysFor reads only the action, so the name and description can stay empty. The
            // default keys give "F7 F8".
            keys += " " + keysFor(bindings, {"", bound::window(WindowAction::volumeUp), ""});
            description = "quieter, louder";
        } else if (window == WindowAction::screenshot) {
            description = "screenshot (" + std::string(screenshots) + ")";
        }
        if (keys.empty()) continue;
        // Entries go in as pairs, keys and then description, and the layout below depends on that.
        // Their column stays 0 until it is worked out there.
        entries.push_back({0, kYellow, keys});
        entries.push_back({0, kWhite, description});
        if (window == WindowAction::screenshot) {
            entries.push_back({0, kYellow, "Alt+Enter"});
            entries.push_back({0, kWhite, "fullscreen on or off"});
        }
    }
    for (std::size_t at = 0; at < entries.size(); at += 4) {
        OverlayLine line;
        for (std::size_t k = 0; k < 4 && at + k < entries.size(); ++k) {
            OverlayText text = entries[at + k];
            // For k from 0 to 3 this gives columns 3, 14, 42 and 53. An odd pair at the end fills
            // the left half only: 14 entries make four lines, the last with one pair.
            text.column = (k / 2 == 0 ? 3 : 42) + (k % 2 == 0 ? 0 : 11);
            line.push_back(text);
        }
        page.push_back(line);
    }
    return page;
}

// Each message on its line in Japanese, where it shows on the right, its English below.
std::vector<OverlayPage> messagePages() {
    std::vector<OverlayPage> pages;
    OverlayPage page;
    for (const Translation& text : translations()) {
        // A page starts with two lines and each message adds two. At 20 lines another message
        // still fits, at 22 the sum is 25 and a new page begins, so a page holds ten messages and
        // a message is never split from its English.
        if (page.empty() || static_cast<int>(page.size()) + 3 > Overlay::kPageLines) {
            if (!page.empty()) pages.push_back(std::move(page));
            page = {heading("What the game says, in English"), {}};
        }
        const std::string where(text.where);
        page.push_back({{1, kWhite, std::string(text.japanese)},
                        {kLastColumn - static_cast<int>(where.size()), kCyan, where}});
        page.push_back({{5, kYellow, std::string(text.english)}});
    }
    // The page being filled is still open when the loop ends. Without translations it is empty and
    // no page is added.
    if (!page.empty()) pages.push_back(std::move(page));
    return pages;
}

}  // namespace

std::vector<OverlayPage> helpPages(const ActionKeys& bindings, std::string_view screenshots) {
    std::vector<OverlayPage> pages{keysPage(bindings, screenshots)};
    for (OverlayPage& page : messagePages()) pages.push_back(std::move(page));
    // Each heading says which page it is of how many, and how the next comes or the help goes.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool last = i + 1 == pages.size();
        const std::string right = std::to_string(i + 1) + "/" + std::to_string(pages.size()) +
                                  (last ? "  F1 or Esc: close" : "  F1: next page  Esc: close");
        // "1/3  F1: next page  Esc: close" has 30 characters, so it starts at column 49.
        pages[i].front().push_back({kLastColumn - static_cast<int>(right.size()), kGreen, right});
    }
    return pages;
}

}  // namespace velmo
