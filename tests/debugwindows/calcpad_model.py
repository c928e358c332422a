#!/usr/bin/env python3
"""A reference model of the calculator pad's engine, written from its rules
alone: reverse Polish words over 64-bit cells, integer work unsigned and
wrapping, floating work on doubles (width 64) or single-precision floats
(width 32, in the low half of the cell).

Reads one line of words per input line and prints, for each, a line
"<message>\t<mode> <width>\t<cells, the top first, blank-separated>", the
message empty when the line ran. Floating functions are the C library's
own (through ctypes), so both sides compute with the same libm.
"""

import ctypes
import math
import struct
import sys

MASK = (1 << 64) - 1
LIBM = ctypes.CDLL("libm.so.6")
FUNCTIONS = {}
for word, name in [("sin", "sin"), ("cos", "cos"), ("tan", "tan"), ("asin", "asin"), ("acos", "acos"),
                   ("atan", "atan"), ("sinh", "sinh"), ("cosh", "cosh"), ("tanh", "tanh"), ("exp", "exp"),
                   ("log", "log10"), ("ln", "log")]:
    function = getattr(LIBM, name)
    function.restype = ctypes.c_double
    function.argtypes = [ctypes.c_double]
    FUNCTIONS[word] = function


class Failure(Exception):
    pass


def narrow(value):
    """The single-precision float nearest to value, as C's cast gives it."""
    try:
        return struct.unpack("<f", struct.pack("<f", value))[0]
    except OverflowError:
        return math.copysign(math.inf, value)


def to_cell(value, width):
    if width == 64:
        return struct.unpack("<Q", struct.pack("<d", value))[0]
    return struct.unpack("<I", struct.pack("<f", narrow(value)))[0]


def from_cell(cell, width):
    if width == 64:
        return struct.unpack("<d", struct.pack("<Q", cell))[0]
    return struct.unpack("<f", struct.pack("<I", cell & 0xFFFFFFFF))[0]


def divide(x, y):
    if y != 0:
        return x / y
    if x == 0 or math.isnan(x):
        return math.inf * 0.0  # the processor's default NaN, as 0.0 / 0.0 gives it
    return math.copysign(math.inf, x) * math.copysign(1.0, y)


def integer(text, radix, message, word):
    digits = "0123456789abcdef"[:radix]
    if not text or any(c not in digits for c in text):
        raise Failure(message % word)
    value = int(text, radix)
    if value > MASK:
        raise Failure(message % word)
    return value


def floating(text, width, message, word):
    try:
        value = float(text)
    except ValueError:
        raise Failure(message % word)
    if width == 32 and not math.isinf(value) and (abs(value) > 3.4028234663852886e38 or (value != 0 and narrow(value) == 0)):
        raise Failure(message % word)
    return to_cell(value, width)


