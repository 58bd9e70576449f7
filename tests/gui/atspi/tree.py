# What a screen reader finds in the running program with process id PID.
# Each command waits up to 30 s for its node and exits non-zero, saying
# what it found instead, when the node does not turn up as it should.
#   tree.py field PID NAME TEXT-PATTERN   a text field named NAME (or with no
#                                         name, for an empty NAME) whose whole
#                                         text matches the regular expression
#   tree.py table PID NAME HEADER ROW...  a table named NAME with the one column
#                                         HEADER, these rows, row 0 focused and
#                                         selected and the table focused
import re
import sys
import time

import pyatspi

WAIT_SECONDS = 30


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def wait_for(pid, describe, check):
    """Polls until check(node) returns None (all is well) for some node.

    check returns a complaint for a node that is not yet right; the last
    complaint is what the failure reports.
    """
    deadline = time.time() + WAIT_SECONDS
    complaint = ["no application with process id %d" % pid]

    def right(node):
        said = check(node)
        if said:
            complaint[0] = said
        return said is None

    while time.time() < deadline:
        try:
            app = application(pid)
            if app is not None:
                complaint[0] = "nothing like %s" % describe
                if pyatspi.findDescendant(app, right) is not None:
                    return
        except Exception as error:  # the tree changes while it is walked
            complaint[0] = "the tree changed under the walk: %s" % error
        time.sleep(0.2)
    sys.exit("%s: %s" % (describe, complaint[0]))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def check_field(node, name, pattern):
    if node.getRole() != pyatspi.ROLE_TEXT or node.name != name:
        return ""
    content = text_of(node)
    if not re.fullmatch(pattern, content):
        return "the field named %r holds %r" % (name, content)
    return None


def cell_states(cell):
    states = cell.getState()
    return states.contains(pyatspi.STATE_FOCUSED), states.contains(pyatspi.STATE_SELECTED)


def check_table(node, name, header, rows):
    if node.name != name or node.getRole() not in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE):
        return ""
    if node.getRole() != pyatspi.ROLE_TABLE:
        return "%r is a %s, not a table" % (name, node.getRoleName())
    table = node.queryTable()
    if table.nColumns != 1:
        return "%r has %d columns" % (name, table.nColumns)
    found_header = table.getColumnHeader(0)
    header_text = found_header.name if found_header is not None else None
    if header_text != header:
        return "%r has the column header %r" % (name, header_text)
    found_rows = [table.getAccessibleAt(r, 0).name for r in range(table.nRows)]
    if found_rows != rows:
        return "%r has the rows %r" % (name, found_rows)
    for r in range(table.nRows):
        focused, selected = cell_states(table.getAccessibleAt(r, 0))
        if (focused, selected) != (r == 0, r == 0):
            return "%r row %d (%r) is %sfocused and %sselected" % (
                name, r, found_rows[r], "" if focused else "not ", "" if selected else "not ")
    if not node.getState().contains(pyatspi.STATE_FOCUSED):
        return "%r does not have the keyboard focus" % name
    return None


def main(argv):
    command, pid, name = argv[1], int(argv[2]), argv[3]
    if command == "field":
        wait_for(pid, "a field named %r" % name, lambda n: check_field(n, name, argv[4]))
    elif command == "table":
        header, rows = argv[4], argv[5:]
        wait_for(pid, "a table named %r" % name, lambda n: check_table(n, name, header, rows))
    else:
        sys.exit("unknown command %r" % command)


if __name__ == "__main__":
    main(sys.argv)
