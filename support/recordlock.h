#pragma once

#include <QString>

class QFile;

// Advisory locks between processes on whole files (POSIX fcntl record locks,
// start 0, length 0: the whole file whatever its size), taken without waiting.
// A shared lock is a read lock, an exclusive lock a write lock. The lock
// belongs to the process and the open descriptor: closing any descriptor of
// the file in this process, or ending the process, releases it. Within one
// process such locks do not exclude each other.

bool lockWholeFile(QFile &file, bool exclusive);
bool unlockWholeFile(QFile &file);
// Retries lockWholeFile every 10 ms: timeout / 10 + 1 attempts in all.
bool lockWholeFileWithin(QFile &file, int timeoutMilliseconds, bool exclusive);

// True while the open descriptor is the file that path names (the same device
// and inode): false once that file has been removed or replaced.
bool descriptorNamesPath(int descriptor, const QString &path);

namespace QTx {

// A lock file that exists while it is held (the settings store keeps one beside
// its file). A lock file left behind by a process that died is simply locked
// again. After the lock is taken the file at the path is checked to be the one
// locked; releasing removes the file before the lock goes, so a process that
// opened the old file meanwhile finds it gone and tries again.
class LockFile
{
public:
    explicit LockFile(const QString &fileName);
    virtual ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // One attempt; true at once when already locked.
    bool tryLock();
    // Attempts every 10 ms, timeout / 10 + 1 in all.
    bool lock(int timeoutMilliseconds);
    // Removes the lock file and releases the lock, when held.
    void unlock();
    bool isLocked() const { return locked; }
    QString fileName() const { return name; }

private:
    bool attempt();

    QString name;
    int descriptor = -1;
    bool locked = false;
};

} // namespace QTx
