/*
 * Checks how a Bookmark behaves in memory and how its binary stream form is written and read, with
 * an external python3 tool as a second, independent implementation of that form. Qt Test runs
 * initTestCase first; it saves two records for the tool to decode and has the tool encode records
 * for the load tests, all in one temporary directory. The later slots find those files by name, so
 * names and row indexes must agree between setup and tests. Slots that use the tool's results open
 * with REQUIRE_TOOL; the others build their bookmarks and bytes in memory and need no setup files.
 */
#include "support/bookmark.h"

#include "support/filedialogfilters.h"
#include "support/path.h"
#include "tests/framework/bookmarktest.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtEndian>

#include <ctime>

namespace {

// Pins the time to UTC, so the expected values don't depend on the time zone of the machine.
QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// A record with every stored field set (and column and length, which are
// not stored).
Bookmark filledBookmark()
{
    Bookmark b(QStringLiteral("/src/app/main.c"), 12, 5, QStringLiteral("Entry point"), 2, 6, 4,
               QStringLiteral("Projects"), 3);
    b.setHits(9);
    b.setPinned(true);
    b.setCategory(QStringLiteral("Work"));
    b.setContent(QStringLiteral("<b>c</b>"));
    b.setContentType(QStringLiteral("html"));
    b.setPublished(utc(2023, 12, 31, 23, 59, 58));
    b.setLastVisited(utc(2024, 2, 29, 8, 15, 0));
    b.setLastClosed(utc(2024, 3, 1, 17, 45, 30));
    // The null text in the middle and the non-ASCII one are deliberate. QString compares null and
    // empty as equal, so only the external decoder, which prints text1=null, can show that null
    // survives saving.
    b.setTexts({QStringLiteral("one"), QString(), QStringLiteral("drei \u00e4")});
    b.setOrigin(QStringLiteral("com.example.pack"));
    return b;
}

// Pairs a URL as the external writer stores it with the text url() must return after loading.
struct StoredUrlRow
{
    const char *name;
    const char *stored;
    const char *loaded;
};

// File URLs load as plain paths, with the fragment dropped and escapes decoded: "read%20me.txt"
// becomes "read me.txt". Web URLs, help pages and plain paths must come back unchanged, including
// a web fragment. A row's position is also the number in its fixture name, url0.bin onwards.
const StoredUrlRow storedUrlRows[] = {
    {"file url with fragment", "file:///work/src/a.c#L3", "/work/src/a.c"},
    {"file url", "file:///work/read%20me.txt", "/work/read me.txt"},
    {"web url with fragment", "https://example.org/doc.html#part2", "https://example.org/doc.html#part2"},
    {"plain path", "/work/src/b.c", "/work/src/b.c"},
    {"help page", "qthelp://org.example.help/doc/index.html", "qthelp://org.example.help/doc/index.html"},
};

// A short write counts as failure, since write() returns the number of bytes taken or -1. The file
// is closed when the function returns, so the external tool can open it afterwards.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Loads the record at the start of a file; the stream is left after it.
struct LoadedFixture
{
    // Declared before the stream because the stream keeps a pointer to it; members are destroyed
    // in reverse order, so the file outlives the stream.
    QFile file;
    QDataStream stream;
    Bookmark bookmark;
    bool opened = false;

    // The caller passes the format version because the record doesn't carry one. The load runs
    // even if opening failed, so check opened before trusting bookmark.
    LoadedFixture(const QString &path, int version) : file(path)
    {
        opened = file.open(QIODevice::ReadOnly);
        stream.setDevice(&file);
        bookmark.load(stream, version);
    }
};

// Returns the bare record, starting directly with the url and with no header or version in front.
// The stream keeps Qt's default version here, which the caller-version test relies on when it
// compares bytes.
QByteArray saved(const Bookmark &bookmark)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    bookmark.save(stream);
    return bytes;
}

} // namespace

class TestBookmark : public QObject
{
    Q_OBJECT

private:
    // The directory and all fixtures in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // Stays empty when python3 isn't found; the slots that need the tool pass it to REQUIRE_TOOL.
    QString m_python;
    QString m_toolError;

