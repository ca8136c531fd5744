#!/usr/bin/env python3
"""Reads the window through AT-SPI, as a screen reader does, and checks what it finds.

Usage: atspi_check.py <check> [arguments]
  editor <text>        the editable text "Программа" holds <text> (line feeds as \\n)
  typed <text>         the same, waiting for the text a test typed
  field <cols> <rows>  the table "Поле" has that many columns and rows, named cells and the
                       picture's labels as headers; prints the cell names row by row
  focus <name>         the focused object is named <name> (waits for it)
  focused-now <name>   the same, at once
  cell <row> <col> <name>  the field's cell is named <name> (waits for it)
Exit codes: 0 passed, 1 failed, 77 the accessibility bus did not answer.
"""
import sys
import time

import pyatspi


def app_tree():
    """The program's application object, waiting for it to appear on the bus."""
    for _ in range(300):
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == "ege-robot":
                    return app
        except Exception:  # the registry not ready yet
            pass
        time.sleep(0.1)
    return None


def find(node, test, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if test(node):
            return node
        for child in node:
            found = find(child, test, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def editor_text(app):
    editor = find(app, lambda n: n.name == "Программа" and n.getRoleName() == "text")
    if editor is None:
        return None
    text = editor.queryText()
    return text.getText(0, -1)


def check_editor(app, expected, wait):
    got = None
    for _ in range(150 if wait else 1):
        got = editor_text(app)
        if got == expected:
            return 0
        time.sleep(0.1)
    print("the editor's text: %r, expected %r" % (got, expected))
    return 1


def check_field(app, cols, rows):
    field = find(app, lambda n: n.name == "Поле" and n.getRoleName() == "table")
    if field is None:
        print("no table named Поле")
        return 1
    table = field.queryTable()
    if table.nColumns != cols or table.nRows != rows:
        print("table %d x %d, expected %d x %d" % (table.nColumns, table.nRows, cols, rows))
        return 1
    for r in range(rows):
        names = [table.getAccessibleAt(r, c).name for c in range(cols)]
        print(" | ".join(names))
        for c, name in enumerate(names):
            label = chr(ord("A") + c) + str(r + 1)
            if not name.startswith(label):
                print("cell (%d, %d) named %r" % (r, c, name))
                return 1
    heads = [table.getColumnDescription(c) for c in range(cols)]
    if heads != [chr(ord("A") + c) for c in range(cols)]:
        print("column headers %r" % heads)
        return 1
    rowheads = [table.getRowDescription(r) for r in range(rows)]
    if rowheads != [str(r + 1) for r in range(rows)]:
        print("row headers %r" % rowheads)
        return 1
    return 0


def check_cell(app, row, col, expected):
    got = None
    for _ in range(150):
        field = find(app, lambda n: n.name == "Поле" and n.getRoleName() == "table")
        if field is not None:
            got = field.queryTable().getAccessibleAt(row, col).name
            if got == expected:
                return 0
        time.sleep(0.1)
    print("cell (%d, %d): %r, expected %r" % (row, col, got, expected))
    return 1


def focused_names(node, depth=0):
    """The names of every object that says it has the focus (a table and its cell both do)."""
    names = []
    if node is None or depth > 40:
        return names
    try:
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            names.append(node.name)
        for child in node:
            names += focused_names(child, depth + 1)
    except Exception:
        pass
    return names


def check_focus(app, expected, wait=True):
    got = None
    for _ in range(150 if wait else 10):
        got = focused_names(app)
        if expected in got:
            return 0
        time.sleep(0.1)
    print("focused: %r, expected %r" % (got, expected))
    return 1


def main():
    app = app_tree()
    if app is None:
        print("the program is not on the accessibility bus")
        return 77
    check = sys.argv[1]
    if check in ("editor", "typed"):
        return check_editor(app, sys.argv[2].replace("\\n", "\n"), check == "typed")
    if check == "field":
        return check_field(app, int(sys.argv[2]), int(sys.argv[3]))
    if check == "cell":
        return check_cell(app, int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    if check in ("focus", "focused-now"):
        return check_focus(app, sys.argv[2], check == "focus")
    print("unknown check " + check)
    return 1


sys.exit(main())
