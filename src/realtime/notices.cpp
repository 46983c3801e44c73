// The notices' texts.
#include "realtime/notices.h"

namespace velmo::notices {

// Puts together the wording of each notice from the values passed in, keeping no state and showing
// nothing itself. Each string returned is one line of the notice, in the order given. Key and
// button names go into the sentences as they come; only the first screen's hint checks for empty
// ones.
Lines fullscreen(bool on, const std::string& key) {
    return {on ? "Fullscreen (" + key + " or Alt+Enter for the window)" : "In a window"};
}

Lines screenshotSaved(const std::string& file, const std::string& where) {
    return {"Screenshot " + file, "in " + where};
}

Lines screenshotFailed() {
    return {"The screenshot could not be saved"};
}

Lines quitAsked(const std::string& button) {
    return {"Quit? Press " + button + " again to save and quit"};
}

Lines paused(const std::string& key) {
    return {"Paused: the game and its music wait", "Press " + key + " to play on"};
}

Lines noAudio() {
    return {"No audio device: the game plays silently"};
}

Lines language(bool english, const std::string& key) {
    // `english` is the state just switched to, so the second line names the other language.
    if (english) {
        return {"The game's texts in English, where they are next drawn",
                "(" + key + ": back to Japanese)"};
    }
    return {"The game's texts in Japanese, where they are next drawn",
            "(" + key + ": back to English)"};
}

std::string firstScreenHint(const std::string& helpKey, const std::string& languageKey,
                            bool english) {
    std::string hint;
    if (!helpKey.empty()) hint = helpKey + ": help";
    if (!languageKey.empty()) {
        // The gap is added only after a help part: "F1: help    F2: English". The language offered
        // is the one not in use.
        hint +=
            (hint.empty() ? "" : "    ") + languageKey + ": " + (english ? "日本語" : "English");
    }
    return hint;
}

Lines volume(int volume, bool muted) {
    return {"Volume " + std::to_string(volume) + (muted ? " (the sound is off)" : "")};
}

Lines sound(bool muted, const std::string& key, int volume) {
    // The volume is told only when the sound is on; when it is off, the key to turn it on matters
    // more.
    return {muted ? "Sound off (" + key + " turns it on)"
                  : "Sound on, volume " + std::to_string(volume)};
}

Lines recordSaved(const std::string& leave) {
    return {"The record is saved", leave};
}

Lines faultEnded(const std::string& leave) {
    return {"A fault has ended the game (its report is above)", leave};
}

}  // namespace velmo::notices
