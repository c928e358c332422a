/*
 * Reads integers from text by the rules of C's strtol and strtoul with a 64-bit long, then keeps
 * the low 32 bits. readC() does the shared parsing into sign, magnitude and an overflow flag; the
 * two public functions differ in how they apply the sign and the limits. Text without a number
 * gives 0, and whatever follows the digits is ignored.
 */
#include "projectexplorer/core/cinteger.h"

#include <limits>

namespace {

struct CReading
{
    bool negative = false;
    bool overflow = false; // the magnitude passed 64 bits
    quint64 magnitude = 0;
};

bool isCSpace(QChar c)
{
    return c == QLatin1Char(' ') || (c.unicode() >= 9 && c.unicode() <= 13);
}

int digitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    // Larger than any base used here, so any other character ends the number.
    return 99;
}

CReading readC(const QString &text)
{
    CReading reading;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size && isCSpace(text.at(at)))
        ++at;
    if (at < size && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-'))) {
        reading.negative = text.at(at) == QLatin1Char('-');
        ++at;
    }
    int base = 10;
    if (at < size && text.at(at) == QLatin1Char('0')) {
        // "0x" counts as a prefix only when a hexadecimal digit follows;
        // otherwise the "0" alone is the number.
        if (at + 2 < size && (text.at(at + 1) == QLatin1Char('x') || text.at(at + 1) == QLatin1Char('X'))
            && digitValue(text.at(at + 2)) < 16) {
            base = 16;
            at += 2;
        } else {
            // The leading 0 is read as an octal digit too: "010" gives 8, "09" stops at the 9 and
            // gives 0, and so does "0xg".
            base = 8;
        }
    }
    constexpr quint64 limit = std::numeric_limits<quint64>::max();
    for (; at < size; ++at) {
        const int digit = digitValue(text.at(at));
        if (digit >= base)
            break;
        // Tests before multiplying, so the 64-bit product cannot wrap. With base 10 and magnitude
        // 1844674407370955161, a further digit 5 just fits and a 6 sets overflow. The magnitude is
        // meaningless after that, so callers test the flag first.
        if (reading.magnitude > (limit - quint64(digit)) / quint64(base))
            reading.overflow = true;
        else
            reading.magnitude = reading.magnitude * quint64(base) + quint64(digit);
    }
    return reading;
}

} // namespace

qint32 readCSignedInteger(const QString &text)
{
    const CReading reading = readC(text);
    constexpr quint64 longMax = quint64(std::numeric_limits<qint64>::max());
    qint64 value;
    // The value is limited to 64 bits first and cut to 32 afterwards: "4294967297" gives 1, while
    // "9223372036854775808" is limited to the largest 64-bit value, whose low half is -1. The
    // negative side allows a magnitude one larger.
    if (reading.negative)
        value = reading.overflow || reading.magnitude > longMax + 1 ? std::numeric_limits<qint64>::min()
                                                                    : qint64(0 - reading.magnitude);
    else
        value = reading.overflow || reading.magnitude > longMax ? std::numeric_limits<qint64>::max()
                                                                : qint64(reading.magnitude);
    return qint32(quint32(quint64(value)));
}

quint32 readCUnsignedInteger(const QString &text)
{
    const CReading reading = readC(text);
    if (reading.overflow)
        return quint32(std::numeric_limits<quint64>::max());
    // A minus sign wraps around instead of failing: "-1" gives 4294967295. Overflow gives that
    // same value with either sign.
    const quint64 value = reading.negative ? 0 - reading.magnitude : reading.magnitude;
    return quint32(value);
}
