#!/usr/bin/env python3
"""Fails on the two ways a test can stop proving anything without a trace in
a CI run (tools/check.sh runs it).

Usage: testlint.py [<source tree>]   (default: the tree holding this script)

- An early `return` whose guard asks whether the process is the super-user
  (`geteuid() == 0` however the zero is spelled, `!getuid()`, `isSuperUser()`,
  a `USER` of "root", or a variable, lambda or function of the file whose
  value is such a question). The return may come after other statements of
  the guarded block, or in the `else` of a guard that asks the opposite. CI
  runs the tests as root, so such a return skips the rest of the function
  there without a word.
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

UID = r'(?:::)?get(?:e)?uid\s*\(\s*\)'
# A zero however it is written: 0, 0u, 0U, uid_t(0), static_cast<uid_t>(0), (uid_t)0.
ZERO = r'(?:\b0[uUlL]*\b|\buid_t\s*\(\s*0\s*\)|\bstatic_cast\s*<\s*uid_t\s*>\s*\(\s*0\s*\)|\(\s*uid_t\s*\)\s*0\b)'
ROOT_TEST = re.compile(r'(?:\b' + UID + r'\s*==\s*' + ZERO + r'|' + ZERO + r'\s*==\s*' + UID
                       + r'|!\s*' + UID + r'|\bisSuperUser\s*\(\s*\)'
                       + r'|\bqgetenv\s*\(\s*"USER"\s*\)\s*==\s*"root"|"root"\s*==\s*qgetenv\s*\(\s*"USER"\s*\))')
NOT_ROOT_TEST = re.compile(r'\b' + UID + r'\s*!=\s*' + ZERO + r'|' + ZERO + r'\s*!=\s*' + UID
                           + r'|!\s*isSuperUser\s*\(\s*\)')
# A name the file gives to the question: `bool root = geteuid() == 0;`,
# `auto root = [] { return !getuid(); };`, `bool runningAsRoot() { return ...; }`.
ROOT_VARIABLE = re.compile(r'\b(?:bool|auto)\s+(\w+)\s*=\s*([^;]*(?:\{[^{}]*\})?[^;]*);')
ROOT_FUNCTION = re.compile(r'\b(\w+)\s*\([^()]*\)\s*(?:const\s*)?(?:noexcept\s*)?\{\s*return\s+([^;]*);\s*\}')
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


def balanced_end(text, start, pair='()'):
    """The offset just after the bracket of the pair that closes the one at
    start."""
    depth = 0
    for offset in range(start, len(text)):
        if text[offset] == pair[0]:
            depth += 1
        elif text[offset] == pair[1]:
            depth -= 1
            if depth == 0:
                return offset + 1
    return len(text)


def statement_end(code, start):
    """The offset just after the statement that begins at start: a braced
    block, or up to its semicolon (parentheses balanced)."""
    at = start
    while at < len(code) and code[at].isspace():
        at += 1
    if at < len(code) and code[at] == '{':
        return balanced_end(code, at, '{}')
    depth = 0
    for offset in range(at, len(code)):
        if code[offset] == '(':
            depth += 1
        elif code[offset] == ')':
            depth -= 1
        elif code[offset] == ';' and depth <= 0:
            return offset + 1
    return len(code)


def ends_function(statement):
    """Whether the statement is `return;` or a block that returns with no
    value at its own level (after any other statements)."""
    body = statement.strip()
    if not body.startswith('{'):
        return re.match(r'return\s*;', body) is not None
    depth = 0
    for match in re.finditer(r'[{}]|\breturn\s*;', body):
        token = match.group(0)
        if token == '{':
            depth += 1
        elif token == '}':
            depth -= 1
        elif depth == 1:
            return True
    return False


def root_names(code, text):
    """Names the file gives to the super-user question (variables, lambdas,
    functions); the question is read in the text, whose strings are kept."""
    names = set()
    for pattern in (ROOT_VARIABLE, ROOT_FUNCTION):
        for match in pattern.finditer(code):
            value = text[match.start(2):match.end(2)]
            if ROOT_TEST.search(value) and not NOT_ROOT_TEST.search(value):
                names.add(match.group(1))
    names -= NOT_A_FUNCTION
    return names


def asks(condition, names, for_root):
    """Whether the condition asks for the super-user (for_root) or for
    anyone else, directly or through one of the file's names for it."""
    if (ROOT_TEST if for_root else NOT_ROOT_TEST).search(condition):
        return True
    for name in names:
        # The name itself, not a member of it or an assignment to it.
        for match in re.finditer(r'(!\s*)?\b%s\b(?!\s*(?:\.|->|\[|=[^=]))' % re.escape(name), condition):
            if bool(match.group(1)) != for_root:
                return True
    return False


def root_guarded_returns(text):
    """(offset, guard) of each `if` that asks for the super-user and whose
    statement returns with no value (a test function's early end; a helper
    returning a value for the super-user is no skip), and of each `if` that
    asks for anyone else and whose `else` so returns."""
    code = strip_comments(text)
    names = root_names(code, text)
    found = []
    for match in IF_START.finditer(code):
        open_at = match.end() - 1
        close_at = balanced_end(code, open_at)
        # Read in the text: a "USER" compared with "root" is a string.
        condition = text[open_at:close_at]
        if 'testrequire::' in condition:
            continue
        body_end = statement_end(code, close_at)
        guard = ' '.join(text[match.start():close_at].split())
        if asks(condition, names, True) and ends_function(code[close_at:body_end]):
            found.append((match.start(), guard))
            continue
        rest = code[body_end:]
        otherwise = re.match(r'\s*else\b', rest)
        if otherwise and asks(condition, names, False):
            else_at = body_end + otherwise.end()
            if not re.match(r'\s*if\b', code[else_at:]) and ends_function(code[else_at:statement_end(code, else_at)]):
                found.append((match.start(), guard + ' ... else return'))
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
