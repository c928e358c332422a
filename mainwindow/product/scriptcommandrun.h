#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// One command a script runs to its end (the studio object's spawn).
struct ScriptCommand
{
    QString program;
    QStringList arguments;
    QString workingDirectory;
    // -1: no time limit; any other negative count acts as 0.
    int timeoutMsecs = -1;
    // Set in key order over the (inherited or empty) environment; an
    // environment left empty means the IDE's own.
    QVariantMap environment;
    bool inheritEnvironment = true;
    // A codec name for both outputs; empty or unknown: Latin-1 up to the
    // first zero byte.
    QString encoding;
};

// Runs the command with its standard input closed, keeping the IDE's timers
// and paint events running (user input waits) until the program ends, the
// time limit passes or `stopRequested` answers true (a stop counts as the
// time limit). The answer holds "error" ("failed to start", "timeout",
// "fault"), or "status" for a normal exit, and "stdout" and "stderr" unless
// the program did not start. A program still running at the end is killed.
QVariantMap runScriptCommand(const ScriptCommand &command, const std::function<bool()> &stopRequested);

// Bytes read from a program as text one character per byte, up to the first
// zero byte.
QString latin1UpToZero(const QByteArray &bytes);
