#!/usr/bin/env bash
# The quit box of an offline game, as a screen reader hears it: an alert
# named "Confirmation." holding the question, No focused; No keeps the
# game and Yes leaves it.
#   quit_box_events.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

game_folder sounds.dat American.dict

/usr/bin/python3 "$here/quit_box_events.py" "$game" "$work/run" ||
  fail "the quit box was not announced as it should be"
echo "quit box events: ok"
