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
    record.m_line = line;
    record.m_token = match.captured(1);
    record.m_kind = line.at(match.capturedStart(2));
    record.m_restStart = match.capturedStart(3);
    return true;
}

QString GDBMIRecord::resultClass() const
{
    const qsizetype comma = m_line.indexOf(u',', m_restStart);
    return comma < 0 ? rest() : m_line.mid(m_restStart, comma - m_restStart);
}

QString GDBMIRecord::results() const
{
    const qsizetype comma = m_line.indexOf(u',', m_restStart);
    return comma < 0 ? QString() : m_line.mid(comma + 1);
}

qsizetype GDBMIRecord::resultsStart() const
{
    const qsizetype comma = m_line.indexOf(u',', m_restStart);
    return comma < 0 ? m_line.size() : comma + 1;
}

QString GDBMIRecord::streamText() const
{
    const QStringView text = QStringView(m_line).mid(m_restStart);
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return GDBMIResultString::decode(text);
    return text.toString();
}
