#!/usr/bin/env bash
# velmorantix hands a game in a window to velmorantix-window by exec: found beside it or in the
# install's libexec folder, with the same arguments, process, standard streams and exit status;
# a missing or unrunnable window program is said with the paths looked at, and exit 2. The
# commands without a window load no SDL2 (the dynamic loader's own list of the files it opens).
# Usage: window_program_test.sh VELMORANTIX VELMORANTIX_WINDOW WORK_DIR
set -euo pipefail
program=$1
window=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "window_program: $*" >&2; exit 1; }

# A stand-in for the window program: it writes its arguments, its process id and its standard
# input where the test reads them, echoes that input, and ends with status 7.
fake_window() {
  mkdir -p "$(dirname "$1")"
  cat >"$1" <<'FAKE'
#!/bin/sh
printf '%s\n' "$@" >"$(dirname "$0")/arguments"
echo $$ >"$(dirname "$0")/pid"
read -r line
echo "window read: $line"
exit 7
FAKE
  chmod +x "$1"
}

# Each case: the layout under $work/CASE (where the program is copied, where the stand-in goes).
while read -r name program_at window_at; do
  root=$work/$name
  mkdir -p "$root/$(dirname "$program_at")"
  cp "$program" "$root/$program_at"
  fake_window "$root/$window_at"
  status=0
  echo "a line for the window" | "$root/$program_at" --scale 2 --mute >"$root/out" 2>"$root/err" &
  pid=$!
  wait "$pid" || status=$?
  [ "$status" = 7 ] || fail "$name: the window's status 7 came back as $status: $(cat "$root/err")"
  here=$(dirname "$root/$window_at")
  [ "$(cat "$here/pid")" = "$pid" ] || fail "$name: the window program ran in another process"
  [ "$(tr '\n' ' ' <"$here/arguments")" = "--scale 2 --mute " ] ||
    fail "$name: the window program was given: $(cat "$here/arguments")"
  grep -qx 'window read: a line for the window' "$root/out" ||
    fail "$name: the window program did not have the program's standard input and output"
done <<'CASES'
beside   velmorantix        velmorantix-window
libexec  bin/velmorantix    libexec/velmorantix/velmorantix-window
games    games/velmorantix  libexec/velmorantix/velmorantix-window
CASES

# The commands that answer themselves never reach the window program.
printf 'line 3\nkey 5 /\n' >"$work/script"
for arguments in --version --help "--headless --script $work/script --data-dir $work/beside/data"; do
  rm -f "$work/beside/pid"
  # shellcheck disable=SC2086
  "$work/beside/velmorantix" $arguments >/dev/null || fail "$arguments ended with status $?"
  [ ! -e "$work/beside/pid" ] || fail "$arguments started the window program"
done

# Missing: exit 2, naming both places looked at.
mkdir -p "$work/missing/bin"
cp "$program" "$work/missing/bin/velmorantix"
status=0
"$work/missing/bin/velmorantix" --mute 2>"$work/missing/err" || status=$?
[ "$status" = 2 ] || fail "a missing window program gave status $status, not 2"
for looked in "$work/missing/bin/velmorantix-window" \
              "$work/missing/libexec/velmorantix/velmorantix-window"; do
  grep -qF "the window program is missing: " "$work/missing/err" &&
    grep -qF "$looked" "$work/missing/err" ||
    fail "the message does not name $looked: $(cat "$work/missing/err")"
done

# There but not runnable: exit 2, naming it and why.
chmod -x "$work/beside/velmorantix-window"
status=0
"$work/beside/velmorantix" 2>"$work/beside/err" </dev/null || status=$?
[ "$status" = 2 ] || fail "an unrunnable window program gave status $status, not 2"
grep -qF "cannot start the window program $work/beside/velmorantix-window: Permission denied" \
  "$work/beside/err" || fail "the unrunnable window program's message: $(cat "$work/beside/err")"

# The window program itself leaves the commands to velmorantix.
status=0
"$window" --version >/dev/null 2>"$work/window-err" || status=$?
[ "$status" = 2 ] && grep -qF 'velmorantix answers' "$work/window-err" ||
  fail "velmorantix-window --version: status $status, $(cat "$work/window-err")"

# What the dynamic loader opens, by its own account (LD_DEBUG=files lists each file it loads,
# at the start and by dlopen later): SDL2 for the window program, never for the commands.
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*' | sort -u; }
ldd "$window" | grep 'libSDL2-2\.0\.so' >/dev/null || fail "the window program does not link SDL2"
while read -r command; do
  # shellcheck disable=SC2086
  files=$(loaded "$program" $command)
  grep -q '^file=libpng16\.so' <<<"$files" || fail "$command: LD_DEBUG listed no libraries: $files"
  if grep -q 'SDL' <<<"$files"; then fail "$command loads SDL2: $files"; fi
done <<CASES
--version
simulate --machines 1 --games 100 --threads 1
--headless --script $work/script --data-dir $work/headless
CASES
echo "window_program: the window reached by exec; the commands load no SDL2"
