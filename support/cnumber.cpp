#include "support/cnumber.h"

#include "support/hextext.h"

namespace {

bool parseCNumberUpTo(const QString &text, quint64 maximum, quint64 &value)
{
    if (text.isEmpty())
        return false;
    int base = 10;
    qsizetype position = 0;
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        base = 16;
        position = 2;
    } else if (text.size() > 1 && text[0] == QLatin1Char('0')) {
        base = 8;
        position = 1;
    }
    quint64 result = 0;
    for (; position < text.size(); ++position) {
        const char16_t c = text[position].unicode();
        int digit = 0;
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
    if (!parseCNumberUpTo(text, 0xFFFFFFFFull, result))
        return false;
    value = quint32(result);
    return true;
}

bool parseCNumber(const QString &text, quint64 &value)
{
    return parseCNumberUpTo(text, ~quint64{0}, value);
}
