#include "svd/svdtext.h"

#include "support/cnumber.h"
#include "support/elementsearch.h"
#include "support/xmldocument.h"

#include <cstring>

namespace svd {

bool isTagged(const XMLNode *node, const char *tag)
{
    return node->isElement() && std::strcmp(static_cast<const XMLElement *>(node)->name(), tag) == 0;
}

XMLElement *childElement(const XMLElement *element, const char *name)
{
    return element ? findXmlElement(element->firstChild(), name) : nullptr;
}

QByteArray childBytes(const XMLElement *element, const char *name)
{
    return xmlElementBytes(childElement(element, name));
}

QByteArray inheritedBytes(const XMLElement *element, const XMLElement *source, const char *name)
{
    QByteArray text = childBytes(element, name);
    if (text.isEmpty() && source)
        text = childBytes(source, name);
    return text;
}

quint32 autoBaseNumber(const QByteArray &text)
{
    quint32 value = 0;
    return parseCNumber(QByteArrayView(text).trimmed(), value) ? value : 0;
}

bool parseDecimal(const QByteArray &text, quint32 &value)
{
    const QByteArray digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    quint64 result = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + quint64(c - '0');
        if (result > 0xFFFFFFFFull)
            return false;
    }
    value = quint32(result);
    return true;
}

quint32 decimalNumber(const QByteArray &text)
{
    quint32 value = 0;
    return parseDecimal(text, value) ? value : 0;
}

QByteArray normalizedHex(QByteArray text)
{
    if (text.startsWith("0X"))
        text[1] = 'x';
    return text;
}

QByteArray offsetText(quint32 offset)
{
    // Made in place: one allocation for each of the many registers.
    char digits[8];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[offset & 0xF];
        offset >>= 4;
    } while (offset);
    QByteArray text(3 + count, Qt::Uninitialized);
    char *out = text.data();
    *out++ = '+';
    *out++ = '0';
    *out++ = 'x';
    while (count)
        *out++ = digits[--count];
    return text;
}

} // namespace svd
