// The Breakpoints window over scripted debuggers that record every call:
// the state machine of a row, placements in two debuggers, the order of the
// placement passes, line edits, groups, hits, exceptions and the context
// menus; and source, address and function breakpoints placed by the
// ELF/DWARF debugger at the addresses the tool chain's debugger gives.

#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "tests/debugwindows/breakpointtestrig.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QDomDocument>
#include <QInputDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace breakpointtest;

namespace {

// Only the file name reaches the scripted debuggers' log, so this path shows up there as
// "main.c:12". It lies outside the directory that sessionRoundTrip saves against, so that test
// expects it to be written as an absolute path.
const Path mainFile(QStringLiteral("/src/main.c"));

// The row comes from newBreakpointRow, so it lands in the active group, and a test that wants it
// elsewhere sets the active group first. With a debugger in the session the row is also placed
// before this returns, so the log already holds an entry then.
BreakpointListItem *addRow(BreakpointWindow &window, const Path &file, int line)
{
    BreakpointListItem *row = window.newBreakpointRow();
    row->record().file = file;
    row->record().line = line;
    // The state is set last because enabling places the breakpoint from what the record holds at
    // that moment. With file and line still unset there would be nothing to place.
    row->setState(BreakpointEnabled);
    return row;
}

// Builds the row directly under its group instead of through newBreakpointRow, so the active group
// plays no part and no debugger is called. The row keeps its initial state, which stateMachine
// expects to be 1.
BreakpointListItem *addExceptionRow(BreakpointWindow &window, const QString &name)
{
    BreakpointGroupItem *group = window.createGroup(QStringLiteral("C++ Exceptions"));
    group->setExceptionGroup(true);
    auto *row = new BreakpointListItem(group, false);
    row->record().expression = name;
    // The record was written behind the row's back, so its shown text has to be refreshed by hand.
    row->updateText();
    return row;
}

// Column 0 of each row in the order of allRows(), which goes group by group and not by the time a
// row was added. Comparing the whole list therefore checks the grouping and the number of rows
// too.
QStringList rowTexts(const BreakpointWindow &window)
{
    QStringList texts;
    for (const BreakpointListItem *row : window.allRows())
        texts << row->text(0);
    return texts;
}

// The entries of the menu a right click on the row opens (null: empty
// space), read while it is open: commands by their names, the window's
// own entries by their texts, disabled ones marked "(off)".
QStringList menuEntries(BreakpointWindow &window, QTreeWidgetItem *row)
{
    // The list must be laid out on screen before visualItemRect gives a usable rectangle and
    // before the window can take a click. The height also leaves room below the few rows the tests
    // add, for the click on empty space.
    window.resize(300, 300);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {QStringLiteral("(window not exposed)")};
    StudioListView *list = window.list();
    // With no row the point is 5 pixels above the bottom of the viewport, which has to lie below
    // the last row.
    const QPoint inList = row ? list->visualItemRect(row).center() : QPoint(10, list->viewport()->height() - 5);
    // The click below is sent to the top-level window, so the point has to be in that window's
    // coordinates and not the viewport's.
    const QPoint at = list->viewport()->mapTo(&window, inList);
    QStringList entries;
    bool read = false;
    // The timer is started before the click because the click may not return until the menu is
    // closed. The lambda then runs inside the menu's own event loop, and the delay gives the menu
    // time to open.
    QTimer::singleShot(50, &window, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Set before the check for a menu, so that the wait below ends even if no menu came up.
        // The result is then an empty list.
        read = true;
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator()) {
                entries << QStringLiteral("-");
                continue;
            }
            QString entry = action->objectName().isEmpty() ? action->text() : action->objectName();
            if (!action->isEnabled())
                entry += QStringLiteral(" (off)");
            entries << entry;
        }
        // Closing the menu lets a click that is still waiting on it return, and leaves no popup
        // open for the next test.
        menu->close();
    });
    // Qt makes the context menu event out of mouse events that arrive at the window. A click sent
    // straight to the viewport widget would deliver the press and release but no context menu
    // event.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    if (!QTest::qWaitFor([&] { return read; }, 2000))
        return {QStringLiteral("(no menu)")};
    return entries;
}

} // namespace

