# What a screen reader is told while the real program runs: the AT-SPI
# events it reacts to (focus changes and window activations), not only the
# tree. The script listens before it starts the program, drives it with
# keys and checks what it heard; it exits non-zero saying what was wrong.
#   events.py oops GAME-FOLDER WORK-FOLDER      the start-up error box
#   events.py screens GAME-FOLDER WORK-FOLDER   screen changes and a box
#   events.py chooser GAME-FOLDER WORK-FOLDER   Load Game.'s file chooser
# The program runs from WORK-FOLDER; its output goes to WORK-FOLDER/stdout.
import os
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 30
OOPS_TEXT = ("I've managed to catch an error during program execution. I can email this to the "
             "developer for you if you'd like, but please be aware, for data protection reasons, we "
             "may see the path on which you ran the program. Are you sure you want to email the "
             "error to the developer?")
USERNAME_REQUIRED = ("The username field is required. It is what you will show up as on online "
                     "games. Try to make it unique, otherwise your scores could get mixed up.")
WAITING = "Loading dictionary and settings. Please wait."
DICTIONARIES = "What dictionary would you like to use?"
CHOOSER_TITLE = "Please choose a game  file to open."


def alive(node):
    try:
        return node is not None and not node.getState().contains(pyatspi.STATE_DEFUNCT)
    except Exception:
        return False


def top_level(node):
    while node is not None and node.getRole() not in (
            pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME):
        node = node.parent
    return node


def window_of(node):
    """The top-level window holding node: the child of its application."""
    while node is not None and node.parent is not None and \
            node.parent.getRole() != pyatspi.ROLE_APPLICATION:
        node = node.parent
    return node


def ancestors(node):
    found = []
    node = node.parent
    while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
        found.append((node.getRole(), node.name))
        node = node.parent
    return found


def text_of(node):
    if node.getRole() != pyatspi.ROLE_TEXT:
        return ""
    text = node.queryText()
    return text.getText(0, text.characterCount)


def labels(node, depth=0):
    if node is None or depth > 20:
        return []
    found = [node.name] if node.getRole() == pyatspi.ROLE_LABEL else []
    for i in range(node.childCount):
        found += labels(node.getChildAtIndex(i), depth + 1)
    return found


class Heard:
    """Each focus gain, window activation and change of a list's current
    row of the program, in order, with what the screen reader could still
    learn about it when it came."""

    def __init__(self):
        self.lock = threading.Condition()
        self.events = []
        self.program = None
        self.last_focus = None

    def listen(self, event):
        try:
            if self.program is None or event.host_application.get_process_id() != self.program.pid:
                return
            if event.type.startswith("object:state-changed:focused") and not event.detail1:
                return
            source = event.source
            kind = event.type.split(":")[0] if event.type.startswith("window") else \
                "row" if event.type.startswith("object:active-descendant-changed") else "focus"
            record = {"type": kind, "role": source.getRole(), "name": source.name}
            if kind == "focus":
                # A screen reader announces the new focus in the context it
                # shares with the one before, which it can do only while that
                # one is still alive.
                record["previous_alive"] = alive(self.last_focus)
                self.last_focus = source
                window = top_level(source)
                record["window"] = (window.getRole(), window.name) if window else None
                record["text"] = text_of(source)
            if kind == "window":
                record["labels"] = labels(source)
            else:
                # A new current row of a list that has the focus when the
                # screen reader gets to it is announced as a focus.
                record["presented"] = kind == "focus" or \
                    source.getState().contains(pyatspi.STATE_FOCUSED)
                record["ancestors"] = ancestors(source)
                record["top"] = window_of(source).name
        except Exception as error:  # the tree changes under the walk
            record = {"type": "unreadable", "error": str(error)}
        with self.lock:
            self.events.append(record)
            self.lock.notify_all()

    def wait_for(self, describe, matches, start=0):
        """The index of the first event from `start` on that matches."""
        deadline = time.time() + WAIT_SECONDS
        with self.lock:
            while True:
                for i in range(start, len(self.events)):
                    if matches(self.events[i]):
                        return i
                left = deadline - time.time()
                if left <= 0:
                    fail("no %s; heard %r" % (describe, self.events[start:]))
                self.lock.wait(left)

    def count(self):
        with self.lock:
            return len(self.events)


