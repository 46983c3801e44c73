#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# With --full it goes on with what CI runs besides: a soak of a million simulated games with the
# game's invariants checked after each, the sanitizer builds (scripts/sanitize.sh) and a short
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
if $full; then "$root/scripts/install-deps.sh" web; fi
echo "== build and test ($(date +%T))"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=ON \
  -DVELMO_BUILD_TESTS=ON -DVELMO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
if $full; then
  echo "== soak: 10^6 games in demonstration mode, invariants checked after every game ($(date +%T))"
  "$root/build/velmorantix" simulate --machines 100 --games 556 --check-invariants >/dev/null
  "$root/scripts/sanitize.sh"
  echo "== fuzz: the committed seeds and a fixed short run ($(date +%T))"
  "$root/scripts/fuzz.sh"
  echo "== the web page, built with Emscripten and played in headless Chromium ($(date +%T))"
  NATIVE_BUILD="$root/build" "$root/scripts/web.sh" test
fi
