#!/usr/bin/env python3
"""A language server that only keeps documents: it applies every incremental
change by the protocol's rules and writes the document's text to a file
after each change, so that a test can compare it with the editor's buffer.

Usage: mirror_server.py OUTPUT_FILE [--rename changes|documentChanges]

Each method read is appended as a line to OUTPUT_FILE.methods. A rename
request is answered with an edit of every whole-word occurrence, in the
mirrored document, of the word at the position: as "changes", or with
--rename documentChanges as "documentChanges" naming the document's last
version.

Each didSave notification appends the document's URI as a line to
OUTPUT_FILE.saves.

Positions count UTF-16 code units; a character past the end of its line
means the line's end, a line past the last line the end of the document.
A range whose end lies before its start is recorded as an error, as is a
change to a document that was never opened.
"""

import json
import os
import re
import sys


def read_message(stream):
    length = None
    while True:
        line = stream.readline()
        if not line:
            return None
        line = line.strip()
        if not line:
            break
        name, _, value = line.decode("ascii").partition(":")
        if name.lower() == "content-length":
            length = int(value.strip())
    if length is None:
        return None
    return json.loads(stream.read(length).decode("utf-8"))


def write_message(stream, message):
    body = json.dumps(message).encode("utf-8")
    stream.write(b"Content-Length: %d\r\n\r\n" % len(body))
    stream.write(body)
    stream.flush()


def utf16_offset(text, units):
    """The index in `text` reached after `units` UTF-16 code units."""
    count = 0
    for index, character in enumerate(text):
        if count >= units:
            return index
        count += 2 if ord(character) > 0xFFFF else 1
    return len(text)


def offset_of(lines, position):
    line = position["line"]
    if line >= len(lines):
        return sum(len(each) + 1 for each in lines) - 1
    start = sum(len(each) + 1 for each in lines[:line])
    return start + utf16_offset(lines[line], position["character"])


class Mirror:
    def __init__(self, output):
        self.output = output
        self.text = None
        self.uri = None
        self.version = None
        self.errors = []

    def rename(self, position, new_name, style):
        lines = self.text.split("\n")
        line = lines[position["line"]]
        at = utf16_offset(line, position["character"])
        word = re.match(r"\w*", line[at:]).group(0)
        while at > 0 and re.match(r"\w", line[at - 1]):
            at -= 1
            word = line[at] + word
        edits = []
        for number, text in enumerate(lines):
            for found in re.finditer(r"\b%s\b" % re.escape(word), text):
                edits.append({"range": {"start": {"line": number, "character": found.start()},
                                        "end": {"line": number, "character": found.end()}},
                              "newText": new_name})
        if style == "documentChanges":
            return {"documentChanges": [{"textDocument": {"uri": self.uri, "version": self.version},
                                         "edits": edits}]}
        return {"changes": {self.uri: edits}}

    def apply(self, change):
        if "range" not in change:
            self.text = change["text"]
            return
        lines = self.text.split("\n")
        start = offset_of(lines, change["range"]["start"])
        end = offset_of(lines, change["range"]["end"])
        if end < start:
            self.errors.append("range ends before it starts: %r" % change["range"])
            end = start
        self.text = self.text[:start] + change["text"] + self.text[end:]

    def save(self):
        with open(self.output + ".tmp", "w", encoding="utf-8", newline="") as file:
            file.write(self.text if self.text is not None else "")
            for error in self.errors:
                file.write("\n#ERROR " + error)
        os.replace(self.output + ".tmp", self.output)


def main():
    mirror = Mirror(sys.argv[1])
    rename_style = sys.argv[sys.argv.index("--rename") + 1] if "--rename" in sys.argv else "changes"
    stdin = sys.stdin.buffer
    stdout = sys.stdout.buffer
    while True:
        message = read_message(stdin)
        if message is None:
            return
        method = message.get("method")
        params = message.get("params", {})
        with open(mirror.output + ".methods", "a", encoding="utf-8") as methods:
            methods.write("%s\n" % method)
        if method == "initialize":
            write_message(stdout, {"jsonrpc": "2.0", "id": message["id"],
                                   "result": {"capabilities": {"textDocumentSync": {"openClose": True, "change": 2}}}})
        elif method == "shutdown":
            write_message(stdout, {"jsonrpc": "2.0", "id": message["id"], "result": None})
        elif method == "exit":
            return
        elif method == "textDocument/didOpen":
            mirror.text = params["textDocument"]["text"]
            mirror.uri = params["textDocument"]["uri"]
            mirror.version = params["textDocument"].get("version")
            mirror.save()
        elif method == "textDocument/rename" and mirror.text is not None:
            write_message(stdout, {"jsonrpc": "2.0", "id": message["id"],
                                   "result": mirror.rename(params["position"], params["newName"], rename_style)})
        elif method == "textDocument/didChange":
            if mirror.text is None:
                mirror.errors.append("change before open")
                mirror.text = ""
            mirror.version = params["textDocument"].get("version", mirror.version)
            for change in params["contentChanges"]:
                mirror.apply(change)
            mirror.save()
        elif method == "textDocument/didSave":
            with open(sys.argv[1] + ".saves", "a", encoding="utf-8") as saves:
                saves.write(params["textDocument"]["uri"] + "\n")
        elif "id" in message:
            write_message(stdout, {"jsonrpc": "2.0", "id": message["id"], "result": None})


if __name__ == "__main__":
    main()
