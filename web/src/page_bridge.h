// What the game's side of the page asks of the page's JavaScript (web/src/library_velmo.js).
#pragma once

#include <cstdint>

extern "C" {

// Gives the browser its turn at once, so that a run at full speed keeps the page responsive.
void velmo_yield();
// Gives the browser its turn until the page has something for the game (a key, an action, the
// page hidden or shown, the help opened or closed, a save stored or refused) or `milliseconds`
// have passed (below 0: no limit): the game's wait, unwound and resumed by Asyncify. `idle` (1)
// when the game stands waiting for the page (at a prompt, paused, behind the help, at its last
// screen); 0 for the pace's short sleeps between the game's steps.
void velmo_wait(double milliseconds, int idle);

// A 640×400 picture as RGBA bytes, of which the `rows` from `top` on are drawn into the canvas
// (the rest is as the canvas has it).
void velmo_show_picture(const std::uint8_t* rgba, int top, int rows);
// The page's audio: its sample rate once the player has allowed sound (0 until then), whether
// the sound is off, and mono samples handed to it.
int velmo_audio_rate();
int velmo_muted();
void velmo_play_samples(const std::int16_t* samples, int count);

// The next thing typed on the page, as UTF-8 into `out` (its length, 0 when nothing waits):
// typed characters, or "\r" for Enter and "\b" for Backspace.
int velmo_take_input(char* out, int capacity);
// The next of the player's actions on the page's own keys and buttons, by name into `out` (its
// length, 0 when none waits): "help", "escape", "pause", "sound", "volume-down", "volume-up",
// "fullscreen-on", "fullscreen-off", "screenshot", "quit-asked" (the controller's quit pressed
// once).
int velmo_take_action(char* out, int capacity);
// A screenshot, 640×400 RGBA bytes, for the page to save.
void velmo_save_screenshot(const std::uint8_t* rgba);
// Whether the page asks the game to stop (it is being unloaded), and whether it is hidden.
int velmo_stop_requested();
int velmo_page_hidden();

// The main loop has read its key for that pass (for the page's figures and its tests).
void velmo_pass_read(double pass);
// Whether the page's own help (the touch screen's) is open: the game waits behind it.
int velmo_help_open();
// A setting the page gave that the program cannot use and does without, in English.
void velmo_setting_ignored(const char* text);
// The game has been paused (the player's pause, or a hidden page's once it has saved), or goes on.
void velmo_paused(int paused);
// The data folder has been written to: the page keeps its record files if they changed.
void velmo_keep_record();
// What keeps the record from being stored, as "COUNT\tKIND\tREASON" into `out` (its length, 0
// while every save has been stored): COUNT the saves lost so far, KIND "full" (the browser's
// storage for the page is full), "failed" (another failure) or "none" (the browser gives the page
// no storage at all), REASON the English words for it.
int velmo_record_problem(char* out, int capacity);
// The screen's words, when they change: a line for the medals, one for the paid count (each
// empty when no cabinet is shown), then the rows of text, as UTF-8.
void velmo_screen_words(const char* lines);
// The session's end, by the name the page shows and the tests read.
void velmo_session_ended(const char* how);

}  // extern "C"