class Calculator:
    def __init__(self):
        self.width = 32
        self.mode = 16
        self.stack = []  # the top last
        self.tax_rate = 0.175

    def copy(self):
        other = Calculator()
        other.width, other.mode, other.stack, other.tax_rate = self.width, self.mode, list(self.stack), self.tax_rate
        return other

    def pop(self):
        if not self.stack:
            raise Failure("Not enough inputs")
        return self.stack.pop()

    def floating_width(self):
        return self.width in (32, 64)

    def radix(self):
        return 10 if self.mode == 1 else self.mode

    def cell_text(self, cell):
        if self.mode == 1 and self.floating_width():
            return "%.13g" % from_cell(cell, 64) if self.width == 64 else "%.7g" % from_cell(cell, 32)
        if self.radix() == 16:
            return "%x" % cell
        if self.radix() == 2:
            return format(cell, "b")
        return "%d" % cell

    def binary(self, op):
        if self.mode != 1:
            if op == "/" and self.stack and self.stack[-1] == 0:
                raise Failure("Division by zero")
            y = self.pop()
            x = self.pop()
            result = {"+": x + y, "-": x - y, "*": x * y, "/": x // y if y else 0}[op]
            self.stack.append(result & MASK)
            return
        if not self.floating_width():
            raise Failure("Bad mode")
        y = from_cell(self.pop(), self.width)
        x = from_cell(self.pop(), self.width)
        result = {"+": lambda: x + y, "-": lambda: x - y, "*": lambda: x * y, "/": lambda: divide(x, y)}[op]()
        self.stack.append(to_cell(result, self.width))

    def constant(self, value):
        if not self.floating_width():
            raise Failure("Bad width for floating constant")
        self.stack.append(to_cell(value, self.width))

    def number(self, word):
        if word.startswith("$") and len(word) >= 2:
            return integer(word[1:], 16, "Bad hex '%s'", word)
        if word.startswith("0x") and len(word) >= 3:
            return integer(word[2:], 16, "Bad hex '%s'", word)
        if word.startswith("%") and len(word) >= 2:
            return integer(word[1:], 2, "Bad binary '%s'", word)
        if word.startswith("#") and len(word) >= 2:
            return integer(word[1:], 10, "Bad decimal '%s'", word)
        if word[0].isdigit() and "." in word and self.floating_width():
            return floating(word, self.width, "Bad decimal '%s'", word)
        if self.mode == 1 and self.floating_width():
            return floating(word, self.width, "Bad command '%s'", word)
        return integer(word, self.radix(), "Bad command '%s'", word)

    def process(self, word):
        word = word.lower()
        if word in (":nodisp", ":disp", "cls"):
            return
        modes = {":flt": 1, ":hex": 16, ":dec": 10, ":bin": 2}
        if word in modes:
            self.mode = modes[word]
        elif word in (":64", ":32", ":16", ":8"):
            self.width = int(word[1:])
        elif word in ("ac", "new"):
            self.stack = []
        elif word == "drop":
            if self.stack:
                self.stack.pop()
        elif word in ("neg", "chs"):
            self.stack.append((-self.pop()) & MASK)
        elif word == "not":
            self.stack.append(~self.pop() & MASK)
        elif word in FUNCTIONS:
            if not self.floating_width():
                raise Failure("Bad width for floating operation")
            self.stack.append(to_cell(FUNCTIONS[word](from_cell(self.pop(), self.width)), self.width))
        elif word == "pi":
            self.constant(math.pi)
        elif word in ("+inf", "inf", "-inf"):
            self.constant(-math.inf if word == "-inf" else math.inf)
        elif word in ("dup", "enter"):
            x = self.pop()
            self.stack += [x, x]
        elif word in ("x", "swap"):
            y = self.pop()
            x = self.pop()
            self.stack += [y, x]
        elif word in ("+", "-", "*", "/"):
            self.binary(word)
        elif word == "mod":
            y = self.pop()
            x = self.pop()
            if y == 0:
                raise Failure("Division by zero")
            self.stack.append(x % y)
        elif word in ("and", "&", "or", "|", "xor", "^"):
            y = self.pop()
            x = self.pop()
            self.stack.append(x & y if word in ("and", "&") else x | y if word in ("or", "|") else x ^ y)
        elif word in ("^2", "^3"):
            x = self.pop()
            self.stack += [x, x]
            self.binary("*")
            if word == "^3":
                self.stack.append(x)
                self.binary("*")
        elif word in ("=tax", "tax", "+tax", "-tax"):
            if self.mode != 1 or not self.floating_width():
                raise Failure("Bad mode")
            if word == "=tax":
                self.tax_rate = from_cell(self.pop(), self.width)
                return
            self.stack.append(to_cell(self.tax_rate if word == "tax" else 1 + self.tax_rate, self.width))
            self.binary("/" if word == "-tax" else "*")
        else:
            self.stack.append(self.number(word))


def main():
    calculator = Calculator()
    for line in sys.stdin.read().split("\n"):
        before = calculator.copy()
        message = ""
        try:
            for word in [w for w in line.split(" ") if w]:
                calculator.process(word)
        except Failure as failure:
            message = str(failure)
            calculator = before
        cells = " ".join(calculator.cell_text(cell) for cell in reversed(calculator.stack))
        print("%s\t%d %d\t%s" % (message, calculator.mode, calculator.width, cells))


if __name__ == "__main__":
    main()
