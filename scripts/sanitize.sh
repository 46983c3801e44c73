#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# them all; then builds the tests that run threads (those labelled threads in tests/CMakeLists.txt)
# with ThreadSanitizer into build-tsan/ and runs those (ctest -L threads).
# Usage: scripts/sanitize.sh [address|thread]   (both when no argument is given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=$(nproc)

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
  cmake --build "$root/build-tsan" --parallel "$jobs" --target thread_tests
  # A label that names no test would pass while testing nothing: --no-tests=error.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir "$root/build-tsan" -L threads --no-tests=error --output-on-failure \
    --parallel "$jobs" --repeat until-fail:"$thread_repeats" || {
    echo "sanitize: ThreadSanitizer failed in a test that runs threads" >&2
    return 1
  }
}

case "$which" in
  address) address ;;
  thread) thread ;;
  all) address && thread ;;
  *) echo "usage: scripts/sanitize.sh [address|thread]" >&2; exit 2 ;;
esac
