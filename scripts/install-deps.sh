#!/usr/bin/env bash
# Installs the Debian packages VELMORANTIX needs to build, play and test, skipping those already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libpng-dev libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  xfonts-shinonome fonts-dejavu-core
  libx11-dev xvfb xdotool x11-apps dpkg-dev
  emscripten node-acorn chromium
  libopenmpi-dev openmpi-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
