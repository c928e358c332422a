#!/usr/bin/env python3
"""Random integer expressions and their values under the expression
language's rules: every literal a signed 64-bit value, arithmetic in 64-bit
two's complement, division truncating toward zero, shift counts taken modulo
64, right shifts arithmetic. Prints "value text" per line.

Usage: integer_expressions.py SEED COUNT"""

import random
import sys

MASK = (1 << 64) - 1
INT64_MIN = -(1 << 63)
INT64_MAX = (1 << 63) - 1


def wrap(value):
    value &= MASK
    return value - (1 << 64) if value >> 63 else value


def truncating_quotient(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def apply(op, a, b):
    if op == '*':
        return wrap(a * b)
    if op == '/':
        return wrap(truncating_quotient(a, b))
    if op == '%':
        return wrap(a - b * truncating_quotient(a, b))
    if op == '+':
        return wrap(a + b)
    if op == '-':
        return wrap(a - b)
    if op == '<<':
        return wrap(a << (b & 63))
    if op == '>>':
        return a >> (b & 63)
    if op == '&':
        return wrap(a & b)
    if op == '^':
        return wrap(a ^ b)
    if op == '|':
        return wrap(a | b)
    raise ValueError(op)


# Binding strength of the binary operators, as in C.
LEVEL = {'*': 9, '/': 9, '%': 9, '+': 8, '-': 8, '<<': 7, '>>': 7, '&': 4, '^': 3, '|': 2}
SUFFIXES = ['', '', '', 'u', 'U', 'L', 'l', 'UL', 'LL', 'ull']


def magnitude(rng):
    """Small numbers, numbers near the edges of the 32- and 64-bit ranges."""
    choice = rng.random()
    if choice < 0.4:
        return rng.randint(0, 40)
    if choice < 0.6:
        return rng.choice([0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x100000000]) + rng.randint(-2, 2)
    if choice < 0.8:
        return INT64_MAX - rng.randint(0, 3)
    return rng.randint(0, INT64_MAX)


def literal(rng):
    """(text, value) of a decimal, hexadecimal, binary or octal literal."""
    kind = rng.randint(0, 3)
    if kind == 0:
        value = magnitude(rng)
        return str(value) + rng.choice(SUFFIXES), value
    if kind == 1:
        # Hexadecimal literals may use all 64 bits: those above the signed
        # range wrap to negative values.
        value = rng.choice([magnitude(rng), rng.randint(0, MASK), MASK - rng.randint(0, 3)])
        digits = format(value, 'x' if rng.random() < 0.5 else 'X')
        return rng.choice(['0x', '0X']) + digits + rng.choice(SUFFIXES), wrap(value)
    if kind == 2:
        value = rng.choice([rng.randint(0, 64), rng.randint(0, MASK)])
        return '0b' + format(value, 'b'), wrap(value)
    value = magnitude(rng)
    return '0' + format(value, 'o'), value


def expression(rng, depth):
    """(text, value, level): level 10 for operands that need no parentheses."""
    if depth == 0 or rng.random() < 0.25:
        text, value = literal(rng)
        return text, value, 10
    choice = rng.random()
    if choice < 0.15:
        text, value, level = expression(rng, depth - 1)
        if level < 10 or text.startswith('-') or text.startswith('~'):
            text = '(' + text + ')'
        op = rng.choice(['-', '~'])
        return op + text, wrap(-value) if op == '-' else wrap(~value), 10
    if choice < 0.2:
        text, value, _ = expression(rng, depth - 1)
        return '(' + text + ')', value, 10
    op = rng.choice(list(LEVEL))
    left_text, left, left_level = expression(rng, depth - 1)
    right_text, right, right_level = expression(rng, depth - 1)
    if op in ('/', '%') and right == 0:
        op = '+'
    level = LEVEL[op]
    if left_level < level:
        left_text = '(' + left_text + ')'
    if right_level <= level:
        right_text = '(' + right_text + ')'
    return left_text + ' ' + op + ' ' + right_text, apply(op, left, right), level


def main():
    seed, count = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    for _ in range(count):
        text, value, _ = expression(rng, rng.randint(1, 6))
        print(value, text)


if __name__ == '__main__':
    main()
