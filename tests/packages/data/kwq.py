#!/usr/bin/env python3
"""An independent reader and writer of package archive files (".kwq",
".kwr"), written from the format description alone: layout 1 (a 12-byte
header and a zlib stream, or the plain content) and layout 2 (an 8-byte
header and a zlib or bzip2 stream).

    kwq.py list ARCHIVE            JSON: version, compression, entries with
                                   name, offset, size, mode, time and the
                                   data as hex (null when it cannot be read)
    kwq.py write ARCHIVE DESCRIPTION   writes the archive a JSON description describes
    kwq.py stream ARCHIVE OUT      the compressed stream behind the header

A description: {"version": 1 or 2, "compression": 0 or 1, "plain": bool,
"level": 0-9, "entries": [{"name", "mode", "time", "data" (hex)}], and to
make damaged files: "count" (the count field), per entry "offset", "size"
and "namelength" (fields written as given), "cut" (bytes of the content
kept), "truncate" (bytes of the stream kept), "flip" (offset into the stream of a byte inverted),
"kind" (the layout-2 compression field), "formatversion" (its version
field)}.
"""

import bz2
import json
import struct
import sys
import zlib

CONTAINER = 0xB231F47A
CONTENT = 0x4152C3C8
VERSION2 = 0x71F5C6B1


def decompress(kind, data):
    if kind == 0:
        d = zlib.decompressobj()
        out = d.decompress(data)
        if not d.eof:
            raise ValueError('zlib stream cut short')
        return out
    if kind == 1:
        return bz2.decompress(data)
    raise ValueError('unknown compression %d' % kind)


def read_archive(path):
    raw = open(path, 'rb').read()
    magic = struct.unpack_from('<I', raw, 0)[0]
    if magic == CONTAINER:
        version, compression = 1, 0
        content = decompress(0, raw[12:])
    elif magic == CONTENT:
        version, compression = 1, None
        content = raw
    elif magic == VERSION2:
        word = struct.unpack_from('<H', raw, 4)[0]
        version, compression = word & 0xFFF, word >> 12
        if version != 2:
            raise ValueError('layout %d' % version)
        content = decompress(compression, raw[8:])
    else:
        raise ValueError('not an archive')
    entries = []
    if version == 1:
        if struct.unpack_from('<I', content, 0)[0] != CONTENT:
            raise ValueError('content magic')
        count = struct.unpack_from('<I', content, 4)[0]
        pos = 8
        for _ in range(count):
            rec = content[pos:pos + 1040]
            if len(rec) != 1040:
                raise ValueError('table cut short')
            name = rec[:1024].split(b'\0', 1)[0]
            offset, size, flag, time = struct.unpack_from('<IIII', rec, 1024)
            mode = 0o444 if (flag & 0xFF) else 0o666
            entries.append((name, offset, size, mode, time))
            pos += 1040
    else:
        count = struct.unpack_from('<I', content, 0)[0]
        pos = 20
        for _ in range(count):
            rec = content[pos:pos + 18]
            if len(rec) != 18:
                raise ValueError('table cut short')
            length, offset, size, mode, time = struct.unpack('<HIIII', rec)
            name = content[pos + 18:pos + 18 + length]
            if len(name) != length:
                raise ValueError('name cut short')
            entries.append((name.split(b'\0', 1)[0], offset, size, mode, time))
            pos += 18 + length
    out = []
    for name, offset, size, mode, time in entries:
        data = content[offset:offset + size]
        out.append({'name': name.decode('latin-1'), 'offset': offset, 'size': size, 'mode': mode,
                    'time': time, 'data': data.hex() if len(data) == size else None})
    return {'version': version, 'compression': compression, 'entries': out}


def write_archive(path, description):
    version = description.get('version', 1)
    plain = description.get('plain', False)
    compression = description.get('compression', 0) if version == 2 else 0
    level = description.get('level', 6)
    entries = description.get('entries', [])
    datas = [bytes.fromhex(e.get('data', '')) for e in entries]
    names = [e['name'].encode('latin-1') for e in entries]
    count = description.get('count', len(entries))
    if version == 1:
        offset = 8 + 1040 * len(entries)
    else:
        offset = 20 + 18 * len(entries) + sum(len(n) for n in names)
    table = b''
    for e, name, data in zip(entries, names, datas):
        off = e.get('offset', offset)
        size = e.get('size', len(data))
        mode = e.get('mode', 0o100644)
        time = e.get('time', 0)
        if version == 1:
            flag = 0 if (mode & 0o222) else 1
            table += name.ljust(1024, b'\0')[:1024] + struct.pack('<IIII', off, size, flag, time)
        else:
            table += struct.pack('<HIIII', e.get('namelength', len(name)), off, size, mode, time) + name
        offset += len(data)
    if version == 1:
        content = struct.pack('<II', CONTENT, count) + table + b''.join(datas)
    else:
        content = struct.pack('<I', count) + bytes(16) + table + b''.join(datas)
    if 'cut' in description:
        content = content[:description['cut']]
    if version == 1 and plain:
        open(path, 'wb').write(content)
        return
    if compression == 0:
        stream = zlib.compress(content, level)
    else:
        stream = bz2.compress(content, max(level, 1))
    if 'truncate' in description:
        stream = stream[:description['truncate']]
    if 'flip' in description:
        b = bytearray(stream)
        b[description['flip']] ^= 0xFF
        stream = bytes(b)
    if version == 1:
        u = (2080 * len(entries) + sum(len(d) for d in datas)) & 0xFFFFFFFF
        header = struct.pack('<II', CONTAINER, 1) + struct.pack('>I', (u + u // 100 + 13) & 0xFFFFFFFF)
    else:
        kind = description.get('kind', compression)
        header = struct.pack('<IHH', VERSION2, (kind << 12) | description.get('formatversion', 2), 0)
    open(path, 'wb').write(header + stream)


def main():
    command = sys.argv[1]
    if command == 'list':
        json.dump(read_archive(sys.argv[2]), sys.stdout)
    elif command == 'write':
        write_archive(sys.argv[2], json.loads(open(sys.argv[3]).read()))
    elif command == 'stream':
        raw = open(sys.argv[2], 'rb').read()
        skip = 12 if struct.unpack_from('<I', raw, 0)[0] == CONTAINER else 8
        open(sys.argv[3], 'wb').write(raw[skip:])
    else:
        raise SystemExit('unknown command ' + command)


if __name__ == '__main__':
    main()
