// The history lists' news-feed reader and the records of installed packages:
// Atom and RSS entries into news records, package documentation files added
// and updated, and the records of a removed package dropped.

#include "help/historymanager.h"

#include "support/bookmark.h"
#include "tests/guitest.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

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

Bookmark only(const HistoryManager &list)
{
    const QList<Bookmark> all = records(list);
    return all.size() == 1 ? all.first() : Bookmark();
}

} // namespace

class TestHistoryFeeds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rssWithoutChannelTitle()
    {
        HistoryManager news(QString(), 0);
        QDomDocument document =
            parsed("<rss><item><title>A &amp;amp; B</title><link>u1</link></item></rss>");
        news.readFeed(document);
        const Bookmark record = only(news);
        QCOMPARE(record.channel(), QStringLiteral("(No channel)"));
        QCOMPARE(record.category(), QStringLiteral("(No channel)"));
        // An RSS title keeps an entity escaped once more.
        QCOMPARE(record.title(), QStringLiteral("A &amp; B"));
        QCOMPARE(record.content(), QStringLiteral("<p></p>"));
    }

    void atomEntry()
    {
        HistoryManager news(QString(), 0);
        QDomDocument document = parsed("<feed><title>Blog</title><entry><title> A &amp;amp;  B </title>"
                                       "<link href='u1'/><content type='xhtml'><div>markup</div></content>"
                                       "</entry></feed>");
        news.readFeed(document);
        const Bookmark record = only(news);
        QCOMPARE(record.title(), QStringLiteral("A & B"));
        QCOMPARE(record.channel(), QStringLiteral("Blog"));
        QCOMPARE(record.category(), QStringLiteral("Blog"));
        QCOMPARE(record.url(), QStringLiteral("u1"));
        // Markup written as XML is no content.
        QCOMPARE(record.content(), QString());
        QCOMPARE(record.contentType(), QStringLiteral("xhtml"));
        QVERIFY(!record.published().isValid());
    }

    void emptyTitleAddsAndRemovesNothing()
    {
        HistoryManager news(QString(), 0);
        QDomDocument first = parsed("<rss><channel><title>C</title><item><title>T</title><link>u</link></item>"
                                    "</channel></rss>");
        news.readFeed(first);
        QDomDocument blank = parsed("<rss><channel><title>C</title><item><title>  </title><link>u</link></item>"
                                    "</channel></rss>");
        QSignalSpy changes(&news, &HistoryManager::changed);
        news.readFeed(blank);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(records(news).size(), 1);
    }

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
        news.setEnabled(false);
        QDomDocument document = parsed("<rss><item><title>T</title></item></rss>");
        news.readFeed(document);
        QCOMPARE(records(news).size(), 1);
    }

    void neitherAtomNorRss()
    {
        HistoryManager news(QString(), 0);
        QDomDocument document = parsed("<html><body><title>T</title></body></html>");
        QSignalSpy changes(&news, &HistoryManager::changed);
        news.readFeed(document);
        QCOMPARE(changes.count(), 1);
        QVERIFY(records(news).isEmpty());
    }

    void rssDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("published");
        QTest::newRow("RFC 822") << "Tue, 05 Mar 2024 14:07:00 GMT" << QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        QTest::newRow("without weekday") << "05 Mar 2024 14:07:00 GMT" << QDateTime();
        QTest::newRow("too short") << "05 Mar 2024" << QDateTime();
        QTest::newRow("missing") << "" << QDateTime();
    }

    void rssDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, published);
        HistoryManager news(QString(), 0);
        QDomDocument document = parsed("<rss><item><title>T</title><pubDate>" + text.toUtf8() + "</pubDate></item></rss>");
        news.readFeed(document);
        QCOMPARE(only(news).published(), published);
    }

    void emptyParagraphsGo()
    {
        HistoryManager news(QString(), 0);
        QDomDocument document = parsed("<rss><item><title>T</title><description>a&lt;p&gt;&amp;nbsp;&lt;/p&gt;b"
                                       "</description></item></rss>");
        news.readFeed(document);
        QCOMPARE(only(news).content(), QStringLiteral("<p>ab</p>"));
    }

    void packageFiles()
    {
        HistoryManager documents(QString(), 0);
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
        QCOMPARE(record.hits(), 2);
        QCOMPARE(record.category(), QStringLiteral("Docs"));
        QCOMPARE(record.rating(), 3);
        // The same link under another title: counted, retitled, nothing else.
        documents.addPackageFile(QStringLiteral("Guide"), QStringLiteral("/p/m.html"), QStringLiteral("Other"), 5,
                                 true, QStringLiteral("Beta;Beta"));
        record = only(documents);
        QCOMPARE(record.hits(), 3);
        QCOMPARE(record.title(), QStringLiteral("Guide"));
        QCOMPARE(record.category(), QStringLiteral("Docs"));
        QCOMPARE(record.origin(), QStringLiteral("Alpha;Alpha Board"));
        // Recording off: nothing.
        documents.setEnabled(false);
        documents.addPackageFile(QStringLiteral("New"), QStringLiteral("/p/n.html"), QString(), 0, true,
                                 QStringLiteral("Gamma;G"));
        QCOMPARE(records(documents).size(), 1);
    }

    void removePackage()
    {
        HistoryManager documents(QString(), 0);
        const QList<QPair<QString, QString>> rows{{"/a", "Alpha;Alpha Board"}, {"/b", "Alpha2;Alpha Two"},
                                                  {"/c", "Beta;Alpha"},        {"/d", "alpha;lower"},
                                                  {"/e", ";;Alpha;"}};
        for (const auto &row : rows)
            documents.addPackageFile(row.first, row.first, QString(), 0, false, row.second);
        QSignalSpy changes(&documents, &HistoryManager::changed);
        documents.removePackage(QStringLiteral("Alpha"));
        QCOMPARE(changes.count(), 1);
        QStringList left;
        for (const Bookmark &record : records(documents))
            left.append(record.url());
        QCOMPARE(left, (QStringList{"/b", "/d"}));
        documents.removePackage(QStringLiteral("Nothing"));
        QCOMPARE(changes.count(), 1);
    }
};

TESSARY_GUI_TEST_MAIN(TestHistoryFeeds)
#include "tst_historyfeeds.moc"
