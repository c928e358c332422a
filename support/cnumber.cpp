/*
 * Parses a whole text as an unsigned C number with one template behind three overloads, which
 * differ in the type of the text and in the largest value they accept. The caller's value is
 * written only on success.
 */
#include "support/cnumber.h"

#include "support/hextext.h"

#include <type_traits>

namespace {

// Over the code units of a QStringView or the bytes of a QByteArrayView.
template <typename Text>
bool parseCNumberUpTo(Text text, quint64 maximum, quint64 &value)
{
    const auto unit = [&text](qsizetype i) -> unsigned {
        if constexpr (std::is_same_v<Text, QStringView>)
            return text[i].unicode();
        else
            return static_cast<unsigned char>(text[i]);
    };
    if (text.isEmpty())
        return false;
    int base = 10;
    qsizetype position = 0;
    // "0x" alone is too short for this branch and falls to octal, where the 'x' is refused. A lone
    // "0" stays decimal and gives 0.
    if (text.size() > 2 && unit(0) == '0' && (unit(1) == 'x' || unit(1) == 'X')) {
        base = 16;
        position = 2;
    } else if (text.size() > 1 && unit(0) == '0') {
        base = 8;
        position = 1;
    }
    quint64 result = 0;
    for (; position < text.size(); ++position) {
        const auto c = unit(position);
        int digit = 0;
        // The bound of 0x7F comes before the narrowing to char, which would otherwise turn U+0130
        // into '0'. The comparison with the base refuses "08" and "1a".
        if (c > 0x7F || !hexDigitValue(char(c), &digit) || digit >= base)
            return false;
        // Checked before multiplying, so that a 64-bit result cannot wrap.
        if (result > (maximum - quint64(digit)) / quint64(base))
            return false;
        result = result * quint64(base) + quint64(digit);
    }
    value = result;
    return true;
}

} // namespace

bool parseCNumber(const QString &text, quint32 &value)
{
    quint64 result = 0;
    if (!parseCNumberUpTo(QStringView(text), 0xFFFFFFFFull, result))
        return false;
    value = quint32(result);
    return true;
}

bool parseCNumber(QByteArrayView text, quint32 &value)
{
    quint64 result = 0;
    if (!parseCNumberUpTo(text, 0xFFFFFFFFull, result))
        return false;
    value = quint32(result);
    return true;
}

bool parseCNumber(const QString &text, quint64 &value)
{
    return parseCNumberUpTo(QStringView(text), ~quint64{0}, value);
}
