#!/usr/bin/env python3
"""Checks tools/layering.py, which fails the build's test run on a library
link the layering table (tools/layering/libraries.txt) does not allow: on
small made-up tables and link lists, one breach at a time."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, '..', '..', 'tools', 'layering.py')

TABLE = """# a comment
core:
objectfile: core
target: core objectfile
gui: core
editor: gui
top: * -target
"""

# Links that keep TABLE: Qt modules and paths are no library and do not count.
GOOD_LINKS = """core: Qt6::Core Qt6::Xml
objectfile: core /usr/lib/libiberty.a
target: objectfile
gui: core Qt6::Widgets
editor: gui core
top: editor objectfile
"""


class Layering(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)

    def write(self, name, text):
        path = os.path.join(self.directory.name, name)
        with open(path, 'w', encoding='utf-8') as stream:
            stream.write(text)
        return path

    def run_check(self, links, exceptions='', table=TABLE):
        result = subprocess.run([sys.executable, CHECK, self.write('table.txt', table),
                                 self.write('exceptions.txt', exceptions), self.write('links.txt', links)],
                                capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def test_links_that_keep_the_table_pass(self):
        status, output = self.run_check(GOOD_LINKS)
        self.assertEqual(status, 0, output)
        self.assertIn('6 libraries keep the table', output)

    def test_upward_link_fails(self):
        status, output = self.run_check(GOOD_LINKS.replace('gui: core', 'gui: core editor'))
        self.assertEqual(status, 1, output)
        self.assertIn('gui -> editor: an upward link', output)

    def test_link_to_itself_is_upward(self):
        status, output = self.run_check(GOOD_LINKS.replace('target: objectfile', 'target: objectfile target'))
        self.assertEqual(status, 1, output)
        self.assertIn('target -> target: an upward link', output)

    def test_link_below_but_not_allowed_fails(self):
        status, output = self.run_check(GOOD_LINKS.replace('editor: gui core', 'editor: gui target'))
        self.assertEqual(status, 1, output)
        self.assertIn('editor -> target: a link the layering table does not allow', output)
        self.assertIn('editor also loads: objectfile target', output)

    def test_star_allows_all_above_but_those_taken_out(self):
        status, output = self.run_check(GOOD_LINKS.replace('top: editor objectfile', 'top: editor target'))
        self.assertEqual(status, 1, output)
        self.assertIn('top -> target: a link the layering table does not allow', output)

    def test_allowed_names_are_transitive(self):
        # editor may link core: gui names it.
        status, output = self.run_check(GOOD_LINKS)
        self.assertNotIn('editor -> core', output)

    def test_exception_allows_a_link(self):
        links = GOOD_LINKS.replace('editor: gui core', 'editor: gui target')
        status, output = self.run_check(links, 'editor -> target: the views still need it\n')
        self.assertEqual(status, 0, output)
        self.assertIn('(1 exception(s))', output)

    def test_exception_without_reason_fails(self):
        links = GOOD_LINKS.replace('editor: gui core', 'editor: gui target')
        status, output = self.run_check(links, 'editor -> target:\n')
        self.assertEqual(status, 1, output)
        self.assertIn('has no reason', output)

    def test_stale_exception_fails(self):
        status, output = self.run_check(GOOD_LINKS, 'editor -> target: the views still need it\n')
        self.assertEqual(status, 1, output)
        self.assertIn('editor -> target: listed as an exception, but no such link', output)

    def test_library_missing_from_the_table_fails(self):
        status, output = self.run_check(GOOD_LINKS + 'stray: core\n')
        self.assertEqual(status, 1, output)
        self.assertIn('stray: a library the layering table does not list', output)

    def test_table_naming_a_later_row_is_refused(self):
        status, output = self.run_check(GOOD_LINKS, table='core: gui\ngui: core\n')
        self.assertEqual(status, 1, output)
        self.assertIn('names gui, which has no row above it', output)

    def test_project_table_is_well_formed(self):
        # The repository's own table and exceptions read without an error.
        root = os.path.join(HERE, '..', '..', 'tools', 'layering')
        links = self.write('links.txt', 'core:\n')
        result = subprocess.run([sys.executable, CHECK, os.path.join(root, 'libraries.txt'),
                                 os.path.join(root, 'exceptions.txt'), links], capture_output=True, text=True)
        self.assertNotIn('expected', result.stdout + result.stderr)
        self.assertNotIn('no row above', result.stdout + result.stderr)


if __name__ == '__main__':
    unittest.main()
