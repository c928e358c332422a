#!/usr/bin/env python3
"""Checks tools/testlint.py, which fails on a test that returns early as the
super-user and on a skip that neither a CI guard nor tests/allowed-skips.txt
lets through: each case is a small test file in a tree of its own."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
LINT = os.path.join(HERE, '..', '..', 'tools', 'testlint.py')

ALLOWED = ('# comment\n'
           'support_listed       listedFunction   a reason\n'
           'arm_parted_part[1-9]* partedFunction  a part other than the first\n'
           'support_listed       rowOnly(a row)   only one row: no function-wide skip\n')


class TestLint(unittest.TestCase):
    def lint(self, source, name='tests/support/tst_listed.cpp'):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'tests'))
            with open(os.path.join(root, 'tests', 'allowed-skips.txt'), 'w', encoding='utf-8') as handle:
                handle.write(ALLOWED)
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as handle:
                handle.write(source)
            run = subprocess.run([sys.executable, LINT, root], capture_output=True, text=True)
            return run.returncode, run.stdout + run.stderr

    def test_root_only_returns(self):
        rows = [
            ('a return on the next line', 'void T::f()\n{\n    if (geteuid() == 0)\n        return;\n}\n', False),
            ('a return in braces', 'void T::f()\n{\n    if (::getuid() == 0) {\n        // why\n        return;\n    }\n}\n',
             False),
            ('the constant first', 'void T::f()\n{\n    if (0 == geteuid()) return;\n}\n', False),
            ('part of a longer guard', 'void T::f()\n{\n    if (locked &&\n        geteuid() == 0)\n        return;\n}\n',
             False),
            ('the support library\'s own question', 'void f()\n{\n    if (isSuperUser())\n        return;\n}\n', False),
            ('after a requirement that reported', 'void T::f()\n{\n    if (geteuid() == 0 && '
             'testrequire::requireProgram(QStringLiteral("setpriv")).isEmpty())\n        return;\n}\n', True),
            ('a helper returning another way to run', 'Run T::run()\n{\n    if (geteuid() == 0)\n'
             '        return runBound();\n    return runPlain();\n}\n', True),
            ('a check that is no return', 'void T::f()\n{\n    QCOMPARE(isRoot(), geteuid() == 0);\n}\n', True),
            ('not the super-user', 'void T::f()\n{\n    if (geteuid() != 0)\n        return;\n}\n', True),
            ('in a comment', 'void T::f()\n{\n    // if (geteuid() == 0) return;\n}\n', True),
            ('in a string', 'void T::f()\n{\n    qDebug("if (geteuid() == 0) return;");\n}\n', True),
            ('negated', 'void T::f()\n{\n    if (!::geteuid())\n        return;\n}\n', False),
            ('the zero spelled otherwise', 'void T::f()\n{\n    if (geteuid() == uid_t(0)) return;\n'
             '    if (0u == getuid()) return;\n}\n', False),
            ('after other statements of its block', 'void T::f()\n{\n    if (geteuid() == 0) {\n'
             '        qWarning("as root");\n        return;\n    }\n}\n', False),
            ('through a variable', 'void T::f()\n{\n    const bool root = geteuid() == 0;\n    a();\n'
             '    if (root)\n        return;\n}\n', False),
            ('through a helper function', 'static bool runningAsRoot() { return ::getuid() == 0; }\n'
             'void T::f()\n{\n    if (runningAsRoot()) return;\n}\n', False),
            ('through a lambda', 'void T::f()\n{\n    const auto root = [] { return !geteuid(); };\n'
             '    if (other && root()) return;\n}\n', False),
            ('in the else of the opposite question', 'void T::f()\n{\n    if (geteuid() != 0) {\n        a();\n'
             '    } else {\n        return;\n    }\n}\n', False),
            ('a USER of root', 'void T::f()\n{\n    if (qgetenv("USER") == "root")\n        return;\n}\n', False),
            ('a variable asked the other way', 'void T::f()\n{\n    const bool root = geteuid() == 0;\n'
             '    if (!root)\n        return;\n}\n', True),
            ('a member of a variable of that name', 'void T::f()\n{\n    const bool root = geteuid() == 0;\n'
             '    QVERIFY(root);\n}\nvoid T::g()\n{\n    const QString root = path();\n    if (root.isEmpty())\n'
             '        return;\n}\n', True),
            ('in the else of the same question', 'void T::f()\n{\n    if (geteuid() == 0) {\n        a();\n'
             '    } else\n        return;\n}\n', True),
            ('a block that returns only inside a nested one', 'void T::f()\n{\n    if (geteuid() == 0) {\n'
             '        auto run = [] { return; };\n        run();\n    }\n}\n', True),
        ]
        for case, source, clean in rows:
            with self.subTest(case):
                code, text = self.lint(source)
                self.assertEqual(code, 0 if clean else 1, text)
                if not clean:
                    self.assertIn('tests/support/tst_listed.cpp:', text)
                    self.assertIn('super-user', text)

    def test_skips(self):
        rows = [
            ('a listed function', 'void T::listedFunction()\n{\n    QSKIP("why");\n}\n',
             'tests/support/tst_listed.cpp', True),
            ('a function defined in its class', 'class T\n{\n    void listedFunction()\n    {\n        if (x)\n'
             '            QSKIP("why");\n    }\n};\n', 'tests/support/tst_listed.cpp', True),
            ('a data function of a listed one', 'void T::listedFunction_data()\n{\n    QSKIP("why");\n}\n',
             'tests/support/tst_listed.cpp', True),
            ('a part of a divided test', 'void T::partedFunction()\n{\n    QSKIP("why");\n}\n',
             'tests/arm/tst_parted.cpp', True),
            ('another function', 'void T::listedFunction()\n{\n}\nvoid T::other()\n{\n    QSKIP("why");\n}\n',
             'tests/support/tst_listed.cpp', False),
            ('the function of another test', 'void T::listedFunction()\n{\n    QSKIP("why");\n}\n',
             'tests/support/tst_other.cpp', False),
            ('a function listed for one row only', 'void T::rowOnly()\n{\n    QSKIP("why");\n}\n',
             'tests/support/tst_listed.cpp', False),
            ('a CI guard before it', 'void T::other()\n{\n    if (qEnvironmentVariableIsSet("CI"))\n'
             '        QFAIL("gone");\n    QSKIP("gone");\n}\n', 'tests/support/tst_listed.cpp', True),
            ('the requirement guard before it', 'void T::other()\n{\n    if (testrequire::missingFails())\n'
             '        QFAIL("gone");\n    QSKIP("gone");\n}\n', 'tests/support/tst_listed.cpp', True),
            ('a guard too far above', 'void T::other()\n{\n    if (qEnvironmentVariableIsSet("CI"))\n'
             '        QFAIL("gone");\n    a();\n    b();\n    c();\n    QSKIP("gone");\n}\n',
             'tests/support/tst_listed.cpp', False),
            ('in a header', 'inline void skipAll()\n{\n    QSKIP("why");\n}\n', 'tests/support/helper.h', False),
            ('in a comment', 'void T::other()\n{\n    // QSKIP("why");\n}\n', 'tests/support/tst_listed.cpp', True),
            ('the Forth runner\'s own table', 'void T::caseAgrees()\n{\n    QSKIP(reason);\n}\n',
             'tests/forth/tst_coretests.cpp', True),
        ]
        for case, source, name, clean in rows:
            with self.subTest(case):
                code, text = self.lint(source, name)
                self.assertEqual(code, 0 if clean else 1, text)
                if not clean:
                    self.assertIn('a skip without a CI guard', text)

    def test_the_tree_is_clean(self):
        run = subprocess.run([sys.executable, LINT], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == '__main__':
    unittest.main()
