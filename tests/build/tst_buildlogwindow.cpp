/*
 * Drives the build log through its model and checks what reaches the list, the text page, the
 * clipboard, the context menu and the locate signal. A typical test adds groups, messages or
 * results to the model, lets pending events run, then sends mouse or key events or calls the log
 * directly. Tests that need positions on screen use a ShownLog, the rest a plain BuildLog. The
 * table-driven tests come in pairs: a method ending in _data declares columns and rows, and the
 * method without that ending fetches them by name for each row. Each test builds its own log and
 * writes the clipboard before reading it, so none relies on another having run.
 */
#include "tests/build/buildlogtest.h"
#include "tests/guitest.h"

#include "console/diagnostictextlogwidget.h"
#include "framework/documents/bookmarkdragobject.h"
#include "project/buildlogentry.h"
#include "project/buildlogsink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

using buildtest::location;

class TestBuildLogWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constructorSettings()
    {
        BuildLog log(nullptr, "build-log");
        QCOMPARE(log.objectName(), QStringLiteral("build-log"));
        BuildLogListView *view = log.listViewWidget();
        QCOMPARE(view->objectName(), QStringLiteral("build-log-list-view"));
        QCOMPARE(view->columnCount(), 2);
        QCOMPARE(view->headerItem()->text(0), QStringLiteral("Message"));
        QCOMPARE(view->headerItem()->text(1), QStringLiteral("Status"));
        QVERIFY(view->header()->isHidden());
        QCOMPARE(view->header()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(view->header()->sectionResizeMode(1), QHeaderView::Fixed);
        // The width of the status column is counted in average characters of the view's own font,
        // so the expected pixels are computed here and hold for whatever font the test machine
        // has.
        QCOMPARE(view->header()->sectionSize(1), 30 * view->fontMetrics().averageCharWidth());
        QVERIFY(!view->rootIsDecorated());
        QVERIFY(view->allColumnsShowFocus());
        QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // No column sorts the rows, which leaves their order to the model.
        QCOMPARE(view->sortColumn(), -1);
        QCOMPARE(view->decorations(), 0);
        QCOMPARE(view->animationTimer()->interval(), 500);
        QVERIFY(view->animationTimer()->isActive());
        QCOMPARE(log.currentWidget(), static_cast<QWidget *>(view));
        log.showView(1);
        QCOMPARE(log.currentWidget(), static_cast<QWidget *>(log.textView()));
        // 7 has no page of its own, so the list is shown again, yet viewIndex still reports the 7
        // that was asked for. Code that wants to know which page is visible must therefore ask
        // currentWidget and not viewIndex.
        log.showView(7);
        QCOMPARE(log.currentWidget(), static_cast<QWidget *>(view));
        QCOMPARE(log.viewIndex(), 7);
    }

    // A right click on a row (or below the last one) offers what the row
    // allows; the main log adds the build commands.
    void contextMenuEntries_data()
    {
        QTest::addColumn<bool>("mainLog");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("belowRows");
        QTest::addColumn<QStringList>("entries");
        // The order matters: Copy Line has to come first, because the cases below the rows drop it
        // with mid(1).
        const QStringList common{"&Copy Line", "Copy &All", "Clea&r", "&Expand All", "C&ollapse All"};
        const QStringList commands{"Show Command Lines", "Show Build Information", "Show Raw Error Output"};
        QTest::newRow("line 12") << false << "/src/main.c" << 12 << false
                                 << common + QStringList{"&Locate \"main.c\", line 12"};
        QTest::newRow("line 0") << false << "/src/main.c" << 0 << false << common + QStringList{"&Locate \"main.c\""};
        QTest::newRow("line -1") << false << "/src/main.c" << -1 << false
                                 << common + QStringList{"&Locate \"main.c\""};
        // In a Qt menu text a single ampersand marks the shortcut letter, so one that belongs to a
        // file name is doubled: a&b.c has to appear as a&&b.c. The leading one of &Locate stays
        // single.
        QTest::newRow("ampersand stays as typed") << false << "/src/a&b.c" << 3 << false
                                                  << common + QStringList{"&Locate \"a&&b.c\", line 3"};
        QTest::newRow("no location") << false << QString() << 5 << false << common;
        QTest::newRow("main log") << true << "/src/main.c" << 12 << false
                                  << common + QStringList{"&Locate \"main.c\", line 12"} + commands;
        // The log still holds a located result here, but the click hits no row, so there is
        // neither a line to copy nor a place to locate.
        QTest::newRow("below the rows") << false << "/src/main.c" << 12 << true << common.mid(1);
        QTest::newRow("main log below the rows") << true << "/src/main.c" << 12 << true << common.mid(1) + commands;
    }

    void contextMenuEntries()
    {
        QFETCH(bool, mainLog);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(bool, belowRows);
        QFETCH(QStringList, entries);
        buildtest::RecordingHost host;
        buildtest::MenuRecorder menus;
        buildtest::ShownLog shown;
        shown.log.setMainBuildLog(mainLog);
        BuildLogModel *model = shown.log.model();
        BuildLogEntry *group = model->beginGroup(QStringLiteral("Build"), 0);
        BuildLogEntry *result = model->addResult(group, location(file, line, 4), 0, -1, 0);
        // The result is a child of the group, so its row has a place to click only while the group
        // is open.
        model->setOpen(group, true);
        QCoreApplication::processEvents();
        // Five pixels above the lower edge is below the last row only as long as the window is
        // taller than the group and its one result.
        const QPoint at = belowRows ? QPoint(40, shown.viewport()->height() - 5) : shown.centreOf(result);
        QTest::mouseClick(shown.viewport(), Qt::RightButton, {}, at);
        // The count comes first because first() must not be called on an empty list, which is what
        // a click without a menu would leave.
        QCOMPARE(menus.menus.size(), 1);
        QCOMPARE(menus.menus.first(), entries);
        QVERIFY(menus.disabled.isEmpty());
    }

    void clearIsDisabledWhileBuilding()
    {
        buildtest::RecordingHost host;
        // Set before the click, because the menu comes up while the click is handled. Without a
        // build running Clear stays enabled, as contextMenuEntries checks.
        host.building = true;
        buildtest::MenuRecorder menus;
        buildtest::ShownLog shown;
        BuildLogEntry *entry = shown.log.model()->addMessage(QStringLiteral("hello"), 0);
        QCoreApplication::processEvents();
        QTest::mouseClick(shown.viewport(), Qt::RightButton, {}, shown.centreOf(entry));
        QCOMPARE(menus.disabled, QStringList{"Clea&r"});
    }

    // "&Locate" activates the entry: its location is emitted.
    void locateEntryOfTheMenu()
    {
        buildtest::RecordingHost host;
        buildtest::MenuRecorder menus;
        menus.choose = QStringLiteral("&Locate \"main.c\", line 12");
        buildtest::ShownLog shown;
        QSignalSpy located(&shown.log, &BuildLog::locateBookmark);
        // No group is given and none is open, so the result is a top-level row and can be clicked
        // without opening anything.
        BuildLogEntry *result = shown.log.model()->addResult(nullptr, location("/src/main.c", 12, 4), 0, -1, 0);
        QCoreApplication::processEvents();
        QTest::mouseClick(shown.viewport(), Qt::RightButton, {}, shown.centreOf(result));
        QCOMPARE(located.size(), 1);
        // The spy keeps signal arguments as QVariant values, so the bookmark has to be unpacked
        // before its url can be read.
        QCOMPARE(located.first().first().value<Bookmark>().url(), QStringLiteral("/src/main.c"));
    }

    // The menu's entry that is cleared while the menu is open locates
    // nothing.
    void locateAfterTheEntryWent()
    {
        buildtest::RecordingHost host;
        buildtest::ShownLog shown;
        QSignalSpy located(&shown.log, &BuildLog::locateBookmark);
        BuildLogEntry *result = shown.log.model()->addResult(nullptr, location("/src/main.c", 12, 4), 0, -1, 0);
        QCoreApplication::processEvents();
        // The menu is built directly and not by a click, which lets the test clear the log between
        // building the menu and triggering its entry. The smart pointer deletes the menu before
        // the log goes, as it was declared later.
        std::unique_ptr<QMenu> menu(shown.log.contextMenu(shown.row(result)));
        shown.log.clear();
        QAction *locate = buildtest::entryNamed(menu.get(), QStringLiteral("&Locate \"main.c\", line 12"));
        // The action must still be there after the clearing. Without this check a missing entry
        // would crash the test at trigger instead of failing it.
        QVERIFY(locate);
        locate->trigger();
        QCOMPARE(located.size(), 0);
    }

    // A selected located row drags its location as a bookmark; a plain
    // message (kind 0) or no selection drags nothing.
    void dragObjectOfTheSelection_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("drags");
        QTest::newRow("error") << 4 << true << true;
        QTest::newRow("remark") << 1 << true << true;
        // This row has the same file and line as the others, so its kind alone keeps it from being
        // dragged.
        QTest::newRow("message") << 0 << true << false;
        QTest::newRow("nothing selected") << 4 << false << false;
    }

    void dragObjectOfTheSelection()
    {
        QFETCH(int, kind);
        QFETCH(bool, select);
        QFETCH(bool, drags);
        BuildLog log;
        BuildLogEntry *result = log.model()->addResult(nullptr, location("/src/drag.c", 8, kind), 0, -1, 0);
        log.model()->setSelectedEntry(select ? result : nullptr);
        // The caller owns the returned data, and null means that there is nothing to drag.
        std::unique_ptr<QMimeData> data(log.listViewWidget()->dragObject());
        QCOMPARE(bool(data), drags);
        if (data) {
            Bookmark dropped;
            // The bookmark is read back from the mime data in the way a drop target would do it,
            // so both directions of the encoding are covered.
            QVERIFY(BookmarkDragObject::decode(data.get(), dropped));
            QCOMPARE(dropped.url(), QStringLiteral("/src/drag.c"));
            QCOMPARE(dropped.line(), 8);
        }
    }

    // showFirst selects the first row and puts the text page at its start.
    void showFirstSelectsTheFirstRow()
    {
        BuildLog log;
        BuildLogModel *model = log.model();
        BuildLogEntry *first = model->addMessage(QStringLiteral("first"), 0);
        model->addMessage(QStringLiteral("second"), 0);
        // The selection is removed first so that the check below can only pass if showFirst set
        // it.
        model->setSelectedEntry(nullptr);
        log.showFirst();
        QCOMPARE(model->selectedEntry(), first);
        // The model's selection and the current row of the widget are separate states that have to
        // agree. The cast gives QCOMPARE two operands of one type.
        QCOMPARE(log.listViewWidget()->currentItem(), static_cast<QTreeWidgetItem *>(log.itemOf(first)));
        QCOMPARE(log.textView()->topLine(), 0);
    }

    // New top-level rows are scrolled to while the view is at its end, never
    // after the user scrolled up.
    void followsTheEndOnlyThere()
    {
        buildtest::ShownLog shown;
        BuildLogModel *model = shown.log.model();
        for (int i = 0; i < 40; ++i)
            model->addMessage(QStringLiteral("message %1").arg(i), 0);
        QCoreApplication::processEvents();
        QScrollBar *bar = shown.log.listViewWidget()->verticalScrollBar();
        // Forty rows have to overflow the viewport. If they did not, value and maximum would both
        // be 0 and the comparisons below would hold without any scrolling.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(0);
        model->addMessage(QStringLiteral("later"), 0);
        // Events run before the check so that a scroll done late would still be noticed.
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 0);
        // Going back to the end by hand is enough to make the view follow new rows again.
        bar->setValue(bar->maximum());
        model->addMessage(QStringLiteral("latest"), 0);
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), bar->maximum());
    }

    // copyAll writes the tree with two blanks per level; copy the selected
    // row's message.
    void copyReachesTheClipboard()
    {
        BuildLog log;
        BuildLogModel *model = log.model();
        // A group stays open until endGroup, and entries added without naming a group go into the
        // innermost open one. So b and c land in A and d lands in c, which gives indents of 0, 2,
        // 2 and 4 blanks.
        BuildLogEntry *a = model->beginGroup(QStringLiteral("A"), 0);
        model->addMessage(QStringLiteral("b"));
        BuildLogEntry *c = model->beginGroup(QStringLiteral("c"), 0);
        model->addMessage(QStringLiteral("d"));
        model->endGroup();
        model->endGroup();
        log.copyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A\n  b\n  c\n    d"));
        // c has a child, but copying it takes its own text only and leaves d out.
        model->setSelectedEntry(c);
        log.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("c"));
        model->setSelectedEntry(nullptr);
        // A known text is put there first: copying with nothing selected must leave the clipboard
        // as it was, not empty it.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        log.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        Q_UNUSED(a);
    }

    // Copy Line on a project's card takes what the card reads: its title,
    // then its target, status and first counter.
    void copiedCardReadsAsShown()
    {
        BuildLog log;
        BuildLogModel *model = log.model();
        BuildLogEntry *card = model->beginGroup(QStringLiteral("Building 'P'"), 0);
        model->setTargetText(card, QStringLiteral("out/p.elf"));
        BuildLogEntry *step = model->beginGroup(card, QStringLiteral("Linking 'p.elf'"), 0);
        // The error is added to the step and not to the card, yet the card's text counts it. With
        // exactly one the word stays singular, as in 1 Error.
        model->addMessage(0, step, QStringLiteral("undefined reference to `f'"), BuildLogFlag::Error);
        model->failItem(step);
        // The inner group is ended before the one around it.
        model->endGroup(step);
        model->endGroup(card);
        model->setSelectedEntry(card);
        log.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Building 'P'\nout/p.elf \u00B7 Failed \u00B7 1 Error"));
    }

    // A left click within 29 pixels of the left edge opens or closes a
    // top-level group; further right, or on a group without children, it
    // does not.
    void leftClickNearTheEdgeToggles_data()
    {
        // Measured from the left edge of the log, not of the viewport. 29 still toggles and 31 no
        // longer does.
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("withChild");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("at 10") << 10 << true << true;
        QTest::newRow("at 29") << 29 << true << true;
        QTest::newRow("at 31") << 31 << true << false;
        QTest::newRow("no children") << 10 << false << false;
    }

    void leftClickNearTheEdgeToggles()
    {
        QFETCH(int, x);
        QFETCH(bool, withChild);
        QFETCH(bool, toggles);
        buildtest::ShownLog shown;
        BuildLogModel *model = shown.log.model();
        BuildLogEntry *group = model->beginGroup(QStringLiteral("Build"), 0);
        if (withChild)
            model->addMessage(QStringLiteral("step"));
        model->endGroup();
        QCoreApplication::processEvents();
        const QPoint inLog(x, shown.log.listViewWidget()->visualItemRect(shown.row(group)).center().y());
        // The click is delivered to the viewport, so the point is translated into its coordinates
        // first.
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.viewport()->mapFrom(&shown.log, inLog));
        // The group starts closed, so one toggle leaves it open and the column doubles as the
        // expected state. The row and the model's entry are both checked because each keeps its
        // own.
        QCOMPARE(shown.row(group)->isExpanded(), toggles);
        QCOMPARE(group->isOpen(), toggles);
    }

    // A double click or Return on a located row emits its location; a row
    // without a file emits nothing.
    void doubleClickAndReturnActivate()
    {
        buildtest::ShownLog shown;
        QSignalSpy located(&shown.log, &BuildLog::locateBookmark);
        BuildLogModel *model = shown.log.model();
        BuildLogEntry *plain = model->addMessage(QStringLiteral("no file"), 0);
        BuildLogEntry *result = model->addResult(nullptr, location("/src/x.c", 4, 3), 0, -1, 0);
        QCoreApplication::processEvents();
        QTest::mouseDClick(shown.viewport(), Qt::LeftButton, {}, shown.centreOf(plain));
        // The spy is never emptied, so the counts add up: 0 after the plain row, 1 after the
        // double click, 2 after Return.
        QCOMPARE(located.size(), 0);
        QTest::mouseDClick(shown.viewport(), Qt::LeftButton, {}, shown.centreOf(result));
        QCOMPARE(located.size(), 1);
        shown.log.listViewWidget()->setFocus();
        // Return acts on the selected entry, so the selection is set explicitly and does not
        // depend on what the double click left behind.
        model->setSelectedEntry(result);
        QTest::keyClick(shown.log.listViewWidget(), Qt::Key_Return);
        QCOMPARE(located.size(), 2);
        // Activating a row also makes it the model's current navigation position.
        QCOMPARE(model->currentNavigationIndex(), result->navigationIndex());
    }

    // The running frame moves on each tick only while the view is shown and
    // the row runs.
    void animationOnlyWhileShown()
    {
        BuildLog log;
        BuildLogModel *model = log.model();
        BuildLogEntry *running = model->beginGroup(QStringLiteral("Building"), BuildLogFlag::Timed);
        BuildLogEntry *done = model->beginGroup(nullptr, QStringLiteral("Built"), BuildLogFlag::Timed, -1);
        model->endGroup(done);
        // The ticks are made by calling the slot directly, so the test need not wait for the
        // timer's 500 ms. The log has not been shown yet, and the frame has to stay at 0.
        log.listViewWidget()->updateAnimation();
        QCOMPARE(running->runningFrame(), 0);
        log.resize(400, 300);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        log.listViewWidget()->updateAnimation();
        log.listViewWidget()->updateAnimation();
        QCOMPARE(running->runningFrame(), 2);
        QCOMPARE(done->runningFrame(), 0);
        // Copies of a pixmap share their cache key, so equal keys show that the row uses this very
        // image at frame 2, without comparing pixels.
        QCOMPARE(log.itemOf(running)->cardIcon().cacheKey(), clipboardTwoLinesPixmap()->cacheKey());
        // The window stays on screen, but the text page now covers the list, and that alone has to
        // stop the frames.
        log.showView(1);
        log.listViewWidget()->updateAnimation();
        QCOMPARE(running->runningFrame(), 2);
    }

    // Entries the model deletes take their rows along (pruning, moved
    // remarks, clearing), and the rows follow the model's order.
    void rowsFollowTheModel()
    {
        BuildLog log;
        BuildLogModel *model = log.model();
        BuildLogEntry *first = model->beginGroup(QStringLiteral("Build"), 0);
        model->addMessage(QStringLiteral("empty group kept"));
        model->endGroup();
        model->addMessage(QStringLiteral("gone"), 0);
        model->addResult(nullptr, location("/a.c", 1, 4), 0, -1, 0);
        int errors = 0, warnings = 0, notes = 0;
        QCOMPARE(model->collectTotals(errors, warnings, notes), 3);
        // The number of rows is held against the model's own list and not against a fixed number.
        // The cast only brings the two counts to one type.
        QCOMPARE(log.listViewWidget()->topLevelItemCount(), int(model->topLevel().size()));
        QCOMPARE(log.listViewWidget()->topLevelItem(0)->text(0), QStringLiteral("Build"));
        QVERIFY(log.itemOf(first));
        log.clear();
        QCOMPARE(log.listViewWidget()->topLevelItemCount(), 0);
        // The test uses the pointer here just as a key for the lookup and does not read through
        // it, since clearing has removed the entry.
        QVERIFY(!log.itemOf(first));
    }

    // The text page shows the output lines as written, escapes left out.
    void textPageShowsOutput()
    {
        BuildLog log;
        // The first argument becomes the prefix "2> ". Both escape sequences, ESC[1m and ESC[0m,
        // vanish whole, which leaves "2> bold done".
        log.model()->addPlainOutput(2, QStringLiteral("\x1b[1mbold\x1b[0m done"));
        QCOMPARE(textlogline::plainText(log.textView()->line(0)), QStringLiteral("2> bold done"));
        // The echo ends the line: the page's last line is the empty one.
        QCOMPARE(textlogline::plainText(log.textView()->line(1)), QString());
        // Null tells a line that does not exist from the empty one before it.
        QVERIFY(!log.textView()->line(2));
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it is included after
// the class, where the full definition is known.
TESSARY_GUI_TEST_MAIN(TestBuildLogWindow)
#include "tst_buildlogwindow.moc"
