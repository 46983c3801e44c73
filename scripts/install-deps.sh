#!/usr/bin/env bash
# Installs the Debian packages of one set, skipping those already present.
#   scripts/install-deps.sh [SET]         installs SET (play when none is named)
#   scripts/install-deps.sh --list SET    prints SET's packages, one a line, and installs nothing
# The sets:
#   play   what building and playing the game needs: the compiler, SDL2, the fonts, the graphs' Cairo
#   test   play, and what the tests need: GoogleTest, Google Benchmark, valgrind, an X server of
#          their own (Xvfb, xdotool, xwd) and a window manager (openbox), the Debian package's tools and Open MPI,
#          and the Python module's pybind11, Python's headers, numpy, pandas and pytest
#   web    play, and what the web page needs: Emscripten, and Chromium for its tests
#   all    every package of the other sets
set -euo pipefail

usage() {
  echo "usage: scripts/install-deps.sh [play|test|web|all] | --list play|test|web|all" >&2
  exit 2
}

play=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libfreetype-dev libpng-dev libcairo2-dev
  xfonts-shinonome fonts-dejavu-core
)
test_only=(
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  xvfb xdotool x11-apps openbox dpkg-dev lintian desktop-file-utils
  libopenmpi-dev openmpi-bin
  pybind11-dev python3-dev python3-numpy python3-pandas python3-pytest
)
web_only=(emscripten node-acorn chromium)

# The packages of set $1, or nothing when there is no such set.
packages_of() {
  case "$1" in
    play) printf '%s\n' "${play[@]}" ;;
    test) printf '%s\n' "${play[@]}" "${test_only[@]}" ;;
    web) printf '%s\n' "${play[@]}" "${web_only[@]}" ;;
    all) printf '%s\n' "${play[@]}" "${test_only[@]}" "${web_only[@]}" ;;
  esac
}

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
  [ $# -eq 1 ] || usage
fi
[ $# -le 1 ] || usage
set_name=${1:-play}
mapfile -t packages < <(packages_of "$set_name")
[ ${#packages[@]} -gt 0 ] || { echo "install-deps.sh: no set named '$set_name'" >&2; usage; }

if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing ($set_name): ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
