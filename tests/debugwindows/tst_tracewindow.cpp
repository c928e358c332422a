// The Trace window over a debugger holding its trace as records: which
// part of the trace Start At, Display and the slider show (also with a
// count above the total and an empty trace), exception durations with
// their badge and statistics, the Options groups, the locate commands,
// lazy symbol texts, Enabled and the session, and the statistics popup
// emptied with the list.

#include "debugwindows/tracewindow.h"
#include "debugwindows/tracewindowitems.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/debugwindows/tracetestdebugger.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QTest>

namespace {

// Records the text exports of the list printer.
class ExportHost : public WindowOnlyGuiHost
{
public:
    void exportToTextEditor(const QString &title, const QStringList &text) override
    {
        titles << title;
        lines = text;
    }
    QStringList titles;
    QStringList lines;
};

QList<TListViewItem *> rowsOf(const TraceWindow &window)
{
    QList<TListViewItem *> rows;
    for (int i = 0; i < window.traceList()->topLevelItemCount(); ++i)
        rows << asTraceRow(window.traceList()->topLevelItem(i));
    return rows;
}

QStringList labelTexts(QWidget *menu, const char *name)
{
    QStringList texts;
    for (QLabel *label : menu->findChildren<QLabel *>(QLatin1String(name)))
        texts << label->text();
    return texts;
}

} // namespace

class TestTraceWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDebugWindowHost> host;
    std::unique_ptr<TraceTestDebugger> debugger;

    std::unique_ptr<TraceWindow> stoppedWindow()
    {
        host->currentDebugger = debugger.get();
        host->targetConnected = true;
        host->state = 3;
        auto window = std::make_unique<TraceWindow>(QStringLiteral("Trace"), QIcon(), "TraceWindow", nullptr);
        window->show();
        return window;
    }
    static void setSlider(TraceWindow &window, int value)
    {
        const QSignalBlocker blocker(window.positionSlider());
        window.positionSlider()->setValue(value);
    }

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<TestDebugWindowHost>();
        debugger = std::make_unique<TraceTestDebugger>();
        setDebugWindowHost(host.get());
    }
    void cleanup()
    {
        setDebugWindowHost(nullptr);
        debugger.reset();
        host.reset();
    }

    void shownPart_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("firstEntry");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("startAfter");
        QTest::addColumn<int>("sliderAfter");
        QTest::addColumn<bool>("sliderEnabled");
        QTest::newRow("-1000 of 5,000 counts back from the end")
            << 5000 << "-1000" << "1000" << 0 << 4000 << 1000 << "4000" << 80 << true;
        QTest::newRow("9000 of 5,000 shows the last 1,000")
            << 5000 << "9000" << "1000" << 0 << 4000 << 1000 << "4000" << 80 << true;
        QTest::newRow("slider at 100 shows the last n") << 5000 << "12" << "1000" << 100 << 4000 << 1000 << "4000"
                                                         << 100 << true;
        QTest::newRow("a start inside is kept") << 5000 << "2500" << "1000" << 10 << 2500 << 1000 << "2500" << 50
                                                 << true;
        QTest::newRow("300 entries disable the slider") << 300 << "-1000" << "1000" << 100 << 0 << 300 << "0"
                                                         << 100 << false;
        QTest::newRow("a count above the total starts at 0, not wrapped")
            << 300 << "9000" << "1000" << 0 << 0 << 300 << "0" << 100 << false;
        QTest::newRow("-20000 of 5,000 starts at 0") << 5000 << "-20000" << "1000" << 0 << 0 << 1000 << "0" << 0
                                                      << true;
        QTest::newRow("an empty trace leaves Start At as typed") << 0 << "-5" << "1000" << 40 << -1 << 0 << "-5"
                                                                  << 100 << false;
    }
    void shownPart()
    {
        QFETCH(int, total);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(int, slider);
        debugger->fill(total);
        auto window = stoppedWindow();
        window->startField()->setText(start);
        window->countField()->setText(count);
        setSlider(*window, slider);
        window->update();
        const QList<TListViewItem *> rows = rowsOf(*window);
        QTEST(int(rows.size()), "rows");
        QFETCH(int, firstEntry);
        if (firstEntry >= 0) {
            QCOMPARE(int(rows.first()->entryNumber()), firstEntry);
            QCOMPARE(window->traceList()->currentItem(), rows.last());
        }
        QTEST(window->startField()->text(), "startAfter");
        QTEST(window->positionSlider()->value(), "sliderAfter");
        QTEST(window->positionSlider()->isEnabled(), "sliderEnabled");
        QCOMPARE(window->totalLabel()->text(), QStringLiteral("of %1").arg(total));
    }

    // Return in Start At moves the slider (start x 100 / total) and
    // updates; with no entries it neither divides nor rewrites the field.
    void startAtReturn_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("startAfter");
        QTest::newRow("half way") << 4000 << "2000" << 50 << "2000";
        QTest::newRow("negative holds the slider at 100") << 4000 << "-10" << 100 << "3000";
        QTest::newRow("no entries") << 0 << "7" << 100 << "7";
    }
    void startAtReturn()
    {
        QFETCH(int, total);
        QFETCH(QString, start);
        debugger->fill(total);
        auto window = stoppedWindow();
        window->update();
        window->startField()->setText(start);
        QTest::keyClick(window->startField(), Qt::Key_Return);
        QTEST(window->positionSlider()->value(), "slider");
        QTEST(window->startField()->text(), "startAfter");
    }

    // Products of starts, positions and totals beyond 32 bits.
    void arithmeticIn64Bits_data()
    {
        QTest::addColumn<quint32>("total");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<quint32>("startOfPosition");
        QTest::newRow("50 million") << 50000000u << qint64(45000000) << 90 << 90 << 45000000u;
        QTest::newRow("4 billion") << 4000000000u << qint64(3000000000) << 75 << 99 << 3960000000u;
        QTest::newRow("no entries") << 0u << qint64(12) << 100 << 50 << 0u;
    }
    void arithmeticIn64Bits()
    {
        QFETCH(quint32, total);
        QFETCH(qint64, start);
        QFETCH(int, position);
        QTEST(traceSliderForStart(start, total), "slider");
        QTEST(traceStartForSlider(position, total), "startOfPosition");
        const TraceWindowRange range = traceWindowRange(total, start, 1000, false);
        if (total) {
            QCOMPARE(range.start, quint32(start));
            QTEST(range.sliderValue, "slider");
        }
    }

    void sliderReleaseMovesTheStart()
    {
        debugger->fill(4000);
        auto window = stoppedWindow();
        window->update();
        window->positionSlider()->setValue(50);
        QCOMPARE(window->startField()->text(), QStringLiteral("2000"));
        QCOMPARE(int(rowsOf(*window).first()->entryNumber()), 2000);
        window->positionSlider()->setValue(0);
        QCOMPARE(window->startField()->text(), QStringLiteral("0"));
    }

    void durations_data()
    {
        QTest::addColumn<QStringList>("entries"); // kind:timestamp:description
        QTest::addColumn<QStringList>("badges");
        QTest::addColumn<QStringList>("statistics"); // Entries, Mean, SD
        QTest::addColumn<QStringList>("buttons");    // Min, Max
        QTest::newRow("SysTick 1000 to 1150")
            << QStringList{"8:1000:SysTick entry", "16:1150:SysTick exit"} << QStringList{"", "150 ticks"}
            << QStringList{"1", "150", "0"} << QStringList{"150", "150"};
        QTest::newRow("an exit without an entry is unmeasured")
            << QStringList{"8:1000:UART entry", "16:1150:SysTick exit"} << QStringList{"", ""} << QStringList{}
            << QStringList{};
        QTest::newRow("an error between makes the exit unmeasured")
            << QStringList{"8:1000:SysTick entry", "2:1100:overflow", "16:1150:SysTick exit"}
            << QStringList{"", "", ""} << QStringList{} << QStringList{};
        QTest::newRow("two durations: min, max, mean and deviation")
            << QStringList{"8:100:IRQ1 in", "16:110:IRQ1 out", "8:200:IRQ1 in", "16:230:IRQ1 out"}
            << QStringList{"", "10 ticks", "", "30 ticks"} << QStringList{"2", "20", "10"}
            << QStringList{"10", "30"};
        QTest::newRow("a duration of 0 still selects its row")
            << QStringList{"8:100:IRQ2 in", "16:100:IRQ2 out"} << QStringList{"", ""} << QStringList{"1", "0", "0"}
            << QStringList{"0", "0"};
        QTest::newRow("intervals between kind 1024 entries")
            << QStringList{"1024:5000:mark", "1024:6500:mark"} << QStringList{"", "1,500 ticks"} << QStringList{}
            << QStringList{};
    }
    void durations()
    {
        QFETCH(QStringList, entries);
        for (const QString &entry : std::as_const(entries)) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            debugger->add(parts[0].toInt(), parts[1].toULongLong(), parts[2], 0x2000);
        }
        auto window = stoppedWindow();
        window->update();
        QStringList badges;
        for (TListViewItem *row : rowsOf(*window))
            badges << row->badgeText(1, 0);
        QTEST(badges, "badges");
        QFETCH(QStringList, statistics);
        QFETCH(QStringList, buttons);
        QStringList labels = labelTexts(window->statisticsMenu(), "StatsLabel");
        QCOMPARE(labels, statistics);
        QStringList buttonTexts;
        for (TraceFocusButton *button : window->statisticsMenu()->findChildren<TraceFocusButton *>()) {
            buttonTexts << button->text();
            QVERIFY(button->row());
        }
        QCOMPARE(buttonTexts, buttons);
        if (statistics.isEmpty()) {
            QCOMPARE(window->statisticsMenu()->actions().size(), 1);
            QCOMPARE(window->statisticsMenu()->actions().first()->text(), QStringLiteral("(No data)"));
        } else {
            QCOMPARE(labelTexts(window->statisticsMenu(), "StatsTitle").mid(0, 6),
                     (QStringList{"Name", "Min", "Max", "Entries", "Mean", "SD"}));
        }
    }

    void maxButtonSelectsTheLongest()
    {
        for (const auto &[in, out] : {std::pair{100, 110}, {200, 260}, {300, 320}}) {
            debugger->add(8, quint64(in), QStringLiteral("SysTick"), 0x2000);
            debugger->add(16, quint64(out), QStringLiteral("SysTick"), 0x2002);
        }
        auto window = stoppedWindow();
        window->update();
        window->statisticsMenu()->popup(window->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(window->statisticsMenu()->isVisible());
        const QList<TraceFocusButton *> buttons = window->statisticsMenu()->findChildren<TraceFocusButton *>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("60"));
        buttons.at(1)->click();
        QCOMPARE(window->traceList()->currentItem(), rowsOf(*window).at(3));
        QTRY_VERIFY(!window->statisticsMenu()->isVisible());
    }

    // Emptying the list empties the popup: its buttons point at rows.
    void popupEmptiedWithTheList_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("reset with the popup open") << 0;
        QTest::newRow("tracing switched off") << 1;
        QTest::newRow("the debugger gone") << 2;
    }
    void popupEmptiedWithTheList()
    {
        QFETCH(int, how);
        debugger->add(8, 1000, QStringLiteral("SysTick"));
        debugger->add(16, 1150, QStringLiteral("SysTick"));
        auto window = stoppedWindow();
        window->update();
        window->statisticsMenu()->popup(window->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(window->statisticsMenu()->isVisible());
        if (how == 0) {
            window->reset();
        } else {
            if (how == 1)
                debugger->traceOn = false;
            else
                host->currentDebugger = nullptr;
            window->update();
        }
        QCOMPARE(window->traceList()->topLevelItemCount(), 0);
        QVERIFY(window->statisticsMenu()->findChildren<TraceFocusButton *>().isEmpty()
                || window->statisticsMenu()->actions().size() == 1);
        QCOMPARE(window->statisticsMenu()->actions().size(), 1);
        QCOMPARE(window->statisticsMenu()->actions().first()->text(), QStringLiteral("(No data)"));
        window->statisticsMenu()->close();
        if (how == 1)
            QCOMPARE(window->traceList()->emptyMessage(), QStringLiteral("Trace disabled"));
    }

    void optionsGroups_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<quint32>("kinds");
        QTest::newRow("Show Calls") << "Show Calls" << quint32(32 | 64);
        QTest::newRow("Show Exceptions") << "Show Exceptions" << quint32(8 | 16 | 256);
        QTest::newRow("Show Sleep") << "Show Sleep" << quint32(128);
        QTest::newRow("Show Data Trace") << "Show Data Trace" << quint32(2048 | 4096);
        QTest::newRow("Show Execution Trace") << "Show Execution Trace" << quint32(1);
        QTest::newRow("Show Errors") << "Show Errors" << quint32(2);
        QTest::newRow("Show Instrumentation") << "Show Instrumentation" << quint32(512);
    }
    void optionsGroups()
    {
        QFETCH(QString, entry);
        QFETCH(quint32, kinds);
        for (int kind : {1, 2, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192})
            debugger->add(kind, 10, QStringLiteral("k%1").arg(kind));
        auto window = stoppedWindow();
        window->update();
        QCOMPARE(window->traceList()->topLevelItemCount(), 13);
        QAction *action = nullptr;
        for (QAction *candidate : window->optionsMenu()->actions())
            if (candidate->text() == entry)
                action = candidate;
        QVERIFY(action);
        QVERIFY(action->isChecked());
        action->trigger();
        QCOMPARE(window->kindMask(), ~kinds);
        for (TListViewItem *row : rowsOf(*window))
            QVERIFY2(!(quint32(row->kind()) & kinds), qPrintable(row->text(1)));
        QCOMPARE(window->traceList()->topLevelItemCount(), 13 - qPopulationCount(kinds));
        action->trigger();
        QCOMPARE(window->kindMask(), 0xFFFFFFFFu);
        QCOMPARE(window->traceList()->topLevelItemCount(), 13);
    }

    // Rows: kind and address; lines: [0x100, 0x108) line 10, [0x108,
    // 0x110) line 11. The selected row, the command, the row it moves to
    // (-1: no move).
    void locate_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("target");
        // 0: 1@0x100  1: 1@0x104  2: 2048@0x9000  3: 1@0x108  4: 1@0x10c  5: 64@0x200  6: 1@0x300
        QTest::newRow("next source skips the rest of the line") << 0 << "next" << 3;
        QTest::newRow("next source passes other kinds") << 1 << "next" << 3;
        QTest::newRow("without source information the very next row") << 2 << "next" << 3;
        QTest::newRow("previous source from line 11") << 4 << "prev" << 1;
        QTest::newRow("previous source from a row without a line") << 6 << "prev" << 5;
        QTest::newRow("next instruction") << 1 << "nextI" << 3;
        QTest::newRow("next instruction on the last one") << 6 << "nextI" << -1;
        QTest::newRow("previous instruction passes a return") << 6 << "prevI" << 4;
        QTest::newRow("previous instruction on the first one") << 0 << "prevI" << -1;
    }
    void locate()
    {
        const std::pair<int, quint64> rows[] = {{1, 0x100}, {1, 0x104}, {2048, 0x9000}, {1, 0x108},
                                                {1, 0x10c}, {64, 0x200}, {1, 0x300}};
        for (const auto &[kind, address] : rows)
            debugger->add(kind, 1, QStringLiteral("row"), address);
        debugger->lines = {{0x100, 0x108, 10}, {0x108, 0x110, 11}};
        auto window = stoppedWindow();
        window->update();
        QFETCH(int, selected);
        QFETCH(QString, command);
        QFETCH(int, target);
        const QList<TListViewItem *> list = rowsOf(*window);
        window->traceList()->setCurrentItem(list.at(selected));
        host->calls.clear();
        if (command == QLatin1String("next"))
            window->nextPressed();
        else if (command == QLatin1String("prev"))
            window->prevPressed();
        else if (command == QLatin1String("nextI"))
            window->nextIPressed();
        else
            window->prevIPressed();
        if (target < 0) {
            QVERIFY(host->calls.isEmpty());
            QCOMPARE(window->traceList()->currentItem(), list.at(selected));
        } else {
            QCOMPARE(host->calls,
                     QStringList{QStringLiteral("locateToPC 0x%1").arg(list.at(target)->address(), 0, 16)});
            QCOMPARE(window->traceList()->currentItem(), list.at(target));
        }
    }

    // A data access shows its symbol and has no address to go to once
    // the Symbol cell was displayed; a code row keeps its address.
    void lazySymbolTexts()
    {
        debugger->add(2048, 1, QStringLiteral("read"), 0x9000);
        debugger->add(1, 2, QStringLiteral("exec"), 0x100);
        debugger->dataSymbols.insert(0x9000, QStringLiteral("counter"));
        debugger->functions.insert(0x100, QStringLiteral("main"));
        auto window = stoppedWindow();
        window->update();
        const QList<TListViewItem *> rows = rowsOf(*window);
        host->calls.clear();
        QCOMPARE(rows.at(0)->text(3), QStringLiteral("counter"));
        QCOMPARE(rows.at(0)->text(2), QString());
        QCOMPARE(rows.at(0)->address(), TraceRecord::noAddress);
        Q_EMIT window->traceList()->itemDoubleClicked(rows.at(0), 0);
        QVERIFY(host->calls.isEmpty());
        QCOMPARE(rows.at(1)->text(3), QStringLiteral("main"));
        QCOMPARE(rows.at(1)->text(4), QStringLiteral("1 "));
        const int lookups = debugger->symbolLookups;
        QCOMPARE(rows.at(1)->text(3), QStringLiteral("main"));
        QCOMPARE(debugger->symbolLookups, lookups);
        Q_EMIT window->traceList()->itemDoubleClicked(rows.at(1), 0);
        QCOMPARE(host->calls, QStringList{"locateToPC 0x100"});
    }

    // Records that do not read are skipped, and count against the reads
    // of one update, so a debugger that never ends cannot hang it.
    void unreadableRecordsSkipped()
    {
        debugger->rawRecords = {{"0x10", "5", "ok", "1", "0"},
                                {"0x10", "x", "bad timestamp", "1", "1"},
                                {"10", "5", "no 0x", "1", "2"},
                                {"0x10", "5", "too few", "1"},
                                {"", "0", "no address", "1", "4"}};
        auto window = stoppedWindow();
        window->update();
        QStringList texts;
        for (TListViewItem *row : rowsOf(*window))
            texts << row->text(1);
        QCOMPARE(texts, (QStringList{"ok", "no address"}));
        QCOMPARE(rowsOf(*window).at(1)->address(), TraceRecord::noAddress);
        QCOMPARE(rowsOf(*window).at(1)->text(0), QString());
    }

    void enabledAndSession()
    {
        auto window = stoppedWindow();
        QVERIFY(window->traceEnabled());
        QMenu menu;
        window->addContextMenuItems(&menu);
        QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("Enabled"));
        QVERIFY(menu.actions().at(0)->isChecked());
        QCOMPARE(menu.actions().at(2)->text(), QStringLiteral("Reset"));
        menu.actions().at(0)->trigger();
        QVERIFY(!debugger->traceOn);
        QDomDocument document;
        QDomElement node = document.createElement(QStringLiteral("session"));
        window->saveSessionState(document, node, QString());
        QCOMPARE(node.firstChildElement(QStringLiteral("Trace")).attribute(QStringLiteral("enabled")),
                 QStringLiteral("No"));
        menu.actions().at(2)->trigger();
        QCOMPARE(debugger->resets, 1);
        QCOMPARE(window->traceList()->emptyMessage(), QStringLiteral("Trace disabled"));

        node.firstChildElement(QStringLiteral("Trace")).setAttribute(QStringLiteral("enabled"), QStringLiteral("Yes"));
        window->restoreSessionState(document, node, QString());
        QVERIFY(window->traceEnabled());
        window->restartTrace();
        QVERIFY(debugger->traceOn);
        QCOMPARE(window->startField()->text(), QStringLiteral("-1000"));
        QCOMPARE(window->positionSlider()->value(), 100);
    }

    void sourcesAndFilter()
    {
        debugger->fill(3);
        auto window = stoppedWindow();
        window->update();
        QCOMPARE(window->sourceCombo()->count(), 1);
        QCOMPARE(debugger->selectedSource, QStringLiteral("Trace"));
        debugger->sources = {QStringLiteral("ETM"), QStringLiteral("ITM")};
        window->update();
        window->sourceCombo()->setCurrentIndex(1);
        window->update();
        QCOMPARE(debugger->selectedSource, QStringLiteral("ITM"));
    }

    void exportAndCopy()
    {
        ExportHost exports;
        setGuiHost(&exports);
        auto window = stoppedWindow();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        static_cast<QAction *>(window->exportAction())->activate(QAction::Trigger);
        static_cast<QAction *>(window->copyAction())->activate(QAction::Trigger);
        QVERIFY(exports.titles.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        debugger->fill(2);
        window->update();
        static_cast<QAction *>(window->exportAction())->activate(QAction::Trigger);
        QCOMPARE(exports.titles, QStringList{"Trace"});
        QCOMPARE(exports.lines.size(), 2);
        QVERIFY(exports.lines.at(0).contains(QStringLiteral("entry 0")));
        static_cast<QAction *>(window->copyAction())->activate(QAction::Trigger);
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("entry 1")));
        QCOMPARE(window->exportAction()->objectName(), QStringLiteral("RegistersExportAsText"));
        QCOMPARE(window->copyAction()->objectName(), QStringLiteral("RegistersCopyToClipboard"));
        setGuiHost(nullptr);
    }

    void toolBarInOrder()
    {
        auto window = stoppedWindow();
        QStringList tips;
        for (QWidget *control : window->toolBarControls())
            tips << (control->toolTip().isEmpty() ? control->metaObject()->className() : control->toolTip());
        QCOMPARE(tips, (QStringList{"Exception Statistics", "StudioComboBox", "Set The Start Trace Entry Number",
                                    "QLabel", "Start Trace Entry Number To Display", "QLabel",
                                    "Number Of Trace Entries To Display", "QLabel", "Locate Previous Source Entry",
                                    "Locate Next Source Entry", "Locate Previous Instruction Entry",
                                    "Locate Next Instruction Entry", "QLabel", "Filter By Symbol Name"}));
        QCOMPARE(window->dockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
        QStringList headers;
        for (int i = 0; i < window->traceList()->columnCount(); ++i)
            headers << window->traceList()->headerItem()->text(i);
        QCOMPARE(headers, (QStringList{"Timestamp", "Description", "Address", "Symbol", "Entry"}));
    }
};

TESSARY_GUI_TEST_MAIN(TestTraceWindow)
#include "tst_tracewindow.moc"
