// What the player's layer says in its notices, the same in the window and on the page: each
// notice as its one or two lines. Keys and buttons come by the names the help gives them.
#pragma once

#include <string>
#include <vector>

namespace velmo::notices {

using Lines = std::vector<std::string>;

Lines fullscreen(bool on, const std::string& key);
Lines screenshotSaved(const std::string& file, const std::string& where);
Lines screenshotFailed();
Lines quitAsked(const std::string& button);
// Stays while the game is paused.
Lines paused(const std::string& key);
Lines noAudio();
// The game's texts switched to English or to Japanese; `key` switches them back.
Lines language(bool english, const std::string& key);
// The line at the foot of the first screen: the keys of the help and of the language, each
// left out when nothing is bound to it.
std::string firstScreenHint(const std::string& helpKey, const std::string& languageKey,
                            bool english);
Lines volume(int volume, bool muted);
Lines sound(bool muted, const std::string& key, int volume);
// Stays on the last screen after the game has ended: saved, or by a fault; `leave` says how to
// leave it.
Lines recordSaved(const std::string& leave);
Lines faultEnded(const std::string& leave);

}  // namespace velmo::notices
