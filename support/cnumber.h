#pragma once

#include <QByteArrayView>
#include <QString>

// An unsigned number in C notation (decimal, "0x"/"0X" hexadecimal, leading
// "0" octal), the whole text; false for any other text (blanks, signs,
// suffixes, "0b" included) or a value beyond 32 bits.
bool parseCNumber(const QString &text, quint32 &value);
// The same up to 64 bits.
bool parseCNumber(const QString &text, quint64 &value);
// The same for bytes (Latin-1), without making a text of them.
bool parseCNumber(QByteArrayView text, quint32 &value);
