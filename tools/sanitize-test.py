#!/usr/bin/env python3
"""Runs one Qt Test file under AddressSanitizer and UndefinedBehaviorSanitizer
without a sanitized tree of its own.

Usage: tools/sanitize-test.py <build-dir> <test-file> [<source>...] [-- <test arguments>]

tools/sanitize.sh instruments the whole tree in out-asan/, which takes long and
much disk. This compiles only the test file and the sources named after it
with the sanitizers (and the flags the build tree gives the test's batch),
links them in front of the ordinary build tree's libraries, which they
override, and runs the test once, offscreen, with the options of
tools/sanitize.sh: every report ends the run with a failure, leaks included
(tools/sanitize.supp lists those let through). The named sources are the
code under scrutiny; the rest of the program runs uninstrumented.

Example (the memory summary with the size formatting and the meter painter):
  tools/sanitize-test.py out tests/mainwindow/tst_memorysummary.cpp \\
      mainwindow/studiowindow/memorysummarylistviewitem.cpp \\
      mainwindow/studiowindow/studiomemorysummary.cpp support/numberformat.cpp \\
      widgets/itemviews/memoryusagemeter.cpp project/memoryregion.cpp

The objects and the program go to <build-dir>/sanitize-test/<test name>/.
Paths may be given relative to the source tree. Exit status: the test's.
"""

import json
import os
import re
import shlex
import subprocess
import sys

SANITIZE = ['-fsanitize=address,undefined', '-fno-sanitize-recover=all', '-fno-omit-frame-pointer']
# Kept equal to tools/sanitize.sh.
ASAN_OPTIONS = 'detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_init_order=1:check_initialization_order=1'
UBSAN_OPTIONS = 'print_stacktrace=1:halt_on_error=1:report_error_type=1'


def fail(message):
    sys.stderr.write('sanitize-test: %s\n' % message)
    sys.exit(2)


def batch_command(build, test_file):
    """The compile command of the batch that holds the test file (a batch
    includes several test files by path and is named after the first)."""
    path = os.path.join(build, 'compile_commands.json')
    try:
        with open(path, encoding='utf-8') as handle:
            entries = json.load(handle)
    except (OSError, ValueError) as error:
        fail('cannot read %s: %s' % (path, error))
    included = '#include "%s"' % test_file
    for entry in entries:
        if not os.path.basename(entry['file']).startswith('batch_'):
            continue
        try:
            with open(entry['file'], encoding='utf-8') as handle:
                if included in handle.read():
                    return entry
        except OSError:
            continue
    fail('no batch holding %s in %s' % (test_file, path))


def compile_flags(entry):
    """Defines, include paths and options of the batch's command, without
    its input, output, precompiled header and optimisation."""
    words = shlex.split(entry['command'])
    flags = []
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ('-o', '-c', '-include'):
            skip = True
            continue
        if re.fullmatch(r'-O\d|-g\d?', word) or word == '-Winvalid-pch':
            continue
        flags.append(word)
    return words[0], flags


def executable_link(build, test_target):
    """The objects outside the test batches and the libraries the test
    executable links, from the build tree's ninja file."""
    path = os.path.join(build, 'build.ninja')
    with open(path, encoding='utf-8') as handle:
        text = handle.read()
    match = re.search(r'^build %s: \S+ (.*)\n((?:  .*\n)*)' % re.escape(test_target), text, re.M)
    if not match:
        fail('no link step of %s in %s' % (test_target, path))
    inputs = match.group(1).split(' | ')[0].split()
    objects = [os.path.join(build, item) for item in inputs
               if item.endswith('.o') and '/%s.dir/' % os.path.basename(test_target) not in item]
    variables = dict(re.findall(r'^  (\w+) = (.*)$', match.group(2), re.M))
    libraries = [word if word.startswith(('-', '/')) else os.path.join(build, word)
                 for word in shlex.split(variables.get('LINK_LIBRARIES', ''))]
    return objects, shlex.split(variables.get('LINK_FLAGS', '')), libraries


def test_program(build, test_file):
    """The test program of the build tree that runs the test file, as CTest
    knows it: the command of the file's test (tests/<folder>/tst_<topic>.cpp
    is the test <folder>_<topic>, or its parts <folder>_<topic>_part<N>).
    A folder's tests may be split over several programs (the GUI half of a
    folder, the headless parsers), so the folder alone cannot tell."""
    topic = os.path.splitext(os.path.basename(test_file))[0][len('tst_'):]
    name = '%s_%s' % (os.path.basename(os.path.dirname(test_file)), topic)
    try:
        listing = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build, capture_output=True, text=True,
                                 check=True).stdout
        tests = json.loads(listing)['tests']
    except (OSError, subprocess.CalledProcessError, ValueError, KeyError) as error:
        fail('cannot list the tests of %s: %s' % (build, error))
    for test in tests:
        if test['name'] == name or re.fullmatch(re.escape(name) + r'_part\d+', test['name']):
            # CTest leaves the command out while the program is not built.
            if not test.get('command'):
                fail('the program of %s is not built in %s' % (test['name'], build))
            return test['command'][0]
    fail('no test %s in %s' % (name, build))


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd)
    if result.returncode != 0:
        fail('failed: %s' % ' '.join(shlex.quote(word) for word in command))


def main(arguments):
    test_arguments = []
    if '--' in arguments:
        split = arguments.index('--')
        arguments, test_arguments = arguments[:split], arguments[split + 1:]
    if len(arguments) < 2:
        sys.stderr.write(__doc__)
        return 2
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(arguments[0])
    test_file = os.path.join(here, arguments[1])
    sources = [os.path.join(here, source) for source in arguments[2:]]
    test_name = os.path.splitext(os.path.basename(test_file))[0]
    test_target = os.path.relpath(test_program(build, test_file), build)
    entry = batch_command(build, test_file)
    compiler, flags = compile_flags(entry)
    work = os.path.join(build, 'sanitize-test', test_name)
    os.makedirs(work, exist_ok=True)

    moc = '/usr/lib/qt6/libexec/moc'  # Debian's Qt 6
    run([moc, test_file, '-o', os.path.join(work, test_name + '.moc')], work)
    objects = []
    for source in [test_file] + sources:
        output = os.path.join(work, os.path.basename(source) + '.o')
        run([compiler] + flags + ['-I' + work, '-O1', '-g'] + SANITIZE + ['-c', source, '-o', output],
            entry['directory'])
        objects.append(output)
    kept, link_flags, libraries = executable_link(build, test_target)
    program = os.path.join(work, test_name)
    run([compiler] + SANITIZE + link_flags + objects + kept + ['-o', program] + libraries, entry['directory'])

    environment = dict(os.environ)
    environment.setdefault('QT_QPA_PLATFORM', 'offscreen')
    environment['ASAN_OPTIONS'] = ASAN_OPTIONS
    environment['UBSAN_OPTIONS'] = UBSAN_OPTIONS
    environment['LSAN_OPTIONS'] = 'suppressions=%s:print_suppressions=0' % os.path.join(here, 'tools',
                                                                                         'sanitize.supp')
    environment.setdefault('QTEST_FUNCTION_TIMEOUT', '1200000')
    return subprocess.run([program] + test_arguments, cwd=work, env=environment).returncode


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
