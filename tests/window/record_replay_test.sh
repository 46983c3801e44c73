#!/usr/bin/env bash
# A session played in the window under Xvfb, its keys typed by xdotool as a player types them,
# recorded with --record, and played again. Two tests share the work folder:
#   record  types and records the session; the record played again headless gives the same trace
#           (but for t_ms), the same saved record and the same bonus log;
#   replay  plays the record of `record` again in the window: the same again.
# Each key is typed once the game has taken the one before it (the record has its line), so the
# session is as long as the game needs and no longer. Skipped (77) without Xvfb or xdotool.
# Usage: record_replay_test.sh record|replay PROGRAM WORK_DIR
set -euo pipefail
part=$1
program=$2
work=$3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
fail() { echo "record_replay $part: $*" >&2; exit 1; }

xvfb=""
game=""
copies=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  # shellcheck disable=SC2086
  [ -n "$copies" ] && kill $copies 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3. It never resets: a reset,
# when its last client (an xdotool) leaves, drops the game's connection if it comes at that moment.
startDisplay() {
  local number=$work/display-$part
  exec 3>"$number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb-$part.log" 2>&1 &
  xvfb=$!
  # The number is whole once its line has ended.
  for _ in $(seq 100); do [ "$(wc -l <"$number")" -ge 1 ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$number")"
  # The server answers once it is up; on a loaded machine its first connections may be refused.
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null ||
    fail "the X server $DISPLAY does not answer: $(cat "$work/xvfb-$part.log")"
}

# Waits until the command succeeds; fails when the game ends first. The minute is a guard against
# a hang, not a pace: every wait ends at the game's own event.
await() {
  local what=$1
  shift
  for _ in $(seq 1200); do
    "$@" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended before $what: $(cat "$work/played.err")"
    sleep 0.05
  done
  fail "no $what within a minute"
}
keysTaken() { grep -c '^key ' "$work/session.txt" 2>/dev/null || true; }
gamesPlayed() { grep -c '"game"' "$work/played/trace.jsonl" 2>/dev/null || true; }
moreKeysThan() { [ "$(keysTaken)" -gt "$1" ]; }
gamesAtLeast() { [ "$(gamesPlayed)" -ge "$1" ]; }
menuAnswered() { grep -q '^line 3$' "$work/session.txt" 2>/dev/null; }

# Types a key and waits until the game's main loop has taken it.
press() {
  local before
  before=$(keysTaken)
  xdotool type --window "$window" --delay 20 "$1"
  await "the key '$1' was taken" moreKeysThan "$before"
}

# The saved files and the trace (but for t_ms) of a replay against those of the typed session.
compareWith() {
  local run=$1
  for file in VELCOIN.DAT VELMO1.DAT; do
    cmp "$work/played/$file" "$work/$run/$file" || fail "$run replay: $file differs"
  done
  diff <(sed 's/,"t_ms":[0-9]*//' "$work/played/trace.jsonl") \
    <(sed 's/,"t_ms":[0-9]*//' "$work/$run/trace.jsonl") || fail "$run replay: the trace differs"
}

# Under LeakSanitizer, what SDL's X11 video leaves behind in the system's libraries is not ours.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/x11_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

record() {
  rm -rf "$work"
  mkdir -p "$work/played" "$work/headless"
  startDisplay
  # The record and the trace reach their files under their names only when complete; written to
  # FIFOs, each line is copied out as the game writes it, and the session can follow the game.
  mkfifo "$work/record.fifo" "$work/trace.fifo"
  cat "$work/record.fifo" >"$work/session.txt" &
  copies=$!
  cat "$work/trace.fifo" >"$work/played/trace.jsonl" &
  copies="$copies $!"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" --data-dir "$work/played" \
    --trace "$work/trace.fifo" --record "$work/record.fifo" 2>"$work/played.err" &
  game=$!
  window=$(xdotool search --sync --name '^VELMORANTIX')
  xdotool windowfocus --sync "$window"
  # A wrong answer corrected with Backspace, then type 3 and Enter.
  xdotool type --window "$window" --delay 20 4
  xdotool key --window "$window" BackSpace
  xdotool type --window "$window" --delay 20 3
  xdotool key --window "$window" Return
  await "the menu was answered" menuAnswered
  # Two games by hand (the second with its stops out of order), the reel weight, the
  # demonstration on and off, two games more by hand. A key taken while the reels still slide
  # or a payout is being paid does nothing, so how many games the keys play depends on the
  # machine's pace; the demonstration plays until four games are in the trace.
  for key in 0 1 2 3 0 3 2 1 '!' 0 1 2 3; do press "$key"; done
  press '$'
  await "four games were played" gamesAtLeast 4
  press '$'
  for key in 0 1 2 3; do press "$key"; done
  press /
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
  # shellcheck disable=SC2086
  wait $copies
  copies=""

  local games
  games=$(gamesPlayed)
  [ "$games" -ge 3 ] || fail "only $games games were played: $(cat "$work/played.err")"
  "$program" --headless --script "$work/session.txt" --data-dir "$work/headless" \
    --trace "$work/headless/trace.jsonl" || fail "the headless replay ended with status $?"
  compareWith headless
  echo "record_replay: $games games recorded in $(wc -c <"$work/session.txt") bytes, replayed alike"
}

# The record played again in the window: a key scripted for the pass after the end closes the
# window's last screen.
replay() {
  [ -s "$work/session.txt" ] || fail "no record in $work: the record test makes it"
  rm -rf "$work/window"
  mkdir -p "$work/window"
  startDisplay
  local last
  last=$(sed -n 's/^key \([0-9]*\) .*/\1/p' "$work/session.txt" | tail -1)
  { cat "$work/session.txt"; echo "key $((last + 1)) x"; } >"$work/replay.txt"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 120 "$program" --script "$work/replay.txt" \
    --data-dir "$work/window" --trace "$work/window/trace.jsonl" ||
    fail "the window replay ended with status $?"
  compareWith window
  echo "record_replay: the record played again in the window alike"
}

case "$part" in
  record) record ;;
  replay) replay ;;
  *) fail "usage: record_replay_test.sh record|replay PROGRAM WORK_DIR" ;;
esac
