#include "script/esnumbertext.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <charconv>
#include <string_view>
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

// A value with a fraction in the language's decimal form: the shortest
// digits that read back as the same double, placed by the decimal exponent
// n (value = 0.d1d2...dk * 10^n): "123.45" for 0 < n <= 21, "0.000123" for
// -6 < n <= 0, else "1.5e-7" (the exponent without leading zeros).
QString shortestDecimalText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, size_t(result.ptr - buffer));  // "d.ddde-xx"
    const size_t exponentAt = text.find('e');
    QString digits;
    for (char c : text.substr(0, exponentAt))
        if (c != '.')
            digits.append(QLatin1Char(c));
    int exponent = 0;
    std::string_view exponentText = text.substr(exponentAt + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    const int k = int(digits.size());
    const int n = exponent + 1;
    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (k <= n && n <= 21)
        out += digits + QString(n - k, QLatin1Char('0'));
    else if (0 < n && n <= 21)
        out += digits.left(n) + QLatin1Char('.') + digits.mid(n);
    else if (-6 < n && n <= 0)
        out += QStringLiteral("0.") + QString(-n, QLatin1Char('0')) + digits;
    else {
        out += digits.left(1);
        if (k > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('e') + QLatin1Char(n - 1 < 0 ? '-' : '+') + QString::number(std::abs(n - 1));
    }
    return out;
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
        return shortestDecimalText(value);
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
