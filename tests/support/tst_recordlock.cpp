#include "support/recordlock.h"

#include "support/process.h"

#include <QTest>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A second process (python3) that holds an fcntl lock on a file until killed.
class LockHolder
{
public:
    LockHolder(const QString &path, bool exclusive) : process(&lines, &errors)
    {
        QStringList arguments{QStringLiteral("python3"), QStringLiteral("-c"),
                              QStringLiteral("import fcntl, sys, time\n"
                                             "f = open(sys.argv[1], 'a+')\n"
                                             "fcntl.lockf(f, fcntl.LOCK_EX if sys.argv[2] == 'x' else fcntl.LOCK_SH)\n"
                                             "print('locked', flush=True)\n"
                                             "time.sleep(60)\n"),
                              path, exclusive ? QStringLiteral("x") : QStringLiteral("s")};
        if (process.start(arguments, QString(), true, false) != 0)
            return;
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        while (lines.isEmpty() && timer.elapsed() < 10000 && process.poll(status)) {
        }
    }
    ~LockHolder() { release(); }
    bool holds() const { return lines == QStringList{QStringLiteral("locked")}; }
    void release() { process.kill(); }

private:
    QStringList lines, errors;
    QTxProcess process;
};

} // namespace

class TestRecordLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lockFileFailsWhileAnotherProcessHoldsIt();
    void unlockRemovesTheLockFile();
    void neverLockedLeavesFileAlone();
    void missingDirectoryFailsAfterTimeOut();
    void sharedAndExclusiveWholeFileLocks();
    void lockWithinTimesOut();
    void removedFileNoLongerNamedByPath();

private:
    QTemporaryDir directory;
};

void TestRecordLock::lockFileFailsWhileAnotherProcessHoldsIt()
{
    const QString path = directory.filePath(QStringLiteral("settings.xml.lck"));
    LockHolder holder(path, true);
    QVERIFY(holder.holds());
    QTx::LockFile lockFile(path);
    QVERIFY(!lockFile.tryLock());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!lockFile.lock(300));
    QVERIFY(timer.elapsed() >= 290);
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(!lockFile.isLocked());

    // The holder dies and leaves its file behind: the file is simply locked again.
    holder.release();
    QVERIFY(QFile::exists(path));
    QVERIFY(lockFile.lock(300));
    QVERIFY(lockFile.tryLock());
    QVERIFY(lockFile.lock(0));
}

void TestRecordLock::unlockRemovesTheLockFile()
{
    const QString path = directory.filePath(QStringLiteral("a.lck"));
    {
        QTx::LockFile lockFile(path);
        QVERIFY(lockFile.lock(0));
        QVERIFY(QFile::exists(path));
        lockFile.unlock();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!lockFile.isLocked());
        QVERIFY(lockFile.tryLock());
    }
    QVERIFY(!QFile::exists(path));

    // Once released, another process can take it.
    QTx::LockFile again(path);
    QVERIFY(again.lock(0));
    again.unlock();
    LockHolder holder(path, true);
    QVERIFY(holder.holds());
}

void TestRecordLock::neverLockedLeavesFileAlone()
{
    const QString path = directory.filePath(QStringLiteral("kept.lck"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    {
        QTx::LockFile lockFile(path);
    }
    QVERIFY(QFile::exists(path));
}

void TestRecordLock::missingDirectoryFailsAfterTimeOut()
{
    QTx::LockFile lockFile(directory.filePath(QStringLiteral("missing/x.lck")));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!lockFile.lock(50));
    QVERIFY(timer.elapsed() >= 45);
}

void TestRecordLock::sharedAndExclusiveWholeFileLocks()
{
    const QString path = directory.filePath(QStringLiteral("shared.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    {
        LockHolder reader(path, false);
        QVERIFY(reader.holds());
        QVERIFY(!lockWholeFile(file, true));
        QVERIFY(lockWholeFile(file, false));
        QVERIFY(unlockWholeFile(file));
    }
    {
        LockHolder writer(path, true);
        QVERIFY(writer.holds());
        QVERIFY(!lockWholeFile(file, false));
        QVERIFY(!lockWholeFile(file, true));
    }
    QVERIFY(lockWholeFile(file, true));
    QVERIFY(unlockWholeFile(file));
    QFile closed(path);
    QVERIFY(!lockWholeFile(closed, true));
}

void TestRecordLock::lockWithinTimesOut()
{
    const QString path = directory.filePath(QStringLiteral("within.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    LockHolder writer(path, true);
    QVERIFY(writer.holds());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!lockWholeFileWithin(file, 100, true));
    QVERIFY(timer.elapsed() >= 95);
    writer.release();
    QVERIFY(lockWholeFileWithin(file, 100, true));
}

void TestRecordLock::removedFileNoLongerNamedByPath()
{
    // The check a lock file makes after locking, so that a lock taken on a
    // file its previous holder has just removed is not believed.
    const QString path = directory.filePath(QStringLiteral("race.lck"));
    const QByteArray encoded = QFile::encodeName(path);
    const int descriptor = ::open(encoded.constData(), O_RDWR | O_CREAT, 0666);
    QVERIFY(descriptor >= 0);
    QVERIFY(descriptorNamesPath(descriptor, path));
    QVERIFY(::unlink(encoded.constData()) == 0);
    QVERIFY(!descriptorNamesPath(descriptor, path));
    const int replacement = ::open(encoded.constData(), O_RDWR | O_CREAT, 0666);
    QVERIFY(replacement >= 0);
    QVERIFY(!descriptorNamesPath(descriptor, path));
    QVERIFY(descriptorNamesPath(replacement, path));
    ::close(descriptor);
    ::close(replacement);
}

QTEST_GUILESS_MAIN(TestRecordLock)
#include "tst_recordlock.moc"
