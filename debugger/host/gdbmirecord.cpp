#include "debugger/host/gdbmirecord.h"

#include "debugger/expressions/lexer.h"
#include "debugger/host/gdbmiresult.h"

namespace {

bool isKind(char16_t c)
{
    return c == u'*' || c == u'+' || c == u'=' || c == u'~' || c == u'@' || c == u'&' || c == u'^';
}

} // namespace

// ASCII digits, one kind character, then anything. A line that is not valid
// UTF-16 is no record, as it never was (such lines do not come from gdb's
// UTF-8 output).
bool GDBMIRecord::split(const QString &line, GDBMIRecord &record)
{
    const QChar *characters = line.constData();
    qsizetype at = 0;
    while (at < line.size() && characters[at].unicode() >= u'0' && characters[at].unicode() <= u'9')
        ++at;
    if (at >= line.size() || !isKind(characters[at].unicode()) || !isValidUtf16Text(line))
        return false;
    record.m_line = line;
    record.m_token = line.left(at);
    record.m_kind = characters[at];
    record.m_restStart = at + 1;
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
