// A History window for review (history-group.png): records grouped by their
// pin, with the rating and pin columns, one row selected; the same list in
// the flat view (history-flat.png); and the Latest News window with three
// news rows of a feed, one with content (news.png). Exits 1 when a probe
// fails: the group view shows its two group rows and the header its three
// columns; the separator between two news rows is grey.

#include "tests/shots/shotsheet.h"

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "help/historywindow.h"
#include "help/newsrows.h"
#include "help/rsswindow.h"
#include "settings/environment/environmentsettings.h"

#include <QApplication>
#include <QDomDocument>
#include <QHeaderView>
#include <QStyleFactory>
#include <QTemporaryDir>

// Stores five fixed records in one list and shows them in a History window, first grouped and then
// flat, then reads a feed into a second list for the news window. Records go into a list before
// its window is made, and the lists are declared first so that they outlive the windows holding
// their addresses. The window is grabbed after events were processed, so a picture shows the state
// just set. A failed probe clears ok without stopping the run.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTemporaryDir root;
    // Its paths lie in a temporary folder, so the pictures do not hang on the settings of the user
    // who runs this.
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 QStringList{QStringLiteral("UTF-8")});
    bool ok = true;

    HistoryManager list(QString(), 1);
    // Two records are pinned and three are not, which gives the two group rows probed below. The
    // ratings all differ, so the rating column shows five different values.
    const struct
    {
        const char *url;
        const char *title;
        int rating;
        bool pinned;
    } rows[] = {
        {"https://example.org/boards", "Evaluation boards", 5, true},
        {"/work/blinky/src/main.c", "main.c", 3, true},
        {"https://example.org/errata", "Silicon errata", 1, false},
        {"/work/blinky/startup.s", "startup.s", 0, false},
        {"https://example.org/forum", "Forum: flash loaders", 4, false},
    };
    for (const auto &row : rows) {
        Bookmark record(QString::fromLatin1(row.url), -1, -1, QString::fromLatin1(row.title), 0, 0, row.rating,
                        QString(), 0);
        // Set before the record is stored, so the list receives it complete.
        record.setPinned(row.pinned);
        list.store(record);
    }
    HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
    // The first list has three entries, matching the three columns the probe expects. It is given
    // before groupView switches the view.
    window.setGroupSettings({1, 3, 10}, {0, 10}, HistorySortKeys{10, 1, 0});
    window.groupView();
    window.resize(420, 300);
    window.show();
    HistoryListView *view = window.listView();
    view->header()->resizeSection(0, 220);
    view->header()->resizeSection(1, 96);
    // Child 1 exists whichever group comes first, since the groups have two and three rows.
    view->setCurrentItem(view->topLevelItem(0)->child(1));
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    if (view->topLevelItemCount() != 2 || view->columnCount() != 3) {
        std::fprintf(stderr, "probe failed: %d group rows, %d columns\n", view->topLevelItemCount(),
                     view->columnCount());
        ok = false;
    }
    ok = probe(image, QPoint(image.width() - 4, image.height() - 4), view->palette().color(QPalette::Base),
               "list background", 24) && ok;
    image.save(output + QStringLiteral("/history-group.png"));

    window.setFlatSortKeys(HistorySortKeys{10, 1, 0});
    window.flatView();
    QApplication::processEvents();
    window.grab().toImage().save(output + QStringLiteral("/history-flat.png"));

    HistoryManager feedList(QString(), 1);
    QDomDocument feed;
    // The feed text is parsed into the document passed last. The markup in the first description
    // is escaped, so the parsed text reads <b>Flash</b> as HTML; the other two items have no
    // description and give rows without content.
    HistoryManager::parseFeed(
        "<rss><channel><title>Board news</title>"
        "<item><title>Debug probe firmware 2.4 released with faster flash programming</title>"
        "<link>https://example.org/1</link><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate>"
        "<description>&lt;b&gt;Flash&lt;/b&gt; downloads are now twice as fast on every board.</description></item>"
        "<item><title>Webinar: tracing interrupts</title><link>https://example.org/2</link>"
        "<pubDate>Tue, 10 Jun 2003 03:00:00 GMT</pubDate></item>"
        "<item><title>New board support packages</title><link>https://example.org/3</link>"
        "<pubDate>Tue, 10 Jun 2003 02:00:00 GMT</pubDate></item></channel></rss>",
        feed);
    feedList.readFeed(feed);
    RSSWindow news(&feedList, QStringLiteral("Latest News"), QIcon(), "LatestNewsWindow");
    news.listView()->setFlatView(HistorySortKeys{0, 12, 1});
    news.resize(360, 360);
    news.show();
    QApplication::processEvents();
    // The first round of events gives the list its shown size, the rows are then laid out for it,
    // and the second round paints them.
    news.listView()->layoutRows();
    QApplication::processEvents();
    QImage newsImage = news.grab().toImage();
    HistoryListView *newsList = news.listView();
    // Index 2 is used only with at least three top-level rows. Otherwise the pointer is null, the
    // cast below gives null too, and the failure is reported instead of a null row being measured.
    QTreeWidgetItem *second = newsList->topLevelItemCount() > 2 ? newsList->topLevelItem(2) : nullptr;
    if (!dynamic_cast<RSSListViewItem *>(second)) {
        std::fprintf(stderr, "probe failed: no second news row\n");
        ok = false;
    } else {
        const QRect rect = newsList->visualItemRect(second);
        const QImage row = newsList->viewport()->grab(rect).toImage();
        // The row is grabbed alone, so y counts from its own top and height - 1 is its last pixel
        // line, where the separator is drawn.
        ok = probe(row, QPoint(rect.width() / 2, row.height() - 1), QColor(204, 204, 204), "news separator", 8) && ok;
    }
    newsImage.save(output + QStringLiteral("/news.png"));
    return ok ? 0 : 1;
}
