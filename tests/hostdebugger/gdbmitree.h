#pragma once

// A parsed GDB/MI result written back as text, to compare trees in one
// string: every node as {entries}, every string leaf quoted with its
// decoded text as it is, entries as name=value joined by ','.

#include "debugger/host/gdbmiresult.h"

#include <QString>

namespace gdbmitree {

inline QString text(const GDBMIResult *node)
{
    if (!node)
        return QStringLiteral("null");
    if (const QString *value = node->text())
        return QLatin1Char('"') + *value + QLatin1Char('"');
    QString out = QStringLiteral("{");
    for (int i = 0; i < node->entryCount(); ++i) {
        if (i)
            out += QLatin1Char(',');
        if (!node->entryName(i).isEmpty())
            out += node->entryName(i) + QLatin1Char('=');
        out += text(node->entryChild(i));
    }
    return out + QLatin1Char('}');
}

} // namespace gdbmitree
