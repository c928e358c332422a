#pragma once

#include <QString>

#include <optional>
#include <string_view>

// Numbers as the debugger reads and shows them: C-style integer literals,
// digit strings in any radix with zero padding and digit grouping, and
// floating values with the special values spelled out. Every function reads
// and writes with the C conventions, whatever locale the program has set
// (the IDE sets one, and a decimal-comma locale must not turn "1.5" into 1).
// The results are returned by value, so the functions may be called from any
// thread.

// A C-style integer: leading white space, an optional sign, a radix prefix
// ("0x"/"0X" hexadecimal, "0b" binary, any other leading "0" octal, else
// decimal), then digits up to the end of the text, a zero byte or one of the
// suffix letters L, U, l, u. Apostrophes separate digits and are skipped.
// Characters are not checked: '0'-'9' count 0-9, 'a'-'z' and 'A'-'Z' count
// 10-35 (any other character counts its code minus 55) and the value wraps in
// 64 bits, so malformed text gives a number rather than an error.
qint64 parseSignedInteger(std::string_view text);
quint64 parseUnsignedInteger(std::string_view text);

// The same literal read strictly, for a value a user typed: none unless the
// whole text (white space around it aside) is one C integer literal, the
// sign, the prefix, at least one digit of the radix (a lone "0" is octal
// zero), apostrophes only between two digits, C's suffixes (U once, L or
// LL, in either order) only at the end, and a magnitude that fits in 64
// bits. A "-" negates it in 64 bits, as the lenient form does.
std::optional<quint64> readIntegerLiteral(std::string_view text);

// strtod of the C locale on the text (up to its end or a zero byte); what does
// not read as a number gives 0.
double parseDouble(std::string_view text);
// strtod of the C locale read strictly: none unless it takes the whole text
// (white space around it aside) and at least one character.
std::optional<double> readDouble(std::string_view text);

// The digits of the value in `radix` (2 to 36, lower-case letters), at least
// one. Zeros pad it on the left to `minimumDigits` (at most 64 are added: no
// 64-bit number needs more); with `groupSize` above 0 an apostrophe stands
// between every group of that many digits counted from the right, padding
// included, never at the left end. The signed form puts "-" before the digits
// of a negative value. A radix outside 2 to 36 gives an empty text.
QString formatSignedInteger(qint64 value, int radix, int minimumDigits, int groupSize);
QString formatUnsignedInteger(quint64 value, int radix, int minimumDigits, int groupSize);

// "NaN", "Inf" or "-Inf" for the special values; any other value is printed
// with the printf format `format`. The format must be literal text with
// exactly one floating conversion: '%', flags from "-+ #0", a width and a
// precision of at most three digits each, an optional 'l' and one of
// e E f F g G a A ("%%" is a literal percent sign). Any other format (an
// empty one, "%s", "%n", two conversions, ...) is replaced by "%g", so that a
// format typed by the user can never read or write memory.
QString formatDouble(const QString &format, double value);

// Whether formatDouble uses `format` as it stands rather than "%g".
bool isFloatFormat(const QString &format);
