#pragma once

// Memory sections as hexadecimal dump lines, the form in which the verify
// and binary comparisons put two images side by side.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A named run of bytes at an address: a load-file section, a file image.
struct ByteSection
{
    QString name;
    quint64 address = 0;
    QByteArray bytes;
};

// For each section: a bold heading (ANSI) when its name is not empty and
// differs from the one before, one line per 16 bytes ("ADDRESS: 01 02 ...",
// the address's low 32 bits in `addressDigits` upper-case digits), then an
// empty line.
QStringList formatSectionLines(const std::vector<ByteSection> &sections, int addressDigits);
