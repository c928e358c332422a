#pragma once

#include "projectexplorer/core/sourcecontrolinterface.h"
#include "support/cancellation.h"
#include "support/process.h"

#include <QByteArrayList>
#include <QStringList>

// A provider's command: its standard-output and standard-error lines are
// kept as 8-bit texts for the provider to read until its next command. At
// most maximumLines lines are kept; past that one error line "output
// truncated" is added and later lines are dropped (the child still runs).
// Lines are cut at maximumLineLength bytes (Process's piece length), the rest
// of a longer line dropped.
class SourceCodeControlSystemProcess : public Process
{
public:
    static constexpr int maximumLines = 100000;
    static constexpr qsizetype maximumLineLength = Process::maximumLineLength;

    SourceCodeControlSystemProcess();
    ~SourceCodeControlSystemProcess() override;

    const SourceControlTextList &outputLines() const { return m_outputView; }
    const SourceControlTextList &errorLines() const { return m_errorView; }
    // The texts as lists of byte arrays, for the host's own reading.
    const QByteArrayList &output() const { return m_output; }
    const QByteArrayList &errors() const { return m_errors; }

    // An error line of the host's own (time-out, cancel).
    void addErrorLine(const QByteArray &line);

protected:
    void lineReceived(bool fromStandardOutput, const QByteArray &line) override;
    void pieceReceived(bool fromStandardOutput, const QByteArray &bytes, LinePiece piece) override;

private:
    void append(QByteArrayList &lines, SourceControlTextList &view, const QByteArray &line);

    // The views point into the byte arrays, which are never changed once
    // appended; a QByteArrayList may move its elements but not their data.
    QByteArrayList m_output;
    QByteArrayList m_errors;
    SourceControlTextList m_outputView;
    SourceControlTextList m_errorView;
    bool m_truncated = false;
};

// Sends SIGTERM to the child (its process group when it leads one), then
// SIGKILL after the grace period, and reaps it.
void terminateChild(Process &process, int graceMilliseconds = 500);

// Runs one program to its end inside the constructor (the external merge
// tool): no working directory, output discarded, no time limit of its own.
// The wait lets the application process its events and ends the child when
// the token is cancelled (the IDE's Stop). The exit status stays with the
// object.
class VCSProcess : public Process
{
public:
    VCSProcess(const QStringList &arguments, Cancellation token);
    ~VCSProcess() override;

    bool wasCancelled() const { return m_cancelled; }

protected:
    void lineReceived(bool, const QByteArray &) override {}

private:
    bool m_cancelled = false;
};

// Splits the trailing redirections off a provider's command: only
// standalone redirection words at the end, each followed by its own file
// name word, are taken; any other word (attached forms such as ">x"
// included) stays an argument. Answers the arguments that remain.
QStringList takeTrailingRedirections(const QStringList &words, OutputRedirection &redirection);
