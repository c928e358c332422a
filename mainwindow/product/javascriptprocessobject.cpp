#include "mainwindow/product/javascriptprocessobject.h"

#include "mainwindow/product/scriptcommandrun.h"

JavaScriptProcessObject::JavaScriptProcessObject(QObject *parent, bool inheritEnvironment)
    : QObject(parent), m_process(new QProcess(this))
{
    if (inheritEnvironment)
        m_environment = QProcessEnvironment::systemEnvironment();
    connect(m_process, &QProcess::readyReadStandardOutput, this, &JavaScriptProcessObject::standardOutputAvailable);
    connect(m_process, &QProcess::readyReadStandardError, this, &JavaScriptProcessObject::standardErrorAvailable);
    connect(m_process, &QProcess::finished, this, &JavaScriptProcessObject::finished);
}

JavaScriptProcessObject::~JavaScriptProcessObject()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool JavaScriptProcessObject::start(const QString &program, const QStringList &arguments)
{
    // An empty environment is none: the program gets the IDE's.
    m_process->setProcessEnvironment(m_environment.isEmpty() ? QProcessEnvironment::systemEnvironment()
                                                             : m_environment);
    m_process->start(program, arguments);
    return !(m_process->state() == QProcess::NotRunning && m_process->error() == QProcess::FailedToStart);
}

bool JavaScriptProcessObject::isRunning()
{
    return m_process->state() != QProcess::NotRunning;
}

void JavaScriptProcessObject::kill()
{
    m_process->kill();
}

QString JavaScriptProcessObject::getEnvironmentVariable(const QString &variable, const QString &defaultValue)
{
    return m_environment.value(variable, defaultValue);
}

void JavaScriptProcessObject::setEnvironmentVariable(const QString &variable, const QString &value)
{
    m_environment.insert(variable, value);
}

void JavaScriptProcessObject::removeEnvironmentVariable(const QString &variable)
{
    m_environment.remove(variable);
}

void JavaScriptProcessObject::setWorkingDirectory(const QString &dir)
{
    m_process->setWorkingDirectory(dir);
}

QString JavaScriptProcessObject::readStandardOutput()
{
    return latin1UpToZero(m_process->readAllStandardOutput());
}

QString JavaScriptProcessObject::readStandardOutputLine()
{
    return readLine(QProcess::StandardOutput);
}

bool JavaScriptProcessObject::canReadStandardOutputLine()
{
    return canReadLine(QProcess::StandardOutput);
}

QString JavaScriptProcessObject::readStandardError()
{
    return latin1UpToZero(m_process->readAllStandardError());
}

QString JavaScriptProcessObject::readStandardErrorLine()
{
    return readLine(QProcess::StandardError);
}

bool JavaScriptProcessObject::canReadStandardErrorLine()
{
    return canReadLine(QProcess::StandardError);
}

void JavaScriptProcessObject::writeStandardInput(const QString &str)
{
    // A program still starting gets it once it runs.
    if (m_process->state() != QProcess::NotRunning)
        m_process->write(str.toUtf8());
}

int JavaScriptProcessObject::exitCode()
{
    return m_process->exitCode();
}

bool JavaScriptProcessObject::normalExit()
{
    return m_process->exitStatus() == QProcess::NormalExit;
}

bool JavaScriptProcessObject::waitForFinished(int msecs)
{
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(msecs);
    return m_process->state() == QProcess::NotRunning;
}

// One line up to and including the next "\n" (or what is waiting when no
// newline has come), without that "\n".
QString JavaScriptProcessObject::readLine(QProcess::ProcessChannel channel)
{
    m_process->setReadChannel(channel);
    QByteArray line = m_process->canReadLine() ? m_process->readLine() : m_process->readAll();
    if (line.endsWith('\n'))
        line.chop(1);
    return latin1UpToZero(line);
}

bool JavaScriptProcessObject::canReadLine(QProcess::ProcessChannel channel)
{
    m_process->setReadChannel(channel);
    return m_process->canReadLine();
}
