// The Errors window: empty at first with its three columns and docked at
// the bottom, its Title column taking the room; it keeps only records with
// a severity, lists them in the order they were made, fills during a flood
// of them, owns its history list; and the history list's store, which
// keeps one record per UUID and nothing while it does not record.

#include "help/errorswindow.h"
#include "help/historylistview.h"
#include "help/historymanager.h"
#include "support/bookmark.h"
#include "tests/guitest.h"
#include "widgets/itemviews/studiolistview.h"

#include <QHeaderView>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

Bookmark diagnostic(const QString &title, int severity)
{
    Bookmark record;
    record.setTitle(title);
    record.setUrl(QStringLiteral("/work/src/main.c"));
    record.setLine(3);
    record.setSeverity(severity);
    return record;
}

QStringList rowTitles(const ErrorsWindow &window)
{
    QStringList titles;
    for (int row = 0; row < window.listView()->topLevelItemCount(); ++row)
        titles.append(window.listView()->topLevelItem(row)->text(0));
    return titles;
}

} // namespace

class TestErrorsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newWindowIsEmpty()
    {
        ErrorsWindow window(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        QCOMPARE(window.defaultDockSite(), QStringLiteral("DockBottom"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockBottom"));
        QCOMPARE(window.listView()->topLevelItemCount(), 0);
        QStringList columns;
        for (int column = 0; column < window.listView()->columnCount(); ++column)
            columns.append(window.listView()->headerItem()->text(column));
        QCOMPARE(columns, (QStringList{"Title", "File", "Project"}));
        QVERIFY(window.manager()->isEmpty());
    }

    // Shown at a width with room to spare, the Title column has it; File
    // and Project keep their widths, and the user can still change those.
    void titleColumnTakesTheRoom()
    {
        ErrorsWindow window(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        window.resize(900, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView *header = window.listView()->header();
        QTRY_COMPARE(header->length(), window.listView()->viewport()->width());
        QVERIFY2(header->sectionSize(0) > header->sectionSize(1) + header->sectionSize(2),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(header->sectionSize(0)).arg(header->sectionSize(1))
                                .arg(header->sectionSize(2))));
        QCOMPARE(header->sectionResizeMode(1), QHeaderView::Interactive);
        QCOMPARE(header->sectionResizeMode(2), QHeaderView::Interactive);
        const int title = header->sectionSize(0);
        header->resizeSection(2, header->sectionSize(2) + 50);
        QTRY_COMPARE(header->sectionSize(0), title - 50);
    }

    void keepsDiagnosticsInTheirOrder_data()
    {
        QTest::addColumn<QList<int>>("severities");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("a message is no diagnostic") << QList<int>{0} << QStringList{};
        QTest::newRow("remark to fatal") << QList<int>{1, 3, 4, 5} << QStringList{"d0", "d1", "d2", "d3"};
        QTest::newRow("messages among them") << QList<int>{4, 0, 3, -1} << QStringList{"d0", "d2"};
    }
    void keepsDiagnosticsInTheirOrder()
    {
        QFETCH(QList<int>, severities);
        QFETCH(QStringList, listed);
        ErrorsWindow window(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        window.show();
        QSignalSpy changes(window.manager(), &HistoryManager::changed);
        for (int index = 0; index < severities.size(); ++index)
            window.recordDiagnostic(diagnostic(QStringLiteral("d%1").arg(index), severities.at(index)));
        QCOMPARE(rowTitles(window), listed);
        QCOMPARE(int(window.manager()->items({0, 24, 0}, 100).size()), int(listed.size()));
        // Nothing stored, nothing reported.
        QCOMPARE(changes.size(), int(listed.size()));
        window.clearHistory();
        QVERIFY(rowTitles(window).isEmpty());
        QVERIFY(window.manager()->isEmpty());
    }

    // A build reports its diagnostics in a burst, thousands of them: none
    // of them refills the list (a shown list takes a last row each, up to
    // its 9,999), a grouped list is filled once after the burst, a closed
    // window makes no row until it is shown and then fills once.
    void fillsOncePerBurst_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("fillsAfterBurst");
        QTest::newRow("shown") << 2000 << true << false << 0;
        QTest::newRow("shown, past the row limit") << 10100 << true << false << 0;
        QTest::newRow("shown, grouped by severity") << 2000 << true << true << 1;
        QTest::newRow("closed") << 2000 << false << false << 0;
        QTest::newRow("closed, past the row limit") << 10100 << false << false << 0;
    }
    void fillsOncePerBurst()
    {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(bool, grouped);
        QFETCH(int, fillsAfterBurst);
        ErrorsWindow window(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        if (shown)
            window.show();
        if (grouped)
            window.headerClicked(0);
        HistoryListView *list = window.listView();
        const int fills = list->fillCount();
        const auto record = [&](int from, int to) {
            for (int index = from; index < to; ++index)
                window.recordDiagnostic(diagnostic(QStringLiteral("d%1").arg(index), index % 2 ? 3 : 4));
        };
        // The first records already tell a list that fills for each.
        record(0, 100);
        QCOMPARE(list->fillCount(), fills);
        record(100, count);
        QCOMPARE(list->fillCount(), fills);
        const int rows = qMin(count, 9999);
        if (!grouped) {
            QCOMPARE(list->topLevelItemCount(), shown ? rows : 0);
        }
        if (!shown) {
            window.show();
            fillsAfterBurst = 1;
        }
        const auto listed = [&] {
            int shownRows = 0;
            for (QTreeWidgetItemIterator it(list); *it; ++it)
                shownRows += HistoryListView::linkRow(*it) ? 1 : 0;
            return shownRows;
        };
        QTRY_COMPARE_WITH_TIMEOUT(listed(), rows, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(list->fillCount(), fills + fillsAfterBurst, 20000);
        QVERIFY(!window.updatePending());
        if (!grouped) {
            QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("d0"));
            QCOMPARE(list->topLevelItem(rows - 1)->text(0), QStringLiteral("d%1").arg(rows - 1));
        }
        QCOMPARE(int(window.manager()->items({0, 24, 0}, count + 1).size()), count);
    }

    // Diagnostics that keep coming less than 400 ms apart (a build's flood)
    // still fill a shown window, and keep filling it while they come: its
    // rows grow within 20 ticks of a 50 ms feed, a second at most for the
    // first growth and again for the next. A slow machine only makes fewer
    // ticks in that time.
    void fillsDuringAFlood_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("shownAtTick");
        QTest::newRow("shown, grouped by severity") << true << 0;
        QTest::newRow("shown during the flood") << false << 5;
        QTest::newRow("shown during the flood, grouped") << true << 5;
    }
    void fillsDuringAFlood()
    {
        QFETCH(bool, grouped);
        QFETCH(int, shownAtTick);
        constexpr int ticksPerSecond = 20;
        ErrorsWindow window(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        if (grouped)
            window.headerClicked(0);
        const auto listed = [&window] {
            int rows = 0;
            for (QTreeWidgetItemIterator it(window.listView()); *it; ++it)
                rows += HistoryListView::linkRow(*it) ? 1 : 0;
            return rows;
        };
        int ticks = 0;
        int lastListed = 0;
        // The ticks at which the listed rows had grown.
        QList<int> growth;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        feed.setInterval(1000 / ticksPerSecond);
        connect(&feed, &QTimer::timeout, &window, [&] {
            if (ticks == shownAtTick)
                window.show();
            if (const int rows = listed(); rows > lastListed) {
                growth.append(ticks);
                lastListed = rows;
            }
            window.recordDiagnostic(diagnostic(QStringLiteral("d%1").arg(ticks), ticks % 2 ? 3 : 4));
            ++ticks;
        });
        feed.start();
        QTRY_VERIFY_WITH_TIMEOUT(growth.size() >= 2, 10000);
        feed.stop();
        const QString seen = QStringLiteral("shown at tick %1, rows grew at ticks %2, %3")
                                 .arg(shownAtTick)
                                 .arg(growth.at(0))
                                 .arg(growth.at(1));
        QVERIFY2(growth.at(0) - shownAtTick <= ticksPerSecond, qPrintable(seen));
        QVERIFY2(growth.at(1) - growth.at(0) <= ticksPerSecond, qPrintable(seen));
    }

    // A record that sorts before the last row, or replaces a listed one,
    // is listed in its place by one refill after the records.
    void refillsForARecordAmongTheRows()
    {
        ErrorsWindow window(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        window.show();
        const int fills = window.listView()->fillCount();
        // Made first: its serial sorts before the others.
        const Bookmark early = diagnostic(QStringLiteral("early"), 4);
        window.recordDiagnostic(diagnostic(QStringLiteral("first"), 3));
        window.recordDiagnostic(diagnostic(QStringLiteral("second"), 3));
        window.recordDiagnostic(early);
        window.recordDiagnostic(diagnostic(QStringLiteral("third"), 3));
        QTRY_COMPARE(rowTitles(window), (QStringList{"early", "first", "second", "third"}));
        QTRY_COMPARE(window.listView()->fillCount(), fills + 1);
        Bookmark stored = window.manager()->items({0, 24, 0}, 10).at(1);
        stored.setTitle(QStringLiteral("first again"));
        window.recordDiagnostic(stored);
        QTRY_COMPARE(rowTitles(window), (QStringList{"early", "first again", "second", "third"}));
        QCOMPARE(window.listView()->fillCount(), fills + 2);
    }

    void clearingAnEmptyListReports()
    {
        ErrorsWindow window(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        QSignalSpy changes(window.manager(), &HistoryManager::changed);
        window.clearHistory();
        QCOMPARE(changes.size(), 1);
    }

    void ownsItsList()
    {
        auto window = std::make_unique<ErrorsWindow>(QStringLiteral("Errors"), QIcon(), "ErrorsWindow");
        QPointer<HistoryManager> manager = window->manager();
        QVERIFY(manager);
        window.reset();
        QVERIFY(!manager);
    }

    void storeKeepsOneRecordPerUuid_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::newRow("recording") << true;
        QTest::newRow("not recording") << false;
    }
    void storeKeepsOneRecordPerUuid()
    {
        QFETCH(bool, recording);
        HistoryManager manager(QString(), 1);
        manager.setEnabled(recording);
        QSignalSpy changes(&manager, &HistoryManager::changed);
        Bookmark record = diagnostic(QStringLiteral("first"), 4);
        manager.store(record);
        record.setTitle(QStringLiteral("second"));
        manager.store(record);
        const QList<Bookmark> items = manager.items({0, 24, 0}, 10);
        QCOMPARE(changes.size(), recording ? 2 : 0);
        QCOMPARE(int(items.size()), recording ? 1 : 0);
        if (recording)
            QCOMPARE(items.first().title(), QStringLiteral("second"));
    }

    // Each field set by number reads back through its own number; one that
    // is not settable changes nothing; every call drops the cached icon.
    void setValueByField_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("readField");
        QTest::addColumn<QVariant>("expected");
        const QDateTime time(QDate(2024, 3, 1), QTime(12, 30));
        QTest::newRow("title") << 1 << QVariant(QStringLiteral("T")) << 1 << QVariant(QStringLiteral("T"));
        QTest::newRow("importance") << 2 << QVariant(4) << 3 << QVariant(4);
        QTest::newRow("rating") << 3 << QVariant(2) << 2 << QVariant(2);
        QTest::newRow("address and site") << 4 << QVariant(QStringLiteral("/a/b/c.c")) << 11
                                          << QVariant(QStringLiteral("/a/b"));
        QTest::newRow("last visited") << 7 << QVariant(time) << 7 << QVariant(time);
        QTest::newRow("last closed") << 8 << QVariant(time) << 8 << QVariant(time);
        QTest::newRow("category") << 9 << QVariant(QStringLiteral("Docs")) << 9 << QVariant(QStringLiteral("Docs"));
        QTest::newRow("published") << 12 << QVariant(time) << 12 << QVariant(time);
        QTest::newRow("channel") << 16 << QVariant(QStringLiteral("News")) << 16 << QVariant(QStringLiteral("News"));
        QTest::newRow("created") << 23 << QVariant(time) << 23 << QVariant(time);
        QTest::newRow("file is not settable") << 5 << QVariant(QStringLiteral("x.c")) << 4
                                              << QVariant(QStringLiteral("/old/site/old.c"));
    }
    void setValueByField()
    {
        QFETCH(int, field);
        QFETCH(QVariant, value);
        QFETCH(int, readField);
        QFETCH(QVariant, expected);
        Bookmark record;
        record.setUrl(QStringLiteral("/old/site/old.c"));
        QCOMPARE(record.value(11).toString(), QStringLiteral("/old/site"));
        QPixmap icon(4, 4);
        record.setCachedPixmap(&icon, 7);
        record.setValue(field, value);
        QCOMPARE(record.value(readField), expected);
        QVERIFY(!record.cachedPixmap());
    }

    void contentByField()
    {
        Bookmark record;
        record.setValue(13, QStringLiteral("<p>text</p>"));
        QCOMPARE(record.content(), QStringLiteral("<p>text</p>"));
    }
};

TESSARY_GUI_TEST_MAIN(TestErrorsWindow)
#include "tst_errorswindow.moc"
