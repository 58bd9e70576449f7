#!/usr/bin/env bash
# Runs one command on a private X server with no sound card: SDL plays into
# its dummy driver. The server picks a free display itself (-displayfd), so
# many of these can start at once. -noreset: by default the server resets
# whenever its last client disconnects, and a program that connects during
# the reset fails to open the display (short-lived clients such as xdotool
# make that happen).
#
# The command gets a home folder of its own and no session bus (GTK would
# otherwise start one per program and leave it behind); a command that
# needs the accessibility bus starts its own session bus.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/require_programs.bash"
require_programs Xvfb
export SDL_AUDIODRIVER=dummy
export DBUS_SESSION_BUS_ADDRESS=disabled:
export GSETTINGS_BACKEND=memory
unset NO_AT_BRIDGE || true
home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fifo="$home/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
read -r -t 20 display <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
"$@"
