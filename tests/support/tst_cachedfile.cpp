// Kept file contents: read again unless path, tag and modification time
// match the key; the key changes only through setKey. File times are set
// explicitly instead of waiting for the clock.

#include "support/cachedfile.h"
#include "support/hexception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QDate>
#include <QTime>

namespace {

const QDateTime firstTime(QDate(2024, 3, 1), QTime(10, 0, 0), Qt::UTC);
const QDateTime laterTime(QDate(2024, 3, 1), QTime(10, 0, 5), Qt::UTC);

// Replaces the file's bytes and sets its modification time.
bool writeFile(const QString &name, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(name);
    // Flushed first: a write that reaches the file later would set the time again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        return false;
    return file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

class TestCachedFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_name;

    Path path() const { return Path(m_name); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_name = m_dir.filePath(QStringLiteral("script.js"));
        QVERIFY(writeFile(m_name, "first", firstTime));
    }

    void newEntryIsEmpty()
    {
        CachedFileText entry;
        QVERIFY(entry.path().isEmpty());
        QVERIFY(entry.modified().isNull());
        QVERIFY(entry.tag().isEmpty());
        QVERIFY(entry.contents().isEmpty());
    }

    // Without a key, every read goes to the file.
    void withoutKeyEveryReadGoesToTheFile()
    {
        CachedFileText text;
        QCOMPARE(text.text(path(), QString()), QStringLiteral("first"));
        QVERIFY(writeFile(m_name, "second", firstTime));
        QCOMPARE(text.text(path(), QString()), QStringLiteral("second"));
        QVERIFY(text.path().isEmpty());
    }

    // After setKey the kept contents answer until the key stops matching.
    void keyedReads_data()
    {
        QTest::addColumn<QString>("readTag");
        QTest::addColumn<bool>("otherPath");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same key") << "t" << false << false << "first";
        QTest::newRow("file changed") << "t" << false << true << "second";
        QTest::newRow("other tag") << "u" << false << false << "second";
        QTest::newRow("other path") << "t" << true << false << "other";
    }
    void keyedReads()
    {
        QFETCH(QString, readTag);
        QFETCH(bool, otherPath);
        QFETCH(bool, touch);
        QFETCH(QString, expected);
        const QString otherName = m_dir.filePath(QStringLiteral("other.js"));
        QVERIFY(writeFile(otherName, "other", firstTime));

        CachedFileText text;
        QCOMPARE(text.text(path(), QStringLiteral("t")), QStringLiteral("first"));
        text.setKey(path(), QStringLiteral("t"));
        // Same time, new bytes: only the modification time tells a change.
        QVERIFY(writeFile(m_name, "second", touch ? laterTime : firstTime));
        QCOMPARE(text.text(otherPath ? Path(otherName) : path(), readTag), expected);
        // Reading never moves the key.
        QCOMPARE(text.tag(), QStringLiteral("t"));
        QCOMPARE(text.path(), path());
    }

    // A key set before any read makes the next matching read answer the
    // (empty) kept contents.
    void keyBeforeFirstReadAnswersEmpty()
    {
        CachedFileText text;
        text.setKey(path(), QString());
        QCOMPARE(text.text(path(), QString()), QString());
        CachedFileData data;
        data.setKey(path(), QStringLiteral("x"));
        QCOMPARE(data.data(path(), QStringLiteral("x")), QByteArray());
        QCOMPARE(data.data(path(), QString()), QByteArray("first"));
    }

    void dataKeepsBytes()
    {
        const QByteArray bytes("\x00\xff\r\nA", 5);
        QVERIFY(writeFile(m_name, bytes, firstTime));
        CachedFileData data;
        QCOMPARE(data.data(path(), QString()), bytes);
        data.setKey(path(), QString());
        QVERIFY(writeFile(m_name, "changed", firstTime));
        QCOMPARE(data.data(path(), QString()), bytes);
    }

    void textIsUtf8()
    {
        QVERIFY(writeFile(m_name, "gr\xc3\xbc\xc3\x9f", firstTime));
        CachedFileText text;
        QCOMPARE(text.text(path(), QString()), QString::fromUtf8("gr\xc3\xbc\xc3\x9f"));
    }

    // A file that cannot be read throws and leaves key and contents alone;
    // a vanished file never counts as current.
    void unreadable_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("reason"); // after the name, for a file that is there
        QTest::newRow("missing") << "missing.js" << QString();
        QTest::newRow("directory") << "folder" << ": not a regular file";
    }
    void unreadable()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, reason);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        const Path bad(m_dir.filePath(fileName));
        CachedFileText text;
        QCOMPARE(text.text(path(), QString()), QStringLiteral("first"));
        text.setKey(path(), QStringLiteral("t"));
        try {
            text.text(bad, QString());
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("Cannot open ") + bad.toString() + reason);
        }
        QCOMPARE(text.contents(), QStringLiteral("first"));
        QCOMPARE(text.path(), path());
        QCOMPARE(text.tag(), QStringLiteral("t"));
    }

    // The bytes are kept under the same rules as the text: without a key
    // every read goes to the file, and a failed read keeps key and bytes.
    void dataWithoutKeyReadsEveryTime()
    {
        CachedFileData data;
        QCOMPARE(data.data(path(), QStringLiteral("t")), QByteArray("first"));
        QVERIFY(writeFile(m_name, "second", firstTime));
        QCOMPARE(data.data(path(), QStringLiteral("t")), QByteArray("second"));
        data.setKey(path(), QStringLiteral("t"));
        const Path missing(m_dir.filePath(QStringLiteral("missing.bin")));
        QVERIFY_THROWS_EXCEPTION(HException, data.data(missing, QStringLiteral("t")));
        QCOMPARE(data.contents(), QByteArray("second"));
        QCOMPARE(data.path(), path());
    }

    // A path spelled with "." and ".." segments reads the same file.
    void pathSpellingsReadTheFile()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
        const Path roundabout(m_dir.path() + QStringLiteral("/sub/.././script.js"));
        CachedFileText text;
        QCOMPARE(text.text(roundabout, QString()), QStringLiteral("first"));
    }

    // A key taken while the file does not exist is never current: the next
    // read goes to the file (and fails while it is missing).
    void keyOfMissingFileIsNeverCurrent()
    {
        const Path missing(m_dir.filePath(QStringLiteral("later.js")));
        CachedFileText text;
        text.setKey(missing, QString());
        QVERIFY(!text.isCurrent(missing, QString()));
        QVERIFY_THROWS_EXCEPTION(HException, text.text(missing, QString()));
        QVERIFY(writeFile(missing.toString(), "arrived", firstTime));
        QCOMPARE(text.text(missing, QString()), QStringLiteral("arrived"));
    }

    // Text with a UTF-16 byte-order mark is read as UTF-16; without one it
    // is UTF-8.
    void textWithByteOrderMark()
    {
        QVERIFY(writeFile(m_name, QByteArray("\xff\xfe" "h\0i\0", 6), firstTime));
        CachedFileText text;
        QCOMPARE(text.text(path(), QString()), QStringLiteral("hi"));
    }

    void vanishedFileIsNotCurrent()
    {
        CachedFileText text;
        text.text(path(), QString());
        text.setKey(path(), QString());
        QVERIFY(text.isCurrent(path(), QString()));
        QVERIFY(QFile::remove(m_name));
        QVERIFY(!text.isCurrent(path(), QString()));
        QVERIFY_THROWS_EXCEPTION(HException, text.text(path(), QString()));
    }
};

QTEST_GUILESS_MAIN(TestCachedFile)
#include "tst_cachedfile.moc"
