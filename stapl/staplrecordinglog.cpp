#include "stapl/staplrecordinglog.h"

#include "stapl/stapldiagnosticparser.h"

void STAPLRecordingLog::processOutput(const QString &text, bool error)
{
    Q_UNUSED(error);
    STAPLDiagnostic diagnostic;
    if (STAPLDiagnosticParser::parse(text, &diagnostic)) {
        ++m_errors;
        record(QStringLiteral("%1(%2): error: %3").arg(diagnostic.file).arg(diagnostic.line).arg(diagnostic.message));
    } else {
        record(QStringLiteral("output ") + text);
    }
}

void STAPLRecordingLog::addMessage(const QString &text)
{
    record(QStringLiteral("message ") + text);
}

void STAPLRecordingLog::addError(const QString &text)
{
    // A run-time error is an error entry like a diagnostic: callers decide
    // success by the count.
    ++m_errors;
    record(QStringLiteral("error ") + text);
}

void STAPLRecordingLog::beginGroup(const QString &text, int flags)
{
    Q_UNUSED(flags);
    record(QStringLiteral("begin ") + text);
}

void STAPLRecordingLog::endGroup()
{
    record(QStringLiteral("end"));
}

void STAPLRecordingLog::clear()
{
    m_lines.clear();
    m_errors = 0;
}

QStringList STAPLRecordingLog::messages() const
{
    static const QString prefix = QStringLiteral("message ");
    QStringList result;
    for (const QString &line : m_lines) {
        if (line.startsWith(prefix))
            result << line.mid(prefix.size());
    }
    return result;
}

void STAPLRecordingLog::record(const QString &line)
{
    if (m_lineLimit <= 0 || m_lines.size() < m_lineLimit)
        m_lines << line;
}
