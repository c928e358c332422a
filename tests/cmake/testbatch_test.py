#!/usr/bin/env python3
"""Checks cmake/testbatch.py, which writes the compile units of the tests:
what it hoists to global scope, what it leaves in place and what it undoes
after each file."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'cmake'))
import testbatch  # noqa: E402


class TestBatch(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)

    def write(self, name, text):
        path = os.path.join(self.directory.name, name)
        with open(path, 'w', encoding='utf-8') as handle:
            handle.write(text)
        return path

    def test_headers_are_hoisted_with_their_conditions(self):
        self.write('fixture.h', '#pragma once\n')
        path = self.write('tst_a.cpp', '#include "fixture.h"\n#include <QTest>\n#ifdef HAVE_X\n#include <x.h>\n'
                          '#endif\n#if 0\nint unused;\n#endif\nint f();\n#include "tst_a.moc"\n')
        text = testbatch.batch_text([('a', path)])
        hoisted = text[:text.index('#include "tests/testunit.h"')]
        self.assertIn('#include "%s"' % os.path.join(self.directory.name, 'fixture.h'), hoisted)
        self.assertIn('#include <QTest>\n#ifdef HAVE_X\n#include <x.h>\n#endif\n', hoisted)
        self.assertNotIn('#if 0', hoisted)
        self.assertNotIn('.moc', hoisted)

    def test_directives_inside_raw_strings_stay_there(self):
        path = self.write('tst_b.cpp', 'const char *program = R"x(\n#include "missing.h"\n#define INSIDE 1\n#ifdef Y\n'
                          ')x";\nconst char *other = R"(#include <a.h>)"; // #include <b.h>\n#define OUTSIDE 2\n')
        text = testbatch.batch_text([('b', path)])
        self.assertNotIn('missing.h', text)
        self.assertNotIn('#ifdef Y', text)
        self.assertNotIn('#undef INSIDE', text)
        self.assertIn('#undef OUTSIDE', text)

    def test_each_file_gets_its_namespace_and_topic(self):
        first = self.write('tst_one.cpp', '#define HELPER 1\n')
        second = self.write('tst_two.cpp', '')
        text = testbatch.batch_text([('one', first), ('two', second)])
        one = text.index('namespace tessary_test_one {\n#include "%s"\n}' % first)
        two = text.index('namespace tessary_test_two {\n#include "%s"\n}' % second)
        self.assertLess(one, text.index('#undef HELPER'))
        self.assertLess(text.index('#undef HELPER'), two)
        self.assertIn('#define TESSARY_TEST_TOPIC "two"', text)

    def test_output_is_rewritten_only_when_it_changes(self):
        source = self.write('tst_c.cpp', '')
        output = os.path.join(self.directory.name, 'batch.cpp')
        self.assertEqual(testbatch.main(['testbatch.py', output, 'c=' + source]), 0)
        os.utime(output, (1, 1))
        self.assertEqual(testbatch.main(['testbatch.py', output, 'c=' + source]), 0)
        self.assertEqual(os.stat(output).st_mtime, 1)


if __name__ == '__main__':
    unittest.main()
