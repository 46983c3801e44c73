#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# With --full it goes on with what CI runs besides: a soak of a million simulated games with the
# game's invariants checked after each, the program built without the window, the graphs and MPI
# (build-minimal/, as a cluster node builds it) and run headless and simulating, the sanitizer builds (scripts/sanitize.sh) and a short
# fuzz run (scripts/fuzz.sh), and the web page built and tested in headless Chromium
# (scripts/web.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  "") full=false ;;
  --full) full=true ;;
  *) echo "usage: scripts/test.sh [--full]" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh" test

# The program as a cluster node builds it: no window, no graphs, no MPI. It must link none of
# their libraries, play a golden run headless byte for byte and simulate.
minimal() {
  local build=$root/build-minimal run=$root/build-minimal/golden-demo-type1
  local golden=$root/tests/golden/runs/demo-type1 status
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=ON -DVELMO_WINDOW=OFF \
    -DVELMO_GRAPHS=OFF -DVELMO_MPI=OFF -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target velmorantix >/dev/null
  if ldd "$build/velmorantix" | grep -Ei 'libSDL2|libX11|libcairo|libmpi'; then
    echo "test: the minimal build links a library it was built without" >&2
    return 1
  fi
  # The window and the graphs asked of it are refused with exit 2 and a word on why.
  local asked
  for asked in "" "graph trace.jsonl -o day.png" "simulate --graph day.png"; do
    status=0
    # shellcheck disable=SC2086  # the words of the command line
    "$build/velmorantix" $asked 2>"$build/refused" || status=$?
    if [[ $status != 2 ]] || ! grep -q 'this build has no' "$build/refused"; then
      echo "test: the minimal build's velmorantix $asked gave exit $status:" >&2
      cat "$build/refused" >&2
      return 1
    fi
  done
  rm -rf "$run" && mkdir -p "$run"
  cp "$golden/script" "$golden/VELCOIN.DAT" "$run/"
  status=0
  # shellcheck disable=SC2046  # args is the run's command line, one word each
  (cd "$run" && "$build/velmorantix" $(cat "$golden/args") >stdout 2>stderr) || status=$?
  echo "$status" >"$run/status"
  for name in status stdout stderr VELCOIN.DAT VELMO1.DAT trace.jsonl; do
    cmp "$golden/expected/$name" "$run/$name" || {
      echo "test: the minimal build's headless run differs from $golden in $name" >&2
      return 1
    }
  done
  [[ "$(cd "$run" && sha256sum <audio.wav | cut -d' ' -f1)" == \
     "$(cut -d' ' -f1 "$golden/expected/audio.wav.sha256")" ]] || {
    echo "test: the minimal build's audio.wav differs from $golden" >&2
    return 1
  }
  # The golden picture is kept by its pixels; the full build's picture of the same run, written
  # by the same libpng, must be the same file.
  local full=$run/full
  mkdir -p "$full" && cp "$golden/script" "$golden/VELCOIN.DAT" "$full/"
  # shellcheck disable=SC2046  # args is the run's command line, one word each
  (cd "$full" && "$root/build/velmorantix" $(cat "$golden/args") >/dev/null 2>&1) || true
  cmp "$full/screen.png" "$run/screen.png" || {
    echo "test: the minimal build's screen.png differs from the full build's" >&2
    return 1
  }
  "$build/velmorantix" simulate --machines 20 --games 2000 --check-invariants >/dev/null
}
if $full; then "$root/scripts/install-deps.sh" web; fi
echo "== build and test ($(date +%T))"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=ON \
  -DVELMO_BUILD_TESTS=ON -DVELMO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
if $full; then
  echo "== soak: 10^6 games in demonstration mode, invariants checked after every game ($(date +%T))"
  "$root/build/velmorantix" simulate --machines 100 --games 556 --check-invariants >/dev/null
  echo "== the program without window, graphs and MPI (build-minimal/, $(date +%T))"
  minimal
  "$root/scripts/sanitize.sh"
  echo "== fuzz: the committed seeds and a fixed short run ($(date +%T))"
  "$root/scripts/fuzz.sh"
  echo "== the web page, built with Emscripten and played in headless Chromium ($(date +%T))"
  NATIVE_BUILD="$root/build" "$root/scripts/web.sh" test
fi
