#include "forth/forthnumber.h"

#include "forth/forthexception.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

bool isFloatingForm(const QString &word)
{
    bool exponent = false;
    for (const QChar c : word) {
        if (c == u'E' || c == u'e')
            exponent = true;
        else if (!(c.isDigit() && c.unicode() < 128) && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return exponent;
}

// strtod in the C locale: the longest valid prefix, 0.0 when there is none.
// The process locale (a decimal comma, say) must not change a literal.
double cLocaleStrtod(const QByteArray &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.constData(), nullptr, cLocale);
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'Z')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    return 99;
}

} // namespace

ForthCell forthNumber(const QString &word)
{
    if (isFloatingForm(word)) {
        QByteArray text = word.toLatin1();
        if (text.endsWith('E') || text.endsWith('e'))
            text.append('0');
        return ForthCell(cLocaleStrtod(text));
    }
    qsizetype at = 0;
    bool negative = false;
    if (at < word.size() && (word[at] == u'-' || word[at] == u'+')) {
        negative = word[at] == u'-';
        ++at;
    }
    int base = 10;
    if (at < word.size()) {
        if (word[at] == u'#')
            base = 10, ++at;
        else if (word[at] == u'%')
            base = 2, ++at;
        else if (word[at] == u'$')
            base = 16, ++at;
    }
    quint64 value = 0;
    int digits = 0;
    int fullStops = 0;
    for (; at < word.size(); ++at) {
        if (word[at] == u'.') {
            ++fullStops;
            continue;
        }
        const int digit = digitValue(word[at]);
        if (digit >= base)
            break;
        value = value * base + digit;
        ++digits;
    }
    if (digits == 0 || fullStops > 0)
        throw ForthException(-13, word);
    return ForthCell(static_cast<qint64>(negative ? 0 - value : value));
}

ForthCell narrowedLiteral(const ForthCell &cell)
{
    if (!cell.isInteger())
        return cell;
    return ForthCell(qint64(static_cast<qint32>(static_cast<quint32>(cell.value()))));
}
