#!/usr/bin/env python3
"""Compares the links of the project's libraries with the layering table.

Usage: layering.py TABLE EXCEPTIONS LINKS

TABLE (tools/layering/libraries.txt) lists the libraries in the order of
building, each with the libraries it may link; a library may link those and
everything they may link, never a library of a later row. LINKS is written
by the build at configure time (cmake/ProjectTargets.cmake,
tessary_write_library_links): one line per library, "name: linked names",
the names being the library's LINK_LIBRARIES (entries that are no library of
the project, Qt modules and system libraries, are ignored). EXCEPTIONS lists
the links allowed for now, "library -> linked: reason".

Fails (status 1) on a link upward (to a library of a later row, or itself),
on a link the table does not allow, on a library the table does not know,
on an exception without its reason and on an exception that no link needs
any more. Prints each library's link closure beyond what the table allows.
"""

import sys


class TableError(Exception):
    pass


def read_rows(path):
    """(line number, text) of the lines that are not blank or comments."""
    with open(path, encoding='utf-8') as stream:
        for number, line in enumerate(stream, 1):
            text = line.split('#', 1)[0].strip()
            if text:
                yield number, text


def read_table(path):
    """The libraries in order and, per library, the names its row allows."""
    order, allowed = [], {}
    for number, text in read_rows(path):
        name, sep, rest = text.partition(':')
        name = name.strip()
        if not sep or not name:
            raise TableError('%s:%d: expected "library: linked..."' % (path, number))
        if name in allowed:
            raise TableError('%s:%d: %s has a row already' % (path, number, name))
        words = rest.split()
        names = set()
        if '*' in words:
            names = set(order)
        for word in words:
            if word == '*':
                continue
            if word.startswith('-'):
                names.discard(word[1:])
                continue
            if word not in allowed:
                raise TableError('%s:%d: %s names %s, which has no row above it' % (path, number, name, word))
            names.add(word)
        order.append(name)
        allowed[name] = names
    return order, allowed


def read_exceptions(path):
    exceptions = {}
    for number, text in read_rows(path):
        link, sep, reason = text.partition(':')
        library, arrow, linked = link.partition('->')
        if not sep or not arrow or not library.strip() or not linked.strip():
            raise TableError('%s:%d: expected "library -> linked: reason"' % (path, number))
        if not reason.strip():
            raise TableError('%s:%d: the exception %s has no reason' % (path, number, link.strip()))
        exceptions[(library.strip(), linked.strip())] = reason.strip()
    return exceptions


def read_links(path):
    links = {}
    with open(path, encoding='utf-8') as stream:
        for line in stream:
            name, sep, rest = line.partition(':')
            if sep:
                links[name.strip()] = rest.split()
    # Only the project's own libraries count; the rest (Qt, pkg-config
    # targets, paths and CMake's "::@" directory markers) is dropped.
    return {name: [linked for linked in names if linked in links] for name, names in links.items()}


def closure(graph, start):
    seen, pending = set(), list(graph.get(start, ()))
    while pending:
        name = pending.pop()
        if name not in seen:
            seen.add(name)
            pending.extend(graph.get(name, ()))
    return seen


def check(order, allowed, exceptions, links):
    """The messages of every breach; empty when the links keep the table."""
    messages = []
    rank = {name: index for index, name in enumerate(order)}
    allowed_closure = {name: closure(allowed, name) for name in order}
    used = set()
    for library in sorted(links):
        if library not in rank:
            messages.append('%s: a library the layering table does not list' % library)
            continue
        for linked in links[library]:
            if linked not in rank:
                continue  # reported as a library of its own
            if linked in allowed_closure[library]:
                continue
            if (library, linked) in exceptions:
                used.add((library, linked))
                continue
            if rank[linked] >= rank[library]:
                messages.append('%s -> %s: an upward link (%s comes at or after %s in the order of building)'
                                % (library, linked, linked, library))
            else:
                messages.append('%s -> %s: a link the layering table does not allow' % (library, linked))
    for library, linked in sorted(set(exceptions) - used):
        messages.append('%s -> %s: listed as an exception, but no such link breaks the table any more '
                        '(remove it from the exceptions)' % (library, linked))
    return messages


def report_closures(order, allowed, links, stream):
    """Each library's link closure beyond what its row allows (the cost of the exceptions)."""
    for library in order:
        if library not in links:
            continue
        beyond = closure(links, library) - closure(allowed, library)
        if beyond:
            stream.write('%s also loads: %s\n' % (library, ' '.join(sorted(beyond, key=order.index))))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    try:
        order, allowed = read_table(argv[1])
        exceptions = read_exceptions(argv[2])
    except TableError as error:
        sys.stderr.write('layering: %s\n' % error)
        return 1
    links = read_links(argv[3])
    report_closures(order, allowed, links, sys.stdout)
    messages = check(order, allowed, exceptions, links)
    for message in messages:
        print('layering: ' + message)
    if messages:
        print('layering: %d breach(es) of %s' % (len(messages), argv[1]))
        return 1
    print('layering: %d libraries keep the table (%d exception(s))' % (len(links), len(exceptions)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
