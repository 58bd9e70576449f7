#!/usr/bin/env bash
# The real program started from a folder without "sounds.dat": it prints the
# error, shows the "Oops." box with its text and Yes/No, and after No it ends
# having sent nothing.
#   launcher_startup_failure.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

box_text="I've managed to catch an error during program execution. I can email this to the developer for you if you'd like, but please be aware, for data protection reasons, we may see the path on which you ran the program. Are you sure you want to email the error to the developer?"

# strace shows whether the program opened a network connection.
trace=()
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
  trace=(strace -f -qq -e trace=connect -o "$work/connects")
else
  echo "strace cannot run here: not checking for network connections" >&2
fi

mkdir "$work/empty"
(cd "$work/empty" && exec "${trace[@]}" "$game/runewright" >"$work/stdout" 2>"$work/stderr") &
program=$!
pids+=("$program")

atspi box "$box_text" || fail "the box is not as it should be"
focus_window 'Oops\.'
xdotool key --clearmodifiers alt+n
wait_for_end "$program"
[ "$status" -ne 0 ] || fail "the program ended as if nothing had failed"

grep -q 'sounds.dat' "$work/stdout" || fail "stdout lacks the error"
if [ ${#trace[@]} -gt 0 ] && grep -E 'AF_INET6?[,}]' "$work/connects"; then
  fail "the program opened a network connection"
fi
echo "launcher start-up failure: ok"
