#!/usr/bin/env bash
# Instructions a simulated game takes on one thread, counted by valgrind's callgrind: two days of
# one machine, 20,000 and 120,000 games, and the difference over the 100,000 games between them,
# so start-up drops out. The count hardly moves from run to run: a regression figure.
#   bench/instructions_per_game.sh [PROGRAM] [TYPES] [SETTING]
#   bench/instructions_per_game.sh build/velmorantix "1 2 3" 4
set -euo pipefail

program=${1:-build/velmorantix}
types=${2:-"1 2 3"}
setting=${3:-4}
if ! command -v valgrind >/dev/null; then
  echo "valgrind is missing: scripts/install-deps.sh installs it" >&2
  exit 2
fi

instructions() {  # games type
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" simulate \
    --machine-type "$2" --setting "$setting" --machines 1 --games "$1" --threads 1 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}

for type in $types; do
  short=$(instructions 20000 "$type")
  long=$(instructions 120000 "$type")
  echo "type $type setting $setting: $(((long - short) / 100000)) instructions a game"
done
