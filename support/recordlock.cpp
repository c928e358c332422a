#include "support/recordlock.h"

#include "support/oshelpers.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool setWholeFileLock(int descriptor, short type)
{
    if (descriptor < 0)
        return false;
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0;
    int result;
    while ((result = fcntl(descriptor, F_SETLK, &request)) == -1 && errno == EINTR) {
    }
    return result == 0;
}

template<typename Attempt>
bool retryWithin(int timeoutMilliseconds, Attempt attempt)
{
    const int attempts = (timeoutMilliseconds > 0 ? timeoutMilliseconds / 10 : 0) + 1;
    for (int i = 0; i < attempts; ++i) {
        if (attempt())
            return true;
        if (i + 1 < attempts)
            sleepMilliseconds(10);
    }
    return false;
}

} // namespace

bool lockWholeFile(QFile &file, bool exclusive)
{
    return setWholeFileLock(file.handle(), exclusive ? F_WRLCK : F_RDLCK);
}

bool unlockWholeFile(QFile &file)
{
    return setWholeFileLock(file.handle(), F_UNLCK);
}

bool lockWholeFileWithin(QFile &file, int timeoutMilliseconds, bool exclusive)
{
    return retryWithin(timeoutMilliseconds, [&] { return lockWholeFile(file, exclusive); });
}

bool descriptorNamesPath(int descriptor, const QString &path)
{
    struct stat open {}, named {};
    if (fstat(descriptor, &open) != 0 || stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

namespace QTx {

LockFile::LockFile(const QString &fileName) : name(fileName) {}

LockFile::~LockFile()
{
    unlock();
}

bool LockFile::attempt()
{
    const QByteArray path = QFile::encodeName(name);
    // A file removed by its previous holder between our open and our lock is
    // locked in vain: open the new one. Bounded, in case of constant churn.
    for (int round = 0; round < 3; ++round) {
        descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0)
            return false;
        if (!setWholeFileLock(descriptor, F_WRLCK)) {
            ::close(descriptor);
            descriptor = -1;
            return false;
        }
        if (descriptorNamesPath(descriptor, name)) {
            locked = true;
            return true;
        }
        ::close(descriptor);
        descriptor = -1;
    }
    return false;
}

bool LockFile::tryLock()
{
    return locked || attempt();
}

bool LockFile::lock(int timeoutMilliseconds)
{
    return locked || retryWithin(timeoutMilliseconds, [this] { return attempt(); });
}

void LockFile::unlock()
{
    if (!locked)
        return;
    // Remove while still holding the lock: whoever opened this file meanwhile
    // sees after locking that it is no longer the one at the path.
    ::unlink(QFile::encodeName(name).constData());
    ::close(descriptor);
    descriptor = -1;
    locked = false;
}

} // namespace QTx
