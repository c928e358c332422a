#!/usr/bin/env python3
# Reads values of an ELF file's memory image the way a loader sees the file:
# from the first loadable segment with file bytes whose virtual range holds
# every byte asked for. Arguments: the file, then address:count pairs (hex
# address, count 1 to 8). Prints one line per pair: the value in hex, or
# "none" when no segment holds the range.
import sys
from elftools.elf.elffile import ELFFile


def main():
    with open(sys.argv[1], 'rb') as stream:
        elf = ELFFile(stream)
        order = 'little' if elf.little_endian else 'big'
        segments = [s for s in elf.iter_segments()
                    if s['p_type'] == 'PT_LOAD' and s['p_filesz'] > 0]
        for pair in sys.argv[2:]:
            address, count = pair.split(':')
            address, count = int(address, 16), int(count)
            value = None
            if address + count <= 2 ** 64:
                for segment in segments:
                    start = segment['p_vaddr']
                    if start <= address and start + segment['p_filesz'] >= address + count:
                        data = segment.data()
                        at = address - start
                        value = int.from_bytes(data[at:at + count], order)
                        break
            print('none' if value is None else '%x' % value)


main()
