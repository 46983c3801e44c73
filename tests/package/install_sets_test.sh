#!/usr/bin/env bash
# The install script's sets: playing takes none of the developer's tools, each larger set holds
# the play set, and the test set's names are real packages (the tests run on them, installed).
set -euo pipefail
script=$1/scripts/install-deps.sh
fail() { echo "FAIL: $*" >&2; exit 1; }

list() { "$script" --list "$1" | sort; }
for set in play test web all; do
  [ -n "$(list "$set")" ] || fail "--list $set prints nothing"
done

heavy='^(emscripten|chromium|nodejs|valgrind|libbenchmark-dev|libopenmpi-dev|openmpi-bin|libgtest-dev)$'
if list play | grep -Eq "$heavy"; then
  fail "the play set holds developer tools: $(list play | grep -E "$heavy" | tr '\n' ' ')"
fi
for set in test web all; do
  extra=$(comm -23 <(list play) <(list "$set"))
  [ -z "$extra" ] || fail "the $set set lacks play's $extra"
done
union=$(sort -u <(list test) <(list web))
[ "$union" = "$(list all)" ] || fail "the all set is not the test and web sets together"

for p in $(list test); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null ||
    fail "$p of the test set is not an installed package"
done

for bad in "nonsense" "--list" "--list nonsense" "play test"; do
  status=0
  # shellcheck disable=SC2086
  "$script" $bad >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "install-deps.sh $bad ended with $status, not 2"
done
echo "install sets: ok"
