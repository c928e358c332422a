#!/usr/bin/env python3
"""Comment and string spans of source files as pygments' lexers see them.

Usage: pygmentsspans.py spans [--lexer=NAME] FILE...   -> JSON on standard output:
         {"files": [{"path": p, "spans": [[line, column, end, kind], ...]}]}
         kind 0 comment (Comment.Single, Comment.Multiline), 1 string
         (String and its subtypes except String.Affix, the encoding prefix,
         which the editor colours as part of the word); lines and columns
         0-based, columns in characters of the file read as Latin-1.
         The lexer is c (the default), xml, javascript or java. With xml
         only comments count, and only their inside: the span leaves out
         "<!--" and "-->".
       pygmentsspans.py time FILE [NAME]  -> the milliseconds of lexing the
         file with that lexer (c by default), timed inside the interpreter
         (its start-up excluded).
       pygmentsspans.py headers    -> the header files of libc6-dev and
         linux-libc-dev, one a line, in path order.
"""
import bisect
import json
import os
import subprocess
import sys
import time

from pygments.lexers import CLexer, JavaLexer, JavascriptLexer, XmlLexer
from pygments.token import Comment, String


def headers():
    listing = subprocess.run(["dpkg-query", "-L", "libc6-dev", "linux-libc-dev"],
                             check=True, capture_output=True, text=True).stdout
    paths = {p for p in listing.splitlines()
             if p.startswith("/usr/include/") and p.endswith(".h") and os.path.isfile(p)}
    return sorted(paths)


LEXERS = {"c": CLexer, "xml": XmlLexer, "javascript": JavascriptLexer, "java": JavaLexer}


def spans(path, lexer, xml=False):
    with open(path, encoding="latin-1") as f:
        text = f.read()
    starts = [0]
    for i, c in enumerate(text):
        if c == "\n":
            starts.append(i + 1)
    result = []
    for index, kind, value in lexer.get_tokens_unprocessed(text):
        if xml and kind in Comment:
            if not value.startswith("<!--"):
                continue
            index, value = index + 4, value[4:-3] if value.endswith("-->") else value[4:]
            code = 0
        elif kind in Comment.Single or kind in Comment.Multiline:
            code = 0
        elif kind in String and kind not in String.Affix:
            code = 1
        else:
            continue
        # A token may span lines: one span per line.
        position, end = index, index + len(value)
        while position < end:
            line = bisect.bisect_right(starts, position) - 1
            line_end = starts[line + 1] - 1 if line + 1 < len(starts) else len(text)
            stop = min(end, line_end)
            if stop > position:
                result.append([line, position - starts[line], stop - starts[line], code])
            position = stop + 1 if stop == line_end else stop
    return result


def main():
    mode = sys.argv[1]
    if mode == "headers":
        print("\n".join(headers()))
    elif mode == "spans":
        paths = sys.argv[2:]
        name = "c"
        if paths and paths[0].startswith("--lexer="):
            name = paths.pop(0)[len("--lexer="):]
        lexer = LEXERS[name]()
        json.dump({"files": [{"path": p, "spans": spans(p, lexer, name == "xml")} for p in paths]}, sys.stdout)
    elif mode == "time":
        with open(sys.argv[2], encoding="latin-1") as f:
            text = f.read()
        lexer = LEXERS[sys.argv[3] if len(sys.argv) > 3 else "c"]()
        started = time.perf_counter()
        for _ in lexer.get_tokens_unprocessed(text):
            pass
        print(round((time.perf_counter() - started) * 1000))


if __name__ == "__main__":
    main()
