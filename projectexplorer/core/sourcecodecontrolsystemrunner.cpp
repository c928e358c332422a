// The command runner the providers call through their helpers interface.

#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecodecontrolsystemprocess.h"
#include "projectexplorer/core/sourcecontrol.h"

#include <QCoreApplication>

#include <chrono>

namespace {

// Returned by reference before the first command has finished, so it has to outlive the call.
const SourceControlTextList noLines;

} // namespace

int SourceCodeControlSystem::runCommand(const SourceControlTextList &arguments, const char *directory)
{
    QStringList words;
    for (const char *argument : arguments)
        words.append(QString::fromLatin1(argument ? argument : ""));
    const QString workingDirectory = directory ? QString::fromLatin1(directory) : QString();

    // This call's own process: a command run from an event while this one
    // waits replaces lastProcess, never the process polled here.
    auto process = std::make_unique<SourceCodeControlSystemProcess>();
    // Queued before the redirections are split off, so the log shows the command as the provider
    // gave it.
    queueCommandLine(words, workingDirectory);
    OutputRedirection redirection;
    const QStringList command = takeTrailingRedirections(words, redirection);
    process->start(command, workingDirectory, true, false, redirection);
    const int status = waitForCommand(*process);
    // Only now does this command's output replace the former one's; texts a provider still holds
    // from the earlier command end here. After a nested command, the outer one, returning last,
    // wins.
    m_lastProcess = std::move(process);
    return status;
}

void SourceCodeControlSystem::queueCommandLine(const QStringList &arguments, const QString &directory)
{
    BuildLogModel *log = SourceControl::instance().ensureLog();
    // Without a group item nothing is queued here, while log() queues its text regardless.
    if (!log->groupItem())
        return;
    if (!directory.isEmpty())
        m_pendingLogLines.append(redact(QLatin1String("cd ") + directory));
    m_pendingLogLines.append(redact(arguments.join(u' ')));
}

int SourceCodeControlSystem::waitForCommand(SourceCodeControlSystemProcess &process)
{
    using Clock = std::chrono::steady_clock;
    // A steady clock ignores changes of the system time. A nested command's run counts against
    // this deadline too, since this loop stands still meanwhile.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_timeLimit);
    int status = 1;
    while (process.poll(status, 1)) {
        // When Stop and the deadline coincide, the error line says cancelled.
        const bool stopped = !m_stop.check();
        if (stopped || Clock::now() >= deadline) {
            terminateChild(process, terminationGrace);
            // Both cases return 1, so only this error line tells them from a command that itself
            // exited with 1.
            process.addErrorLine(stopped ? "command cancelled" : "command timed-out");
            return 1;
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return status;
}

const SourceControlTextList &SourceCodeControlSystem::outputLines()
{
    return m_lastProcess ? m_lastProcess->outputLines() : noLines;
}

const SourceControlTextList &SourceCodeControlSystem::errorLines()
{
    return m_lastProcess ? m_lastProcess->errorLines() : noLines;
}

void SourceCodeControlSystem::log(const char *text)
{
    m_pendingLogLines.append(redact(QString::fromLatin1(text ? text : "")));
}

QStringList SourceCodeControlSystem::takePendingLogLines()
{
    return std::exchange(m_pendingLogLines, QStringList());
}