    QString fixture(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Everything the independent tool reads or writes, in one run of it.
    void initTestCase()
    {
        // Local times of this run are UTC, as the stored date-times are.
        qputenv("TZ", "UTC");
        // Changing TZ in the environment is not enough: the C library has to be told to read it
        // again, and this must happen before any local time is computed.
        tzset();
        QVERIFY(m_dir.isValid());
        // Both records must be on disk before the batch runs, since its first two commands decode
        // them.
        QVERIFY(writeBytes(fixture(QStringLiteral("saved.bin")), saved(filledBookmark())));
        QVERIFY(writeBytes(fixture(QStringLiteral("default.bin")), saved(Bookmark())));
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // Without the tool the setup still succeeds, so the tests that work purely in memory run
        // anyway.
        if (m_python.isEmpty())
            return;
        QStringList commands = {QStringLiteral("decode\t") + fixture(QStringLiteral("saved.bin")),
                                QStringLiteral("decode\t") + fixture(QStringLiteral("default.bin"))};
        // Writes v1.bin to v10.bin, one for each format version that loadVersions() walks through.
        for (int version = 1; version <= 10; ++version)
            commands.append(QStringLiteral("encode\t%1\t%2")
                                .arg(version)
                                .arg(fixture(QStringLiteral("v%1.bin").arg(version))));
        // Numbers the files in table order; loadNormalisesUrl_data() counts the same way, which is
        // what ties a row to its file.
        int index = 0;
        for (const StoredUrlRow &row : storedUrlRows)
            commands.append(QStringLiteral("encode\t10\t%1\t%2")
                                .arg(fixture(QStringLiteral("url%1.bin").arg(index++)), QString::fromUtf8(row.stored)));
        // One tool process handles the whole list. If it fails, the setup fails with the tool's
        // message, and Qt Test then runs none of the test slots.
        QVERIFY2(bookmarktest::runStreamBatch(m_python, commands, &m_toolError), qPrintable(m_toolError));
    }

    void serialsAreConsecutiveAndCopied()
    {
        // The order of construction matters. If first has serial s, the next two get s+1 and s+2.
        // The copy takes no new number, but assigned uses up s+3 when it is default-constructed,
        // before the assignment gives it third's serial. The temporary at the end therefore gets
        // s+4.
        Bookmark first;
        Bookmark second(QStringLiteral("/a/b.c"), -1, -1, QString(), 0, 0, 0, QString(), 0);
        Bookmark third(Path(QStringLiteral("/a/c.c")), -1, -1, QString(), 0, 0, 0, QString(), 0);
        QCOMPARE(second.serial(), first.serial() + 1);
        QCOMPARE(third.serial(), first.serial() + 2);
        Bookmark copy(second);
        QCOMPARE(copy.serial(), second.serial());
        Bookmark assigned;
        assigned = third;
        QCOMPARE(assigned.serial(), third.serial());
        QCOMPARE(Bookmark().serial(), first.serial() + 4);
    }

    void uuidIsMadeOnFirstRequest()
    {
        Bookmark b;
        // Must come before uuid() is called: reading code 22 reports the null id and doesn't
        // create one, while uuid() creates it and keeps it. A copy made afterwards shares the id.
        QCOMPARE(b.value(22).toString(), QUuid().toString());
        const QUuid made = b.uuid();
        QVERIFY(!made.isNull());
        QCOMPARE(b.uuid(), made);
        QCOMPARE(b.value(22).toString(), made.toString());
        Bookmark copy(b);
        QCOMPARE(copy.uuid(), made);
        QVERIFY(Bookmark().uuid() != made);
    }

    void createdIsSetOnFirstRequest()
    {
        Bookmark b;
        // Reading through value() leaves the creation time unset; only created() fills it in. The
        // two clock readings around that call bracket the result, because the exact time can't be
        // predicted.
        QVERIFY(!b.value(23).toDateTime().isValid());
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime created = b.created();
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(before <= created && created <= after);
        QCOMPARE(b.value(23).toDateTime(), created);
        QCOMPARE(b.created(), created);
    }

    // Maps the numeric codes of value() to their results for the filled record. Codes 22, 23 and
    // 24 are absent because id, creation time and serial differ from run to run; they have their
    // own slots. Some codes share a source: 10 and 21 both report the pin, 15 and 16 both the
    // channel.
    void values_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("expected");
        // Code 0 gives a valid variant holding an empty string, unlike the unassigned codes, which
        // give an invalid variant.
        QTest::newRow("0 empty title") << 0 << QVariant(QString(""));
        QTest::newRow("1 title") << 1 << QVariant(QStringLiteral("Entry point"));
        QTest::newRow("2 importance") << 2 << QVariant(4);
        QTest::newRow("3 rating") << 3 << QVariant(4);
        QTest::newRow("4 url") << 4 << QVariant(QStringLiteral("/src/app/main.c"));
        QTest::newRow("5 file") << 5 << QVariant(QStringLiteral("main.c"));
        QTest::newRow("6 hits") << 6 << QVariant(9);
        QTest::newRow("7 last visited") << 7 << QVariant(utc(2024, 2, 29, 8, 15, 0));
        QTest::newRow("8 last closed") << 8 << QVariant(utc(2024, 3, 1, 17, 45, 30));
        QTest::newRow("9 category") << 9 << QVariant(QStringLiteral("Work"));
        QTest::newRow("10 pin") << 10 << QVariant(true);
        QTest::newRow("11 site") << 11 << QVariant(QStringLiteral("/src/app"));
        QTest::newRow("12 published") << 12 << QVariant(utc(2023, 12, 31, 23, 59, 58));
        QTest::newRow("13 unassigned") << 13 << QVariant();
        QTest::newRow("14 unassigned") << 14 << QVariant();
        QTest::newRow("15 project") << 15 << QVariant(QStringLiteral("Projects"));
        QTest::newRow("16 channel") << 16 << QVariant(QStringLiteral("Projects"));
        QTest::newRow("17 origin") << 17 << QVariant(QStringLiteral("com.example.pack"));
        QTest::newRow("18 unassigned") << 18 << QVariant();
        QTest::newRow("19 severity") << 19 << QVariant(2);
        QTest::newRow("20 line") << 20 << QVariant(12);
        QTest::newRow("21 pin marker") << 21 << QVariant(true);
        QTest::newRow("25 file type") << 25 << QVariant(QStringLiteral("C Source Files"));
        QTest::newRow("26 relevance") << 26 << QVariant(9);
        QTest::newRow("27 unknown") << 27 << QVariant();
        QTest::newRow("-1 unknown") << -1 << QVariant();
    }
    void values()
    {
        QFETCH(int, code);
        QFETCH(QVariant, expected);
        Bookmark b = filledBookmark();
        const QVariant actual = b.value(code);
        QCOMPARE(actual.isValid(), expected.isValid());
        if (expected.isValid()) {
            // Variants of different numeric types can compare equal, for example an int 9 and a
            // 64-bit 9, so the type is checked separately.
            QCOMPARE(actual.metaType(), expected.metaType());
            QCOMPARE(actual, expected);
        }
    }

