#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# them all; then builds the tests that run threads with ThreadSanitizer into build-tsan/ and runs
# those. Usage: scripts/sanitize.sh [address|thread]   (both when no argument is given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=$(nproc)

# The tests that drive the game's services from more than one thread, one "program filter" a
# line: the test program in build-tsan/tests/ and a GoogleTest filter naming its tests. These are
# the only ones ThreadSanitizer runs; a test program with threads of its own gets a line here.
thread_tests=(
  "platform_tests ThreadedMusic.*:KeyboardBuffer.KeysPushedFromAnotherThreadAllArrive"
  "sim_tests SimulationRunTest.*"
  "window_tests KeyChannel.*:BeeperFeed.*:FrameMailbox.*:FrameOffers.*:PauseGate.*"
  "analysis_tests ObservedDaysTest.*"
)
# Each thread test runs this many times over, so that more interleavings are seen.
thread_repeats=${VELMO_TSAN_REPEAT:-20}

# -O1 and line tables only: half the compile time of -O2 -g, with every report's file and line.
configure() {
  cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELMO_BUILD_BENCHMARKS=OFF -DVELMO_SANITIZE="$2" >/dev/null
}

address() {
  echo "== AddressSanitizer and UndefinedBehaviorSanitizer: every test (build-asan/, $(date +%T))"
  configure "$root/build-asan" address,undefined
  cmake --build "$root/build-asan" --parallel "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan-suppressions.txt":print_suppressions=0 \
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"
}

thread() {
  echo "== ThreadSanitizer: the tests that run threads (build-tsan/, $(date +%T))"
  configure "$root/build-tsan" thread
  local programs=()
  for entry in "${thread_tests[@]}"; do programs+=("${entry%% *}"); done
  cmake --build "$root/build-tsan" --parallel "$jobs" --target "${programs[@]}"
  for entry in "${thread_tests[@]}"; do
    local program=${entry%% *} filter=${entry#* } log
    log=$(TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
      "$root/build-tsan/tests/$program" --gtest_filter="$filter" --gtest_repeat="$thread_repeats" 2>&1) || {
      echo "$log"
      echo "sanitize: ThreadSanitizer failed in $program $filter" >&2
      return 1
    }
    # A filter that names no test would pass while testing nothing.
    if ! grep -q '^\[  PASSED  \] [1-9]' <<<"$log"; then
      echo "$log"
      echo "sanitize: $program $filter ran no test" >&2
      return 1
    fi
    echo "$program $filter: $(grep -c '^\[       OK \]' <<<"$log") test runs passed, no race"
  done
}

case "$which" in
  address) address ;;
  thread) thread ;;
  all) address && thread ;;
  *) echo "usage: scripts/sanitize.sh [address|thread]" >&2; exit 2 ;;
esac
