#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QMap>
#include <QString>

// The host services through which the target I/O server reaches host files
// and the environment on behalf of a program on the target: opening and
// closing streams, removing and renaming files, temporary files and names,
// environment variables and commands. Reading, writing and positioning an
// open stream use C stdio directly. Paths are the target's bytes.
class HostFileAccess
{
public:
    virtual ~HostFileAccess();

    virtual FILE *open(const QByteArray &path, const char *mode) = 0;
    // Reopens the stream on the path; null (and the stream closed) on failure.
    virtual FILE *reopen(const QByteArray &path, const char *mode, FILE *stream) = 0;
    virtual int close(FILE *stream);
    virtual int remove(const QByteArray &path) = 0;
    virtual int rename(const QByteArray &from, const QByteArray &to) = 0;
    // An anonymous file removed when closed.
    virtual FILE *temporaryFile();
    // A name in the temporary directory that no file has; empty when none
    // could be found.
    virtual QByteArray temporaryName() = 0;
    virtual std::optional<QByteArray> environmentVariable(const QByteArray &name) = 0;
    // Runs the command with "/bin/sh" "-c" from an argument vector; the
    // wait status as system() gives it, -1 when it could not be started.
    virtual int runCommand(const QByteArray &command) = 0;
};

// The host's own files, environment and shell.
class StdioHostFileAccess : public HostFileAccess
{
public:
    FILE *open(const QByteArray &path, const char *mode) override;
    FILE *reopen(const QByteArray &path, const char *mode, FILE *stream) override;
    int remove(const QByteArray &path) override;
    int rename(const QByteArray &from, const QByteArray &to) override;
    QByteArray temporaryName() override;
    std::optional<QByteArray> environmentVariable(const QByteArray &name) override;
    int runCommand(const QByteArray &command) override;
};

// Every path confined to one scratch directory: a path names the file of
// its last component there (characters other than letters, digits, '.',
// '-' and '_' become '_'; "", "." and ".." become "_"). Environment
// variables come from a fixed table; commands are recorded, never run.
class ConfinedHostFileAccess : public HostFileAccess
{
public:
    explicit ConfinedHostFileAccess(const QString &scratchDirectory);

    FILE *open(const QByteArray &path, const char *mode) override;
    FILE *reopen(const QByteArray &path, const char *mode, FILE *stream) override;
    int remove(const QByteArray &path) override;
    int rename(const QByteArray &from, const QByteArray &to) override;
    QByteArray temporaryName() override;
    std::optional<QByteArray> environmentVariable(const QByteArray &name) override;
    int runCommand(const QByteArray &command) override;

    // The host path a target path stands for.
    QByteArray hostPath(const QByteArray &path) const;

    QMap<QByteArray, QByteArray> environment;
    QList<QByteArray> commands;
    int commandStatus = 0;

private:
    QString m_directory;
    int m_nextName = 0;
};
