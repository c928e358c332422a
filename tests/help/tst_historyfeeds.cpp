// The history lists' news-feed reader and the records of installed packages:
// Atom and RSS entries into news records, package documentation files added
// and updated, and the records of a removed package dropped.

#include "help/historymanager.h"

#include "support/bookmark.h"
#include "support/domreader.h"
#include "tests/deepxml.h"
#include "tests/guitest.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Parses without the checks of parseFeed and ignores errors, so the test texts given to it must be
// well-formed. Tests of refused input call parseFeed instead.
QDomDocument parsed(const QByteArray &text)
{
    QDomDocument document;
    document.setContent(text);
    return document;
}

QList<Bookmark> records(const HistoryManager &list)
{
    return list.items({0, 1, 0}, 9999);
}

// Gives an empty Bookmark unless there is exactly one record. A missing or an extra record thus
// shows up as a wrong field, without a separate count in each test.
Bookmark only(const HistoryManager &list)
{
    const QList<Bookmark> all = records(list);
    return all.size() == 1 ? all.first() : Bookmark();
}

} // namespace

// No test shares a list with another; those that need records start with an empty HistoryManager
// of their own.
class TestHistoryFeeds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rssWithoutChannelTitle()
    {
        HistoryManager news(QString(), 0);
        // The item stands directly below rss, without a channel. The title is escaped twice: the
        // XML reader undoes one level, and the other stays in the record.
        QDomDocument document =
            parsed("<rss><item><title>A &amp;amp; B</title><link>u1</link></item></rss>");
        news.readFeed(document);
        const Bookmark record = only(news);
        // Without a channel title, both channel and category take the same replacement text.
        QCOMPARE(record.channel(), QStringLiteral("(No channel)"));
        QCOMPARE(record.category(), QStringLiteral("(No channel)"));
        // An RSS title keeps an entity escaped once more.
        QCOMPARE(record.title(), QStringLiteral("A &amp; B"));
        // An item without a description still gets the enclosing paragraph, here with nothing in
        // it.
        QCOMPARE(record.content(), QStringLiteral("<p></p>"));
    }

    void atomEntry()
    {
        HistoryManager news(QString(), 0);
        QDomDocument document = parsed("<feed><title>Blog</title><entry><title> A &amp;amp;  B </title>"
                                       "<link href='https://example.org/u1'/><content type='xhtml'><div>markup</div></content>"
                                       "</entry></feed>");
        news.readFeed(document);
        const Bookmark record = only(news);
        // Unlike an RSS title, an Atom title is decoded a second time after the XML reader, so the
        // entity becomes a plain ampersand. The blanks at both ends go, and the double blank
        // becomes one.
        QCOMPARE(record.title(), QStringLiteral("A & B"));
        QCOMPARE(record.channel(), QStringLiteral("Blog"));
        QCOMPARE(record.category(), QStringLiteral("Blog"));
        QCOMPARE(record.url(), QStringLiteral("https://example.org/u1"));
        // Markup written as XML is no content.
        QCOMPARE(record.content(), QString());
        // The type attribute is recorded even though the content was not taken.
        QCOMPARE(record.contentType(), QStringLiteral("xhtml"));
        // An entry without a date gives an invalid date, not the present time.
        QVERIFY(!record.published().isValid());
    }

    void emptyTitleAddsAndRemovesNothing()
    {
        HistoryManager news(QString(), 0);
        QDomDocument first = parsed("<rss><channel><title>C</title><item><title>T</title><link>u</link></item>"
                                    "</channel></rss>");
        news.readFeed(first);
        // The title is only blanks, and the link is the one of the first item: the item must be
        // skipped before it can replace the older record.
        QDomDocument blank = parsed("<rss><channel><title>C</title><item><title>  </title><link>u</link></item>"
                                    "</channel></rss>");
        QSignalSpy changes(&news, &HistoryManager::changed);
        news.readFeed(blank);
        // Reading a feed reports one change even when it added nothing, so listeners cannot take
        // the signal as proof of a new record.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(records(news).size(), 1);
    }

    // A repeated item replaces its record instead of updating it: the new record has its own uuid,
    // and neither the pin nor the hits are carried over.
    void readingTwiceMakesNewRecords()
    {
        HistoryManager news(QString(), 0);
        const QByteArray feed = "<rss><channel><title>C</title><item><title>T</title><link>u</link></item>"
                                "</channel></rss>";
        QDomDocument document = parsed(feed);
        news.readFeed(document);
        Bookmark first = only(news);
        first.setPinned(true);
        first.setHits(7);
        // The pin and the hits were set on a copy, so they have to be stored back to count in the
        // list.
        news.store(first);
        QDomDocument again = parsed(feed);
        news.readFeed(again);
        Bookmark second = only(news);
        QVERIFY(second.uuid() != first.uuid());
        QVERIFY(!second.pinned());
        QCOMPARE(second.hits(), 0);
    }

    void readsWhileRecordingIsOff()
    {
        HistoryManager news(QString(), 0);
        // Switching recording off does not stop feeds, while packageFiles shows that it does stop
        // addPackageFile.
        news.setEnabled(false);
        QDomDocument document = parsed("<rss><item><title>T</title></item></rss>");
        news.readFeed(document);
        QCOMPARE(records(news).size(), 1);
    }

    void neitherAtomNorRss()
    {
        HistoryManager news(QString(), 0);
        // Well-formed, but neither format: the title inside the body must not be taken for an
        // entry.
        QDomDocument document = parsed("<html><body><title>T</title></body></html>");
        QSignalSpy changes(&news, &HistoryManager::changed);
        news.readFeed(document);
        QCOMPARE(changes.count(), 1);
        QVERIFY(records(news).isEmpty());
    }

    // RFC 822 dates with their zones name instants: python's reader is the
    // oracle; fewer parts than a date and a time give an invalid date.
    void rssDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("weekday and GMT") << "Tue, 10 Jun 2003 04:00:00 GMT" << true;
        QTest::newRow("no weekday, +0200") << "10 Jun 2003 04:00:00 +0200" << true;
        // EST is five hours behind GMT, so this is 09:00 GMT on the same day.
        QTest::newRow("weekday and EST") << "Tue, 10 Jun 2003 04:00:00 EST" << true;
        // PDT is seven hours behind, so 23:59 on 1 March is 06:59 GMT on 2 March: the zone can
        // move the date as well as the hour.
        QTest::newRow("PDT, no seconds") << "Sat, 01 Mar 2025 23:59 PDT" << true;
        // Half hours count and the sign applies to both parts: 14:07 at -0930 is 23:37 GMT.
        QTest::newRow("-0930") << "Tue, 05 Mar 2024 14:07:00 -0930" << true;
        QTest::newRow("UT") << "5 Mar 2024 14:07:00 UT" << true;
        // The year 03 has to be read as 2003, as python's reader does.
        QTest::newRow("two-digit year") << "Tue, 10 Jun 03 04:00:00 GMT" << true;
        QTest::newRow("date only") << "10 Jun 2003" << false;
        QTest::newRow("no month") << "Tue, 10 2003 04:00:00 GMT" << false;
        // All parts are there, but no month has 32 days: the date must be invalid and not roll
        // over into July.
        QTest::newRow("day 32") << "32 Jun 2003 04:00:00 GMT" << false;
        QTest::newRow("missing") << "" << false;
    }

    void rssDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        HistoryManager news(QString(), 0);
        QDomDocument document = parsed("<rss><item><title>T</title><pubDate>" + text.toUtf8() + "</pubDate></item></rss>");
        news.readFeed(document);
        const QDateTime published = only(news).published();
        QCOMPARE(published.isValid(), valid);
        // A text without a valid date has no instant to compare, so python is not asked.
        if (!valid)
            return;
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // The test fails instead of being skipped, so a machine without python3 cannot hide that
        // the dates went unchecked.
        QVERIFY2(!python.isEmpty(), "python3 is missing (Debian package python3, in tools/packages.txt)");
        QProcess oracle;
        // The date is passed as an argument of its own and not written into the script, so its
        // commas and signs need no quoting.
        oracle.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import sys, email.utils; "
                                             "print(int(email.utils.parsedate_to_datetime(sys.argv[1]).timestamp()))"),
                              text});
        QVERIFY(oracle.waitForFinished(30000));
        QCOMPARE(oracle.exitCode(), 0);
        // Both sides are seconds since the epoch, so only the instant counts and not the zone in
        // which the record keeps it. The output ends in a line break, which trimmed() removes
        // before the conversion.
        QCOMPARE(published.toSecsSinceEpoch(), oracle.readAllStandardOutput().trimmed().toLongLong());
    }

    // Links that would act inside the IDE are not kept: the record is a note.
    void onlyWebLinksAreKept_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<bool>("kept");
        QTest::newRow("https") << QByteArray("https://example.org/news/1") << true;
        QTest::newRow("http") << QByteArray("http://example.org/news/1") << true;
        QTest::newRow("IDE action") << QByteArray("action://Build") << false;
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << false;
        QTest::newRow("script") << QByteArray("javascript:alert(1)") << false;
        QTest::newRow("project") << QByteArray("project:open") << false;
        // An address without a scheme is dropped too, not completed from the feed's own address.
        QTest::newRow("relative") << QByteArray("news/1") << false;
    }

    void onlyWebLinksAreKept()
    {
        QFETCH(QByteArray, link);
        QFETCH(bool, kept);
        // The two formats carry the link differently, as an attribute in Atom and as element text
        // in RSS, so the rule is checked for both.
        for (bool atom : {false, true}) {
            HistoryManager news(QString(), 1);
            QDomDocument document =
                atom ? parsed("<feed><title>F</title><entry><title>Item</title><link href='" + link
                              + "'/><content type='html'>body</content></entry></feed>")
                     : parsed("<rss><channel><title>C</title><item><title>Item</title><link>" + link
                              + "</link><description>body</description></item></channel></rss>");
            news.readFeed(document);
            const Bookmark record = only(news);
            // Comparing the title shows that there is a record. The empty URL expected for a
            // dropped link would also fit the empty Bookmark that only() returns when there is
            // none.
            QCOMPARE(record.title(), QStringLiteral("Item"));
            // Dropping the link must not drop the item: its text stays readable.
            QVERIFY(record.content().contains(QLatin1String("body")));
            QCOMPARE(record.url(), kept ? QString::fromLatin1(link) : QString());
        }
    }

    void oneDocumentAddsAtMostAThousand()
    {
        QByteArray feed = "<rss><channel><title>C</title>";
        // Makes 1001 items, numbered 0 to 1000. Each title is different, so no item replaces
        // another and the count shows the limit alone.
        for (int i = 0; i < 1001; ++i)
            feed += "<item><title>Item " + QByteArray::number(i) + "</title></item>";
        feed += "</channel></rss>";
        HistoryManager news(QString(), 1);
        QDomDocument document = parsed(feed);
        news.readFeed(document);
        const QList<Bookmark> all = news.items({}, 0);
        QCOMPARE(all.size(), 1000);
        // The limit keeps the first thousand in document order, so the one left out is the last,
        // Item 1000.
        for (const Bookmark &record : all)
            QVERIFY(record.title() != QLatin1String("Item 1000"));
    }

    // A document of nested entities is refused before it expands.
    void entityBombsAreRefused()
    {
        QByteArray bomb = "<?xml version='1.0'?><!DOCTYPE rss [<!ENTITY l0 'lol'>";
        // Each entity holds the one before it ten times. l9 would thus expand to a thousand
        // million times "lol", about 3 thousand million characters, from a text of well under a
        // kilobyte.
        for (int i = 1; i < 10; ++i) {
            bomb += "<!ENTITY l" + QByteArray::number(i) + " '";
            for (int j = 0; j < 10; ++j)
                bomb += "&l" + QByteArray::number(i - 1) + ";";
            bomb += "'>";
        }
        bomb += "]><rss><channel><title>&l9;</title><item><title>&l9;</title></item></channel></rss>";
        QElapsedTimer timer;
        timer.start();
        QDomDocument document;
        QString error;
        QVERIFY(!HistoryManager::parseFeed(bomb, document, &error));
        // A time under a second shows that the refusal came first; expanding the entities would
        // take far longer.
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!error.isEmpty());
        HistoryManager news(QString(), 1);
        // Even if a caller ignores the refusal and reads the document, no record may come from it.
        news.readFeed(document);
        QVERIFY(news.isEmpty());
    }

    // A feed nested far past the limit is refused at its first element too
    // deep, quickly, with the line; nothing of it is read.
    void deepFeedsAreRefused()
    {
        // Opens 100000 elements inside one another. The message expected below names level 257 as
        // the first one refused, so 256 levels are still accepted.
        const QByteArray feed =
            deepXml("<?xml version='1.0'?>\n<rss>\n<channel>\n", "</channel></rss>\n", 100000, "item");
        QElapsedTimer timer;
        timer.start();
        QDomDocument document;
        QString error;
        QVERIFY(!HistoryManager::parseFeed(feed, document, &error));
        // The bound is generous, for slow machines; it is there to catch a reader that works
        // through all the levels before it refuses.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        // rss on line 2, channel on 3, the items from line 4: level 257 on line 258.
        QVERIFY2(error.startsWith(xmlNestingMessage() + QStringLiteral(" (line 258,")), qPrintable(error));
        HistoryManager news(QString(), 1);
        news.readFeed(document);
        QVERIFY(news.isEmpty());
    }

    void parseFeedAcceptsPlainFeeds_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("rss") << QByteArray("<rss><channel><title>C</title></channel></rss>") << true;
        // Naming an outside document type is allowed, as nothing is loaded from it.
        QTest::newRow("external doctype, not fetched")
            << QByteArray("<!DOCTYPE rss SYSTEM 'http://example.org/rss.dtd'><rss/>") << true;
        // Here the entity would bring the content of a local file into the title, so the whole
        // feed is refused and not just the entity.
        QTest::newRow("external entity") << QByteArray("<!DOCTYPE rss [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
                                                       "<rss><channel><title>&x;</title></channel></rss>")
                                         << false;
        QTest::newRow("not well-formed") << QByteArray("<rss><channel>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // One byte more than the limit: 16777217 instead of 16777216.
        QTest::newRow("over 16 MiB") << QByteArray(16 * 1024 * 1024 + 1, ' ') << false;
    }

    void parseFeedAcceptsPlainFeeds()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, accepted);
        QDomDocument document;
        // The error text is optional and left out here; the return value alone tells whether the
        // feed was accepted.
        QCOMPARE(HistoryManager::parseFeed(data, document), accepted);
    }

    // A record of the same link and title is replaced whatever feed it
    // came from.
    void replacementAcrossFeeds()
    {
        HistoryManager news(QString(), 1);
        QDomDocument first = parsed("<rss><channel><title>One</title><item><title>Same</title>"
                                    "<link>https://example.org/s</link></item></channel></rss>");
        news.readFeed(first);
        QDomDocument second = parsed("<feed><title>Two</title><entry><title>Same</title>"
                                     "<link href='https://example.org/s'/></entry></feed>");
        news.readFeed(second);
        // only() returns a filled record just when there is exactly one, so this also shows that
        // the record from the RSS feed is gone.
        QCOMPARE(only(news).channel(), QStringLiteral("Two"));
        QDomDocument other = parsed("<feed><title>Two</title><entry><title>Other</title>"
                                    "<link href='https://example.org/s'/></entry></feed>");
        // The link is the same but the title is not, so both records stay. For package files the
        // same case changes the title of the old record instead; see packageFiles.
        news.readFeed(other);
        QCOMPARE(records(news).size(), 2);
    }

    void emptyParagraphsGo()
    {
        HistoryManager news(QString(), 0);
        // After the XML reader the description is an a, a paragraph holding just a non-breaking
        // space, and a b. That paragraph counts as empty and goes; the rest is joined and put into
        // one new paragraph.
        QDomDocument document = parsed("<rss><item><title>T</title><description>a&lt;p&gt;&amp;nbsp;&lt;/p&gt;b"
                                       "</description></item></rss>");
        news.readFeed(document);
        QCOMPARE(only(news).content(), QStringLiteral("<p>ab</p>"));
    }

    void packageFiles()
    {
        HistoryManager documents(QString(), 0);
        // Adding the file counts as its first hit, and the values are taken over as given: title,
        // link, category, rating, pin and origin.
        documents.addPackageFile(QStringLiteral("Manual"), QStringLiteral("/p/m.html"), QStringLiteral("Boards"), 2,
                                 true, QStringLiteral("Alpha;Alpha Board"));
        Bookmark record = only(documents);
        QCOMPARE(record.title(), QStringLiteral("Manual"));
        QCOMPARE(record.category(), QStringLiteral("Boards"));
        QCOMPARE(record.rating(), 2);
        QVERIFY(record.pinned());
        QCOMPARE(record.origin(), QStringLiteral("Alpha;Alpha Board"));
        QCOMPARE(record.hits(), 1);
        // The same link and title: counted and brought up to date.
        documents.addPackageFile(QStringLiteral("Manual"), QStringLiteral("/p/m.html"), QStringLiteral("Docs"), 3,
                                 false, QStringLiteral("Alpha;Alpha Board"));
        record = only(documents);
        // The record found by link and title is counted on, 1 + 1 = 2, and takes the new category
        // and rating. Unlike a feed item it is not replaced, so its hits survive.
        QCOMPARE(record.hits(), 2);
        QCOMPARE(record.category(), QStringLiteral("Docs"));
        QCOMPARE(record.rating(), 3);
        // The same link under another title: counted, retitled, nothing else.
        documents.addPackageFile(QStringLiteral("Guide"), QStringLiteral("/p/m.html"), QStringLiteral("Other"), 5,
                                 true, QStringLiteral("Beta;Beta"));
        record = only(documents);
        // The link alone finds the record: it gets the new title and one more hit, while the
        // category and origin of the call are ignored.
        QCOMPARE(record.hits(), 3);
        QCOMPARE(record.title(), QStringLiteral("Guide"));
        QCOMPARE(record.category(), QStringLiteral("Docs"));
        QCOMPARE(record.origin(), QStringLiteral("Alpha;Alpha Board"));
        // Recording off: nothing.
        documents.setEnabled(false);
        documents.addPackageFile(QStringLiteral("New"), QStringLiteral("/p/n.html"), QString(), 0, true,
                                 QStringLiteral("Gamma;G"));
        // Still the one record: with recording off, not even a new link is added.
        QCOMPARE(records(documents).size(), 1);
    }

    void removePackage()
    {
        HistoryManager documents(QString(), 0);
        // The second value is the origin, names separated by semicolons. The rows try the name as
        // first field, as second field and between empty fields, and also a longer name and one in
        // small letters.
        const QList<QPair<QString, QString>> rows{{"/a", "Alpha;Alpha Board"}, {"/b", "Alpha2;Alpha Two"},
                                                  {"/c", "Beta;Alpha"},        {"/d", "alpha;lower"},
                                                  {"/e", ";;Alpha;"}};
        for (const auto &row : rows)
            documents.addPackageFile(row.first, row.first, QString(), 0, false, row.second);
        // The spy is made after the files were added, so it counts only what removePackage
        // reports.
        QSignalSpy changes(&documents, &HistoryManager::changed);
        documents.removePackage(QStringLiteral("Alpha"));
        // Three records go, but the change is reported once, after the whole removal and not per
        // record.
        QCOMPARE(changes.count(), 1);
        QStringList left;
        for (const Bookmark &record : records(documents))
            left.append(record.url());
        // A field has to equal the name in full and in the same case. "Alpha2" and "Alpha Two"
        // only begin with it and "alpha" differs in case, so /b and /d stay, while /a, /c and /e
        // are dropped.
        QCOMPARE(left, (QStringList{"/b", "/d"}));
        documents.removePackage(QStringLiteral("Nothing"));
        // When no record matches, no change is reported and the count stays at 1. Reading a feed
        // behaves differently: it reports a change even when nothing was added.
        QCOMPARE(changes.count(), 1);
    }
};

TESSARY_GUI_TEST_MAIN(TestHistoryFeeds)
#include "tst_historyfeeds.moc"
