#!/usr/bin/env bash
# The real program started from the game folder runs the game; "Exit." in
# the main menu ends it normally: no box, nothing printed, and the settings
# file written with the guest name.
#   launcher_normal_exit.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

# No voice: speaking fails inside the game's handlers, which it survives.
private_home no-speech
start_program "$game"

atspi node "Main Menu." || fail "the main menu did not appear"
focus_window 'Runewright\. By Quillfen\.'
xdotool key --clearmodifiers End Return
wait_for_end "$program"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ ! -s "$work/stdout" ] || fail "the program printed something"
settings="$work/config/Quillfen Runewright.dat"
[ -f "$settings" ] || fail "no settings file was written"
grep -aq 'Guest[0-9]\{6\}' "$settings" || fail "the settings file lacks the guest name"
echo "launcher normal exit: ok"
