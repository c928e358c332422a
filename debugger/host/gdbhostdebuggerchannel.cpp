// The command channel to gdb: commands out with their tokens, gdb's output
// read into a buffer and cut into lines, and what every record changes.

#include "debugger/host/gdbbreakpoint.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdboutputpanes.h"
#include "debugger/host/gdbthread.h"
#include "debugger/host/hostdebuggerhost.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QProcess>

#include <algorithm>

namespace {

void logError(const char *text)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "%s", text);
}

// How long a wait blocks on gdb's output at a time before it looks at its
// clock and gdb's state again.
constexpr int waitSlice = 10;

// Restores a depth counter on every way out unless told to keep it.
class DepthGuard
{
public:
    explicit DepthGuard(int &depth) : m_depth(depth) {}
    ~DepthGuard()
    {
        if (m_armed)
            --m_depth;
    }
    void keep() { m_armed = false; }

private:
    int &m_depth;
    bool m_armed = true;
};

} // namespace

QObject *GDBHostDebugger::callbackObject()
{
    return m_host ? m_host->callbackObject() : HostDebugger::callbackObject();
}

QString GDBHostDebugger::executeCommand(const QString &command, GDBMIResult *results)
{
    if (command.contains(QLatin1Char('\n')) || command.contains(QLatin1Char('\r')) || command.contains(QChar(0))) {
        logError("GDB command refused: it holds a line end or NUL");
        if (m_debugOutput)
            appendDebug(QStringLiteral("refused: a command holding a line end or NUL\n"));
        return QStringLiteral("invalid-command");
    }
    QElapsedTimer timer;
    timer.start();
    const QString token = QString::number(++m_lastToken);
    const QString line = token + command;
    if (m_debugOutput)
        appendDebug(QStringLiteral("> ") + line + QLatin1Char('\n'));
    if (!writeLine(line)) {
        logError("GDB command write failed");
        return QStringLiteral("write-failed");
    }
    for (;;) {
        QString recordToken;
        QChar kind;
        QString rest;
        while (readRecord(recordToken, kind, rest)) {
            if (kind != u'^')
                continue;
            if (recordToken != token) {
                // The late answer of a command that timed out.
                if (m_debugOutput)
                    appendDebug(QStringLiteral("dropped the stale answer ") + recordToken + QLatin1Char('\n'));
                continue;
            }
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            const QString resultClass = comma < 0 ? rest : rest.left(comma);
            if (comma >= 0 && results)
                results->parse(rest, comma + 1);
            // gdb tells the program runs before its "*running" record
            // arrives: a poll right now must not see the last stop.
            if (resultClass == QLatin1String("running"))
                m_stopped = false;
            return resultClass;
        }
        if (!m_process || m_process->state() != QProcess::Running) {
            logError("GDB process stopped");
            return QStringLiteral("gdb-stopped");
        }
        if (timer.elapsed() >= m_commandTimeout) {
            logError("GDB command timed out");
            return QStringLiteral("timeout");
        }
        m_process->waitForReadyRead(waitSlice);
    }
}

bool GDBHostDebugger::writeLine(const QString &text)
{
    if (!m_process || m_process->state() != QProcess::Running)
        return false;
    const QByteArray bytes = text.toUtf8() + '\n';
    if (m_process->write(bytes) != bytes.size())
        return false;
    // Nothing else carries the bytes to the pipe outside an event loop.
    m_process->waitForBytesWritten(m_commandTimeout);
    return true;
}

bool GDBHostDebugger::readOutput()
{
    if (m_process) {
        m_process->waitForReadyRead(0);
        QByteArray bytes = m_process->readAllStandardOutput();
        if (!bytes.isEmpty()) {
            bytes.removeIf([](char c) { return c == '\0' || c == '\r'; });
            m_inputBuffer.append(bytes);
        }
    }
    if (m_inputBuffer.size() - m_bufferStart > maximumLineLength
        && m_inputBuffer.indexOf('\n', std::max(m_scannedLength, m_bufferStart)) < 0)
        endSessionForLongLine();
    return m_inputBuffer.size() > m_bufferStart;
}

bool GDBHostDebugger::readRecord(QString &token, QChar &kind, QString &rest)
{
    readOutput();
    for (;;) {
        const qsizetype end = m_inputBuffer.indexOf('\n', std::max(m_scannedLength, m_bufferStart));
        if (end < 0) {
            m_scannedLength = m_inputBuffer.size();
            return false;
        }
        const QString line = QString::fromUtf8(m_inputBuffer.constData() + m_bufferStart, end - m_bufferStart);
        m_bufferStart = end + 1;
        m_scannedLength = m_bufferStart;
        // The lines read are dropped from the buffer's front now and then,
        // not one by one: a burst of output is not moved once per line.
        if (m_bufferStart >= m_inputBuffer.size() || m_bufferStart > 65536) {
            m_inputBuffer.remove(0, m_bufferStart);
            m_scannedLength -= m_bufferStart;
            m_bufferStart = 0;
        }
        if (m_debugOutput)
            appendDebug(QStringLiteral("< ") + line + QLatin1Char('\n'));
        GDBMIRecord record;
        if (!GDBMIRecord::split(line, record))
            continue;
        token = record.token();
        kind = record.kind();
        rest = record.rest();
        handleRecord(kind, rest);
        return true;
    }
}

