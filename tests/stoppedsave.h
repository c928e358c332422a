#pragma once

// A save made by another process that stops itself (SIGSTOP) at one step:
// the helper tests/support/savehelper.cpp saves a file as the binary
// editor does, with one backup. A test kills it there (SIGKILL, as a user's
// kill -9 would) or acts while it is alive and then lets it go on.
//
// The steps: "writing" (half of the new contents written to the temporary
// file), "syncing" (all written, before the sync), "renaming" (synced and
// the old file kept aside, before the rename over the file) and "keeping"
// (the new file in place, before the old one becomes its backup).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <csignal>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace stoppedsave {

// Contents of `size` bytes: numbered lines that begin with `tag`.
inline QByteArray contents(char tag, qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 16);
    for (int line = 0; bytes.size() < size; ++line)
        bytes += tag + QByteArray::number(line).rightJustified(8, '0') + '\n';
    bytes.truncate(size);
    return bytes;
}

class StoppedSave
{
public:
    // Starts the helper on `path` and waits until it has stopped at `step`
    // (the new contents are contents('n', size)).
    StoppedSave(const QString &path, const char *step, qsizetype size)
    {
        const QByteArray program = TESSARY_BINARY_DIR "/tests/savehelper";
        const QByteArray file = path.toLocal8Bit();
        const QByteArray bytes = QByteArray::number(size);
        char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(file.constData()),
                             const_cast<char *>(step), const_cast<char *>(bytes.constData()), nullptr};
        if (::posix_spawn(&m_pid, program.constData(), nullptr, nullptr, arguments, environ) != 0) {
            m_pid = -1;
            m_failure = QStringLiteral("savehelper could not be started");
            return;
        }
        int status = 0;
        if (!waitFor(WUNTRACED, status))
            return;
        if (WIFSTOPPED(status)) {
            m_stopped = true;
            return;
        }
        m_failure = QStringLiteral("savehelper ended before it stopped (status %1)").arg(status);
        m_pid = -1;
    }
    ~StoppedSave()
    {
        if (m_pid > 0)
            kill();
    }
    StoppedSave(const StoppedSave &) = delete;
    StoppedSave &operator=(const StoppedSave &) = delete;

    bool isStopped() const { return m_stopped; }
    QByteArray failure() const { return m_failure.toLocal8Bit(); }

    // Ends the stopped save as kill -9 does; true once it died of that.
    bool kill()
    {
        if (m_pid <= 0)
            return false;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        const bool ended = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // Lets the save go on; true once it ended with success.
    bool resume()
    {
        if (m_pid <= 0)
            return false;
        ::kill(m_pid, SIGCONT);
        int status = 0;
        const bool ended = waitFor(0, status);
        m_pid = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    // Waits for a change the flags ask for, with a deadline generous enough
    // for a loaded machine.
    bool waitFor(int flags, int &status)
    {
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            const pid_t changed = ::waitpid(m_pid, &status, flags | WNOHANG);
            if (changed == m_pid)
                return true;
            if (changed < 0) {
                m_failure = QStringLiteral("savehelper cannot be waited for");
                m_pid = -1;
                return false;
            }
            ::usleep(10000);
        }
        m_failure = QStringLiteral("savehelper did not reach its step in time");
        return false;
    }

    pid_t m_pid = -1;
    bool m_stopped = false;
    QString m_failure;
};

} // namespace stoppedsave
