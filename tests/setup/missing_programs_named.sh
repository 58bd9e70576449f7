#!/usr/bin/env bash
# A test script run where a program it needs is not installed fails at once
# naming that program, not with whatever later step the missing program
# breaks (a window manager that seems not to start when xprop is missing).
#   missing_programs_named.sh SOURCE-FOLDER
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# script (under tests/) | the program taken away
cases=(
  "gui/atspi/window_restored_size.sh  xprop"
  "gui/atspi/window_restored_size.sh  openbox"
  "gui/atspi/launcher_normal_exit.sh  xdotool"
  "gui/atspi/tree.sh                  dbus-daemon"
  "gui/run-under-xvfb.sh              Xvfb"
  "linking/engine_once.sh             nm"
)

# Every program of the system's PATH, less the one each case takes away.
bin="$work/bin"
mkdir "$bin"
for folder in /usr/local/bin /usr/bin /bin; do
  [ -L "$folder" ] && continue  # /bin is /usr/bin on a merged system
  for tool in "$folder"/*; do
    [ -e "$bin/${tool##*/}" ] || ln -s "$tool" "$bin/${tool##*/}"
  done
done

failures=0
for row in "${cases[@]}"; do
  read -r script program <<<"$row"
  [ -L "$bin/$program" ] && mv "$bin/$program" "$work/away"
  status=0
  PATH="$bin" "$source_dir/tests/$script" "$work" true >"$work/stdout" 2>"$work/stderr" || status=$?
  if [ "$status" -eq 0 ] || ! grep -q "needs $program, which is not installed" "$work/stderr"; then
    echo "FAIL: $script without $program (status $status) did not say so:" >&2
    cat "$work/stderr" >&2
    failures=$((failures + 1))
  fi
  [ ! -L "$work/away" ] || mv "$work/away" "$bin/$program"
done
[ "$failures" -eq 0 ] || exit 1
echo "test scripts name the programs they miss: ok"
