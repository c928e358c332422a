"""The lists of allowed findings that the source checks read.

A list has one exception a line, "rule path: reason", the path relative to
the source root; '#' starts a comment. Each check (tools/structure.py,
tools/wires.py) reads its list with read_exceptions and compares it with
what it found with check: a finding not listed fails, and so does an
exception no finding needs any more, so that the lists only shrink.
"""

import os


class ExceptionsError(Exception):
    pass


def read_exceptions(path, rules, refuse=None):
    """{(rule, path): reason} of the list at `path`. `refuse`, when given,
    answers a reason why a listed path may not be listed, or None."""
    exceptions = {}
    with open(path, encoding='utf-8') as stream:
        for number, line in enumerate(stream, 1):
            text = line.split('#', 1)[0].strip()
            if not text:
                continue
            head, sep, reason = text.partition(':')
            words = head.split()
            if not sep or len(words) != 2 or words[0] not in rules:
                raise ExceptionsError('%s:%d: expected "%s path: reason"' % (path, number, '|'.join(rules)))
            if not reason.strip():
                raise ExceptionsError('%s:%d: the exception %s has no reason' % (path, number, head.strip()))
            key = (words[0], os.path.normpath(words[1]))
            if key in exceptions:
                raise ExceptionsError('%s:%d: %s %s is listed twice' % (path, number, *key))
            refused = refuse(key[1]) if refuse else None
            if refused:
                raise ExceptionsError('%s:%d: %s %s' % (path, number, key[1], refused))
            exceptions[key] = reason.strip()
    return exceptions


def check(found, exceptions):
    """The messages for the findings ({(rule, path): [message, ...]}) not
    listed and for the exceptions no finding needs."""
    messages = []
    for key in sorted(found):
        if key not in exceptions:
            messages.extend('%s: %s' % (key[0], message) for message in found[key])
    for rule, path in sorted(set(exceptions) - set(found)):
        messages.append('%s %s: listed as an exception, but the rule holds there now '
                        '(remove it from the exceptions)' % (rule, path))
    return messages
