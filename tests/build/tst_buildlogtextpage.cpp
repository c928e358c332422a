/*
 * Checks that the text page of a BuildLog follows what its model writes. The tests write through
 * the model and read the page back as plain text with pageTexts(), or as single lines with
 * pageLine() for kind, slot and diagnostic. The line order is a setting, which init() puts back
 * before each test because some tests change it. The last tests drive the log from outside,
 * through the OutputBuildLogView interface and with the mouse, and catch the bookmark it sends
 * out.
 */
#include "tests/build/buildlogtest.h"
#include "tests/guitest.h"

#include "console/diagnostictextlogwidget.h"
#include "console/outputbuildlogview.h"
#include "project/buildlogentry.h"
#include "widgets/textlog/textlogstyle.h"

#include <QSignalSpy>

using buildtest::location;

namespace {

const char orderKey[] = "Environment/Build Log/Order";

// The page's lines in the order it shows them, as plain text, without the
// empty line waiting for the next echo.
QStringList pageTexts(DiagnosticTextLogWidget *page)
{
    // Only one empty line at the very end is dropped. An empty line elsewhere stays in the list,
    // so an unexpected one makes the comparisons fail.
    QStringList texts;
    for (int i = 0; i < page->lineCount(); ++i)
        texts.append(textlogline::plainText(page->line(i)));
    if (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

// The cast is unchecked: it relies on the page holding DiagnosticTextLogLine objects, and the
// index must be one the page has. The index follows the order shown, which may differ from the
// order written.
DiagnosticTextLogLine *pageLine(BuildLog &log, int index)
{
    return static_cast<DiagnosticTextLogLine *>(log.textView()->line(index));
}

} // namespace

class TestBuildLogTextPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Held from before the first test until after the last, because init() and several tests write
    // settings.
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void cleanupTestCase() { m_settings.reset(); }
    // Qt Test calls this before each test and again before each row of a table, so a "Building
    // Thread" order set by one run does not reach the next.
    void init()
    {
        editortest::setSetting(orderKey, QStringLiteral("Time"));
        buildtest::showEveryLineKind();
    }

    // The page is the diagnostic text log with its filter buttons, and
    // building-thread order can be chosen on it.
    void pageIsTheDiagnosticLog()
    {
        BuildLog log;
        DiagnosticTextLogWidget *page = log.textView();
        QCOMPARE(log.indexOf(page), 1);
        QVERIFY(page->showFilterButtons());
        QVERIFY(page->filterButtons());
        // The setting changes while the page already exists, so this also checks that an open page
        // takes over the new order.
        editortest::setSetting(orderKey, QStringLiteral("Building Thread"));
        QCOMPARE(page->lineOrder(), int(DiagnosticTextLogWidget::OrderByBuildingThread));
    }

    // Each way the model writes a text line reaches the page once, with the
    // slot's "N> " before it, its kind, slot and diagnostic.
    void echoesEachWrite_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineType");
        QTest::addColumn<int>("severity"); // -1: no diagnostic
        using Line = DiagnosticTextLogLine;
        // The text is written with escape sequences for bold around its first word; they must not
        // show up in the plain text. The prefix appears for slots from 1 up, while slot 0 and the
        // groups' -1 get none.
        QTest::newRow("output of slot 2") << "output" << 2 << "2> bold done" << int(Line::LineTypeOutput) << -1;
        QTest::newRow("output without slot") << "output" << 0 << "bold done" << int(Line::LineTypeOutput) << -1;
        QTest::newRow("command line") << "command" << 1 << "1> gcc -c a.c" << int(Line::LineTypeCommand) << -1;
        QTest::newRow("summary line") << "summary" << 0 << "Build failed" << int(Line::LineTypeAlwaysShown) << -1;
        QTest::newRow("located error") << "error" << 3 << "3> a.c:4: error: x" << int(Line::LineTypeOutput) << 4;
        QTest::newRow("echoed group") << "group" << -1 << "Building" << int(Line::LineTypeOutput) << -1;
        QTest::newRow("group result") << "result" << -1 << "2 errors" << int(Line::LineTypeNone) << -1;
    }

    void echoesEachWrite()
    {
        QFETCH(QString, write);
        QFETCH(int, slot);
        QFETCH(QString, text);
        QFETCH(int, lineType);
        QFETCH(int, severity);
        BuildLog log;
        BuildLogModel *model = log.model();
        if (write == QLatin1String("output"))
            model->addPlainOutput(slot, QStringLiteral("\x1b[1mbold\x1b[0m done"));
        else if (write == QLatin1String("command"))
            model->addPlainOutput(slot, QStringLiteral("gcc -c a.c"), BuildLogFlag::CommandLine);
        else if (write == QLatin1String("summary"))
            model->addPlainOutput(slot, QStringLiteral("Build failed"), BuildLogFlag::SummaryLine);
        else if (write == QLatin1String("error"))
            model->addPlainOutput(slot, QStringLiteral("a.c:4: error: x"), 0, location("/src/a.c", 4, 4));
        else if (write == QLatin1String("group"))
            model->beginGroup(QStringLiteral("Building"), BuildLogFlag::Echo);
        else if (write == QLatin1String("result")) {
            // The group is begun without the Echo flag, so its caption stays off the page and the
            // result given to endGroup() is the only line.
            model->beginGroup(QStringLiteral("Build"), 0);
            model->endGroup(QStringLiteral("2 errors"));
        }
        // Comparing the whole list catches a line written twice as well as a missing one.
        QCOMPARE(pageTexts(log.textView()), QStringList{text});
        DiagnosticTextLogLine *line = pageLine(log, 0);
        QCOMPARE(line->lineType, lineType);
        if (lineType != DiagnosticTextLogLine::LineTypeNone)
            QCOMPARE(line->buildIndex, slot);
        QCOMPARE(line->hasDiagnostic(), severity >= 0);
        if (severity >= 0) {
            QCOMPARE(line->diagnostic.severity(), severity);
            QCOMPARE(line->diagnostic.url(), QStringLiteral("/src/a.c"));
        }
    }

