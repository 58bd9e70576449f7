#!/usr/bin/env bash
# The start-up error box, as a screen reader hears it, on several runs: the
# program started from a folder without "sounds.dat" activates an alert
# named "Oops." that holds the question, and gives the focus to No, Tab
# moving between the buttons only, so that
# Enter (sent to whatever has the focus: the test focuses no window) sends
# nothing and ends the program.
#   oops_box_events.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

trace=()
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
  trace=(strace -f -qq -e trace=connect -o "$work/connects")
fi
for run in 1 2 3 4 5; do
  rm -rf "$work/empty" && mkdir "$work/empty"
  "${trace[@]}" /usr/bin/python3 "$here/events.py" oops "$game" "$work/empty" ||
    fail "run $run: the box was not announced as it should be"
  if [ ${#trace[@]} -gt 0 ] && grep -E 'AF_INET6?[,}]' "$work/connects"; then
    fail "run $run: Enter on the box opened a network connection"
  fi
done
echo "Oops. box events: ok"