QString GDBHostDebugger::splitResultRecord(const QString &rest, GDBMIResult &results)
{
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0) {
        results.clear();
        return rest;
    }
    results.parse(rest, comma + 1);
    return rest.left(comma);
}

void GDBHostDebugger::handleRecord(QChar kind, const QString &rest)
{
    // A stream record's C string without its quotes.
    const auto streamText = [&rest]() { return gdbcommandtext::unescapeStreamText(rest.mid(1, rest.size() - 2)); };
    switch (kind.unicode()) {
    case '&':
        // A remote program's output comes through gdbserver's log.
        if (m_remote)
            targetOutput(streamText());
        break;
    case '*':
        handleExecRecord(rest);
        break;
    case '=':
        handleNotification(rest);
        break;
    case '@':
        targetOutput(streamText());
        break;
    case '~':
        if (m_consoleOutput)
            appendConsole(streamText());
        break;
    default:
        break;
    }
}

void GDBHostDebugger::handleExecRecord(const QString &rest)
{
    GDBMIResult results;
    const QString resultClass = splitResultRecord(rest, results);
    if (resultClass == QLatin1String("running")) {
        m_stopped = false;
    } else if (resultClass == QLatin1String("stopped")) {
        m_hitBreakpoints.clear();
        if (results.stringValue(u"reason") == QLatin1String("breakpoint-hit")) {
            if (GDBBreakpoint *hit = findBreakpoint(results.stringValue(u"bkptno")))
                m_hitBreakpoints.insert(hit);
        }
        m_currentThread = findThread(results.stringValue(u"thread-id"));
        m_stopped = true;
    }
}

void GDBHostDebugger::handleNotification(const QString &rest)
{
    GDBMIResult results;
    const QString resultClass = splitResultRecord(rest, results);
    if (resultClass == QLatin1String("thread-group-started")) {
        bool number = false;
        const quint64 pid = results.stringValue(u"pid").toULongLong(&number, 10);
        m_pid = number ? pid : 0;
    } else if (resultClass == QLatin1String("thread-group-exited")) {
        notifyProgramExited();
    } else if (resultClass == QLatin1String("thread-created")) {
        m_threads.push_back(std::make_unique<GDBThread>(results.stringValue(u"id")));
    } else if (resultClass == QLatin1String("thread-exited")) {
        if (GDBThread *thread = findThread(results.stringValue(u"id")))
            removeThread(thread);
    } else if (resultClass == QLatin1String("library-loaded")) {
        m_librariesLoaded = true;
    }
}

// The window stops the session from its event loop, after the operation
// that read the record has returned.
void GDBHostDebugger::notifyProgramExited()
{
    if (QObject *window = callbackObject())
        QMetaObject::invokeMethod(window, "debugStopClicked", Qt::QueuedConnection);
}

// gdb that writes without end and no line feed would fill the memory: the
// session ends as if the program had exited.
void GDBHostDebugger::endSessionForLongLine()
{
    logError("gdb output line too long");
    m_inputBuffer.clear();
    m_bufferStart = 0;
    m_scannedLength = 0;
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
    reportError(QStringLiteral("gdb output line too long"));
    notifyProgramExited();
}

void GDBHostDebugger::appendConsole(const QString &text)
{
    if (GDBOutputPanes *panes = m_host ? m_host->outputPanes() : nullptr)
        panes->appendConsole(text);
}

void GDBHostDebugger::appendDebug(const QString &text)
{
    if (GDBOutputPanes *panes = m_host ? m_host->outputPanes() : nullptr)
        panes->appendDebug(text);
}

void GDBHostDebugger::clearPanes()
{
    if (GDBOutputPanes *panes = m_host ? m_host->outputPanes() : nullptr)
        panes->clear();
}

void GDBHostDebugger::beginDebugAccess()
{
    DepthGuard depth(++m_accessDepth);
    if (m_accessDepth > 1) {
        depth.keep();
        return;
    }
    m_stoppedBeforeAccess = m_stopped;
    if (!m_stopped) {
        stop();
        if (!waitForStop(m_commandTimeout))
            throw HException("cannot stop for debug access");
    }
    depth.keep();
}

void GDBHostDebugger::endDebugAccess()
{
    if (m_accessDepth <= 0)
        return;
    if (--m_accessDepth > 0 || m_stoppedBeforeAccess)
        return;
    go(0);
    if (!waitForRun(m_commandTimeout))
        throw HException("cannot continue after debug access");
}

bool GDBHostDebugger::waitForStop(int ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (isStopped())
            return true;
        if (timer.elapsed() > ms || !m_process || m_process->state() != QProcess::Running)
            return false;
        m_process->waitForReadyRead(waitSlice);
    }
}

// Only the records are read while waiting: the lists of a stopped program
// are not made again on every pass.
bool GDBHostDebugger::waitForRun(int ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        poll();
        if (!m_stopped)
            return true;
        if (timer.elapsed() > ms || !m_process || m_process->state() != QProcess::Running)
            return false;
        m_process->waitForReadyRead(waitSlice);
    }
}
