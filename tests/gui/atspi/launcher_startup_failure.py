# Waits for the launcher's "Oops." box on the accessibility bus and checks
# what a screen reader finds in it: the whole text and the Yes and No buttons.
#   launcher_startup_failure.py EXPECTED-TEXT
import sys
import time

import pyatspi

expected = sys.argv[1]


def nodes(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from nodes(node.getChildAtIndex(i), depth + 1)


def find_box():
    for app in pyatspi.Registry.getDesktop(0):
        for node in nodes(app):
            if node.getRole() == pyatspi.ROLE_ALERT and node.name == "Oops.":
                return node
    return None


deadline = time.time() + 60
box = None
while box is None and time.time() < deadline:
    try:
        box = find_box()
    except Exception:
        box = None
    if box is None:
        time.sleep(0.2)
if box is None:
    sys.exit("no alert named \"Oops.\" appeared")

labels = [n.name for n in nodes(box) if n.getRole() == pyatspi.ROLE_LABEL]
buttons = sorted(n.name for n in nodes(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
if expected not in labels:
    sys.exit("the box says %r" % labels)
if buttons != ["No", "Yes"]:
    sys.exit("the box's buttons are %r" % buttons)
print("box ok")
