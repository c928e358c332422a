// The display side of DebugValue: display texts, C type names, the text of
// values made from target bytes, and tab expansion.

#include "debugger/expressions/debugvalue.h"

#include "debugger/expressions/markertype.h"
#include "debugger/expressions/numbertext.h"
#include "settings/macros/studioutilities.h"

#include <bit>

namespace {

// Printable as the C locale judges it: bytes 0x80 and above never are, so
// they are escaped whatever locale the program runs in.
bool isCPrintable(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E;
}

QString characterText(quint64 bits)
{
    const quint16 c = quint16(bits);
    if (c >= 0x20 && c <= 0x7E)
        return QString(QChar(char16_t(c)));
    return QLatin1String("\\u") + formatUnsignedInteger(c, 16, 4, 0);
}

// Digits always shown for a number of `size` bytes (or `bitWidth` bits).
int minimumDigits(int radix, int size, int bitWidth)
{
    switch (radix) {
    case 16:
        // A bit width is rounded up to whole hexadecimal digits: 5 bits need (5 + 3) / 4 = 2.
        // Without a bit width, each byte takes two digits.
        return bitWidth != 0 ? (bitWidth + 3) / 4 : 2 * size;
    case 2:
        return bitWidth != 0 ? bitWidth : 8 * size;
    case 8:
        // An octal digit holds three bits, so 8, 16, 32 and 64 bits need 3, 6, 11 and 22 digits,
        // rounded up. The bit width plays no part here.
        switch (size) {
        case 1: return 3;
        case 2: return 6;
        case 4: return 11;
        case 8: return 22;
        default: return 0;
        }
    default:
        return 0;
    }
}

QLatin1String radixPrefix(int radix)
{
    switch (radix) {
    case 16: return QLatin1String("0x");
    case 8: return QLatin1String("0");
    case 2: return QLatin1String("0b");
    default: return QLatin1String("");
    }
}

// Copies bytes up to `length` or the first zero byte, whichever comes first. A null pointer gives
// an empty text, still inside quotes if those were asked for.
QString escapedText(const char *bytes, int length, bool escape, bool quote)
{
    static const char controlEscapes[] = "abtnvfr";  // bytes 7 to 13
    QString text;
    if (quote)
        text += QLatin1Char('"');
    for (int i = 0; bytes && i < length && bytes[i] != '\0'; ++i) {
        // Plain char may be signed; without the conversion, bytes from 0x80 up could turn negative
        // and fail the range tests and the character conversion below.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (!escape || isCPrintable(c)) {
            text += QChar(char16_t(c));
        } else if (c >= 7 && c <= 13) {
            text += QLatin1Char('\\');
            // Byte 10 picks index 3, the "n" of the table. The table's order must follow the byte
            // values.
            text += QLatin1Char(controlEscapes[c - 7]);
        } else {
            // Three digits are written every time, so a digit that follows in the text cannot be
            // read as part of the escape: byte 27 becomes "\033".
            text += QLatin1Char('\\') + formatUnsignedInteger(c, 8, 3, 0);
        }
    }
    if (quote)
        text += QLatin1Char('"');
    return text;
}

} // namespace

// The size kept is the length passed in, not the length of the escaped text, which can be longer
// or shorter.
DebugValue::DebugValue(const char *bytes, int length, bool escape, bool quote)
    : m_kind(String), m_size(length), m_text(escapedText(bytes, length, escape, quote))
{
}

QString DebugValue::toString(int radix, bool asUnsigned, bool asCharacter, const QString &floatFormat,
                             int groupSize) const
{
    // Booleans, strings and markers ignore the radix and the flags; the numeric kinds go on to the
    // steps below, and other kinds give an empty text.
    switch (m_kind) {
    case Boolean:
        return boolValue() ? QStringLiteral("true") : QStringLiteral("false");
    case String:
        return m_text;
    case Marker:
        return marker() ? marker()->toString(0) : QString();
    case Signed:
    case Unsigned:
    case Floating:
        break;
    default:
        return QString();
    }
    // The character form comes first and so overrides the radix, even for a floating value, whose
    // low payload bits are then shown.
    if (asCharacter)
        return characterText(m_payload);
    if (m_kind == Signed && radix == 10 && !asUnsigned)
        return formatSignedInteger(toSigned(), 10, 0, groupSize);
    // The payload is read as a double whatever m_size says, so a four-byte value needs no separate
    // path.
    if (m_kind == Floating && radix == 10)
        return formatDouble(floatFormat.isEmpty() ? QStringLiteral("%g") : floatFormat,
                            std::bit_cast<double>(m_payload));
    // In other radixes a floating value is shown by its bits, not its number. Integers arrive here
    // for those radixes, and in decimal when Unsigned or when asked for as unsigned.
    const quint64 shown = m_kind == Floating ? rawBits() : zeroExtended();
    const int digits = minimumDigits(radix, m_size, m_kind == Floating ? 0 : m_bitWidth);
    // The prefix is added outside the padded digits: a four-byte 1 in radix 16 reads "0x00000001".
    return radixPrefix(radix) + formatUnsignedInteger(shown, radix, digits, groupSize);
}

QString DebugValue::typeName(bool byteForChar) const
{
    // The name comes from kind and size alone, so a bit field is named like a full integer of its
    // size. `byteForChar` affects only the signed one-byte case.
    switch (m_kind) {
    case Boolean:
        return QStringLiteral("boolean");
    case Signed:
        switch (m_size) {
        case 1: return byteForChar ? QStringLiteral("byte") : QStringLiteral("char");
        case 2: return QStringLiteral("short");
        case 4: return QStringLiteral("int");
        case 8: return QStringLiteral("long long");
        default: return QStringLiteral("unknown");
        }
    case Unsigned:
        switch (m_size) {
        case 1: return QStringLiteral("unsigned char");
        case 2: return QStringLiteral("unsigned short");
        case 4: return QStringLiteral("unsigned int");
        case 8: return QStringLiteral("unsigned long long");
        default: return QStringLiteral("unknown");
        }
    case String:
        return QStringLiteral("string");
    case Marker:
        return QStringLiteral("marker");
    case Floating:
        return m_size == 4 ? QStringLiteral("float") : QStringLiteral("double");
    default:
        return QStringLiteral("unknown");
    }
}

std::string expandTabs(const std::string &text)
{
    // Bytes pass through Latin-1 unchanged, so the one tab expander serves.
    const QString expanded = expandTabs(QString::fromLatin1(text.data(), qsizetype(text.size())), 8);
    return expanded.toLatin1().toStdString();
}
