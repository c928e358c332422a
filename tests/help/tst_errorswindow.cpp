// The Errors window: empty at first with its three columns and docked at
// the bottom; it keeps only records with a severity, lists them in the
// order they were made, owns its history list; and the history list's
// store, which keeps one record per UUID and nothing while it does not
// record.

#include "help/errorswindow.h"
#include "help/historymanager.h"
#include "support/bookmark.h"
#include "tests/guitest.h"
#include "widgets/itemviews/studiolistview.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>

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
};

TESSARY_GUI_TEST_MAIN(TestErrorsWindow)
#include "tst_errorswindow.moc"
