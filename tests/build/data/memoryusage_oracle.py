#!/usr/bin/env python3
"""The memory usage rows of an ELF file, computed independently of the IDE:
sections from `arm-none-eabi-readelf -lSW`, memory regions from the linker
script's MEMORY block. Prints one line per row, "title|range|usage|percent",
section rows indented by two blanks. Sizes in the decimal style (kB, MB).

usage: memoryusage_oracle.py <readelf> <elf file> <linker script>"""

import math
import re
import subprocess
import sys

PROGRAM_TYPES = {'PROGBITS', 'NOBITS', 'INIT_ARRAY', 'FINI_ARRAY', 'ARM_EXIDX'}


def sections(readelf, path):
    text = subprocess.run([readelf, '-lSW', path], check=True, capture_output=True, text=True).stdout
    found = []
    for line in text.splitlines():
        m = re.match(r'\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+\S+\s+([A-Z]*)\s', line)
        if not m:
            continue
        name, kind, address, size, flags = m.groups()
        if kind in PROGRAM_TYPES and set(flags) & set('WAX'):
            found.append((name, int(address, 16), int(size, 16)))
    return found


def regions(script):
    text = open(script).read()
    found = []
    for m in re.finditer(r'(\w+)\s*\([a-z]+\)\s*:\s*ORIGIN\s*=\s*(0x[0-9A-Fa-f]+),\s*LENGTH\s*=\s*(\d+)K', text):
        found.append((m.group(1), int(m.group(2), 16), int(m.group(3)) * 1024))
    return sorted(found, key=lambda r: r[1])


def number(value):
    return '{:,}'.format(value)


def memory_size(value, exact):
    if value >= 1000000:
        whole, tenth = value // 1000000, value % 1000000 * 10 // 1000000
        return '%s MB' % number(whole) if tenth == 0 else '%s.%d MB' % (number(whole), tenth)
    if value < 1000 and exact:
        return '1 byte' if value == 1 else '%d bytes' % value
    return '%s.%d kB' % (number(value // 1000), value % 1000 * 10 // 1000)


def range_text(start, size):
    text = '%08x' % (start & 0xFFFFFFFF)
    return text + ('-%08x' % ((start + size - 1) & 0xFFFFFFFF) if size else '')


def percent(part, whole):
    return '%.1f%%' % (math.trunc(part * 1000.0 / whole) / 10) if whole else ''


def covered(parts):
    spans = sorted((a, a + n) for _, a, n in parts if n > 0)
    total, end = 0, None
    for low, high in spans:
        if end is None or low > end:
            total += high - low
            end = high
        elif high > end:
            total += high - end
            end = high
    return total


def main():
    readelf, path, script = sys.argv[1:4]
    found = sections(readelf, path)
    for name, start, size in regions(script):
        inside = sorted((s for s in found if start <= s[1] < start + size), key=lambda s: s[1])
        if not inside:
            continue
        total = memory_size(size, False)
        used = covered(inside)
        print('%s|%s|%s of %s used|%s' % (name, range_text(start, size), memory_size(used, True), total,
                                         percent(used, size)))
        for section, address, length in inside:
            print('  %s|%s|%s of %s used|%s' % (section, range_text(address, length), memory_size(length, True),
                                               total, percent(length, size)))


main()
