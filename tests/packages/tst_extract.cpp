// Package archive extraction: entries written with their modes and times
// (read back with coreutils' stat and readlink), overwriting refused, and
// hostile archives from the independent writer (data/kwq.py) refused with
// their message while nothing outside the target directory changes.

#include "packages/archive/packagearchive.h"
#include "support/cancellation.h"
#include "tests/packages/kwqtest.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kwqtest;

namespace {

// Describes one entry for the archive writer. The data travels as hex because JSON strings cannot
// carry arbitrary bytes.
QJsonObject entry(const QString &name, qint64 mode, qint64 time, const QByteArray &data)
{
    return {{"name", name}, {"mode", mode}, {"time", time}, {"data", QString::fromLatin1(data.toHex())}};
}

// Every path below the root outside `skip`, with what would show a change.
QStringList snapshot(const QString &root, const QString &skip)
{
    QStringList seen;
    // Hidden and System are needed to list dot files and dangling links too, either of which a
    // stray write could leave behind.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The added slash limits the skip to the directory and what lies below it: with "t"
        // skipped, a sibling named "t2" is still recorded.
        if (path == skip || path.startsWith(skip + QLatin1Char('/')))
            continue;
        const QFileInfo info(path);
        // A link is recorded by its target, because size() would follow it and miss that the link
        // had been pointed elsewhere.
        seen.append(QStringLiteral("%1 %2 %3 %4")
                        .arg(path)
                        .arg(info.isSymLink() ? info.symLinkTarget() : QString::number(info.size()))
                        .arg(info.lastModified().toSecsSinceEpoch())
                        .arg(int(info.permissions())));
    }
    // QDirIterator promises no order, so the list is sorted to make two snapshots comparable.
    seen.sort();
    return seen;
}

// Sets the process-wide file mode mask for one scope. The destructor puts the old one back even
// when an extraction throws, so later tests do not inherit it.
class Umask
{
public:
    // umask returns the mask it replaces, so one call both sets the new value and saves the old.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

class TestExtract : public QObject
{
    Q_OBJECT

private:
    Kwq m_kwq;
    QString m_stat;
    QString m_readlink;

    // "<mode in octal> <modification time>" of the path, by coreutils' stat.
    QString statOf(const QString &path)
    {
        return QString::fromUtf8(run(m_stat, {QStringLiteral("-c"), QStringLiteral("%a %Y"), path})).trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Tests that use these tools return early when one is not there. overwriteAndMarks builds
        // its archive in memory and runs without them.
        m_kwq.require();
        m_stat = testrequire::requireProgram(QStringLiteral("stat"), QStringLiteral("coreutils"));
        m_readlink = testrequire::requireProgram(QStringLiteral("readlink"), QStringLiteral("coreutils"));
    }

    // Modes and times as written, under the mask the process has.
    void modesAndTimes_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("v1 read-only") << 1 << 0100444 << 0 << "444";
        // In version 1 only the writable state survives: 0644 comes back as 666 and 0444 as 444,
        // both under an empty mask.
        QTest::newRow("v1 writable") << 1 << 0100644 << 0 << "666";
        QTest::newRow("v2 0755") << 2 << 0100755 << 0 << "755";
        // 06755 is 0755 plus the setuid and setgid bits, and an extracted file must get neither.
        QTest::newRow("v2 special bits dropped") << 2 << 0106755 << 0 << "755";
        // The mask takes the write bits of group and others: 0666 without 022 is 0644.
        QTest::newRow("v2 under the mask") << 2 << 0100666 << 022 << "644";
        // A mode with no file type bits is taken as a regular file.
        QTest::newRow("v2 no type") << 2 << 0640 << 0 << "640";
    }

