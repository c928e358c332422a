#include "debugger/symbolic/hostfileaccess.h"

#include "settings/environment/runlimits.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

extern char **environ;

namespace {

const QString notRegular = QStringLiteral("not a regular file");

// The open(2) flags of a valid fopen mode.
int openFlags(const char *mode)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r': return update ? O_RDWR : O_RDONLY;
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    default: return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    }
}

// Whether a stream of the valid mode reads.
bool readsStream(const char *mode)
{
    return mode[0] == 'r' || std::strchr(mode, '+') != nullptr;
}

} // namespace

HostFileAccess::~HostFileAccess() = default;

FILE *HostFileAccess::streamOf(FileDescriptor &file, const QByteArray &path, const char *mode, bool fifos,
                               int savedErrno)
{
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return nullptr;
    // Swapped in since the name was looked at, or reached through a room's
    // link: a read would wait on a pipe, or take a device's bytes.
    if (readsStream(mode) && !S_ISREG(status.st_mode)) {
        refuse(path, notRegular);
        return nullptr;
    }
    // A FIFO opened all the same would hold the request at its first read
    // or write.
    if (!fifos && S_ISFIFO(status.st_mode)) {
        errno = EACCES;
        return nullptr;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return nullptr;
    FILE *stream = ::fdopen(file.get(), mode);
    // Links read on the way leave errno set; the caller's request reports
    // only what its own call sets.
    if (stream) {
        file.release();
        errno = savedErrno;
    }
    return stream;
}

int HostFileAccess::close(FILE *stream)
{
    return std::fclose(stream);
}

void HostFileAccess::refuse(const QByteArray &path, const QString &reason)
{
    if (m_refused)
        m_refused(path, reason);
    errno = EACCES;
}

bool isValidOpenMode(const char *mode)
{
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a'))
        return false;
    bool plus = false, binary = false;
    for (const char *c = mode + 1; *c; ++c) {
        bool &seen = *c == '+' ? plus : binary;
        if ((*c != '+' && *c != 'b') || seen)
            return false;
        seen = true;
    }
    return true;
}

std::unique_ptr<HostFileAccess> targetHostFileAccess(const QStringList &projectFolders)
{
    if (targetFullHostFileAccess())
        return std::make_unique<StdioHostFileAccess>();
    return std::make_unique<ConfinedHostFileAccess>(projectFolders);
}

FILE *HostFileAccess::temporaryFile()
{
    return std::tmpfile();
}

FILE *StdioHostFileAccess::open(const QByteArray &path, const char *mode)
{
    if (!isValidOpenMode(mode)) {
        errno = EINVAL;
        return nullptr;
    }
    // What the name is, asked before anything is opened: opening a device
    // acts on it, and a pipe with no writer would hold the request (and the
    // window serving it) for good.
    struct stat status {};
    if (readsStream(mode) && ::stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        refuse(path, notRegular);
        return nullptr;
    }
    const int saved = errno;
    FileDescriptor file(::open(path.constData(), openFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.isValid())
        return nullptr;
    return streamOf(file, path, mode, true, saved);
}

// The old stream closes first (and flushes), as freopen does; the new one
// takes its place.
FILE *StdioHostFileAccess::reopen(const QByteArray &path, const char *mode, FILE *stream)
{
    std::fclose(stream);
    return open(path, mode);
}

int StdioHostFileAccess::remove(const QByteArray &path)
{
    return std::remove(path.constData());
}

int StdioHostFileAccess::rename(const QByteArray &from, const QByteArray &to)
{
    return std::rename(from.constData(), to.constData());
}

QByteArray StdioHostFileAccess::temporaryName()
{
    // tmpnam's names can be taken between the call and their use; a random
    // name that no file has leaves a far smaller window.
    const QString directory = QDir::tempPath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1/target-%2").arg(directory).arg(
            QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return QFile::encodeName(name);
    }
    return {};
}

std::optional<QByteArray> StdioHostFileAccess::environmentVariable(const QByteArray &name)
{
    const char *value = std::getenv(name.constData());
    if (!value)
        return std::nullopt;
    return QByteArray(value);
}

int StdioHostFileAccess::runCommand(const QByteArray &command)
{
    char shell[] = "/bin/sh";
    char option[] = "-c";
    QByteArray text = command;
    char *arguments[] = {shell, option, text.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, shell, nullptr, nullptr, arguments, environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

ConfinedHostFileAccess::ConfinedHostFileAccess(const QString &scratchDirectory)
    : ConfinedHostFileAccess(QStringList{scratchDirectory})
{
}

ConfinedHostFileAccess::ConfinedHostFileAccess(const QStringList &folders) : m_tree(folders)
{
}

QByteArray ConfinedHostFileAccess::hostPath(const QByteArray &path) const
{
    return m_tree.hostPath(m_tree.place(path));
}

std::optional<ConfinedTree::Place> ConfinedHostFileAccess::allowedPlace(const QByteArray &path)
{
    ConfinedTree::Place place = m_tree.place(path);
    if (!place.isInside()) {
        refuse(path);
        return std::nullopt;
    }
    return place;
}

// The stream of a valid mode; null with errno set, or refused.
FILE *ConfinedHostFileAccess::openStream(const QByteArray &path, const char *mode)
{
    const std::optional<ConfinedTree::Place> place = allowedPlace(path);
    if (!place)
        return nullptr;
    const int saved = errno;
    FileDescriptor file;
    // Without waiting: a FIFO would hold the serving thread until its other
    // end opens (a writer with no reader fails at once with ENXIO).
    switch (m_tree.open(*place, openFlags(mode) | O_NONBLOCK | O_NOCTTY, file)) {
    case ConfinedTree::Outcome::Refused: refuse(path); return nullptr;
    case ConfinedTree::Outcome::Failed: return nullptr;
    case ConfinedTree::Outcome::Done: break;
    }
    return streamOf(file, path, mode, false, saved);
}

bool ConfinedHostFileAccess::nameInFolder(const QByteArray &path, FileDescriptor &directory, QByteArray &name)
{
    const std::optional<ConfinedTree::Place> place = allowedPlace(path);
    if (!place)
        return false;
    const int saved = errno;
    switch (m_tree.parent(*place, directory, name)) {
    case ConfinedTree::Outcome::Refused: refuse(path); return false;
    case ConfinedTree::Outcome::Failed: return false;
    case ConfinedTree::Outcome::Done: break;
    }
    errno = saved;
    return true;
}

FILE *ConfinedHostFileAccess::open(const QByteArray &path, const char *mode)
{
    if (!isValidOpenMode(mode)) {
        errno = EINVAL;
        return nullptr;
    }
    return openStream(path, mode);
}

// The old stream closes first (and flushes), as freopen does; the new one
// takes its place.
FILE *ConfinedHostFileAccess::reopen(const QByteArray &path, const char *mode, FILE *stream)
{
    if (!isValidOpenMode(mode)) {
        std::fclose(stream);
        errno = EINVAL;
        return nullptr;
    }
    if (!m_tree.place(path).isInside()) {
        refuse(path);
        std::fclose(stream);
        errno = EACCES;
        return nullptr;
    }
    std::fclose(stream);
    return openStream(path, mode);
}

// remove(3) on the name: a file or link is unlinked, an empty directory
// removed.
int ConfinedHostFileAccess::remove(const QByteArray &path)
{
    FileDescriptor directory;
    QByteArray name;
    if (!nameInFolder(path, directory, name))
        return -1;
    if (::unlinkat(directory.get(), name.constData(), 0) == 0)
        return 0;
    if (errno != EISDIR)
        return -1;
    return ::unlinkat(directory.get(), name.constData(), AT_REMOVEDIR);
}

int ConfinedHostFileAccess::rename(const QByteArray &from, const QByteArray &to)
{
    FileDescriptor fromDirectory, toDirectory;
    QByteArray fromName, toName;
    if (!nameInFolder(from, fromDirectory, fromName) || !nameInFolder(to, toDirectory, toName))
        return -1;
    return ::renameat(fromDirectory.get(), fromName.constData(), toDirectory.get(), toName.constData());
}

QByteArray ConfinedHostFileAccess::temporaryName()
{
    if (m_tree.isEmpty())
        return {};
    for (;;) {
        const QByteArray name = m_tree.firstFolder() + "/tmp" + QByteArray::number(++m_nextName);
        if (!QFileInfo::exists(QFile::decodeName(name)))
            return name;
    }
}

std::optional<QByteArray> ConfinedHostFileAccess::environmentVariable(const QByteArray &name)
{
    const auto found = environment.constFind(name);
    if (found == environment.constEnd())
        return std::nullopt;
    return *found;
}

int ConfinedHostFileAccess::runCommand(const QByteArray &command)
{
    commands << command;
    return commandStatus;
}
