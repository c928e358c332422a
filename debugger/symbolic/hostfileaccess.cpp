#include "debugger/symbolic/hostfileaccess.h"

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
    : m_directory(scratchDirectory)
{
}

QByteArray ConfinedHostFileAccess::hostPath(const QByteArray &path) const
{
    QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    for (char &c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || c == '.' || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    if (name.isEmpty() || name == "." || name == "..")
        name = "_";
    return QFile::encodeName(m_directory) + '/' + name;
}

FILE *ConfinedHostFileAccess::open(const QByteArray &path, const char *mode)
{
    return std::fopen(hostPath(path).constData(), mode);
}

FILE *ConfinedHostFileAccess::reopen(const QByteArray &path, const char *mode, FILE *stream)
{
    return std::freopen(hostPath(path).constData(), mode, stream);
}

int ConfinedHostFileAccess::remove(const QByteArray &path)
{
    return std::remove(hostPath(path).constData());
}

int ConfinedHostFileAccess::rename(const QByteArray &from, const QByteArray &to)
{
    return std::rename(hostPath(from).constData(), hostPath(to).constData());
}

QByteArray ConfinedHostFileAccess::temporaryName()
{
    for (;;) {
        const QByteArray name = hostPath("tmp" + QByteArray::number(++m_nextName));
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
