#!/usr/bin/env python3
# The build log's reading of a command's output bytes, done independently:
# lines end at LF, CRLF or CR (a last line without an end still counts);
# a line longer than 1 MiB is cut into pieces of at most 1 MiB, before a
# UTF-8 sequence that the limit would split; each piece is decoded as UTF-8
# with replacement and shown for build slot 1: "1> ", the text, ESC "[0m".
# Usage: text_lines.py <file of output bytes>; prints the lines as a JSON list.
import json
import re
import sys

LIMIT = 1 << 20


def pieces(line):
    start = 0
    while len(line) - start > LIMIT:
        end = start + LIMIT
        cut = end
        for candidate in range(end, max(end - 4, start), -1):
            if line[candidate] & 0xC0 != 0x80:
                cut = candidate
                break
        yield line[start:cut]
        start = cut
    yield line[start:]


def main():
    with open(sys.argv[1], "rb") as source:
        data = source.read()
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines and lines[-1] == b"":
        lines.pop()
    shown = []
    for line in lines:
        for piece in pieces(line):
            shown.append("1> " + piece.decode("utf-8", errors="replace") + "\x1b[0m")
    json.dump(shown, sys.stdout)


main()
