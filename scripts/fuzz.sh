#!/usr/bin/env bash
# Builds the fuzz programs of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each, starting from its seeds in fuzz/corpus/.
# Usage: scripts/fuzz.sh [SECONDS_PER_PROGRAM [PROGRAM...]]
#   Without SECONDS (CI): a bounded check, every committed seed and then a fixed number of inputs
#   ($VELMO_FUZZ_RUNS, default 12000) made from the committed seeds only with a fixed seed, so the
#   outcome does not turn on what a random search happens to find. With SECONDS (or $VELMO_FUZZ_SECONDS): exploration
#   for that long, going on from what earlier explorations kept in build-fuzz/corpus/; what it
#   finds becomes a seed in fuzz/corpus/ and a test. Programs are named as in fuzz/, e.g.
#   read_number for fuzz/read_number_fuzz.cpp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${VELMO_FUZZ_SECONDS:-}}
shift || true
runs=${VELMO_FUZZ_RUNS:-12000}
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

# Line tables only (-g1): the reports keep file and line, the code is the same as with -g.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DVELMO_SANITIZE=address,undefined -DVELMO_FUZZ=ON -DVELMO_BUILD_TESTS=OFF \
  -DVELMO_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for name in "${programs[@]}"; do targets+=("${name}_fuzz"); done
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# An exploration keeps new inputs in build-fuzz/corpus/, so a longer run goes on from the last
# one; the fixed check writes them to a folder it empties first. The seeds in fuzz/corpus/ are
# only read. A crash, a hang or a broken promise is kept in build-fuzz/crashes/.
# The fuzzer learns from the values programs compare, and heap and stack addresses are among
# them. The fixed check does without those hints (-use_cmp=0) and runs with the same addresses
# every time: no address-space randomisation (setarch -R), an empty environment and paths
# relative to the checkout, so the stack starts alike on every machine.
fixed_start=(env -i PATH=/usr/bin:/bin ASAN_OPTIONS=abort_on_error=1)
if [ -z "$seconds" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed_start+=(setarch "$(uname -m)" -R)
fi
passed=0
failed=0
mkdir -p "$build/crashes" "$build/logs"
for name in "${programs[@]}"; do
  log=$build/logs/$name.log
  if [ -n "$seconds" ]; then
    found=build-fuzz/corpus/$name
    start=(env ASAN_OPTIONS=abort_on_error=1)
    limit=(-max_total_time="$seconds")
    extent="in ${seconds} s"
  else
    found=build-fuzz/check-corpus/$name
    rm -rf "${root:?}/$found"
    start=("${fixed_start[@]}")
    limit=(-seed=1 -runs="$runs" -use_cmp=0)
    extent="(seed 1)"
  fi
  mkdir -p "$root/$found"
  if (cd "$root" && "${start[@]}" "build-fuzz/fuzz/${name}_fuzz" "${limit[@]}" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$name-" \
    "$found" "fuzz/corpus/$name") >"$log" 2>&1; then
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz $name: $inputs inputs $extent ($coverage), no crash"
    passed=$((passed + 1))
  else
    tail -n 40 "$log"
    echo "fuzz $name: FAILED; the input is in $build/crashes/ (replay it: $build/fuzz/${name}_fuzz FILE)" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
