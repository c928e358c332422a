/*
 * Checks that a file stamp taken before a change differs from one taken after it, even when the
 * modification second, the full time or the size stays the same. Each data row names one change;
 * the test writes a file with a fixed time, stamps it, applies the change and stamps it again. A
 * second test compares stamps taken by path and by open descriptor, and the null stamps.
 */
#include "support/filestamp.h"
#include "tests/filetimes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace filestamptest {

// What another program does to the file after the stamp was taken.
enum class Change {
    None,
    SameSecondOtherNanoseconds, // rewritten with the same size within the second
    SameTimeOtherSize,          // rewritten in place, its time set back exactly
    ReplacedSameTimeAndSize,    // a new file of the same size and time renamed over it
    Removed,
};

constexpr qint64 second = 1700000000;
constexpr qint64 nanoseconds = 250000000;
// A quarter of a second past the full second, which leaves room to move the time within that
// second.
constexpr qint64 time = second * filetimes::perSecond + nanoseconds;

// Returns whether the change was really made, so that a failed write is not mistaken for a stamp
// that missed it.
bool apply(Change change, const QString &path, const QString &beside)
{
    using filetimes::writeWithTime;
    switch (change) {
    case Change::None:
        return true;
    case Change::SameSecondOtherNanoseconds:
        // Still 7 bytes, and 20,000,000 ns later: 270,000,000 ns into the same second, so only the
        // fraction differs.
        return writeWithTime(path, "int b;\n", time + 20000000);
    case Change::SameTimeOtherSize:
        return writeWithTime(path, "int longer;\n", time);
    case Change::ReplacedSameTimeAndSize:
        // The old file still exists while the new one is written, so the two cannot share an
        // inode. Both paths lie in one directory, which keeps the rename within one file system.
        return writeWithTime(beside, "int c;\n", time)
            && ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
    case Change::Removed:
        return QFile::remove(path);
    }
    return false;
}

} // namespace filestamptest

// Lets the enum be a test data column. The macro specialises a Qt template and so has to stand
// outside the namespace.
Q_DECLARE_METATYPE(filestamptest::Change)

class TestFileStamp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tellsChanges_data();
    void tellsChanges();
    void descriptorAndPathAgree();
};

void TestFileStamp::tellsChanges_data()
{
    using filestamptest::Change;
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("same");
    QTest::newRow("unchanged") << Change::None << true;
    QTest::newRow("same second, other nanoseconds") << Change::SameSecondOtherNanoseconds << false;
    QTest::newRow("same time, other size") << Change::SameTimeOtherSize << false;
    QTest::newRow("replaced, same time and size, other inode") << Change::ReplacedSameTimeAndSize << false;
    QTest::newRow("removed") << Change::Removed << false;
}

void TestFileStamp::tellsChanges()
{
    QFETCH(filestamptest::Change, change);
    QFETCH(bool, same);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("main.c"));
    QVERIFY(filetimes::writeWithTime(path, "int a;\n", filestamptest::time));
    const FileStamp before = FileStamp::of(path);
    QVERIFY(!before.isNull());
    QCOMPARE(before.modifiedNanoseconds(), filestamptest::time);
    QCOMPARE(before.size(), qint64(7));

    QVERIFY(filestamptest::apply(change, path, directory.filePath(QStringLiteral("main.c.new"))));
    const FileStamp after = FileStamp::of(path);
    // For the removed file this compares a null stamp with a real one, which must be unequal too.
    QCOMPARE(after == before, same);
    // Whole seconds alone would take every change here for none.
    if (!after.isNull())
        QCOMPARE(after.modifiedNanoseconds() / filetimes::perSecond, filestamptest::second);
}

void TestFileStamp::descriptorAndPathAgree()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("file"));
    QVERIFY(filetimes::writeWithTime(path, "bytes", filestamptest::time));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The descriptor still belongs to the QFile, which closes it at the end of the test.
    const FileStamp open = FileStamp::ofDescriptor(file.handle());
    QCOMPARE(open, FileStamp::of(path));
    // QFileInfo gives milliseconds; the fraction is exactly 250 of them, so no rounding can upset
    // the comparison.
    QCOMPARE(open.modificationTime(), QFileInfo(path).lastModified());
    QVERIFY(FileStamp::of(directory.filePath(QStringLiteral("missing"))).isNull());
    QVERIFY(FileStamp::ofDescriptor(-1).isNull());
    QVERIFY(FileStamp().modificationTime().isNull());
}

QTEST_APPLESS_MAIN(TestFileStamp)
#include "tst_filestamp.moc"