RUNNING = []  # the program, ended on a failure so that nothing waits for it


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    for program in RUNNING:
        program.kill()
    os._exit(1)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "150", *names], check=True)


def focus(role, name):
    return lambda e: e["type"] == "focus" and e["role"] == role and e["name"] == name


def read(event):
    """What a screen reader reads of a focus: a field's name, then its text."""
    return " ".join(part for part in (event["name"], event.get("text")) if part)


def check_box(heard, caption, text, button, start):
    """A box is announced by its caption, with its text, and its button has
    the focus."""
    at = heard.wait_for("window activation of an alert named %r" % caption,
                        lambda e: e["type"] == "window" and e["role"] == pyatspi.ROLE_ALERT
                        and e["name"] == caption, start)
    if text not in heard.events[at]["labels"]:
        fail("the %r box says %r" % (caption, heard.events[at]["labels"]))
    at = heard.wait_for("focus on the %r box's %s button" % (caption, button),
                        lambda e: focus(pyatspi.ROLE_PUSH_BUTTON, button)(e)
                        and e["window"] == (pyatspi.ROLE_ALERT, caption), start)
    return at


def check_screen(heard, role, name, start, leaving=None):
    """The first focus on the new screen is its list or field, named, and
    the focus before it is still alive to give the context. `leaving` names
    the screen before, whose own repeated focus events are passed over."""
    at = heard.wait_for("focus on %r" % name, lambda e: e["type"] == "focus"
                        and e["role"] in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL,
                                          pyatspi.ROLE_TEXT) and read(e) != leaving, start)
    event = heard.events[at]
    if (event["role"], read(event)) != (role, name):
        fail("the new screen's first focus is a %s read as %r, not %r" %
             (event["role"], read(event), name))
    if not event["previous_alive"]:
        fail("%r took the focus from something already destroyed, so it is announced "
             "without its name" % name)
    return at + 1


def read_once(heard, text):
    """Every focus that reads `text` reads it once, not as both the name and
    the content of a field."""
    for event in heard.events:
        if event["type"] == "focus" and read(event).count(text) > 1:
            fail("a %s is read as %r" % (event["role"], read(event)))


def no_header_focus(heard, start):
    for event in heard.events[start:]:
        if event.get("role") == pyatspi.ROLE_TABLE_COLUMN_HEADER:
            fail("a column header took the focus: %r" % event["name"])


def start_program(heard, game, work):
    out = open(os.path.join(work, "stdout"), "w")
    err = open(os.path.join(work, "stderr"), "w")
    heard.program = subprocess.Popen([os.path.join(game, "runewright")], cwd=work,
                                     stdout=out, stderr=err)
    RUNNING.append(heard.program)


def ended(heard):
    try:
        return heard.program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        heard.program.kill()
        fail("the program did not end")


def oops(heard, game, work):
    start_program(heard, game, work)
    at = check_box(heard, "Oops.", OOPS_TEXT, "No", 0)
    # Tab goes from button to button; the text is read with the box but
    # never takes the focus itself.
    for button, before in (("Yes", "No"), ("No", "Yes")):
        keys("Tab")
        following = heard.wait_for("the focus moved by Tab from %s" % before,
                                   lambda e: e["type"] == "focus" and e["name"] != before, at + 1)
        if heard.events[following]["role"] != pyatspi.ROLE_PUSH_BUTTON or \
                heard.events[following]["name"] != button:
            fail("Tab gave the focus to a %s named %r, not to %s" %
                 (heard.events[following]["role"], heard.events[following]["name"], button))
        at = following
    # No window is focused by the test: Enter reaches the box only because
    # it took the focus itself, and No answers it.
    keys("Return")
    if ended(heard) == 0:
        fail("the program ended as if nothing had failed")


def focus_main_window():
    window = subprocess.run(["xdotool", "search", "--name", r"^Runewright\. By Quillfen\.$"],
                            capture_output=True, text=True).stdout.split()
    if not window:
        fail("no main window")
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
    time.sleep(0.5)  # the main menu's focus events for the window's focus come first


def start_at_main_menu(heard, game, work):
    start_program(heard, game, work)
    # The please-wait field can take the focus before the accessibility
    # bridge of a just started program sends anything; the main menu comes
    # half a second later.
    heard.wait_for("focus on the main menu", focus(pyatspi.ROLE_TABLE, "Main Menu."))
    focus_main_window()


