#!/usr/bin/env bash
# Installs what is missing, builds VELMORANTIX and starts it; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" play
# Playing needs neither the tests nor the benchmarks (nor their packages).
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release \
  -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target velmorantix_player
exec "$root/build/velmorantix" "$@"
