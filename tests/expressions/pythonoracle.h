#pragma once

// Runs one of the python3 generators in data/ and hands back its output
// lines split into words. The generators are deterministic: each runs once
// per test process, however many locale rows ask for it.

#include "tests/objectfile/toolrun.h"

#include <QByteArrayList>
#include <QHash>
#include <QStringList>

inline QList<QByteArrayList> pythonOracleLines(const char *script, const QStringList &arguments, QString &error)
{
    static QHash<QString, QList<QByteArrayList>> done;
    const QString key = QLatin1String(script) + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    if (const auto found = done.constFind(key); found != done.cend())
        return *found;
    const ToolResult result = runTool(QStringLiteral("python3"),
                                      QStringList{QStringLiteral(TESSARY_TEST_DATA "/") + QLatin1String(script)}
                                          + arguments);
    QList<QByteArrayList> lines;
    if (!result.ok) {
        error = result.error;
        return lines;
    }
    for (const QByteArray &line : result.out.split('\n')) {
        if (!line.isEmpty())
            lines.append(line.split(' '));
    }
    if (lines.isEmpty())
        error = QLatin1String(script) + QLatin1String(" printed nothing");
    else
        done.insert(key, lines);
    return lines;
}
