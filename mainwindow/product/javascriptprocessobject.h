#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program a web page starts, feeds and reads while it runs (made by the
// studio object's createProcessObject and added to the page under the name
// the page chose). Output is read as text one character per byte up to the
// first zero byte; the line readers keep a "\r" before the "\n" they drop.
// The environment methods work on the environment set for the process: an
// object made without inheriting starts with none (the program then gets
// the IDE's), and after the first set the program gets exactly the
// variables set. Destroying the object kills a program still running.
class JavaScriptProcessObject : public QObject
{
    Q_OBJECT

public:
    JavaScriptProcessObject(QObject *parent, bool inheritEnvironment);
    ~JavaScriptProcessObject() override;

    Q_INVOKABLE bool start(const QString &program, const QStringList &arguments);
    Q_INVOKABLE bool start(const QString &program) { return start(program, QStringList()); }
    Q_INVOKABLE bool isRunning();
    Q_INVOKABLE void kill();
    Q_INVOKABLE QString getEnvironmentVariable(const QString &variable, const QString &defaultValue);
    Q_INVOKABLE void setEnvironmentVariable(const QString &variable, const QString &value);
    Q_INVOKABLE void removeEnvironmentVariable(const QString &variable);
    Q_INVOKABLE void setWorkingDirectory(const QString &dir);
    Q_INVOKABLE QString readStandardOutput();
    Q_INVOKABLE QString readStandardOutputLine();
    Q_INVOKABLE bool canReadStandardOutputLine();
    Q_INVOKABLE QString readStandardError();
    Q_INVOKABLE QString readStandardErrorLine();
    Q_INVOKABLE bool canReadStandardErrorLine();
    Q_INVOKABLE void writeStandardInput(const QString &str);
    Q_INVOKABLE int exitCode();
    Q_INVOKABLE bool normalExit();
    Q_INVOKABLE bool waitForFinished(int msecs);

Q_SIGNALS:
    void standardOutputAvailable();
    void standardErrorAvailable();
    void finished();

private:
    QString readLine(QProcess::ProcessChannel channel);
    bool canReadLine(QProcess::ProcessChannel channel);

    QProcess *m_process; // a child, killed and deleted with the object
    QProcessEnvironment m_environment;
};
