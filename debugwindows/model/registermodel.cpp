/*
 * Turns register contents into display text and typed text back into register contents, and moves
 * bit fields in and out of a 64-bit value. Values travel as raw 64-bit patterns; the format code
 * decides how they are shown and, together with the floating flag, how an entry is parsed.
 * Extracting and inserting a field share one range check, which must pass before any shift is
 * done. The other functions build labels, order chooser entries and compose watch expressions. No
 * function keeps state between calls.
 */
#include "debugwindows/model/registermodel.h"

#include "debugger/expressions/debugvalue.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace registermodel {

namespace {

// Digits per group: threes for octal and the decimal formats 10 and 11, fours for binary and
// hexadecimal, 0 for no grouping.
int groupOf(int format, bool separators)
{
    if (!separators)
        return 0;
    if (format == 8 || format == 10 || format == 11)
        return 3;
    if (format == 2 || format == 16)
        return 4;
    return 0;
}

// Formats 1 and 11 are not radices: both are passed on as radix 10 and differ in the flag they
// set. The other codes serve as the radix themselves.
QString formatted(const DebugValue &value, int format, int group)
{
    if (format == 11)
        return value.toString(10, true, false, QString(), group);
    return value.toString(format == 1 ? 10 : format, false, format == 1, QString(), group);
}

// Shifting a 64-bit value by 64 is undefined in C++, hence the separate answer for full width.
// lowBits(3) is 7.
quint64 lowBits(int width)
{
    return width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
}

int digitOf(QChar c, int radix)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'z')
        d = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'Z')
        d = c.unicode() - u'A' + 10;
    // Letters beyond the radix give -1, which is how the L or U of a hexadecimal literal ends its
    // digits.
    return d >= 0 && d < radix ? d : -1;
}

bool isSuffix(QChar c)
{
    return c == u'L' || c == u'l' || c == u'U' || c == u'u';
}

} // namespace

QString valueText(quint64 value, int size, bool floating, int format, bool separators)
{
    DebugValue shown(value, size);
    if (format == 10)
        shown.setKind(floating ? DebugValue::Floating : DebugValue::Signed);
    return formatted(shown, format, groupOf(format, separators));
}

QString bitFieldValueText(quint64 value, int width, int format)
{
    const DebugValue shown(value, 0, width);
    return formatted(shown, format, 0);
}

// Accepts blanks, a sign, a 0x, 0b or 0 prefix, digits with ' between them, then L and U suffixes
// and blanks. Anything left over rejects the whole text: "08" fails because 8 is no octal digit.
std::optional<quint64> parseIntegerLiteral(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int radix = 10;
    // Stays true for 0x and 0b, so a bare prefix is refused.
    bool needDigit = true;
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        radix = 16;
        i += 2;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'b' || text[i + 1] == u'B')) {
        radix = 2;
        i += 2;
    } else if (i < n && text[i] == u'0') {
        radix = 8;
        ++i;
        needDigit = false;  // "0" alone is a number
    }
    quint64 value = 0;
    bool sawDigit = false;
    bool lastWasSeparator = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\'') {
            if (!sawDigit && needDigit)
                return std::nullopt;
            lastWasSeparator = true;
            continue;
        }
        const int d = digitOf(c, radix);
        if (d < 0)
            break;
        // A value past 64 bits would wrap to a made-up one.
        if (value > (~quint64(0) - quint64(d)) / quint64(radix))
            return std::nullopt;
        // Cannot wrap after the test above: 18446744073709551615 passes, as 1844674407370955161
        // equals the limit for a last digit of 5, while a last digit of 6 lowers the limit by one
        // and is refused.
        value = value * quint64(radix) + quint64(d);
        sawDigit = true;
        lastWasSeparator = false;
    }
    // A separator must be followed by a digit, so "1'" is no number.
    if ((needDigit && !sawDigit) || lastWasSeparator)
        return std::nullopt;
    while (i < n && isSuffix(text[i]))
        ++i;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i != n)
        return std::nullopt;
    // A negative value must fit a signed 64-bit one.
    if (negative && value > (quint64(1) << 63))
        return std::nullopt;
    // Negation modulo 2^64 gives the two's complement pattern, so -1 becomes all ones.
    return negative ? quint64(0) - value : value;
}

std::optional<quint64> parseRegisterEntry(const QString &text, int size, bool floating, int format)
{
    // The size matters only for floating entries; integers come back as the full 64-bit pattern.
    if (!(format == 10 && floating))
        return parseIntegerLiteral(text);
    const QByteArray ascii = text.trimmed().toLatin1();
    // strtod reads nothing from an empty text and leaves `end` at the terminator, so without this
    // test it would count as 0.
    if (ascii.isEmpty())
        return std::nullopt;
    char *end = nullptr;
    const double number = std::strtod(ascii.constData(), &end);
    if (!end || *end != '\0')
        return std::nullopt;
    // Four-byte registers take the single-precision pattern in the low 32 bits: 1.0 gives
    // 0x3F800000, against 0x3FF0000000000000 for a double.
    if (size == 4)
        return quint64(std::bit_cast<quint32>(float(number)));
    return std::bit_cast<quint64>(number);
}

