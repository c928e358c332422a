#!/usr/bin/env python3
"""Reads and writes the stored text of a history list, independently of the
C++ code: Base64 of a big-endian data stream holding the version 10 and then
each record, in the layout of Qt 4.8 data streams.

  historylist.py decode   < base64 text    > JSON list of records
  historylist.py encode   < JSON list      > base64 text

A record is a JSON object with the fields below; a date-time is
[julian day, milliseconds since midnight, time spec byte] or null for an
invalid one. Texts: a 32-bit byte count (0xFFFFFFFF for a null text) and
UTF-16BE code units.
"""

import base64
import json
import struct
import sys

VERSION = 10
NULL_TEXT = 0xFFFFFFFF
NULL_DAY = 0
NULL_TIME = 0xFFFFFFFF

# The record's stored items, in order, with their kinds.
FIELDS = [
    ("url", "text"), ("title", "text"), ("hits", "int"), ("lastVisited", "date"),
    ("lastClosed", "date"), ("rating", "int"), ("category", "text"), ("pinned", "int"),
    ("texts", "texts"), ("origin", "text"), ("channel", "text"), ("content", "text"),
    ("contentType", "text"), ("published", "date"), ("severity", "int"), ("fill", "int"),
    ("placeholder", "int"), ("line", "int"),
]


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, count):
        if self.at + count > len(self.data):
            raise EOFError
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def int(self):
        return struct.unpack(">i", self.take(4))[0]

    def uint32(self):
        return struct.unpack(">I", self.take(4))[0]

    def text(self):
        count = self.uint32()
        if count == NULL_TEXT:
            return ""
        return self.take(count).decode("utf-16-be")

    def date(self):
        day = self.uint32()
        msecs = self.uint32()
        spec = struct.unpack(">b", self.take(1))[0]
        if day == NULL_DAY or msecs == NULL_TIME:
            return None
        return [day, msecs, spec]

    def texts(self):
        return [self.text() for _ in range(self.int())]


def decode(text):
    data = base64.b64decode(text.strip(), validate=True)
    reader = Reader(data)
    if reader.int() != VERSION:
        return []
    records = []
    while reader.at < len(data):
        record = {}
        for name, kind in FIELDS:
            record[name] = getattr(reader, kind)()
        records.append(record)
    return records


def put_text(out, value):
    raw = value.encode("utf-16-be")
    out += struct.pack(">I", len(raw)) + raw


def put_date(out, value):
    if value is None:
        out += struct.pack(">IIb", NULL_DAY, NULL_TIME, 2)
    else:
        out += struct.pack(">IIb", value[0], value[1], value[2])


def encode(records):
    out = bytearray(struct.pack(">i", VERSION))
    for record in records:
        for name, kind in FIELDS:
            value = record.get(name)
            if kind == "text":
                put_text(out, value or "")
            elif kind == "int":
                out += struct.pack(">i", int(value or 0) if name != "placeholder" else -1)
            elif kind == "date":
                put_date(out, value)
            else:
                values = value or []
                out += struct.pack(">i", len(values))
                for item in values:
                    put_text(out, item)
    return base64.b64encode(bytes(out)).decode("ascii")


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("decode", "encode"):
        sys.exit(__doc__)
    if sys.argv[1] == "decode":
        json.dump(decode(sys.stdin.read()), sys.stdout)
    else:
        sys.stdout.write(encode(json.load(sys.stdin)))


if __name__ == "__main__":
    main()
