#include "debugger/host/gdbmirecord.h"

#include "debugger/host/gdbmiresult.h"

#include <QRegularExpression>

namespace {

// Compiled once, at static initialisation, and kept for the process.
const QRegularExpression recordPattern(
    QRegularExpression::anchoredPattern(QStringLiteral("(\\d*)([*+=~@&^])(.*)")),
    QRegularExpression::DotMatchesEverythingOption);

} // namespace

bool GDBMIRecord::split(const QString &line, GDBMIRecord &record)
{
    const QRegularExpressionMatch match = recordPattern.match(line);
    if (!match.hasMatch())
        return false;
    record.token = match.captured(1);
    record.kind = match.capturedView(2).front();
    record.rest = match.captured(3);
    return true;
}

QString GDBMIRecord::resultClass() const
{
    const qsizetype comma = rest.indexOf(u',');
    return comma < 0 ? rest : rest.left(comma);
}

QString GDBMIRecord::results() const
{
    const qsizetype comma = rest.indexOf(u',');
    return comma < 0 ? QString() : rest.mid(comma + 1);
}

QString GDBMIRecord::streamText() const
{
    if (rest.size() >= 2 && rest.startsWith(u'"') && rest.endsWith(u'"'))
        return GDBMIResultString::decode(rest);
    return rest;
}
