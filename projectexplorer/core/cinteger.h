#pragma once

#include <QString>

// Numbers in template attributes are read the way the C library's strtol
// and strtoul read them with base 0: leading white space, an optional sign,
// "0x"/"0X" hexadecimal, a leading "0" octal, otherwise decimal, up to the
// first character that is no digit of the base ("12abc" is 12, "08" is 0,
// no digits at all is 0). The C results have the width of a 64-bit long and
// saturate on overflow; the answers here are those results cut to 32 bits.
// QString::toInt refuses trailing text and so cannot stand in for these.

// strtol's result as a 32-bit signed number.
qint32 readCSignedInteger(const QString &text);
// strtoul's result as a 32-bit unsigned number ("-1" is 0xFFFFFFFF).
quint32 readCUnsignedInteger(const QString &text);
