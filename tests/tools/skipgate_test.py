#!/usr/bin/env python3
"""Checks tools/skipgate.py, which fails a CI run on a skip that
tests/allowed-skips.txt does not list: on reports that ctest itself writes
and on the corners of Qt Test's skip lines."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
GATE = os.path.join(HERE, '..', '..', 'tools', 'skipgate.py')


def junit(cases):
    """A JUnit report as ctest writes it; cases are (name, status, output, skipped message or None)."""
    body = ''
    for name, status, output, skipped in cases:
        inner = '<skipped message="%s"/>' % skipped if skipped is not None else ''
        body += ('<testcase name="%s" classname="%s" time="0.1" status="%s">%s<system-out>%s</system-out>'
                 '</testcase>\n' % (name, name, status, inner, output))
    return '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="x" tests="%d">\n%s</testsuite>\n' % (
        len(cases), body)


class SkipGate(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)

    def write(self, name, text):
        path = os.path.join(self.directory.name, name)
        with open(path, 'w', encoding='utf-8') as handle:
            handle.write(text)
        return path

    def gate(self, report_text, allowed_text):
        report = self.write('report.xml', report_text)
        allowed = self.write('allowed.txt', allowed_text)
        run = subprocess.run([sys.executable, GATE, report, allowed], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def test_skips_against_the_list(self):
        allowed = ('# comment\n\n'
                   'support_oshelpers terminalSizeWithoutTerminal standard output is a terminal\n'
                   'arm_oracle_part[1-9]* linkerOptions the links run in part 0\n'
                   'widgets_ghost - ctest runs it only with a display\n'
                   'arm_oracle_part* targetArguments(cc1 ARM7TDMI Hard) GCC refuses a hard-float ABI without FPU\n')
        rows = [
            # (case, skip lines of the output, ctest's own skip, listed)
            ('a listed function', ('support_oshelpers', 'run', 'SKIP   : TestOsHelpers::terminalSizeWithoutTerminal() '
                                   'standard output is a terminal', None), True),
            ('a data row whose tag and message hold parentheses',
             ('support_oshelpers', 'run', 'SKIP   : ns::TestOsHelpers::terminalSizeWithoutTerminal(a (b)) '
              'why (really)', None), True),
            ('a part matched by wildcards', ('arm_oracle_part2', 'run', 'SKIP   : T::linkerOptions() part 0', None), True),
            ('the first part is not listed', ('arm_oracle_part0', 'run', 'SKIP   : T::linkerOptions() part 0', None),
             False),
            ('the same function of another test', ('support_other', 'run',
                                                   'SKIP   : T::terminalSizeWithoutTerminal() terminal', None), False),
            ('a missing oracle on a developer machine', ('forth_gforthoracle', 'run',
                                                         'SKIP   : T::initTestCase() gforth is missing', None), False),
            ('a test ctest did not run, listed', ('widgets_ghost', 'notrun', '', 'SKIP_RETURN_CODE=77'), True),
            ('a test ctest did not run, not listed', ('widgets_other', 'notrun', '', 'Unable to find executable'),
             False),
            ('a disabled test', ('widgets_off', 'disabled', '', None), False),
            ('a case of the Forth runner\'s own table',
             ('forth_coretests', 'run', 'SKIP   : CoreTestsTest::caseAgrees(line 3: T{ 1 -> 1 }T) differs', None),
             True),
            ('a passing line that mentions SKIP', ('support_x', 'run', 'PASS   : T::f() SKIP   : not one', None), True),
            ('an expected failure of a listed row', ('arm_oracle_part1', 'run',
                                                     'XFAIL  : T::targetArguments(cc1 ARM7TDMI Hard) GCC 12: (no FPU)',
                                                     None), True),
            ('an expected failure of another row', ('arm_oracle_part1', 'run',
                                                    'XFAIL  : T::targetArguments(cc1 Cortex-M4 Hard) why', None), False),
            ('an expected failure whose tag only begins like a listed one',
             ('arm_oracle_part1', 'run', 'XFAIL  : T::targetArguments(cc1 ARM7TDMI Hardest) why', None), False),
            ('an expected failure not listed', ('support_x', 'run', 'XFAIL  : T::f() known', None), False),
            ('an unexpected pass not listed', ('support_x', 'run', 'XPASS  : T::f() known', None), False),
            ('an unexpected pass of a listed row', ('arm_oracle_part3', 'run',
                                                    'XPASS  : T::targetArguments(cc1 ARM7TDMI Hard) why', None), True),
            ('a skip of a listed function in any row', ('support_oshelpers', 'run',
                                                        'SKIP   : T::terminalSizeWithoutTerminal(row) why', None), True),
        ]
        for case, (name, status, output, skipped), listed in rows:
            with self.subTest(case):
                code, text = self.gate(junit([(name, status, output, skipped)]), allowed)
                self.assertEqual(code, 0 if listed else 1, text)
                if not listed:
                    self.assertIn(name, text)

    def test_control_characters_in_output_are_read(self):
        code, text = self.gate(junit([('t', 'run', 'noise \x01\x1b[0m\nSKIP   : T::f() why', None)]), '')
        self.assertEqual(code, 1, text)
        self.assertIn('t f is not in', text)

    def test_unreadable_inputs(self):
        for case, report_text, allowed_text in [
            ('an entry without its reason', junit([]), 'support_x f\n'),
            ('a row entry without its reason', junit([]), 'support_x f(a row)\n'),
            ('a report that is not XML', 'no report', ''),
        ]:
            with self.subTest(case):
                code, text = self.gate(report_text, allowed_text)
                self.assertEqual(code, 2, text)

    def test_a_report_written_by_ctest(self):
        # Passing tests' output beyond ctest's default limit, a skip at its end,
        # and a test ctest skips by its return code: the gate sees all of them.
        project = os.path.join(self.directory.name, 'project')
        os.mkdir(project)
        with open(os.path.join(project, 'CMakeLists.txt'), 'w', encoding='utf-8') as handle:
            handle.write('cmake_minimum_required(VERSION 3.21)\nproject(p NONE)\nenable_testing()\n'
                         'add_test(NAME long COMMAND "%s" -c "print(\'x\' * 200000); print(\'SKIP   : T::late() why\')")\n'
                         'add_test(NAME coded COMMAND "%s" -c "raise SystemExit(77)")\n'
                         'set_tests_properties(coded PROPERTIES SKIP_RETURN_CODE 77)\n'
                         % (sys.executable, sys.executable))
        build = os.path.join(project, 'build')
        subprocess.run(['cmake', '-S', project, '-B', build], check=True, capture_output=True)
        report = os.path.join(build, 'report.xml')
        subprocess.run(['ctest', '--output-junit', report, '--test-output-size-passed', '100000000'], cwd=build,
                       capture_output=True)
        allowed = self.write('allowed.txt', 'long late a reason\n')
        run = subprocess.run([sys.executable, GATE, report, allowed], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn('coded -', run.stdout)
        self.assertNotIn('long late', run.stdout)
        self.assertIn('1 of 2 skips', run.stdout)


if __name__ == '__main__':
    unittest.main()
