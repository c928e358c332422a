// The drag data of one bookmark: its stored form under the bookmark MIME
// type, its URL as a URI list, and the reading back of both.

#include "framework/documents/bookmarkdragobject.h"

#include "support/bookmark.h"
#include "tests/guitest.h"

#include <QDateTime>
#include <QMimeData>
#include <QTest>
#include <QTimeZone>
#include <QUrl>

// Some tests wrap a record in a BookmarkDragObject; others fill a plain QMimeData by hand, to
// imitate data from another program or damaged data. decode() reports success by its return value
// and writes into the record passed in.
class TestBookmarkDragObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Source and target of a drag meet through this exact text, so changing it cuts off programs
    // that still use the old one.
    void theMimeTypeIsFixed() { QCOMPARE(BookmarkDragObject::mimeType(), QStringLiteral("x-zorvik/zorvik-bookmark-item")); }

    // Every stored field comes back; the key and the serial are the new
    // record's own.
    void roundTripThroughTheBookmarkType_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("categoryBack");
        QTest::newRow("a category") << QStringLiteral("Boards") << QStringLiteral("Boards");
        QTest::newRow("empty category") << QString() << QStringLiteral("Uncategorized");
    }

    void roundTripThroughTheBookmarkType()
    {
        QFETCH(QString, category);
        QFETCH(QString, categoryBack);
        Bookmark record(QStringLiteral("/src/main.c"), 12, 4, QStringLiteral("main"), 3, 5, 4,
                        QStringLiteral("Channel"), 0);
        record.setCategory(category);
        record.setHits(7);
        record.setPinned(true);
        record.setTexts({QStringLiteral("a"), QStringLiteral("b")});
        record.setOrigin(QStringLiteral("pkg;Package"));
        record.setContent(QStringLiteral("<p>x</p>"));
        record.setContentType(QStringLiteral("html"));
        // Three different dates in UTC keep the fields apart and the comparison free of the
        // machine's time zone.
        record.setPublished(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
        record.setLastVisited(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6), QTimeZone::utc()));
        record.setLastClosed(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
        const QUuid key = record.uuid();
        BookmarkDragObject drag(nullptr, "drag", record);
        Bookmark back;
        // Taken before decode(), as the lowest serial the decoded record may have; it may keep
        // this one or get a newer one, but not the source's.
        const int freshSerial = back.serial();
        QVERIFY(BookmarkDragObject::canDecode(&drag));
        QVERIFY(BookmarkDragObject::decode(&drag, back));
        QCOMPARE(back.url(), record.url());
        QCOMPARE(back.title(), record.title());
        QCOMPARE(back.line(), 12);
        QCOMPARE(back.hits(), 7);
        QCOMPARE(back.rating(), 4);
        QCOMPARE(back.severity(), 3);
        QCOMPARE(back.fill(), 5);
        QVERIFY(back.pinned());
        QCOMPARE(back.category(), categoryBack);
        QCOMPARE(back.texts(), record.texts());
        QCOMPARE(back.origin(), record.origin());
        QCOMPARE(back.channel(), record.channel());
        QCOMPARE(back.content(), record.content());
        QCOMPARE(back.contentType(), record.contentType());
        QCOMPARE(back.published(), record.published());
        QCOMPARE(back.lastVisited(), record.lastVisited());
        QCOMPARE(back.lastClosed(), record.lastClosed());
        // With a UUID of its own, a dropped record put into a store keyed by UUID is added beside
        // the original and does not replace it.
        QVERIFY(back.uuid() != key);
        QVERIFY(back.serial() != record.serial());
        QVERIFY(back.serial() >= freshSerial);
    }

    // A plain URI list (a file from another program): URL and title are
    // the first URI, without a position.
    void plainUriList_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("url");
        // Two URLs are given and the first counts. A local file comes back as a plain path with
        // its blank, not as a file URL with "%20", while a web address keeps its full text.
        QTest::newRow("a file") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.c")),
                                               QUrl(QStringLiteral("https://example.org/"))}
                                << QStringLiteral("/tmp/a b.c");
        QTest::newRow("a web page") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))}
                                    << QStringLiteral("https://example.org/x");
    }

    void plainUriList()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, url);
        QMimeData data;
        data.setUrls(urls);
        QVERIFY(BookmarkDragObject::canDecode(&data));
        Bookmark back;
        QVERIFY(BookmarkDragObject::decode(&data, back));
        QCOMPARE(back.url(), url);
        QCOMPARE(back.title(), url);
        QCOMPARE(back.line(), -1);
        QCOMPARE(back.column(), -1);
    }

    // Index 0 the bookmark type, 1 the URI list, nothing at 2.
    void formatsInOrder()
    {
        Bookmark record(QStringLiteral("https://example.org/"), -1, -1, QStringLiteral("Example"), 0, 0, 0,
                        QString(), 0);
        BookmarkDragObject drag(nullptr, nullptr, record);
        const QStringList formats = drag.formats();
        QCOMPARE(formats.size(), 2);
        QCOMPARE(formats.at(0), BookmarkDragObject::mimeType());
        QCOMPARE(formats.at(1), QStringLiteral("text/uri-list"));
        QCOMPARE(drag.urls(), QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
    }

    // Neither form, or a URI list without URI: false, the record unchanged.
    void nothingToDecode_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");
        // The first two rows have the right format but no URI in it, since a line starting with
        // "#" is a comment in a URI list. In the last row the address is real but the format does
        // not count.
        QTest::newRow("empty URI list") << QStringLiteral("text/uri-list") << QByteArray();
        QTest::newRow("URI list of comments") << QStringLiteral("text/uri-list") << QByteArray("# nothing\r\n");
        QTest::newRow("plain text") << QStringLiteral("text/plain") << QByteArray("https://example.org/");
    }

    void nothingToDecode()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        QMimeData data;
        data.setData(format, bytes);
        Bookmark record(QStringLiteral("/kept.c"), 3, 2, QStringLiteral("kept"), 0, 0, 0, QString(), 0);
        const Bookmark before = record;
        QVERIFY(!BookmarkDragObject::decode(&data, record));
        QCOMPARE(record, before);
        QCOMPARE(record.serial(), before.serial());
        // A null data pointer is an accepted input and gives false.
        QVERIFY(!BookmarkDragObject::decode(nullptr, record));
    }

    // Short data of the bookmark type is no record: the URI list stands in,
    // and without one nothing is decoded.
    void shortBookmarkData_data()
    {
        QTest::addColumn<bool>("withUri");
        QTest::newRow("with a URI") << true;
        QTest::newRow("alone") << false;
    }

    void shortBookmarkData()
    {
        QFETCH(bool, withUri);
        Bookmark record(QStringLiteral("/src/a.c"), 7, -1, QStringLiteral("a"), 0, 0, 0, QString(), 0);
        QByteArray bytes = BookmarkDragObject::encode(record);
        // The type is still announced but its data ends twelve bytes early, so decode() has to
        // notice the short read and cannot go by the format alone.
        bytes.chop(12);
        QMimeData data;
        data.setData(BookmarkDragObject::mimeType(), bytes);
        if (withUri)
            data.setUrls({QUrl(QStringLiteral("https://example.org/b"))});
        Bookmark back;
        // The flag doubles as the expected result: decoding succeeds exactly when a URI list is
        // there to fall back on.
        QCOMPARE(BookmarkDragObject::decode(&data, back), withUri);
        QCOMPARE(back.url(), withUri ? QStringLiteral("https://example.org/b") : QString());
        QCOMPARE(back.line(), -1);
    }
};

TESSARY_GUI_TEST_MAIN(TestBookmarkDragObject)
#include "tst_bookmarkdragobject.moc"
