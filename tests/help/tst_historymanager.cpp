/*
 * Tests the bookmark lists of HistoryManager: recording visits, sorting, expiry, neighbours,
 * removal, and the base64 text a list is stored as. Most tests build a list of their own, put
 * records in with add() or store(), and check both the records that items() copies out and the
 * number of changed() signals. Lists built with a settings key read their stored text on
 * construction and write it on saving, so those tests share one settings store, which has to be
 * started before the first of them. An external Python script reads and writes the stored form
 * independently, so that encode() and decode() are not checked only against each other.
 */
#include "help/historymanager.h"

#include "support/bookmark.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"
#include "tests/help/historysettings.h"

#include <QDataStream>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace {

// Makes a record from an address and a title, with the same fixed values for the other constructor
// arguments. Two calls with equal arguments still give two different records, as their UUIDs
// differ; several tests rely on that to get a "stranger" that looks like a kept record.
Bookmark place(const QString &url, const QString &title)
{
    return Bookmark(url, -1, -1, title, 0, 0, 0, QString(), 0);
}

// The raw text of a list's setting, read beside the list's own value.
QString storedText(const QString &key)
{
    const QString internal = QStringLiteral("(Internal)");
    // The definition is a local declared before the value that takes its address, so it is
    // destroyed after it. Swapping the two declarations would not compile, and moving the
    // definition into a narrower scope would leave the value with a dangling pointer.
    PropertyClass definition(key, PropertyClass::StringList, internal, internal, internal, internal, QString(), 0);
    EnvironmentPropertyValue value(&definition, 1);
    return value.propertyValue();
}

// Writes `stored` as the raw text of the list setting `key`.
void storeText(const QString &key, const QString &stored)
{
    const QString internal = QStringLiteral("(Internal)");
    PropertyClass definition(key, PropertyClass::StringList, internal, internal, internal, internal, QString(), 0);
    // A list reads its text when it is constructed, so callers have to store the text before they
    // build the list that should see it.
    EnvironmentPropertyValue(&definition, 1).setPropertyValue(stored);
}

// Keeps the order of `records`, so a comparison with an expected title list checks the sorting as
// well as the contents.
QStringList titlesOf(const QList<Bookmark> &records)
{
    QStringList titles;
    for (const Bookmark &record : records)
        titles << record.title();
    return titles;
}

// The list's only record (an empty one when it holds another count).
Bookmark onlyRecord(const HistoryManager &list)
{
    // With no sort keys the maximum is ignored, so 0 here still returns the whole list. With a
    // first key set, the same 0 would return nothing, as the "max 0" row of itemsCopies shows.
    const QList<Bookmark> all = list.items({}, 0);
    return all.size() == 1 ? all.first() : Bookmark();
}

// The fixed "now" the expiry rows measure from.
QDateTime fixedNow()
{
    // Built without a time spec, so this is noon in local time. A fixed moment lets the 60 and 61
    // day rows give the same answer on any day the test runs.
    return QDateTime(QDate(2026, 6, 1), QTime(12, 0));
}

// The stored form's oracle (tests/help/data/historylist.py), run with `mode`
// ("decode" or "encode") on `input`; fails the test without python3.
QByteArray runOracle(const QString &mode, const QByteArray &input)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        // qFail() records the failure but does not leave the calling test, so an empty result is
        // returned and the caller carries on with it.
        QTest::qFail("python3 is missing (Debian package python3, in tools/packages.txt)", __FILE__, __LINE__);
        return QByteArray();
    }
    QProcess oracle;
    oracle.start(python, {QStringLiteral(TESSARY_SOURCE_DIR "/tests/help/data/historylist.py"), mode});
    oracle.write(input);
    // Closing the channel gives the script the end of its input. Without it, a script that reads
    // its input to the end would wait until the timeout.
    oracle.closeWriteChannel();
    // Waits at most 30 seconds. A script that fails to start, overruns or exits with an error
    // yields an empty array after a warning; the caller then sees 0 decoded records where it
    // expects 2, so the test still fails.
    if (!oracle.waitForFinished(30000) || oracle.exitCode() != 0) {
        qWarning("historylist.py: %s", oracle.readAllStandardError().constData());
        return QByteArray();
    }
    return oracle.readAllStandardOutput();
}

// A date-time as the oracle gives it: [julian day, milliseconds, spec], the
// spec byte 2 for UTC and -1 for local time (the stream's codes of the time).
QJsonValue oracleDate(const QDateTime &when)
{
    // An invalid date becomes a JSON null rather than an array.
    if (!when.isValid())
        return QJsonValue();
    // Example: 05:06:07.008 UTC gives 18367008 milliseconds and spec 2. Everything that is not UTC
    // gets -1, so this suits only UTC and local times, not ones with an offset or a zone.
    return QJsonArray{qint64(when.date().toJulianDay()), when.time().msecsSinceStartOfDay(),
                      when.timeSpec() == Qt::UTC ? 2 : -1};
}

// Two records that differ in one field only: `small` holds the smaller value
// of `field`. Each row of the direction table names its own pair.
void fieldPair(int field, Bookmark &small, Bookmark &large)
{
    const QDateTime earlier(QDate(2026, 1, 1), QTime(8, 0));
    const QDateTime later = earlier.addDays(1);
    // The numbers are the sort field codes used in HistorySortKeys. Fields that share a case read
    // the same data but may sort it differently: 10 and 21 both look at the pinned flag, yet the
    // direction table expects opposite orders.
    switch (field) {
    case 1:
        small.setTitle(QStringLiteral("A small"));
        large.setTitle(QStringLiteral("B large"));
        return;
    case 3:
    case 2:
        // Both records get a rating, so the rule that counts an unrated record as 3 for field 2
        // plays no part here; importanceCountsUnratedAsNormal covers it.
        small.setRating(1);
        large.setRating(4);
        return;
    case 4:
        small.setUrl(QStringLiteral("/a/same.c"));
        large.setUrl(QStringLiteral("/b/same.c"));
        return;
    case 5:
        // The file name decides, not the directory before it.
        small.setUrl(QStringLiteral("/z/a.c"));
        large.setUrl(QStringLiteral("/a/b.c"));
        return;
    case 6:
    case 26:
        small.setHits(1);
        large.setHits(2);
        return;
    case 7:
        small.setLastVisited(earlier);
        large.setLastVisited(later);
        return;
    case 8:
        small.setLastClosed(earlier);
        large.setLastClosed(later);
        return;
    case 9:
        small.setCategory(QStringLiteral("Boards"));
        // "Boards" comes before "Uncategorized", so the empty category is the larger value.
        // Compared as a raw empty string it would be the smaller one, and the expected order would
        // flip.
        large.setCategory(QString()); // shown as "Uncategorized"
        return;
    case 10:
    case 21:
        // Only `large` is changed: pinned counts as the larger value, and `small` stays unpinned
        // as place() made it.
        large.setPinned(true);
        return;
    case 11:
        small.setUrl(QStringLiteral("/a/x.c"));
        large.setUrl(QStringLiteral("/b/x.c"));
        return;
    case 12:
        small.setPublished(earlier);
        large.setPublished(later);
        return;
    case 15:
    case 16:
        small.setChannel(QStringLiteral("Alpha"));
        large.setChannel(QStringLiteral("Beta"));
        return;
    case 17:
        small.setOrigin(QStringLiteral("a;A"));
        large.setOrigin(QStringLiteral("b;B"));
        return;
    case 19:
        small.setSeverity(1);
        large.setSeverity(4);
        return;
    case 20:
        small.setLine(3);
        large.setLine(30);
        return;
    case 23:
        small.setCreated(earlier);
        large.setCreated(later);
        return;
    default:
        // Field 24, the serial, comes through here with nothing set. Its difference comes from the
        // caller creating `small` before `large`.
        return;
    }
}

} // namespace

