#pragma once

#include <QString>

// The text of a number as the script engine writes it: "NaN", "0" for
// either zero, "Infinity", "-Infinity"; integral values in full in the radix
// (2 to 36, lower-case letters, a leading "-" for negatives), also those of
// 2^63 and more, whose every digit is exact; values with a fraction in
// decimal, whatever the radix, with the fewest digits that read back as the
// same double ("0.30000000000000004" for 0.1 + 0.2, "1e-7", "123456789.5").
QString esNumberText(double value, int radix = 10);
