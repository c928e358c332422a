#!/usr/bin/env python3
"""Checks two rules of the project's class structure over its sources.

Usage: structure.py SOURCE-ROOT EXCEPTIONS

downcast: no class reaches the whole it is mixed into. A base that casts
    `this` (or `*this`) to a class that is neither its own nor one of its
    bases, such as a `self()` accessor returning
    `static_cast<Window &>(*this)`, shares all the state of the class that
    inherits it and cannot be used alone; so does a base whose comment says
    that "X inherits them, so they are X's members". A class owns such a
    part as a member with a narrow interface instead.
length: no header of the project is over 400 lines.
public-data: no class deriving from QObject has a public data member that is
    not static: its parts are reached through functions, not fields.
whole: no part takes the whole it belongs to: a class whose constructor has a
    parameter of the type of a class that holds it as a data member gets the
    narrow object it uses (an interface, a model, a sibling part) instead.
budget: no class declares more than 150 member functions.
packed: no header has more than a tenth of its lines holding two member
    declarations or more (lines packed to keep a header under its length).
folders: every top-level folder is one layer. The includes between top-level
    folders ("x/..." included from a file below folder y) run one way only:
    no folder includes, directly or round a loop, a folder that includes
    it, but for the folders of one library (MODULES), which may include each
    other. Tests, benches, fuzz harnesses and tools are not a layer.

EXCEPTIONS (tools/structure/exceptions.txt) lists the findings allowed for
now, one a line: "rule path: reason", the path relative to SOURCE-ROOT.
Fails (status 1) on a finding not listed, on an exception without its
reason and on an exception that no finding needs any more, so the list only
shrinks. Build trees, examples and test data are not looked at.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import classbodies  # noqa: E402
from exceptionlist import ExceptionsError, check, read_exceptions  # noqa: E402

MAX_HEADER_LINES = 400
SOURCE_SUFFIXES = ('.h', '.cpp')
# Directories below the root that hold no source of the project's own.
SKIPPED_TOP = {'.git', 'Testing', 'examples'}
SKIPPED_ANY = {'data', 'corpus'}
RULES = ('downcast', 'length', 'folders', 'public-data', 'whole', 'budget', 'packed')
MAX_MEMBER_FUNCTIONS = 150
MAX_PACKED_SHARE = 0.10
# Qt's classes that derive from QObject, by the shape of their names (item
# classes, such as QTreeWidgetItem, do not).
QT_OBJECT = re.compile(r'^Q(?:Object|Widget|Dialog|MainWindow|Frame|Abstract\w*|Dock\w*|Wizard\w*|'
                       r'\w*(?:View|Widget|Edit|Box|Button|Bar|Menu|Model|Delegate|Area|Window|Timer|Thread|'
                       r'Process|Socket|Server|Manager|Page|Handler|Interceptor|Highlighter|Style|Validator|'
                       r'Action|Label|Layout|Splitter|Device|Watcher|Notifier|Application|Channel|Profile))$')
# Top-level folders that build one library between them and so may include
# each other: `core` (the support library, settings and the solution model
# reach into each other) and `gui` (the widgets and the main-window
# framework).
MODULES = (('support', 'settings', 'project'), ('widgets', 'framework'))
# Top-level folders that are no layer of the product: they include any.
NOT_LAYERS = {'tests', 'bench', 'fuzz', 'tools', 'cmake'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.M)

CAST = re.compile(r'\b(?:static|dynamic|reinterpret)_cast\s*<\s*(?:const\s+)?([A-Za-z_][\w:]*)\s*(?:const\s*)?[*&]\s*>'
                  r'\s*\(\s*\*?\s*this\s*\)')
# The opening of a class body: its name and what follows the colon.
CLASS_HEAD = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)*?([A-Za-z_]\w*)\s*(?:final\s*)?(?::([^{;()]*))?\{')
# A member function defined outside its class, at the start of a line.
MEMBER_DEFINITION = re.compile(r'^[^\s#/].*?\b([A-Za-z_]\w*)::~?[A-Za-z_]\w*\s*\(', re.M)
INHERITS_COMMENT = re.compile(r'\b(\w+) inherits (?:them|it)\b[,;]?\s+so\b', re.I)
COMMENT_LINE = re.compile(r'//(.*)$', re.M)


def source_files(root):
    """Relative paths of the project's .h and .cpp files."""
    for directory, subdirectories, files in os.walk(root):
        relative = os.path.relpath(directory, root)
        if relative == '.':
            subdirectories[:] = [name for name in subdirectories
                                 if name not in SKIPPED_TOP and not name.startswith('out')]
        subdirectories[:] = [name for name in subdirectories if name not in SKIPPED_ANY
                             and not os.path.exists(os.path.join(directory, name, 'CMakeCache.txt'))]
        subdirectories.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative, name))