// Qt Test runs the private slots as test functions, in the order they are declared, and calls a
// function once for each row of the slot that has its name plus "_data". The operation numbers in
// the recording and update tables are understood by applyUpdate() and updatedValue() at the end of
// the class, so the four places have to change together.
class TestHistoryManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lists keep their settings in the versioned store of these.
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so no keyed list runs without its
        // settings store.
        QVERIFY(m_settings.isValid());
        m_settings.start();
    }
    void cleanupTestCase() { m_settings.stop(); }

    // A visit of a known address counts on the kept record; a new address
    // starts at one visit and hands its UUID back to the caller.
    void visitsCountOnTheRecordOfTheAddress()
    {
        HistoryManager list(QString(), 0);
        QSignalSpy changed(&list, &HistoryManager::changed);
        Bookmark first = place(QStringLiteral("/src/main.c"), QStringLiteral("main.c"));
        list.add(first);
        Bookmark again = place(QStringLiteral("/src/main.c"), QString());
        // The second visit brings a line but no title. The line replaces the kept one, while the
        // empty title leaves "main.c" in place.
        again.setLine(12);
        list.add(again);
        const QList<Bookmark> items = list.items({}, 10);
        QCOMPARE(items.size(), 1);
        Bookmark kept = items.first();
        QCOMPARE(kept.uuid(), first.uuid());
        QCOMPARE(kept.hits(), 2);
        QCOMPARE(kept.title(), QStringLiteral("main.c"));
        QCOMPARE(kept.line(), 12);
        QVERIFY(kept.lastVisited().isValid());
        // One signal for each add(), whether it made a record or only counted a visit.
        QCOMPARE(changed.count(), 2);
    }

    // Recording can be switched off and on again without a signal of its own. The two signals at
    // the end come from the add() after switching on and from clear().
    void nothingIsRecordedWhileDisabled()
    {
        HistoryManager list(QString(), 1);
        QSignalSpy changed(&list, &HistoryManager::changed);
        list.setEnabled(false);
        Bookmark record = place(QStringLiteral("https://example.org/"), QStringLiteral("Example"));
        list.add(record);
        QVERIFY(list.isEmpty());
        QCOMPARE(changed.count(), 0);
        list.setEnabled(true);
        list.add(record);
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(changed.count(), 2);
    }

    void itemsSortAndCut()
    {
        HistoryManager list(QString(), 1);
        // Added out of order, so a list that merely kept the order of adding would fail the
        // comparison below.
        for (const char *title : {"beta", "Alpha", "Gamma"}) {
            Bookmark record = place(QStringLiteral("/doc/") + QLatin1String(title), QLatin1String(title));
            list.add(record);
        }
        QStringList titles;
        for (const Bookmark &record : list.items({1, 0, 0}, 2))
            titles << record.title();
        // Code-unit order: capitals first; the cut keeps the first two.
        QCOMPARE(titles, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
        // Without a first or second key: everything, unsorted and uncut.
        QCOMPARE(list.items({0, 0, 7}, 1).size(), 3);
    }

    // A keyed list reads back what saveAll wrote; an unkeyed one writes nothing.
    void keyedListsRoundTripThroughTheSettings()
    {
        // Other tests use keys of their own, so the records left in the settings under this one do
        // not reach them.
        const QString key = QStringLiteral("Environment/Test History");
        {
            // The inner block ends both lists before `readBack` is built on the same key, so
            // `readBack` can get its record only from the settings.
            HistoryManager keyed(key, 0);
            HistoryManager unkeyed(QString(), 0);
            QVERIFY(HistoryManager::all().contains(&keyed));
            Bookmark record = place(QStringLiteral("/src/a.c"), QStringLiteral("a.c"));
            keyed.add(record);
            Bookmark other = place(QStringLiteral("/src/b.c"), QStringLiteral("b.c"));
            unkeyed.add(other);
            HistoryManager::saveAll();
        }
        QVERIFY(!storedText(key).isEmpty());
        HistoryManager readBack(key, 0);
        const QList<Bookmark> items = readBack.items({}, 10);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().url(), QStringLiteral("/src/a.c"));
        // Reading a record back is not a visit: the count stays at the 1 that add() gave it.
        QCOMPARE(items.first().hits(), 1);
    }

    void readBackDropsDuplicatesOldRecordsAndForeignTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("titles");
        const QDateTime now = QDateTime::currentDateTime();
        Bookmark first = place(QStringLiteral("/x.c"), QStringLiteral("first"));
        Bookmark second = place(QStringLiteral("/x.c"), QStringLiteral("second"));
        // encode() is static, so a stored text can be made without a list. It writes both records
        // although they share an address; dropping duplicates happens when a list reads the text.
        const QString duplicates = HistoryManager::encode({first, second});
        QTest::newRow("mode 0 keeps the first of one address") << duplicates << 0 << QStringList{"first"};
        QTest::newRow("mode 1 keeps both titles") << duplicates << 1 << QStringList{"first", "second"};
        Bookmark old = place(QStringLiteral("/old.c"), QStringLiteral("old"));
        old.setLastVisited(now.addDays(-61));
        Bookmark recent = place(QStringLiteral("/recent.c"), QStringLiteral("recent"));
        // The list measures from its own clock, read a moment after `now`. This record is
        // therefore slightly more than 60 times 24 hours old when it is checked, and still has to
        // be kept; 61 days is the first age that expires.
        recent.setLastVisited(now.addDays(-60));
        QTest::newRow("visited 61 days ago is dropped") << HistoryManager::encode({old, recent}) << 1
                                                        << QStringList{"recent"};
        QTest::newRow("not base64") << QStringLiteral("###") << 0 << QStringList{};
        // The bytes are the number 11 as a big-endian 32-bit integer, where a list starts with 10.
        // The explicit length is needed because the array starts with a zero byte, which would
        // otherwise end the literal at once.
        QTest::newRow("another version") << QString::fromLatin1(QByteArray("\0\0\0\x0b", 4).toBase64()) << 0
                                         << QStringList{};
    }

    void readBackDropsDuplicatesOldRecordsAndForeignTexts()
    {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        QFETCH(QStringList, titles);
        const QString key = QStringLiteral("Environment/Read Back");
        const QString internal = QStringLiteral("(Internal)");
        PropertyClass definition(key, PropertyClass::StringList, internal, internal, internal, internal, QString(),
                                 0);
        // This has to come before the list is built, since construction is what reads the text.
        // Each row overwrites the text of the row before it.
        EnvironmentPropertyValue(&definition, 1).setPropertyValue(stored);
        HistoryManager list(key, mode);
        QStringList found;
        // Sorted by title, so the result does not depend on the order in which the list holds its
        // records. The maximum of 100 is far above the two records a row stores, so nothing is
        // cut.
        for (const Bookmark &record : list.items({1, 0, 0}, 100))
            found << record.title();
        QCOMPARE(found, titles);
    }

    // A visit of a known URL counts on every record of it, in both modes.
    void addOfAKnownUrl_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("keptLine");
        QTest::addColumn<QStringList>("keptTitles");
        // The titles stay as they are when the visit has none.
        const QStringList both{"first", "second"};
        for (int mode : {0, 1}) {
            QTest::addRow("mode %d, no line, no title", mode) << mode << -1 << QString() << 4 << both;
            QTest::addRow("mode %d, line 0", mode) << mode << 0 << QString() << 0 << both;
            // A title on the visit goes to both records, so even in mode 1 the list ends up with
            // two records of equal address and title.
            QTest::addRow("mode %d, line and title", mode)
                << mode << 9 << QStringLiteral("new") << 9 << QStringList{"new", "new"};
        }
    }

    void addOfAKnownUrl()
    {
        QFETCH(int, mode);
        QFETCH(int, line);
        QFETCH(QString, title);
        QFETCH(int, keptLine);
        QFETCH(QStringList, keptTitles);
        HistoryManager list(QString(), mode);
        // Two records of one URL (as a list of titles reads them back).
        for (const char *name : {"first", "second"}) {
            Bookmark record = place(QStringLiteral("/src/x.c"), QLatin1String(name));
            record.setLine(4);
            record.setHits(3);
            // store() keeps the record as given, with its 3 hits, and does not merge by address
            // even in mode 0. Two calls of add() would have left one record.
            list.store(record);
        }
        Bookmark visit = place(QStringLiteral("/src/x.c"), QString());
        visit.setTitle(title);
        visit.setLine(line);
        QSignalSpy changed(&list, &HistoryManager::changed);
        // Taken before the visit, so a last-visited time at or after it can only have been set by
        // this add().
        const QDateTime before = QDateTime::currentDateTime();
        list.add(visit);
        QCOMPARE(changed.count(), 1);
        // Field 24 is the serial, which follows the order of creation, so "first" comes before
        // "second" even when both titles have become "new".
        const QList<Bookmark> kept = list.items({24, 0, 0}, 10);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(titlesOf(kept), keptTitles);
        for (const Bookmark &record : kept) {
            // Each of the two records goes from 3 hits to 4, yet the list signalled once for the
            // whole visit.
            QCOMPARE(record.hits(), 4);
            QCOMPARE(record.line(), keptLine);
            QVERIFY(record.lastVisited() >= before);
        }
        // The visit only updated the kept records and was not stored itself, so its own key is
        // unknown to the list.
        QVERIFY(!list.contains(visit));
    }

    // Covers the three lookups: contains() goes by the record's key, containsUrl() by the address
    // alone, and containsUrlAndTitle() by both.
    void addOfANewUrl()
    {
        HistoryManager list(QString(), 1);
        Bookmark fresh = place(QStringLiteral("https://example.org/"), QStringLiteral("Example"));
        QVERIFY(!list.containsUrl(fresh));
        list.add(fresh);
        const Bookmark kept = onlyRecord(list);
        QCOMPARE(kept.hits(), 1);
        QVERIFY(kept.lastVisited().isValid());
        QVERIFY(list.contains(fresh));
        Bookmark copy = kept;
        // The caller's record and the kept one share a UUID after add(), which is what lets the
        // caller pass its own record to later updates.
        QCOMPARE(copy.uuid(), fresh.uuid());
        QVERIFY(list.containsUrl(fresh));
        QVERIFY(list.containsUrlAndTitle(fresh));
        Bookmark retitled = fresh;
        retitled.setTitle(QStringLiteral("Other"));
        // The address is still that of the kept record, so only the title makes this answer no.
        QVERIFY(!list.containsUrlAndTitle(retitled));
    }

    // While recording is off, visits, package files and the record updates
    // change nothing and say nothing.
    void silentWhileRecordingIsOff_data()
    {
        QTest::addColumn<int>("operation");
        // The position in this array is the operation number that applyUpdate() switches on, from
        // 0 for "add" to 10 for "store". Inserting a name anywhere but at the end renumbers the
        // rest.
        const char *names[] = {"add", "addPackageFile", "setCategory", "setRating", "setPinned", "setPackages",
                               "setHits", "setFill", "setContent", "setTextList", "store"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }

    void silentWhileRecordingIsOff()
    {
        QFETCH(int, operation);
        HistoryManager list(QString(), 1);
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.add(record);
        // Taken before recording is switched off, for a comparison of the whole record at the end
        // rather than of the one field the operation would set.
        const Bookmark before = onlyRecord(list);
        list.setEnabled(false);
        QSignalSpy changed(&list, &HistoryManager::changed);
        Bookmark other = place(QStringLiteral("/b.c"), QStringLiteral("b"));
        // Operations 0, 1 and 10 would bring in a new record, so they get `other`, and a leak
        // would show as a second record. The others would change the kept one, so they get
        // `record`, whose key the list knows.
        applyUpdate(list, operation, operation < 2 || operation == 10 ? other : record);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(list.items({}, 0).size(), 1);
        QCOMPARE(onlyRecord(list), before);
    }

    // Each update sets its field and signals once; the same value again,
    // or an unknown key, says nothing.
    void recordUpdates_data()
    {
        QTest::addColumn<int>("operation");
        const char *names[] = {"setCategory", "setRating", "setPinned", "setPackages", "setHits",
                               "setFill",     "setContent", "setTextList"};
        // Operations 0 and 1 are adds and are left out here, so the first name, "setCategory", has
        // to be number 2.
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i + 2;
    }

    void recordUpdates()
    {
        QFETCH(int, operation);
        HistoryManager list(QString(), 1);
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.add(record);
        const Bookmark before = onlyRecord(list);
        QSignalSpy changed(&list, &HistoryManager::changed);
        // applyUpdate() sets values that a freshly added record does not have, for example 42 hits
        // against 1, so this first call is a real change.
        applyUpdate(list, operation, record);
        QCOMPARE(changed.count(), 1);
        const Bookmark after = onlyRecord(list);
        QVERIFY(!(after == before));
        QCOMPARE(updatedValue(after, operation), QStringLiteral("changed"));
        applyUpdate(list, operation, record);
        QCOMPARE(changed.count(), 1);
        // The same address and title as the kept record but another key. Updates match by key, so
        // this one finds nothing and the kept record stays as it was.
        Bookmark stranger = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        applyUpdate(list, operation, stranger);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(onlyRecord(list), after);
    }

    // A record without key gets one and matches nothing.
    void setCategoryOnARecordWithoutKey()
    {
        HistoryManager list(QString(), 1);
        Bookmark kept = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.add(kept);
        // Not added to the list, although its address and title equal those of `kept`. A lookup by
        // address would wrongly find `kept` and change its category.
        Bookmark unkeyed = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        QSignalSpy changed(&list, &HistoryManager::changed);
        list.setCategory(unkeyed, QStringLiteral("Boards"));
        QVERIFY(!unkeyed.uuid().isNull());
        QVERIFY(unkeyed.uuid() != kept.uuid());
        QCOMPARE(changed.count(), 0);
        // No category was set on this record, and it reads as "Uncategorized". That is why setting
        // this very text below counts as no change and stays silent.
        QCOMPARE(onlyRecord(list).category(), QStringLiteral("Uncategorized"));
        // An empty category and "Uncategorized" are one value.
        list.setCategory(kept, QStringLiteral("Uncategorized"));
        QCOMPARE(changed.count(), 0);
    }

    void itemsCopies_data()
    {
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<int>("tertiary");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("titles");
        // The title list is left empty because the order without keys is not defined; for this row
        // the test checks only the count of 3.
        QTest::newRow("(0,0,7) max 1: all, unsorted") << 0 << 0 << 7 << 1 << QStringList{};
        // The visits are on 1 January for Alpha, 11 January for beta and 2 January for Gamma, so
        // beta is the newest.
        QTest::newRow("(7,0,0) max 1: the newest visit") << 7 << 0 << 0 << 1 << QStringList{"beta"};
        QTest::newRow("(1,0,0): capitals first") << 1 << 0 << 0 << 10 << QStringList{"Alpha", "Gamma", "beta"};
        // A first key of 0 is skipped and does not switch sorting off. The maximum applies too:
        // beta, the third title, is cut.
        QTest::newRow("(0,1,0): the second key sorts") << 0 << 1 << 0 << 2 << QStringList{"Alpha", "Gamma"};
        // Gamma is the only pinned record and comes first; Alpha and beta tie on the pinned flag,
        // so the title decides between them.
        QTest::newRow("(10,1,0): pinned, then by title") << 10 << 1 << 0 << 10
                                                          << QStringList{"Gamma", "Alpha", "beta"};
        QTest::newRow("max 0") << 1 << 0 << 0 << 0 << QStringList{};
        QTest::newRow("max -1 keeps nothing") << 1 << 0 << 0 << -1 << QStringList{};
    }

    void itemsCopies()
    {
        QFETCH(int, primary);
        QFETCH(int, secondary);
        QFETCH(int, tertiary);
        QFETCH(int, maximum);
        QFETCH(QStringList, titles);
        HistoryManager list(QString(), 1);
        const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
        int day = 0;
        for (const char *title : {"Alpha", "beta", "Gamma"}) {
            Bookmark record = place(QStringLiteral("/doc/") + QLatin1String(title), QLatin1String(title));
            // beta gets day 10, while the others take the counter in turn: Alpha 0, Gamma 1. The
            // order by visit thus differs from both the order by title and the order of storing.
            record.setLastVisited(start.addDays(title[0] == 'b' ? 10 : day++));
            record.setPinned(title[0] == 'G');
            list.store(record);
        }
        const QList<Bookmark> copies = list.items(HistorySortKeys{primary, secondary, tertiary}, maximum);
        if (primary == 0 && secondary == 0)
            QCOMPARE(copies.size(), 3);
        else
            QCOMPARE(titlesOf(copies), titles);
    }

    // Every field's direction, from pairs this test makes itself.
    void fieldDirections_data()
    {
        // `largerFirst` tells which record of the pair from fieldPair() has to come first. True
        // means descending, as for dates, hits and ratings; false means ascending, as for texts
        // and the line.
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("largerFirst");
        const QList<std::pair<int, bool>> rows{
            {1, false},  {2, true},   {3, true},   {4, false},  {5, false},  {6, true},   {7, true},
            {8, true},   {9, false},  {10, true},  {11, false}, {12, true},  {15, false}, {16, false},
            {17, false}, {19, true},  {20, false}, {21, false}, {23, true},  {24, false}, {26, true}};
        for (const auto &[field, largerFirst] : rows)
            QTest::addRow("field %d", field) << field << largerFirst;
    }

    void fieldDirections()
    {
        QFETCH(int, field);
        QFETCH(bool, largerFirst);
        HistoryManager list(QString(), 1);
        // Made in this order, so that the serial (24) is smaller for "small".
        Bookmark small = place(QStringLiteral("/same.c"), QStringLiteral("small"));
        // Both records start with the same address and differ only in title and serial, until
        // fieldPair() sets the field under test.
        Bookmark large = place(QStringLiteral("/same.c"), QStringLiteral("large"));
        fieldPair(field, small, large);
        // Stored with `large` first, the reverse of their creation, so the serial row cannot pass
        // merely because the list kept the order of storing.
        for (Bookmark *record : {&large, &small})
            list.store(*record);
        const QList<Bookmark> sorted = list.items(HistorySortKeys{field, 0, 0}, 10);
        QCOMPARE(sorted.size(), 2);
        Bookmark first = sorted.first();
        QCOMPARE(first.uuid(), largerFirst ? large.uuid() : small.uuid());
        // The order function agrees, and never both ways round.
        Bookmark a = sorted[0];
        Bookmark b = sorted[1];
        // The comparison has to be strict: exactly one of the two directions may be true for a
        // pair that differs, or sorting with it would be undefined behaviour.
        QVERIFY(historyItemLessThan(a, b, {field, 0, 0}));
        QVERIFY(!historyItemLessThan(b, a, {field, 0, 0}));
    }

    // Unrated counts as Normal (3) for importance, as 0 for the rating.
    void importanceCountsUnratedAsNormal_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("rating");
        QTest::addColumn<bool>("unratedFirst");
        // Larger values come first in both fields. For importance an unrated record counts as 3,
        // so it goes before a 2 and after a 4; for the rating it counts as 0 and goes after a 1.
        QTest::newRow("importance over 2") << 2 << 2 << true;
        QTest::newRow("importance under 4") << 2 << 4 << false;
        QTest::newRow("rating over 1") << 3 << 1 << false;
    }

    void importanceCountsUnratedAsNormal()
    {
        QFETCH(int, field);
        QFETCH(int, rating);
        QFETCH(bool, unratedFirst);
        Bookmark unrated = place(QStringLiteral("/a"), QStringLiteral("a"));
        Bookmark rated = place(QStringLiteral("/b"), QStringLiteral("b"));
        rated.setRating(rating);
        // No list is needed, as the order function takes the two records directly. The ratings in
        // the rows do not equal the value the unrated record counts as, so there is no tie and the
        // two directions have to be opposite.
        QCOMPARE(historyItemLessThan(unrated, rated, {field, 0, 0}), unratedFirst);
        QCOMPARE(historyItemLessThan(rated, unrated, {field, 0, 0}), !unratedFirst);
    }

    // Keys that do not exist, and equal values, decide nothing.
    void invalidKeysDecideNothing()
    {
        Bookmark a = place(QStringLiteral("/a"), QStringLiteral("a"));
        Bookmark b = place(QStringLiteral("/b"), QStringLiteral("b"));
        // Both directions have to be false, which a sort reads as "equal". The addresses and
        // titles do differ, so a fallback to either of them would show here.
        for (int field : {13, 14, 18, 27, -1}) {
            QVERIFY(!historyItemLessThan(a, b, {field, 0, 0}));
            QVERIFY(!historyItemLessThan(b, a, {field, 0, 0}));
        }
        // The second key decides when the first ties.
        QVERIFY(historyItemLessThan(a, b, {6, 1, 0}));
        // Field 13 does not exist and the second key is 0, so the third key decides: field 4 puts
        // "/a" before "/b".
        QVERIFY(historyItemLessThan(a, b, {13, 0, 4}));
    }

    // Expiry as of a fixed now: 61 days dropped, 60 kept; pinned records and
    // the favourites lists never expire.
    void expiryOnReadBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("published");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("kept");
        // The key chooses the rule, so these names have to match the ones HistoryManager knows.
        // The news rows carry a publication date instead of a visit, and that date is what their
        // age is measured from.
        const QString files = QStringLiteral("Environment/File History");
        const QString news = QStringLiteral("Environment/RSS History");
        QTest::newRow("visited 61 days ago") << files << false << 61 << false << false;
        QTest::newRow("visited 60 days ago") << files << false << 60 << false << true;
        QTest::newRow("published 61 days ago") << news << true << 61 << false << false;
        QTest::newRow("published 60 days ago") << news << true << 60 << false << true;
        QTest::newRow("pinned, visited 400 days ago") << files << false << 400 << true << true;
        QTest::newRow("pinned news, 400 days") << news << true << 400 << true << true;
        QTest::newRow("favourite, 400 days")
            << QStringLiteral("Environment/Browser/Favorites") << false << 400 << false << true;
        QTest::newRow("auto-added favourite, 400 days")
            << QStringLiteral("Environment/Browser/Favorites Auto Added") << true << 400 << false << true;
        // Another key under "Environment/Browser/", but an ordinary list: records expire here, so
        // the exemption does not cover the whole group.
        QTest::newRow("browser history, 61 days")
            << QStringLiteral("Environment/Browser/History") << false << 61 << false << false;
    }

    void expiryOnReadBack()
    {
        QFETCH(QString, key);
        QFETCH(bool, published);
        QFETCH(int, days);
        QFETCH(bool, pinned);
        QFETCH(bool, kept);
        Bookmark record = place(QStringLiteral("https://example.org/a"), QStringLiteral("a"));
        if (published)
            record.setPublished(fixedNow().addDays(-days));
        else
            record.setLastVisited(fixedNow().addDays(-days));
        record.setPinned(pinned);
        // This record is as new as the fixed now and is expected in each row. It shows that the
        // stored text was read, so a missing "a" means expiry and not a failed read.
        Bookmark fresh = place(QStringLiteral("https://example.org/b"), QStringLiteral("b"));
        fresh.setLastVisited(fixedNow());
        storeText(key, HistoryManager::encode({record, fresh}));
        // The third argument replaces the list's clock. Without it the ages would be measured from
        // the day of the run.
        HistoryManager list(key, 1, fixedNow());
        const QStringList expected = kept ? QStringList{"a", "b"} : QStringList{"b"};
        QCOMPARE(titlesOf(list.items({1, 0, 0}, 10)), expected);
        // Empties the key again, so that later rows and tests using it do not start with these
        // records.
        storeText(key, QString());
    }

    // A time with an offset from UTC or in a zone is stored as its instant
    // in UTC: the stored layout has no room for the offset.
    void timesKeepTheirInstant_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::newRow("UTC") << QDateTime(QDate(2025, 5, 6), QTime(7, 8), Qt::UTC);
        QTest::newRow("local") << QDateTime(QDate(2025, 5, 6), QTime(7, 8), Qt::LocalTime);
        // 07:08 at two hours ahead of UTC is the instant 05:08 UTC. Storing the clock time without
        // converting it would move the record by two hours.
        QTest::newRow("+02:00") << QDateTime(QDate(2025, 5, 6), QTime(7, 8), Qt::OffsetFromUTC, 7200);
        // 23:08 at nine and a half hours behind UTC is 08:38 UTC on the next day, so the
        // conversion has to carry over into the date. The Tokyo row goes the other way, to 22:08
        // UTC on 5 May.
        QTest::newRow("-09:30") << QDateTime(QDate(2025, 5, 6), QTime(23, 8), Qt::OffsetFromUTC, -34200);
        QTest::newRow("zone") << QDateTime(QDate(2025, 5, 6), QTime(7, 8), QTimeZone("Asia/Tokyo"));
        QTest::newRow("ISO text with offset")
            << QDateTime::fromString(QStringLiteral("2003-12-13T18:30:02+05:00"), Qt::ISODate);
    }

    void timesKeepTheirInstant()
    {
        QFETCH(QDateTime, when);
        QVERIFY(when.isValid());
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        record.setPublished(when);
        record.setLastVisited(when);
        record.setLastClosed(when);
        // decode() applies no expiry, so even the row from 2003 comes back. A list reading the
        // same text would drop records this old.
        const QList<Bookmark> back = HistoryManager::decode(HistoryManager::encode({record}));
        QCOMPARE(back.size(), 1);
        // Compares instants, not the date-times' specs: a time with an offset comes back in UTC,
        // with other clock figures for the same moment.
        QCOMPARE(back.first().published().toMSecsSinceEpoch(), when.toMSecsSinceEpoch());
        QCOMPARE(back.first().lastVisited().toMSecsSinceEpoch(), when.toMSecsSinceEpoch());
        QCOMPARE(back.first().lastClosed().toMSecsSinceEpoch(), when.toMSecsSinceEpoch());
    }

    // Whether a stored text is a list of this version (which decides the one
    // changed() of the read-back) and what it holds.
    void storedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<int>("count");
        // Builds a text that holds nothing but a version number: 4 big-endian bytes as base64.
        // Version 10 gives "AAAACg==".
        const auto version = [](qint32 number) {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << number;
            return QString::fromLatin1(bytes.toBase64());
        };
        QTest::newRow("empty text") << QString() << false << 0;
        QTest::newRow("not base64") << QStringLiteral("####") << false << 0;
        // Seven of the eight characters. The version could still be made out, but a text of this
        // length is not complete base64 and is refused.
        QTest::newRow("length not a multiple of 4") << version(10).left(7) << false << 0;
        QTest::newRow("version 9") << version(9) << false << 0;
        QTest::newRow("version 11") << version(11) << false << 0;
        // The version alone is a valid, empty list. This differs from an empty text, which is no
        // list at all, though both hold 0 records.
        QTest::newRow("version 10, no record") << version(10) << true << 0;
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        // The same record twice, key included. Decoding returns both, since it does not look for
        // duplicates.
        const QString two = HistoryManager::encode({record, record});
        QTest::newRow("two records") << two << true << 2;
        // The last record cut short: kept with what it holds, and the end.
        QByteArray cut = QByteArray::fromBase64(two.toLatin1());
        cut.chop(6);
        QTest::newRow("cut by the end") << QString::fromLatin1(cut.toBase64()) << true << 2;
        // A text count beyond the data is damage: the list ends before the
        // damaged record. The count is found by writing one text of one
        // character (count 1, then its byte count 2).
        Bookmark marked = record;
        marked.setTexts({QStringLiteral("x")});
        QByteArray damaged = QByteArray::fromBase64(HistoryManager::encode({record}).toLatin1());
        // Drops the 4 version bytes, leaving a bare record that can be appended to the one already
        // in `damaged`.
        QByteArray bad = QByteArray::fromBase64(HistoryManager::encode({marked}).toLatin1()).mid(4);
        const qsizetype at = bad.indexOf(QByteArray("\0\0\0\x01\0\0\0\x02", 8));
        // Guards the search: if the stored layout changes and the pattern is gone, the test stops
        // here instead of damaging some other place.
        QVERIFY(at > 0);
        // Overwrites only the count, 1, with 2147483647 texts, far more than the data holds. The
        // reader must reject it rather than trust it as a size; the whole record before it still
        // counts, hence 1.
        bad.replace(at, 4, QByteArray("\x7f\xff\xff\xff", 4));
        damaged += bad;
        QTest::newRow("damaged second record") << QString::fromLatin1(damaged.toBase64()) << true << 1;
    }

    void storedTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, isList);
        QFETCH(int, count);
        QList<Bookmark> records;
        // decodeList() also tells whether the text was a list, while decode() returns just the
        // records. Both have to find the same number of them.
        QCOMPARE(HistoryManager::decodeList(text, records), isList);
        QCOMPARE(records.size(), count);
        QCOMPARE(HistoryManager::decode(text).size(), count);
    }

    // A stored text decoding to more than 64 MiB is damage: not read.
    void oversizedStoredTextIsIgnored()
    {
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        QString text = HistoryManager::encode({record});
        // The division comes first: 67108864 / 3 is 22369621, times 4 plus 4 gives 89478488
        // characters. At 3 bytes per 4 characters that stands for 67108866 bytes, just over the 64
        // MiB.
        const qsizetype limit = qsizetype(64) * 1024 * 1024 / 3 * 4 + 4;
        // Fills the encoded list up to `limit` plus 4 characters, 89478492 in total, so the text
        // passes the size limit by a few bytes only.
        text += QString(limit - text.size() + 4, QLatin1Char('A'));
        // Rounds down to a multiple of 4, so the text is not refused for its length, as the
        // seven-character row above is.
        text.resize(text.size() / 4 * 4);
        QList<Bookmark> records;
        QVERIFY(!HistoryManager::decodeList(text, records));
        QVERIFY(records.isEmpty());
    }

    void listWithoutKeySavesNothing()
    {
        HistoryManager list(QString(), 0);
        // Without a key there is no settings value, and callers have to expect a null pointer
        // here.
        QVERIFY(!list.settingValue());
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.add(record);
        list.save();
        HistoryManager keyed(QStringLiteral("Environment/File History"), 0);
        QVERIFY(keyed.settingValue());
        // The list's own value and a second one built beside it read the same text, so
        // storedText() can stand in for what a list sees.
        QCOMPARE(keyed.settingValue()->propertyValue(), storedText(QStringLiteral("Environment/File History")));
    }

    // saveAll saves in creation order: of two lists on one key the later
    // list's records are what is stored.
    void saveAllInCreationOrder()
    {
        const QString key = QStringLiteral("Environment/Shared Key");
        // Both lists are built before either saves, so neither has the other's record.
        HistoryManager earlier(key, 0);
        HistoryManager later(key, 0);
        const QList<HistoryManager *> &all = HistoryManager::all();
        QVERIFY(all.indexOf(&earlier) < all.indexOf(&later));
        Bookmark a = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        Bookmark b = place(QStringLiteral("/b.c"), QStringLiteral("b"));
        earlier.add(a);
        later.add(b);
        HistoryManager::saveAll();
        // A save writes the whole list over the text and merges nothing. `earlier` writes "a"
        // first, then `later` replaces it with "b".
        QCOMPARE(titlesOf(HistoryManager::decode(storedText(key))), QStringList{"b"});
        storeText(key, QString());
    }

    void removals()
    {
        HistoryManager list(QString(), 1);
        // Two records of one address, and a third of another, so that removal by address and
        // removal by key can be told apart.
        Bookmark a = place(QStringLiteral("/same.c"), QStringLiteral("a"));
        Bookmark b = place(QStringLiteral("/same.c"), QStringLiteral("b"));
        Bookmark c = place(QStringLiteral("/other.c"), QStringLiteral("c"));
        for (Bookmark *record : {&a, &b, &c})
            list.store(*record);
        QSignalSpy changed(&list, &HistoryManager::changed);
        // One record of the URL goes, the first in key order.
        list.removeUrl(QStringLiteral("/same.c"));
        QCOMPARE(changed.count(), 1);
        // Only the count is checked. Which of the two goes depends on their generated keys and so
        // can differ from run to run.
        QCOMPARE(list.items({}, 0).size(), 2);
        list.removeUrl(QStringLiteral("/nothing.c"));
        QCOMPARE(changed.count(), 1);
        // remove by key, also while recording is off.
        list.setEnabled(false);
        // Switching recording off stops additions and updates, but not removals.
        list.remove(c);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!list.contains(c));
        // Equals one of the two /same.c records in address, and perhaps in title, but has a key of
        // its own. remove() goes by key, so the last record stays and no signal comes.
        Bookmark stranger = place(QStringLiteral("/same.c"), QStringLiteral("a"));
        list.remove(stranger);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(list.items({}, 0).size(), 1);
    }

    void removeFromAnEmptyUrlRemovesNothing()
    {
        HistoryManager list(QString(), 1);
        Bookmark a = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.store(a);
        Bookmark empty;
        QSignalSpy changed(&list, &HistoryManager::changed);
        // An empty address must not act as a pattern that matches everything. The same call with
        // `a` below does remove the record, so it is the empty address that stops this one.
        list.removeFrom(empty);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(list.items({}, 0).size(), 1);
        list.removeFrom(a);
        QCOMPARE(changed.count(), 1);
        QVERIFY(list.isEmpty());
    }

    // Neighbours by serial, and among the pinned records only.
    void neighboursBySerial_data()
    {
        // The current record is given as its index, 0 to 4. An empty text in the other columns
        // means there is no such neighbour.
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previousPinned");
        QTest::addColumn<QString>("nextPinned");
        // Serial order w0 .. w4; w1 and w3 are pinned.
        QTest::newRow("lowest serial") << 0 << QString() << "w1" << QString() << "w1";
        // A pinned record is not its own neighbour: from w1 the next pinned one is w3, and there
        // is none before it.
        QTest::newRow("a pinned one") << 1 << "w0" << "w2" << QString() << "w3";
        QTest::newRow("between pins") << 2 << "w1" << "w3" << "w1" << "w3";
        QTest::newRow("highest serial") << 4 << "w3" << QString() << "w3" << QString();
    }

    void neighboursBySerial()
    {
        QFETCH(int, current);
        QFETCH(QString, previous);
        QFETCH(QString, next);
        QFETCH(QString, previousPinned);
        QFETCH(QString, nextPinned);
        HistoryManager list(QString(), 1);
        QList<Bookmark> made;
        for (int i = 0; i < 5; ++i) {
            // Made in the order w0 to w4, so their serials rise in that order whatever order they
            // are stored in afterwards.
            Bookmark waypoint = place(QStringLiteral("/w%1.c").arg(i), QStringLiteral("w%1").arg(i));
            waypoint.setPinned(i == 1 || i == 3);
            made.append(waypoint);
        }
        // Stored out of order: the serial decides, not the order of storing.
        for (int i : {3, 0, 4, 1, 2})
            list.store(made[i]);
        QCOMPARE(list.maximumSerial(), made[4].serial());
        const Bookmark &at = made[current];
        // A missing neighbour comes back as a record with an empty address. The address is
        // therefore tested first, and the title is compared only when there is a neighbour.
        QCOMPARE(list.previous(at).url().isEmpty() ? QString() : list.previous(at).title(), previous);
        QCOMPARE(list.next(at).url().isEmpty() ? QString() : list.next(at).title(), next);
        QCOMPARE(list.previousPinned(at).url().isEmpty() ? QString() : list.previousPinned(at).title(),
                 previousPinned);
        QCOMPARE(list.nextPinned(at).url().isEmpty() ? QString() : list.nextPinned(at).title(), nextPinned);
        QCOMPARE(list.isPinned(made[current]), current == 1 || current == 3);
    }

    void emptyListHasNoSerial()
    {
        HistoryManager list(QString(), 1);
        // -1 stands for "no serial" in an empty list.
        QCOMPARE(list.maximumSerial(), -1);
        Bookmark nowhere = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        // The record is not in the list, and the lookups still answer: an empty record as its
        // neighbour, and not pinned.
        QVERIFY(list.previous(nowhere).url().isEmpty());
        QVERIFY(!list.isPinned(nowhere));
    }

    // The stored form against an independent reader and writer.
    void storedFormMatchesTheOracle()
    {
        // The accented letter checks that texts are stored as more than plain ASCII.
        Bookmark record = place(QStringLiteral("/src/main.c"), QStringLiteral("main \u00e9"));
        record.setHits(3);
        record.setRating(4);
        record.setPinned(true);
        record.setLine(41);
        record.setSeverity(3);
        record.setFill(7);
        record.setTexts({QStringLiteral("one"), QStringLiteral("two")});
        record.setOrigin(QStringLiteral("pkg;Package"));
        record.setChannel(QStringLiteral("Chan"));
        record.setContent(QStringLiteral("<p>x</p>"));
        record.setContentType(QStringLiteral("html"));
        // The milliseconds are part of the test, since the stored form keeps the time to that
        // precision. Together with the local time in setLastClosed() below, both time codes that
        // oracleDate() knows are covered.
        record.setLastVisited(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8), Qt::UTC));
        record.setPublished(QDateTime(QDate(2025, 12, 24), QTime(18, 0), Qt::UTC));
        record.setLastClosed(QDateTime(QDate(2026, 3, 4), QTime(7, 0), Qt::LocalTime));
        Bookmark plain = place(QStringLiteral("https://example.org/"), QString());
        const QByteArray json = runOracle(QStringLiteral("decode"), HistoryManager::encode({record, plain}).toLatin1());
        const QJsonArray decoded = QJsonDocument::fromJson(json).array();
        // This also catches a script that failed: its empty output parses to an empty array of
        // size 0.
        QCOMPARE(decoded.size(), 2);
        const QJsonObject first = decoded.at(0).toObject();
        QCOMPARE(first.value("url").toString(), record.url());
        QCOMPARE(first.value("title").toString(), record.title());
        QCOMPARE(first.value("hits").toInt(), 3);
        QCOMPARE(first.value("rating").toInt(), 4);
        QCOMPARE(first.value("pinned").toInt(), 1);
        QCOMPARE(first.value("line").toInt(), 41);
        QCOMPARE(first.value("severity").toInt(), 3);
        QCOMPARE(first.value("fill").toInt(), 7);
        QCOMPARE(first.value("texts").toArray(), (QJsonArray{"one", "two"}));
        QCOMPARE(first.value("origin").toString(), record.origin());
        QCOMPARE(first.value("channel").toString(), record.channel());
        QCOMPARE(first.value("content").toString(), record.content());
        QCOMPARE(first.value("contentType").toString(), record.contentType());
        // No category was set on the record, so the stored text holds the shown default and not an
        // empty string.
        QCOMPARE(first.value("category").toString(), QStringLiteral("Uncategorized"));
        QCOMPARE(first.value("lastVisited"), oracleDate(record.lastVisited()));
        QCOMPARE(first.value("published"), oracleDate(record.published()));
        QCOMPARE(first.value("lastClosed"), oracleDate(record.lastClosed()));
        QCOMPARE(decoded.at(1).toObject().value("title").toString(), plain.title());

        // And a list the oracle writes reads back with the same records.
        QJsonArray written;
        QJsonObject one = first;
        // The title and the hits are changed before the script encodes them, so the records read
        // back can only come from the script's text and not from the one encode() made.
        one["title"] = QStringLiteral("written by the oracle");
        one["hits"] = 9;
        written.append(one);
        written.append(decoded.at(1));
        const QByteArray text = runOracle(QStringLiteral("encode"), QJsonDocument(written).toJson());
        const QList<Bookmark> back = HistoryManager::decode(QString::fromLatin1(text));
        QCOMPARE(back.size(), 2);
        Bookmark expected = record;
        expected.setTitle(QStringLiteral("written by the oracle"));
        expected.setHits(9);
        // The category was stored as this text, so the expected record has to carry it as well.
        expected.setCategory(QStringLiteral("Uncategorized"));
        // The column and the length are copied from the result, so the comparison below leaves
        // these two fields out and covers the rest of what the equality operator looks at.
        expected.setColumn(back.first().column());
        expected.setLength(back.first().length());
        QCOMPARE(back.first(), expected);
        QCOMPARE(back.at(1).url(), plain.url());
    }

