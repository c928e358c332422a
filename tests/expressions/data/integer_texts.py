#!/usr/bin/env python3
"""C-style integer texts made from random 64-bit values.

Usage: integer_texts.py SEED COUNT
Prints one line per text: the text in hexadecimal bytes, then the value the
text stands for, masked to 64 bits, in decimal. Texts come in every radix
prefix, with signs, leading white space, apostrophes between digits and
suffix letters.
"""
import random
import sys

MASK = (1 << 64) - 1
SUFFIXES = ["", "U", "L", "UL", "LU", "ULL", "LL", "u", "l", "ul", "ull", "llu", "LLU"]


def digits_in(value, radix, upper):
    if radix == 16:
        text = format(value, "X" if upper else "x")
    elif radix == 8:
        text = format(value, "o")
    elif radix == 2:
        text = format(value, "b")
    else:
        text = str(value)
    return text


def with_apostrophes(rng, digits):
    out = []
    for i, d in enumerate(digits):
        if i > 0 and rng.random() < 0.2:
            out.append("'" * rng.randint(1, 2))
        out.append(d)
    return "".join(out)


def make(rng):
    bits = rng.choice([8, 16, 32, 63, 64, 70])
    value = rng.getrandbits(bits)
    radix = rng.choice([2, 8, 10, 16])
    upper = rng.random() < 0.5
    digits = digits_in(value, radix, upper)
    if radix == 10 and digits.startswith("0"):
        radix, digits = 8, ""  # a lone zero: read as the octal prefix alone
    prefix = {16: rng.choice(["0x", "0X"]), 2: "0b", 8: "0", 10: ""}[radix]
    sign = rng.choice(["", "", "+", "-"])
    space = rng.choice(["", "", " ", "\t", " \n "])
    text = space + sign + prefix + with_apostrophes(rng, digits) + rng.choice(SUFFIXES)
    result = (-value if sign == "-" else value) & MASK
    return text, result


def main():
    rng = random.Random(int(sys.argv[1]))
    for _ in range(int(sys.argv[2])):
        text, value = make(rng)
        print(text.encode("ascii").hex(), value)


main()
