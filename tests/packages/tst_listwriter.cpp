// The packages list file in both forms, read back by python3's zlib, and a
// failed write that leaves the earlier file.

#include "packages/archive/packagearchive.h"
#include "packages/archive/packageslistfile.h"
#include "tests/packages/kwqtest.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace kwqtest;

namespace {

QDomDocument sampleList()
{
    QDomDocument document;
    document.setContent(QStringLiteral("<packages><package name=\"Board \u00e9\"><version>1.2</version></package>"
                                       "<package name=\"Other\"/></packages>"));
    return document;
}

} // namespace

class TestListWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compressedForm()
    {
        Kwq kwq;
        if (!kwq.require())
            return;
        QTemporaryDir dir;
        // The folders new/dir do not exist yet, so the write succeeds only if it creates them
        // first.
        const QString path = dir.filePath(QStringLiteral("new/dir/package.lst"));
        writePackagesListFile(sampleList(), path, true);
        const QByteArray bytes = readFile(path);
        // An indent of -1 gives text without line breaks or indentation, which is what the
        // compressed form holds.
        const QByteArray text = sampleList().toString(-1).toUtf8();
        QCOMPARE(bytes.left(4).toHex(), QByteArray("e0cfc82d"));
        // Bytes 4 to 7 are the length of the uncompressed UTF-8 text, high byte first: 200 bytes
        // would read 000000c8.
        QCOMPARE(bytes.mid(4, 4).toHex(), QByteArray::number(text.size(), 16).rightJustified(8, '0'));
        // 'x' is the usual first byte of a zlib stream. It starts at offset 8, where the Python
        // slice below begins.
        QCOMPARE(bytes.at(8), 'x');
        const QString check = QStringLiteral("import sys, zlib; sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1], 'rb').read()[8:]))");
        const QByteArray back = run(kwq.python(), {QStringLiteral("-c"), check, path});
        QCOMPARE(back, text);
        QVERIFY(!back.contains('\n'));
    }

    void plainForm()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("package.lst"));
        writePackagesListFile(sampleList(), path, false);
        const QByteArray bytes = readFile(path);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes, QByteArray("<packages>\n  <package name=\"Board \xC3\xA9\">\n    <version>1.2</version>\n"
                                   "  </package>\n  <package name=\"Other\"/>\n</packages>\n"));
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("plain") << false;
        QTest::newRow("compressed") << true;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, compressed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("package.lst"));
        QVERIFY(writeFile(path, "old list"));
        // A directory at the temporary path makes opening a file there fail, whatever rights the
        // test runs with.
        QVERIFY(QDir().mkpath(PackageArchive::temporaryPathFor(path)));
        QCOMPARE(raised([&] { writePackagesListFile(sampleList(), path, compressed); }),
                 QStringLiteral("cannot open packages list file for writing: ") + path);
        QCOMPARE(readFile(path), QByteArray("old list"));
        // rmdir takes only an empty directory, so this also shows that the failed write left
        // nothing inside. With the obstacle gone the same call must succeed.
        QVERIFY(QDir().rmdir(PackageArchive::temporaryPathFor(path)));
        writePackagesListFile(sampleList(), path, compressed);
        QVERIFY(readFile(path) != QByteArray("old list"));
    }
};

QTEST_GUILESS_MAIN(TestListWriter)
#include "tst_listwriter.moc"
