#!/usr/bin/env bash
# "Load Game."'s file chooser, as a screen reader hears it: the first thing
# presented of it, its activation or the current file of its list (which
# the chooser moves to the first file once the folder is read, often before
# it is activated), says its title. Escape closes it and the main menu is
# back.
#   file_chooser_events.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

game_folder sounds.dat American.dict
# The chooser opens in the home folder; with a file there it has a first
# file to move to.
: >"$HOME/first game.ssf"

/usr/bin/python3 "$here/events.py" chooser "$game" "$work/run" ||
  fail "the file chooser was not announced as it should be"
echo "file chooser events: ok"
