#include "target/gdbserverprocess.h"

#include "target/targetinterfacehelperfunctions.h"

static_assert(sizeof(GdbServerProcess) == sizeof(QProcess), "GdbServerProcess adds no data to QProcess");

namespace {

// The text up to the first zero byte, as a message of the server.
void forwardServerOutput(TargetInterfaceHelperFunctions *output, const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    if (output && !text.isEmpty())
        output->message(QString::fromLatin1(text), GdbServerProcess::OutputKind);
}

} // namespace

GdbServerProcess::GdbServerProcess(TargetInterfaceHelperFunctions *output)
{
    QObject::connect(this, &GdbServerProcess::outputReceived, this,
                     [output](const QByteArray &bytes) { forwardServerOutput(output, bytes); });
    QObject::connect(this, &QProcess::readyReadStandardError, this,
                     [this] { Q_EMIT outputReceived(readAllStandardError()); });
    QObject::connect(this, &QProcess::readyReadStandardOutput, this,
                     [this] { Q_EMIT outputReceived(readAllStandardOutput()); });
}

GdbServerProcess::~GdbServerProcess()
{
    if (state() != QProcess::NotRunning) {
        terminate();
        if (!waitForFinished(3000)) {
            kill();
            waitForFinished(3000);
        }
    }
    // What the server said last (why it could not serve, often) has not
    // reached the event loop yet when a failed connection ends it.
    Q_EMIT outputReceived(readAllStandardError());
    Q_EMIT outputReceived(readAllStandardOutput());
    // QProcess's own destructor must not call back into this part, which is
    // gone by then.
    QObject::disconnect(this, nullptr, this, nullptr);
}

bool GdbServerProcess::start(const QStringList &words)
{
    if (words.isEmpty())
        return false;
    setProgram(words.first());
    setArguments(words.mid(1));
    QProcess::start(QIODevice::ReadWrite);
    return waitForStarted(StartMilliseconds);
}
