#!/usr/bin/env python3
"""Fails when a test run reported a skip that the allowed list does not hold.

Usage: skipgate.py <ctest JUnit report> <tests/allowed-skips.txt>

The report is the one `ctest --output-junit` writes, with the whole output of
passing tests kept (--test-output-size-passed). A skip is a test ctest did
not run (a skip return code, a missing program, a disabled test) or a Qt Test
"SKIP", "XFAIL" or "XPASS" line in a test's output: an expected failure
turns a failing comparison into a pass, so it hides as much as a skip. Each
must match a line of the allowed list: a test name (shell wildcards allowed,
for the parts of a divided test), a test function ("-" for a test ctest did
not run), optionally with one data row in parentheses ("f(row tag)", the tag
as Qt Test prints it; without one every row of the function matches), and
the reason a CI machine cannot run it or the comparison is expected to fail.
Under CI every oracle program and the shared corpus are there, so anything
else skipped is a test that proved nothing.

Prints each skip not listed and exits with 1 when there is one; 2 when the
report or the list cannot be read.
"""

import fnmatch
import re
import sys
import xml.etree.ElementTree as ElementTree

# Runners that skip some of their cases by name keep a table of their own,
# with a reason for each row, and fail when a listed case runs after all.
OWN_TABLES = {
    ('forth_coretests', 'caseAgrees'): 'tests/forth/tst_coretests.cpp (its skipped cases)',
}

# Qt Test's line: "<kind> : <class>::<function>(<data tag>) <message>".
SKIP_LINE = re.compile(r'^(SKIP|XFAIL|XPASS)\s+:\s+(\S+?)::(\w+)\((.*)$')
# An allowed entry: test, function with an optional data tag (which may hold
# spaces), reason.
ALLOWED_LINE = re.compile(r'^(\S+)\s+(\w+|-)(?:\((.*?)\))?\s+(\S.*)$')
# Characters XML 1.0 does not allow: test output may hold any byte.
NOT_XML = re.compile('[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]')


class Skip:
    def __init__(self, test, function, text, rest=''):
        self.test = test
        self.function = function
        self.text = text
        # What follows "function(" on Qt Test's line: the data tag, ")" and
        # the message; a tag and a message may both hold parentheses.
        self.rest = rest

    def has_tag(self, tag):
        return self.rest == tag + ')' or self.rest.startswith(tag + ') ')


class Allowed:
    def __init__(self, test, function, tag):
        self.test = test
        self.function = function
        self.tag = tag  # None: every data row

    def matches(self, skip):
        return (fnmatch.fnmatchcase(skip.test, self.test) and skip.function == self.function
                and (self.tag is None or skip.has_tag(self.tag)))


def read_allowed(path):
    """The entries of the list; raises ValueError on a line without a
    reason."""
    allowed = []
    with open(path, encoding='utf-8') as handle:
        for number, line in enumerate(handle, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            match = ALLOWED_LINE.match(line)
            if not match:
                raise ValueError('%s:%d: expected "test function[(data tag)] reason", got "%s"'
                                 % (path, number, line))
            allowed.append(Allowed(match.group(1), match.group(2), match.group(3)))
    return allowed


def read_skips(path):
    """Every skip the JUnit report holds, in report order."""
    with open(path, 'rb') as handle:
        text = NOT_XML.sub('?', handle.read().decode('utf-8', errors='replace'))
    root = ElementTree.fromstring(text)
    skips = []
    for case in root.iter('testcase'):
        test = case.get('name', '')
        skipped = case.find('skipped')
        if skipped is not None or case.get('status') in ('notrun', 'disabled'):
            message = skipped.get('message', '') if skipped is not None else case.get('status')
            skips.append(Skip(test, '-', 'ctest did not run it: %s' % message))
        for output in case.iter('system-out'):
            for line in (output.text or '').splitlines():
                match = SKIP_LINE.match(line)
                if match:
                    skips.append(Skip(test, match.group(3), line.strip(), match.group(4).rstrip()))
    return skips


def is_allowed(skip, allowed):
    if (skip.test, skip.function) in OWN_TABLES:
        return True
    return any(entry.matches(skip) for entry in allowed)


def main(arguments):
    if len(arguments) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    report, allowed_path = arguments[1:]
    try:
        allowed = read_allowed(allowed_path)
        skips = read_skips(report)
    except (OSError, ValueError, ElementTree.ParseError) as error:
        print('skip gate: %s' % error, file=sys.stderr)
        return 2
    unlisted = [skip for skip in skips if not is_allowed(skip, allowed)]
    for skip in unlisted:
        print('skip gate: %s %s is not in %s: %s' % (skip.test, skip.function, allowed_path, skip.text))
    if unlisted:
        print('skip gate: %d of %d skips (expected failures included) are not allowed: make the test run (a missing '
              'oracle or corpus fails under CI), or list the skip with the reason a CI machine cannot run it or the '
              'comparison is expected to fail' % (len(unlisted), len(skips)))
        return 1
    print('skip gate: %d skips (expected failures included), each allowed' % len(skips))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
