#!/usr/bin/env bash
# Screen changes and a message box of the real program, as a screen reader
# hears them: each new screen's first focus is its list or field, by name,
# taken while the focus before it is still alive (so the screen reader can
# say where the player now is); the please-wait field reads its message
# once, as its text, not also as its name; the "Oh no!" box is an alert
# named by its caption holding its text, with OK focused; no column header
# takes the focus.
#   screen_events.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

game_folder sounds.dat American.dict

/usr/bin/python3 "$here/events.py" screens "$game" "$work/run" ||
  fail "the screens were not announced as they should be"
echo "screen events: ok"
