#pragma once

#include <QString>
#include <QtGlobal>

// Where something was defined or parsed: position in the line, line number
// and the source's name (empty for built-in words and string sources).
struct ForthLocation
{
    qint32 position = 0;
    qint32 line = 0;
    QString sourceName;
};
