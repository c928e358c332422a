/*
 * Runs a child program to its end while the event loop keeps turning, and returns its outcome and
 * output as a map. The environment is set before the start; the wait loop then alternates short
 * blocking waits, reads of both pipes and event processing. What is still unread after the loop is
 * added before decoding, and only then is a program that is still running killed.
 */
#include "mainwindow/product/scriptcommandrun.h"

#include "editor/document/codeedittextcodecs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// How long one turn of the wait blocks for output or the end: short enough
// that timers and repaints keep running, long enough not to spin.
constexpr int turnMsecs = 5;
// Bounds both the wait for the start and, at the end, the wait for a killed program to go away.
constexpr int startMsecs = 30000;

QString decoded(const QByteArray &bytes, const QString &encoding)
{
    // A known codec gets all the bytes, zeros included; the cut at the first zero byte belongs to
    // the fallback only.
    if (!encoding.isEmpty()) {
        if (const std::optional<TextCodec> codec = codeedittext::textCodecForName(encoding.toLatin1()))
            return codec->decode(bytes);
    }
    return latin1UpToZero(bytes);
}

void setEnvironment(QProcess &process, const ScriptCommand &command)
{
    QProcessEnvironment environment;
    if (command.inheritEnvironment)
        environment = QProcessEnvironment::systemEnvironment();
    // Inserted after the inherited variables, so an entry of the command replaces an inherited one
    // of the same name.
    for (auto entry = command.environment.cbegin(); entry != command.environment.cend(); ++entry)
        environment.insert(entry.key(), entry.value().toString());
    // An empty environment is no environment: the program gets the IDE's.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
}

bool withinLimit(const QElapsedTimer &clock, int timeoutMsecs)
{
    // With a limit of 0 the first test already fails, as the elapsed time is at least 0, so the
    // wait loop makes no turn.
    return timeoutMsecs == -1 || clock.elapsed() < qint64(timeoutMsecs);
}

} // namespace

QString latin1UpToZero(const QByteArray &bytes)
{
    // The bytes "ab", zero, "cd" give "ab"; without a zero byte the index is -1 and everything is
    // converted.
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

QVariantMap runScriptCommand(const ScriptCommand &command, const std::function<bool()> &stopRequested)
{
    QVariantMap result;
    QProcess process;
    process.setWorkingDirectory(command.workingDirectory);
    setEnvironment(process, command);
    process.start(command.program, command.arguments);
    process.waitForStarted(startMsecs);
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        result.insert(QStringLiteral("error"), QStringLiteral("failed to start"));
        return result;
    }
    // A program that reads its input gets the end of it at once, instead of
    // waiting for input that never comes.
    process.closeWriteChannel();
    QByteArray out, err;
    QElapsedTimer clock;
    clock.start();
    bool stopped = false;
    while (process.state() != QProcess::NotRunning && withinLimit(clock, command.timeoutMsecs)) {
        if (stopRequested && stopRequested()) {
            stopped = true;
            break;
        }
        process.waitForFinished(turnMsecs);
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The state decides, not the clock: a program that ended during the last turn reports its
    // status even if the limit passed meanwhile.
    if (stopped || process.state() != QProcess::NotRunning)
        result.insert(QStringLiteral("error"), QStringLiteral("timeout"));
    else if (process.exitStatus() == QProcess::CrashExit)
        result.insert(QStringLiteral("error"), QStringLiteral("fault"));
    else
        result.insert(QStringLiteral("status"), process.exitCode());
    // Takes in what arrived after the last turn's reads, or everything read so far when the loop
    // made no turn.
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    result.insert(QStringLiteral("stdout"), decoded(out, command.encoding));
    result.insert(QStringLiteral("stderr"), decoded(err, command.encoding));
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(startMsecs);
    }
    return result;
}
