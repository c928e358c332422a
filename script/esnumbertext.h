#pragma once

#include <QString>

// The text of a number as the script engine writes it: "NaN", "0" for
// either zero, "Infinity", "-Infinity"; integral values in full in the radix
// (2 to 36, lower-case letters, a leading "-" for negatives), also those of
// 2^63 and more, whose every digit is exact; other values with six
// significant digits in decimal, whatever the radix.
QString esNumberText(double value, int radix = 10);
