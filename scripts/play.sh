#!/usr/bin/env bash
# Installs what is missing, builds VELMORANTIX and starts it; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target velmorantix_player
exec "$root/build/velmorantix" "$@"
