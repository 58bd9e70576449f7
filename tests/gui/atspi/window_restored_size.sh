#!/usr/bin/env bash
# The real window under a window manager (openbox): every screen is shown
# maximised, and a window the player restores goes back to its own size,
# 850 x 850 with the frame, not to a sliver; the next screen maximises it
# again.
#   window_restored_size.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
require_programs openbox xprop xwininfo
launcher_setup "$0" "$1"

game_folder sounds.dat American.dict

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

start_program "$work/run"

find_window 'Runewright\. By Quillfen\.'

maximised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
wait_until() {  # wait_until what COMMAND...
  local what=$1; shift
  for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done
  fail "the window is not $what"
}
not_maximised() { ! maximised; }

# The main menu comes half a second after the please-wait screen.
atspi node "Main Menu." || fail "the main menu did not appear"
wait_until "maximised" maximised

# What the restore button does: ask the window manager to leave the state.
/usr/bin/python3 - "$window" <<'PY'
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11
display = Gdk.Display.get_default()
GdkX11.X11Window.foreign_new_for_display(display, int(sys.argv[1])).unmaximize()
display.flush()
PY
wait_until "restored" not_maximised
sleep 0.5  # the window manager's last configure
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
outer="$(( ${size%x*} + left + right ))x$(( ${size#*x} + top + bottom ))"
[ "$outer" = "850x850" ] || fail "the restored window is $outer with its frame (client $size)"

focus_window 'Runewright\. By Quillfen\.'
xdotool key --clearmodifiers --delay 100 Down Down Down Return
wait_until "maximised again by the next screen" maximised
echo "window restored size: ok"
