#!/usr/bin/env python3
"""Writes hex listings (.lst) and the bytes they hold, for the reader tests.

Usage: hexlisting.py DIRECTORY

For every listing NAME.lst it writes NAME.expected: one line per section the
reader must make, "ADDRESS:HEXBYTES" with the address in lower-case hex and
no leading zeros. A section is a run of lines where each line starts at the
address the previous one ended; a line whose address does not continue the
run starts a new section.
"""
import os
import random
import sys


def listing_line(address, data, lower, line_end, trailing_blank):
    digits = "%08x" if lower else "%08X"
    byte = "%02x" if lower else "%02X"
    text = digits % address + "".join(" " + byte % b for b in data)
    if trailing_blank:
        text += " "
    return text + line_end


def write_case(directory, name, sections, seed, lower=False, line_end="\n", trailing_blank=False):
    rng = random.Random(seed)
    lines = []
    expected = []
    for address, size in sections:
        data = bytes(rng.randrange(256) for _ in range(size))
        expected.append("%x:%s" % (address, data.hex()))
        offset = 0
        while offset < size:
            # The reader's line buffer holds 63 characters: 18 bytes and a
            # line feed, or 17 bytes with a carriage return as well.
            n = min(rng.randint(1, 18 if line_end == "\n" else 17), size - offset)
            lines.append(listing_line(address + offset, data[offset:offset + n], lower, line_end,
                                      trailing_blank and n < 18))
            offset += n
    with open(os.path.join(directory, name + ".lst"), "w", newline="") as f:
        f.write("".join(lines))
    with open(os.path.join(directory, name + ".expected"), "w") as f:
        f.write("\n".join(expected) + "\n")


def main():
    directory = sys.argv[1]
    write_case(directory, "one-section", [(0x08000000, 5000)], 1)
    write_case(directory, "gaps", [(0x0, 300), (0x1000, 17), (0x00FFFFF0, 40), (0xFFFFFF00, 256)], 2)
    write_case(directory, "lower-case", [(0x20000000, 999)], 3, lower=True)
    # Two characters after the last byte are ignored: a blank and a line
    # feed, or a carriage return and a line feed.
    write_case(directory, "crlf", [(0x400, 700), (0x900, 64)], 4, line_end="\r\n")
    write_case(directory, "trailing-blanks", [(0x400, 700)], 6, trailing_blank=True)
    write_case(directory, "descending", [(0x9000, 100), (0x1000, 100)], 5)


if __name__ == "__main__":
    main()