// Each test builds its own rig, with its own window and host, so rows and logs do not carry over
// from one to the next. The message box answer queue is static and does carry over, which is why
// it is emptied separately.
class TestBreakpointWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, also after a failed one, so
    // answers left unused by a failure cannot answer a message box in a later test.
    void cleanup() { MessageBoxAnswerQueue::clear(); }

    // One row and one request, while debugging or not, for a breakpoint or
    // an exception: the calls made, the state stored, whether the row stays
    // in the list, and the exception group's saved set.
    void stateMachine_data()
    {
        QTest::addColumn<bool>("debugging");
        QTest::addColumn<bool>("exception");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QStringList>("set");

        const QStringList none;
        // The name "throw" is there twice on purpose: switching it off must remove both copies and
        // leave only "catch", and switching it on must not add a third.
        const QStringList saved{"catch", "throw", "throw"};
        // While idle the requested state is stored as it is, for breakpoints and exceptions alike,
        // and no debugger is called. Only 0 takes the row out of the list, and the saved set stays
        // untouched.
        for (int requested = 0; requested <= 3; ++requested) {
            const QByteArray n = QByteArray::number(requested);
            QTest::newRow(QByteArray("idle breakpoint " + n).constData()) << false << false << requested << none << requested
                                                  << (requested != 0) << saved;
            QTest::newRow(QByteArray("idle exception " + n).constData()) << false << true << requested << none << requested
                                                 << (requested != 0) << saved;
        }
        QTest::newRow("debugging breakpoint 0") << true << false << 0 << QStringList{"A delete main.c:12"} << 0
                                                << false << saved;
        // The row was placed when it was added, so enabling it again must not ask the debugger a
        // second time.
        QTest::newRow("debugging breakpoint 1 placed already") << true << false << 1 << none << 1 << true << saved;
        QTest::newRow("debugging breakpoint 2") << true << false << 2 << QStringList{"A delete main.c:12"} << 2
                                                << true << saved;
        // Asking for 3 ends in 1 here: the debugger still holds the breakpoint, and that placement
        // decides the state. While idle the same request stores 3.
        QTest::newRow("debugging breakpoint 3 placed already") << true << false << 3 << none << 1 << true << saved;
        QTest::newRow("debugging exception 0 changes nothing") << true << true << 0 << none << 1 << true << saved;
        // An exception has no placement to compare with, so the debugger is told "on" even though
        // the row was at 1 before.
        QTest::newRow("debugging exception 1") << true << true << 1 << QStringList{"A exception throw on"} << 1
                                               << true << saved;
        QTest::newRow("debugging exception 2 leaves every copy of the set")
            << true << true << 2 << QStringList{"A exception throw off"} << 2 << true << QStringList{"catch"};
        // Unlike a breakpoint row, an exception row keeps the 3 it was given, although the
        // debugger is told to switch the exception on.
        QTest::newRow("debugging exception 3") << true << true << 3 << QStringList{"A exception throw on"} << 3
                                               << true << saved;
    }
    void stateMachine()
    {
        QFETCH(bool, debugging);
        QFETCH(bool, exception);
        QFETCH(int, requested);
        WindowRig rig;
        if (debugging)
            rig.debugWithA();
        BreakpointWindow &window = *rig.window;
        // The set is filled before the row exists, so any change seen at the end comes from the
        // one request under test.
        window.exceptionSets().insert(QStringLiteral("C++ Exceptions"), {"catch", "throw", "throw"});
        BreakpointListItem *row = exception ? addExceptionRow(window, QStringLiteral("throw"))
                                            : addRow(window, mainFile, 12);
        // Checks that adding the row has really placed it, since the "placed already" rows depend
        // on that. The log is then cleared, so "calls" holds only what the request itself causes.
        if (debugging && !exception)
            QCOMPARE(rig.log, QStringList{"A source main.c:12 in prog.elf"});
        rig.log.clear();

        row->setState(BreakpointState(requested));
        QTEST(rig.log, "calls");
        QTEST(int(row->state()), "state");
        QTEST(window.allRows().contains(row), "inList");
        // A row is always in exactly one of the two lists. A deleted row is kept in
        // deletedBreakpoints, which is why its state can still be read above.
        QCOMPARE(window.deletedBreakpoints().contains(row), !window.allRows().contains(row));
        QTEST(window.exceptionSets().value(QStringLiteral("C++ Exceptions")), "set");
    }

    // Deleting the only row of "Breakpoints" hides the group; a new row
    // shows it again.
    void defaultGroupHidesWhenEmpty()
    {
        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        // The pointer is used through the whole test: the empty group is only hidden and never
        // replaced, so the row added later must turn up in the same group item.
        BreakpointGroupItem *group = window.defaultGroup();
        QVERIFY(group->isHidden());
        BreakpointListItem *row = addRow(window, mainFile, 3);
        QVERIFY(!group->isHidden());
        // Bold marks the active group, and the default group is active from the start.
        QVERIFY(group->bold());
        row->setState(BreakpointDeleted);
        QVERIFY(group->isHidden());
        addRow(window, mainFile, 4);
        QVERIFY(!group->isHidden());
    }

    // What a debugger answers when asked to place a breakpoint: the row's
    // state, message and tool tip.
    void placementOutcomes_data()
    {
        // The outcome is a script word for the scripted debugger, filed under "main.c:12"; the
        // empty word means that the breakpoint is set normally.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tip");
        // With an empty message the tool tip is the debugger's own description of the breakpoint.
        // In the other cases the message is the tip.
        QTest::newRow("set") << "" << 1 << "" << "A holds main.c:12";
        // A null answer brings no reason with it, so the earlier message must stay and must not be
        // blanked.
        QTest::newRow("null keeps the message") << "null" << 3 << "earlier" << "earlier";
        QTest::newRow("refused") << "failure" << 3 << "refused" << "refused";
        QTest::newRow("other error") << "error" << 3 << "link lost" << "link lost";
        // The debugger did return a breakpoint, so the row counts as enabled, and the reason why
        // it is not set is still shown as message and tip.
        QTest::newRow("made but not set") << "unset" << 1 << "no code" << "no code";
    }
    void placementOutcomes()
    {
        QFETCH(QString, outcome);
        WindowRig rig;
        rig.debugWithA();
        rig.a->outcomes.insert(QStringLiteral("main.c:12"), outcome);
        // addRow would not do here: the earlier message must be in the record before the state is
        // set, because setting it triggers the placement that may replace the message.
        BreakpointListItem *row = rig.window->newBreakpointRow();
        row->record().file = mainFile;
        row->record().line = 12;
        row->record().message = QStringLiteral("earlier");
        row->setState(BreakpointEnabled);
        QTEST(int(row->state()), "state");
        QTEST(row->record().message, "message");
        QTEST(row->statusText(), "tip");
        QString tip;
        // The editor's tip is looked up by file and line and not through the row, and it must give
        // the same text as the row's status.
        QVERIFY(rig.window->breakpointTip(mainFile, 12, &tip));
        QTEST(tip, "tip");
    }

    // Neither a file the debug information knows nor an expression: never placed.
    void nothingToPlace()
    {
        WindowRig rig;
        rig.debugWithA();
        BreakpointListItem *row = addRow(*rig.window, Path(), -1);
        QCOMPARE(row->text(0), QStringLiteral("disassembly"));
        // The row was asked to be enabled and ends at 3, because there is nothing a debugger could
        // be asked to place.
        QCOMPARE(int(row->state()), 3);
        QVERIFY(rig.log.isEmpty());
    }

    // Placed in both debuggers; the state follows the current one.
    void twoDebuggers()
    {
        WindowRig rig;
        rig.debugWith(rig.a.get(), {rig.a.get(), rig.b.get()});
        // A answers null and so holds nothing, while B places normally. As A is the current
        // debugger the row shows 3, although B has the breakpoint.
        rig.a->outcomes.insert(QStringLiteral("main.c:12"), QStringLiteral("null"));
        BreakpointListItem *row = addRow(*rig.window, mainFile, 12);
        QCOMPARE(rig.log, (QStringList{"A source main.c:12 in prog.elf", "B source main.c:12 in prog.elf"}));
        QCOMPARE(int(row->state()), 3);
        rig.log.clear();
        // Only the current debugger and the session order change here. A is still scripted to
        // answer null, so the 1 expected below can only come from B's placement.
        rig.host.currentDebugger = rig.b.get();
        rig.host.session = {rig.b.get(), rig.a.get()};
        rig.window->applyBreakpoints();
        // B holds it already; only A is asked again.
        QCOMPARE(rig.log, QStringList{"A source main.c:12 in prog.elf"});
        QCOMPARE(int(row->state()), 1);
        row->setState(BreakpointDisabled);
        // Only B has something to remove, since A never returned a breakpoint.
        QCOMPARE(rig.log.last(), QStringLiteral("B delete main.c:12"));
    }

    // Hardware rows naming a unit first, then any hardware, then software;
    // then what a deleted row still holds is removed.
    void applyPassOrder()
    {
        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        // The rows are added in the reverse of the expected placement order, so a pass that simply
        // followed the list would fail the test.
        BreakpointListItem *software = addRow(window, mainFile, 1);
        BreakpointListItem *anyUnit = addRow(window, mainFile, 2);
        anyUnit->record().useHardware = true;
        BreakpointListItem *unit = addRow(window, mainFile, 3);
        unit->record().useHardware = true;
        unit->record().hardware = QStringLiteral("U1");
        BreakpointListItem *gone = addRow(window, mainFile, 4);
        // The session starts after the rows were added, so none of them is placed yet. The next
        // line then places only the row that is to be deleted.
        rig.debugWithA();
        gone->setState(BreakpointEnabled);
        // Deleted while the session seems idle (a build): no call then.
        rig.host.state = 1;
        window.changeState(gone, BreakpointDeleted);
        rig.host.state = 3;
        rig.log.clear();

        // Counts the three live rows. The deletion that this pass also carries out is not part of
        // the number.
        QCOMPARE(window.applyBreakpoints(), 3);
        QCOMPARE(rig.log, (QStringList{"A source main.c:3 hw U1 in prog.elf", "A source main.c:2 hw in prog.elf",
                                       "A source main.c:1 in prog.elf", "A delete main.c:4"}));
        QCOMPARE(rig.host.calls.last(), QStringLiteral("updateEditor 1"));
        QVERIFY(software->state() == BreakpointEnabled);
        rig.log.clear();
        // A second pass finds everything placed and the late deletion done, so it must not call
        // the debugger at all.
        window.applyBreakpoints();
        QVERIFY(rig.log.isEmpty());
    }

    // Two enabled exceptions and one disabled breakpoint give 0: exceptions are not counted, and
    // neither is a breakpoint that is switched off.
    void applyCountsBreakpointsOnly()
    {
        WindowRig rig;
        rig.debugWithA();
        rig.a->exceptionNames = {QStringLiteral("throw"), QStringLiteral("catch")};
        rig.a->exceptionsOnByDefault = {QStringLiteral("throw"), QStringLiteral("catch")};
        rig.window->loadExceptions();
        addRow(*rig.window, mainFile, 5)->setState(BreakpointDisabled);
        QCOMPARE(rig.window->applyBreakpoints(), 0);
        // The exceptions were loaded before the breakpoint was added and still come last, because
        // the default group stands before the exception group.
        QCOMPARE(rowTexts(*rig.window), (QStringList{"main.c, line 5", "throw", "catch"}));
    }

    // The saved set of an exception group decides over the defaults.
    void loadExceptions_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QList<int>>("states");
        // Only "throw" is on by default, so the states are 1 for "throw" and 2 for "catch". With
        // {"catch"} saved they swap: "throw" is off in spite of its default and "catch" is on.
        QTest::newRow("defaults") << QStringList{} << QList<int>{1, 2};
        QTest::newRow("saved set") << QStringList{"catch"} << QList<int>{2, 1};
    }
    void loadExceptions()
    {
        QFETCH(QStringList, saved);
        WindowRig rig;
        rig.debugWithA();
        rig.a->exceptionNames = {QStringLiteral("throw"), QStringLiteral("catch")};
        rig.a->exceptionsOnByDefault = {QStringLiteral("throw")};
        // An empty list here means that no set is stored for the group at all. A set that was
        // stored and is empty is a different case, which this test does not cover.
        if (!saved.isEmpty())
            rig.window->exceptionSets().insert(QStringLiteral("C++ Exceptions"), saved);
        rig.window->loadExceptions();
        // Loading twice must leave two rows and not four, and must not change their states.
        rig.window->loadExceptions();
        QList<int> states;
        for (const BreakpointListItem *row : rig.window->allRows())
            states << row->state();
        QTEST(states, "states");
        BreakpointGroupItem *group = rig.window->findGroup(QStringLiteral("C++ Exceptions"));
        QVERIFY(group && group->isExceptionGroup());
    }

    // Toggling a line whose code holds an address breakpoint deletes it.
    void toggleDeletesAddressBreakpoint()
    {
        WindowRig rig;
        rig.debugWithA();
        rig.a->addresses.insert(QStringLiteral("0x8000"), 0x8000);
        rig.a->lineAddresses.insert(QStringLiteral("main.c:20"), 0x8000);
        rig.window->setBreakpoint(SymbolicDebuggerAddress(0x8000), BreakpointEnabled);
        QCOMPARE(rowTexts(*rig.window), QStringList{"0x8000"});
        QCOMPARE(rig.window->allRows().first()->record().trigger, QStringLiteral("Execute"));
        // Starts as true so that the check below proves that breakpointState writes the value and
        // does not merely leave it alone.
        bool trace = true;
        QCOMPARE(int(rig.window->breakpointState(mainFile, 20, &trace)), 1);
        QVERIFY(!trace);
        rig.window->toggleBreakpoint(mainFile, 20);
        QVERIFY(rowTexts(*rig.window).isEmpty());
        QCOMPARE(rig.log.last(), QStringLiteral("A delete 0x8000"));
        // The address row is gone, so nothing sits at the line any more and the same call now adds
        // an ordinary source row.
        rig.window->toggleBreakpoint(mainFile, 20);
        QCOMPARE(rowTexts(*rig.window), QStringList{"main.c, line 20"});
    }

    void lineEdits()
    {
        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        for (int line : {9, 10, 11, 12, 15})
            addRow(window, mainFile, line);
        addRow(window, Path(QStringLiteral("/src/other.c")), 10);
        QSignalSpy announced(&window, &BreakpointWindow::sourceBreakpointStateChanged);
        window.editorLinesChanged(mainFile, 10, -3);
        QCOMPARE(rowTexts(window), (QStringList{"main.c, line 9", "main.c, line 12", "other.c, line 10"}));
        // Only the three deleted rows are announced, with the lines they had. The row that moved
        // from 15 to 12 is not.
        QCOMPARE(announced.size(), 3);
        QCOMPARE(announced.at(0).at(1).toInt(), 10);
        QCOMPARE(announced.at(2).at(1).toInt(), 12);
        announced.clear();
        window.editorLinesChanged(mainFile, 10, 2);
        QCOMPARE(rowTexts(window), (QStringList{"main.c, line 9", "main.c, line 14", "other.c, line 10"}));
        QVERIFY(announced.isEmpty());
        // A row on the very line where the insertion starts moves too: 9 becomes 10, and 14
        // becomes 15.
        window.editorLinesChanged(mainFile, 9, 1);
        QCOMPARE(rowTexts(window), (QStringList{"main.c, line 10", "main.c, line 15", "other.c, line 10"}));
    }

    // Announced with the row's file and line before each change, also for
    // expression rows.
    void announcesBeforeChange()
    {
        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        window.setBreakpoint(Path(), -1, QStringLiteral("counter"));
        BreakpointListItem *row = window.allRows().first();
        // Starts at a value no row state has, so the check at the end also fails if the signal was
        // never sent.
        int stateSeen = -1;
        connect(&window, &BreakpointWindow::sourceBreakpointStateChanged, this,
                [&](const Path &file, int line) {
                    QVERIFY(file.isEmpty());
                    QCOMPARE(line, -1);
                    // Reads the row while the signal is being sent. Seeing 1 here and 2 after the
                    // call shows that the announcement comes before the change.
                    stateSeen = row->state();
                });
        // toggleBreakpointEnable works on the selected row, so the row has to be selected first.
        window.showRow(row);
        window.toggleBreakpointEnable();
        QCOMPARE(stateSeen, 1);
        QCOMPARE(int(row->state()), 2);
    }

    void groups()
    {
        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        // One answer is taken for each dialog, in this order. The second "Set" repeats an existing
        // name and must not make another group.
        QStringList answers{QStringLiteral("Set"), QStringLiteral("Set"), QString()};
        // The runner stands in for showing the dialogs, so the test fills them in without an event
        // loop and without waiting for a user.
        window.setDialogRunner([&](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            if (!input)
                return int(QDialog::Rejected);
            // On failure QCOMPARE leaves its function with a plain return, which does not compile
            // in a lambda that returns an int. The inner lambda returns nothing and so can hold
            // the checks.
            [&] {
                QCOMPARE(input->windowTitle(), QStringLiteral("New Breakpoint Group"));
                QCOMPARE(input->labelText(), QStringLiteral("Group name:"));
            }();
            input->setTextValue(answers.takeFirst());
            return int(QDialog::Accepted);
        });
        window.newBreakpointGroup();
        window.newBreakpointGroup();
        // The default group and "Set" make two.
        QCOMPARE(window.groups().size(), 2);
        BreakpointGroupItem *set = window.findGroup(QStringLiteral("Set"));
        QCOMPARE(window.activeGroup(), set);
        QVERIFY(set->bold());
        QVERIFY(!window.defaultGroup()->bold());
        // An empty name is taken as it is.
        window.newBreakpointGroup();
        QVERIFY(window.findGroup(QString()));
        // Made active again explicitly, because a newly made group takes over as the active one.
        window.setActiveGroup(set);
        addRow(window, mainFile, 7);
        QCOMPARE(window.allRows().first()->groupName(), QStringLiteral("Set"));

        // Deleting the active group: the default group takes the next breakpoint.
        window.showRow(set);
        // The answer has to be queued before the call, since the message box asks during it. Here
        // 3 confirms the deletion, and 4 further down is the No.
        MessageBoxAnswerQueue::push({3});
        window.deleteBreakpointGroup();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Confirm delete"});
        QVERIFY(!window.findGroup(QStringLiteral("Set")));
        // The row inside the group is deleted with it and joins the deleted rows like one that was
        // deleted singly.
        QCOMPARE(window.deletedBreakpoints().size(), 1);
        window.setBreakpoint(mainFile, 8, BreakpointEnabled);
        QCOMPARE(window.allRows().first()->groupName(), QStringLiteral("Breakpoints"));

        // No keeps the group.
        window.showRow(window.defaultGroup());
        MessageBoxAnswerQueue::push({4});
        window.deleteBreakpointGroup();
        QVERIFY(window.findGroup(QStringLiteral("Breakpoints")));
    }

    void hitBreakpoint()
    {
        WindowRig rig;
        rig.debugWithA();
        BreakpointListItem *first = addRow(*rig.window, mainFile, 3);
        BreakpointListItem *stopping = addRow(*rig.window, mainFile, 4);
        stopping->record().stopAll = true;
        // The debugger reports its own breakpoint object and not a row, so the window has to find
        // the row that holds this placement.
        rig.a->hits = {rig.a->breakpointNamed(QStringLiteral("main.c:4"))};
        rig.window->markHitBreakpoint();
        QVERIFY(stopping->record().hit);
        QVERIFY(stopping->bold());
        QVERIFY(stopping->isSelected());
        QVERIFY(!first->record().hit);
        QCOMPARE(rig.host.calls.last(), QStringLiteral("stopAll 1"));
        // An exception stop marks the exception's row.
        rig.a->hits.clear();
        rig.a->exceptionNames = {QStringLiteral("throw")};
        rig.window->loadExceptions();
        rig.a->hitName = QStringLiteral("throw");
        rig.a->hitGroup = QStringLiteral("C++ Exceptions");
        rig.window->markHitBreakpoint();
        // A new stop takes the mark off the row of the stop before it.
        QVERIFY(!stopping->record().hit);
        QVERIFY(rig.window->allRows().last()->record().hit);
        // The session ends: marks and placements go, without calls.
        rig.log.clear();
        rig.window->resetBreakpoints(false);
        QVERIFY(!rig.window->allRows().last()->record().hit);
        // The row forgets its placement although the debugger was not asked to remove it, so the
        // row can be placed afresh in the next session.
        QVERIFY(first->placements().isEmpty());
        QVERIFY(rig.log.isEmpty());
    }

    void resetFreesAddressRowsOnlyWithTheFlag()
    {
        WindowRig rig;
        rig.window->setBreakpoint(SymbolicDebuggerAddress(0x100), BreakpointEnabled);
        addRow(*rig.window, mainFile, 2);
        rig.window->resetBreakpoints(false);
        QCOMPARE(rowTexts(*rig.window), (QStringList{"0x100", "main.c, line 2"}));
        rig.window->disableAddressBreakpoints();
        // The address row is only switched off and stays in the list, so the call below shows that
        // the flag frees address rows that are disabled as well.
        QCOMPARE(int(rig.window->allRows().first()->state()), 2);
        rig.window->resetBreakpoints(true);
        QCOMPARE(rowTexts(*rig.window), QStringList{"main.c, line 2"});
        rig.window->clearBreakpoints();
        QVERIFY(rowTexts(*rig.window).isEmpty());
        // Clearing removes the rows, but new breakpoints still find a default group to go into.
        QVERIFY(rig.window->defaultGroup());
    }

    // A debugger that left the session gets no call for what it held.
    void deadDebuggerIsNotCalled()
    {
        WindowRig rig;
        rig.debugWith(rig.a.get(), {rig.a.get(), rig.b.get()});
        BreakpointListItem *row = addRow(*rig.window, mainFile, 12);
        QCOMPARE(row->placements().size(), 2);
        // B is destroyed while the row still lists a placement in it. From here on the window must
        // tell from the session list alone that B is gone, and must not touch the stored pointer.
        rig.b.reset();
        rig.host.session = {rig.a.get()};
        rig.log.clear();
        rig.window->applyBreakpoints();
        QVERIFY(rig.log.isEmpty());
        // The deletion reaches A at once, and the pass after it must not repeat it: the log holds
        // a single entry.
        row->setState(BreakpointDeleted);
        rig.window->applyBreakpoints();
        QCOMPARE(rig.log, QStringList{"A delete main.c:12"});
    }

    void menus_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("debugger");
        QTest::addColumn<QStringList>("entries");
        // These three entries end the menus of the empty space and of an ordinary group, so they
        // are listed once.
        const QStringList newOnes{"BreakpointNewSourceCodeBreakpoint", "BreakpointNewFunctionBreakpoint",
                                  "BreakpointNewDataBreakpoint"};
        QTest::newRow("empty space") << "" << false << QStringList{"BreakpointNewGroup", "-"} + newOnes;
        QTest::newRow("exception group") << "exception group" << true
                                         << QStringList{"BreakpointEnableGroup", "BreakpointDisableGroup"};
        QTest::newRow("group") << "group" << false
                               << QStringList{"BreakpointEnableGroup", "BreakpointDisableGroup", "-",
                                              "Set as &Active Group", "-", "BreakpointNewGroup",
                                              "BreakpointDeleteGroup", "-"}
                                      + newOnes;
        QTest::newRow("exception") << "exception" << true << QStringList{"BreakpointToggleEnable"};
        // A source row offers the jump to its source. Without a debugger "Edit Breakpoint" is
        // present but disabled, and with an ignore count of 0 there is no entry to reset it.
        QTest::newRow("breakpoint without debugger")
            << "breakpoint" << false
            << QStringList{"BreakpointToggleEnable", "-", "EditDelete", "-", "Go To Source Code", "-",
                           "BreakpointNewGroup", "-", "BreakpointDeleteAll", "BreakpointEnableAll",
                           "BreakpointDisableAll", "-", "Edit Breakpoint (off)", "Set Ignore Count", "-",
                           "Pr&operties"};
        // An expression has no source to go to, so that entry and its separator are missing. The
        // debugger enables "Edit Breakpoint", and the ignore count of 2 brings in "Reset Ignore
        // Count".
        QTest::newRow("counted expression with debugger")
            << "counted" << true
            << QStringList{"BreakpointToggleEnable", "-", "EditDelete", "-", "BreakpointNewGroup", "-",
                           "BreakpointDeleteAll", "BreakpointEnableAll", "BreakpointDisableAll", "-",
                           "Edit Breakpoint", "Set Ignore Count", "Reset Ignore Count", "-", "Pr&operties"};
    }
    void menus()
    {
        QFETCH(QString, row);
        QFETCH(bool, debugger);
        WindowRig rig;
        if (debugger)
            rig.debugWithA();
        BreakpointWindow &window = *rig.window;
        // Every case builds the same three rows, so the menus differ only by what was clicked and
        // by the debugger.
        BreakpointListItem *source = addRow(window, mainFile, 3);
        BreakpointListItem *counted = addRow(window, Path(), -1);
        counted->record().expression = QStringLiteral("counter");
        counted->record().ignoreCount = 2;
        // Expression and count were written straight into the record after the row was made, so
        // the row has to be told to show them.
        counted->updateText();
        BreakpointListItem *exception = addExceptionRow(window, QStringLiteral("throw"));
        // Stays null for the "empty space" case, which makes menuEntries click below the rows.
        QTreeWidgetItem *target = nullptr;
        if (row == QLatin1String("exception group"))
            target = exception->group();
        else if (row == QLatin1String("group"))
            target = source->group();
        else if (row == QLatin1String("exception"))
            target = exception;
        else if (row == QLatin1String("breakpoint"))
            target = source;
        else if (row == QLatin1String("counted"))
            target = counted;
        QTEST(menuEntries(window, target), "entries");
    }

    // Next and previous walk the rows and open each one's source.
    void navigation()
    {
        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        BreakpointListItem *first = addRow(window, mainFile, 3);
        BreakpointListItem *second = addRow(window, mainFile, 4);
        window.setBreakpoint(Path(), -1, QStringLiteral("counter"));
        window.showRow(first);
        window.nextBreakpoint();
        QVERIFY(second->isSelected());
        QCOMPARE(rig.host.calls.last(), QStringLiteral("locateSourceFile prog.elf /src/main.c 4"));
        // Cleared so that the check after the next two steps shows that neither of them opened a
        // file.
        rig.host.calls.clear();
        // An expression row has no source; after the last sibling comes the
        // first top-level row.
        window.nextBreakpoint();
        window.nextBreakpoint();
        QCOMPARE(window.list()->selectedItems().value(0), window.defaultGroup());
        QVERIFY(rig.host.calls.isEmpty());
        // Walking back from the group goes to its last row and not to the row visited first, so
        // the order wraps in both directions.
        window.previousBreakpoint();
        QCOMPARE(window.list()->selectedItems().value(0)->text(0), QStringLiteral("counter"));
        window.previousBreakpoint();
        QVERIFY(second->isSelected());
        QCOMPARE(rig.host.calls.last(), QStringLiteral("locateSourceFile prog.elf /src/main.c 4"));
        window.doubleClicked();
        // Since the list was cleared, one call came from stepping back to the second row and one
        // from the double click. The expression row and the group added none.
        QCOMPARE(rig.host.calls.size(), 2);
    }

    // The window's session element written and read into another window
    // that keeps what it had.
    void sessionRoundTrip()
    {
        // The document is declared outside the block because the element must outlive the window
        // that wrote it. The block ends that window before the reading one is made.
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("BreakpointWindow"));
        {
            WindowRig rig;
            BreakpointWindow &window = *rig.window;
            // This file lies inside the session directory, so it is written relative to it as
            // "src/main.c" and follows the session when it is read from "/moved".
            addRow(window, Path(QStringLiteral("/w/session/src/main.c")), 12)->setState(BreakpointDisabled);
            window.setActiveGroup(window.createGroup(QStringLiteral("Set")));
            addRow(window, Path(QStringLiteral("/elsewhere/lib.c")), 5);
            addRow(window, mainFile, 7)->setState(BreakpointNotSet);
            rig.debugWithA();
            rig.a->exceptionNames = {QStringLiteral("throw"), QStringLiteral("catch")};
            rig.a->exceptionsOnByDefault = {QStringLiteral("throw")};
            window.loadExceptions();
            window.saveSessionState(document, element, QStringLiteral("/w/session"));
        }
        QCOMPARE(element.attribute(QStringLiteral("groups")), QStringLiteral("Breakpoints;Set"));
        QCOMPARE(element.attribute(QStringLiteral("active_group")), QStringLiteral("Set"));
        QStringList written;
        for (QDomElement row = element.firstChildElement(QStringLiteral("BreakpointListItem")); !row.isNull();
             row = row.nextSiblingElement(QStringLiteral("BreakpointListItem")))
            written << row.attribute(QStringLiteral("group")) + QLatin1Char(' ') + row.attribute(QStringLiteral("state"))
                           + QLatin1Char(' ') + row.attribute(QStringLiteral("filename"));
        // The stored state is one higher than the one in memory: disabled 2 is written as 3,
        // enabled 1 as 2 and not set 3 as 4. Exception rows do not appear in this list.
        QCOMPARE(written, (QStringList{"Breakpoints 3 src/main.c", "Set 2 /elsewhere/lib.c", "Set 4 /src/main.c"}));
        const QDomElement set = element.firstChildElement(QStringLiteral("Exceptions")).firstChildElement();
        QCOMPARE(set.attribute(QStringLiteral("group")), QStringLiteral("C++ Exceptions"));
        // Only the exceptions that are on are saved, so "catch", which was loaded as off, is
        // missing.
        QCOMPARE(set.attribute(QStringLiteral("set")), QStringLiteral("throw"));

        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        window.setActiveGroup(window.createGroup(QStringLiteral("Other")));
        // Goes into "Other", the active group at this point, and has to survive the restore.
        addRow(window, mainFile, 1);
        window.restoreSessionState(document, element, QStringLiteral("/moved"));
        QVERIFY(rig.log.isEmpty());
        QCOMPARE(rowTexts(window), (QStringList{"main.c, line 12", "main.c, line 1", "lib.c, line 5", "main.c, line 7"}));
        QList<int> states;
        for (const BreakpointListItem *row : window.allRows())
            states << row->state();
        // The saved 3, 2 and 4 are read back as 2, 1 and 3. The second 1 belongs to the row that
        // was here before.
        QCOMPARE(states, (QList<int>{2, 1, 1, 3}));
        QCOMPARE(window.allRows().first()->record().file, Path(QStringLiteral("/moved/src/main.c")));
        // The active group comes from the session and replaces the one this window had, so "Other"
        // loses its bold type.
        QCOMPARE(window.activeGroup()->name(), QStringLiteral("Set"));
        QVERIFY(!window.findGroup(QStringLiteral("Other"))->bold());
        QVERIFY(!window.defaultGroup()->bold());
        QCOMPARE(window.exceptionSets().value(QStringLiteral("C++ Exceptions")), QStringList{"throw"});
    }

    // The tool bar's new-breakpoint button opens its menu on the press.
    void newBreakpointButton()
    {
        WindowRig rig;
        auto *button = rig.window->findChild<QToolButton *>(QStringLiteral("newbreakpoint"));
        QVERIFY(button);
        // With this mode a press opens the menu at once, so the button has no action of its own.
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        QStringList names;
        for (QAction *action : button->menu()->actions())
            names << action->objectName();
        QCOMPARE(names, (QStringList{"BreakpointNewSourceCodeBreakpoint", "BreakpointNewFunctionBreakpoint",
                                     "BreakpointNewDataBreakpoint"}));
        QCOMPARE(rig.window->list()->emptyMessage(), QStringLiteral("No breakpoints"));
        QCOMPARE(rig.window->dockSite(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
    }

    // The ELF/DWARF debugger over the test program places a breakpoint set
    // through the window at the address gdb gives for the line (for a line
    // without code, the address of the next line with code), covering the
    // instruction there.
    void realDebuggerPlacesAtGdbsAddress_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("offset");

        QTest::newRow("statement") << QStringLiteral("counter = twice") << 0;
        QTest::newRow("loop with code in two places") << QStringLiteral("for (int i") << 0;
        // The offset of -1 picks the line above the marker, which has no code.
        QTest::newRow("blank line before a function") << QStringLiteral("int main(void)") << -1;
    }

    void realDebuggerPlacesAtGdbsAddress()
    {
        QFETCH(QString, marker);
        QFETCH(int, offset);
        RealProgram program;
        // False means that a needed program is missing, which requireProgram has dealt with
        // already. A program that is there but fails to build shows up as an empty path instead.
        if (!program.build())
            return;
        QVERIFY2(!program.path.isEmpty(), qPrintable(program.error));
        const int line = sourceLine(marker) + offset;
        RealSession session(program);
        session.window->setBreakpoint(program.file, line, BreakpointEnabled);
        // The row is found under the line that was asked for, even when that line has no code and
        // the breakpoint sits at the code of a later one.
        BreakpointListItem *row = session.window->findSourceBreakpoint(program.file, line);
        QVERIFY(row);
        QVERIFY2(row->state() == BreakpointEnabled, qPrintable(row->record().message));

        const QStringList answers =
            gdbAnswers(program.path, {QStringLiteral("info line f.c:%1").arg(line), QStringLiteral("x/2i $_")});
        QCOMPARE(answers.size(), 2);
        const QString gdbAddress = gdbLineAddress(answers.first());
        QVERIFY2(!gdbAddress.isEmpty(), qPrintable(answers.first()));
        const DebuggerBreakpoint *placed = row->currentDebuggerBreakpoint();
        QCOMPARE(hex(placed->startAddress()), gdbAddress);
        const QList<quint64> instructions = instructionAddresses(answers.last());
        QVERIFY2(instructions.size() == 2, qPrintable(answers.last()));
        // The distance to the next instruction is the length of the one at the breakpoint: for
        // 0x1000 followed by 0x1002 it is 2.
        QCOMPARE(placed->size(), quint32(instructions.last() - instructions.first()));
    }

    // Address and function breakpoints through the window: an address row
    // at a line's first instruction is that line's breakpoint (and toggling
    // the line deletes it from the debugger), one at a 32-bit instruction
    // covers its four bytes, and a function breakpoint stops at the
    // function's address, all as gdb lists them.
    void realDebuggerAddressAndFunctionBreakpoints()
    {
        RealProgram program;
        if (!program.build())
            return;
        QVERIFY2(!program.path.isEmpty(), qPrintable(program.error));
        const int statement = sourceLine(QStringLiteral("counter = twice"));
        const int call = sourceLine(QStringLiteral("r = add(r, v)"));
        // "x/8i $_" has to follow the "info line" of the call directly, because $_ holds the
        // address from the latest one.
        const QStringList answers =
            gdbAnswers(program.path, {QStringLiteral("info line f.c:%1").arg(statement),
                                      QStringLiteral("info line f.c:%1").arg(call), QStringLiteral("x/8i $_"),
                                      QStringLiteral("info address twice")});
        QCOMPARE(answers.size(), 4);
        bool ok = false;
        // Base 16 accepts the "0x" prefix. An answer without an address gives an empty string,
        // which fails to convert and is caught by the check below.
        const quint64 statementAddress = gdbLineAddress(answers[0]).toULongLong(&ok, 16);
        QVERIFY2(ok, qPrintable(answers[0]));
        // The call instruction (bl, 32 bits in Thumb code) and the next one.
        quint64 callAddress = 0;
        quint64 afterCall = 0;
        const QStringList listing = answers[2].split(QLatin1Char('\n'));
        // Stops at the first call found. The listing is read only up to the line before the last,
        // since the instruction after the call is needed for its length.
        for (qsizetype i = 0; i + 1 < listing.size() && !callAddress; ++i) {
            // The tabs on both sides make this match the mnemonic alone, and not "blx" or a symbol
            // name containing the letters.
            if (listing[i].contains(QLatin1String("\tbl\t"))) {
                callAddress = instructionAddresses(listing[i]).value(0);
                afterCall = instructionAddresses(listing[i + 1]).value(0);
            }
        }
        QVERIFY2(callAddress && afterCall, qPrintable(answers[2]));
        static const QRegularExpression functionAt(QStringLiteral("is a function at address (0x[0-9a-f]+)"));
        const QString functionAddress = functionAt.match(answers[3]).captured(1);
        QVERIFY2(!functionAddress.isEmpty(), qPrintable(answers[3]));

        RealSession session(program);
        BreakpointWindow &window = *session.window;
        window.setBreakpoint(SymbolicDebuggerAddress(statementAddress), BreakpointEnabled);
        BreakpointListItem *lineRow = window.findAddressBreakpoint(statementAddress);
        QVERIFY(lineRow);
        QCOMPARE(lineRow->text(0), hex(statementAddress));
        // Looking the line up by file and number must give the very same row, although that row
        // was set by address and has no source line of its own.
        QCOMPARE(window.findSourceBreakpoint(program.file, statement), lineRow);

        window.setBreakpoint(SymbolicDebuggerAddress(callAddress), BreakpointEnabled);
        BreakpointListItem *callRow = window.findAddressBreakpoint(callAddress);
        QVERIFY(callRow && callRow != lineRow);
        QCOMPARE(callRow->currentDebuggerBreakpoint()->startAddress(), callAddress);
        QCOMPARE(callRow->currentDebuggerBreakpoint()->size(), quint32(afterCall - callAddress));

        window.setBreakpoint(Path(), -1, QStringLiteral("twice"), BreakpointEnabled);
        BreakpointListItem *functionRow = window.findExpressionBreakpoint(QStringLiteral("twice"));
        QVERIFY(functionRow);
        QVERIFY2(functionRow->state() == BreakpointEnabled, qPrintable(functionRow->record().message));
        QCOMPARE(hex(functionRow->currentDebuggerBreakpoint()->startAddress()), functionAddress);
        // One breakpoint for each of the three rows: none was placed twice, and none was merged
        // with another.
        QCOMPARE(session.debugger().breakpoints().size(), 3);

        window.toggleBreakpoint(program.file, statement);
        QCOMPARE(window.findAddressBreakpoint(statementAddress), nullptr);
        // The row's disappearance alone would not show that the debugger let go of the breakpoint,
        // so the debugger is asked as well.
        QCOMPARE(session.debugger().breakpointsAt(statementAddress), std::set<DebuggerBreakpoint *>());
        QCOMPARE(session.debugger().breakpoints().size(), 2);
    }

private:
    // Lower case without padding, as gdb prints addresses, so the two can be compared as strings.
    static QString hex(quint64 address) { return QStringLiteral("0x") + QString::number(address, 16); }

    // The line (from 1) of the test program holding the text.
    static int sourceLine(const QString &text)
    {
        const QString source = QString::fromLatin1(debuggerfixture::source());
        return int(source.left(source.indexOf(text)).count(QLatin1Char('\n'))) + 1;
    }

    // The address gdb's "info line" gives: where the line's code starts, or
    // for a line without code the address it puts the line at.
    static QString gdbLineAddress(const QString &answer)
    {
        static const QRegularExpression at(QStringLiteral("(?:starts at|is at) address (0x[0-9a-f]+)"));
        return at.match(answer).captured(1);
    }

    // The addresses of the instructions gdb's "x/Ni" lists, in order.
    static QList<quint64> instructionAddresses(const QString &listing)
    {
        // The multi-line option lets "^" match at the start of every line of the listing. The
        // optional "=> " is gdb's marker for the current instruction. Lines that do not begin with
        // an address are skipped.
        static const QRegularExpression address(QStringLiteral("^\\s*(?:=> )?0x([0-9a-f]+)"),
                                                QRegularExpression::MultilineOption);
        QList<quint64> addresses;
        for (auto match = address.globalMatch(listing); match.hasNext();)
            addresses << match.next().captured(1).toULongLong(nullptr, 16);
        return addresses;
    }

    // The test program built for the ARM target; build() reports a missing
    // tool chain or oracle and answers false.
    struct RealProgram
    {
        QTemporaryDir dir;
        QString path;
        QString error;
        Path file;
        bool build()
        {
            if (testrequire::requireProgram("arm-none-eabi-gcc", "gcc-arm-none-eabi").isEmpty()
                || testrequire::requireProgram("gdb-multiarch", "gdb-multiarch").isEmpty())
                return false;
            // A failed build still lets build() answer true: the path is then empty and the reason
            // is in error, so callers have to check the path as well.
            path = debuggerfixture::buildProgram(dir.path(), QStringLiteral("bp-dwarf4"), 0x1000, 0x20000000, error);
            file = Path(QDir(dir.path()).filePath(QStringLiteral("f.c")));
            return true;
        }
    };

    // The fixture's ELF/DWARF debugger with the program loaded, the host
    // stopped in a session of that one debugger (any load file), and the
    // window over it.
    struct RealSession
    {
        explicit RealSession(const RealProgram &program)
        {
            rig.load(program.path);
            host.state = 3;
            host.currentDebugger = &rig.debugger;
            host.session = {&rig.debugger};
            host.loadFile.clear();
            // The host has to be in place, with its session filled in, before the window is made
            // over it.
            setDebugWindowHost(&host);
            window = std::make_unique<BreakpointWindow>(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow",
                                                        nullptr);
        }
        ~RealSession()
        {
            // The window goes first, while the host and the debugger its rows refer to still
            // exist. Only then is the global host pointer cleared, so it never points to a
            // destroyed host.
            window.reset();
            setDebugWindowHost(nullptr);
        }
        debuggerfixture::FixtureDebugger &debugger() { return rig.debugger; }

        debuggerfixture::Rig rig;
        BreakpointTestHost host;
        std::unique_ptr<BreakpointWindow> window;
    };
};

// The tests show widgets, so they need the main function that creates a QApplication.
QTEST_MAIN(TestBreakpointWindow)
#include "tst_breakpointwindow.moc"
