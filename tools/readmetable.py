#!/usr/bin/env python3
"""The README's table of libraries, made from the layering table.

Usage: readmetable.py SOURCE-ROOT [--write]

Reads tools/layering/libraries.txt (the libraries in the order of building and
what each may link) and the CMakeLists.txt files (which folders' sources each
library is made of), and compares the table between the README's two marker
lines with the one it makes; with --write it puts the made table there.
Fails (status 1) when the README's table differs, when a marker is missing, or
when a library of the layering table has no folder.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

BEGIN = '<!-- libraries: made by tools/readmetable.py from tools/layering/libraries.txt -->'
END = '<!-- end of libraries -->'

GLOB = re.compile(r'tessary_glob_sources\(\s*(\w+)([^)]*)\)')
SET = re.compile(r'\bset\(\s*(\w+)([^)]*)\)')
LIBRARY = re.compile(r'tessary_add_library\(\s*(\w+)([^)]*)\)')
VARIABLE = re.compile(r'\$\{(\w+)\}')
# `list(APPEND FOLDERS <parent>/${role})` inside a loop over role folders.
APPEND = re.compile(r'list\(\s*APPEND\s+(\w+)\s+(\S+)/\$\{\w+\}\s*\)')


def cmake_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith('.') and d not in ('out', 'tests', 'bench'))
        if 'CMakeLists.txt' in files:
            yield os.path.join(folder, 'CMakeLists.txt')


def folder_of(word, here, root):
    if word.startswith('${CMAKE_CURRENT_SOURCE_DIR}'):
        path = here + word[len('${CMAKE_CURRENT_SOURCE_DIR}'):]
    elif word.startswith('${PROJECT_SOURCE_DIR}'):
        path = root + word[len('${PROJECT_SOURCE_DIR}'):]
    else:
        path = os.path.join(here, word)
    relative = os.path.relpath(os.path.normpath(path), root)
    return relative + '/' if relative != '.' else './'


def library_folders(root):
    """Per library, the folders its sources are globbed from."""
    folders = {}
    for path in cmake_files(root):
        here = os.path.dirname(path)
        text = open(path, encoding='utf-8').read()
        loops = {}
        for name, parent in APPEND.findall(text):
            loops.setdefault(name, []).append(folder_of(parent, here, root))
        variables = {}
        for name, words in GLOB.findall(text):
            found = []
            for word in words.split():
                looped = VARIABLE.fullmatch(word)
                if looped and looped.group(1) in loops:
                    found += loops[looped.group(1)]
                else:
                    found.append(folder_of(word, here, root))
            variables[name] = found
        for name, words in SET.findall(text):
            found = [variables.get(v, []) for v in VARIABLE.findall(words)]
            if found and all(found):
                variables[name] = [f for group in found for f in group]
        for library, words in LIBRARY.findall(text):
            named = [variables[v] for v in VARIABLE.findall(words) if v in variables]
            own = [f for group in named for f in group] or [folder_of('.', here, root)]
            folders[library] = own
    return folders


def shown_links(words):
    """A row's links as a reader takes them: `*` is every library above it."""
    named = ['`%s`' % w for w in words if w != '*' and not w.startswith('-')]
    if '*' in words:
        but = ['`%s`' % w[1:] for w in words if w.startswith('-')]
        return 'every library above' + (' but ' + ', '.join(but) if but else '')
    return ', '.join(named) or '-'


def made_table(root):
    order, allowed = layering.read_table(os.path.join(root, 'tools/layering/libraries.txt'))
    rows = {}
    for _, text in layering.read_rows(os.path.join(root, 'tools/layering/libraries.txt')):
        name, _, rest = text.partition(':')
        rows[name.strip()] = rest.split()
    folders = library_folders(root)
    lines = ['| library | folders | may link (and what those link) |', '|---|---|---|']
    missing = []
    for library in order:
        if library not in folders:
            missing.append(library)
            continue
        links = shown_links(rows[library])
        shown = ', '.join('`%s`' % f for f in folders[library])
        lines.append('| `%s` | %s | %s |' % (library, shown, links))
    return lines, missing


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != '--write'):
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(argv[1])
    lines, missing = made_table(root)
    if missing:
        print('readmetable: no folder found for %s' % ' '.join(missing))
        return 1
    readme_path = os.path.join(root, 'README.md')
    readme = open(readme_path, encoding='utf-8').read().split('\n')
    if BEGIN not in readme or END not in readme:
        print('readmetable: README.md lacks the marker lines %r and %r' % (BEGIN, END))
        return 1
    first, last = readme.index(BEGIN), readme.index(END)
    if readme[first + 1:last] == lines:
        print('readmetable: README.md lists the %d libraries of the layering table' % (len(lines) - 2))
        return 0
    if len(argv) == 3:
        with open(readme_path + '.tmp', 'w', encoding='utf-8') as stream:
            stream.write('\n'.join(readme[:first + 1] + lines + readme[last:]))
        os.replace(readme_path + '.tmp', readme_path)
        print('readmetable: README.md table written')
        return 0
    print('readmetable: README.md\'s table of libraries differs from the layering table; '
          'run tools/readmetable.py . --write')
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
