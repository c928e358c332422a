#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes written as a list of numbers, as the tables give expressions and
// memory contents.
inline QByteArray b(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}
