// The latest-news window: its order by the grouping setting, news rows and
// content rows from a feed read by the news reader (the separator between
// news rows, the footer, the wrapped title), drags accepted but drops
// adding nothing, and records opened as links.

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "help/newsrows.h"
#include "help/rsswindow.h"
#include "support/bookmark.h"
#include "tests/guitest.h"
#include "tests/help/historysettings.h"

#include <QComboBox>
#include <QDomDocument>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A failed QVERIFY returns only from this helper, not from the test that called it. The test is
// marked as failed but runs on with a manager that never got the feed, so more failures may follow
// the first one.
void readFeed(HistoryManager &news, const QByteArray &feed)
{
    QDomDocument document;
    QVERIFY(HistoryManager::parseFeed(feed, document));
    news.readFeed(document);
}

const QByteArray threeItems =
    "<rss><channel><title>Board news</title>"
    "<item><title>First</title><link>https://example.org/1</link><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate>"
    "<description>Body of the first</description></item>"
    "<item><title>Second</title><link>https://example.org/2</link><pubDate>Wed, 11 Jun 2003 04:00:00 GMT</pubDate>"
    "</item>"
    "<item><title>Third</title><link>https://example.org/3</link><pubDate>Thu, 12 Jun 2003 04:00:00 GMT</pubDate>"
    "</item></channel></rss>";

} // namespace

