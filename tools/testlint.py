#!/usr/bin/env python3
"""Fails on the two ways a test can stop proving anything without a trace in
a CI run (tools/check.sh runs it).

Usage: testlint.py [<source tree>]   (default: the tree holding this script)

- An early `return` whose guard asks whether the process is the super-user
  (`geteuid() == 0`, `getuid() == 0`, `isSuperUser()`). CI runs the tests as
  root, so such a return skips the rest of the function there without a word.
  A file that must not be written is a directory at its path or /dev/full; a
  case that needs permission bits that bind runs under
  RUN_BOUND_BY_PERMISSIONS() (tests/permissionbound.h). A return after a
  requirement (testrequire::...) in the same guard has reported already and
  is let through.
- A `QSKIP` that neither tests/allowed-skips.txt lists (its ctest test and
  function; tools/skipgate.py fails a CI run on any other skip) nor a CI
  guard precedes: `qEnvironmentVariableIsSet("CI")` or
  `testrequire::missingFails()` within the three lines before it (the guard
  fails the test under CI, so the skip happens only elsewhere). A test that
  lacks a program or the corpus reports through tests/testrequire.h.

Prints each finding as file:line: text and exits with 1 when there is one.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skipgate  # noqa: E402  (the allowed list's reader and the runners' own tables)

ROOT_TEST = re.compile(r'(?:\b(?:::)?get(?:e)?uid\s*\(\s*\)\s*==\s*0\b|\b0\s*==\s*(?:::)?get(?:e)?uid\s*\(\s*\)'
                       r'|\bisSuperUser\s*\(\s*\))')
IF_START = re.compile(r'\bif\s*\(')
QSKIP = re.compile(r'\bQSKIP\s*\(')
CI_GUARD = re.compile(r'qEnvironmentVariableIsSet\s*\(\s*"CI"\s*\)|\btestrequire::missingFails\s*\(')
# A function definition's first line: the nearest one above a QSKIP names the
# test function holding it.
DEFINITION = re.compile(r'^\s*(?:[\w:<>,*&]+\s+)+?(?:\w+::)*(\w+)\s*\([^;]*\)\s*(?:const\s*)?(?:override\s*)?\{?\s*$')
NOT_A_FUNCTION = {'if', 'for', 'while', 'switch', 'return', 'catch', 'else'}
GUARD_LINES = 3


def strip_comments(text):
    """The text with comments and string contents blanked, line breaks kept,
    so that offsets and line numbers stay those of the file."""
    def blank(match):
        piece = match.group(0)
        if piece.startswith('"'):
            return '"' + re.sub(r'[^\n]', ' ', piece[1:-1]) + '"'
        if piece.startswith("'"):
            return piece
        return re.sub(r'[^\n]', ' ', piece)
    pattern = r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\''
    return re.sub(pattern, blank, text, flags=re.S)


def balanced_end(text, start):
    """The offset just after the parenthesis that closes the one at start."""
    depth = 0
    for offset in range(start, len(text)):
        if text[offset] == '(':
            depth += 1
        elif text[offset] == ')':
            depth -= 1
            if depth == 0:
                return offset + 1
    return len(text)


def root_guarded_returns(text):
    """(offset, guard) of each `if` that asks for the super-user and whose
    statement is, or begins with, a `return;` (a test function's early
    end; a helper returning a value for the super-user is no skip)."""
    code = strip_comments(text)
    found = []
    for match in IF_START.finditer(code):
        open_at = match.end() - 1
        close_at = balanced_end(code, open_at)
        condition = code[open_at:close_at]
        if not ROOT_TEST.search(condition) or 'testrequire::' in condition:
            continue
        body = code[close_at:].lstrip()
        if body.startswith('{'):
            body = body[1:].lstrip()
        if re.match(r'return\s*;', body):
            found.append((match.start(), ' '.join(text[match.start():close_at].split())))
    return found


def test_name(path):
    """The ctest test of tests/<folder>/tst_<topic>.cpp, or None."""
    folder = os.path.basename(os.path.dirname(path))
    name = os.path.basename(path)
    if not (name.startswith('tst_') and name.endswith('.cpp')):
        return None
    return '%s_%s' % (folder, name[len('tst_'):-len('.cpp')])


def enclosing_function(lines, index):
    for line in reversed(lines[:index]):
        match = DEFINITION.match(line)
        if match and match.group(1) not in NOT_A_FUNCTION:
            return match.group(1)
    return None


def is_listed(test, function, allowed):
    """Whether the list allows skips of the function (in every row) for the
    test or one of its parts."""
    names = [test] + ['%s_part%d' % (test, part) for part in range(16)]
    for name in names:
        if (name, function) in skipgate.OWN_TABLES:
            return True
        skip = skipgate.Skip(name, function, '', '')
        if any(entry.matches(skip) and entry.tag is None for entry in allowed):
            return True
    return False


def unguarded_skips(path, text, allowed):
    """(line number, text) of each QSKIP neither listed nor CI-guarded."""
    code_lines = strip_comments(text).split('\n')
    lines = text.split('\n')  # the guard's "CI" is a string, blanked in code_lines
    test = test_name(path)
    found = []
    for index, line in enumerate(code_lines):
        if not QSKIP.search(line):
            continue
        before = lines[max(0, index - GUARD_LINES):index]
        if any(CI_GUARD.search(earlier) for earlier in before):
            continue
        function = enclosing_function(code_lines, index)
        if function and function.endswith('_data'):
            function = function[:-len('_data')]  # Qt Test reports a data function's skip as its test's
        if test and function and is_listed(test, function, allowed):
            continue
        found.append((index + 1, '%s (test %s, function %s)' % (lines[index].strip(), test or '?',
                                                                  function or '?')))
    return found


def sources(root):
    for directory, _, names in os.walk(os.path.join(root, 'tests')):
        for name in sorted(names):
            if name.endswith(('.cpp', '.h')):
                yield os.path.join(directory, name)


def main(arguments):
    root = os.path.abspath(arguments[1]) if len(arguments) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    allowed_path = os.path.join(root, 'tests', 'allowed-skips.txt')
    try:
        allowed = skipgate.read_allowed(allowed_path)
    except (OSError, ValueError) as error:
        print('test lint: %s' % error, file=sys.stderr)
        return 2
    findings = []
    for path in sources(root):
        with open(path, encoding='utf-8', errors='replace') as handle:
            text = handle.read()
        relative = os.path.relpath(path, root)
        for offset, guard in root_guarded_returns(text):
            findings.append('%s:%d: an early return for the super-user (%s): CI runs as root, so the rest never runs '
                            'there; put a directory at the file\'s path, write to /dev/full or use '
                            'RUN_BOUND_BY_PERMISSIONS()' % (relative, text.count('\n', 0, offset) + 1, guard))
        for number, description in unguarded_skips(path, text, allowed):
            findings.append('%s:%d: a skip without a CI guard that tests/allowed-skips.txt does not list: %s; '
                            'report a missing program through tests/testrequire.h or list the skip with its reason'
                            % (relative, number, description))
    for finding in findings:
        print('test lint: %s' % finding)
    if findings:
        print('test lint: %d findings' % len(findings))
        return 1
    print('test lint: no root-only return, every skip guarded or listed')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
