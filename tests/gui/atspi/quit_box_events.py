# The quit box of an offline game in the real program, as a screen reader
# hears it: Q activates an alert named by its caption, "Confirmation.",
# that holds the question, with No focused; Enter there keeps the game,
# and Tab then Enter leaves it for the main menu.
#   quit_box_events.py GAME-FOLDER WORK-FOLDER
# The program runs from WORK-FOLDER, which holds the sounds and the
# dictionary.
import subprocess
import sys
import time

import pyatspi

from events import check_box, ended, fail, focus, keys, run, start_program

QUESTION = "Are you sure you wish to quit?"
BOARD = "The chess board."


def focus_window(title_pattern):
    """Gives the X focus to the window whose title matches: there is no
    window manager to give it."""
    deadline = time.time() + 30
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_pattern],
                               capture_output=True, text=True).stdout.split()
        if found:
            subprocess.run(["xdotool", "windowfocus", "--sync", found[-1]], check=True)
            time.sleep(0.3)
            return
        time.sleep(0.1)
    fail("no window titled like %r" % title_pattern)


def quit_box(heard, game, work):
    start_program(heard, game, work)
    heard.wait_for("focus on the main menu", focus(pyatspi.ROLE_TABLE, "Main Menu."))
    focus_window(r"^Runewright\. By Quillfen\.$")
    keys("Home", "Return")
    focus_window("^$")  # the dragon dialog has no title
    mark = heard.count()
    keys("Return")
    heard.wait_for("focus on the board", lambda e: e["type"] == "focus" and e["name"] == BOARD, mark)

    for answer, leaves in ((["Return"], False), (["Tab", "Return"], True)):
        focus_window(r"^Runewright\. By Quillfen\.$")
        mark = heard.count()
        keys("q")
        at = check_box(heard, "Confirmation.", QUESTION, "No", mark)
        keys(*answer)
        if leaves:
            heard.wait_for("focus on the main menu", focus(pyatspi.ROLE_TABLE, "Main Menu."), at + 1)
        else:
            heard.wait_for("focus back on the board",
                           lambda e: e["type"] == "focus" and e["name"] == BOARD, at + 1)
    focus_window(r"^Runewright\. By Quillfen\.$")
    keys("End", "Return")
    if ended(heard) != 0:
        fail("the program did not end normally after Exit.")


if __name__ == "__main__":
    run(quit_box, sys.argv[1], sys.argv[2])