def exit_from_main_menu(heard):
    keys("ctrl+End", "End", "Return")
    if ended(heard) != 0:
        fail("the program did not end normally after Exit.")


def screens(heard, game, work):
    start_at_main_menu(heard, game, work)

    mark = heard.count()
    keys("Down", "Down", "Down", "Return")
    at = check_screen(heard, pyatspi.ROLE_TABLE, DICTIONARIES, mark)
    # Back from the list goes round to "Save.", past the header.
    keys("shift+Tab")
    at = heard.wait_for("focus on Save.", focus(pyatspi.ROLE_PUSH_BUTTON, "Save."), at)
    keys("shift+Tab")
    at = heard.wait_for("focus on the user name", focus(pyatspi.ROLE_TEXT, "Your username."), at)
    keys("ctrl+a", "BackSpace", "Tab")
    at = heard.wait_for("focus on Save.", focus(pyatspi.ROLE_PUSH_BUTTON, "Save."), at + 1)
    keys("space")
    at = check_box(heard, "Oh no!", USERNAME_REQUIRED, "OK", at)
    keys("Return")
    at = heard.wait_for("focus back on Save.", focus(pyatspi.ROLE_PUSH_BUTTON, "Save."), at + 1)
    keys("shift+Tab")
    at = heard.wait_for("focus on the user name", focus(pyatspi.ROLE_TEXT, "Your username."),
                        at + 1)
    keys("Q", "Tab")
    at = heard.wait_for("focus on Save.", focus(pyatspi.ROLE_PUSH_BUTTON, "Save."), at + 1)
    keys("space")
    at = check_screen(heard, pyatspi.ROLE_TEXT, WAITING, at + 1)
    at = check_screen(heard, pyatspi.ROLE_TABLE, "Main Menu.", at, leaving=WAITING)
    keys("shift+Tab")
    time.sleep(1)
    no_header_focus(heard, 0)
    read_once(heard, WAITING)
    exit_from_main_menu(heard)


def chooser(heard, game, work):
    """The first thing the screen reader presents of the chooser, whichever
    comes first, its activation or its file list's current file, says the
    chooser's title: only a dialog's title, not a file chooser's, is said
    with a focus inside it."""
    start_at_main_menu(heard, game, work)
    mark = heard.count()
    keys("Down", "Down", "Return")
    at = heard.wait_for("announcement of the chooser", lambda e: (
        e["type"] == "window" and e["name"] == CHOOSER_TITLE) or (
        e["type"] in ("focus", "row") and e["presented"] and e["top"] == CHOOSER_TITLE), mark)
    event = heard.events[at]
    said = event["type"] == "window" or (pyatspi.ROLE_DIALOG, CHOOSER_TITLE) in event["ancestors"]
    if not said:
        inside = ", ".join("%s %r" % (pyatspi.Atspi.role_get_name(role), name)
                           for role, name in event["ancestors"] if name)
        fail("the chooser was entered through its %s %r, inside %s, so its title is not said" %
             (pyatspi.Atspi.role_get_name(event["role"]), event["name"], inside))
    # Escape closes it, as the player's chooser, and the main menu is back.
    keys("Escape")
    heard.wait_for("focus back on the main menu", focus(pyatspi.ROLE_TABLE, "Main Menu."), at + 1)
    focus_main_window()
    exit_from_main_menu(heard)


def run(scenario, game, work):
    """Runs scenario(heard, game, work), which drives the program, on a
    thread of its own while this one hears the program's events."""
    heard = Heard()
    for kind in ("object:state-changed:focused", "window:activate",
                 "object:active-descendant-changed"):
        pyatspi.Registry.registerEventListener(heard.listen, kind)

    def drive():
        try:
            scenario(heard, game, work)
        except SystemExit:
            raise
        except Exception as error:
            fail("the test itself failed: %r" % error)
        GLib.idle_add(pyatspi.Registry.stop)

    threading.Thread(target=drive, daemon=True).start()
    pyatspi.Registry.start()


def main(argv):
    command, game, work = argv[1], argv[2], argv[3]
    run({"oops": oops, "screens": screens, "chooser": chooser}[command], game, work)


if __name__ == "__main__":
    main(sys.argv)