def read(root, path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as stream:
        return stream.read()


def without_comments_and_strings(text):
    """The text with comments and string literals blanked (lines kept)."""
    def blank(match):
        return re.sub(r'[^\n]', ' ', match.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', blank, text, flags=re.S)


def class_bases(texts):
    """Per class name, the names of its direct bases (templates and
    qualifiers stripped), from every class head of the sources."""
    bases = {}
    for text in texts:
        for match in CLASS_HEAD.finditer(text):
            bases.setdefault(match.group(1), set()).update(classbodies.base_names(match.group(2)))
    return bases


def all_bases(bases, name):
    seen, pending = set(), [name]
    while pending:
        for base in bases.get(pending.pop(), ()):
            if base not in seen:
                seen.add(base)
                pending.append(base)
    return seen


def enclosing_class(code, position):
    """The class whose member the code at `position` is: the last member
    definition ("X::f(" at a line's start) or class body opened before it."""
    best, best_at = None, -1
    for match in MEMBER_DEFINITION.finditer(code, 0, position):
        best, best_at = match.group(1), match.start()
    for match in CLASS_HEAD.finditer(code, 0, position):
        if match.start() > best_at and code.count('{', match.end(), position) >= code.count('}', match.end(), position):
            best, best_at = match.group(1), match.start()
    return best


def downcasts(path, text, bases):
    """Messages of the casts of `this` to a class that is not the caster
    nor one of its bases, and of comments saying a class inherits the
    file's members."""
    messages = []
    code = without_comments_and_strings(text)
    for match in CAST.finditer(code):
        target = match.group(1).split('::')[-1]
        owner = enclosing_class(code, match.start())
        if owner is None or target == owner:
            continue
        owner_bases = all_bases(bases, owner)
        if target in owner_bases:
            continue
        # A class outside the sources (Qt's) may be a base of a base that is
        # outside them too: only a class whose bases are all known is sure
        # not to have it.
        if target not in bases and any(base not in bases for base in owner_bases):
            continue
        line = code.count('\n', 0, match.start()) + 1
        messages.append('%s:%d: %s casts this to %s, a class it is mixed into' % (path, line, owner, target))
    comments = ' '.join(' '.join(match.group(1).split()) for match in COMMENT_LINE.finditer(text))
    for match in INHERITS_COMMENT.finditer(comments):
        messages.append('%s: says "%s", a base that makes its members %s\'s'
                        % (path, match.group(0), match.group(1)))
    return messages


def module_of(folder):
    for module in MODULES:
        if folder in module:
            return '+'.join(module)
    return folder


def folder_cycles(texts):
    """Messages of the loops in the include graph between top-level folders
    (folders of one module counted as one), each with its includes."""
    tops = {path.split(os.sep)[0] for path in texts if os.sep in path} - NOT_LAYERS
    edges = {}
    for path, text in texts.items():
        source = path.split(os.sep)[0]
        if source not in tops:
            continue
        for target in INCLUDE.findall(text):
            if target in tops and module_of(target) != module_of(source):
                key = (module_of(source), module_of(target))
                edges.setdefault(key, {}).setdefault((source, target), 0)
                edges[key][(source, target)] += 1
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
    messages = []
    for component in strongly_connected(graph):
        if len(component) < 2:
            continue
        arrows = ['%s -> %s (%d)' % (source, target, count)
                  for key in sorted(edges) if key[0] in component and key[1] in component
                  for (source, target), count in sorted(edges[key].items())]
        messages.append('folders %s include each other: %s' % (', '.join(sorted(component)), '; '.join(arrows)))
    return messages


def strongly_connected(graph):
    """Tarjan's components of a small graph, iteratively."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = len(index)
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.add(member)
                    if member == node:
                        break
                components.append(component)
    return components


def derives_from_qobject(body, bodies):
    """Whether a class is a QObject: Q_OBJECT in it or a base, or a Qt base
    that is one."""
    if body.has_q_object:
        return True
    seen, pending = {body.name}, list(body.bases)
    while pending:
        name = pending.pop()
        if name in seen:
            continue
        seen.add(name)
        known = bodies.get(name)
        if known is None:
            if QT_OBJECT.match(name):
                return True
            continue
        if any(b.has_q_object for b in known):
            return True
        for b in known:
            pending.extend(b.bases)
    return False


def class_findings(headers):
    """{(rule, path): [message, ...]} of the rules read from class bodies."""
    parsed = {path: classbodies.classes(code) for path, code in headers.items()}
    bodies = {}
    for path, found in parsed.items():
        for body in found:
            bodies.setdefault(body.name, []).append(body)
    owners = {}
    for path, found in parsed.items():
        for body in found:
            for member in body.data():
                for word in member.type_words if member.owned else ():
                    if word in bodies and word != body.name:
                        owners.setdefault(word, set()).add(body.name)
    result = {}
    for path, found in parsed.items():
        for body in found:
            if derives_from_qobject(body, bodies):
                for member in body.public_data():
                    result.setdefault(('public-data', path), []).append(
                        '%s:%d: %s, a QObject, has the public data member %s'
                        % (path, member.line, body.name, member.name))
            for owner in sorted(owners.get(body.name, ())):
                for constructor in body.constructors():
                    if re.search(r'\b' + owner + r'\s*(?:const\s*)?[&*]', constructor.text):
                        result.setdefault(('whole', path), []).append(
                            '%s:%d: %s takes %s, which holds it, in its constructor'
                            % (path, constructor.line, body.name, owner))
                        break
            functions = len(body.functions())
            if functions > MAX_MEMBER_FUNCTIONS:
                result.setdefault(('budget', path), []).append(
                    '%s:%d: %s declares %d member functions, over %d'
                    % (path, body.line, body.name, functions, MAX_MEMBER_FUNCTIONS))
        lines = {}
        for body in found:
            for member in body.members:
                lines[member.line] = lines.get(member.line, 0) + 1
        packed = sum(1 for count in lines.values() if count > 1)
        code_lines = sum(1 for line in headers[path].split('\n') if line.strip())
        if code_lines and packed > MAX_PACKED_SHARE * code_lines:
            result[('packed', path)] = ['%s: %d of its %d lines hold two declarations or more, over a tenth'
                                        % (path, packed, code_lines)]
    return result


def findings(root):
    """{(rule, path): [message, ...]} over the sources below root."""
    paths = list(source_files(root))
    texts = {path: read(root, path) for path in paths}
    bases = class_bases(without_comments_and_strings(text) for text in texts.values())
    found = {}
    for path in paths:
        text = texts[path]
        if path.endswith('.h'):
            lines = text.count('\n') + (0 if text.endswith('\n') or not text else 1)
            if lines > MAX_HEADER_LINES:
                found[('length', path)] = ['%s: %d lines, over %d' % (path, lines, MAX_HEADER_LINES)]
        messages = downcasts(path, text, bases)
        if messages:
            found[('downcast', path)] = messages
    messages = folder_cycles(texts)
    if messages:
        found[('folders', '.')] = messages
    headers = {path: without_comments_and_strings(text) for path, text in texts.items()
               if path.endswith('.h') and path.split(os.sep)[0] not in NOT_LAYERS}
    found.update(class_findings(headers))
    return found


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        exceptions = read_exceptions(argv[2], RULES)
    except ExceptionsError as error:
        sys.stderr.write('structure: %s\n' % error)
        return 1
    found = findings(argv[1])
    messages = check(found, exceptions)
    for message in messages:
        print('structure: ' + message)
    if messages:
        print('structure: %d finding(s) break the rules' % len(messages))
        return 1
    print('structure: the sources keep the rules (%d exception(s))' % len(exceptions))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
