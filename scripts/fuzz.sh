#!/usr/bin/env bash
# Builds the fuzz programs of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each for a bounded time, starting from its seeds in fuzz/corpus/.
# Usage: scripts/fuzz.sh [SECONDS_PER_PROGRAM [PROGRAM...]]
#   default 12 seconds each (about a minute for all), or $VELMO_FUZZ_SECONDS; programs are
#   named as in fuzz/, e.g. read_number for fuzz/read_number_fuzz.cpp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${VELMO_FUZZ_SECONDS:-12}}
shift || true
build=$root/build-fuzz

if [ $# -gt 0 ]; then
  programs=("$@")
else
  programs=()
  for source in "$root"/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    programs+=("$name")
  done
fi

# The C++ library's <source_location> needs clang 15 or later; Debian 12's default clang is 14.
clang=clang++-16
if ! command -v "$clang" >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-16-dev 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing: clang-16 libclang-rt-16-dev" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends clang-16 libclang-rt-16-dev
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" \
  -DVELMO_SANITIZE=address,undefined -DVELMO_FUZZ=ON -DVELMO_BUILD_TESTS=OFF \
  -DVELMO_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for name in "${programs[@]}"; do targets+=("${name}_fuzz"); done
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# New inputs found go to build-fuzz/corpus/, so a longer run goes on from the last one; the seeds
# in fuzz/corpus/ are only read. A crash, a hang or a broken promise is kept in build-fuzz/crashes/.
passed=0
failed=0
mkdir -p "$build/crashes" "$build/logs"
for name in "${programs[@]}"; do
  mkdir -p "$build/corpus/$name"
  log=$build/logs/$name.log
  if ASAN_OPTIONS=abort_on_error=1 "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" \
    "$build/corpus/$name" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz $name: $inputs inputs in ${seconds} s ($coverage), no crash"
    passed=$((passed + 1))
  else
    tail -n 40 "$log"
    echo "fuzz $name: FAILED; the input is in $build/crashes/ (replay it: $build/fuzz/${name}_fuzz FILE)" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
