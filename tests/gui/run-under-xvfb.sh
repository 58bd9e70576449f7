#!/usr/bin/env bash
# Runs one command on a private X server with no sound card: SDL plays into
# its dummy driver. The server picks a free display itself (-displayfd), so
# many of these can start at once. -noreset: by default the server resets
# whenever its last client disconnects, and a program that connects during
# the reset fails to open the display (short-lived clients such as xdotool
# make that happen).
set -euo pipefail
export SDL_AUDIODRIVER=dummy
unset NO_AT_BRIDGE || true
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 20 display <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
"$@"