    // The model's memory budget drops the oldest lines; the page drops the
    // same ones and holds what the model holds, in either order.
    void dropsWhatTheModelDrops_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("time") << "Time";
        QTest::newRow("building thread") << "Building Thread";
    }

    void dropsWhatTheModelDrops()
    {
        QFETCH(QString, order);
        editortest::setSetting(orderKey, order);
        BuildLog log;
        BuildLogModel *model = log.model();
        model->setTextBudget(120);
        for (int i = 0; i < 24; ++i)
            model->addPlainOutput(1 + i % 2, QStringLiteral("line %1").arg(i, 2, 10, QLatin1Char('0')));
        const BuildLogTextLines &lines = model->textLines();
        QVERIFY(lines.droppedLines() > 0);
        // The model's kept lines (after its summary line), slot 1's before
        // slot 2's in building-thread order.
        QStringList first, second;
        for (int i = 1; i < lines.count(); ++i)
            (lines.at(i).builderIndex == 1 ? first : second).append(stripEscapes(lines.at(i).text()));
        QStringList kept;
        if (order == QLatin1String("Time")) {
            for (int i = 1; i < lines.count(); ++i)
                kept.append(stripEscapes(lines.at(i).text()));
        } else {
            kept = first + second;
        }
        QCOMPARE(kept.last(), QStringLiteral("2> line 23"));
        QVERIFY(!kept.contains(QStringLiteral("1> line 00")));
        QCOMPARE(pageTexts(log.textView()), kept);
        // Every line the ordered list points at is still held.
        for (const DiagnosticTextLogLine *line : log.textView()->orderedLines())
            QVERIFY(log.textView()->TextLogWidget::lineIndex(line) >= 0);
        // Writing must still work after lines were dropped. The test asks only whether the line is
        // there, since in building-thread order a line of slot 1 stands before those of slot 2.
        model->addPlainOutput(1, QStringLiteral("after"));
        QVERIFY(pageTexts(log.textView()).contains(QStringLiteral("1> after")));
    }

    // After clearing, the page is empty and shows the next lines written.
    void clearingStartsAgain()
    {
        BuildLog log;
        BuildLogModel *model = log.model();
        model->addPlainOutput(1, QStringLiteral("old"));
        log.clear();
        QCOMPARE(pageTexts(log.textView()), QStringList());
        model->addPlainOutput(1, QStringLiteral("new"));
        QCOMPARE(pageTexts(log.textView()), QStringList{"1> new"});
    }

    // The Output window drives the log through its interface: the pages,
    // clearing both, opening and closing the tree, stepping on the page.
    void drivenByTheOutputWindow()
    {
        BuildLog log;
        // Going through QWidget first makes this a real run-time cast, as for a caller that holds
        // only a widget pointer. It gives null if BuildLog stops implementing the interface.
        OutputBuildLogView *view = dynamic_cast<OutputBuildLogView *>(static_cast<QWidget *>(&log));
        QVERIFY(view);
        BuildLogModel *model = log.model();
        BuildLogEntry *group = model->beginGroup(QStringLiteral("Build"), 0);
        model->addError(group, QStringLiteral("bad"), 0);
        model->addPlainOutput(1, QStringLiteral("a.c:4: error: x"), 0, location("/src/a.c", 4, 4));
        view->expandAll();
        QVERIFY(log.itemOf(group)->isExpanded());
        view->collapseAll();
        QVERIFY(!log.itemOf(group)->isExpanded());
        view->showView(1);
        QCOMPARE(log.currentWidget(), static_cast<QWidget *>(log.textView()));
        QSignalSpy located(&log, &BuildLog::locateBookmark);
        view->locateNext();
        QCOMPARE(located.size(), 1);
        QCOMPARE(located.first().first().value<Bookmark>().url(), QStringLiteral("/src/a.c"));
        QCOMPARE(log.textView()->highlightedLine(), log.textView()->line(0));
        view->clearLog();
        QVERIFY(model->topLevel().empty());
        QCOMPARE(pageTexts(log.textView()), QStringList());
        view->showView(0);
        QCOMPARE(log.currentWidget(), static_cast<QWidget *>(log.listViewWidget()));
    }

    // A double click on a located line of the page opens its location
    // through the log's signal.
    void doubleClickLocates()
    {
        BuildLog log;
        log.resize(500, 200);
        log.model()->addPlainOutput(1, QStringLiteral("a.c:4: error: x"), 0, location("/src/a.c", 4, 4));
        log.showView(1);
        log.show();
        // The click position is computed from the page's size and font, so the window has to be on
        // screen with its layout done.
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        QSignalSpy located(&log, &BuildLog::locateBookmark);
        DiagnosticTextLogWidget *page = log.textView();
        // A third of the way across and half a line below the top of the contents, which is the
        // middle of the first line.
        const QPoint onLine(page->width() / 3, page->contentsRect().top() + page->fontMetrics().height() / 2);
        // The test sends the click straight to the widget it is given, with no search for a child
        // under the pointer. The child at that point is therefore looked up here and the position
        // mapped into its own coordinates.
        QWidget *target = page->childAt(onLine) ? page->childAt(onLine) : page;
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(page, onLine));
        QCOMPARE(located.size(), 1);
        QCOMPARE(located.first().first().value<Bookmark>().line(), 4);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(TestBuildLogTextPage)
#include "tst_buildlogtextpage.moc"
