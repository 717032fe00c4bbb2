#!/usr/bin/python3
"""Expands the SQL templates of the balance engine's procedures into the scripts the
databases are built from.

The engine's procedures carry sixteen period slots in every column list, and several of
them differ only in a layout table or a wrapper's arguments. A template holds each such
shape once; this expansion writes it out in full, so that a change to one balance kind is
made in one place.

    sql_template.py TEMPLATE OUTPUT     writes OUTPUT (through a temporary file) from TEMPLATE
    sql_template.py --print TEMPLATE    writes the expansion to standard output

Everything but the constructs below is copied as it stands.

    {{# ...}}                       a note on the template, on lines of its own (it may span
                                    several); it writes nothing

    {{shape NAME(P1 | P2 | ...)}}   a shape: the lines up to its {{end}} are its body, in
    ...                             which {{P1}} stands for the first argument and so on (a
    {{end}}                         shape may have no parameters: {{shape NAME}}). A shape is
                                    written before its first use, once per template. A note
                                    or a shape writes nothing, nor does a blank line after it.

    {{NAME a1 | a2 | ...}}          on a line of its own: the shape's body with the arguments
                                    in place (" | " between arguments, blanks around each
                                    trimmed). A body may use other shapes.

    {{for A..B}}                    the lines up to {{end}} once for every slot n from A to B
    ...
    {{end}}

    [[ITEM]]  [[A..B: ITEM]]        ITEM once for every slot n from A to B (1..16 when no
    [["SEP": ITEM]]                 range is given), joined by ", ", or by SEP when one is
    [[A..B "SEP": ITEM]]            given. A list whose "[[" starts its line (after the
                                    indentation) is laid out one item per line at that
                                    indentation, each line but the last ending in the
                                    separator without its trailing blanks.

    {n}  {nn}                       inside a for block or a list item: the slot number, plain
                                    or in two digits (01 to 16)
    {mm}                            16 - n in two digits: the previous year's period n lies
                                    mm slots before the current year's opening

A construct that is not closed, a shape used before it is written or with the wrong number
of arguments, a slot outside 1..16 and a slot mark or bracket left outside its construct
stop the expansion with the template's name and line.
"""

import os
import re
import sys

FIRST_SLOT, LAST_SLOT = 1, 16

SHAPE_START = re.compile(r"^\s*\{\{shape\s+([A-Za-z_][A-Za-z0-9_]*)\s*(?:\((.*)\))?\s*\}\}\s*$")
FOR_START = re.compile(r"^\s*\{\{for\s+(\d+)\.\.(\d+)\s*\}\}\s*$")
END = re.compile(r"^\s*\{\{end\}\}\s*$")
USE = re.compile(r"^\s*\{\{([A-Za-z_][A-Za-z0-9_]*)(?:\s+(.*?))?\s*\}\}\s*$")
PARAM = re.compile(r"\{\{([A-Za-z_][A-Za-z0-9_]*)\}\}")
LIST = re.compile(r"\[\[(.*?)\]\]")
LIST_HEAD = re.compile(r'^\s*(?:(\d+)\.\.(\d+))?\s*(?:"([^"]*)")?\s*:\s*')
SLOT_MARK = re.compile(r"\{(?:n|nn|mm)\}")


class TemplateError(Exception):
    pass


class Line:
    """One line of text and where it came from, for the messages."""

    def __init__(self, text, where):
        self.text = text
        self.where = where


def fail(where, message):
    raise TemplateError("%s: %s" % (where, message))


def slot_range(first, last, where):
    a, b = int(first), int(last)
    if not (FIRST_SLOT <= a <= b <= LAST_SLOT):
        fail(where, "slots %d..%d outside %d..%d" % (a, b, FIRST_SLOT, LAST_SLOT))
    return range(a, b + 1)


def with_slot(text, n):
    return text.replace("{nn}", "%02d" % n).replace("{n}", str(n)).replace("{mm}", "%02d" % (LAST_SLOT - n))


def block_end(lines, start, where):
    """The index of the {{end}} that closes the construct opened at lines[start]."""
    depth = 0
    for i in range(start + 1, len(lines)):
        text = lines[i].text
        if SHAPE_START.match(text) or FOR_START.match(text):
            depth += 1
        elif END.match(text):
            if depth == 0:
                return i
            depth -= 1
    fail(where, "no {{end}} closes this")


def drop_notes(lines):
    """Template notes go, each with the blank line after it."""
    out = []
    i = 0
    while i < len(lines):
        if lines[i].text.lstrip().startswith("{{#"):
            start = lines[i]
            while not lines[i].text.rstrip().endswith("}}"):
                i += 1
                if i == len(lines):
                    fail(start.where, "no '}}' closes this note")
            i += 1
            if i < len(lines) and not lines[i].text.strip():
                i += 1
            continue
        out.append(lines[i])
        i += 1
    return out


