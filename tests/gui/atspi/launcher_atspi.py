# What a screen reader finds of the running program, for the launcher's
# scripts. Each command waits up to a minute for what it looks for.
#   launcher_atspi.py box EXPECTED-TEXT   the "Oops." box: its text, Yes and No
#   launcher_atspi.py node NAME           any node with this accessible name
import sys
import time

import pyatspi


def nodes(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from nodes(node.getChildAtIndex(i), depth + 1)


def wait_for(matches):
    deadline = time.time() + 60
    while time.time() < deadline:
        try:
            for app in pyatspi.Registry.getDesktop(0):
                for node in nodes(app):
                    if matches(node):
                        return node
        except Exception:
            pass  # the tree changes while it is walked
        time.sleep(0.2)
    return None


def check_box(expected):
    box = wait_for(lambda n: n.getRole() == pyatspi.ROLE_ALERT and n.name == "Oops.")
    if box is None:
        sys.exit("no alert named \"Oops.\" appeared")
    labels = [n.name for n in nodes(box) if n.getRole() == pyatspi.ROLE_LABEL]
    buttons = sorted(n.name for n in nodes(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if expected not in labels:
        sys.exit("the box says %r" % labels)
    if buttons != ["No", "Yes"]:
        sys.exit("the box's buttons are %r" % buttons)


def check_node(name):
    if wait_for(lambda n: n.name == name) is None:
        sys.exit("nothing named %r appeared" % name)


command, argument = sys.argv[1], sys.argv[2]
{"box": check_box, "node": check_node}[command](argument)
