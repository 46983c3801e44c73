#!/usr/bin/env bash
# A session played in the window under Xvfb, its keys typed by xdotool as a player types them,
# recorded with --record; the record played again headless and in the window gives the same
# trace (but for t_ms), the same saved record and the same bonus log. Skipped (77) without Xvfb
# or xdotool.
# Usage: record_replay_test.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1
work=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
rm -rf "$work"
mkdir -p "$work/played" "$work/headless" "$work/window"
fail() { echo "record_replay: $*" >&2; exit 1; }

# A display of its own: Xvfb picks a free number and writes it to fd 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
# The number is whole once its line has ended.
for _ in $(seq 100); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
# The server answers once it is up; on a loaded machine its first connections may be refused.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null || fail "the X server $DISPLAY does not answer: $(cat "$work/xvfb.log")"
# Under LeakSanitizer, what SDL's X11 video leaves behind in the system's libraries is not ours.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/x11_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" --data-dir "$work/played" \
  --trace "$work/played/trace.jsonl" --record "$work/session.txt" 2>"$work/played.err" &
game=$!
window=$(xdotool search --sync --name '^VELMORANTIX')
xdotool windowfocus --sync "$window"
press() { xdotool type --window "$window" --delay 20 "$1"; sleep "${2:-0.3}"; }
# A wrong answer corrected with Backspace, then type 3 and Enter.
press 4 0.1; xdotool key --window "$window" BackSpace; press 3 0.1
xdotool key --window "$window" Return; sleep 1
# Two games by hand, the reel weight, the demonstration on and off, two games more by hand.
for key in 0 1 2 3 0 3 2 1 '!' 0 1 2 3; do press "$key"; done
press '$' 2; press '$' 1
for key in 0 1 2 3; do press "$key"; done
press / 0
# The last screen closes on a key once the quit has saved: space is typed until the window has
# gone, so a quit slowed by a loaded machine only waits longer. Space is no key of the game's,
# and the quit's "/" is read before it.
for _ in $(seq 600); do
  kill -0 "$game" 2>/dev/null || break
  xdotool key --window "$window" space 2>/dev/null || true
  sleep 0.2
done
kill -0 "$game" 2>/dev/null && fail "the recorded window did not close after its last screen"
wait "$game" || fail "the recorded window run ended with status $?"
game=""

# The record played again headless, and in the window (a key scripted for the pass after the
# end closes the window's last screen).
"$program" --headless --script "$work/session.txt" --data-dir "$work/headless" \
  --trace "$work/headless/trace.jsonl" || fail "the headless replay ended with status $?"
last=$(sed -n 's/^key \([0-9]*\) .*/\1/p' "$work/session.txt" | tail -1)
{ cat "$work/session.txt"; echo "key $((last + 1)) x"; } >"$work/replay.txt"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 120 "$program" --script "$work/replay.txt" \
  --data-dir "$work/window" --trace "$work/window/trace.jsonl" ||
  fail "the window replay ended with status $?"

games=$(grep -c '"game"' "$work/played/trace.jsonl" || true)
[ "$games" -ge 3 ] || fail "only $games games were played: $(cat "$work/played.err")"
for run in headless window; do
  for file in VELCOIN.DAT VELMO1.DAT; do
    cmp "$work/played/$file" "$work/$run/$file" || fail "$run replay: $file differs"
  done
  diff <(sed 's/,"t_ms":[0-9]*//' "$work/played/trace.jsonl") \
       <(sed 's/,"t_ms":[0-9]*//' "$work/$run/trace.jsonl") || fail "$run replay: the trace differs"
done
echo "record_replay: $games games recorded in $(wc -c <"$work/session.txt") bytes, replayed alike"