    void serialValue()
    {
        Bookmark b;
        QCOMPARE(b.value(24), QVariant(b.serial()));
    }

    void importanceAndRating_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("importance");
        // Rating 0 means unrated: importance() reports 3 for it, while rating() and code 3 still
        // return the stored 0.
        QTest::newRow("unrated counts as normal") << 0 << 3;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("five") << 5 << 5;
    }
    void importanceAndRating()
    {
        QFETCH(int, rating);
        QFETCH(int, importance);
        Bookmark b;
        b.setRating(rating);
        QCOMPARE(b.importance(), importance);
        QCOMPARE(b.value(2).toInt(), importance);
        QCOMPARE(b.value(3).toInt(), rating);
        QCOMPARE(b.rating(), rating);
    }

    // An empty title is replaced by the last part of the path; a given title wins. The two
    // expected columns differ only for "/work/src/", where the text after the last slash is empty,
    // but the Path constructor sees "/work/src" and yields "src".
    void titleFromPath_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("fromPathExpected");
        QTest::newRow("empty title") << "/work/src/main.c" << "" << "main.c" << "main.c";
        QTest::newRow("given title") << "/work/src/main.c" << "Start" << "Start" << "Start";
        QTest::newRow("relative") << "main.c" << "" << "main.c" << "main.c";
        // The path's normalised text has no trailing slash.
        QTest::newRow("directory") << "/work/src/" << "" << "" << "src";
    }
    void titleFromPath()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QFETCH(QString, fromPathExpected);
        const Bookmark b(url, -1, -1, title, 0, 0, 0, QString(), 0);
        QCOMPARE(b.title(), expected);
        const Bookmark fromPath(Path(url), -1, -1, title, 0, 0, 0, QString(), 0);
        QCOMPARE(fromPath.title(), fromPathExpected);
    }

    void defaults()
    {
        const Bookmark b;
        QCOMPARE(b.line(), -1);
        QCOMPARE(b.column(), -1);
        // A position exists as soon as line or column is set; -1 stands for unset in both. The
        // bookmark below with column 4 and no line therefore has one.
        QVERIFY(!b.hasPosition());
        QCOMPARE(b.length(), 0);
        QCOMPARE(b.category(), QStringLiteral("Uncategorized"));
        QVERIFY(!b.pinned());
        QCOMPARE(b.cachedPixmap(), nullptr);
        QCOMPARE(b.cachedPixmapKey(), 0);
        const Bookmark columnOnly(QStringLiteral("/a.c"), -1, 4, QString(), 0, 0, 0, QString(), 0);
        QVERIFY(columnOnly.hasPosition());
    }

    void site_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("www dropped") << "https://www.example.org/news/item" << "example.org";
        QTest::newRow("upper-case WWW kept") << "https://WWW.Example.org/x" << "WWW.Example.org";
        QTest::newRow("no www") << "http://docs.example.org:8080/a?b#c" << "docs.example.org";
        QTest::newRow("www inside kept") << "http://sub.www.example.org/" << "sub.www.example.org";
        QTest::newRow("wwwexample is no label") << "http://wwwexample.org/" << "wwwexample.org";
        QTest::newRow("user info") << "ftp://user@www.files.example/" << "files.example";
        QTest::newRow("file path") << "/home/me/src/main.c" << "/home/me/src";
        QTest::newRow("file url") << "file:///home/me/notes.txt" << "/home/me";
    }
    void site()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        Bookmark b(url, -1, -1, QStringLiteral("t"), 0, 0, 0, QString(), 0);
        QCOMPARE(b.value(11).toString(), expected);
        // The site is computed once; a copy keeps the cache; a new URL drops it.
        Bookmark copy(b);
        QCOMPARE(copy.value(11).toString(), expected);
        // Codes 11 was already read above, so a stale cache would still return the old site here.
        b.setUrl(QStringLiteral("https://www.other.example/"));
        QCOMPARE(b.value(11).toString(), QStringLiteral("other.example"));
    }

    void fileAttributes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("group");
        QTest::newRow("C source") << "/src/main.c" << "main.c" << "C Source Files";
        QTest::newRow("header") << "/src/main.h" << "main.h" << "C Header Files";
        // Suffixes are matched case-sensitively, so "C" doesn't find the group for "c".
        QTest::newRow("upper-case suffix") << "/src/main.C" << "main.C" << "(Other Files)";
        QTest::newRow("unknown suffix") << "/src/data.bin" << "data.bin" << "(Other Files)";
        QTest::newRow("no suffix") << "/src/Makefile" << "Makefile" << "(Other Files)";
        QTest::newRow("web page") << "https://example.org/doc/page.html" << "page.html" << "Web Files";
        // The suffix is taken from the text: a fragment stays part of it.
        QTest::newRow("web page with fragment") << "https://example.org/doc/page.html#top" << "page.html"
                                                << "(Other Files)";
        QTest::newRow("last suffix counts") << "/a/archive.tar.xml" << "archive.tar.xml" << "XML Files";
    }
    void fileAttributes()
    {
        QFETCH(QString, url);
        QFETCH(QString, file);
        QFETCH(QString, group);
        Bookmark b(url, -1, -1, QStringLiteral("t"), 0, 0, 0, QString(), 0);
        QCOMPARE(b.value(5).toString(), file);
        QCOMPARE(b.value(25).toString(), group);
        // The explicit call with the standard table must agree with code 25.
        QCOMPARE(b.fileTypeGroup(fileDialogFilters()), group);
    }

    void fileTypeGroupOfOwnTable()
    {
        FileDialogFilterTable table;
        // The group name stands before the bar and its suffixes after it, separated by semicolons.
        // "x.out" therefore lands in Logs, while "x.c" falls to the other files although the
        // standard table knows it: only the table passed in counts.
        addFileDialogFilter(table, QStringLiteral("Logs|log;out"));
        const Bookmark b(QStringLiteral("/run/x.out"), -1, -1, QString(), 0, 0, 0, QString(), 0);
        QCOMPARE(b.fileTypeGroup(table), QStringLiteral("Logs"));
        const Bookmark c(QStringLiteral("/run/x.c"), -1, -1, QString(), 0, 0, 0, QString(), 0);
        QCOMPARE(c.fileTypeGroup(table), QStringLiteral("(Other Files)"));
    }

    // The stored form as an independent reader sees it.
    void saveReadFromOutside()
    {
        REQUIRE_TOOL(m_python, "python3", "python3");
        const QStringList lines = bookmarktest::decodedLines(fixture(QStringLiteral("saved.bin")));
        // The lines follow the order of the fields in the stream, so this list doubles as a
        // description of the format. A placeholder of -1 sits between fill and line, column and
        // length don't appear, and rest=0 means no bytes follow the record.
        const QStringList expected = {
            "url=/src/app/main.c",
            "title=Entry point",
            "hits=9",
            "lastVisited=2024-02-29T08:15:00.000 timekind=2",
            "lastClosed=2024-03-01T17:45:30.000 timekind=2",
            "rating=4",
            "category=Work",
            "pinned=1",
            "texts=3",
            "text0=one",
            "text1=null",
            "text2=drei \u00e4",
            "origin=com.example.pack",
            "channel=Projects",
            "content=<b>c</b>",
            "contentType=html",
            "published=2023-12-31T23:59:58.000 timekind=2",
            "severity=2",
            "fill=6",
            "placeholder=-1",
            "line=12",
            "rest=0",
        };
        QCOMPARE(lines, expected);
    }

    void saveWritesDefaultsFromOutside()
    {
        REQUIRE_TOOL(m_python, "python3", "python3");
        const QStringList lines = bookmarktest::decodedLines(fixture(QStringLiteral("default.bin")));
        QVERIFY(!lines.isEmpty());
        // An unset url is stored as a null string and an unset date as an invalid one, whereas the
        // category is written out as its default text.
        QVERIFY(lines.contains(QStringLiteral("url=null")));
        QVERIFY(lines.contains(QStringLiteral("lastVisited=invalid")));
        QVERIFY(lines.contains(QStringLiteral("category=Uncategorized")));
        QVERIFY(lines.contains(QStringLiteral("pinned=0")));
        QVERIFY(lines.contains(QStringLiteral("texts=0")));
        QVERIFY(lines.contains(QStringLiteral("line=-1")));
        QCOMPARE(lines.last(), QStringLiteral("rest=0"));
    }

    // Streams of every format version, written by the independent writer.
    void loadVersions_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 1; version <= 10; ++version)
            QTest::addRow("version %d", version) << version;
    }
    void loadVersions()
    {
        QFETCH(int, version);
        REQUIRE_TOOL(m_python, "python3", "python3");
        const QString path = fixture(QStringLiteral("v%1.bin").arg(version));
        LoadedFixture read(path, version);
        QVERIFY(read.opened);
        QCOMPARE(read.stream.status(), QDataStream::Ok);
        quint32 sentinel = 0;
        // The writer puts this marker right after the record. It reads back correctly only if
        // load() consumed exactly the bytes belonging to that version, neither more nor fewer.
        read.stream >> sentinel;
        const Bookmark &b = read.bookmark;
        QCOMPARE(sentinel, 0x5A5A5A5Au);

        QCOMPARE(b.url(), QStringLiteral("/work/src/main.c"));
        QCOMPARE(b.title(), QStringLiteral("Main file"));
        QCOMPARE(b.hits(), 7);
        QCOMPARE(b.lastVisited(), utc(2024, 3, 5, 10, 20, 30));
        QCOMPARE(b.lastClosed(), utc(2024, 3, 6, 11, 0, 0));
        // Each condition names the version that introduced the field: 2 for rating and category, 3
        // for the pin, 4 for texts and origin, 5 for channel, content, its type and the publishing
        // date, 6 for severity, 7 for fill, 9 for line. With an older stream the field must keep
        // its default.
        QCOMPARE(b.rating(), version >= 2 ? 4 : 0);
        QCOMPARE(b.category(), version >= 2 ? QStringLiteral("Tools") : QStringLiteral("Uncategorized"));
        QCOMPARE(b.pinned(), version >= 3);
        QCOMPARE(b.texts(), version >= 4 ? QStringList({"alpha", "beta"}) : QStringList());
        QCOMPARE(b.origin(), version >= 4 ? QStringLiteral("pkg.core") : QString());
        QCOMPARE(b.channel(), version >= 5 ? QStringLiteral("News") : QString());
        QCOMPARE(b.content(), version >= 5 ? QStringLiteral("<p>x</p>") : QString());
        QCOMPARE(b.contentType(), version >= 5 ? QStringLiteral("html") : QString());
        QCOMPARE(b.published(), version >= 5 ? utc(2024, 1, 2, 3, 4, 5) : QDateTime());
        QCOMPARE(b.severity(), version >= 6 ? 3 : 0);
        QCOMPARE(b.fill(), version >= 7 ? 9 : 0);
        QCOMPARE(b.line(), version >= 9 ? 42 : -1);
        QCOMPARE(b.column(), -1);
        QCOMPARE(b.length(), 0);
    }

    void loadNormalisesUrl_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("loaded");
        int index = 0;
        for (const StoredUrlRow &row : storedUrlRows)
            QTest::newRow(row.name) << index++ << QString::fromUtf8(row.loaded);
    }
    void loadNormalisesUrl()
    {
        QFETCH(int, index);
        QFETCH(QString, loaded);
        REQUIRE_TOOL(m_python, "python3", "python3");
        const QString path = fixture(QStringLiteral("url%1.bin").arg(index));
        // The setup encoded these files as version 10, so they must be loaded as that.
        LoadedFixture read(path, 10);
        QVERIFY(read.opened);
        QCOMPARE(read.bookmark.url(), loaded);
    }

    void uncategorizedIsStoredAsSuch()
    {
        Bookmark b;
        b.setUrl(QStringLiteral("/x.c"));
        QByteArray bytes = saved(b);
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        Bookmark loaded;
        loaded.load(stream, 10);
        QCOMPARE(loaded.category(), QStringLiteral("Uncategorized"));
        // Saved again, it still reads "Uncategorized": the text is the category now.
        loaded.setCategory(loaded.category());
        // Comparing whole records shows that loading and saving again changes no stored byte.
        QCOMPARE(saved(loaded), bytes);
    }

    void roundTripAtNewestVersion()
    {
        const Bookmark original = filledBookmark();
        QByteArray bytes = saved(original);
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        Bookmark b;
        b.load(stream, Bookmark::currentVersion);
        QCOMPARE(stream.status(), QDataStream::Ok);
        // Nothing may be left over; otherwise a record stored after this one would be read from
        // the wrong place.
        QVERIFY(stream.atEnd());
        QCOMPARE(b.url(), original.url());
        QCOMPARE(b.title(), original.title());
        QCOMPARE(b.hits(), original.hits());
        QCOMPARE(b.lastVisited(), original.lastVisited());
        QCOMPARE(b.lastClosed(), original.lastClosed());
        QCOMPARE(b.rating(), original.rating());
        QCOMPARE(b.category(), original.category());
        QCOMPARE(b.pinned(), original.pinned());
        QCOMPARE(b.texts(), original.texts());
        QCOMPARE(b.origin(), original.origin());
        QCOMPARE(b.channel(), original.channel());
        QCOMPARE(b.content(), original.content());
        QCOMPARE(b.contentType(), original.contentType());
        QCOMPARE(b.published(), original.published());
        QCOMPARE(b.severity(), original.severity());
        QCOMPARE(b.fill(), original.fill());
        QCOMPARE(b.line(), original.line());
        // The original has column 5 and length 3, but neither is stored, so the loaded bookmark
        // shows the defaults.
        QCOMPARE(b.column(), -1);
        QCOMPARE(b.length(), 0);
        // The serial belongs to the object in memory and isn't taken from the stream.
        QVERIFY(b.serial() != original.serial());
    }

    void saveKeepsCallersStreamVersion()
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_0);
        filledBookmark().save(stream);
        // The version set by the caller must still be in force afterwards, and the bytes must
        // match those from a stream with the default version, so the format doesn't follow the
        // caller's setting.
        QCOMPARE(stream.version(), int(QDataStream::Qt_6_0));
        QCOMPARE(bytes, saved(filledBookmark()));
    }

    // Damaged streams end the load at the first error; what was read before
    // stays, and a text count that cannot fit is no reason to allocate.
    void damagedStreams_data()
    {
        // A positive cut keeps that many bytes, a cut below -1 removes that many from the end, and
        // -1 leaves the length alone. The count column is written over the stored text count,
        // which is 3 in an intact record.
        QTest::addColumn<int>("cut");
        QTest::addColumn<qint32>("count");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("rating");
        QTest::addColumn<QString>("origin");
        const int past = QDataStream::ReadPastEnd;
        const int corrupt = QDataStream::ReadCorruptData;
        QTest::newRow("huge text count") << -1 << qint32(0x7FFFFFFF) << corrupt << "Entry point" << 9 << 4 << "";
        QTest::newRow("negative text count") << -1 << qint32(-5) << corrupt << "Entry point" << 9 << 4 << "";
        // Each stored string needs at least its four-byte length, so 1000 texts would take 4000
        // bytes, far more than this small record has.
        QTest::newRow("count above the bytes left")
            << -1 << qint32(1000) << corrupt << "Entry point" << 9 << 4 << "";
        // The url takes bytes 0 to 33, the title 34 to 59 and the hits 60 to 63, so cuts at 20, 40
        // and 62 each fall within the named field.
        QTest::newRow("cut inside the url") << 20 << qint32(3) << past << "" << 0 << 0 << "";
        QTest::newRow("cut inside the title") << 40 << qint32(3) << past << "" << 0 << 0 << "";
        QTest::newRow("cut inside the hits") << 62 << qint32(3) << past << "Entry point" << 0 << 0 << "";
        // The line is the last four bytes. Everything before it, including the origin, must have
        // been read.
        QTest::newRow("cut before the line") << -4 << qint32(3) << past << "Entry point" << 9 << 4
                                             << "com.example.pack";
    }
    void damagedStreams()
    {
        QFETCH(int, cut);
        QFETCH(qint32, count);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(int, hits);
        QFETCH(int, rating);
        QFETCH(QString, origin);
        QByteArray bytes = saved(filledBookmark());
        // The text count follows url, title, hits, two date-times (9 bytes
        // each), rating, category and pinned.
        const int countOffset = 4 + 2 * 15 + 4 + 2 * 11 + 4 + 9 + 9 + 4 + 4 + 2 * 4 + 4;
        // Guards the sum above: if the layout or the sample texts change, this fails before the
        // wrong bytes are overwritten.
        QCOMPARE(qFromBigEndian<qint32>(bytes.constData() + countOffset), 3);
        qToBigEndian<qint32>(count, bytes.data() + countOffset);
        // The cut comes after the count is patched, because a buffer shortened to 20 bytes would
        // no longer contain offset 102.
        if (cut > 0)
            bytes.truncate(cut);
        else if (cut < -1)
            bytes.chop(-cut);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QDataStream stream(&buffer);
        Bookmark b;
        // A value that the record doesn't contain, so finding 77 afterwards proves that load()
        // stopped before it set the line.
        b.setLine(77);
        b.load(stream, 10);
        QCOMPARE(int(stream.status()), status);
        QCOMPARE(b.title(), title);
        QCOMPARE(b.hits(), hits);
        QCOMPARE(b.rating(), rating);
        QCOMPARE(b.origin(), origin);
        QCOMPARE(b.line(), 77);
    }
};

// The class with Q_OBJECT is defined in this source file rather than in a header, so the generated
// moc code has to be included after it.
TESSARY_GUI_TEST_MAIN(TestBookmark)
#include "tst_bookmark.moc"
