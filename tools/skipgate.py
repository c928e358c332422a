#!/usr/bin/env python3
"""Fails when a test run reported a skip that the allowed list does not hold.

Usage: skipgate.py <ctest JUnit report> <tests/allowed-skips.txt>

The report is the one `ctest --output-junit` writes, with the whole output of
passing tests kept (--test-output-size-passed). A skip is either a test ctest
did not run (a skip return code, a missing program, a disabled test) or a
Qt Test "SKIP" line in a test's output. Each must match a line of the allowed
list: a test name (shell wildcards allowed, for the parts of a divided
test), a test function ("-" for a test ctest did not run) and the reason a
CI machine cannot run it. Under CI every oracle program and the shared
corpus are there, so anything else skipped is a test that proved nothing.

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

SKIP_LINE = re.compile(r'^SKIP\s+:\s+(\S+?)::(\w+)\((.*)$')
# Characters XML 1.0 does not allow: test output may hold any byte.
NOT_XML = re.compile('[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]')


class Skip:
    def __init__(self, test, function, text):
        self.test = test
        self.function = function
        self.text = text


def read_allowed(path):
    """The (test pattern, function) pairs of the list; raises ValueError on a
    line without a reason."""
    allowed = []
    with open(path, encoding='utf-8') as handle:
        for number, line in enumerate(handle, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            fields = line.split(None, 2)
            if len(fields) < 3:
                raise ValueError('%s:%d: expected "test function reason", got "%s"' % (path, number, line))
            allowed.append((fields[0], fields[1]))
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
                    skips.append(Skip(test, match.group(2), line.strip()))
    return skips


def is_allowed(skip, allowed):
    if (skip.test, skip.function) in OWN_TABLES:
        return True
    return any(fnmatch.fnmatchcase(skip.test, test) and skip.function == function for test, function in allowed)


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
        print('skip gate: %d of %d skips are not allowed: make the test run (a missing oracle or corpus fails under '
              'CI), or list the skip with the reason a CI machine cannot run it' % (len(unlisted), len(skips)))
        return 1
    print('skip gate: %d skips, each allowed' % len(skips))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
