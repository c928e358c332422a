#include "debugger/symbolic/hostfileaccess.h"

#include "settings/environment/runlimits.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

extern char **environ;

HostFileAccess::~HostFileAccess() = default;

int HostFileAccess::close(FILE *stream)
{
    return std::fclose(stream);
}

void HostFileAccess::refuse(const QByteArray &path)
{
    if (m_refused)
        m_refused(path);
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
    return std::fopen(path.constData(), mode);
}

FILE *StdioHostFileAccess::reopen(const QByteArray &path, const char *mode, FILE *stream)
{
    return std::freopen(path.constData(), mode, stream);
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

ConfinedHostFileAccess::ConfinedHostFileAccess(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty())
            m_folders << canonical;
    }
}

QByteArray ConfinedHostFileAccess::hostPath(const QByteArray &path) const
{
    if (m_folders.isEmpty() || path.isEmpty() || path.contains('\0'))
        return {};
    const QString name = QFile::decodeName(path);
    // Joined by hand: QDir would take a name beginning with ':' for one of
    // Qt's resources.
    const QString absolute =
        QDir::cleanPath(name.startsWith(QLatin1Char('/')) ? name : m_folders.first() + QLatin1Char('/') + name);
    // Links are followed as the open would follow them: the file itself when
    // it exists, else its folder (a dangling link could create a file
    // anywhere, so it is refused).
    QFileInfo info(absolute);
    QString resolved;
    if (info.exists()) {
        resolved = info.canonicalFilePath();
    } else if (!info.isSymLink()) {
        const QString folder = QFileInfo(info.path()).canonicalFilePath();
        if (!folder.isEmpty())
            resolved = folder + QLatin1Char('/') + info.fileName();
    }
    if (resolved.isEmpty())
        return {};
    for (const QString &folder : m_folders) {
        if (resolved.startsWith(folder + QLatin1Char('/')))
            return QFile::encodeName(resolved);
    }
    return {};
}

QByteArray ConfinedHostFileAccess::allowedPath(const QByteArray &path)
{
    // Resolving the path may leave errno set; the caller's request reports
    // only what its own call sets.
    const int saved = errno;
    const QByteArray host = hostPath(path);
    errno = saved;
    if (host.isEmpty())
        refuse(path);
    return host;
}

FILE *ConfinedHostFileAccess::open(const QByteArray &path, const char *mode)
{
    if (!isValidOpenMode(mode)) {
        errno = EINVAL;
        return nullptr;
    }
    const QByteArray host = allowedPath(path);
    return host.isEmpty() ? nullptr : std::fopen(host.constData(), mode);
}

FILE *ConfinedHostFileAccess::reopen(const QByteArray &path, const char *mode, FILE *stream)
{
    const QByteArray host = isValidOpenMode(mode) ? allowedPath(path) : QByteArray();
    if (host.isEmpty()) {
        const int error = isValidOpenMode(mode) ? EACCES : EINVAL;
        std::fclose(stream);
        errno = error;
        return nullptr;
    }
    return std::freopen(host.constData(), mode, stream);
}

int ConfinedHostFileAccess::remove(const QByteArray &path)
{
    const QByteArray host = allowedPath(path);
    return host.isEmpty() ? -1 : std::remove(host.constData());
}

int ConfinedHostFileAccess::rename(const QByteArray &from, const QByteArray &to)
{
    const QByteArray hostFrom = allowedPath(from);
    if (hostFrom.isEmpty())
        return -1;
    const QByteArray hostTo = allowedPath(to);
    return hostTo.isEmpty() ? -1 : std::rename(hostFrom.constData(), hostTo.constData());
}

QByteArray ConfinedHostFileAccess::temporaryName()
{
    if (m_folders.isEmpty())
        return {};
    for (;;) {
        const QByteArray name = QFile::encodeName(m_folders.first()) + "/tmp" + QByteArray::number(++m_nextName);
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
