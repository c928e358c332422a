#!/usr/bin/env python3
"""Digit strings of random 64-bit values with padding and grouping.

Usage: integer_digits.py SEED COUNT
Prints one line per case: signed (0 or 1), value, radix, minimum digit count,
group size and the expected text. Padding adds zeros up to the minimum count
but never more than 64 digits; the apostrophe separates groups counted from
the right, padding included; a negative signed value gets "-" in front.
"""
import random
import sys

FORMATS = {2: "b", 8: "o", 10: "d", 16: "x"}


def grouped(digits, group):
    if group <= 0:
        return digits
    parts = []
    while len(digits) > group:
        parts.insert(0, digits[-group:])
        digits = digits[:-group]
    parts.insert(0, digits)
    return "'".join(parts)


def main():
    rng = random.Random(int(sys.argv[1]))
    for _ in range(int(sys.argv[2])):
        signed = rng.random() < 0.5
        value = rng.getrandbits(rng.choice([4, 16, 32, 64]))
        if signed and value >= 1 << 63:
            value -= 1 << 64
        radix = rng.choice([2, 8, 10, 16])
        minimum = rng.choice([0, 0, rng.randint(0, 70)])
        group = rng.choice([0, 0, 3, 4, rng.randint(1, 9)])
        digits = format(abs(value), FORMATS[radix])
        digits = digits.rjust(min(minimum, 64), "0")
        text = ("-" if value < 0 else "") + grouped(digits, group)
        print(int(signed), value, radix, minimum, group, text)


main()
