#pragma once

// Helpers of the load-file tests: files written into a temporary directory
// and load files described as text for comparisons.

#include "target/loadfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstring>

inline bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The same bytes for the same seed.
inline QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

inline QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// "address:hex bytes" per section, in list order.
inline QStringList describeSections(LoadFileInterface &file)
{
    QStringList lines;
    LoadFileSections &sections = file.sections();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        const QByteArray bytes(reinterpret_cast<const char *>(section.data(false)), section.size());
        lines << QString::number(section.address(), 16) + QLatin1Char(':') + QString::fromLatin1(bytes.toHex());
    }
    return lines;
}

// The bytes of a file's sections laid out from base up to the highest end,
// gaps set to the fill byte.
inline QByteArray flatImage(LoadFileInterface &file, std::uint64_t base, char fill = '\xFF')
{
    QByteArray image;
    LoadFileSections &sections = file.sections();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        if (section.address() < base)
            return QByteArray("<below base>");
        const std::uint64_t offset = section.address() - base;
        if (image.size() < qsizetype(offset + section.size()))
            image.append(qsizetype(offset + section.size()) - image.size(), fill);
        if (section.size())
            std::memcpy(image.data() + offset, section.data(false), section.size());
    }
    return image;
}
