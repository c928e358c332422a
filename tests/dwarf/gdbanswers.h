#pragma once

// What gdb-multiarch prints for expressions over a program file, next to
// what the evaluator gives, in the same spelling.

#include "tests/objectfile/toolrun.h"

#include "debugger/expressions/debugvalue.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// gdb's answer after " = ", without a trailing symbol ("<g_s>").
inline QString gdbValue(const QString &answer)
{
    QString value = answer.trimmed().section(QStringLiteral(" = "), 1);
    const qsizetype symbol = value.indexOf(QStringLiteral(" <"));
    return symbol > 0 ? value.left(symbol) : value;
}

// The start address in gdb's answer to "info line" ("0x..."), or empty.
inline QString gdbLineStart(const QString &answer)
{
    static const QRegularExpression startsAt(QStringLiteral("starts at address (0x[0-9a-f]+)"));
    return startsAt.match(answer).captured(1);
}

// The line (from 1) of the source text that ends in "// " and the comment,
// 0 when none does: the lines the tests ask gdb about are marked so.
inline int markedLine(const char *source, const char *comment)
{
    const QStringList lines = QString::fromLatin1(source).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].endsWith(QLatin1String("// ") + QLatin1String(comment)))
            return int(i + 1);
    return 0;
}

inline QString hexText(const DebugValue &value)
{
    return QStringLiteral("0x") + QString::number(value.rawBits(), 16);
}

// One gdb run in batch mode over the file with the commands in turn; the
// output of each command (empty for a failed one), or an empty list when gdb
// fails.
inline QStringList gdbAnswers(const QString &path, const QStringList &commands,
                              const QStringList &setup = QStringList())
{
    QStringList arguments{QStringLiteral("-batch"), QStringLiteral("-nx")};
    for (const QString &command : setup)
        arguments << QStringLiteral("-ex") << command;
    for (const QString &command : commands)
        arguments << QStringLiteral("-ex") << QStringLiteral("echo @@\\n") << QStringLiteral("-ex") << command;
    arguments << path;
    const ToolResult gdb = runTool(QStringLiteral("gdb-multiarch"), arguments);
    if (!gdb.ok)
        return {};
    QStringList answers = QString::fromLocal8Bit(gdb.out).split(QStringLiteral("@@\n"));
    answers.removeFirst();
    return answers;
}
