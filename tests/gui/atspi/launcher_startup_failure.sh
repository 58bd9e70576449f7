#!/usr/bin/env bash
# The real program started from a folder without "sounds.dat": it prints the
# error, shows the "Oops." box with its text and Yes/No, and after No it ends
# having sent nothing.
#   launcher_startup_failure.sh GAME-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(cd "$1" && pwd)
if [ -z "${LAUNCHER_TEST_INNER:-}" ]; then
  LAUNCHER_TEST_INNER=1 exec "$here/../run-under-xvfb.sh" "$0" "$game"
fi

box_text="I've managed to catch an error during program execution. I can email this to the developer for you if you'd like, but please be aware, for data protection reasons, we may see the path on which you ran the program. Are you sure you want to email the error to the developer?"

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A private session bus and accessibility bus, so the box can be read as a
# screen reader reads it.
dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid=1 >"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

# strace shows whether the program opened a network connection.
trace=()
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
  trace=(strace -f -qq -e trace=connect -o "$work/connects")
else
  echo "strace cannot run here: not checking for network connections" >&2
fi

mkdir "$work/empty"
(cd "$work/empty" && exec "${trace[@]}" "$game/runewright" >"$work/stdout" 2>"$work/stderr") &
program=$!
pids+=("$program")

/usr/bin/python3 "$here/launcher_startup_failure.py" "$box_text" || fail "the box is not as it should be"

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Oops\.$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window named Oops."
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+n

for _ in $(seq 1 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "the program did not end after No"
status=0
wait "$program" || status=$?
[ "$status" -ne 0 ] || fail "the program ended as if nothing had failed"

grep -q 'sounds.dat' "$work/stdout" || fail "stdout lacks the error: $(cat "$work/stdout")"
if [ ${#trace[@]} -gt 0 ] && grep -E 'AF_INET6?[,}]' "$work/connects"; then
  fail "the program opened a network connection"
fi
echo "launcher startup failure: ok"
