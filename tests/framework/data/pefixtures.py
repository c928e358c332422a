#!/usr/bin/env python3
"""Writes the executable-header fixtures into a directory, one file each:

  mz-only        "MZ" and padding, no PE header offset worth following
  past-end       "MZ" with the offset at byte 60 pointing past the end
  pe-nonzero     "PE" followed by two bytes that are not both zero
  short-1        one byte "M"
  short-mz       only "MZ"
  short-62       "MZ" and 60 bytes: the offset field is cut
  pe32           a PE32 image (i386, console) with one section
  pe32plus       a PE32+ image (x86-64, console) with one section
"""
import os
import struct
import sys


def dos_header(pe_offset):
    header = bytearray(64)
    header[0:2] = b'MZ'
    struct.pack_into('<I', header, 60, pe_offset)
    return bytes(header)


def section(name, virtual_address, raw_offset, raw_size):
    return struct.pack('<8sIIIIIIHHI', name, raw_size, virtual_address, raw_size, raw_offset, 0, 0, 0, 0,
                       0x60000020)  # code, execute, read


def image(plus):
    pe_offset = 0x80
    machine = 0x8664 if plus else 0x014C
    optional_size = 0xF0 if plus else 0xE0
    characteristics = 0x0022 if plus else 0x0102
    coff = struct.pack('<HHIIIHH', machine, 1, 0, 0, 0, optional_size, characteristics)
    headers_size = 0x200
    text_rva, text_raw, text_size = 0x1000, 0x200, 0x200
    if plus:
        optional = struct.pack('<HBBIIIII', 0x20B, 14, 0, text_size, 0, 0, text_rva, text_rva)
        optional += struct.pack('<QII', 0x140000000, 0x1000, 0x200)
    else:
        optional = struct.pack('<HBBIIIIII', 0x10B, 14, 0, text_size, 0, 0, text_rva, text_rva, 0)
        optional += struct.pack('<III', 0x400000, 0x1000, 0x200)
    optional += struct.pack('<HHHHHHIIIIHH', 6, 0, 0, 0, 6, 0, 0, 0x2000, headers_size, 0, 3, 0x8140)
    if plus:
        optional += struct.pack('<QQQQII', 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    else:
        optional += struct.pack('<IIIIII', 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    optional += bytes(16 * 8)  # data directories
    assert len(optional) == optional_size
    head = dos_header(pe_offset)
    head += bytes(pe_offset - len(head))
    head += b'PE\0\0' + coff + optional + section(b'.text', text_rva, text_raw, text_size)
    head += bytes(headers_size - len(head))
    return head + b'\xC3' + bytes(text_size - 1)


def fixtures():
    mz_only = b'MZ' + bytes(126)
    past_end = dos_header(0x10000) + bytes(64)
    pe_nonzero = dos_header(0x40) + b'PE\x01\x00' + bytes(60)
    return {
        'mz-only': mz_only,
        'past-end': past_end,
        'pe-nonzero': pe_nonzero,
        'short-1': b'M',
        'short-mz': b'MZ',
        'short-62': b'MZ' + bytes(60),
        'pe32': image(False),
        'pe32plus': image(True),
    }


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    for name, data in fixtures().items():
        with open(os.path.join(argv[1], name), 'wb') as out:
            out.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
