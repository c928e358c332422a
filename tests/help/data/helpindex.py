#!/usr/bin/env python3
"""Writes a help index file from a JSON description read on standard input.

The file: big-endian; int32 signed; a string is an unsigned 32-bit byte
count and then UTF-16BE code units, 0xFFFFFFFF standing for a null string.
Sections: quick-link count and (text, URL) pairs; the root contents node
(child count, title, URL, id, children depth first); word count and word
records (word, page count, (id, count) pairs).

Description keys (all optional):
  "quicklinks": [[text, url], ...]
  "root": node, a node being {"title", "url", "id", "children": [node, ...],
          "count": a child count written instead of the real one,
          "raw": hexadecimal bytes written after the node's own fields}
  "nest": N, a root chain N nodes deep (each the only child of the one above)
  "words": [{"word": text, "pages": [[id, count], ...], "count": override}]
  "wordcount": a word count written instead of the real one
  "tail": hexadecimal bytes appended
  "cut": the file cut to this many bytes
A string given as null is written as the null string.

Usage: helpindex.py OUTPUT < description.json
"""

import json
import struct
import sys


def int32(value):
    return struct.pack(">i", value)


def string(text):
    if text is None:
        return struct.pack(">I", 0xFFFFFFFF)
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def node(description):
    out = []
    stack = [description]
    while stack:
        item = stack.pop()
        children = item.get("children", [])
        out.append(int32(item.get("count", len(children))))
        out.append(string(item.get("title", "")))
        out.append(string(item.get("url", "")))
        out.append(int32(item.get("id", 0)))
        out.append(bytes.fromhex(item.get("raw", "")))
        stack.extend(reversed(children))
    return b"".join(out)


def chain(depth):
    out = []
    for level in range(depth):
        out.append(int32(1 if level + 1 < depth else 0))
        out.append(string("level %d" % level))
        out.append(string(""))
        out.append(int32(level))
    return b"".join(out)


def main():
    description = json.load(sys.stdin)
    links = description.get("quicklinks", [])
    data = [int32(len(links))]
    for text, url in links:
        data.append(string(text))
        data.append(string(url))
    if "nest" in description:
        data.append(chain(description["nest"]))
    else:
        data.append(node(description.get("root", {})))
    words = description.get("words", [])
    data.append(int32(description.get("wordcount", len(words))))
    for word in words:
        pages = word.get("pages", [])
        data.append(string(word.get("word", "")))
        data.append(int32(word.get("count", len(pages))))
        for page_id, count in pages:
            data.append(int32(page_id) + int32(count))
    data.append(bytes.fromhex(description.get("tail", "")))
    result = b"".join(data)
    if "cut" in description:
        result = result[: description["cut"]]
    with open(sys.argv[1], "wb") as output:
        output.write(result)


if __name__ == "__main__":
    main()
