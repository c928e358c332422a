/*
 * Checks that a bookmark put into the compact form and taken out again is the same record, in
 * content, serial and UUID. A data row carries a function that may alter one base diagnostic, so a
 * single test body covers records the compact form can shrink and records it keeps whole. Since
 * operator== leaves identity out, the tests pair it with compareIdentity(). The serial tests count
 * from a record made on the spot, so the order in which they make records matters.
 */
#include "support/compactbookmark.h"

#include <QDateTime>
#include <QUuid>
#include <QTest>

#include <functional>

namespace {

using Change = std::function<void(Bookmark &)>;

// A diagnostic as the build log stores it: the fields the compact form keeps.
Bookmark diagnostic()
{
    Bookmark b(QStringLiteral("/src/app/main.c"), 12, 5, QStringLiteral("unused variable"), 3, 0, 0, QString(), 4);
    b.setCategory(QStringLiteral("Build Results"));
    b.setCreated(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    return b;
}

// The identity and the bookkeeping that operator== leaves out.
void compareIdentity(Bookmark back, Bookmark record)
{
    // A failed QCOMPARE returns from this helper only; the calling test runs on, though it is
    // marked as failed.
    QCOMPARE(back.serial(), record.serial());
    QCOMPARE(back.createdSet(), record.createdSet());
    if (record.createdSet())
        QCOMPARE(back.created(), record.created());
    QCOMPARE(back.value(22), record.value(22)); // the UUID, when it was made
    QCOMPARE(back.url().isNull(), record.url().isNull());
    // A null and an empty QString compare equal, so operator== can't be relied on to tell them
    // apart; the "empty, not null, title" row needs this check.
    QCOMPARE(back.title().isNull(), record.title().isNull());
    QCOMPARE(back.cachedPixmapKey(), record.cachedPixmapKey());
}

} // namespace

// QTest stores a column's values as metatypes, so the function type has to be declared before
// addColumn<Change>() is used.
Q_DECLARE_METATYPE(Change)

class TestCompactBookmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesBackTheRecord_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("diagnostic") << Change([](Bookmark &) {});
        // Replaces the whole record, so nothing set by diagnostic() remains.
        QTest::newRow("empty record") << Change([](Bookmark &b) { b = Bookmark(); });
        QTest::newRow("empty, not null, title") << Change([](Bookmark &b) { b.setTitle(QLatin1String("")); });
        // Category and creation time are set after construction in diagnostic(), so a record built
        // from the constructor's arguments alone has neither.
        QTest::newRow("no category, never created") << Change([](Bookmark &b) {
            Bookmark bare(b.url(), b.line(), b.column(), b.title(), b.severity(), 0, 0, QString(), b.length());
            b = bare;
        });
        QTest::newRow("category stored as Uncategorized")
            << Change([](Bookmark &b) { b.setCategory(QStringLiteral("Uncategorized")); });
        // Fields the compact form leaves out: the record is kept whole.
        QTest::newRow("channel") << Change([](Bookmark &b) { b.setChannel(QStringLiteral("Projects")); });
        QTest::newRow("empty channel") << Change([](Bookmark &b) { b.setChannel(QLatin1String("")); });
        QTest::newRow("fill") << Change([](Bookmark &b) { b.setFill(6); });
        QTest::newRow("rating") << Change([](Bookmark &b) { b.setRating(4); });
        QTest::newRow("hits") << Change([](Bookmark &b) { b.setHits(2); });
        QTest::newRow("pinned") << Change([](Bookmark &b) { b.setPinned(true); });
        QTest::newRow("texts") << Change([](Bookmark &b) { b.setTexts({QStringLiteral("a")}); });
        QTest::newRow("origin") << Change([](Bookmark &b) { b.setOrigin(QStringLiteral("gcc")); });
        QTest::newRow("content") << Change([](Bookmark &b) { b.setContent(QStringLiteral("x")); });
        QTest::newRow("last visited")
            << Change([](Bookmark &b) { b.setLastVisited(QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC)); });
        // Called for its side effect: asking for the UUID makes one, which compareIdentity() then
        // expects back through value(22).
        QTest::newRow("uuid made") << Change([](Bookmark &b) { b.uuid(); });
        QTest::newRow("cached icon key") << Change([](Bookmark &b) { b.setCachedPixmap(nullptr, 7); });
    }

    void givesBackTheRecord()
    {
        QFETCH(Change, change);
        Bookmark record = diagnostic();
        change(record);
        const CompactBookmark compact(record);
        QCOMPARE(compact.url(), record.url());
        QCOMPARE(compact.severity(), record.severity());
        QVERIFY(compact.bookmark() == record);
        compareIdentity(compact.bookmark(), record);
        // Copies and moves keep it too.
        CompactBookmark assigned;
        // Assigned over an already built empty record, so the old state has to be replaced, serial
        // included.
        assigned = compact;
        QVERIFY(assigned.bookmark() == record);
        compareIdentity(assigned.bookmark(), record);
        // Only the target is read from here on; the source has been moved from.
        CompactBookmark moved(std::move(assigned));
        compareIdentity(moved.bookmark(), record);
    }

    void severityChangesAlone_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("compact") << Change([](Bookmark &) {});
        QTest::newRow("whole") << Change([](Bookmark &b) { b.setChannel(QStringLiteral("Projects")); });
    }

    void severityChangesAlone()
    {
        QFETCH(Change, change);
        Bookmark record = diagnostic();
        change(record);
        CompactBookmark compact(record);
        compact.setSeverity(5);
        // The plain record gets the same change, so the comparisons below show that the compact
        // one changed in nothing else.
        record.setSeverity(5);
        QCOMPARE(compact.severity(), 5);
        QVERIFY(compact.bookmark() == record);
        compareIdentity(compact.bookmark(), record);
    }

    // Making the record again takes no serial: the next new record gets the
    // number after the last one made.
    void givingBackTakesNoSerial()
    {
        const Bookmark record = diagnostic();
        const CompactBookmark compact(record);
        const int next = Bookmark().serial();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(compact.bookmark().serial(), record.serial());
        // If next is 10, this record must get 11; a serial taken by each of the three calls would
        // make it 14.
        QCOMPARE(Bookmark().serial(), next + 1);
    }

    // A record stored without its identity gets one when it is first asked
    // for with it, and every record made of it afterwards (and of its
    // copies) has the same one; the plain record never makes one.
    void identityMadeWhenFirstAsked_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("compact") << Change([](Bookmark &) {});
        QTest::newRow("whole") << Change([](Bookmark &b) { b.setChannel(QStringLiteral("Projects")); });
    }
    void identityMadeWhenFirstAsked()
    {
        QFETCH(Change, change);
        Bookmark record = diagnostic();
        change(record);
        const CompactBookmark compact(record);
        const QVariant none = QUuid().toString();
        // Has to come before the first identifiedBookmark() call, which makes the identity for
        // good, even on a const object.
        QCOMPARE(compact.bookmark().value(22), none);
        const QVariant identity = compact.identifiedBookmark().value(22);
        QVERIFY(identity != none);
        QCOMPARE(compact.identifiedBookmark().value(22), identity);
        QCOMPARE(compact.bookmark().value(22), identity);
        // Copied after the identity was made, so the copy must carry it and not make its own.
        const CompactBookmark copy(compact);
        QCOMPARE(copy.identifiedBookmark().value(22), identity);
        Bookmark back = compact.bookmark();
        // uuid() makes a UUID when there is none, so an equal result shows that the record already
        // carried it.
        QCOMPARE(QVariant(back.uuid().toString()), identity);
        // Holds although record has no UUID, as operator== leaves it out.
        QVERIFY(back == record);
    }

    // An empty compact record has a serial of its own, like an empty record.
    void emptyTakesASerial()
    {
        const int before = Bookmark().serial();
        const CompactBookmark first;
        const CompactBookmark second;
        // With before at 10, first has 11 and second 12, in the order they were built.
        QCOMPARE(first.bookmark().serial(), before + 1);
        QCOMPARE(second.bookmark().serial(), before + 2);
        QVERIFY(first.bookmark() == Bookmark());
    }
};

TESSARY_GUI_TEST_MAIN(TestCompactBookmark)
#include "tst_compactbookmark.moc"