def expand_shapes(lines, shapes, depth=0):
    """Collects the shapes and writes out their uses, recursively."""
    if depth > 20:
        fail(lines[0].where if lines else "?", "shapes use each other without end")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        m = SHAPE_START.match(line.text)
        if m:
            end = block_end(lines, i, line.where)
            name = m.group(1)
            if name in shapes or name in ("for", "end", "shape"):
                fail(line.where, "shape %s written twice or named like a keyword" % name)
            params = [p.strip() for p in m.group(2).split("|")] if (m.group(2) or "").strip() else []
            shapes[name] = (params, lines[i + 1 : end], line.where)
            i = end + 1
            if i < len(lines) and not lines[i].text.strip():
                i += 1
            continue
        m = USE.match(line.text)
        if m and m.group(1) not in ("for", "end", "shape") and not FOR_START.match(line.text):
            name = m.group(1)
            if name not in shapes:
                fail(line.where, "shape %s is not written before this use" % name)
            params, body, _ = shapes[name]
            args = [a.strip() for a in re.split(r"\s\|\s", " %s " % (m.group(2) or ""))] if params else []
            if m.group(2) and not params:
                fail(line.where, "shape %s takes no arguments" % name)
            if len(args) != len(params):
                fail(line.where, "shape %s takes %d arguments, not %d" % (name, len(params), len(args)))
            values = dict(zip(params, args))

            # A name that is not a parameter stays: it may be a shape the body uses.
            def put(match):
                return values.get(match.group(1), match.group(0))

            used = [Line(PARAM.sub(put, b.text), "%s (shape %s, %s)" % (line.where, name, b.where)) for b in body]
            out.extend(expand_shapes(used, shapes, depth + 1))
            i += 1
            continue
        out.append(line)
        i += 1
    return out


def expand_fors(lines):
    """Writes out the for blocks."""
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        m = FOR_START.match(line.text)
        if m:
            end = block_end(lines, i, line.where)
            body = lines[i + 1 : end]
            for b in body:
                if "[[" in b.text or FOR_START.match(b.text):
                    fail(b.where, "a list or for block inside a for block")
            for n in slot_range(m.group(1), m.group(2), line.where):
                out.extend(Line(with_slot(b.text, n), b.where) for b in body)
            i = end + 1
            continue
        if END.match(line.text):
            fail(line.where, "{{end}} without its shape or for block")
        out.append(line)
        i += 1
    return out


def expand_lists(line):
    """Writes out the lists of one line."""
    text = line.text
    indent = re.match(r"\s*", text).group(0)

    def one(m):
        item = m.group(1)
        slots = range(FIRST_SLOT, LAST_SLOT + 1)
        separator = ", "
        head = LIST_HEAD.match(item)
        if head and (head.group(1) is not None or head.group(3) is not None):
            if head.group(1) is not None:
                slots = slot_range(head.group(1), head.group(2), line.where)
            if head.group(3) is not None:
                separator = head.group(3)
            item = item[head.end() :]
        if "[[" in item:
            fail(line.where, "a list inside a list")
        items = [with_slot(item, n) for n in slots]
        if m.start() == len(indent):
            return (separator.rstrip() + "\n" + indent).join(items)
        return separator.join(items)

    return LIST.sub(one, text)


def expand(text, name):
    """The script a template gives; name is the template's, for the messages."""
    lines = [Line(t, "%s:%d" % (name, i + 1)) for i, t in enumerate(text.split("\n"))]
    lines = expand_fors(expand_shapes(drop_notes(lines), {}))
    out = []
    for line in lines:
        expanded = expand_lists(line)
        for mark in ("{{", "}}", "[[", "]]"):
            if mark in expanded:
                fail(line.where, "'%s' left after the expansion" % mark)
        if SLOT_MARK.search(expanded):
            fail(line.where, "a slot mark outside a list or for block")
        out.append(expanded)
    return "\n".join(out)


def main(argv):
    if len(argv) == 3 and argv[1] == "--print":
        source, target = argv[2], None
    elif len(argv) == 3:
        source, target = argv[1], argv[2]
    else:
        sys.stderr.write("usage: sql_template.py TEMPLATE OUTPUT | --print TEMPLATE\n")
        return 2
    try:
        with open(source, encoding="utf-8", newline="") as f:
            text = expand(f.read(), os.path.basename(source))
    except (OSError, UnicodeDecodeError) as e:
        sys.stderr.write("sql_template.py: %s: %s\n" % (source, e))
        return 1
    except TemplateError as e:
        sys.stderr.write("sql_template.py: %s\n" % e)
        return 1
    if target is None:
        sys.stdout.write(text)
        return 0
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    temporary = target + ".part"
    with open(temporary, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(temporary, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