// Tests that need a window build their own HistoryManager and RSSWindow on the stack, so no
// records pass from one test to the next. The settings object is the one thing they share.
class TestNewsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. When this check fails, Qt Test runs none of the test
    // functions, so none of them works without valid settings.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        m_settings.start();
    }
    void cleanupTestCase() { m_settings.stop(); }

    // Index 7 lies outside the three named groupings and must give the same primary key, 16, as
    // index 2. An unknown value therefore falls back instead of failing.
    void orderByGrouping_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("primary");
        QTest::newRow("by date") << 0 << 12;
        QTest::newRow("by category") << 1 << 9;
        QTest::newRow("by channel") << 2 << 16;
        QTest::newRow("unknown: by channel") << 7 << 16;
    }

    // Only the first sort key depends on the grouping; the other two stay 1 and 0, so index 0
    // gives {12, 1, 0}. The parentheses around the braced keys are needed because QCOMPARE is a
    // macro and would otherwise split its arguments at the commas inside the braces.
    void orderByGrouping()
    {
        QFETCH(int, index);
        QFETCH(int, primary);
        QCOMPARE(RSSWindow::newsOrder(index), (HistorySortKeys{primary, 1, 0}));
    }

    // No feed has been read at this point, so the message label must still be empty. The expected
    // child names start with "LatestNews", not with the whole window name passed to the
    // constructor.
    void windowParts()
    {
        HistoryManager news(QString(), 1);
        RSSWindow window(&news, QStringLiteral("Latest News"), QIcon(), "LatestNewsWindow");
        QCOMPARE(window.defaultDockSite(), QStringLiteral("DockRightMiddle"));
        QCOMPARE(window.listView()->mode(), 0);
        QCOMPARE(window.groupingBox()->objectName(), QStringLiteral("LatestNewsGroupingCombo:flat"));
        QCOMPARE(window.groupingBox()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window.refreshButton()->objectName(), QStringLiteral("LatestNewsRefresh"));
        QVERIFY(window.refreshButton()->autoRaise());
        QVERIFY(window.messageLabel()->text().isEmpty());
    }

    // News rows with a content row where there is content; a line between
    // two news rows only.
    void rowsOfAFeed()
    {
        // Declared before the window, so it is destroyed after it; the window is given a pointer
        // to this manager.
        HistoryManager news(QString(), 1);
        readFeed(news, threeItems);
        RSSWindow window(&news, QStringLiteral("Latest News"), QIcon(), "LatestNewsWindow");
        window.resize(360, 500);
        window.show();
        // The row rectangles and pictures below come from the laid out list, so the window gets a
        // fixed size and must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HistoryListView *list = window.listView();
        // By channel (the setting's default is by date: the records are
        // ordered newest first).
        window.listView()->setFlatView(HistorySortKeys{0, 1, 0});
        QStringList kinds;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = list->topLevelItem(row);
            // A row of neither class is recorded as "?", so an unexpected kind of row breaks the
            // comparison below instead of being passed over.
            kinds.append(dynamic_cast<RichTextItem *>(item)      ? QStringLiteral("content")
                         : dynamic_cast<RSSListViewItem *>(item) ? item->text(0)
                                                                 : QStringLiteral("?"));
        }
        // "Second" and "Third" have no description: "<p></p>", no row.
        QCOMPARE(kinds, (QStringList{"First", "content", "Second", "Third"}));
        // The comparison above has fixed the rows as 0 "First", 1 content, 2 "Second" and 3
        // "Third". Row 2 is thus a news row directly followed by another news row, the case in
        // which a line is drawn.
        auto *second = dynamic_cast<RSSListViewItem *>(list->topLevelItem(2));
        QVERIFY(second);
        // Lets pending layout and paint work finish before the row's rectangle is measured.
        QApplication::processEvents();
        const QRect rect = list->visualItemRect(second);
        const QImage picture = list->viewport()->grab(rect).toImage();
        // Samples the lowest pixel row of the item at half its width. The separator belongs to the
        // upper row's own area, and its colour is the grey with 204 in each channel.
        QCOMPARE(QColor(picture.pixel(rect.width() / 2, picture.height() - 1)), QColor(204, 204, 204));
        // The first news row is followed by its content: no line.
        auto *first = list->topLevelItem(0);
        // The same sample point on row 0, which has content beneath it, must show any other
        // colour. Without this counter-check, a line under every row would pass.
        const QImage firstPicture = list->viewport()->grab(list->visualItemRect(first)).toImage();
        QVERIFY(QColor(firstPicture.pixel(firstPicture.width() / 2, firstPicture.height() - 1)) != QColor(204, 204, 204));
    }

    // The footer: the publication date, else the creation time; the feed
    // only when there is one.
    void contentFooter_data()
    {
        // The two rows change the date and the feed name together, so each footer part is seen
        // once present and once absent.
        QTest::addColumn<bool>("published");
        QTest::addColumn<QString>("channel");
        QTest::newRow("dated, with a feed") << true << "Board news";
        QTest::newRow("undated, without a feed") << false << "";
    }

    void contentFooter()
    {
        QFETCH(bool, published);
        QFETCH(QString, channel);
        Bookmark record;
        record.setContent(QStringLiteral("<p>Body</p>"));
        record.setChannel(channel);
        // A fixed UTC time keeps the expected date text independent of the time zone of the
        // machine.
        const QDateTime when(QDate(2003, 6, 10), QTime(4, 0), Qt::UTC);
        if (published)
            record.setPublished(when);
        // The record already exists here, so the bound is moved back one second. A creation time
        // set when the record was built, or cut to whole seconds, then still counts as recent.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString text = RichTextItem::contentText(record);
        // The record's own content must come first and unchanged, with the grey footer as a
        // paragraph of its own after it.
        QVERIFY(text.startsWith(QLatin1String("<p>Body</p><p><font color=\"#808080\">Published: <b>")));
        if (published) {
            QVERIFY(text.contains(when.toString(Qt::TextDate)));
        } else {
            // The creation time cannot be known in advance. It is first checked to be set and
            // recent, and only then is the record's own value looked for in the footer.
            QVERIFY(record.createdSet());
            QVERIFY(record.created() >= before);
            QVERIFY(text.contains(record.created().toString(Qt::TextDate)));
        }
        // One comparison covers both directions: the label must appear with a channel name and
        // must be missing without one.
        QCOMPARE(text.contains(QLatin1String("Feed:")), !channel.isEmpty());
        QVERIFY(text.endsWith(QLatin1String("</font></p>")));
    }

    // The widest title wraps in the text width; the row is 18 pixels taller.
    void titlesWrap()
    {
        HistoryManager news(QString(), 1);
        Bookmark record(QStringLiteral("https://example.org/long"), -1, -1,
                        QStringLiteral("A very long title of a news item that cannot fit on one line of a narrow "
                                       "window and so wraps over several lines"),
                        0, 0, 0, QString(), 0);
        news.store(record);
        RSSWindow window(&news, QStringLiteral("Latest News"), QIcon(), "LatestNewsWindow");
        auto *row = dynamic_cast<RSSListViewItem *>(window.listView()->topLevelItem(0));
        QVERIFY(row);
        // The window is never shown in this test, so the row is laid out by hand for a width of
        // 200 pixels.
        row->layout(200);
        QFont bold = window.listView()->font();
        bold.setWeight(QFont::Bold);
        // Measures the title again with the bold font and the row's own text width. The height of
        // 99999 only keeps the rectangle from limiting the wrapped text.
        const QRect wrapped = QFontMetrics(bold).boundingRect(QRect(0, 0, row->textWidth(), 99999),
                                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                              record.title());
        // Guards the test itself: if the title fitted on one line, the height checks below would
        // say nothing about wrapping.
        QVERIFY(wrapped.height() > QFontMetrics(bold).height());
        // With a width of 200, the text may take at most 168 pixels, leaving at least 32 for the
        // rest of the row.
        QVERIFY(row->textWidth() < 200 - 32 + 1);
        // If the wrapped title is 45 pixels high, for example, the row must be 63. The computed
        // row height and the height the item reports have to agree.
        QCOMPARE(row->rowHeight(), wrapped.height() + 18);
        QCOMPARE(row->height(), wrapped.height() + 18);
    }

    // A drag over the list is accepted; the drop adds nothing.
    void dropsAddNothing()
    {
        HistoryManager news(QString(), 1);
        RSSWindow window(&news, QStringLiteral("Latest News"), QIcon(), "LatestNewsWindow");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMimeData data;
        // The text has the link on the first line and a title on the second, so there is something
        // that could be stored as a record.
        data.setText(QStringLiteral("https://example.org/\ndropped"));
        QWidget *viewport = window.listView()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Item views receive drag events on their viewport, not on the view itself. sendEvent
        // returns only after the event is handled, so the mime data on the stack outlives both
        // events.
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        // The manager started empty, so a single record added by the drop would show here.
        QVERIFY(news.isEmpty());
    }

    // Opening a record hands its link on, with recording of the list off.
    void openedRecordsLeaveAsLinks()
    {
        HistoryManager news(QString(), 1);
        readFeed(news, threeItems);
        RSSWindow window(&news, QStringLiteral("Latest News"), QIcon(), "LatestNewsWindow");
        // The spy records only signals sent after its construction, so it has to exist before the
        // item is opened.
        QSignalSpy links(&window, &RSSWindow::linkClicked);
        HistoryListView *list = window.listView();
        QTreeWidgetItem *row = nullptr;
        // Searches by title because content rows shift the positions: "Second" is the second item
        // of the feed but sits in row 2, behind the content of "First". The loop stops at the
        // first match.
        for (int i = 0; i < list->topLevelItemCount() && !row; ++i) {
            if (list->topLevelItem(i)->text(0) == QLatin1String("Second"))
                row = list->topLevelItem(i);
        }
        QVERIFY(row);
        list->openRSSItem(row);
        // Checked before the first entry is read: when no signal came, QCOMPARE leaves the test
        // here, ahead of the access to element 0.
        QCOMPARE(links.count(), 1);
        QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("https://example.org/2"));
    }

    // Rich text of news loads nothing it names.
    void newsTextLoadsNothing()
    {
        NewsTextDocument document;
        document.setHtml(QStringLiteral("<img src=\"http://example.org/track.png\"><img src=\"file:///etc/hosts\">"));
        // QTextDocument::resource() asks loadResource() for whatever it has not cached, so this
        // takes the route an image takes during layout. A null variant means that nothing was
        // supplied.
        QVERIFY(document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.org/track.png")))
                    .isNull());
        // The local path needs a check of its own, since a plain QTextDocument reads local files
        // by itself.
        QVERIFY(document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hosts"))).isNull());
    }

private:
    helptest::HistorySettings m_settings;
};

TESSARY_GUI_TEST_MAIN(TestNewsWindow)
#include "tst_newswindow.moc"
