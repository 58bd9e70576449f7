#!/usr/bin/env bash
# Runs one command on a private X server with no sound card: SDL plays into
# its dummy driver, and no session speech is reached.
set -euo pipefail
export SDL_AUDIODRIVER=dummy
unset NO_AT_BRIDGE || true
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
