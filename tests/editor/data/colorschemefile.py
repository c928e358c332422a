#!/usr/bin/env python3
"""Checks the line layout of a colour-scheme file and prints what it holds.

Usage: colorschemefile.py FILE

The layout: the DOCTYPE line, "<schemes>", per scheme an opening line
(two-space indent, attributes name, inherits, hidden, fallback in that
order), its style lines (four-space indent, attributes name, color,
background-color, bold, italic, underline in that order, sorted by their
text) or one empty line, and "  </scheme>"; then "</schemes>" and a final
newline. On success the file is read with xml.etree.ElementTree and printed
as JSON: a list of schemes, each with its attributes and style entries.
Exit status 1 with a message on standard error when the layout is wrong.
"""

import json
import re
import sys
import xml.etree.ElementTree as ElementTree

VALUE = r'"[^"<&]*(?:&(?:amp|lt|gt|quot|#x[0-9a-f]+);[^"<&]*)*"'
SCHEME = re.compile(r'^  <scheme name=' + VALUE + r'(?: inherits=' + VALUE + r')?(?: hidden="1")?(?: fallback="1")?>$')
STYLE = re.compile(r'^    <scheme-color name="[a-z-]+"(?: color="#[0-9a-f]{6}")?(?: background-color="#[0-9a-f]{6}")?'
                   r'(?: bold="1")?(?: italic="1")?(?: underline="1")? />$')


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def check_layout(text):
    if not text.endswith("\n"):
        fail("the file does not end with a newline")
    lines = text[:-1].split("\n")
    if lines[:2] != ["<!DOCTYPE Studio_Color_Scheme_File>", "<schemes>"]:
        fail("bad first lines: %r" % lines[:2])
    if lines[-1] != "</schemes>":
        fail("bad last line: %r" % lines[-1])
    body = lines[2:-1]
    index = 0
    while index < len(body):
        if not SCHEME.match(body[index]):
            fail("bad scheme line %d: %r" % (index + 3, body[index]))
        index += 1
        styles = []
        while index < len(body) and body[index].startswith("    "):
            if not STYLE.match(body[index]):
                fail("bad style line %d: %r" % (index + 3, body[index]))
            styles.append(body[index])
            index += 1
        if not styles:
            if index >= len(body) or body[index] != "":
                fail("a scheme without style lines lacks its empty line (line %d)" % (index + 3))
            index += 1
        if styles != sorted(styles):
            fail("style lines not sorted before line %d" % (index + 3))
        if index >= len(body) or body[index] != "  </scheme>":
            fail("missing closing line at line %d" % (index + 3))
        index += 1


def flag(element, name):
    return element.get(name) == "1"


def contents(path):
    root = ElementTree.parse(path).getroot()
    schemes = []
    for scheme in root.iter("scheme"):
        colors = []
        for color in scheme.iter("scheme-color"):
            colors.append({"key": color.get("name"), "color": color.get("color"),
                           "background": color.get("background-color"), "bold": flag(color, "bold"),
                           "italic": flag(color, "italic"), "underline": flag(color, "underline")})
        schemes.append({"name": scheme.get("name"), "inherits": scheme.get("inherits", ""),
                        "hidden": flag(scheme, "hidden"), "fallback": flag(scheme, "fallback"), "colors": colors})
    return schemes


def main():
    if len(sys.argv) != 2:
        fail(__doc__)
    with open(sys.argv[1], encoding="utf-8", newline="") as file:
        check_layout(file.read())
    json.dump(contents(sys.argv[1]), sys.stdout)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
