#pragma once

#include "debugger/symbolic/confinedtree.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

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

    // Called with the target's path whenever a request is refused: with an
    // empty reason when the path lies outside the files the target may
    // reach, with "not a regular file" when a stream that reads would be
    // opened on a pipe, a device, a socket or a folder (or a link to one).
    using RefusalHandler = std::function<void(const QByteArray &path, const QString &reason)>;
    void setRefusalHandler(RefusalHandler handler) { m_refused = std::move(handler); }

protected:
    // Sets errno to EACCES and reports the path (and the reason).
    void refuse(const QByteArray &path, const QString &reason = QString());
    // The stream of a descriptor opened without blocking in the valid
    // mode: a stream that reads only on a regular file (else refused, "not a
    // regular file"), a FIFO not at all when `fifos` is false (EACCES,
    // unreported); blocking again once open, errno back to `savedErrno`.
    // Null with errno set.
    FILE *streamOf(FileDescriptor &file, const QByteArray &path, const char *mode, bool fifos, int savedErrno);

private:
    RefusalHandler m_refused;
};

// The host's own files, environment and shell. A stream that reads (modes
// "r", "r+", "w+", "a+") opens only on a regular file, a link to one
// included: what the name is gets asked before anything is opened, so a
// pipe, a device, a socket or a folder is refused at once with EACCES
// (reported, "not a regular file") and never opened. A stream that only
// writes opens on what is there as before (a device, a FIFO someone reads),
// but never waits: a FIFO nothing reads fails at once with ENXIO.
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

// Host files reached only inside a set of folders (a project's folder and
// its output folder, or a scratch directory), resolved by descriptor
// (ConfinedTree): a relative path is taken from the first folder, links are
// followed while they stay inside, and a path that does not lie below one
// of the folders is refused with EACCES (and reported), as is every mode of
// fopen other than [rwa] with an optional '+' and 'b'. A FIFO is never
// waited for: it is refused at once with EACCES (ENXIO when opened for
// writing while nothing reads it); a stream that reads opens only on a
// regular file (else EACCES, reported "not a regular file"). Removing and
// renaming act on the name itself: a link goes, never what it points to.
// Environment variables come from a fixed table; commands are recorded,
// never run.
class ConfinedHostFileAccess : public HostFileAccess
{
public:
    explicit ConfinedHostFileAccess(const QString &scratchDirectory);
    explicit ConfinedHostFileAccess(const QStringList &folders);

    FILE *open(const QByteArray &path, const char *mode) override;
    FILE *reopen(const QByteArray &path, const char *mode, FILE *stream) override;
    int remove(const QByteArray &path) override;
    int rename(const QByteArray &from, const QByteArray &to) override;
    QByteArray temporaryName() override;
    std::optional<QByteArray> environmentVariable(const QByteArray &name) override;
    int runCommand(const QByteArray &command) override;

    // The host path a target path stands for by its text ("." and ".."
    // folded, links not looked at); empty when it lies outside every
    // folder.
    QByteArray hostPath(const QByteArray &path) const;
    // The folders and their resolution (and its test seams).
    ConfinedTree &tree() { return m_tree; }

    QMap<QByteArray, QByteArray> environment;
    QList<QByteArray> commands;
    int commandStatus = 0;

private:
    // The place of a path inside a folder; refused (and reported) when
    // it lies in none.
    std::optional<ConfinedTree::Place> allowedPlace(const QByteArray &path);
    FILE *openStream(const QByteArray &path, const char *mode);
    // The directory holding the path's last name, and that name.
    bool nameInFolder(const QByteArray &path, FileDescriptor &directory, QByteArray &name);

    ConfinedTree m_tree;
    int m_nextName = 0;
};

// Whether a mode text of fopen is one C defines: "r", "w" or "a", then at
// most one '+' and one 'b' in either order.
bool isValidOpenMode(const char *mode);

// The host access of a target program of a project: confined to the given
// folders unless the user allowed target programs full host file access.
std::unique_ptr<HostFileAccess> targetHostFileAccess(const QStringList &projectFolders);
