#pragma once

#include <QByteArray>

class XMLElement;
class XMLNode;

// Reading texts and numbers of SVD elements, as bytes of the source file.
namespace svd {

// Whether the node is an element of that name.
bool isTagged(const XMLNode *node, const char *tag);
// The first child element of that name; null when there is none.
XMLElement *childElement(const XMLElement *element, const char *name);
// The character data of the element's first child of that name; empty when
// there is none or the element is null.
QByteArray childBytes(const XMLElement *element, const char *name);
// The element's own child text, else the source's (when given).
QByteArray inheritedBytes(const XMLElement *element, const XMLElement *source, const char *name);

// A number with automatic base ("0x"/"0X" hexadecimal, leading "0" octal,
// else decimal) of the whole trimmed text, at most 32 bits; 0 for any
// other text.
quint32 autoBaseNumber(const QByteArray &text);
// Decimal digits only (the trimmed text), at most 32 bits.
bool parseDecimal(const QByteArray &text, quint32 &value);
// parseDecimal, 0 for any other text.
quint32 decimalNumber(const QByteArray &text);
// A leading "0X" written "0x".
QByteArray normalizedHex(QByteArray text);
// "+0x" and the upper-case hexadecimal digits of the offset.
QByteArray offsetText(quint32 offset);

} // namespace svd
