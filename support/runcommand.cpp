#include "support/runcommand.h"

#include "support/installation.h"
#include "support/process.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <climits>

Cancellation runProcessToken(const QStringList &arguments)
{
    return Cancellation::withBudget(runProcessTimeLimit, 0, arguments.value(0));
}

int runProcess(const QStringList &arguments, bool wait, const QString &workingDirectory, QStringList *outputLines,
               QStringList *errorLines, const QByteArray &encodingName)
{
    return runProcess(arguments, wait, workingDirectory, outputLines, errorLines, encodingName,
                      runProcessToken(arguments));
}

int runProcess(const QStringList &arguments, bool wait, const QString &workingDirectory, QStringList *outputLines,
               QStringList *errorLines, const QByteArray &encodingName, Cancellation token)
{
    return runProcess(arguments, wait, workingDirectory, outputLines, errorLines, encodingName, std::move(token), 0);
}

int runProcess(const QStringList &arguments, bool wait, const QString &workingDirectory, QStringList *outputLines,
               QStringList *errorLines, const QByteArray &encodingName, Cancellation token, qint64 outputLimit)
{
    QTxProcess process(outputLines, errorLines, encodingName);
    process.setOutputLimit(outputLimit);
    if (!process.hasValidEncoding()) {
        if (errorLines)
            errorLines->append(QStringLiteral("unknown text encoding ") + QString::fromLatin1(encodingName));
        return -1;
    }
    if (!wait) {
        // A detached child must not pass for started when its program is
        // missing: the start waits for the exec to succeed or fail.
        process.setReportStartFailure(true);
        return process.start(arguments, workingDirectory, false, false);
    }
    // Its own group, so that ending it also ends what it started.
    process.setOwnProcessGroup(true);
    if (process.start(arguments, workingDirectory, true, false) < 0)
        return -1;
    int status = -1;
    // poll() itself waits up to 1 ms for output, so this loop does not spin.
    while (process.poll(status)) {
        if (process.outputCut()) {
            process.kill(100);
            break;
        }
        if (!token.check()) {
            process.kill(100);
            if (errorLines)
                errorLines->append(token.message());
            return -1;
        }
    }
    // The child may have ended in the very poll that passed the limit.
    if (process.outputCut()) {
        if (outputLines)
            outputLines->append(QLatin1String(runProcessTruncatedLine));
        return runProcessOutputCut;
    }
    return status;
}

namespace {

// A child that overran its time is not left running behind the caller.
void endChild(QProcess &process)
{
    process.kill();
    process.waitForFinished(-1);
}

} // namespace

int runProcessWithInput(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                        const QByteArray &input, QByteArray &output, QByteArray &errorOutput,
                        int timeoutMilliseconds)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(timeoutMilliseconds)) {
        if (process.state() != QProcess::NotRunning)
            endChild(process);
        return -1;
    }
    if (!input.isEmpty()) {
        if (process.write(input) != input.size()) {
            endChild(process);
            return -1;
        }
        // One time-out for all of the input, however it trickles out.
        const QDeadlineTimer deadline(timeoutMilliseconds);
        while (process.bytesToWrite() > 0) {
            if (deadline.hasExpired() || !process.waitForBytesWritten(int(qMin<qint64>(deadline.remainingTime(), INT_MAX)))) {
                endChild(process);
                return -1;
            }
        }
    }
    // Also for empty input: a tool that reads its standard input sees its end
    // at once instead of waiting out the time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMilliseconds)) {
        endChild(process);
        return -1;
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return -1;
    output = process.readAllStandardOutput();
    errorOutput = process.readAllStandardError();
    return process.exitCode();
}

QString builtinCommandPath(const QString &name)
{
    static const char *const builtins[] = {"cp", "xmlcp", "mkhdr", "chmod", "rm", "mv", "mkdir", "echo"};
    for (const char *builtin : builtins) {
        if (name == QLatin1String(builtin))
            return installDirectory().toString() + QLatin1String("/bin/") + name;
    }
    return name;
}
