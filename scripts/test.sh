#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# With --full it goes on with what CI runs besides: the sanitizer builds (scripts/sanitize.sh)
# and a short fuzz run (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  "") full=false ;;
  --full) full=true ;;
  *) echo "usage: scripts/test.sh [--full]" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=ON >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
if $full; then
  "$root/scripts/sanitize.sh"
  "$root/scripts/fuzz.sh"
fi
