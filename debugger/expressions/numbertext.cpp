#include "debugger/expressions/numbertext.h"

#include "debugger/expressions/clocalescope.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// White space as the C locale has it.
bool isCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The digit rule of C-style literals: no character is refused.
quint64 digitOf(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    return quint64(u) - 55;  // wraps for codes below 55, as the 64-bit arithmetic does
}

bool isSuffixLetter(char c)
{
    return c == 'L' || c == 'U' || c == 'l' || c == 'u';
}

// The magnitude in 64-bit wrapping arithmetic; `negative` tells the sign.
quint64 scanMagnitude(std::string_view text, bool &negative)
{
    std::size_t at = 0;
    const std::size_t end = std::min(text.size(), text.find('\0'));
    auto peek = [&](std::size_t offset) { return at + offset < end ? text[at + offset] : '\0'; };
    while (isCSpace(peek(0)))
        ++at;
    negative = peek(0) == '-';
    if (peek(0) == '-' || peek(0) == '+')
        ++at;
    quint64 radix = 10;
    if (peek(0) == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
        radix = 16;
        at += 2;
    } else if (peek(0) == '0' && peek(1) == 'b') {
        radix = 2;
        at += 2;
    } else if (peek(0) == '0') {
        radix = 8;
        ++at;
    }
    quint64 value = 0;
    for (; at < end && !isSuffixLetter(text[at]); ++at) {
        if (text[at] != '\'')
            value = value * radix + digitOf(text[at]);
    }
    return value;
}

// The value of a digit of the radix, or none.
std::optional<quint64> digitInRadix(char c, quint64 radix)
{
    quint64 digit = radix;
    if (c >= '0' && c <= '9')
        digit = quint64(c - '0');
    else if (c >= 'a' && c <= 'z')
        digit = quint64(c - 'a' + 10);
    else if (c >= 'A' && c <= 'Z')
        digit = quint64(c - 'A' + 10);
    return digit < radix ? std::optional<quint64>(digit) : std::nullopt;
}

// Whether the text is a C integer suffix: u or U at most once, l, L, ll or
// LL at most once, in either order.
bool isIntegerSuffix(std::string_view suffix)
{
    bool unsignedSeen = false;
    bool longSeen = false;
    for (std::size_t at = 0; at < suffix.size();) {
        const char c = suffix[at];
        if ((c == 'u' || c == 'U') && !unsignedSeen) {
            unsignedSeen = true;
            ++at;
        } else if ((c == 'l' || c == 'L') && !longSeen) {
            longSeen = true;
            at += at + 1 < suffix.size() && suffix[at + 1] == c ? 2 : 1;
        } else {
            return false;
        }
    }
    return true;
}

// The text without the C white space around it, up to a zero byte.
std::string_view trimmedText(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && isCSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isCSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr int maximumPadding = 64;

QString digitsOf(quint64 value, int radix, int minimumDigits, int groupSize)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    if (radix < 2 || radix > 36)
        return QString();
    const int wanted = std::min(minimumDigits, maximumPadding);
    // Written from the right: 64 binary digits, as many separators and zeros.
    char buffer[2 * (64 + maximumPadding)];
    int at = int(sizeof buffer);
    int written = 0;
    auto put = [&](char c) {
        if (groupSize > 0 && written > 0 && written % groupSize == 0)
            buffer[--at] = '\'';
        buffer[--at] = c;
        ++written;
    };
    do {
        put(digits[value % quint64(radix)]);
        value /= quint64(radix);
    } while (value != 0);
    while (written < wanted)
        put('0');
    return QString::fromLatin1(buffer + at, qsizetype(sizeof buffer) - at);
}

// Accepts "%" flags width precision ['l'] conversion, with the limits the
// header gives; advances `at` past it.
bool readFloatConversion(const QByteArray &format, qsizetype &at)
{
    auto current = [&]() { return at < format.size() ? format.at(at) : '\0'; };
    auto readDigits = [&]() {
        int count = 0;
        while (current() >= '0' && current() <= '9') {
            ++at;
            ++count;
        }
        return count <= 3;
    };
    ++at;  // the '%'
    while (current() != '\0' && std::strchr("-+ #0", current()))
        ++at;
    if (!readDigits())
        return false;
    if (current() == '.') {
        ++at;
        if (!readDigits())
            return false;
    }
    if (current() == 'l')
        ++at;
    if (current() == '\0' || !std::strchr("eEfFgGaA", current()))
        return false;
    ++at;
    return true;
}

