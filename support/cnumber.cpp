#include "support/cnumber.h"

#include "support/hextext.h"

bool parseCNumber(const QString &text, quint32 &value)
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
        result = result * quint64(base) + quint64(digit);
        if (result > 0xFFFFFFFFull)
            return false;
    }
    value = quint32(result);
    return true;
}