    void modesAndTimes()
    {
        QFETCH(int, version);
        QFETCH(int, mode);
        QFETCH(int, mask);
        QFETCH(QString, expected);
        if (!m_kwq.available() || m_stat.isEmpty())
            return;
        QTemporaryDir root;
        const QString archivePath = root.filePath(QStringLiteral("m.kwq"));
        QVERIFY(m_kwq.write(archivePath, {{"version", version},
                                          {"entries", QJsonArray {entry("a/b/c.txt", mode, 1500000000, "abc")}}}));
        PackageArchive archive(archivePath);
        const QString target = root.filePath(QStringLiteral("t"));
        {
            // The inner block ends the mask right after the extraction, so it affects only the
            // files that extract creates.
            Umask umask(mode_t(mask & 0777));
            archive.extract(archive.files().at(0), target, false);
        }
        // Neither the target nor a/b existed before, so extract has to create the parent
        // directories itself.
        QVERIFY(QFileInfo(target + QStringLiteral("/a/b")).isDir());
        QCOMPARE(readFile(target + QStringLiteral("/a/b/c.txt")), QByteArray("abc"));
        QCOMPARE(statOf(target + QStringLiteral("/a/b/c.txt")), expected + QStringLiteral(" 1500000000"));
    }

    // A link keeps the times it was made with; its target is the data.
    void linksAndTimes()
    {
        if (!m_kwq.available() || m_stat.isEmpty() || m_readlink.isEmpty())
            return;
        QTemporaryDir root;
        const QString archivePath = root.filePath(QStringLiteral("l.kwq"));
        // The link's target is relative to the link's own place, so "sub/file" names the first
        // entry once both are extracted.
        QVERIFY(m_kwq.write(archivePath, {{"version", 2},
                                          {"entries", QJsonArray {entry("sub/file", 0100644, 1400000000, "x"),
                                                                  entry("ok", 0120777, 1400000000, "sub/file"),
                                                                  entry("no time", 0100644, 0xFFFFFFFF, "y")}}}));
        PackageArchive archive(archivePath);
        const QString target = root.filePath(QStringLiteral("t"));
        // Taken before the extraction, as a lower bound for times that come from the clock and not
        // from the archive.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        archive.extractAll(target, false);
        QCOMPARE(QString::fromUtf8(run(m_readlink, {target + QStringLiteral("/ok")})).trimmed(), QStringLiteral("sub/file"));
        // Reading through the link gives the first entry's content, so the link really leads to
        // the extracted file.
        QCOMPARE(readFile(target + QStringLiteral("/ok")), QByteArray("x"));
        // Without -L, stat reports on the link itself and not on the file it points to, whose time
        // is 1400000000.
        const QString made = QString::fromUtf8(run(m_stat, {QStringLiteral("-c"), QStringLiteral("%Y"), target + QStringLiteral("/ok")})).trimmed();
        QVERIFY2(made.toLongLong() >= before, qPrintable(made));
        // No valid time: the file keeps the time it was made with, not 2106.
        const qint64 noTime = statOf(target + QStringLiteral("/no time")).section(QLatin1Char(' '), 1).toLongLong();
        // The upper bound of an hour leaves room for a slow run and still rejects 0xFFFFFFFF taken
        // as a time.
        QVERIFY2(noTime >= before && noTime < before + 3600, qPrintable(QString::number(noTime)));
    }

    void overwriteAndMarks()
    {
        QTemporaryDir root;
        const QString target = root.filePath(QStringLiteral("t"));
        QVERIFY(writeFile(target + QStringLiteral("/keep.txt"), "mine"));
        PackageArchive archive;
        archive.addData("theirs", QDateTime::fromSecsSinceEpoch(5, Qt::UTC), 0100644, QStringLiteral("keep.txt"));
        archive.addData("m", QDateTime::fromSecsSinceEpoch(5, Qt::UTC), 0100644, QStringLiteral("marked.txt"));
        archive.addData("u", QDateTime::fromSecsSinceEpoch(5, Qt::UTC), 0100644, QStringLiteral("unmarked.txt"));
        // Refusing has to leave the existing file alone, which the next check confirms by reading
        // the old content.
        QCOMPARE(raised([&] { archive.extract(archive.files().at(0), target, false); }),
                 QStringLiteral("cannot overwrite file ") + target + QStringLiteral("/keep.txt"));
        QCOMPARE(readFile(target + QStringLiteral("/keep.txt")), QByteArray("mine"));
        archive.files().at(1)->setMarked();
        // keep.txt is not marked, so this call passes it over; otherwise it would fail on the
        // existing file just as above.
        archive.extractMarked(target, false);
        QVERIFY(QFile::exists(target + QStringLiteral("/marked.txt")));
        QVERIFY(!QFile::exists(target + QStringLiteral("/unmarked.txt")));
        archive.extract(archive.files().at(0), target, true);
        QCOMPARE(readFile(target + QStringLiteral("/keep.txt")), QByteArray("theirs"));
        // The caller's own path takes any name.
        archive.extractFile(archive.files().at(2), root.filePath(QStringLiteral("elsewhere/u.txt")), false);
        QCOMPARE(readFile(root.filePath(QStringLiteral("elsewhere/u.txt"))), QByteArray("u"));
        // Nothing left behind by the temporary files.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList {"keep.txt", "marked.txt"}));
    }

