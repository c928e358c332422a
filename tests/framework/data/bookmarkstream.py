#!/usr/bin/env python3
"""An independent reader and writer of the stored form of a bookmark record.

The layout is that of a Qt 4.8 data stream: texts as a big-endian 32-bit byte
length (0xFFFFFFFF for a null text) and UTF-16BE code units; 32-bit integers
big-endian; date-times as a 32-bit Julian day (0: none), 32-bit milliseconds
since midnight (0xFFFFFFFF: none) and one signed byte of time kind (Qt::TimeSpec).

  bookmarkstream.py decode FILE
      prints one line per item of the record, then the count of bytes left.
  bookmarkstream.py encode VERSION FILE [URL] [CATEGORY]
      writes the sample record as format VERSION writes it, then the sentinel
      0x5A5A5A5A.
  bookmarkstream.py batch
      runs one command a line from standard input (arguments separated by
      tabs); decode writes its lines to FILE.txt. One start for many files.
"""
import datetime
import struct
import sys

EPOCH_JD = 2440588  # Julian day of 1970-01-01


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError('read past end at %d' % self.at)
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def int32(self):
        return struct.unpack('>i', self.take(4))[0]

    def text(self):
        length = struct.unpack('>I', self.take(4))[0]
        if length == 0xFFFFFFFF:
            return None
        return self.take(length).decode('utf-16-be')

    def datetime(self):
        jd, ms = struct.unpack('>II', self.take(8))
        timeKind = struct.unpack('>b', self.take(1))[0]
        if jd == 0:
            return 'invalid'
        day = datetime.date(1970, 1, 1) + datetime.timedelta(days=jd - EPOCH_JD)
        if ms == 0xFFFFFFFF:
            return '%s none timekind=%d' % (day.isoformat(), timeKind)
        clock = datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(milliseconds=ms)
        return '%s timekind=%d' % (clock.isoformat(timespec='milliseconds'), timeKind)


def decode(path, out=sys.stdout):
    def show(name, value):
        out.write('%s=%s\n' % (name, 'null' if value is None else value))

    r = Reader(open(path, 'rb').read())
    show('url', r.text())
    show('title', r.text())
    show('hits', r.int32())
    show('lastVisited', r.datetime())
    show('lastClosed', r.datetime())
    show('rating', r.int32())
    show('category', r.text())
    show('pinned', r.int32())
    count = r.int32()
    show('texts', count)
    for i in range(count):
        show('text%d' % i, r.text())
    for name in ('origin', 'channel', 'content', 'contentType'):
        show(name, r.text())
    show('published', r.datetime())
    show('severity', r.int32())
    show('fill', r.int32())
    show('placeholder', r.int32())
    show('line', r.int32())
    show('rest', len(r.data) - r.at)


def text(value):
    raw = value.encode('utf-16-be')
    return struct.pack('>I', len(raw)) + raw


def int32(value):
    return struct.pack('>i', value)


def utc(year, month, day, hour, minute, second):
    jd = (datetime.date(year, month, day) - datetime.date(1970, 1, 1)).days + EPOCH_JD
    ms = ((hour * 60 + minute) * 60 + second) * 1000
    return struct.pack('>IIb', jd, ms, 2)  # time kind 2: UTC


def encode(version, path, url, category):
    out = text(url) + text('Main file') + int32(7)
    out += utc(2024, 3, 5, 10, 20, 30) + utc(2024, 3, 6, 11, 0, 0)
    if version >= 2:
        out += int32(4) + text(category)
    if version >= 3:
        out += int32(1)
    if version >= 4:
        out += int32(2) + text('alpha') + text('beta') + text('pkg.core')
    if version >= 5:
        out += text('News') + text('<p>x</p>') + text('html') + utc(2024, 1, 2, 3, 4, 5)
    if version >= 6:
        out += int32(3)
    if version >= 7:
        out += int32(9)
    if version >= 8:
        out += int32(-1)
    if version >= 9:
        out += int32(42)
    out += struct.pack('>I', 0x5A5A5A5A)
    open(path, 'wb').write(out)


def batch():
    for line in sys.stdin:
        arguments = line.rstrip('\n').split('\t')
        if arguments[0] == 'decode':
            with open(arguments[1] + '.txt', 'w', encoding='utf-8') as out:
                decode(arguments[1], out)
        elif main(['batch'] + arguments) != 0:
            return 2
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == 'batch':
        return batch()
    if len(argv) == 3 and argv[1] == 'decode':
        decode(argv[2])
    elif len(argv) in (4, 5, 6) and argv[1] == 'encode':
        url = argv[4] if len(argv) > 4 else '/work/src/main.c'
        category = argv[5] if len(argv) > 5 else 'Tools'
        encode(int(argv[2]), argv[3], url, category)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
