#!/usr/bin/env python3
"""Checks that the main window's parts are wired by type, not by name.

Usage: wires.py SOURCE-ROOT EXCEPTIONS

by-name: no file of the main window's libraries (mainwindow/) links its
    parts by name: no QMetaObject::invokeMethod with a method name (a string
    or a variable holding one: only a function pointer or a lambda passes),
    no SIGNAL(), SLOT() or METHOD() macro, no string that is a signature
    ("fileSaved(Path)") and no slot's name handed to one of the window's
    helpers that call a slot by its name (callOfferedSlot(window, "name"),
    tell("Window", "name")), outside the command layer, whose XML command
    table names its receivers' slots as text.

EXCEPTIONS (tools/wires/exceptions.txt) lists the files allowed for now,
one a line: "by-name path: reason", the path relative to SOURCE-ROOT.
Fails (status 1) on a finding not listed, on an exception without its
reason, on an exception that no finding needs any more (so the list only
shrinks), and on any exception for a file of the Save and Build Solution
paths, which must stay typed. Comments are not looked at.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from exceptionlist import ExceptionsError, check, read_exceptions  # noqa: E402

RULES = ('by-name',)
# The folders looked at: the main window's library and its product layer.
SCOPE = ('mainwindow',)
SOURCE_SUFFIXES = ('.h', '.cpp')
# The command layer: the rows of the XML command table and the code that
# connects each command to the slot its row names.
COMMAND_LAYER = {
    'mainwindow/studiowindow/commandconnections.cpp',
    'mainwindow/studiowindow/commandconnections.h',
    'mainwindow/studiowindow/commandrows.cpp',
    'mainwindow/studiowindow/commandrows.h',
    'mainwindow/studiowindow/commandlookup.cpp',
    'mainwindow/studiowindow/commandlookup.h',
    'mainwindow/studiowindow/deferredaction.cpp',
    'mainwindow/studiowindow/deferredaction.h',
}
# The files File > Save and Build > Build Solution pass through, from the
# command's slot to the file on disk, the Project window and the build's
# result: never an exception.
TYPED_PATHS = {
    'mainwindow/studiowindow/buildcommandshost.h',
    'mainwindow/studiowindow/studiobuildcommands.cpp',
    'mainwindow/studiowindow/studiobuildcommands.h',
    'mainwindow/studiowindow/studiobuildcommandshost.cpp',
    'mainwindow/studiowindow/studiobuildcommandshost.h',
    'mainwindow/studiowindow/studiobuildexports.cpp',
    'mainwindow/studiowindow/studiomemorysummary.cpp',
    'mainwindow/studiowindow/studioeditorwindows.cpp',
    'mainwindow/studiowindow/studioeditorwindows.h',
    'mainwindow/studiowindow/studiofileopening.cpp',
    'mainwindow/studiowindow/studiotoolsmenu.cpp',
    'mainwindow/studiowindow/studiowindoweditorregistry.cpp',
}

MACRO = re.compile(r'\b(SIGNAL|SLOT|METHOD)\s*\(')
INVOKE = re.compile(r'\binvokeMethod\s*\(')
# The window's helpers that call a slot whose name they are given second.
NAMED_CALL = re.compile(r'\b(callOfferedSlot|tellLaterWindow|tell)\s*\(')
SIGNATURE = re.compile(r'"([A-Za-z_]\w*\([^"()]*\))"')
# Comments, and the strings and characters that may hold comment marks.
LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def without_comments(text):
    """The text with its comments blanked (strings and lines kept)."""
    def blank(match):
        lexeme = match.group(0)
        return re.sub(r'[^\n]', ' ', lexeme) if lexeme.startswith('/') else lexeme
    return LEXEMES.sub(blank, text)


def second_argument(code, start):
    """The text of the second argument of the call whose '(' is at start."""
    depth, commas, begun, index = 0, 0, None, start
    while index < len(code):
        c = code[index]
        if c == '"':
            # A string is passed over whole: a comma or bracket in it counts not.
            match = re.compile(r'"(?:\\.|[^"\\\n])*"').match(code, index)
            index = match.end() if match else index + 1
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                return code[begun:index] if begun is not None else ''
        elif c == ',' and depth == 1:
            commas += 1
            if commas == 1:
                begun = index + 1
            else:
                return code[begun:index]
        index += 1
    return ''


def findings_of(path, text):
    """Messages of the links by name in one file."""
    code = without_comments(text)
    messages = []

    def line_of(position):
        return code.count('\n', 0, position) + 1

    for match in MACRO.finditer(code):
        messages.append('%s:%d: %s() names a signal or slot' % (path, line_of(match.start()), match.group(1)))
    for match in INVOKE.finditer(code):
        argument = second_argument(code, match.end() - 1).strip()
        if argument and not argument.startswith(('&', '[')):
            messages.append('%s:%d: invokeMethod by the name %s' % (path, line_of(match.start()), argument))
    for match in NAMED_CALL.finditer(code):
        argument = second_argument(code, match.end() - 1).strip()
        if argument.startswith('"'):
            messages.append('%s:%d: %s by the name %s' % (path, line_of(match.start()), match.group(1), argument))
    for match in SIGNATURE.finditer(code):
        messages.append('%s:%d: the signature "%s"' % (path, line_of(match.start()), match.group(1)))
    return sorted(set(messages), key=lambda message: (int(message.split(':')[1]), message))


def source_files(root):
    for top in SCOPE:
        for directory, subdirectories, files in os.walk(os.path.join(root, top)):
            subdirectories.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, '/')


def findings(root):
    """{(rule, path): [message, ...]} over the files in scope."""
    found = {}
    for path in source_files(root):
        if path in COMMAND_LAYER:
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as stream:
            messages = findings_of(path, stream.read())
        if messages:
            found[('by-name', path)] = messages
    return found


def on_typed_path(path):
    if path in TYPED_PATHS:
        return 'is on the Save or Build Solution path and may not be listed'
    return None


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        exceptions = read_exceptions(argv[2], RULES, refuse=on_typed_path)
    except ExceptionsError as error:
        sys.stderr.write('wires: %s\n' % error)
        return 1
    messages = check(findings(argv[1]), exceptions)
    for message in messages:
        print('wires: ' + message)
    if messages:
        print('wires: %d finding(s) link by name' % len(messages))
        return 1
    print('wires: the main window is wired by type (%d exception(s))' % len(exceptions))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