    // Hostile archives: each entry extracted on its own, the messages in
    // order, nothing changed outside the target directory.
    void hostileArchives_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<bool>("linkOutside");
        QTest::addColumn<QStringList>("messages");
        // An empty message stands for an entry that was extracted without an error.
        const QString ok;
        QTest::newRow("parent") << QJsonArray {entry("../x", 0100644, 1, "x")} << false
                                << QStringList {"unsafe file name ../x"};
        QTest::newRow("absolute") << QJsonArray {entry("/abs/x", 0100644, 1, "x")} << false
                                  << QStringList {"unsafe file name /abs/x"};
        QTest::newRow("parent inside") << QJsonArray {entry("a/../../x", 0100644, 1, "x")} << false
                                       << QStringList {"unsafe file name a/../../x"};
        QTest::newRow("empty") << QJsonArray {entry("", 0100644, 1, "x")} << false << QStringList {"unsafe file name "};
        // The link is refused and not created, so "l" in the second entry becomes an ordinary
        // directory inside the target and that entry succeeds.
        QTest::newRow("link to the root, then through it")
            << QJsonArray {entry("l", 0120777, 1, "/"), entry("l/etc-copy", 0100644, 1, "x")} << false
            << QStringList {"unsafe symbolic link l", ok};
        // The name itself looks harmless; it is the existing link t/out that would carry the write
        // into the outside directory.
        QTest::newRow("link already there") << QJsonArray {entry("out/x", 0100644, 1, "x")} << true
                                            << QStringList {"unsafe file name out/x"};
        QTest::newRow("link up") << QJsonArray {entry("up", 0120777, 1, "../..")} << false
                                 << QStringList {"unsafe symbolic link up"};
        QTest::newRow("link inside") << QJsonArray {entry("sub/file", 0100644, 1, "f"), entry("ok", 0120777, 1, "sub/file")}
                                     << false << QStringList {ok, ok};
        QTest::newRow("directory entry") << QJsonArray {entry("d", 040755, 1, "")} << false
                                         << QStringList {"unsupported entry type d"};
        // 010644 has the FIFO type, one digit shorter than the 0100644 of a regular file.
        QTest::newRow("fifo entry") << QJsonArray {entry("p", 010644, 1, "")} << false
                                    << QStringList {"unsupported entry type p"};
        // Here the link is the last part of the name. It counts as an existing file and is not
        // followed, so the ordinary overwrite message is expected.
        QTest::newRow("over a link's name") << QJsonArray {entry("out", 0100644, 1, "x")} << true
                                            << QStringList {"cannot overwrite file %t/out"};
    }

    void hostileArchives()
    {
        QFETCH(QJsonArray, entries);
        QFETCH(bool, linkOutside);
        QFETCH(QStringList, messages);
        if (!m_kwq.available())
            return;
        QTemporaryDir root;
        const QString target = root.filePath(QStringLiteral("t"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("outside/keep.txt")), "outside"));
        // The target has to exist before the link can be placed in it.
        QVERIFY(QDir().mkpath(target));
        if (linkOutside)
            QVERIFY(QFile::link(root.filePath(QStringLiteral("outside")), target + QStringLiteral("/out")));
        QVERIFY(m_kwq.write(root.filePath(QStringLiteral("h.kwq")), {{"version", 2}, {"entries", entries}}));
        // Taken after the archive and the outside file are written, so that these belong to the
        // expected state.
        const QStringList before = snapshot(root.path(), target);
        PackageArchive archive(root.filePath(QStringLiteral("h.kwq")));
        QStringList got;
        // Each entry gets its own call, so a refused one does not stop the next and the messages
        // line up with the entries one to one.
        for (PackageArchiveFile *file : archive.files())
            got.append(raised([&] { archive.extract(file, target, false); }));
        // The temporary directory's name is known only at run time, so the rows write %t for the
        // target.
        for (QString &message : messages)
            message.replace(QStringLiteral("%t"), target);
        QCOMPARE(got, messages);
        QCOMPARE(snapshot(root.path(), target), before);
    }

    // A table that promises more than the budget allows writes nothing; a
    // stopped token and data that ends early leave no partial file.
    void budgetsAndPartialFiles()
    {
        if (!m_kwq.available())
            return;
        QTemporaryDir root;
        const QString target = root.filePath(QStringLiteral("t"));
        QJsonArray huge;
        for (int i = 0; i < 10; ++i) {
            // Each entry carries 104857 real bytes but claims 1 GiB at offset 0. Ten of them
            // promise 10 GiB from an archive of little more than a megabyte.
            QJsonObject e = entry(QStringLiteral("big%1").arg(i), 0100644, 1, QByteArray((1 << 20) / 10, 'z'));
            e["size"] = qint64(1) << 30;
            e["offset"] = 0;
            huge.append(e);
        }
        QVERIFY(m_kwq.write(root.filePath(QStringLiteral("bomb.kwq")), {{"version", 2}, {"entries", huge}}));
        PackageArchive bomb(root.filePath(QStringLiteral("bomb.kwq")));
        // The budget is 64 MiB, which the first entry's claimed size alone exceeds. The time of 0
        // ms does not stop the work at once, as the token "enough" below shows.
        Cancellation token = Cancellation::withBudget(std::chrono::milliseconds(0), quint64(64) << 20);
        QCOMPARE(raised([&] { bomb.extractAll(target, false, &token); }), QStringLiteral("archive too large to extract"));
        // With no token given, a limit still applies and turns down the same archive.
        QCOMPARE(raised([&] { bomb.extractAll(target, false); }), QStringLiteral("archive too large to extract"));
        // The refusal has to come before the first file is opened, not once the budget has been
        // used up.
        QVERIFY(!QFile::exists(target + QStringLiteral("/big0")));

        const QByteArray data(300000, 'd');
        // 300000 equal bytes would compress to almost nothing, so level 0 goes together with the
        // truncation to make the data end early.
        QVERIFY(m_kwq.write(root.filePath(QStringLiteral("cut.kwq")),
                            {{"version", 2}, {"level", 0}, {"entries", QJsonArray {entry("cut", 0100644, 1, data)}},
                             {"truncate", 100000}}));
        PackageArchive cut(root.filePath(QStringLiteral("cut.kwq")));
        QCOMPARE(raised([&] { cut.extractAll(target, false); }), QStringLiteral("error reading stream"));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        PackageArchive whole;
        whole.addData(data, QDateTime(), 0100644, QStringLiteral("whole"));
        // The budget of 1000000 would be ample for the 300000 bytes, so the error can only come
        // from the cancel call.
        Cancellation small = Cancellation::withBudget(std::chrono::milliseconds(0), 1000000);
        small.cancel();
        QVERIFY(!raised([&] { whole.extractAll(target, false, &small); }).isEmpty());
        // A new token is needed, since the other one stays cancelled.
        Cancellation enough = Cancellation::withBudget(std::chrono::milliseconds(0), 1000000);
        whole.extractAll(target, false, &enough);
        // One step is counted for each byte of data, which makes 300000 here.
        QCOMPARE(enough.stepsTaken(), quint64(data.size()));
        QCOMPARE(readFile(target + QStringLiteral("/whole")), data);
    }
};

QTEST_GUILESS_MAIN(TestExtract)
#include "tst_extract.moc"
