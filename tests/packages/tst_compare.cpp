// Comparing package archives: the report lines byte for byte, and the
// printed differences, given to GNU patch as a normal diff, turn this
// archive's entry into the other's.

#include "packages/archive/packagearchive.h"
#include "tests/packages/kwqtest.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

using namespace kwqtest;

namespace {

// The defaults make a regular file with mode 0644 and time 1, so two items with equal data compare
// equal unless a row sets more.
struct Item {
    QString name;
    QByteArray data;
    qint64 time = 1;
    int mode = 0100644;
};

// Nothing is written to disk; the file name is set because the report quotes it, as in "w only in
// mine.kwq". Entries keep the order of the list.
void fill(PackageArchive &archive, const QString &fileName, const QList<Item> &items)
{
    archive.setFileName(fileName);
    for (const Item &item : items)
        archive.addData(item.data, QDateTime::fromSecsSinceEpoch(item.time, Qt::UTC), item.mode, item.name);
}

// What compare printed.
QByteArray compared(PackageArchive &mine, PackageArchive &theirs, bool show, bool times, bool attributes)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    mine.compare(&theirs, show, times, attributes, out);
    // The stream has to be closed before buffer and size are read, because open_memstream settles
    // both only on a flush or close.
    std::fclose(out);
    // The explicit size keeps any NUL byte in the text. The bytes are copied, so the malloc'ed
    // buffer can be freed next.
    const QByteArray text(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}

// A text file of the lines, each ended as patch ends them.
QByteArray fileOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + '\n';
    return bytes;
}

} // namespace

using Items = QList<Item>;
// addColumn and QFETCH need the type registered, and the macro specializes a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Items)

class TestCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void report_data()
    {
        QTest::addColumn<Items>("mine");
        QTest::addColumn<Items>("theirs");
        QTest::addColumn<int>("theirVersion");
        QTest::addColumn<int>("theirCompression");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QByteArray>("expected");
        const Items same {{"a", "1\n"}, {"b", "2\n"}};
        QTest::newRow("version only") << same << same << 2 << 0 << true << QByteArray("file format version differs\n");
        QTest::newRow("compression") << same << same << 1 << 1 << false << QByteArray("compression algorithm differs\n");
        // Entries are matched by name, not position: "a" moves from first to last and is not
        // reported. Lines follow the order of mine, then come the entries found only in theirs.
        QTest::newRow("only in each")
            << Items {{"a", "1\n"}, {"w", "w"}, {"b", "2\n"}} << Items {{"z", "z"}, {"b", "3\n"}, {"a", "1\n"}} << 1 << 0
            << false << QByteArray("w only in mine.kwq\nb differs\nz only in theirs.kwq\n");
        // The length 8 counts "same", the NUL and three letters; without it the array would end at
        // the NUL and both sides would be equal. Although show is true, no diff lines are expected
        // for such data.
        QTest::newRow("differs after a NUL") << Items {{"n", QByteArray("same\0one", 8)}}
                                             << Items {{"n", QByteArray("same\0two", 8)}} << 1 << 0 << true
                                             << QByteArray("n differs\n");
        QTest::newRow("sizes differ") << Items {{"s", "ab"}} << Items {{"s", "abc"}} << 1 << 0 << false
                                      << QByteArray("s differs\n");
        QTest::newRow("times and modes") << Items {{"t", "x", 1, 0100644}, {"m", "y", 5, 0100644}}
                                         << Items {{"t", "x", 2, 0100644}, {"m", "y", 5, 0100755}} << 1 << 0 << false
                                         << QByteArray("t modification time is different\nm attributes are different\n");
        // Neither side ends in a newline, and the expected diff carries no remark about that.
        QTest::newRow("shown") << Items {{"d", "a\nb"}} << Items {{"d", "a\nc"}} << 1 << 0 << true
                               << QByteArray("d differs\n2c2\n< b\n---\n> c\n");
    }

    void report()
    {
        QFETCH(Items, mine);
        QFETCH(Items, theirs);
        QFETCH(int, theirVersion);
        QFETCH(int, theirCompression);
        QFETCH(bool, show);
        QFETCH(QByteArray, expected);
        PackageArchive a, b;
        fill(a, QStringLiteral("mine.kwq"), mine);
        fill(b, QStringLiteral("theirs.kwq"), theirs);
        // Only b is changed, so a row with version 1 and compression 0 expects no header line.
        b.setVersion(theirVersion);
        b.setCompression(theirCompression);
        QCOMPARE(compared(a, b, show, true, true), expected);
    }

    void patchApplies_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        const QStringList abc {"a", "b", "c"};
        QTest::newRow("insert at the start") << abc << QStringList {"new", "a", "b", "c"};
        QTest::newRow("delete at the end") << abc << QStringList {"a", "b"};
        QTest::newRow("change in the middle") << abc << QStringList {"a", "B", "c"};
        QTest::newRow("empty left") << QStringList() << abc;
        QTest::newRow("empty right") << abc << QStringList();
        // Repeated lines allow several correct diffs, so the test checks what patch produces and
        // not the diff text.
        QTest::newRow("repeated lines") << QStringList {"x", "x", "y", "x", "x"} << QStringList {"x", "y", "x", "y", "x", "x", "x"};
        QTest::newRow("empty lines") << QStringList {"", "a", "", ""} << QStringList {"a", "", "b", ""};
    }

    void patchApplies()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        const QString patch = testrequire::requireProgram(QStringLiteral("patch"), QStringLiteral("patch"));
        if (patch.isEmpty())
            return;
        PackageArchive a, b;
        // The entry has no newline after its last line, while fileOf adds one: "a", "b" is "a\nb"
        // in the archive but "a\nb\n" in the file for patch.
        fill(a, QStringLiteral("a.kwq"), {{"e", left.join(QLatin1Char('\n')).toLatin1()}});
        fill(b, QStringLiteral("b.kwq"), {{"e", right.join(QLatin1Char('\n')).toLatin1()}});
        const QByteArray report = compared(a, b, true, false, false);
        QVERIFY(report.startsWith("e differs\n"));
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("left")), fileOf(left)));
        // "e differs\n" is 10 bytes long, so mid(10) leaves just the diff.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("diff")), report.mid(10)));
        // Starting at -1 means a run that sets no status cannot pass as success.
        int status = -1;
        run(patch, {QStringLiteral("--normal"), QStringLiteral("--quiet"), QStringLiteral("-o"), dir.filePath(QStringLiteral("result")),
                    dir.filePath(QStringLiteral("left")), dir.filePath(QStringLiteral("diff"))},
            &status);
        QCOMPARE(status, 0);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("result"))), fileOf(right));
    }
};

QTEST_GUILESS_MAIN(TestCompare)
#include "tst_compare.moc"
