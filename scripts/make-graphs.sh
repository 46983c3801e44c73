#!/usr/bin/env bash
# Makes the analyst's pictures in docs/: the slump graph of one day played headless by the
# demonstration, and the band graph of the normal program's six settings with that day drawn
# over them. The clock and the saved record are fixed, so the pictures come out the same.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target velmorantix

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs" "$work/data"

# 15000 medals and the demonstration switched on: the machine plays by itself. About 23 passes
# make a game, so 190,000 passes are a little over a day of 8000 games.
printf ' %d \r\n' 15000 0 0 0 0 0 0 6 0 0 0 0 1 >"$work/data/VELCOIN.DAT"
printf 'line 3\n' >"$work/day.script"
"$build/velmorantix" --headless --script "$work/day.script" --data-dir "$work/data" \
    --clock 19:30:00.00 --max-passes 190000 --trace "$work/day.jsonl"

"$build/velmorantix" graph "$work/day.jsonl" -o "$root/docs/slump-graph.png"
"$build/velmorantix" simulate --machine-type 3 --graph "$root/docs/band-graph.png" \
    --overlay "$work/day.jsonl" >/dev/null
echo "docs/slump-graph.png and docs/band-graph.png written"
