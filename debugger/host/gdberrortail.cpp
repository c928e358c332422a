/*
 * Splits gdb's standard error into lines, however the reads cut it, and keeps a bounded tail of
 * them. Bytes after the last line feed wait in m_unfinished until a later read completes them.
 * Completed lines go to the console at once, while the tail is asked for when gdb has ended.
 */
#include "debugger/host/gdberrortail.h"

#include "debugger/host/gdboutputpanes.h"

#include <QProcess>

void GDBErrorTail::begin(GDBOutputPanes *console)
{
    m_console = console;
    m_lines.clear();
    m_unfinished.clear();
    m_bytes = 0;
}

void GDBErrorTail::read(QProcess &gdb)
{
    const QStringList completed = append(gdb.readAllStandardError());
    if (m_console && !completed.isEmpty())
        m_console->appendConsole(completed.join(u'\n') + u'\n');
}

QString GDBErrorTail::endOf(QProcess &gdb)
{
    // Must precede lines(), or gdb's last words would be missing from the message.
    read(gdb);
    QString text = gdb.exitStatus() == QProcess::NormalExit ? QStringLiteral("(exit status %1)").arg(gdb.exitCode())
                                                            : QStringLiteral("(killed by a signal)");
    const QStringList said = lines();
    if (!said.isEmpty())
        text += QStringLiteral(":\n") + said.join(u'\n');
    return text;
}

QStringList GDBErrorTail::append(const QByteArray &bytes)
{
    QStringList completed;
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
        QByteArray line = m_unfinished + bytes.mid(start, end - start);
        m_unfinished.clear();
        // Tested on the joined line, so a "\r" that ended the previous read is still removed.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > maximumBytes)
            line = line.right(maximumBytes);
        completed.append(QString::fromUtf8(line));
        // Blank lines are returned for the console but take no place in the tail.
        if (!line.trimmed().isEmpty()) {
            // The size is added before the move empties the line.
            m_bytes += line.size();
            m_lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    m_unfinished += bytes.mid(start);
    // Bounds output that never sends a line feed.
    if (m_unfinished.size() > maximumBytes)
        m_unfinished = m_unfinished.right(maximumBytes);
    keepWithinBounds();
    return completed;
}

// The oldest lines go first; the unfinished one counts as the newest.
void GDBErrorTail::keepWithinBounds()
{
    const int unfinishedLines = m_unfinished.trimmed().isEmpty() ? 0 : 1;
    // With 8 lines kept and an unfinished one begun, the count is 9 and the oldest goes. m_bytes
    // excludes the unfinished text, so it is added here.
    while (!m_lines.empty()
           && (int(m_lines.size()) + unfinishedLines > maximumLines || m_bytes + m_unfinished.size() > maximumBytes)) {
        m_bytes -= m_lines.front().size();
        m_lines.pop_front();
    }
}

QStringList GDBErrorTail::lines() const
{
    QStringList kept;
    for (const QByteArray &line : m_lines)
        kept.append(QString::fromUtf8(line));
    if (!m_unfinished.trimmed().isEmpty())
        kept.append(QString::fromUtf8(m_unfinished));
    return kept;
}
