#!/usr/bin/env python3
"""Checks tools/doclinks.py, which fails the test run on a documentation page
that names a file, a heading or a name the tree does not have: on a small
made-up tree, one planted fault at a time."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, '..', '..', 'tools', 'doclinks.py')

TREE = {
    'lib/window.h': 'class StudioWindow { void createGUI(); };\n',
    'lib/README.md': '# lib\n\n## The window and its construction\n\nNamed only here: `ReadmeOnly`.\n',
    'lib/rows.cpp': 'const Row rows[] = {};\n',
    'CMakeLists.txt': 'tessary_add_library(core)\n',
    'tests/support/tst_path.cpp': '',
    # A build tree inside the source tree is not looked at.
    'out/CMakeCache.txt': '',
    'out/generated.h': 'class BuildTreeOnly;\n',
}

GOOD_PAGE = '''# Page

The window ([lib/README.md](../lib/README.md#the-window-and-its-construction),
[below](#page)) is `StudioWindow` (`lib/window.h`), built by
`StudioWindow::createGUI()` in library `core`; its rows in `lib/rows.*` and
`rows.cpp`, tests in `tests/<folder>/`, the site <https://example.org>
and [the web](https://example.org/none).

```sh
cat `no/such/file.h`
```
'''

CASES = [
    # name, the page's text, expected messages (empty: passes)
    ('good page', GOOD_PAGE, []),
    ('a link to no file', 'See [it](../lib/gone.md).\n', ['docs/page.md:1: the link ../lib/gone.md leads to no file']),
    ('a link over a line end to no file', 'See\n[the lib\nREADME](../lib/READ.md).\n',
     ['docs/page.md:2: the link ../lib/READ.md leads to no file']),
    ('a link into the build tree', 'See [it](../out/generated.h).\n',
     ['docs/page.md:1: the link ../out/generated.h leads to no file']),
    ('a link to no heading', 'See [it](../lib/README.md#the-window).\n',
     ['docs/page.md:1: the link ../lib/README.md#the-window names no heading of ../lib/README.md']),
    ('a path to no file', 'In `lib/windows.h`.\n', ['docs/page.md:1: `lib/windows.h` names no file or folder']),
    ('a file name found nowhere', 'In `window.cpp`.\n', ['docs/page.md:1: `window.cpp` names no file or folder']),
    ('a pattern that matches nothing', 'In `lib/window.*` and\n`lib/<x>.c`.\n',
     ['docs/page.md:2: `lib/<x>.c` names no file or folder']),
    ('a path only the build tree has', 'In `out/generated.h`.\n',
     ['docs/page.md:1: `out/generated.h` names no file or folder']),
    ('a name the sources lack', 'The `StudioWindow::createMenus()`.\n',
     ['docs/page.md:1: `StudioWindow::createMenus()`: createMenus is no word of the sources']),
    ('a name only a Markdown file or the build tree has', '`ReadmeOnly` and `BuildTreeOnly`.\n',
     ['`ReadmeOnly`: ReadmeOnly is no word', '`BuildTreeOnly`: BuildTreeOnly is no word']),
    ('a word inside a longer word', 'The `Studio` class.\n', ['`Studio`: Studio is no word of the sources']),
]


class DocLinks(unittest.TestCase):
    def test_planted_faults(self):
        for name, page, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in {**TREE, 'docs/page.md': page}.items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), 'w', encoding='utf-8') as stream:
                        stream.write(text)
                result = subprocess.run([sys.executable, CHECK, root, 'docs/page.md'], capture_output=True,
                                        text=True)
                output = result.stdout + result.stderr
                self.assertEqual(result.returncode, 1 if expected else 0, output)
                for message in expected:
                    self.assertIn(message, output)
                if expected:
                    self.assertEqual(output.count('doclinks: docs/page.md:'), len(expected), output)


if __name__ == '__main__':
    unittest.main()
