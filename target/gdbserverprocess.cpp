#include "target/gdbserverprocess.h"

#include "target/targetinterfacehelperfunctions.h"

GdbServerProcess::GdbServerProcess(TargetInterfaceHelperFunctions *output)
    : m_output(output)
{
    QObject::connect(this, &QProcess::readyReadStandardError, this, &GdbServerProcess::onStandardError);
    QObject::connect(this, &QProcess::readyReadStandardOutput, this, &GdbServerProcess::onStandardOutput);
}

GdbServerProcess::~GdbServerProcess()
{
    QObject::disconnect(this, nullptr, this, nullptr);
    if (state() != QProcess::NotRunning) {
        terminate();
        if (!waitForFinished(3000)) {
            kill();
            waitForFinished(3000);
        }
    }
    // What the server said last (why it could not serve, often) has not
    // reached the event loop yet when a failed connection ends it.
    forward(readAllStandardError());
    forward(readAllStandardOutput());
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

void GdbServerProcess::onStandardError()
{
    forward(readAllStandardError());
}

void GdbServerProcess::onStandardOutput()
{
    forward(readAllStandardOutput());
}

void GdbServerProcess::forward(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    if (m_output && !text.isEmpty())
        m_output->message(QString::fromLatin1(text), OutputKind);
}