private:
    // Applies one of the operations the recording rows name to `record`.
    static void applyUpdate(HistoryManager &list, int operation, Bookmark &record)
    {
        // The numbers are those of the name tables in silentWhileRecordingIsOff_data() and
        // recordUpdates_data(). A number outside 0 to 10 does nothing.
        switch (operation) {
        case 0:
            list.add(record);
            break;
        case 1:
            // Takes its own name and address instead of `record`, since this call builds the
            // record itself. The list in the silent test holds only /a.c, so /b.c would be a new
            // entry.
            list.addPackageFile(QStringLiteral("b"), QStringLiteral("/b.c"), QStringLiteral("C"), 2, true,
                                QStringLiteral("p;P"));
            break;
        case 2:
            list.setCategory(record, QStringLiteral("changed"));
            break;
        case 3:
            list.setRating(record, 5);
            break;
        case 4:
            list.setPinned(record, true);
            break;
        case 5:
            list.setPackages(record, QStringLiteral("changed"));
            break;
        case 6:
            list.setHits(record, 42);
            break;
        case 7:
            list.setFill(record, 6);
            break;
        case 8:
            // Sets two fields in one call, and recordUpdates() expects a single signal for both.
            list.setContent(record, QStringLiteral("changed"), QStringLiteral("html"));
            break;
        case 9:
            list.setTextList(record, {QStringLiteral("changed")});
            break;
        case 10:
            list.store(record);
            break;
        }
    }

    // "changed" when the operation's field holds the value applyUpdate sets.
    static QString updatedValue(const Bookmark &record, int operation)
    {
        // The values have to match those in applyUpdate(). Operations 0, 1 and 10 set no single
        // field and give an empty text here.
        const bool set = (operation == 2 && record.category() == QLatin1String("changed"))
                         || (operation == 3 && record.rating() == 5) || (operation == 4 && record.pinned())
                         || (operation == 5 && record.origin() == QLatin1String("changed"))
                         || (operation == 6 && record.hits() == 42) || (operation == 7 && record.fill() == 6)
                         || (operation == 8 && record.content() == QLatin1String("changed")
                             && record.contentType() == QLatin1String("html"))
                         || (operation == 9 && record.texts() == QStringList{QStringLiteral("changed")});
        return set ? QStringLiteral("changed") : QString();
    }

    // A member and not a local of initTestCase(), so that the settings store lasts from the first
    // test function until cleanupTestCase() stops it.
    helptest::HistorySettings m_settings;
};


// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below, after the class is complete.
TESSARY_GUI_TEST_MAIN(TestHistoryManager)
#include "tst_historymanager.moc"