bool isSafeFloatFormat(const QByteArray &format)
{
    int conversions = 0;
    for (qsizetype at = 0; at < format.size();) {
        if (format.at(at) == '\0')
            return false;
        if (format.at(at) != '%') {
            ++at;
        } else if (at + 1 < format.size() && format.at(at + 1) == '%') {
            at += 2;
        } else if (readFloatConversion(format, at)) {
            ++conversions;
        } else {
            return false;
        }
    }
    return conversions == 1;
}

} // namespace

qint64 parseSignedInteger(std::string_view text)
{
    return qint64(parseUnsignedInteger(text));
}

quint64 parseUnsignedInteger(std::string_view text)
{
    bool negative = false;
    const quint64 magnitude = scanMagnitude(text, negative);
    return negative ? 0 - magnitude : magnitude;
}

std::optional<quint64> readIntegerLiteral(std::string_view text)
{
    text = trimmedText(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    quint64 radix = 10;
    bool digitSeen = false;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X' || text[1] == 'b')) {
        radix = text[1] == 'b' ? 2 : 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text[0] == '0') {
        // The zero is a digit of its own: "0" and "0u" are octal zero.
        radix = 8;
        digitSeen = true;
        text.remove_prefix(1);
    }
    quint64 value = 0;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        if (text[at] == '\'') {
            if (!digitSeen || at + 1 >= text.size() || !digitInRadix(text[at + 1], radix))
                return std::nullopt;
            continue;
        }
        const std::optional<quint64> digit = digitInRadix(text[at], radix);
        if (!digit)
            break;
        if (value > (~quint64(0) - *digit) / radix)
            return std::nullopt;
        value = value * radix + *digit;
        digitSeen = true;
    }
    if (!digitSeen || !isIntegerSuffix(text.substr(at)))
        return std::nullopt;
    return negative ? 0 - value : value;
}

double parseDouble(std::string_view text)
{
    const std::string terminated(text.substr(0, text.find('\0')));
    const CLocaleScope cLocale;
    return std::strtod(terminated.c_str(), nullptr);
}

std::optional<double> readDouble(std::string_view text)
{
    const std::string terminated(trimmedText(text));
    if (terminated.empty())
        return std::nullopt;
    const CLocaleScope cLocale;
    char *end = nullptr;
    const double value = std::strtod(terminated.c_str(), &end);
    if (end != terminated.c_str() + terminated.size())
        return std::nullopt;
    return value;
}

QString formatSignedInteger(qint64 value, int radix, int minimumDigits, int groupSize)
{
    if (value >= 0)
        return formatUnsignedInteger(quint64(value), radix, minimumDigits, groupSize);
    const QString digits = digitsOf(0 - quint64(value), radix, minimumDigits, groupSize);
    return digits.isEmpty() ? digits : QLatin1Char('-') + digits;
}

QString formatUnsignedInteger(quint64 value, int radix, int minimumDigits, int groupSize)
{
    return digitsOf(value, radix, minimumDigits, groupSize);
}

bool isFloatFormat(const QString &format)
{
    return isSafeFloatFormat(format.toUtf8());
}

QString formatDouble(const QString &format, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    QByteArray checked = format.toUtf8();
    if (!isSafeFloatFormat(checked))
        checked = QByteArrayLiteral("%g");
    const CLocaleScope cLocale;
    // Width and precision are at most 999, so the length is bounded; it is
    // measured first and the text written into exactly that room.
    const int length = std::snprintf(nullptr, 0, checked.constData(), value);
    if (length <= 0)
        return QString();
    std::vector<char> text(std::size_t(length) + 1);
    std::snprintf(text.data(), text.size(), checked.constData(), value);
    return QString::fromUtf8(text.data(), length);
}
