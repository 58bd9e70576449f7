#!/usr/bin/env bash
# What a screen reader finds in the real program, screen by screen: the
# please-wait field, the main menu, the settings screen, the please-wait
# field again while the settings' dictionary loads, the main menu again,
# and the end of the program after "Exit.".
#   tree.sh GAME-FOLDER
# The program runs from a folder whose dictionary is a named pipe, so each
# dictionary load waits until the script writes the dictionary into it: the
# please-wait screen stays up for as long as the script looks at it.
set -euo pipefail
source "$(dirname "$0")/launcher_common.bash"
launcher_setup "$0" "$1"

game_folder sounds.dat
mkfifo "$work/run/American.dict"

tree() { /usr/bin/python3 "$here/tree.py" "$@"; }
waiting="Loading dictionary and settings. Please wait."
waiting_pattern=${waiting//./\\.}
main_menu=("Main Menu." "Main Menu." "Offline Game." "Online Game." "Load Game." "Settings." "Exit.")

# Lets the waiting load read the dictionary; the writer gives up after 30 s.
feed_dictionary() {
  # The pipe is opened inside the timed command: opening it blocks until
  # the program opens it to read.
  timeout 30 sh -c 'cat "$1" >"$2"' _ "$game/American.dict" "$work/run/American.dict" ||
    fail "the program did not read the dictionary"
}

keys() {
  focus_window 'Runewright\. By Quillfen\.'
  xdotool key --clearmodifiers --delay 100 "$@"
}

start_program "$work/run"

# The please-wait field has no name: a screen reader reads a field's name
# and then its text, and the message would be read twice.
tree field "$program" "" "$waiting_pattern" ||
  fail "the please-wait screen is not as it should be"
feed_dictionary
tree table "$program" "${main_menu[@]}" || fail "the main menu is not as it should be"

keys Down Down Down Return
tree table "$program" "What dictionary would you like to use?" \
  "What dictionary would you like to use?" American British ||
  fail "the settings screen's dictionary list is not as it should be"
tree field "$program" "Your username." 'Guest[0-9]{6}' ||
  fail "the settings screen's user-name field is not as it should be"

# Tab to "Save.", which reloads the (American) dictionary.
keys Tab Tab space
tree field "$program" "" "$waiting_pattern" ||
  fail "saving the settings shows no please-wait screen"
feed_dictionary
tree table "$program" "${main_menu[@]}" || fail "the main menu is not as it should be again"

keys End Return
wait_for_end "$program"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "accessibility tree: ok"
