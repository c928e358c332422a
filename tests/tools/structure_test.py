#!/usr/bin/env python3
"""Checks tools/structure.py, which fails the test run on a base class that
casts back to the class it is mixed into, on a header over 400 lines and on
top-level folders that include each other: on
small made-up source trees, one planted fault at a time."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, '..', '..', 'tools', 'structure.py')

# A tree that keeps the rules: a window owning its parts, an interface it
# implements, upcasts written out, and a Qt base the sources do not define.
GOOD_TREE = {
    'gui/window.h': '''#pragma once
class Host { public: virtual ~Host() = default; };
class Operations
{
public:
    explicit Operations(Host &host) : m_host(host) {}
private:
    Host &m_host;
};
class Window : public QWidget, public Host
{
public:
    Host *host() { return static_cast<Host *>(this); }
    QObject *object() { return static_cast<QObject *>(this); }
private:
    Operations m_operations{*this};
};
''',
    'gui/window.cpp': '''#include "gui/window.h"
const Host &asHost(const Window &window);
void Window::show()
{
    const Host &host = static_cast<const Host &>(*this);
}
''',
    'gui/long.h': '// line\n' * 400,
}

SELF_ACCESSOR = '''Window &Operations::self()
{
    return static_cast<Window &>(*this);
}
'''

CASES = [
    # name, files added to GOOD_TREE, expected messages (empty: passes)
    ('good tree', {}, []),
    ('self accessor', {'gui/operations.cpp': SELF_ACCESSOR},
     ['downcast: gui/operations.cpp:3: Operations casts this to Window, a class it is mixed into']),
    ('const pointer downcast in a header', {'gui/mixin.h': '''#pragma once
class Mixin
{
    const Window *whole() const { return static_cast<const Window *>(this); }
};
'''}, ['downcast: gui/mixin.h:4: Mixin casts this to Window']),
    ('dynamic cross cast to a Qt class from a class with known bases', {'gui/queries.cpp': '''
void Queries::refresh()
{
    QObject *object = dynamic_cast<QObject *>(this);
}
'''}, ['downcast: gui/queries.cpp:4: Queries casts this to QObject']),
    ('comment saying the whole inherits the members', {'gui/edits.h': '''#pragma once
// The edit commands. Window inherits them, so they are Window's
// members and reach its fields.
class Edits {};
'''}, ['downcast: gui/edits.h: says "Window inherits them, so"']),
    ('cast inside a comment or string is no cast', {'gui/notes.cpp': '''
void Notes::write()
{
    // static_cast<Window &>(*this) was the old way
    const char *text = "static_cast<Window &>(*this)";
}
'''}, []),
    ('header over 400 lines', {'gui/longer.h': '// line\n' * 401},
     ['length: gui/longer.h: 401 lines, over 400']),
    ('a long source file is no header', {'gui/longer.cpp': '// line\n' * 900}, []),
    ('build trees, examples and test data are not looked at', {
        'out/gen.h': '// line\n' * 500,
        'build-x/CMakeCache.txt': '',
        'build-x/gen.h': '// line\n' * 500,
        'examples/board/device.h': '// line\n' * 500,
        'tests/data/old.cpp': SELF_ACCESSOR,
    }, []),
    ('folders that include each other round a loop', {
        'editor/view.h': '#pragma once\n#include "navigation/tree.h"\n',
        'navigation/tree.h': '#pragma once\n#include "debugger/frame.h"\n',
        'debugger/frame.h': '#pragma once\n#include "editor/view.h"\n#include "editor/view.h"\n',
    }, ['folders: folders debugger, editor, navigation include each other: debugger -> editor (2); '
        'editor -> navigation (1); navigation -> debugger (1)']),
    ('folders of one library, tests and includes one way are no loop', {
        'widgets/button.h': '#pragma once\n#include "framework/docking/dock.h"\n',
        'framework/docking/dock.h': '#pragma once\n#include "widgets/button.h"\n#include "gui/window.h"\n',
        'tests/widgets/tst_button.cpp': '#include "widgets/button.h"\n',
        'gui/panel.h': '#pragma once\n#include "tests/widgets/helper.h"\n#include <QWidget>\n',
    }, []),
    ('public data member of a QObject', {'gui/panel.h': '''#pragma once
class Panel : public QObject
{
    Q_OBJECT
public:
    int count = 0;
    static int made;
    int size() const { return m_size; }
    Panel &operator=(const Panel &) = delete;
private:
    int m_size = 0;
};
class SubPanel : public Panel
{
public:
    QString title;
};
'''}, ['public-data: gui/panel.h:6: Panel, a QObject, has the public data member count',
       'public-data: gui/panel.h:16: SubPanel, a QObject, has the public data member title']),
    ('plain structs and tests may have public data', {
        'gui/row.h': '#pragma once\nstruct Row\n{\n    int line = 0;\n    QString text;\n};\n',
        'tests/gui/recorder.h': '#pragma once\nclass Recorder : public QObject\n{\n    Q_OBJECT\npublic:\n    int calls = 0;\n};\n',
    }, []),
    ('a part that takes the whole holding it', {'gui/view.h': '''#pragma once
class View;
class Ruler
{
public:
    explicit Ruler(View &view);
};
class Margin
{
public:
    explicit Margin(const Host &host);
};
class View : public QWidget, public Host
{
    Ruler m_ruler{*this};
    Margin m_margin{*this};
};
'''}, ['whole: gui/view.h:6: Ruler takes View, which holds it, in its constructor']),
    ('a class over the member-function budget', {
        'gui/big.h': '#pragma once\nclass Big\n{\npublic:\n' + ''.join('    void f%d();\n' % n for n in range(151)) + '};\n',
        'gui/fits.h': '#pragma once\nclass Fits\n{\npublic:\n' + ''.join('    void f%d();\n' % n for n in range(150)) + '};\n',
    }, ['budget: gui/big.h:3: Big declares 151 member functions, over 150']),
    ('a header packing two declarations a line', {
        'gui/packed.h': '#pragma once\nclass Packed\n{\npublic:\n' + ''.join('    void f%d(); void g%d();\n' % (n, n) for n in range(6)) + ''.join('    void h%d();\n' % n for n in range(40)) + '};\n',
    }, ['packed: gui/packed.h: 6 of its 51 lines hold two declarations or more, over a tenth']),
]


class Structure(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)

    def make_tree(self, files):
        root = os.path.join(self.directory.name, 'tree%d' % len(os.listdir(self.directory.name)))
        for name, text in {**GOOD_TREE, **files}.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as stream:
                stream.write(text)
        return root

    def run_check(self, files, exceptions=''):
        root = self.make_tree(files)
        listed = os.path.join(self.directory.name, 'exceptions.txt')
        with open(listed, 'w', encoding='utf-8') as stream:
            stream.write(exceptions)
        result = subprocess.run([sys.executable, CHECK, root, listed], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def test_planted_faults(self):
        for name, files, expected in CASES:
            with self.subTest(name):
                status, output = self.run_check(files)
                self.assertEqual(status, 1 if expected else 0, output)
                for message in expected:
                    self.assertIn(message, output)

    def test_exception_allows_a_finding(self):
        status, output = self.run_check({'gui/operations.cpp': SELF_ACCESSOR},
                                        'downcast gui/operations.cpp: the operations become a member next\n')
        self.assertEqual(status, 0, output)
        self.assertIn('(1 exception(s))', output)

    def test_exception_of_the_other_rule_does_not_allow(self):
        status, output = self.run_check({'gui/operations.cpp': SELF_ACCESSOR},
                                        'length gui/operations.cpp: wrong rule\n')
        self.assertEqual(status, 1, output)
        self.assertIn('Operations casts this to Window', output)

    def test_broken_exception_lists_are_refused(self):
        for name, exceptions, message in [
            ('no reason', 'downcast gui/operations.cpp:\n', 'has no reason'),
            ('unknown rule', 'mixin gui/operations.cpp: why\n', 'expected "downcast|length|folders|public-data|whole|budget|packed path: reason"'),
            ('no rule', 'gui/operations.cpp: why\n', 'expected'),
            ('listed twice', 'downcast gui/operations.cpp: a\ndowncast gui/operations.cpp: b\n', 'listed twice'),
        ]:
            with self.subTest(name):
                status, output = self.run_check({'gui/operations.cpp': SELF_ACCESSOR}, exceptions)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)

    def test_stale_exception_fails(self):
        status, output = self.run_check({}, 'length gui/long.h: was longer\n')
        self.assertEqual(status, 1, output)
        self.assertIn('length gui/long.h: listed as an exception, but the rule holds there now', output)

    def test_project_exceptions_are_well_formed(self):
        # The repository's own list reads without an error.
        listed = os.path.join(HERE, '..', '..', 'tools', 'structure', 'exceptions.txt')
        result = subprocess.run([sys.executable, CHECK, self.make_tree({}), listed], capture_output=True, text=True)
        self.assertNotIn('expected', result.stdout + result.stderr)
        self.assertNotIn('has no reason', result.stdout + result.stderr)


if __name__ == '__main__':
    unittest.main()
