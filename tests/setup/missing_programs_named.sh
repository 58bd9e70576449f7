#!/usr/bin/env bash
# A test script run where a program it needs is not installed fails at once
# naming that program, not with whatever later step the missing program
# breaks (a window manager that seems not to start when xprop is missing).
#   missing_programs_named.sh SOURCE-FOLDER
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# script (under tests/) | the programs taken away | what it says it needs
cases=(
  "gui/atspi/window_restored_size.sh | xprop                  | xprop, which is not installed"
  "gui/atspi/window_restored_size.sh | openbox                | openbox, which is not installed"
  "gui/atspi/window_restored_size.sh | openbox xwininfo       | openbox and xwininfo, which are not installed"
  "gui/atspi/window_restored_size.sh | openbox xprop xwininfo | openbox, xprop and xwininfo, which are not installed"
  "gui/atspi/launcher_normal_exit.sh | xdotool                | xdotool, which is not installed"
  "gui/atspi/launcher_normal_exit.sh | dbus-daemon xdotool    | dbus-daemon and xdotool, which are not installed"
  "gui/atspi/tree.sh                 | dbus-daemon            | dbus-daemon, which is not installed"
  "gui/run-under-xvfb.sh             | Xvfb                   | Xvfb, which is not installed"
  "linking/engine_once.sh            | nm                     | nm, which is not installed"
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
mkdir "$work/away"
for row in "${cases[@]}"; do
  IFS='|' read -r script programs needs <<<"$row"
  read -r script <<<"$script"
  read -r -a programs <<<"$programs"
  read -r needs <<<"$needs"
  for program in "${programs[@]}"; do
    [ ! -L "$bin/$program" ] || mv "$bin/$program" "$work/away/"
  done
  status=0
  PATH="$bin" "$source_dir/tests/$script" "$work" true >"$work/stdout" 2>"$work/stderr" || status=$?
  if [ "$status" -eq 0 ] || ! grep -qF "needs $needs" "$work/stderr"; then
    echo "FAIL: $script without ${programs[*]} (status $status) did not say it needs $needs:" >&2
    cat "$work/stderr" >&2
    failures=$((failures + 1))
  fi
  find "$work/away" -mindepth 1 -maxdepth 1 -exec mv -t "$bin" {} +
done
[ "$failures" -eq 0 ] || exit 1
echo "test scripts name the programs they miss: ok"
