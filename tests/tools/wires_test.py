#!/usr/bin/env python3
"""Checks tools/wires.py, which fails the test run on a part of the main
window linked to another by name: on small made-up source trees, one
planted fault at a time, and on its list of exceptions."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, '..', '..', 'tools', 'wires.py')

# A tree wired by type: function pointers, a lambda, an interface call, and
# the command layer's table of slot names.
GOOD_TREE = {
    'mainwindow/studiowindow/studiomenus.cpp': '''#include "mainwindow/studiowindow/studiomenus.h"
void StudioMenus::build()
{
    connect(m_buildMapper, &QSignalMapper::mappedInt, builds, qOverload<int>(&StudioBuildCommands::build));
    QMetaObject::invokeMethod(this, &StudioMenus::refresh, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { refresh(); });
    // Once wired as "fileSaved(Path)" by SIGNAL(fileSaved(Path)); invokeMethod(tree, "refresh").
    showMessage(QStringLiteral("Build (Debug) done"));
}
''',
    'mainwindow/studiowindow/commandconnections.cpp': '''const Row rows[] = {
    {"FileSave", A, R::Proxy, "save()"},
};
void connectRow(QObject *command, QObject *to) { QObject::connect(command, SIGNAL(activated()), to, SLOT(save())); }
''',
    # Outside the main window's libraries nothing is looked at.
    'editor/core/codeedit.cpp': 'void f() { QMetaObject::invokeMethod(this, "save"); }\n',
}

CASES = [
    # name, files added to GOOD_TREE, expected messages (empty: passes)
    ('good tree', {}, []),
    ('invokeMethod with a name', {'mainwindow/studiowindow/studiobuildcommands.cpp': '''void B::finish()
{
    if (QObject *view = laterObject("SymbolsWindow"))
        QMetaObject::invokeMethod(view, "reload", Qt::DirectConnection);
}
'''}, ['by-name: mainwindow/studiowindow/studiobuildcommands.cpp:4: invokeMethod by the name "reload"']),
    ('invokeMethod with a name held in a variable', {'mainwindow/studiowindow/relay.cpp': '''void R::tell(QObject *to, const char *method)
{
    QMetaObject::invokeMethod(to,
                              method);
}
'''}, ['by-name: mainwindow/studiowindow/relay.cpp:3: invokeMethod by the name method']),
    ('a connection by signature strings', {'mainwindow/product/window.cpp': '''void W::wire()
{
    connectWhereBothHave(editors, "fileSaved(Path)", projects, "fileSaved(const Path &)");
}
'''}, ['by-name: mainwindow/product/window.cpp:3: the signature "fileSaved(Path)"',
       'by-name: mainwindow/product/window.cpp:3: the signature "fileSaved(const Path &)"']),
    ('the SIGNAL and SLOT macros', {'mainwindow/studiowindow/old.cpp': '''void O::wire()
{
    connect(command, SIGNAL(activated()), this, SLOT(openToolsDotXML()));
}
'''}, ['by-name: mainwindow/studiowindow/old.cpp:3: SIGNAL() names a signal or slot',
       'by-name: mainwindow/studiowindow/old.cpp:3: SLOT() names a signal or slot']),
    ('a slot called by its name through the window\'s helpers', {'mainwindow/studiowindow/debug.cpp': '''void D::start()
{
    callOfferedSlot(m_window, "installPackages");
    StudioDebugWindows::tell("SymbolsWindow", "reload");
    callOfferedSlot(m_window, name);
}
'''}, ['by-name: mainwindow/studiowindow/debug.cpp:3: callOfferedSlot by the name "installPackages"',
       'by-name: mainwindow/studiowindow/debug.cpp:4: tell by the name "reload"']),
    ('an object found by the slot it offers', {'mainwindow/studiowindow/studioeditorwindows.cpp': '''void E::saved()
{
    QObject *editors = objectOffering(m_window, "editorSaved(Edit*)");
}
'''}, ['by-name: mainwindow/studiowindow/studioeditorwindows.cpp:3: the signature "editorSaved(Edit*)"']),
]


class Wires(unittest.TestCase):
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

    def run_check(self, files, exceptions='', root=None):
        root = root or self.make_tree(files)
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

    def test_exception_allows_a_file(self):
        status, output = self.run_check(CASES[3][1], 'by-name mainwindow/product/window.cpp: a later window\n')
        self.assertEqual(status, 0, output)
        self.assertIn('(1 exception(s))', output)

    def test_exception_lists_are_refused(self):
        faulty = CASES[1][1]
        for name, exceptions, message in [
            ('no reason', 'by-name mainwindow/studiowindow/old.cpp:\n', 'has no reason'),
            ('unknown rule', 'name mainwindow/studiowindow/old.cpp: why\n', 'expected "by-name path: reason"'),
            ('listed twice', 'by-name mainwindow/a.cpp: a\nby-name mainwindow/a.cpp: b\n', 'listed twice'),
            ('a file of the Save or Build path',
             'by-name mainwindow/studiowindow/studiobuildcommands.cpp: later\n',
             'mainwindow/studiowindow/studiobuildcommands.cpp is on the Save or Build Solution path'),
            ('stale', 'by-name mainwindow/studiowindow/studiomenus.cpp: was by name\n',
             'by-name mainwindow/studiowindow/studiomenus.cpp: listed as an exception, but the rule holds there now'),
        ]:
            with self.subTest(name):
                status, output = self.run_check(faulty if name != 'stale' else {}, exceptions)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)


if __name__ == '__main__':
    unittest.main()
