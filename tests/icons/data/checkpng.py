#!/usr/bin/env python3
"""Checks the generated images against the tables they were drawn from:
PNG signature, IHDR size as the table says, 8 bits per sample, no
interlacing, every chunk's CRC, IEND last with nothing after it.
Usage: checkpng.py <images-table> <logos-table> <art-dir>
Prints one line per fault and exits 1 when there is any."""
import os
import struct
import sys
import zlib


def sizes(table, with_variants):
    found = {}
    with open(table, encoding='utf-8') as lines:
        for line in lines:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            fields = line.split()
            if len(fields) > 2 and fields[2].split(':')[0] in ('theme', 'themedark', 'svg', 'svgdark'):
                continue  # looked up or rendered at run time: no PNG
            width, height = (int(v) for v in fields[1].split('x'))
            found[fields[0]] = (width, height, with_variants and fields[-1] == '2')
    return found


def check(path, width, height):
    with open(path, 'rb') as png:
        data = png.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        return 'bad signature'
    offset, chunks = 8, []
    while offset < len(data):
        if offset + 12 > len(data):
            return 'truncated chunk'
        length, kind = struct.unpack('>I4s', data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        crc, = struct.unpack('>I', data[offset + 8 + length:offset + 12 + length])
        if zlib.crc32(kind + body) & 0xffffffff != crc:
            return 'bad CRC in ' + kind.decode('latin-1')
        chunks.append((kind, body))
        offset += 12 + length
        if kind == b'IEND':
            break
    if offset != len(data):
        return '%d bytes after IEND' % (len(data) - offset)
    if not chunks or chunks[0][0] != b'IHDR' or chunks[-1][0] != b'IEND':
        return 'IHDR not first or IEND not last'
    w, h, depth, colour, compression, filtering, interlace = struct.unpack('>IIBBBBB', chunks[0][1])
    if (w, h) != (width, height):
        return 'size %dx%d, table says %dx%d' % (w, h, width, height)
    if depth != 8 or interlace != 0:
        return 'depth %d interlace %d' % (depth, interlace)
    return None


def main():
    images, logos, art = sys.argv[1], sys.argv[2], sys.argv[3]
    expected = {}
    for name, (w, h, two) in sizes(images, True).items():
        expected[os.path.join(art, 'png', name + '.png')] = (w, h)
        if two:
            expected[os.path.join(art, 'png', name + '.dark.png')] = (w, h)
    for name, (w, h, _) in sizes(logos, False).items():
        expected[os.path.join(art, 'logos', name + '.png')] = (w, h)
    faults = []
    on_disk = set()
    for folder in ('png', 'logos'):
        # A folder the generator made nothing for need not exist at all.
        if not os.path.isdir(os.path.join(art, folder)):
            continue
        for entry in os.listdir(os.path.join(art, folder)):
            on_disk.add(os.path.join(art, folder, entry))
    for path in sorted(set(expected) | on_disk):
        if path not in expected:
            faults.append('%s: not in a table' % path)
        elif path not in on_disk:
            faults.append('%s: missing' % path)
        else:
            fault = check(path, *expected[path])
            if fault:
                faults.append('%s: %s' % (path, fault))
    for fault in faults:
        print(fault)
    print('checked %d images' % len(expected))
    sys.exit(1 if faults else 0)


main()
