#!/usr/bin/env bash
# Rewrites the expected outputs of every golden run (tests/golden/runs/*/expected) from what the
# program does now, for a deliberate change of behaviour: review the data's diff and commit it
# with the change. `scripts/update-golden.sh PROGRAM` takes them from another build instead.
# A new run is a new folder with its `args`, its `script` and, if it starts from one, a
# VELCOIN.DAT; this script gives it its expected/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-}
if [[ -n "$program" && ! -x "$program" ]]; then
  echo "update-golden.sh: $program is not a program" >&2
  exit 2
fi
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=ON \
  -DVELMO_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target velmorantix golden_tests
VELMO_UPDATE_GOLDEN=1 VELMO_GOLDEN_BINARY="$program" "$root/build/tests/golden_tests" >/dev/null
# The runs again, compared with what was just written: a run that does not repeat itself fails.
VELMO_GOLDEN_BINARY="$program" "$root/build/tests/golden_tests" --gtest_brief=1
git -C "$root" status --short -- tests/golden/runs
