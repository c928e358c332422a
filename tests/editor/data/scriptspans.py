#!/usr/bin/env python3
"""Reference spans of real files for the script parsers' tests.

Columns are 0-based UTF-16 code units of the line, lines 0-based; every
span lies on one line ([line, column, end, kind]).

Usage: scriptspans.py python   -> JSON {"files": [{"path", "spans"}]}: the
         .py files of /usr/lib/python3.11 (the top folder and its packages
         one level down) that the interpreter's tokenize accepts and that
         hold no triple single quote; kind 0 a COMMENT token, kind 1 a
         STRING token from its first quote on.
       scriptspans.py json     -> the *.json files under /usr/share that
         json.load accepts, one a line, in path order.
       scriptspans.py lexer NAME FILE... -> JSON {"files": [...]}: with
         pygments' lexer of that name, kind 0 its line and block comments
         (Comment.Single, Comment.Multiline; not preprocessor lines), kind 1
         its strings (String and its subtypes but String.Affix).
       scriptspans.py cmake FILE... -> JSON {"files": [...]}: kind 0 the
         Comment tokens of pygments' CMakeLexer.
"""
import glob
import io
import json
import os
import sys
import tokenize


def utf16(text):
    return len(text.encode("utf-16-le")) // 2


def line_spans(text, start, end, kind, lines):
    """Splits the token [start, end) (row/col pairs, rows 1-based, columns in
    code points) into spans per line in UTF-16 units."""
    result = []
    (row, col), (end_row, end_col) = start, end
    while row <= end_row:
        line = lines[row - 1] if row - 1 < len(lines) else ""
        stop = end_col if row == end_row else len(line.rstrip("\n"))
        if stop > col:
            result.append([row - 1, utf16(line[:col]), utf16(line[:stop]), kind])
        row, col = row + 1, 0
    return result


def python_files():
    top = "/usr/lib/python3.11"
    paths = sorted(glob.glob(top + "/*.py"))
    for entry in sorted(os.listdir(top)):
        folder = os.path.join(top, entry)
        if os.path.isfile(os.path.join(folder, "__init__.py")):
            paths += sorted(glob.glob(folder + "/*.py"))
    return paths


def python_spans(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return None
    if "'''" in text:
        return None
    lines = io.StringIO(text).readlines()
    spans = []
    try:
        for token in tokenize.generate_tokens(io.StringIO(text).readline):
            if token.type == tokenize.COMMENT:
                spans += line_spans(token.string, token.start, token.end, 0, lines)
            elif token.type == tokenize.STRING:
                skip = min(i for i in (token.string.find('"'), token.string.find("'")) if i >= 0)
                row, col = token.start
                spans += line_spans(token.string, (row, col + skip), token.end, 1, lines)
    except (tokenize.TokenError, SyntaxError, IndentationError):
        return None
    return spans


def json_files():
    accepted = []
    for path in sorted(glob.glob("/usr/share/**/*.json", recursive=True)):
        try:
            with open(path, encoding="utf-8") as f:
                json.load(f)
        except Exception:
            continue
        accepted.append(path)
    return accepted


def quotes_before(prefix):
    count, escaped = 0, False
    for c in prefix:
        if escaped:
            escaped = False
        elif c == "\\":
            escaped = True
        elif c == '"':
            count += 1
    return count


def offset_spans(text, tokens):
    """Spans per line of (index, value, kind) tokens given by text offsets."""
    import bisect
    lines = io.StringIO(text).readlines()
    starts = [0]
    for line in lines:
        starts.append(starts[-1] + len(line))
    spans = []
    for index, value, kind in tokens:
        value = value.rstrip("\n")
        if not value.strip():
            continue
        row = bisect.bisect_right(starts, index) - 1
        end = index + len(value)
        end_row = bisect.bisect_right(starts, end - 1) - 1
        spans += line_spans(value, (row + 1, index - starts[row]), (end_row + 1, end - starts[end_row]), kind, lines)
    return spans


def cmake_spans(path):
    from pygments.lexers import CMakeLexer
    from pygments.token import Comment
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    lines = io.StringIO(text).readlines()
    starts = [0]
    for line in lines:
        starts.append(starts[-1] + len(line))

    def comments():
        import bisect
        for index, kind, value in CMakeLexer().get_tokens_unprocessed(text):
            # A bracket comment ("#[[" or "#[=[") is one token over its
            # lines: only '#' line comments are compared.
            if kind not in Comment or value.startswith("#["):
                continue
            row = bisect.bisect_right(starts, index) - 1
            # The lexer knows no quoted arguments on their own line: a '#'
            # after an odd number of unescaped quotes is inside a string.
            if quotes_before(lines[row][:index - starts[row]]) % 2:
                continue
            yield index, value, 0
    return offset_spans(text, comments())


def lexer_spans(name, path):
    from pygments.lexers import get_lexer_by_name
    from pygments.token import Comment, String
    with open(path, encoding="utf-8") as f:
        text = f.read()

    def tokens():
        for index, kind, value in get_lexer_by_name(name).get_tokens_unprocessed(text):
            if kind in Comment.Single or kind in Comment.Multiline:
                yield index, value, 0
            elif kind in String and kind not in String.Affix:
                yield index, value, 1
    return offset_spans(text, tokens())


def main():
    mode = sys.argv[1]
    if mode == "python":
        files = []
        for path in python_files():
            spans = python_spans(path)
            if spans is not None:
                files.append({"path": path, "spans": spans})
        json.dump({"files": files}, sys.stdout)
    elif mode == "json":
        print("\n".join(json_files()))
    elif mode == "lexer":
        json.dump({"files": [{"path": p, "spans": lexer_spans(sys.argv[2], p)} for p in sys.argv[3:]]}, sys.stdout)
    elif mode == "cmake":
        json.dump({"files": [{"path": p, "spans": cmake_spans(p)} for p in sys.argv[2:]]}, sys.stdout)


if __name__ == "__main__":
    main()
