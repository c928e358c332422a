/*
 * Works through a list of jobs, one at a time. start() takes jobs from the front until runJob()
 * leaves a process running, then returns to the event loop. The output slots pass lines on as they
 * arrive, and processExited() reports the status and calls start() again for the next job. Copies
 * and programs that cannot be started are finished inside the loop itself. A set m_process means
 * that a job is under way, so it has to be null again before the queue can go on.
 */
#include "project/jobqueue.h"

#include "project/buildlogsink.h"
#include "project/textlogsink.h"
#include "support/filesystem.h"
#include "support/path.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QScopedValueRollback>

Job::Job(const QString &title, const QString &directory, const QStringList &arguments,
         const QStringList &environment)
    : m_title(title), m_directory(directory), m_arguments(arguments), m_environment(environment)
{
}

JobQueue::JobQueue(QObject *parent, TextLogSink *textLog, bool showCommandLines)
    : QObject(parent), m_textLog(textLog), m_showCommandLines(showCommandLines)
{
}

JobQueue::JobQueue(QObject *parent, BuildLogSink *buildLog, bool showCommandLines)
    : QObject(parent), m_buildLog(buildLog), m_showCommandLines(showCommandLines)
{
}

JobQueue::~JobQueue() = default;

void JobQueue::addJob(const Job &job)
{
    m_jobs.append(job);
}

void JobQueue::addJobs(const QList<Job> &jobs)
{
    m_jobs.append(jobs);
}

// value() answers an empty string for a missing index, so a job with too few arguments still gives
// a text.
QString JobQueue::commandLine(const Job &job)
{
    const QStringList arguments = job.arguments();
    if (arguments.value(0) == QLatin1String("cp"))
        return QStringLiteral("copy \"%1\" \"%2\"")
            .arg(normalisedPath(arguments.value(1)), normalisedPath(arguments.value(2)));
    QString text = normalisedPath(arguments.value(0));
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        text += QLatin1Char(' ')
                + (argument.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    }
    return text;
}

// The text log needs the line feed added and does not learn the channel; the build log gets the
// bare line and is told which channel it came from.
void JobQueue::output(const QString &text, bool fromStandardError)
{
    if (m_textLog)
        m_textLog->appendText(text + QLatin1Char('\n'));
    else if (m_buildLog)
        m_buildLog->processOutput(text, fromStandardError);
}

void JobQueue::start()
{
    // Signal handlers may call start() again (after jobDone): the running
    // loop already goes on, and a running process must stay the only one.
    if (m_starting || m_process)
        return;
    // Reset on both ways out. After a return with a process running, m_process takes over as the
    // guard.
    QScopedValueRollback starting(m_starting, true);
    while (!m_jobs.isEmpty()) {
        // Copied and taken off the list before it runs, as a handler of jobDone() may clear or
        // extend the list meanwhile. Jobs added that way are picked up by this same loop.
        const Job job = m_jobs.takeFirst();
        output(job.title(), false);
        if (m_showCommandLines) {
            output(QStringLiteral("cd ") + QDir(job.directory()).canonicalPath(), false);
            output(job.arguments().join(QLatin1Char(' ')), false);
        }
        if (runJob(job))
            return;
    }
    // The guard still holds during this signal, so a start() called directly from its handler
    // returns at once.
    Q_EMIT allJobsDone();
    if (m_buildLog)
        m_buildLog->endGroup();
}

bool JobQueue::runJob(const Job &job)
{
    const QStringList arguments = job.arguments();
    if (arguments.value(0) == QLatin1String("cp")) {
        // The size is tested first, so the indexing stays within the list; a "cp" with too few
        // arguments is reported as a failed copy.
        if (arguments.size() >= 3 && copyFile(arguments[1], arguments[2], false))
            return false;
        output(QStringLiteral("Copy failed"), true);
        Q_EMIT jobDone(1);
        return false;
    }
    if (!arguments.isEmpty()) {
        m_process = std::make_unique<QProcess>();
        m_process->setWorkingDirectory(job.directory());
        if (!job.environment().isEmpty()) {
            // Starts out empty, so the job's entries replace the inherited environment rather than
            // add to it. The first "=" splits: "A=b=c" sets A to "b=c", while an entry without a
            // name or without "=" is skipped.
            QProcessEnvironment environment;
            for (const QString &entry : job.environment()) {
                const qsizetype equals = entry.indexOf(QLatin1Char('='));
                if (equals > 0)
                    environment.insert(entry.left(equals), entry.mid(equals + 1));
            }
            m_process->setProcessEnvironment(environment);
        }
        connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &JobQueue::readyReadStdout);
        connect(m_process.get(), &QProcess::readyReadStandardError, this, &JobQueue::readyReadStderr);
        connect(m_process.get(), &QProcess::finished, this, &JobQueue::processExited);
        m_process->start(arguments.first(), arguments.mid(1));
        // Waits without a time limit until the program has started or failed to. On failure the
        // process is dropped, so that the queue does not count as running.
        if (m_process->waitForStarted(-1))
            return true;
        m_process.reset();
    }
    output(QStringLiteral("Can't start process ") + arguments.value(0), true);
    Q_EMIT jobDone(1);
    return false;
}

void JobQueue::kill()
{
    // Emptied before the kill: when the exit is reported later, processExited() calls start(),
    // which then finds nothing left to run.
    m_jobs.clear();
    if (m_process)
        m_process->kill();
}

void JobQueue::drainLines(QProcess::ProcessChannel channel)
{
    m_process->setReadChannel(channel);
    // Only whole lines are taken. A partial one stays in the process's buffer until its end
    // arrives or the process exits.
    while (m_process->canReadLine()) {
        QString line = QString::fromLocal8Bit(m_process->readLine());
        line.chop(line.endsWith(QLatin1Char('\n')) ? 1 : 0);
        output(line, channel == QProcess::StandardError);
    }
}

void JobQueue::readyReadStdout()
{
    if (m_process)
        drainLines(QProcess::StandardOutput);
}

void JobQueue::readyReadStderr()
{
    if (m_process)
        drainLines(QProcess::StandardError);
}

void JobQueue::processExited()
{
    if (!m_process)
        return;
    // A last line without a line feed is output too, not lost.
    for (const auto channel : {QProcess::StandardError, QProcess::StandardOutput}) {
        drainLines(channel);
        // Reads the channel that drainLines() has just selected, so the order of these two calls
        // matters.
        const QByteArray rest = m_process->readAll();
        if (!rest.isEmpty())
            output(QString::fromLocal8Bit(rest), channel == QProcess::StandardError);
    }
    // A killed or crashed job has no exit code of its own: it failed.
    const int status = m_process->exitStatus() == QProcess::CrashExit ? 1 : m_process->exitCode();
    // The process is the sender of the signal being handled, so it is deleted later, from the
    // event loop. Releasing it here also makes m_process null, without which start() below would
    // return at once.
    m_process.release()->deleteLater();
    Q_EMIT jobDone(status);
    start();
}
