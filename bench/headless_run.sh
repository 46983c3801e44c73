#!/usr/bin/env bash
# Whole-command times of headless runs, the median of RUNS runs of each (wall and user seconds,
# peak resident memory), each run from the same saved record in a fresh data folder:
#   demo-sound   a 200,000-pass demonstration of type 1 writing its WAV (to the temporary folder)
#   demo         the same without sound
#   rest-1e6     the demonstration off, the machine at rest until the key "/" at pass 1,000,000
#   rest-1e9     the same at pass 1,000,000,000 (played one by one, some twenty minutes)
#   bench/headless_run.sh [PROGRAM] [RUNS] [CASES]
#   bench/headless_run.sh build/velmorantix 5 "demo-sound demo rest-1e6 rest-1e9"
set -euo pipefail

program=$(realpath "${1:-build/velmorantix}")
runs=${2:-5}
cases=${3:-"demo-sound demo rest-1e6 rest-1e9"}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

demo_record=$here/tests/golden/runs/demo-type1/VELCOIN.DAT    # the demonstration on
rest_record=$here/tests/golden/runs/manual-type1/VELCOIN.DAT  # off
printf 'line 1\nkey 200000 /\n' >"$work/demo"
printf 'line 1\nkey 1000000 /\n' >"$work/rest-1e6"
printf 'line 1\nkey 1000000000 /\n' >"$work/rest-1e9"

# One run: prints "wall user peak-KiB".
once() {  # record script extra-arguments...
  local record=$1 script=$2
  shift 2
  rm -rf "$work/data" && mkdir "$work/data" && cp "$record" "$work/data/VELCOIN.DAT"
  /usr/bin/time -f '%e %U %M' -o "$work/time" "$program" --headless --script "$script" \
    --data-dir "$work/data" --clock 10:01:16.00 "$@" >/dev/null
  cat "$work/time"
}

median() {  # column
  sort -n -k"$1" "$work/times" | awk -v c="$1" '{v[NR] = $c} END {print v[int((NR + 1) / 2)]}'
}

for name in $cases; do
  : >"$work/times"
  for ((i = 0; i < runs; ++i)); do
    case $name in
      demo-sound) once "$demo_record" "$work/demo" --audio-out "$work/audio.wav" ;;
      demo) once "$demo_record" "$work/demo" ;;
      rest-1e6 | rest-1e9) once "$rest_record" "$work/$name" ;;
      *) echo "unknown case $name" >&2 && exit 2 ;;
    esac >>"$work/times"
  done
  echo "$name: wall $(median 1) s, user $(median 2) s, peak $(($(median 3) / 1024)) MiB"
done