bool bitRangeFits(int offset, int width)
{
    return offset >= 0 && width >= 1 && width <= 64 && offset + width <= 64;
}

bool bitFieldFits(int offset, int width, int secondOffset, int secondWidth)
{
    if (!bitRangeFits(offset, width))
        return false;
    // A second width of 0 means the field is in one piece, and the second offset is then ignored.
    if (secondWidth == 0)
        return true;
    // The limit on the sum keeps `width` at 63 or less when there is a second part, so shifting by
    // it stays defined.
    return bitRangeFits(secondOffset, secondWidth) && width + secondWidth <= 64;
}

// The second part supplies the upper bits of the field. With value 0x12, offset 4, width 4 and a
// second part at offset 0 of width 4, the parts are 1 and 2, giving 0x21. A range that does not
// fit gives 0, which looks the same as a field holding 0.
quint64 extractBitField(quint64 value, int offset, int width, int secondOffset, int secondWidth)
{
    if (!bitFieldFits(offset, width, secondOffset, secondWidth))
        return 0;
    quint64 field = (value >> offset) & lowBits(width);
    if (secondWidth != 0)
        field |= ((value >> secondOffset) & lowBits(secondWidth)) << width;
    return field & 0xFFFFFFFFu;
}

std::optional<quint64> insertBitField(quint64 value, int offset, int width, quint64 field, int secondOffset,
                                      int secondWidth)
{
    if (!bitFieldFits(offset, width, secondOffset, secondWidth))
        return std::nullopt;
    // Masking drops field bits beyond the width, so neighbouring bits keep their values. Inserting
    // 0x21 into 0 with the ranges of the extraction example sets 0x10, then 0x02, giving 0x12.
    const quint64 mask = lowBits(width) << offset;
    value = (value & ~mask) | ((field << offset) & mask);
    if (secondWidth != 0) {
        const quint64 second = lowBits(secondWidth) << secondOffset;
        value = (value & ~second) | (((field >> width) << secondOffset) & second);
    }
    return value;
}

QString bitRangeText(int offset, int width)
{
    return QStringLiteral("[%1:%2]").arg(offset + width - 1).arg(offset);
}

QString enumeratorText(const QString &name, qint64 value)
{
    // The value shows as unsigned 32-bit, so -1 reads 4294967295. The number is filled in before
    // the name is joined, so a "%1" within a name stays as it is.
    return name + QStringLiteral(" (%1)").arg(quint32(value));
}

QString accessText(int access)
{
    switch (access) {
    case 0: return QStringLiteral("Read/Write");
    case 1: return QStringLiteral("ReadOnly");
    case 2: return QStringLiteral("WriteOnly");
    case 3: return QStringLiteral("None");
    default: return QString();
    }
}

QString addressColumnText(quint64 address, bool cpuRegister, bool addressVisible)
{
    if (!cpuRegister && addressVisible)
        return QStringLiteral("0x") + QString::number(address, 16);
    // Ten blanks are as wide as "0x" with eight digits.
    return QString(10, u' ');
}

// Sorts negative keys first, counting away from zero, then zero keys by text, then positive keys
// ascending: -1, -2, 0, 1, 2. Entries with equal nonzero keys rank as equal whatever their texts.
bool chooserKeyLess(int key, const QString &text, int otherKey, const QString &otherText)
{
    // Upper-cased, not case-folded: "_" then sorts after the letters.
    if (key == 0 && otherKey == 0)
        return QString::compare(text.toUpper(), otherText.toUpper()) < 0;
    if (key == 0)
        return 0 < otherKey;
    if (key < 0)
        return otherKey < 0 ? key > otherKey : true;
    return key < otherKey;
}

bool isCPURegisterGroup(const QString &name)
{
    // CPU has to stand as a separate word in exact case, so "CPU0" does not match; a name starting
    // with "ABI, " counts too.
    return name == QLatin1String("CPU") || name.startsWith(QLatin1String("CPU "))
           || name.startsWith(QLatin1String("CPU, ")) || name.startsWith(QLatin1String("ABI, "))
           || name.contains(QLatin1String(" CPU ")) || name.endsWith(QLatin1String(" CPU"));
}

QString watchExpression(quint64 address, int size, int wordSize)
{
    const char *cast = nullptr;
    // The word size is compared first, so it wins over the fixed sizes: 4 bytes give unsigned when
    // the word is 4 bytes, but unsigned long when it is 2. A size without a cast, such as 3, gives
    // an empty text.
    if (size == wordSize)
        cast = "*(unsigned *)0x";
    else if (size == 4)
        cast = "*(unsigned long *)0x";
    else if (size == 2)
        cast = "*(unsigned short *)0x";
    else if (size == 1)
        cast = "*(unsigned char *)0x";
    else if (size == 8)
        cast = "*(unsigned long long *)0x";
    if (!cast)
        return QString();
    return QLatin1String(cast) + QString::number(address, 16);
}

QStringList pathParts(const QString &path)
{
    // Leading, trailing and doubled slashes add no empty parts: "/A//B/" gives A and B.
    return path.split(u'/', Qt::SkipEmptyParts);
}

} // namespace registermodel
