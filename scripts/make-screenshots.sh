#!/usr/bin/env bash
# Makes the screenshots in docs/ from headless runs of the game: the start screen, reels spinning,
# a big-bonus payout with its marquee and the farewell screen, and three of them again with
# --english. Every run has a fixed clock and a saved record of its own in a temporary folder, so
# the pictures come out the same every time. The window's help (F1) is copied from the pictures
# the window's tests compare it with (tests/window/expected).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target velmorantix screen_at

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"

# A data folder for one run, with a saved record of MEDALS medals and the demonstration
# switch DEMO (0 off, 1 on); the reel weight is the usual 6.
data_folder() {
    local folder="$work/$1" medals=$2 demo=$3
    mkdir -p "$folder"
    printf ' %d \r\n' "$medals" 0 0 0 0 0 0 6 0 0 0 0 "$demo" >"$folder/VELCOIN.DAT"
    echo "$folder"
}

clock=12:00:00.00

# After start-up: the normal program, the first pass drawn.
printf 'line 3\n' >"$work/start.script"
"$build/velmorantix" --headless --script "$work/start.script" \
    --data-dir "$(data_folder start 100 0)" --clock "$clock" --max-passes 1 \
    --screenshot "$root/docs/start.png"

# The lever at pass 3 and the left reel stopped at pass 30; the other two still spin at pass 40.
printf 'line 3\nkey 3 0\nkey 30 1\n' >"$work/spinning.script"
"$build/velmorantix" --headless --script "$work/spinning.script" \
    --data-dir "$(data_folder spinning 100 0)" --clock "$clock" --max-passes 40 \
    --screenshot "$root/docs/spinning.png"

# The demonstration on the forced-bonus program reaches its first big bonus in game 36; a payout
# runs inside one pass, so the picture is taken at a moment of program time, 200 medals into it.
printf 'line 1\n' >"$work/big-bonus.script"
"$build/tools/screen_at" --script "$work/big-bonus.script" \
    --data-dir "$(data_folder big-bonus 100 1)" --clock "$clock" --at-ms 42000 \
    --screenshot "$root/docs/big-bonus.png"
grep -q '777' "$work/big-bonus/VELMO1.DAT" || { echo "no big bonus before the picture" >&2; exit 1; }

# Three medals and the demonstration on: the medals are gone after the third game.
printf 'line 3\n' >"$work/farewell.script"
"$build/velmorantix" --headless --script "$work/farewell.script" \
    --data-dir "$(data_folder farewell 3 1)" --clock "$clock" --max-passes 5000 \
    --screenshot "$root/docs/farewell.png"
head -n 1 "$work/farewell/VELCOIN.DAT" | grep -q '^ 0 ' || { echo "the medals did not run out" >&2; exit 1; }

# The same in English.
"$build/velmorantix" --headless --english --script "$work/start.script" \
    --data-dir "$(data_folder start-english 100 0)" --clock "$clock" --max-passes 1 \
    --screenshot "$root/docs/start-english.png"
"$build/tools/screen_at" --english --script "$work/big-bonus.script" \
    --data-dir "$(data_folder big-bonus-english 100 1)" --clock "$clock" --at-ms 42000 \
    --screenshot "$root/docs/big-bonus-english.png"
"$build/velmorantix" --headless --english --script "$work/farewell.script" \
    --data-dir "$(data_folder farewell-english 3 1)" --clock "$clock" --max-passes 5000 \
    --screenshot "$root/docs/farewell-english.png"

cp "$root/tests/window/expected/help-keys.png" "$root/docs/help-keys.png"
cp "$root/tests/window/expected/help-messages-1.png" "$root/docs/help-messages.png"

echo "docs/start.png docs/spinning.png docs/big-bonus.png docs/farewell.png"
echo "docs/start-english.png docs/big-bonus-english.png docs/farewell-english.png"
echo "docs/help-keys.png docs/help-messages.png"
