#!/usr/bin/env bash
# A blind player's first minutes of an offline game in the real program,
# heard through a recording stand-in for speech-dispatcher: "Offline
# Game." with one easy dragon, the whole introduction, the square names,
# a tile laid on G7 and taken back, E with nothing laid, a trade, the
# dragon's turn until "It is your turn.", the information keys, Q answered
# No with Enter and then Yes, and "Exit." from the main menu.
#   offline_play.sh GAME-FOLDER
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

private_home speech
said="$work/said"
: >"$said"
/usr/bin/python3 "$here/speech_recorder.py" "$work/speech" "$said" &
pids+=("$!")
for _ in $(seq 1 50); do [ -S "$work/speech" ] && break; sleep 0.1; done

start_program "$game"

heard=0  # lines of the log already matched
# Waits (up to $2 seconds, 10 by default) until the sentence $1 is said
# after everything matched so far, and moves past it. hear_like takes an
# extended regular expression for the whole sentence instead.
hear() { hear_by -F "$@"; }
hear_like() { hear_by -E "$@"; }
hear_by() {
  local how=$1 line
  shift
  for _ in $(seq 1 $((${2:-10} * 10))); do
    line=$(tail -n +$((heard + 1)) "$said" | grep -n -x "$how" -m1 -- "$1" | cut -d: -f1 || true)
    if [ -n "$line" ]; then
      heard=$((heard + line))
      return
    fi
    sleep 0.1
  done
  echo "--- heard:" >&2
  cat "$said" >&2
  fail "\"$1\" was not heard"
}
press() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

atspi node "Main Menu." || fail "the main menu did not appear"
focus_window 'Runewright\. By Quillfen\.'
press Home Return
# The dragon dialog has no title and no window manager gives it the focus.
dialog=""
for _ in $(seq 1 50); do
  dialog=$(xdotool search --onlyvisible --name '^$' 2>/dev/null | tail -1 || true)
  [ -n "$dialog" ] && atspi node "How many dragons would you like to play with?" && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "the dragon dialog did not appear"
xdotool windowfocus --sync "$dialog"
press Return

hear "Gardian Of Earth"
hear "Welcome to Runewright!"
hear "In offline games, you are always player 1. You will be playing against 1 dragon."
hear_like "As there are 2 players, we have added the following extra letters to make things interesting: [a-z], [a-z]\."
hear "Lets pick your letters!"
hear "Now let the dragon pick their letters..." 12
hear "Alright, lets go! You start."

focus_window 'Runewright\. By Quillfen\.'
press c
hear "G7"
press b
hear "there are 86 letters left in the bag."
press 1 Return Right
hear_like ".+"  # H7, whatever the set-up made of it
press Left
hear_like "Gardian Of Earth: [a-z]"
press BackSpace Right Left
hear "Gardian Of Earth"
press e
hear "you've not set any tiles down yet."
press t
hear "Select a letter first."
press 1 t
hear_like "You trade the letter [a-z] for the letter [a-z]\. Your turn ends\."
press p
# The dragon's first sentence comes a second after the trade, P at once.
hear_like "It is the dragon's turn\.|It is dragon 1's turn\."
hear "It is your turn." 30
grep -q -x "It is the dragon's turn." "$said" || fail "P during the dragon's turn was not answered"
press s o f w
hear_like "Scores: You: 0, Dragon 1: -?[0-9]+"
hear "The AI is set to easy."
hear "You have 0 firy protections against curses."
hear "You have 0 spell points."
press ctrl+shift+z
hear "Blast the rack."

# No is the quit box's default: Enter keeps the game, Tab reaches Yes.
press q
focus_window 'Confirmation\.'
press Return
focus_window 'Runewright\. By Quillfen\.'
press c
hear "G7"
press q
focus_window 'Confirmation\.'
press Tab Return
atspi node "Main Menu." || fail "the main menu did not come back"
focus_window 'Runewright\. By Quillfen\.'
press End Return
wait_for_end "$program"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "offline play: ok"
