#include "script/esnumbertext.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

constexpr char NumberDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Digits of an integer below 2^64, least significant first.
void appendDigits(quint64 magnitude, int radix, QString *reversed)
{
    do {
        reversed->append(QLatin1Char(NumberDigits[magnitude % quint64(radix)]));
        magnitude /= quint64(radix);
    } while (magnitude);
}

// Digits of an integral double of 2^63 or more, least significant first:
// the value is its 53-bit significand shifted left, held exactly in 32-bit
// limbs (at most 1024 bits) and divided down by the radix.
void appendLargeDigits(double magnitude, int radix, QString *reversed)
{
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    const auto significand = quint64(std::ldexp(fraction, 53));
    const int shift = exponent - 53;  // at least 11 for values of 2^63 and more
    std::vector<quint32> limbs(size_t(shift / 32 + 3), 0);
    const int limbShift = shift / 32;
    const int bitShift = shift % 32;
    const unsigned __int128 shifted = static_cast<unsigned __int128>(significand) << bitShift;
    for (int i = 0; i < 3; ++i)
        limbs[size_t(limbShift + i)] = quint32(shifted >> (32 * i));
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
    while (!limbs.empty()) {
        quint64 remainder = 0;
        for (size_t i = limbs.size(); i-- > 0;) {
            const quint64 current = (remainder << 32) | limbs[i];
            limbs[i] = quint32(current / quint64(radix));
            remainder = current % quint64(radix);
        }
        reversed->append(QLatin1Char(NumberDigits[remainder]));
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
    }
}

} // namespace

QString esNumberText(double value, int radix)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (value == 0)
        return QStringLiteral("0");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    double integral = 0;
    if (std::modf(value, &integral) != 0)
        return QString::number(value, 'g', 6);
    const double magnitude = std::fabs(value);
    QString reversed;
    if (magnitude < 9223372036854775808.0)
        appendDigits(quint64(magnitude), radix, &reversed);
    else
        appendLargeDigits(magnitude, radix, &reversed);
    if (value < 0)
        reversed.append(QLatin1Char('-'));
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}
