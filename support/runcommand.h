#pragma once

#include "support/cancellation.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// One-call ways of running another program, always from an argument vector.

// How long a child that runProcess waits for may take unless the caller
// gives a token of its own: a dependency scanner or a version query that
// hangs must not hang the IDE with it.
inline constexpr std::chrono::seconds runProcessTimeLimit{60};

// The most output a caller that keeps a child's whole output takes from it
// (a flood of disassembly must not take the IDE's memory), and the last
// output line that says the rest was cut.
inline constexpr qint64 runProcessOutputLimit = qint64(64) << 20;
inline constexpr char runProcessTruncatedLine[] = "... output truncated";
// What runProcess answers for a child whose output passed the limit.
inline constexpr int runProcessOutputCut = -2;

// The token runProcess uses by default: runProcessTimeLimit, naming the
// program in its stop message.
Cancellation runProcessToken(const QStringList &arguments);

// Runs arguments[0] with the rest as its arguments in the working directory.
// With wait: collects the output lines (decoded with the named encoding, or
// as Latin-1) into whichever lists are given and answers the exit status once
// the child has ended (-1 when it could not be run). Without wait: starts the
// child and answers at once what the start reported (-1 for an empty list or
// a program that cannot be run); nothing is collected. An encoding name that names no encoding runs
// nothing: the answer is -1, with "unknown text encoding <name>" as an error
// line when that list is given.
// A waited-for child runs in a process group of its own and is polled with
// the token (by default runProcessToken): when the token stops the run
// (deadline, cancel from another thread) the group is ended, the token's
// message becomes an error line and the answer is -1.
int runProcess(const QStringList &arguments, bool wait, const QString &workingDirectory,
               QStringList *outputLines = nullptr, QStringList *errorLines = nullptr,
               const QByteArray &encodingName = QByteArray());
int runProcess(const QStringList &arguments, bool wait, const QString &workingDirectory, QStringList *outputLines,
               QStringList *errorLines, const QByteArray &encodingName, Cancellation token);
// The same with a limit on the output collected (bytes of both streams, see
// QTxProcess::setOutputLimit; 0 none): a waited-for child whose output
// passes it is ended with its group, the lines before the limit are kept,
// runProcessTruncatedLine becomes the last output line and the answer is
// runProcessOutputCut.
int runProcess(const QStringList &arguments, bool wait, const QString &workingDirectory, QStringList *outputLines,
               QStringList *errorLines, const QByteArray &encodingName, Cancellation token, qint64 outputLimit);

// Runs a tool that reads the input on its standard input and must finish
// within the time-out (for each of starting, writing and finishing). Answers
// its exit code and fills both outputs, or -1 when it could not start, the
// input could not be written in time, it did not finish in time or it crashed
// (the outputs are then left alone). A child that overruns is ended.
int runProcessWithInput(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                        const QByteArray &input, QByteArray &output, QByteArray &errorOutput,
                        int timeoutMilliseconds);

// The installation's own small command programs ("cp", "xmlcp", "mkhdr",
// "chmod", "rm", "mv", "mkdir", "echo", matched case-sensitively) become the
// installation directory followed by "/bin/" and the name; any other name is
// answered unchanged.
QString builtinCommandPath(const QString &name);
