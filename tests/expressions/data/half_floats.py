#!/usr/bin/env python3
"""IEEE 754 binary16 conversions as python's struct format 'e' does them.

Usage: half_floats.py
Prints "H <half> <single>" for every 16-bit pattern (the single-precision
bits of its value; "nan" for NaNs), then "F <single> <half>" for a sweep of
single-precision values: every half value, the midpoints between neighbours
(ties), one single ulp either side of every eighth of them, subnormals and
overflow, negative values for every fourth. All
numbers are hexadecimal bit patterns.
"""
import math
import struct


def single_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def single_value(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def half_of(x):
    try:
        return struct.unpack("<H", struct.pack("<e", x))[0]
    except OverflowError:
        # struct refuses what IEEE 754 rounds to infinity.
        return 0xFC00 if x < 0 else 0x7C00


def main():
    halves = []
    for h in range(1 << 16):
        x = struct.unpack("<e", struct.pack("<H", h))[0]
        print("H %x %s" % (h, "nan" if math.isnan(x) else "%x" % single_bits(x)))
        if not math.isnan(x) and not math.isinf(x):
            halves.append(x)
    points = set()
    positives = sorted(set(abs(x) for x in halves))
    positives.append(65520.0)  # the first value that rounds to infinity
    for index, (low, high) in enumerate(zip(positives, positives[1:])):
        mid = (low + high) / 2  # exact in single precision
        for x in (low, mid):
            bits = single_bits(x)
            points.add(bits)
            if index % 8 == 0:
                points.update({bits + 1, max(bits - 1, 0)})
    for bits in range(0x477FE000, 0x47800100, 0x10):
        points.add(bits)  # around the largest half and above
    points.update({0x7F7FFFFF, 0x7F800000, 0x00000001, 0x00800000, 0x33000000, 0x33000001, 0x32FFFFFF})
    for index, bits in enumerate(sorted(points)):
        for signed in (bits, bits | 0x80000000) if index % 4 == 0 else (bits,):
            x = single_value(signed)
            if not math.isnan(x):
                print("F %x %x" % (signed, half_of(x)))


main()
