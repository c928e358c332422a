#pragma once

#include <QByteArray>
#include <QString>

// The master side of a new POSIX pseudo-terminal ("/dev/ptmx", granted and
// unlocked, never this process's controlling terminal), closed when the
// object goes. The debugged program gets the slave side by its name.
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    ~PseudoTerminal();

    // Closes the one held, then opens a new one; false (and closed) when
    // any step fails or the slave has no name.
    bool open();
    void close();
    // No echo, no line editing, no line-end mapping: the pseudo-terminal
    // carries bytes only. False when the mode cannot be set.
    bool makeRaw();

    bool isOpen() const { return m_fd >= 0; }
    // -1 when closed.
    int fd() const { return m_fd; }
    const QString &slaveName() const { return m_slaveName; }

    // The number of bytes waiting to be read from the descriptor (FIONREAD);
    // -1 when the query fails.
    static int bytesWaiting(int fd);
    // What is waiting on the descriptor, read 4096 bytes at a time until
    // nothing waits, a read fails or 1 MiB has been read.
    static QByteArray readWaiting(int fd);
    // Writes all of the bytes, repeating partial writes; false on an error.
    static bool writeAll(int fd, const QByteArray &bytes);
    // Copies what waits on one descriptor to another, at most 1 MiB; stops
    // at the first read or write error.
    static void relayTerminal(int from, int to);

private:
    int m_fd = -1;
    QString m_slaveName;
};
