#pragma once

// The rows the debug-session tests compare a window with gdb by: gdb's
// "info locals" and "info args" answers and a variable window's rows, each
// as sorted "name=value" texts.

#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace gdbrows {

// "name = value" lines of gdb's "info locals" as "name=value".
inline QStringList gdbLocals(const QString &answer)
{
    QStringList rows;
    for (const QString &line : answer.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(QLatin1String(" = ")))
            rows << line.section(QStringLiteral(" = "), 0, 0).trimmed() + QLatin1Char('=')
                        + line.section(QStringLiteral(" = "), 1).trimmed();
    rows.sort();
    return rows;
}

// A variable window's top-level rows as "name=value".
inline QStringList windowRows(const QTreeWidget *view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows << view->topLevelItem(i)->text(0) + QLatin1Char('=') + view->topLevelItem(i)->text(1);
    rows.sort();
    return rows;
}

} // namespace gdbrows
