# Shared by the launcher's scripts (sourced, so not itself a test): a private
# X server, session bus and accessibility bus, a work folder, and waiting.
# The sourcing script passes its own path and arguments to launcher_setup.

source "$(dirname "${BASH_SOURCE[0]}")/../../support/require_programs.bash"

launcher_setup() {  # launcher_setup SCRIPT GAME-FOLDER
  here=$(cd "$(dirname "$1")" && pwd)
  game=$(cd "$2" && pwd)
  require_programs dbus-daemon dbus-send xdotool /usr/bin/python3
  if [ -z "${LAUNCHER_TEST_INNER:-}" ]; then
    LAUNCHER_TEST_INNER=1 exec "$here/../run-under-xvfb.sh" "$1" "$game"
  fi
  work=$(mktemp -d)
  pids=()
  trap launcher_cleanup EXIT
  dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid=1 >"$work/bus.pid"
  pids+=("$(cat "$work/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
}

# A private home and configuration folder, and speech sent to the socket
# $work/SOCKET-NAME (nothing listens there unless the script starts it).
private_home() {  # private_home SOCKET-NAME
  mkdir -p "$work/home" "$work/config"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
  export SPEECHD_ADDRESS="unix_socket:$work/$1"
}

# Starts the program from FOLDER, its output in $work/stdout and
# $work/stderr, and sets `program` to its process.
start_program() {  # start_program FOLDER
  (cd "$1" && exec "$game/runewright" >"$work/stdout" 2>"$work/stderr") &
  program=$!
  pids+=("$program")
}

# A private home and a folder $work/run to start the game from, holding
# links to the named files of the game folder; no voice (speaking fails
# inside the game's handlers, which it survives).
game_folder() {  # game_folder FILE...
  private_home no-speech
  mkdir -p "$work/run"
  local f
  for f in "$@"; do ln -s "$game/$f" "$work/run/$f"; done
}

launcher_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/stdout "$work"/stderr; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

atspi() { /usr/bin/python3 "$here/launcher_atspi.py" "$@"; }

# Sets `window` to the window with exactly this title; fails when none appears.
find_window() {
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  fail "no window named $1"
}

# Focuses the window with exactly this title; fails when none appears.
focus_window() {
  find_window "$1"
  xdotool windowfocus --sync "$window"
}

# Waits for process $1 to end (up to 20 s) and sets `status` to its exit code.
wait_for_end() {
  for _ in $(seq 1 200); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the program did not end"
  status=0
  wait "$1" || status=$?
}
