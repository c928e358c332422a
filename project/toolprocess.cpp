/*
 * Runs a tool to its end on the calling thread, passing each line it receives to the process's log
 * as decoded text and returning the tool's status.
 */
#include "project/toolprocess.h"

#include "project/buildlogsink.h"
#include "support/texthelpers.h"
#include "support/toolpackages.h"

#include <QCoreApplication>

void ToolProcess::lineReceived(bool fromStandardOutput, const QByteArray &line)
{
    // The flag is inverted: the log gets true for a line that did not come from standard output.
    m_log->processOutput(decodeUtf8WithReplacement(line), !fromStandardOutput);
}

int runToolProcess(ToolProcess &process, const QString &workingDirectory, const QStringList &arguments,
                   bool showCommandLines, const OutputRedirection &redirection)
{
    BuildLogSink *log = process.log();
    if (showCommandLines) {
        constexpr int flags = BuildLogFlag::Echo | BuildLogFlag::Wrap;
        log->addMessage(0, log->currentGroup(), QStringLiteral("Command line: ") + arguments.join(QLatin1Char(' ')),
                        flags);
        log->addMessage(0, log->currentGroup(), QStringLiteral("Working directory: ") + workingDirectory, flags);
    }
    process.setReportStartFailure(true);
    // A failed start is logged but does not return early; `value(0)` gives an empty name for an
    // empty list, where `at(0)` would be out of range.
    if (process.start(arguments, workingDirectory, true, false, redirection) == -1)
        log->addError(processStartErrorText(arguments.value(0), arguments.value(0)));
    // Stays the result if `poll` ends without setting a status.
    int status = -1;
    while (process.poll(status)) {
        // Pending events are handled between polls, so other code can run before this returns;
        // user input is held back until later.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return status;
}
