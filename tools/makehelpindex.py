#!/usr/bin/env python3
"""Writes the help index file of the installation's help pages.

Usage: makehelpindex.py CONTENTS.json OUTPUT

CONTENTS.json (in the help folder) names the contents tree: a node is
{"title", "url", "children": [...]}; the root may also hold "quicklinks":
[[text, url], ...]. The URLs are relative to the folder of the index file,
which lies beside the help folder ("html/start.htm"). The word index is
made from the text of each page the tree names.

The file is big-endian: int32 signed, a string an unsigned 32-bit byte count
and then UTF-16BE code units. In order: the quick links (count, then text
and URL of each), the contents tree depth first (child count, title, URL,
id of each node), the words (count, then for each the word, its page count
and (page id, occurrences) pairs).
"""

import html.parser
import json
import os
import re
import struct
import sys

# The characters the help search takes as part of a word.
WORD = re.compile(r"[A-Za-z0-9!#$%&\-/@\\_]+")
ALNUM = re.compile(r"[A-Za-z0-9_]+")


class PageText(html.parser.HTMLParser):
    """The text a reader sees: no markup, scripts or style sheets."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.hidden = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.hidden += 1

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.hidden:
            self.hidden -= 1

    def handle_data(self, data):
        if not self.hidden:
            self.parts.append(data)


def page_words(path):
    parser = PageText()
    with open(path, encoding="utf-8") as page:
        parser.feed(page.read())
    counts = {}
    for token in WORD.findall(" ".join(parser.parts)):
        # "#include" is found by "#include" and by "include".
        words = {token.lower()} | {part.lower() for part in ALNUM.findall(token)}
        for word in words:
            if len(word) > 1:
                counts[word] = counts.get(word, 0) + 1
    return counts


def int32(value):
    return struct.pack(">i", value)


def string(text):
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def main():
    contents_path, output_path = sys.argv[1], sys.argv[2]
    # The folder that holds the help folder, as the index file's does.
    folder = os.path.dirname(os.path.dirname(os.path.abspath(contents_path)))
    with open(contents_path, encoding="utf-8") as source:
        root = json.load(source)

    out = [int32(len(root.get("quicklinks", [])))]
    for text, url in root.get("quicklinks", []):
        out += [string(text), string(url)]

    words = {}
    next_id = [1]

    def write_node(node):
        node_id = next_id[0]
        next_id[0] += 1
        children = node.get("children", [])
        out.extend([int32(len(children)), string(node["title"]), string(node["url"]), int32(node_id)])
        url = node["url"].split("#")[0]
        if url:
            for word, count in page_words(os.path.join(folder, url)).items():
                words.setdefault(word, []).append((node_id, count))
        for child in children:
            write_node(child)

    write_node(root)
    out.append(int32(len(words)))
    for word in sorted(words):
        pages = sorted(words[word], key=lambda page: -page[1])
        out += [string(word), int32(len(pages))]
        out += [int32(page_id) + int32(count) for page_id, count in pages]

    temporary = output_path + ".tmp"
    with open(temporary, "wb") as output:
        output.write(b"".join(out))
    os.replace(temporary, output_path)


if __name__ == "__main__":
    main()
