#!/usr/bin/env bash
# The Debian package of a built tree: cpack makes it, dpkg -x unpacks it into a folder (a real
# install would need root and change the system), and the test checks that every file is where
# Debian puts a game's, that the package names its libraries and no MPI, font package or FreeType,
# that its programs are stripped, hardened and have no library path of their own, that only the
# window program links SDL2 and the game finds it, that it carries its
# copyright file and changelog, that lintian and desktop-file-validate find nothing, and that the
# unpacked program plays a headless run as the built one does.
# Usage: debian_package_test.sh BUILD_DIR WORK_DIR HARDENED (1, or 0 for a sanitizer's build,
# which goes without the checked buffer calls)
set -euo pipefail
build=$1
work=$2
hardened=${3:-1}
rm -rf "$work"
mkdir -p "$work"
fail() { echo "debian_package: $*" >&2; exit 1; }
for tool in lintian desktop-file-validate readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh test installs it"
done

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/velmorantix_*.deb)
dpkg-deb -x "$deb" "$work/root"

for file in usr/games/velmorantix usr/libexec/velmorantix/velmorantix-window \
            usr/share/applications/velmorantix.desktop \
            usr/share/man/man6/velmorantix.6.gz; do
  [ -f "$work/root/$file" ] || fail "$file is missing"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/velmorantix.png"
  [ -f "$icon" ] || fail "the ${size}x${size} icon is missing"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  word="0 0 $((size / 256)) $((size % 256))"
  [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " $word $word" ] ||
    fail "the ${size}x${size} icon has another size"
done
grep -qx 'Icon=velmorantix' "$work/root/usr/share/applications/velmorantix.desktop" ||
  fail "the menu entry names no icon"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the section games"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng16 libcairo2; do
  case "$depends" in *"$library"*) ;; *) fail "Depends does not name $library: $depends" ;; esac
done
# The font is built into the program: neither the font package nor FreeType is needed to run it;
# MPI is velmorantix-mpi's, which the package does not hold.
for needless in xfonts-shinonome libfreetype6 mpi libfabric libucx; do
  case "$depends" in *"$needless"*) fail "Depends names $needless: $depends" ;; esac
done

# The programs as Debian ships them: no library path of their own, no MPI or FreeType linked, no
# symbol table, and hardened (relocations read-only and bound at start, position-independent).
# Only the window program links SDL2.
for program in "$work/root/usr/games/velmorantix" \
               "$work/root/usr/libexec/velmorantix/velmorantix-window"; do
  name=$(basename "$program")
  readelf -d "$program" >"$work/dynamic"
  if grep -E '\((RPATH|RUNPATH)\)' "$work/dynamic"; then fail "$name has a library path"; fi
  if grep -E 'NEEDED.*(libmpi|libfreetype)' "$work/dynamic"; then fail "$name links MPI or FreeType"; fi
  readelf -SW "$program" >"$work/sections"
  if grep -E ' \.(symtab|debug_[a-z]+|comment) ' "$work/sections"; then fail "$name is not stripped"; fi
  grep -q 'BIND_NOW' "$work/dynamic" || fail "$name's relocations are not bound at start (-z now)"
  readelf -lW "$program" | grep GNU_RELRO >/dev/null || fail "$name has no read-only relocations (relro)"
  readelf -hW "$program" | grep 'Type:.*DYN' >/dev/null || fail "$name is not position-independent"
done
if readelf -d "$work/root/usr/games/velmorantix" | grep -E 'NEEDED.*lib(SDL2|X11)'; then
  fail "velmorantix links SDL2 or X11 itself: only velmorantix-window should"
fi

# The maintainer is the one set at build time (VELMO_MAINTAINER), and signs the latest entry of
# the changelog.
maintainer=$(sed -n 's/^VELMO_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
  fail "Maintainer is $(dpkg-deb -f "$deb" Maintainer), not VELMO_MAINTAINER's $maintainer"
# What Debian expects of every package: a machine-readable copyright file, and the changelog
# compressed, its latest entry the package's version.
doc=$work/root/usr/share/doc/velmorantix
head -1 "$doc/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
for field in 'Files: \*' 'Copyright: .*' 'License: .*'; do
  grep -qx "$field" "$doc/copyright" || fail "the copyright file has no line '$field'"
done
zcat "$doc/changelog.gz" >"$work/changelog" || fail "changelog.gz is missing or not gzip"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
  fail "the changelog does not parse"
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "the changelog's version $changelog_version is not the package's"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$maintainer" ] ||
  fail "the changelog's latest entry is signed by another than the Maintainer $maintainer"
zcat "$work/root/usr/share/man/man6/velmorantix.6.gz" | sed -n 1p | grep '^\.TH VELMORANTIX 6 "' >/dev/null ||
  fail "the man page has no title line"

# The menu entry is valid and starts the program the package holds.
desktop=$work/root/usr/share/applications/velmorantix.desktop
if ! desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || [ -s "$work/desktop.log" ]; then
  cat "$work/desktop.log" >&2
  fail "desktop-file-validate finds fault with the menu entry"
fi
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$work/root/usr/games/${exec_line%% *}" ] || fail "Exec=$exec_line is no program of the package"

# Lintian, Debian's package checker, finds no error and no warning, nor (in a hardened build) a
# hardening flag missing.
status=0
lintian --info "$deb" >"$work/lintian.log" 2>&1 || status=$?
# 1 is errors found, which the lines below name; anything else is lintian failing to run.
[ "$status" -le 1 ] || { cat "$work/lintian.log" >&2; fail "lintian ended with status $status"; }
pattern='^[EW]: '
if [ "$hardened" = 1 ]; then pattern="$pattern|^I: .*hardening-"; fi
if grep -E "$pattern" "$work/lintian.log" >&2; then fail "lintian reports the above"; fi

# The unpacked program plays as the built one.
printf 'line 3\nkey 5 0\nkey 40 1\nkey 60 2\nkey 80 3\nkey 200 /\n' >"$work/script"
for program in "$work/root/usr/games/velmorantix" "$build/velmorantix"; do
  name=$(basename "$(dirname "$program")")
  mkdir -p "$work/run-$name"
  "$program" --headless --script "$work/script" --clock 12:00:00.00 \
    --data-dir "$work/run-$name" --trace "$work/run-$name/trace.jsonl" ||
    fail "$program ended with status $?"
done
cmp "$work/run-games/trace.jsonl" "$work/run-$(basename "$build")/trace.jsonl" ||
  fail "the unpacked program's trace differs from the built one's"
cmp "$work/run-games/VELCOIN.DAT" "$work/run-$(basename "$build")/VELCOIN.DAT" ||
  fail "the unpacked program's record differs from the built one's"
"$work/root/usr/games/velmorantix" --version | grep '^velmorantix ' >/dev/null || fail "--version"
# Without a display the unpacked program gets as far as the window program, which says there is
# none: it found it in the package's libexec folder.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/games/velmorantix" --data-dir "$work/run-games" \
  2>"$work/window.err" </dev/null || status=$?
[ "$status" = 2 ] && grep -q 'cannot open the window: there is no display' "$work/window.err" ||
  fail "the unpacked program did not reach its window program: $(cat "$work/window.err")"
echo "debian_package: $deb installs and plays"
