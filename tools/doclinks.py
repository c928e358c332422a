#!/usr/bin/env python3
"""Checks that a documentation page names only what the tree has.

Usage: doclinks.py SOURCE-ROOT PAGE...

Each PAGE is a Markdown file, named relative to SOURCE-ROOT. The check reads
its text outside fenced code blocks and fails (status 1), listing each fault
with its line, on
- a link [text](target) that is no web address whose target, relative to the
  page, is neither a file nor a folder, or whose '#anchor' into a Markdown
  file names none of that file's headings;
- a path in backticks (it holds a '/', or it is a file name with a suffix):
  relative to SOURCE-ROOT it names no file or folder, or, as a bare file
  name, no file anywhere in the tree. '*' and a '<placeholder>' stand for any
  text inside one path component;
- a C++ or CMake name in backticks (`LaterObjects`, `HException::text()`,
  `build(int)`, `core`) of which a word, up to the argument list, is no word
  of the sources: code, CMake files, scripts, XML and text files. Markdown
  files do not count, so that no page vouches for its own names.
Build trees (folders holding a CMakeCache.txt) and .git are not looked at:
a page names what a fresh clone has.
"""

import os
import re
import sys

WORD = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
SOURCE_SUFFIXES = {'.h', '.cpp', '.c', '.s', '.py', '.txt', '.xml', '.cmake', '.sh', '.json', '.in'}
FILE_SUFFIXES = ('h|cpp|c|s|md|txt|xml|py|sh|cmake|json|kwp|kws|supp|dict|png|elf|htm|html|yaml|\\*')
PATH = re.compile(r'^[\w<>*.+-]*(/[\w<>*.+-]*)+$|^[\w<>*+-][\w<>*.+-]*\.(%s)$' % FILE_SUFFIXES)
NAME = re.compile(r'^~?[A-Za-z_]\w*(::~?[A-Za-z_]\w*)*(\([^()]*\))?$')
LINK = re.compile(r'\[([^\]]*)\]\(([^)\s]+)\)')
SPAN = re.compile(r'`([^`]+)`')
HEADING = re.compile(r'^#{1,6}\s+(.*?)\s*#*\s*$')


def tree_files(root):
    """Every file below `root` outside build trees and .git."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d != '.git'
                         and not os.path.exists(os.path.join(folder, d, 'CMakeCache.txt')))
        for name in files:
            yield os.path.join(folder, name)


def is_source(path):
    name = os.path.basename(path)
    return name == 'CMakeLists.txt' or os.path.splitext(name)[1] in SOURCE_SUFFIXES


def source_words(files, wanted):
    """The words of `wanted` that some source file holds."""
    missing = set(wanted)
    for path in files:
        if not missing:
            break
        if not is_source(path):
            continue
        with open(path, encoding='utf-8', errors='replace') as stream:
            text = stream.read()
        # A cheap substring test first; a file's words only when it may hold one.
        candidates = {word for word in missing if word in text}
        if candidates:
            missing -= candidates & set(WORD.findall(text))
    return set(wanted) - missing


def slug(heading):
    """The anchor a Markdown renderer gives a heading."""
    text = re.sub(r'\[([^\]]*)\]\([^)]*\)', r'\1', heading).strip().lower()
    return re.sub(r'[^\w\- ]', '', text).replace(' ', '-')


def prose(text):
    """The text with the lines of fenced code blocks emptied, so that line
    numbers stay those of the page."""
    lines, fenced = [], False
    for line in text.split('\n'):
        fence = line.lstrip().startswith('```')
        lines.append('' if fenced or fence else line)
        fenced = fenced != fence
    return '\n'.join(lines)


def anchors(path):
    found = set()
    with open(path, encoding='utf-8') as stream:
        for line in prose(stream.read()).split('\n'):
            heading = HEADING.match(line)
            if heading:
                base = slug(heading.group(1))
                name, count = base, 1
                while name in found:
                    name, count = '%s-%d' % (base, count), count + 1
                found.add(name)
    return found


def path_pattern(path):
    """A path of the page as a regular expression over paths of the tree:
    '*' and '<placeholder>' match inside one component."""
    parts = re.split(r'(\*|<[^<>/]*>)', path.rstrip('/'))
    return re.compile(''.join('[^/]*' if part == '*' or part.startswith('<') else re.escape(part)
                              for part in parts) + '$')


def path_exists(path, known):
    """Whether `path` names one of the tree's paths in `known` (files and
    folders relative to the root); a bare file name may lie in any folder."""
    pattern = path_pattern(path)
    if '/' not in path:
        return any(pattern.match(os.path.basename(entry)) for entry in known)
    return any(pattern.match(entry) for entry in known)


def check_page(root, page, known):
    """The faults of one page, and the names it asks the sources for."""
    faults, names = [], []
    page_path = os.path.join(root, page)
    with open(page_path, encoding='utf-8') as stream:
        text = stream.read()
    text = prose(text)

    def where(match):
        return '%s:%d' % (page, text.count('\n', 0, match.start()) + 1)

    # Links and code spans may run over a line end, as Markdown allows.
    for link in LINK.finditer(text):
        target = link.group(2)
        if re.match(r'^[a-z]+:', target):
            continue
        file_part, _, anchor = target.partition('#')
        linked = os.path.normpath(os.path.join(os.path.dirname(page_path), file_part)) if file_part else page_path
        if os.path.relpath(linked, root) not in known:
            faults.append('%s: the link %s leads to no file' % (where(link), target))
        elif anchor and linked.endswith('.md') and anchor not in anchors(linked):
            faults.append('%s: the link %s names no heading of %s' % (where(link), target, file_part or page))
    for code in SPAN.finditer(text):
        span = ' '.join(code.group(1).split())
        if PATH.match(span):
            if not path_exists(span, known):
                faults.append('%s: `%s` names no file or folder of the tree' % (where(code), span))
        elif NAME.match(span):
            names.append((where(code), span, WORD.findall(span.split('(')[0])))
    return faults, names


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(argv[1])
    files = list(tree_files(root))
    known = {'.'}
    for path in files:
        relative = os.path.relpath(path, root)
        while relative and relative not in known:
            known.add(relative)
            relative = os.path.dirname(relative)
    faults, names = [], []
    for page in argv[2:]:
        found, asked = check_page(root, page, known)
        faults += found
        names += asked
    known = source_words(files, {word for _, _, words in names for word in words})
    for where, span, words in names:
        unknown = [word for word in words if word not in known]
        if unknown:
            faults.append('%s: `%s`: %s is no word of the sources' % (where, span, ', '.join(unknown)))
    for fault in faults:
        print('doclinks: ' + fault)
    if faults:
        return 1
    print('doclinks: %s names %d existing names and only existing paths and headings'
          % (', '.join(argv[2:]), len(names)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
