#!/usr/bin/env bash
# The game as a web page.
#   scripts/web.sh build   makes the page's static folder, build/web/site
#   scripts/web.sh [serve] builds it and serves it on http://localhost:8000 (PORT=... for another)
#   scripts/web.sh test    builds it and runs the browser tests in headless Chromium
# The page is built with Debian's Emscripten, offline; the glyph artwork and the font tables are
# made first by the native tools, from NATIVE_BUILD when it names a native build folder that
# has them (as scripts/test.sh does), otherwise in build/web/native. The tests compare the page
# with the headless program of that folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/web
site=$out/site
jobs=${JOBS:-$(nproc)}
native=${NATIVE_BUILD:-$out/native}
# Debian's Emscripten finds its JavaScript optimizer's acorn among Debian's Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# It uses the system libraries Debian built into its cache, which it keeps read-only.
unset EM_CACHE

# Runs a generator writing FILE (its last argument) and keeps the old FILE when nothing changed,
# so that the page's program is not rebuilt for nothing.
generate() {
  local file=${*: -1}
  "${@:1:$#-1}" "$file.new"
  if cmp -s "$file.new" "$file"; then rm "$file.new"; else mv "$file.new" "$file"; fi
}

build() {
  "$root/scripts/install-deps.sh" web
  if [ -z "${NATIVE_BUILD:-}" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=ON \
      -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCHMARKS=OFF >/dev/null
  fi
  cmake --build "$native" --parallel "$jobs" --target glyph_compiler font_table icon_maker velmorantix >/dev/null
  mkdir -p "$out/generated"
  generate "$native/tools/glyph_compiler" "$root/assets/glyphs.txt" "$out/generated/glyph_artwork_data.cpp"
  generate "$native/tools/font_table" "$out/generated/font_table_data.cpp"
  emcmake cmake -S "$root/web" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release \
    -DVELMO_GENERATED_DIR="$out/generated" >/dev/null 2>"$out/emcmake.log" ||
    { cat "$out/emcmake.log" >&2; exit 1; }
  cmake --build "$out/wasm" --parallel "$jobs" >/dev/null
  rm -rf "$site"
  mkdir -p "$site"
  cp "$out/wasm/velmorantix.js" "$out/wasm/velmorantix.wasm" "$site/"
  cp "$root"/web/index.html "$root"/web/page.js "$root"/web/page.css "$root"/web/beeper-worklet.js \
    "$root"/web/record-store.js "$root"/web/manifest.webmanifest "$root"/web/service-worker.js "$site/"
  # The game's own icon, at the sizes the page, its manifest and a phone's home screen take.
  "$native/tools/icon_maker" "$out/icons"
  mkdir -p "$site/icons"
  for size in 32 64 128 256; do
    cp "$out/icons/${size}x${size}/apps/velmorantix.png" "$site/icons/velmorantix-$size.png"
  done
  # The build stamped into the service worker and the page, so that it is fetched and kept whole.
  node "$root/web/make-offline.js" "$site"
  echo "built $site" >&2
}

serve() {
  local port=${PORT:-8000}
  echo "serving $site on http://localhost:$port (Ctrl+C stops)" >&2
  exec node "$root/web/serve.js" "$site" "$port"
}

case "${1:-serve}" in
  build) build ;;
  serve) build; serve ;;
  test)
    build
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
    VELMO_BIN="$native/velmorantix" node --test "$root/tests/web/"
    ;;
  *) echo "usage: scripts/web.sh [build|serve|test]" >&2; exit 2 ;;
esac
