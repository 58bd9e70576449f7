#!/usr/bin/env bash
# Screen changes and a message box of the real program, as a screen reader
# hears them: each new screen's first focus is its list or field, by name,
# taken while the focus before it is still alive (so the screen reader can
# say where the player now is); the "Oh no!" box is an alert named by its
# caption holding its text, with OK focused; no column header takes the
# focus.
#   screen_events.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

mkdir -p "$work/home" "$work/config" "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
export SPEECHD_ADDRESS="unix_socket:$work/no-speech"
for f in sounds.dat American.dict; do ln -s "$game/$f" "$work/run/$f"; done

/usr/bin/python3 "$here/events.py" screens "$game" "$work/run" ||
  fail "the screens were not announced as they should be"
echo "screen events: ok"
