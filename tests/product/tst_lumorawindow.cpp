// The embedded-target product window: a test window over LumoraWindow with a
// fake target (capabilities, connection, access depth, JTAG exploring) and
// fake debuggers for what the window decides itself, and the gdb variant
// that `studio` starts, driven through its command table on a converted
// Cortex-M solution.

#include "console/debugterminalwidget.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/symbolic/frame.h"
#include "debugger/symbolic/lumoradebugger.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/edit.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/objectnames.h"
#include "mainwindow/product/cpuregistersxmlpp2.h"
#include "mainwindow/product/hostdebuggerservices.h"
#include "mainwindow/product/lumoraenvironmentoptionsdialog.h"
#include "mainwindow/product/lumorafiletypes.h"
#include "mainwindow/product/lumoragdbdebugger.h"
#include "mainwindow/product/lumoragdbprojectsystem.h"
#include "mainwindow/product/lumoragdbwindow.h"
#include "mainwindow/product/lumoraprojectwindow.h"
#include "projectexplorer/tree/projectitem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "mainwindow/product/productstartup.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/product/targetwindowhooks.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "debugwindows/callgraphwindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/debugwindowhost.h"
#include "target/targetinterfacefactories.h"
#include "debugwindows/targetwindow.h"
#include "mainwindow/product/targetwindowhooks.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "editor/core/codeedit.h"
#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "properties/propertyeditor.h"
#include "properties/propertyeditorhost.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esnativeglobal.h"
#include "settings/macros/macrotable.h"
#include "support/elementsearch.h"
#include "support/xmldocument.h"
#include "target/jtaginterface.h"
#include "target/targetinterface.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/product/debugsessionfixture.h"
#include "tests/product/hostide.h"
#include "build/tool.h"
#include "mainwindow/product/studioobjdumpview.h"
#include "tests/product/armlisting.h"
#include "tests/product/lumoratestwindow.h"
#include "tests/product/stublumoradebugger.h"
#include "tests/symbolic/testdebugger.h"
#include "tests/target/recordinghost.h"
#include "tests/target/stubtarget.h"
#include "widgets/actions/studioaction.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <stdexcept>

using namespace lumoratest;

namespace {

// The sample built through the real build command with its default
// properties; a failure is the current test's.
void buildSample(producttest::Product &product)
{
    // A failing QVERIFY returns from this helper only, not from the test that called it. Callers
    // therefore ask QTest::currentTestFailed() right after the call and return themselves;
    // otherwise they would go on to look for a program that was never built.
    QVERIFY2(product.started, qPrintable(product.error));
    LumoraWindow *window = product.window();
    QVERIFY(hostide::fire(QStringLiteral("BuildBuildProject")));
    // The command only starts the build, so its result is read once buildRunning() has turned
    // false. The wait is up to 120 seconds because the sample goes through the real tools.
    QTRY_VERIFY_WITH_TIMEOUT(!window->builds()->buildRunning(), 120000);
    QCOMPARE(window->builds()->lastBuildResult(), int(StudioBuildCommands::Complete));
}

// The first row of the name, depth first.
QTreeWidgetItem *findCallGraphRow(QTreeWidgetItem *row, const QString &name)
{
    // The row itself is tested before its children, so a search that starts at a row of the wanted
    // name returns that same row. A caller looking for a callee below "main" therefore also checks
    // that the result is not the row it started from.
    if (row->text(0) == name)
        return row;
    // A child's whole subtree is searched before its next sibling. With main > led_init > x and a
    // second x directly after led_init, the x below led_init is the one returned.
    for (int i = 0; i < row->childCount(); ++i) {
        if (QTreeWidgetItem *found = findCallGraphRow(row->child(i), name))
            return found;
    }
    return nullptr;
}

// Tries the top-level rows in their order and returns the first hit from the row overload above.
// An empty tree gives null.
QTreeWidgetItem *findCallGraphRow(QTreeWidget *tree, const QString &name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem *found = findCallGraphRow(tree->topLevelItem(i), name))
            return found;
    }
    return nullptr;
}

// The Call Graph window shown by its command and the first row of the
// function once the window's tree has it; null when it has none.
QTreeWidgetItem *shownCallGraphRow(CallGraphWindow **window, const QString &name)
{
    // The out parameter is set before the first return, so a caller always gets either the window
    // or null in it, also when no row is found.
    auto *graph = qobject_cast<CallGraphWindow *>(DebugWindowSet::instance()->window("CallGraphWindow"));
    *window = graph;
    if (!graph || !hostide::fire(QStringLiteral("ShowCallGraphWindow")))
        return nullptr;
    QTreeWidgetItem *row = nullptr;
    // The row, or null once the wait is over: the caller says what is missing.
    (void)QTest::qWaitFor(
        [&] {
            // The tree is refreshed and searched anew on each poll, and `row` is overwritten each
            // time. The pointer returned is thus the one found after the last refresh, not one
            // kept from an earlier state of the tree.
            graph->refresh();
            row = findCallGraphRow(graph->tree(), name);
            return row != nullptr;
        },
        10000);
    // Null here means that 10 seconds went by without a row of that name; the test then fails at
    // its own QVERIFY, where the missing name is known.
    return row;
}

// The address nm lists for the symbol ("<hex> <kind> <name>" lines); 0
// when it lists none.
quint64 symbolAddress(const QByteArray &nmOutput, const QString &name)
{
    // A line such as "08000189 T main" gives three words, and the first is read as hexadecimal:
    // 0x8000189. An undefined symbol is listed without an address, so it leaves two words and is
    // skipped, as is the empty piece after the last newline. With the name listed twice, the first
    // line wins.
    for (const QByteArray &line : nmOutput.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 3 && QString::fromLatin1(words.at(2)) == name)
            return words.at(0).toULongLong(nullptr, 16);
    }
    return 0;
}

// Right-clicks the tree's row and hands the context menu that opens to
// `use`; whether a menu opened.
bool withContextMenu(QTreeWidget *tree, QTreeWidgetItem *row, const std::function<void(QMenu &)> &use)
{
    // The row has to be scrolled into view first: visualItemRect() below gives the rectangle at
    // the current scroll position, and a click on a row outside the viewport would miss it.
    tree->scrollToItem(row);
    tree->setCurrentItem(row);
    QWidget *top = tree->window();
    // The click is sent to the native window, not to the tree, so the row's centre is converted
    // from viewport coordinates to those of the top-level window.
    const QPoint at = tree->viewport()->mapTo(top, tree->visualItemRect(row).center());
    bool shown = false;
    // The timer is armed before the click because a context menu may run its own event loop inside
    // the click, and code after mouseClick() would then wait for the menu to close. The timer
    // fires within that loop, and `use` has to close the menu for the click to return. It fires
    // once: if no popup is active after 50 ms, `shown` stays false and the function returns false
    // after its wait.
    QTimer::singleShot(50, tree, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = true;
            use(*menu);
        }
    });
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    return QTest::qWaitFor([&] { return shown; }, 5000);
}

// Closes the menu and chooses its entry; nothing for none.
void closeAndChoose(QMenu &menu, QAction *entry)
{
    // The menu is closed before the entry is triggered, so that what the entry does, such as
    // opening an editor, runs with the popup gone and not underneath it.
    menu.close();
    if (entry)
        entry->trigger();
}

// Chooses the entry of that text in the row's context menu; whether the
// entry was there.
bool chooseFromContextMenu(QTreeWidget *tree, QTreeWidgetItem *row, const QString &entry)
{
    // `chosen` stays false both when no menu opens and when the menu lacks the entry, so the
    // return value of withContextMenu() isn't needed here.
    bool chosen = false;
    withContextMenu(tree, row, [&](QMenu &menu) {
        QAction *found = nullptr;
        for (QAction *action : menu.actions()) {
            // The texts are compared exactly, mnemonic ampersands included: "Go To Disassembly"
            // does not match "Go To Disassembly Call Site", and "Open &With" does not match "Open
            // Wit&h".
            if (action->text() == entry) {
                found = action;
                break;
            }
        }
        chosen = found != nullptr;
        // Called with null too when the entry is missing: the menu must be closed in either case,
        // or it would stay open over the rest of the test.
        closeAndChoose(menu, found);
    });
    return chosen;
}

// The entries of the submenu of that title in the row's context menu ("-"
// for a separator); the entry of the text `choose` is chosen (none for an
// empty text).
QStringList contextSubmenu(QTreeWidget *tree, QTreeWidgetItem *row, const QString &title, const QString &choose)
{
    QStringList entries;
    withContextMenu(tree, row, [&](QMenu &menu) {
        QAction *chosen = nullptr;
        for (QAction *action : menu.actions()) {
            // An entry that has the title but no submenu is passed over, as its menu() is null and
            // the loop below would read through it.
            if (!action->menu() || action->text() != title)
                continue;
            for (QAction *entry : action->menu()->actions()) {
                entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
                // The entry is only remembered here and triggered after the loops. Triggering it
                // at once would run its action while the menu's entries are still being read, and
                // the list returned could be cut short. Of two entries with the same text the
                // first is chosen.
                if (!chosen && !choose.isEmpty() && entry->text() == choose)
                    chosen = entry;
            }
        }
        closeAndChoose(menu, chosen);
    });
    return entries;
}

// The type the window's registry gives a file with the key as its suffix,
// or, for a document type, an ".xml" file of that type.
FileType *typeOf(Fixture &f, const QString &key)
{
    // An underscore in the key marks a document type. "Board_Memory_Definition_File" becomes
    // probe.xml, written with a matching DOCTYPE and root element, since its suffix alone doesn't
    // tell the type. "hex" becomes probe.hex, which is never written: there the suffix has to be
    // enough.
    const bool document = key.contains(QLatin1Char('_'));
    const QString path = f.settings.directory.filePath(QStringLiteral("probe.") + (document ? QStringLiteral("xml") : key));
    if (document)
        hostide::writeFile(path, "<!DOCTYPE " + key.toLatin1() + ">\n<" + key.toLatin1() + "/>\n");
    return f.window->fileTypes().fileType(Path(path), false);
}

// The texts and shortcuts of the popup menu that `open` runs, closed as
// soon as it shows.
struct PopupSeen
{
    // One text for each entry in menu order: the action's object name where it has one, else its
    // visible text. Tests thus compare "DebugCycleCounterStart" for a command but "Connect" for an
    // unnamed action.
    QStringList texts;
    // True only for a StudioPopupMenu that hides its key texts; a plain QMenu and no menu at all
    // both leave it false.
    bool shortcutTextsHidden = false;
};

// `open` has to process events itself while the menu is up, as QMenu::exec() does: popupOf() runs
// no event loop of its own, so the watcher can fire only inside `open`. If nothing pops up, the
// result keeps its empty list, which is how tests check that there was no menu.
template<class Open>
PopupSeen popupOf(Open open)
{
    PopupSeen seen;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The watcher polls every 10 ms, so it can fire before the menu is up; such a tick is
        // skipped and the next one looks again.
        if (!menu)
            return;
        for (const QAction *action : menu->actions())
            seen.texts << (action->objectName().isEmpty() ? action->text() : action->objectName());
        auto *studio = qobject_cast<StudioPopupMenu *>(menu);
        seen.shortcutTextsHidden = studio && studio->shortcutTextsHidden();
        // Closing the menu ends the event loop that `open` is waiting in. It also keeps a later
        // tick from finding the same menu and adding its entries a second time.
        menu->close();
    });
    watcher.start();
    open();
    return seen;
}

} // namespace

// Most tests build a Fixture and drive its TestLumoraWindow with fakes; those near the end start a
// producttest::Product and use the window it made. Both kinds share process-wide state, such as
// the global `lumoraWindow`, the message box answers and the disassembly factory, so a test has to
// leave none of it behind.
class TestLumoraWindow_ : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each test function and each data row, also when a check has failed
    // and returned early. The three settings outlive the window they were made for: a probe or
    // factory left in place would call into a lambda whose captured locals are gone, and left-over
    // answers would serve the next test's boxes.
    void cleanup()
    {
        LumoraWindow::setConstructionProbe({});
        MessageBoxAnswerQueue::clear();
        setLoadFileDisassemblyFactory({});
    }

    // ---- Construction

    void membersAfterConstruction_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("className");
        // Each pair is the QObject name to look for and the class the object must be or derive
        // from. The name also serves as the row's name, so a failure says which member is missing.
        const char *rows[][2] = {
            {"DebugSwitchProjectAction", "StudioComboAction"}, {"switch-project-label:gradient", "StudioLabel"},
            {"switch-project-combo::gradient", "StudioComboBox"}, {"switch-frame-label:gradient", "StudioLabel"},
            {"switch-frame-combo::gradient", "StudioComboBox"}, {"TargetDownloadMenu", "StudioPopupMenu"},
            {"TargetUploadConnected", "StudioAction"}, {"TargetVerifyMenu", "StudioPopupMenu"},
            {"$ide_debug_terminal_window", "TargetIOServerWindow"}, {"DebugCycleCounterReset", "StudioAction"},
            {"DebugCycleCounterPause", "StudioAction"}, {"DebugCycleCounterStart", "StudioAction"},
            {"external-disconnect-timer", "QTimer"}, {"lumora-debug-timer", "QTimer"},
            {"DebugSwitchProject", "StudioPopupMenu"}, {"FileImportProjectEclipse", "StudioAction"},
            {"FileImportProjectGPDSC", "StudioAction"}, {"FileImportProjectIAR", "StudioAction"},
            {"FileImportProjectKeil", "StudioAction"}, {"FileImportProjectKeil2", "StudioAction"},
            {"FileImportCMakeGeneratedNinja", "StudioAction"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }

    void membersAfterConstruction()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, className);
        Fixture f;
        // findChild() searches recursively, so a member is found wherever it sits below the
        // window, not just among its direct children.
        QObject *member = f.window->findChild<QObject *>(objectName);
        QVERIFY2(member, qPrintable(objectName));
        // inherits() also accepts a subclass, so a member may be given a more special type without
        // a change in the table.
        QVERIFY(member->inherits(className.toLatin1()));
        // While a window is alive the global points at it; failedStepReleasesTheSteps() checks the
        // other side, that a window which failed to build is not left there.
        QCOMPARE(lumoraWindow, f.window.get());
    }

    // Texts, widths and the state after construction, byte for byte.
    void constructedState()
    {
        Fixture f;
        TestLumoraWindow &w = *f.window;
        // The texts are compared with their mnemonic ampersands and their leading and trailing
        // blanks, which are part of what is checked.
        QCOMPARE(w.switchProjectAction()->iconText(), QStringLiteral("Active Debug Project"));
        QCOMPARE(w.switchProjectAction()->menuTextTemplate(), QStringLiteral("S&witch Project"));
        QVERIFY(w.switchProjectAction()->shortcut().isEmpty());
        QCOMPARE(w.switchProjectLabel()->text(), QStringLiteral(" Project: "));
        QCOMPARE(w.switchFrameLabel()->text(), QStringLiteral(" Frame: "));
        QCOMPARE(w.switchProjectComboBox()->toolTip(), QStringLiteral("Switch the debug project."));
        QCOMPARE(w.switchFrameComboBox()->toolTip(), QStringLiteral("Switch the debug frame."));
        QCOMPARE(w.switchProjectComboBox()->minimumWidth(), 130);
        QCOMPARE(w.switchFrameComboBox()->minimumWidth(), 230);
        QCOMPARE(w.switchProjectComboBox()->focusPolicy(), Qt::NoFocus);
        QVERIFY(!w.switchFrameComboBox()->duplicatesEnabled());
        // These two names are looked up through objectForName(), a different route from the
        // "switch-frame-combo::gradient" style names that findChild() uses above. One widget has
        // to be reachable both ways.
        QCOMPARE(objectForName(QStringLiteral("SwitchProjectLabel")), w.switchProjectLabel());
        QCOMPARE(objectForName(QStringLiteral("SwitchFrameComboBox")), w.switchFrameComboBox());
        QCOMPARE(w.debugTerminalWindow()->name(), QStringLiteral("DebugTerminalWindow"));
        QCOMPARE(w.debugTerminalWindow()->showCommand()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
        // With the terminal as focus proxy, giving the dock window the focus passes it on to the
        // terminal, so typed keys arrive there.
        QCOMPARE(w.debugTerminalWindow()->focusProxy(), w.debugTerminalWindow()->terminal());
        QVERIFY(w.targetIOServer());
        // A new window has no target, so both timers rest, the cycle-counter commands are off and
        // the remembered target and capabilities are empty and 0. The later tests start from this
        // state and change one part of it at a time.
        QVERIFY(!w.targetInterface());
        QVERIFY(!w.externalDisconnectTimer()->isActive());
        QVERIFY(!w.debugTimer()->isActive());
        QVERIFY(!w.cycleCounterResetAction()->isEnabled());
        QVERIFY(!w.cycleCounterPauseAction()->isEnabled());
        QVERIFY(!w.cycleCounterStartAction()->isEnabled());
        QVERIFY(w.debugProjects().isEmpty());
        QVERIFY(!w.downloadInProgress());
        QCOMPARE(w.property("autoConnectTarget").toString(), QString());
        QCOMPARE(w.property("autoConnectCapabilities").toUInt(), 0u);
    }

    // A step that throws releases what the steps before it built (ASan
    // finds a leak), the exception reaches the caller, and no window stays
    // published.
    void failedStepReleasesTheSteps_data()
    {
        QTest::addColumn<int>("step");
        // The rows come from constructionStepCount, so a step added to the window gets its own row
        // without a change here. Steps count from 1, which leaves 0 free for the row below.
        for (int step = 1; step <= LumoraWindow::constructionStepCount; ++step)
            QTest::addRow("step %d", step) << step;
        QTest::newRow("concrete window's factory") << 0;
    }

    void failedStepReleasesTheSteps()
    {
        QFETCH(int, step);
        StudioSettings settings;
        MacroTable macros;
        QStringList reached;
        // The probe records the step before it throws, so the list ends with the failing step: for
        // step 3 it holds 1, 2 and 3. For row 0 no step matches, the probe never throws, and the
        // exception comes from the test window, which is told to by its second argument.
        LumoraWindow::setConstructionProbe([&](int done) {
            reached << QString::number(done);
            if (done == step)
                throw std::runtime_error("step failed");
        });
        bool thrown = false;
        try {
            // A constructor that throws leaves no object, so the destructor of TestLumoraWindow
            // never runs. Only members and bases that were finished are released, which is why
            // each construction step has to hand what it builds to an owner before the next one
            // can fail.
            TestLumoraWindow window(&macros, step == 0);
        } catch (const std::runtime_error &) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(lumoraWindow, nullptr);
        // Step 3 has to give 3 entries, since nothing may run after the failing step. For row 0
        // the count is the full number of steps: the failure comes after them all.
        QCOMPARE(reached.size(), step == 0 ? LumoraWindow::constructionStepCount : step);
        // The names given out by earlier steps must be gone too, or a lookup would return a
        // pointer to a released menu.
        QCOMPARE(objectForName(QStringLiteral("DebugSwitchProject")), nullptr);
        QCOMPARE(objectForName(QStringLiteral("TargetDownloadMenu")), nullptr);
    }

    // ---- Target queries

    void capabilityQueries_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<uint>("bits");
        // One digit per query, in the order named beside the column; the test joins its answers
        // the same way, so a failure shows all seven at once.
        QTest::addColumn<QString>("answers"); // download debug attach execute memory verify restart
        // Neighbouring rows isolate one condition. 0x8 gives verify 1 and 0x20008 gives 0, so the
        // added 0x20000 takes it away. 0x13 gives memory access and restart only with a connected
        // target, never from remembered bits. Connected 0x11 lacks the 0x2 of 0x13 and loses
        // memory access but keeps restart.
        QTest::newRow("remembered 0x24") << false << 0x24u << "1 1 0 0 0 0 0";
        QTest::newRow("remembered 0x20008") << false << 0x20008u << "0 0 0 0 0 0 0";
        QTest::newRow("remembered 0x8") << false << 0x8u << "0 0 0 0 0 1 0";
        QTest::newRow("remembered memory and reset") << false << 0x13u << "0 0 0 0 0 0 0";
        QTest::newRow("connected memory and reset") << true << 0x13u << "0 0 0 0 1 0 1";
        QTest::newRow("connected read only") << true << 0x11u << "0 0 0 0 0 0 1";
        QTest::newRow("connected 0x424") << true << 0x424u << "1 1 1 0 0 0 0";
        QTest::newRow("connected 0x4c") << true << 0x4cu << "1 0 0 1 0 1 0";
    }

    void capabilityQueries()
    {
        QFETCH(bool, connected);
        QFETCH(uint, bits);
        QFETCH(QString, answers);
        Fixture f;
        // The bits passed here are the fake's capabilities. Connecting it and setting the property
        // on an unconnected window are the two sources the queries can draw on.
        FakeTarget target(bits, "Fake", &f.host);
        if (connected) {
            f.window->connectTarget(&target);
        } else {
            f.window->setProperty("autoConnectCapabilities", bits);
        }
        TestLumoraWindow &w = *f.window;
        const QStringList got{QString::number(w.canLoad()), QString::number(w.canStartDebugging()),
                              QString::number(w.canAttach()), QString::number(w.canExecute()),
                              QString::number(w.canAccessMemory()), QString::number(w.canVerify()),
                              QString::number(w.canRestart())};
        QCOMPARE(got.join(QLatin1Char(' ')), answers);
        // The property gives the same bits in both cases: unconnected it returns what was stored,
        // and connected it reports those of the target.
        QCOMPARE(w.property("autoConnectCapabilities").toUInt(), bits);
        QCOMPARE(w.isTargetConnected(), connected);
    }

    // The auto-connect target: read from the connected interface, else the
    // stored name; writing it asks for the unconnected state.
    void autoConnectProperty()
    {
        Fixture f;
        QVERIFY(!f.window->isTargetAutoConnectable());
        // A name alone makes the window auto-connectable; no target has to exist for it.
        QVERIFY(f.window->setProperty("autoConnectTarget", QStringLiteral("J-Link")));
        QCOMPARE(f.window->property("autoConnectTarget").toString(), QStringLiteral("J-Link"));
        QVERIFY(f.window->isTargetAutoConnectable());
        FakeTarget target(0x24, "Simulator", &f.host);
        f.window->connectTarget(&target);
        // The connected target's name hides the stored one: "J-Link" was written before, but
        // "Simulator" is read as long as that target is connected.
        QCOMPARE(f.window->property("autoConnectTarget").toString(), QStringLiteral("Simulator"));
        f.window->setProperty("autoConnectTarget", QStringLiteral("Other"));
        // Writing the name dropped the connection. Without that, the property would still answer
        // "Simulator" and the new name could not be read back.
        QVERIFY(!f.window->targetInterface());
        QCOMPARE(f.window->property("autoConnectTarget").toString(), QStringLiteral("Other"));
    }

    // ---- Target commands

    void targetCommands_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("states");
        // Builds the expected "name=enabled/text" list from one digit per command, in the order of
        // FakeTargetWindow::commandNames. The text is the selected target's name for command 0,
        // the connected target's for commands 2, 4 and 6, and empty for the others. With "0010..."
        // and "Probe", the third command reads "<name>=1/Probe". The digit string needs one
        // character for each name, as it is indexed without a check.
        const auto rows = [](const char *enabled, const QString &selected, const QString &connected) {
            QStringList states;
            int index = 0;
            for (const char *name : FakeTargetWindow::commandNames) {
                const bool selectedArgument = index == 0;
                const bool connectedArgument = index == 2 || index == 4 || index == 6;
                const QString text = selectedArgument ? selected : connectedArgument ? connected : QString();
                states << QStringLiteral("%1=%2/%3").arg(QLatin1String(name), QChar::fromLatin1(enabled[index]), text);
                ++index;
            }
            return states;
        };
        // Counting from 0: with no current item only 2, 4 and 6, the commands that carry the
        // connected target's name, are on. Selecting the connected target turns on 1 to 13 and 15,
        // busy leaves only 5, and a running debugger leaves 1 to 5. A selected but unconnected
        // JTAG target has 0 and 14 besides 2, 4 and 6. Without a memory name only 15 changes.
        QTest::newRow("no current item") << "none" << rows("0010101000000000", QString(), QStringLiteral("Probe"));
        QTest::newRow("current is connected") << "connected" << rows("0111111111111101", QString("Probe"),
                                                                   QStringLiteral("Probe"));
        QTest::newRow("busy") << "busy" << rows("0000010000000000", QString("Probe"), QStringLiteral("Probe"));
        QTest::newRow("debugging") << "debugging" << rows("0111110000000000", QString("Probe"), QStringLiteral("Probe"));
        QTest::newRow("jtag not connected") << "jtag" << rows("1010101000000010", QString("JTAG"),
                                                          QStringLiteral("Probe"));
        QTest::newRow("no memory names") << "no memories" << rows("0111111111111100", QString("Probe"),
                                                                QStringLiteral("Probe"));
    }

    void targetCommands()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, states);
        // The window is declared first and so destroyed last; the fakes below go before it.
        Fixture f;
        FakeTargetWindow targets;
        FakeTarget probe(0x10 | 0x800 | 0x100 | 0x80000 | 0x4000 | 0x2000 | 0x10000 | 0x8000, "Probe", &f.host);
        // Program... needs a memory with a name, as in the Targets window's
        // own rule; the base's one empty name is no memory of its own.
        probe.memories = {QStringLiteral("Flash")};
        FakeJTAGTarget jtag(&f.host);
        jtag.connected = false;
        targets.targets = {&probe, &jtag};
        // The hooks are set before the target is connected, so that the window already knows the
        // fake Targets window when the connection is made.
        f.window->setTargetWindowHooks(&targets);
        f.window->connectTarget(&probe);
        if (situation != QLatin1String("none"))
            targets.current = &probe;
        if (situation == QLatin1String("busy"))
            f.window->setBusy(true);
        if (situation == QLatin1String("debugging"))
            f.window->setState(StudioWindow::DebugRunning);
        // Replaces the current item set above: the selected target is now the unconnected one
        // while Probe stays connected, so the two names in the expected texts differ.
        if (situation == QLatin1String("jtag"))
            targets.current = &jtag;
        if (situation == QLatin1String("no memories"))
            probe.memories = {QString()};
        // The fakes are changed through plain fields, which tell the window nothing, so the update
        // is asked for explicitly before the states are read.
        f.window->updateTargetCommands();
        QCOMPARE(targets.states(), states);
        // Upload: connected, not busy and not debugging.
        QCOMPARE(f.window->uploadConnectedAction()->isEnabled(),
                 situation != QLatin1String("busy") && situation != QLatin1String("debugging"));
        // The fake Targets window is a local declared after the fixture and is destroyed before
        // it. The hook is taken out so that the window holds no pointer to it while it is being
        // torn down.
        f.window->setTargetWindowHooks(nullptr);
    }

    // ---- Stopping the debugger

    void confirmStopDebugging_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("stops");
        QTest::addColumn<int>("boxes");
        // `result` says whether the caller may go on, and `stops` whether the debugger was
        // stopped. Idle is true with no stop and no box, as there is nothing to stop. With the
        // setting off, the debugger is stopped without asking. Only a Cancel gives false, and then
        // nothing has been stopped.
        QTest::newRow("idle") << 0 << true << QList<int>{} << true << 0 << 0;
        QTest::newRow("setting off") << 2 << false << QList<int>{} << true << 1 << 0;
        QTest::newRow("yes") << 2 << true << QList<int>{StudioDialog::Yes} << true << 1 << 1;
        QTest::newRow("cancel") << 3 << true << QList<int>{StudioDialog::Cancel} << false << 0 << 1;
    }

    void confirmStopDebugging()
    {
        QFETCH(int, state);
        QFETCH(bool, confirm);
        QFETCH(QList<int>, answers);
        QFETCH(bool, result);
        QFETCH(int, stops);
        QFETCH(int, boxes);
        Fixture f;
        f.settings.set(QStringLiteral("Environment/Build/Confirm Debugger Stop"),
                       confirm ? QStringLiteral("Yes") : QStringLiteral("No"));
        f.window->setState(state);
        // The answers are queued before the call because the box is modal: the call returns only
        // once the box has been answered.
        MessageBoxAnswerQueue::push(answers);
        QCOMPARE(f.window->confirmStopDebugging(), result);
        QCOMPARE(f.window->stops, stops);
        // The number of boxes is checked as well as the result: "setting off" and "yes" both
        // return true after one stop and differ only in whether the user was asked.
        QCOMPARE(MessageBoxAnswerQueue::log().size(), boxes);
        if (boxes)
            QCOMPARE(MessageBoxAnswerQueue::log().first(), QStringLiteral("Stop debugging?"));
    }

    void refusedCloseKeepsTheTarget()
    {
        Fixture f;
        FakeTarget target(0x24, "Probe", &f.host);
        f.settings.set(QStringLiteral("Environment/Build/Confirm Debugger Stop"), QStringLiteral("Yes"));
        f.window->connectTarget(&target);
        f.window->setState(StudioWindow::DebugRunning);
        MessageBoxAnswerQueue::push({StudioDialog::Cancel});
        // The refusal has to come before anything is torn down: after the Cancel the target is
        // still connected. The second close, answered with Yes, shows that the first one left a
        // state that can still be closed.
        QVERIFY(!f.window->closeSolution());
        QCOMPARE(f.window->targetInterface(), &target);
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        QVERIFY(f.window->closeSolution());
        QVERIFY(!f.window->targetInterface());
    }

    // ---- Property changes

    void propertyChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("compileCommands");
        QTest::addColumn<bool>("packages");
        // Most rows come in pairs that mark the edge of a rule. "cortex_core_type" counts while
        // "core_type_x" does not, so the end of the name matters; "arm_architecture" counts while
        // "arm_Architecture" does not, so case matters; and the group must be exactly
        // "Preprocessor", since "Preprocessor2" has no effect.
        QTest::newRow("Preprocessor group") << "plain" << "Preprocessor" << "c_preprocessor_definitions" << true
                                            << false;
        QTest::newRow("group with cdefine") << "cdefine" << "Build" << "arm_library" << true << true;
        QTest::newRow("group without cdefine") << "group" << "Build" << "arm_library" << false << true;
        QTest::newRow("clang_gnu_version") << "plain" << "Code" << "clang_gnu_version" << true << false;
        QTest::newRow("cortex_core_type") << "plain" << "Code" << "cortex_core_type" << false << true;
        QTest::newRow("core_type_x") << "plain" << "Code" << "core_type_x" << false << false;
        QTest::newRow("package_dependencies") << "plain" << "Code" << "package_dependencies" << false << true;
        QTest::newRow("_architecture") << "plain" << "Code" << "arm_architecture" << false << true;
        QTest::newRow("_Architecture") << "plain" << "Code" << "arm_Architecture" << false << false;
        QTest::newRow("unrelated") << "plain" << "Preprocessor2" << "build_output" << false << false;
    }

    void propertyChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(bool, compileCommands);
        QFETCH(bool, packages);
        XMLElement groupElement("propertyGroup");
        groupElement.setAttribute("name", key.toLatin1());
        auto entry = std::make_unique<XMLElement>("groupEntry");
        // Builds propertyGroup > groupEntry > property > cdefine. Kind "group" leaves the entry
        // empty, so those two rows differ only in the cdefine element, and only the first asks for
        // new compile commands.
        if (kind == QLatin1String("cdefine")) {
            auto property = std::make_unique<XMLElement>("property");
            property->appendChild(std::make_unique<XMLElement>("cdefine"));
            entry->appendChild(std::move(property));
        }
        groupElement.appendChild(std::move(entry));
        // Declared after the element it may be built from, so it is destroyed before
        // `groupElement`.
        std::unique_ptr<PropertyClass> property;
        if (kind == QLatin1String("plain"))
            property = std::make_unique<PropertyClass>(key, PropertyClass::String, QStringLiteral("Page"), group,
                                                       key, QString(), QString(), 0);
        else
            property = std::make_unique<PropertyValueGroupClass>(&groupElement, false);
        // The static function gives the decision alone, without a window. The second half of the
        // test then sends the same property through a real window to see that the decision is
        // acted on.
        const LumoraWindow::PropertyChangeEffects effects = LumoraWindow::propertyChangeEffects(property.get());
        QCOMPARE(effects.compileCommands, compileCommands);
        QCOMPARE(effects.packageDependencies, packages);
        Fixture f;
        StudioBuildCommands *builds = f.window->builds();
        QVERIFY(builds);
        // Checked first because the test looks for a change from true to false; if it began as
        // false, the rows that need a new package check would pass without the window doing
        // anything.
        QVERIFY(builds->packageDependenciesChecked());
        f.window->propertyChanged(nullptr, QString(), property.get());
        // A change that concerns packages clears the mark, so the dependencies count as unchecked
        // again. "arm_architecture" turns it to false, "clang_gnu_version" leaves it true.
        QCOMPARE(builds->packageDependenciesChecked(), !packages);
    }

    // Connecting the project system: its property changes reach the window,
    // and the Targets window's interfaces read it; disconnecting undoes both.
    void projectSystemHooks()
    {
        Fixture f;
        LumoraGDBProjectSystem system(&f.macros, QStringLiteral("templates.xml"));
        FakeTargetWindow targets;
        FakeTarget first(0, "First", &f.host);
        FakeTarget second(0, "Second", &f.host);
        targets.targets = {&first, &second};
        f.window->setTargetWindowHooks(&targets);
        // The system has to be in place before connectProjectSystem(), which is what links it to
        // the window and to the targets. At the end the order is reversed: disconnect first, then
        // take the system away.
        f.window->useProjectSystem(&system);
        f.window->connectProjectSystem();
        QCOMPARE(first.projectSystem(), &system);
        QCOMPARE(second.projectSystem(), &system);
        PropertyClass architecture(QStringLiteral("arm_architecture"), PropertyClass::String, QStringLiteral("Code"),
                                   QStringLiteral("Code"), QStringLiteral("Architecture"), QString(), QString(), 0);
        StudioBuildCommands *builds = f.window->builds();
        // Emitted by the project system and not called on the window, so the effect below proves
        // the signal connection. The property's name ends in "_architecture", which clears the
        // package mark.
        Q_EMIT system.propertyChanged(nullptr, QStringLiteral("Debug"), &architecture);
        QVERIFY(!builds->packageDependenciesChecked());
        f.window->disconnectProjectSystem();
        QCOMPARE(first.projectSystem(), nullptr);
        QCOMPARE(second.projectSystem(), nullptr);
        // The project system and the fake Targets window are locals declared after the fixture, so
        // both die before the window. They are taken out here so that it isn't left pointing at
        // them.
        f.window->useProjectSystem(nullptr);
        f.window->setTargetWindowHooks(nullptr);
    }

    // The target status field's menu is the Targets window's, without key texts.
    void targetMenu()
    {
        Fixture f;
        FakeTargetWindow targets;
        targets.menu.addAction(QStringLiteral("Connect"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
        // Without a Targets window there is no menu: nothing pops up.
        const PopupSeen none = popupOf([&] { f.window->targetContextMenuRequested(QPoint(20, 20)); });
        // The empty list stands for no menu: the watcher adds texts only when it finds an active
        // popup.
        QVERIFY(none.texts.isEmpty());
        f.window->setTargetWindowHooks(&targets);
        const PopupSeen seen = popupOf([&] { f.window->targetContextMenuRequested(QPoint(20, 20)); });
        QCOMPARE(seen.texts, QStringList{QStringLiteral("Connect")});
        QVERIFY(targets.menu.property("keylessMenu").toBool());
        f.window->setTargetWindowHooks(nullptr);
    }

    // ---- Frames and projects

    void frameSelector()
    {
        Fixture f;
        TestLumoraWindow &w = *f.window;
        // The first project added becomes the one that debugger() answers with, which the check
        // below relies on before the frames are read.
        DebugProject *entry = w.addProject(QStringLiteral("Debug"));
        auto *debugger = static_cast<FakeDebugger *>(entry->debugger);
        for (int i = 0; i < 3; ++i)
            debugger->frames.push_back(std::make_unique<Frame>());
        QCOMPARE(w.debugger(), entry->debugger);
        w.setState(StudioWindow::DebugStopped);
        w.updateDebugState();
        QCOMPARE(w.switchFrameComboBox()->count(), 3);
        // The list shows the frames in reverse, so an entry's index is count - 1 - frame. With
        // three frames, frame 0 is entry 2, as here after a stop, frame 2 is entry 0, and frame 1
        // stays in the middle at entry 1.
        QCOMPARE(w.switchFrameComboBox()->currentIndex(), 2);
        w.selectCallFrame(2);
        QCOMPARE(w.switchFrameComboBox()->currentIndex(), 0);
        w.selectCallFrame(1);
        QCOMPARE(w.switchFrameComboBox()->currentIndex(), 1);
        w.setState(StudioWindow::DebugRunning);
        // With -1 no frame is selected. The list is emptied though the debugger still holds three
        // frames, and the text shown in their place depends on the window's state: "Running..."
        // here and "Not debugging" when idle.
        w.selectCallFrame(-1);
        QCOMPARE(w.switchFrameComboBox()->count(), 0);
        QCOMPARE(w.switchFrameComboBox()->emptyText(), QStringLiteral("Running..."));
        w.setState(StudioWindow::Idle);
        w.selectCallFrame(-1);
        QCOMPARE(w.switchFrameComboBox()->emptyText(), QStringLiteral("Not debugging"));
    }

    // Outside a session the selectors and the cycle-counter commands stay
    // as they are; in one the active project is selected.
    void debugActionsFollowTheSession()
    {
        Fixture f;
        TestLumoraWindow &w = *f.window;
        FakeTarget target(0x200 | 0x20, "Counter", &f.host);
        w.connectTarget(&target);
        w.addProject(QStringLiteral("Debug"));
        w.addProject(QStringLiteral("Release"));
        w.setState(StudioWindow::Idle);
        // Puts a selection in place that the update could disturb: entry 1 is chosen while the
        // active project is the first one. If the idle update touched the list, the index would
        // jump to 0.
        w.switchProjectComboBox()->addItems({QStringLiteral("a"), QStringLiteral("b")});
        w.switchProjectComboBox()->setCurrentIndex(1);
        w.updateDebugActions();
        QCOMPARE(w.switchProjectComboBox()->currentIndex(), 1);
        QVERIFY(!w.cycleCounterStartAction()->isEnabled());
        w.setState(StudioWindow::DebugStopped);
        w.updateDebugActions();
        // The same call now moves the selection from 1 to 0, the place of the first project added.
        // Only the state differs from the call above.
        QCOMPARE(w.switchProjectComboBox()->currentIndex(), 0);
        // The fake counter is not running: start offered, pause and reset not.
        QVERIFY(w.cycleCounterStartAction()->isEnabled());
        QVERIFY(!w.cycleCounterPauseAction()->isEnabled());
    }

    // The cycle-counter field's menu: start, pause, reset, without keys;
    // the terminal's menu: its own entries, without keys.
    void contextMenus()
    {
        Fixture f;
        // A key is set so that hiding it can be told from not having one; after the menu has
        // closed, the action is asked again to see that only the menu's texts were affected.
        f.window->cycleCounterStartAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+F11")));
        const PopupSeen cycles = popupOf([&] { f.window->cycleCounterMenuRequested(QPoint(20, 20)); });
        QCOMPARE(cycles.texts, (QStringList{QStringLiteral("DebugCycleCounterStart"),
                                            QStringLiteral("DebugCycleCounterPause"),
                                            QStringLiteral("DebugCycleCounterReset")}));
        QVERIFY(cycles.shortcutTextsHidden);
        // The command keeps its key for the rest of the IDE.
        QCOMPARE(f.window->cycleCounterStartAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+F11")));

        TargetIOServerWindow *window = f.window->debugTerminalWindow();
        // Taken out of the main window, the terminal becomes a window of its own that can be shown
        // and exposed while the fixture's main window isn't shown.
        window->setParent(nullptr);
        window->resize(300, 200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QMenu own;
        // Fills a second menu from the same source, as the measure for the real one. The
        // comparison is by number of entries, so entries may be added to the terminal without a
        // change here.
        window->terminal()->addContextMenuItems(&own);
        QVERIFY(!own.actions().isEmpty());
        const PopupSeen terminal = popupOf([&] {
            // A hand-made event is sent directly to the window. It carries both the local and the
            // global position, as a menu is placed by the global one.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(window, &event);
        });
        QCOMPARE(terminal.texts.size(), own.actions().size());
        QVERIFY(terminal.shortcutTextsHidden);
        // Gives the terminal back to the main window as its child, as it was before, so that it is
        // again released together with it.
        window->setParent(f.window.get());
    }

    // ---- Scripts

    void scriptObjects()
    {
        Fixture f;
        f.macros.setSystemMacro(QStringLiteral("PackagesDir"), QStringLiteral("/packages/here"), QString());
        FakeTarget target(0x24, "Probe", &f.host);
        f.window->connectTarget(&target);
        f.window->setTargetHelper(&f.host);
        // The objects are checked in two contexts because what addScriptObjects() adds depends on
        // the connection at that moment. A new context shows the unconnected case without the
        // TargetInterface property the first one already has.
        ESContext *context = ESContext::create();
        QVERIFY(context);
        f.window->addScriptObjects(context);
        QVERIFY(context->nativeGlobal()->loadPaths().contains(QStringLiteral("/packages/here")));
        QVERIFY(context->hasProperty(context->globalObject(), esIntern(QStringLiteral("TargetInterface"))));
        // Connecting null is the way to disconnect: afterwards the window has no target to offer
        // to a script.
        f.window->connectTarget(nullptr);
        ESContext *unconnected = ESContext::create();
        f.window->addScriptObjects(unconnected);
        QVERIFY(!unconnected->hasProperty(unconnected->globalObject(), esIntern(QStringLiteral("TargetInterface"))));
        f.window->setTargetHelper(nullptr);
    }

    // ---- File types

    void fileTypes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("defaultAction");
        // `actions` is a set of bits and the default action, 4, is one of them in each row: 4
        // alone, 14 = 8 + 4 + 2, and 20 = 16 + 4. Different suffixes may share one format, as
        // "bin" and "rom" do with "bin", and "s19" and "srec" with "srec".
        QTest::newRow("memory map") << "Board_Memory_Definition_File" << "MemoryMapFileType" << "" << "" << false << 4
                                    << 4;
        QTest::newRow("bin") << "bin" << "LoadFileFileType" << "Binary load file" << "bin" << true << 14 << 4;
        QTest::newRow("rom") << "rom" << "LoadFileFileType" << "Binary load file" << "bin" << true << 14 << 4;
        QTest::newRow("hex") << "hex" << "LoadFileFileType" << "Intel Hex load file" << "ihex" << false << 14 << 4;
        QTest::newRow("lst") << "lst" << "LoadFileFileType" << "Hex load file" << "hex" << false << 14 << 4;
        QTest::newRow("txt") << "txt" << "LoadFileFileType" << "TI Hex load file" << "tihex" << false << 14 << 4;
        QTest::newRow("s19") << "s19" << "LoadFileFileType" << "Motorola S-Record load file" << "srec" << false
                             << 14 << 4;
        QTest::newRow("srec") << "srec" << "LoadFileFileType" << "Motorola S-Record load file" << "srec" << false
                              << 14 << 4;
        for (const char *key : {"stp", "stapl", "jam"})
            QTest::newRow(key) << key << "STAPLScriptFileType" << "" << "" << false << 20 << 4;
    }

    void fileTypes()
    {
        QFETCH(QString, key);
        QFETCH(QString, typeName);
        QFETCH(QString, displayName);
        QFETCH(QString, format);
        QFETCH(bool, binary);
        QFETCH(int, actions);
        QFETCH(int, defaultAction);
        Fixture f;
        FileType *type = typeOf(f, key);
        QVERIFY(type);
        QCOMPARE(type->name(), displayName);
        QCOMPARE(type->isBinary(), binary);
        QCOMPARE(type->actions(), actions);
        QCOMPARE(type->defaultAction(), defaultAction);
        // The class is checked by a cast in addition to the values, since the memory map and the
        // STAPL types both have an empty display name. The format name exists only on the load
        // file type.
        if (typeName == QLatin1String("LoadFileFileType")) {
            auto *load = dynamic_cast<LoadFileFileType *>(type);
            QVERIFY(load);
            QCOMPARE(QLatin1String(load->formatName()), format);
        } else if (typeName == QLatin1String("STAPLScriptFileType")) {
            QVERIFY(dynamic_cast<STAPLScriptFileType *>(type));
        } else {
            QVERIFY(dynamic_cast<MemoryMapFileType *>(type));
        }
    }

    // A second disassembly of one file raises the first view; the view gets
    // the type's format.
    void disassemblyViews()
    {
        Fixture f;
        QStringList made;
        // The factory stands in for the real view and notes each call, so `made` tells how many
        // views were created and with which format. The fake view is made with 2 as its last
        // argument, the same number findCodeEdit() is asked with below.
        setLoadFileDisassemblyFactory([&](StudioWindow *window, const Path &path, const char *format,
                                          ProjectElement *, const QString &) {
            made << path.fileName() + QLatin1Char(' ') + QLatin1String(format);
            auto *view = new CodeEdit(window, nullptr, {}, 2);
            view->load(path);
            return view;
        });
        const QString hex = f.settings.directory.filePath(QStringLiteral("image.hex"));
        const QString rom = f.settings.directory.filePath(QStringLiteral("image.rom"));
        QVERIFY(hostide::writeFile(hex, ":00000001FF\n"));
        QVERIFY(hostide::writeFile(rom, "rom"));
        FileType *hexType = typeOf(f, QStringLiteral("hex"));
        QVERIFY(hexType->disassemble(Path(hex), nullptr));
        QVERIFY(hexType->disassemble(Path(hex), nullptr));
        QVERIFY(typeOf(f, QStringLiteral("rom"))->disassemble(Path(rom), nullptr));
        // Three calls but two entries: the second request for image.hex returned true without
        // reaching the factory. The formats follow the file type and not the suffix, so ".rom"
        // arrives as "bin".
        QCOMPARE(made, (QStringList{QStringLiteral("image.hex ihex"), QStringLiteral("image.rom bin")}));
        QVERIFY(f.window->findCodeEdit(Path(hex), 2));
        setLoadFileDisassemblyFactory({});
        // A path without a view is needed here, as image.hex would simply be raised again. With
        // the factory cleared there is nothing to make a view with, and the call returns false.
        const QString other = f.settings.directory.filePath(QStringLiteral("other.hex"));
        QVERIFY(!hexType->disassemble(Path(other), nullptr));
    }

    void staplRun()
    {
        Fixture f;
        const QString script = f.settings.directory.filePath(QStringLiteral("chip.jam"));
        // The length is given because the text holds a zero byte: 13 characters, the zero and 7
        // more make 21. Without it the QByteArray would end at the zero, and the file would not
        // test what it is meant to.
        QVERIFY(hostide::writeFile(script, QByteArray("ACTION X = P;\0ignored", 21)));
        FileType *jam = typeOf(f, QStringLiteral("jam"));
        QVERIFY(jam->run(Path(script), nullptr));
        // Only the part before the zero byte reaches the window, together with the path of the
        // script.
        QCOMPARE(f.window->scripts, QStringList{script + QStringLiteral(": ACTION X = P;")});
        // The answer is queued for the error box that the missing file brings up. The script count
        // stays at 1 afterwards, so a file that can't be read is not run as an empty script.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QVERIFY(!jam->run(Path(f.settings.directory.filePath(QStringLiteral("missing.jam"))), nullptr));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't open file")});
        QCOMPARE(f.window->scripts.size(), 1);
    }

    // The CPU register reader keeps the document and drops the warnings.
    void cpuRegisterDocument()
    {
        MacroTable macros;
        CPURegistersXMLPP2 document(macros);
        QVERIFY(document.loadPreprocessedText(
            "<Registers><include/><RegisterGroup name=\"CPU\"><Register name=\"r0\"/></RegisterGroup></Registers>",
            QString(), true));
        XMLElement *root = document.rootElement();
        QVERIFY(root);
        QCOMPARE(QByteArray(root->name()), QByteArray("Registers"));
        // The search starts at the root's first child, the empty include element, and the wanted
        // Register lies inside the RegisterGroup next to it. It is found only if the search goes
        // on to siblings and down into them.
        QVERIFY(findNamedElement(root->firstChild(), "Register", true));
    }

    // ---- The target-interface base

    void targetInterfaceDefaults()
    {
        MacroTable macros;
        RecordingHost host(&macros);
        // A target with no capabilities, so the base class answers. The host records the calls it
        // gets, and the empty list at the end shows that none of the three notifications below
        // reaches it.
        FakeTarget target(0, "Plain", &host);
        QVERIFY(!target.canDetectDisconnection());
        // The default is a list with one empty name and not an empty list. Code that looks for a
        // real memory has to check the name as well as the number of entries.
        QCOMPARE(target.downloadRegionNames(), QStringList{QString()});
        target.debugProjectFailed(nullptr, QStringLiteral("failed"));
        target.finishAccess(true);
        target.releaseLoadFile(nullptr);
        QVERIFY(host.calls.isEmpty());
    }

    // ---- The real window that studio starts

    // The Call Graph of the real window reads the program the build made:
    // the window hands out a view of the ELF file.
    void callGraphShowsTheBuiltProgram()
    {
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        producttest::Product product;
        buildSample(product);
        // A failed check inside buildSample() ends only the helper, so the test has to stop here
        // by itself.
        if (QTest::currentTestFailed())
            return;
        LumoraWindow *window = product.window();
        // The linked program keeps no relocations: main's two calls come
        // from its code.
        CallGraphWindow *graph = nullptr;
        QTreeWidgetItem *mainRow = shownCallGraphRow(&graph, QStringLiteral("main"));
        QVERIFY(mainRow);
        QStringList callees;
        for (int i = 0; i < mainRow->childCount(); ++i)
            callees << mainRow->child(i)->text(0);
        // The tree's order of callees isn't part of what is checked, so the names are sorted
        // before they are compared.
        callees.sort();
        QCOMPARE(callees, (QStringList{QStringLiteral("led_init"), QStringLiteral("led_toggle")}));
        // Asking again for the same unchanged program shares the view.
        const Path program(window->projectSystem()->outputFilePath(window->projectWindow()->activeProject(),
                                                                 window->buildConfiguration(), 1));
        // The second open returns the same pointer as the first, so one object stands for two
        // users. Each open is paired with a close below; with only one of them the view would
        // still count as in use.
        ObjectFileInterface *first = window->openObjectFile(program, false);
        QVERIFY(first);
        QCOMPARE(window->openObjectFile(program, false), first);
        window->closeObjectFile(first);
        window->closeObjectFile(first);
    }

    // Call Graph > Go To Disassembly and Go To Disassembly Call Site chosen
    // in the window's context menu (a right click on the row) on the
    // converted sample, whose program lies in an output directory relative
    // to its project: the program's disassembly view opens on main's first
    // instruction (the line below its heading "<main>:"), then moves to
    // main's call of led_init (a "bl" to the address arm-none-eabi-nm
    // gives led_init, without its Thumb bit).
    void callGraphGoesToTheDisassembly()
    {
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-nm"), QStringLiteral("binutils-arm-none-eabi"));
        producttest::Product product;
        buildSample(product);
        if (QTest::currentTestFailed())
            return;
        LumoraWindow *window = product.window();
        ProjectElement *project = window->projectWindow()->activeProject();
        const QString configuration = window->buildConfiguration();
        // The sample must keep a relative output path, or the test would no longer cover the case
        // it describes. With 0 as the last argument the path is the relative one; the program is
        // then looked up by the path the same call gives with 1.
        QVERIFY2(QDir::isRelativePath(window->projectSystem()->outputFilePath(project, configuration, 0)),
                 qPrintable(window->projectSystem()->outputFilePath(project, configuration, 0)));
        const Path program(window->projectSystem()->outputFilePath(project, configuration, 1));
        CallGraphWindow *graph = nullptr;
        QTreeWidgetItem *mainRow = shownCallGraphRow(&graph, QStringLiteral("main"));
        QVERIFY(mainRow);
        QVERIFY(chooseFromContextMenu(graph->tree(), mainRow, QStringLiteral("Go To Disassembly")));
        auto *view = window->findCodeEdit(program, 2);
        QVERIFY2(dynamic_cast<StudioFileDisassemblyView *>(view), "no disassembly view of the program");
        // Waits until the view has a current line. The bound is above 1 and not 0 because the next
        // check reads the line before it.
        QTRY_VERIFY(view->executionLine() > 1);
        QCOMPARE(inspect(view).buffer().lineText(view->executionLine() - 2), QStringLiteral("<main>:"));
        mainRow->setExpanded(true);
        QTreeWidgetItem *call = findCallGraphRow(mainRow, QStringLiteral("led_init"));
        // The search also looks at the row it starts from, so a result equal to mainRow would be
        // no callee.
        QVERIFY(call && call != mainRow);
        QVERIFY(chooseFromContextMenu(graph->tree(), call, QStringLiteral("Go To Disassembly Call Site")));
        // Still the same view: the second command moves the open disassembly to another line and
        // doesn't open another one.
        QCOMPARE(window->findCodeEdit(program, 2), view);
        const quint64 ledInit = symbolAddress(
            armlisting::run(QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-nm")), {program.toString()}),
            QStringLiteral("led_init"));
        QVERIFY(ledInit != 0);
        // simplified() turns the tabs and column padding of the listing into single blanks, so the
        // ending can be compared with " bl #0x...".
        const QString callLine = inspect(view).buffer().lineText(view->executionLine() - 1).simplified();
        // The symbol's lowest bit marks Thumb code and isn't part of the address a branch goes to.
        // A symbol at 0x8000189 is thus expected as "bl #0x8000188".
        QVERIFY2(callLine.endsWith(QStringLiteral(" bl #0x") + QString::number(ledInit & ~quint64(1), 16)),
                 qPrintable(callLine));
    }

    // The Project Explorer's Open With submenus, opened by a right click on
    // the row, list the built-in tools that apply to the row, by their
    // names, and each entry opens what it names: on the program's row (an
    // output file) the Disassembler opens the program's disassembly view;
    // on the map file's row, with no Disassembler, the Binary Editor opens
    // its bytes; on a source file's row the editors
    // and the source tools are offered, the Code Editor opens the file; on
    // the project's row Open With (Recursive) offers the Disassembler of
    // the project's program and the Syntax Checker.
    void projectExplorerOpenWith()
    {
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        producttest::Product product([](ProductStartup &) {
            // The user's choice in the Options: the build's files are listed.
            if (EnvironmentPropertyValue *shown =
                    environmentSetting(QStringLiteral("Environment/Project Explorer/Show Output Files")))
                shown->setPropertyValue(QStringLiteral("Yes"));
        });
        buildSample(product);
        if (QTest::currentTestFailed())
            return;
        LumoraWindow *window = product.window();
        ProjectElement *project = window->projectWindow()->activeProject();
        const Path program(window->projectSystem()->outputFilePath(project, window->buildConfiguration(), 1));
        LumoraProjectWindow *projects = window->lumoraProjectWindow();
        QVERIFY(projects);
        QTreeWidget *tree = projects->listView();
        // Returns the first row in tree order that meets the condition, or null. Rows that are not
        // a ProjectItem are passed over by the cast.
        const auto rowOf = [tree](const std::function<bool(ProjectItem *)> &wanted) -> ProjectItem * {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                auto *item = dynamic_cast<ProjectItem *>(*it);
                if (item && wanted(item))
                    return item;
            }
            return nullptr;
        };
        ProjectItem *programRow = nullptr;
        // The row of an output file may appear some time after the build, so the search is
        // repeated for up to 10 seconds. The assignment inside the condition takes the row anew on
        // each try.
        QTRY_VERIFY_WITH_TIMEOUT((programRow = rowOf([&](ProjectItem *item) {
                                      return item->isOutputFile() && item->path() == program;
                                  })) != nullptr,
                                 10000);
        // Lists what kind of editor each open document of that path has. The disassembly view is
        // also a CodeEdit, so it is asked for inside that case; an editor that is no CodeEdit
        // counts as "other", which is how the Binary Editor shows up below.
        const auto opened = [window](const Path &path) {
            QStringList kinds;
            for (Edit *editor : window->editors()) {
                if (editor->path() != path)
                    continue;
                if (auto *code = dynamic_cast<CodeEdit *>(editor))
                    kinds << (dynamic_cast<StudioFileDisassemblyView *>(code) ? QStringLiteral("disassembly")
                                                                               : QStringLiteral("code"));
                else
                    kinds << QStringLiteral("other");
            }
            return kinds;
        };

        QStringList entries = contextSubmenu(tree, programRow, QStringLiteral("Open &With"), QStringLiteral("&Disassembler"));
        // The texts carry their mnemonics, and the order of the tools is checked as well. A
        // separator would show up in the list as "-".
        QCOMPARE(entries, (QStringList{"&Disassembler", "&Code Editor", "&Binary Editor", "System &Web Browser"}));
        QTRY_COMPARE(opened(program), QStringList{"disassembly"});
        ProjectItem *mapRow = rowOf([](ProjectItem *item) {
            return item->isOutputFile() && item->path().toString().endsWith(QLatin1String(".map"));
        });
        QVERIFY(mapRow);
        entries = contextSubmenu(tree, mapRow, QStringLiteral("Open &With"), QStringLiteral("&Binary Editor"));
        QCOMPARE(entries, (QStringList{"&Code Editor", "&Binary Editor", "System &Web Browser"}));
        QTRY_COMPARE(opened(mapRow->path()), QStringList{"other"});

        ProjectItem *sourceRow = rowOf([](ProjectItem *item) { return item->isFile() && item->text(0) == "led.c"; });
        QVERIFY(sourceRow);
        const Path source = sourceRow->sourceControlPath();
        // Taken before the menu is used: if the file is already open, choosing the Code Editor
        // need not add an editor, and the check for exactly one new entry is left out. That the
        // file ends up as the active editor is checked in both cases.
        const QStringList before = opened(source);
        entries = contextSubmenu(tree, sourceRow, QStringLiteral("Open Wit&h"), QStringLiteral("&Code Editor"));
        QCOMPARE(entries, (QStringList{"&Disassembler", "&Code Editor", "&Binary Editor", "&Preprocessor",
                                       "Show D&efines", "&Syntax Checker", "Code &Formatter"}));
        if (before.isEmpty())
            QTRY_COMPARE(opened(source), QStringList{"code"});
        QTRY_COMPARE(window->activeCodeEdit(1) ? window->activeCodeEdit(1)->path() : Path(), source);

        ProjectItem *projectRow = rowOf([project](ProjectItem *item) { return item->element() == project; });
        QVERIFY(projectRow);
        // With an empty last argument the submenu is only read and nothing is chosen, so the tools
        // are not run over the whole project.
        entries = contextSubmenu(tree, projectRow, QStringLiteral("Open &With (Recursive)"), QString());
        QCOMPARE(entries, (QStringList{"&Disassembler", "&Syntax Checker"}));
    }

    // The sample as the real build command builds it, opened by the
    // Disassembler tool: the built-in ELF view, whose code lines are
    // objdump's (addresses, lengths, mnemonics; data words as data).
    void elfViewOfTheBuiltProgramIsObjdumps()
    {
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-objdump"), QStringLiteral("binutils-arm-none-eabi"));
        producttest::Product product;
        buildSample(product);
        if (QTest::currentTestFailed())
            return;
        LumoraWindow *window = product.window();
        // The path is cleaned because it is compared as text with the view's path, which is
        // cleaned in the same way. A leftover "./" on one side would make equal files look
        // different.
        const QString program = QDir::cleanPath(window->projectSystem()->outputFilePath(
            window->projectWindow()->activeProject(), window->buildConfiguration(), 1));
        Tool *tool = nullptr;
        for (Tool *builtIn : window->builtInTools()) {
            if (builtIn->objectName() == QLatin1String("Tool.Disassembler"))
                tool = builtIn;
        }
        QVERIFY(tool);
        // The tool gets its file before its command is fired; the command itself carries no path.
        tool->setTargetFile(program);
        QVERIFY(hostide::fire(QStringLiteral("Tool.Disassembler")));
        StudioElfDisassemblyView *view = nullptr;
        // The view is looked for among all widgets by its type and path, as firing the command
        // returns only whether it ran and not what it opened.
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *candidate = dynamic_cast<StudioElfDisassemblyView *>(widget);
                candidate && QDir::cleanPath(candidate->path().toString()) == program)
                view = candidate;
        }
        QVERIFY(view);
        QVERIFY(view->index());
        QStringList lines;
        for (int i = 0; i < inspect(view).buffer().lineCount(); ++i)
            lines << inspect(view).buffer().lineText(i);
        QMap<QString, QList<armlisting::Row>> shown = armlisting::listingRows(lines, *view->index());
        // -d disassembles the code sections. By default objdump leaves out longer runs of zeros,
        // and -z makes it print them, so that the rows can be compared one to one with those of
        // the view.
        const QMap<QString, QList<armlisting::Row>> expected = armlisting::objdumpRows(
            armlisting::run(QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-objdump")),
                            {QStringLiteral("-d"), QStringLiteral("-z"), program}));
        QVERIFY(expected.contains(QStringLiteral(".text")));
        // The view also lists the data sections' rows, which objdump -d leaves out.
        for (const QString &section : shown.keys()) {
            if (!expected.contains(section))
                shown.remove(section);
        }
        const QStringList different = armlisting::differences(expected, shown);
        QVERIFY2(different.isEmpty(), qPrintable(different.join(QLatin1Char('\n'))));
        // Sections that only the view has were removed above, so this catches the other direction:
        // a section objdump lists and the view lacks.
        QCOMPARE(shown.keys(), expected.keys());
    }

    // The Targets window of the real window offers the window's target
    // kinds; a new target of the first kind is the one the window's target
    // questions see, and Debug > Debug Windows > Targets is its show
    // command.
    void targetsWindowServesTheWindow()
    {
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        LumoraWindow *window = product.window();
        TargetWindow *targets = TargetWindow::instance();
        QVERIFY(targets);
        QVERIFY(window->targetWindowHooks());
        // The window reaches the Targets window only through its hooks, so they have to hand out
        // the very same action and menu and not copies.
        QCOMPARE(window->targetWindowHooks()->showCommand(), static_cast<QAction *>(targets->showCommand()));
        QCOMPARE(window->targetWindowHooks()->targetMenu(), static_cast<QMenu *>(targets->targetMenu()));
        const QList<QByteArray> kinds = debugWindowHost()->targetInterfaceFactory()->typeNames();
        // Checked before the name is turned into an index: for a missing kind indexOf() would give
        // -1, and newTarget() would be called with that.
        QVERIFY2(kinds.contains("GDB"), kinds.join(' ').constData());
        const qsizetype before = targets->targetInterfaces().size();
        targets->newTarget(int(kinds.indexOf("GDB")));
        QCOMPARE(targets->targetInterfaces().size(), before + 1);
        // The new target is taken from the end of the list. It must be both the last one the hooks
        // list and their current target, so creating one also selects it.
        TargetInterface *made = targets->targetInterfaces().last();
        QCOMPARE(window->targetWindowHooks()->targetInterfaces().last(), made);
        QCOMPARE(window->targetWindowHooks()->currentTarget(), made);
        QVERIFY(hostide::fire(QStringLiteral("ShowTargetWindow")));
        QTRY_VERIFY(targets->isVisible());
    }

    void studioStartsTheGdbWindow()
    {
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        // The cast is the point of the test: the product has to start the gdb window and not some
        // other LumoraWindow.
        auto *window = dynamic_cast<LumoraGDBWindow *>(product.window());
        QVERIFY(window);
        QCOMPARE(lumoraWindow, window);

        // The Debug Terminal's show command docks the terminal.
        QVERIFY(hostide::fire(QStringLiteral("ShowDebugTerminalWindow")));
        QApplication::processEvents();
        TargetIOServerWindow *terminal = window->debugTerminalWindow();
        QVERIFY(terminal->isVisible());
        QCOMPARE(terminal->name(), QStringLiteral("DebugTerminalWindow"));
        // The dock site is asked for each layout by name, and the two answers differ:
        // "*DockBottom" for Debug and plain "DockBottom" for Edit.
        QCOMPARE(terminal->dockSite(QStringLiteral("Debug")), QStringLiteral("*DockBottom"));
        QCOMPARE(terminal->dockSite(QStringLiteral("Edit")), QStringLiteral("DockBottom"));

        // The Debug menu holds the download, verify and switch menus.
        QMenu *debug = nullptr;
        for (QAction *entry : studioMenuBar(window)->actions()) {
            if (entry->menu() && entry->menu()->title() == QLatin1String("&Debug"))
                debug = entry->menu();
        }
        QVERIFY(debug);
        QStringList placed;
        // A submenu is represented by an action of its own, and the name sits on the menu, so the
        // menu's object name is taken where there is one.
        for (QAction *entry : debug->actions())
            placed << (entry->menu() ? entry->menu()->objectName() : entry->objectName());
        for (const char *name : {"TargetDownloadMenu", "TargetVerifyMenu", "DebugSwitchProject",
                                 "DebugDownloadActive", "DebugVerifyActive"})
            QVERIFY2(placed.contains(QLatin1String(name)), name);
        QVERIFY(!window->uploadConnectedAction()->isEnabled());

        // gdb reaches its target: a start and an attach are offered unconnected.
        QVERIFY(!window->isTargetConnected());
        QCOMPARE(window->property("autoConnectTarget").toString(), QStringLiteral("GDB"));
        window->updateDebugActions();
        QAction *start = commandTable->findCommand(QStringLiteral("Debug.StartActive"));
        QVERIFY(start && start->isEnabled());
        QAction *attach = commandTable->findCommand(QStringLiteral("DebugAttachActive"));
        QVERIFY(attach);
        QCOMPARE(attach->isEnabled(), window->canAttach());
        // Two values that differ only in 0x400 are remembered while no target is connected. 0x24
        // turns attach off and 0x424 turns it on. The update has to be called after each change,
        // as the command keeps its old state until then.
        window->setAutoConnectCapabilities(0x24);
        window->updateDebugActions();
        QVERIFY(!attach->isEnabled());
        window->setAutoConnectCapabilities(0x424);
        window->updateDebugActions();
        QVERIFY(attach->isEnabled());

        // The factory offers the target kinds.
        QStringList kinds;
        for (const TargetInterfaceFactoryEntry &entry : window->targetInterfaceFactory()->entries())
            kinds << QString::fromLatin1(entry.name);
        QCOMPARE(kinds, (QStringList{QStringLiteral("GDB"), QStringLiteral("GDB Server"),
                                     QStringLiteral("Serial Loader Target Interface")}));

        // A ".hex" opened from File > Open is offered for disassembly.
        FileType *hex = window->fileTypes().fileType(Path(product.work.filePath(QStringLiteral("a.hex"))), false);
        QVERIFY(hex);
        QVERIFY(hex->actions() & FileType::Disassemble);

        // Tools > Options opens the product's dialog.
        QString dialogClass;
        // The options dialog is modal, so fire() below doesn't return until it is closed. The
        // timer runs inside the dialog's event loop, notes the class name and rejects the dialog;
        // it has to be started before the command is fired. It repeats, so a tick that comes too
        // early does no harm.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialogClass = QLatin1String(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        closer.start(50);
        QVERIFY(hostide::fire(QStringLiteral("ToolOptions")));
        QCOMPARE(dialogClass, QStringLiteral("LumoraEnvironmentOptionsDialog"));

        // The debugger of a debug project: gdb with this window as its host.
        ProjectElement *project = window->projectWindow()->activeProject();
        QVERIFY(project);
        SymbolicDebuggerInterface *made = window->createDebugger(project, QStringLiteral("Debug"), nullptr);
        auto *gdb = dynamic_cast<LumoraGDBDebugger *>(made);
        QVERIFY(gdb);
        QVERIFY(gdb->terminalTTY().isEmpty());
        QVERIFY(gdb->host());
        QCOMPARE(gdb->host()->projectSystem(), window->projectSystem());
        // The window made the debugger and the window takes it back. Its pointer must not be used
        // after this call.
        window->destroyDebugger(project, made);

        // The converted project's Debug page lists the gdb session properties.
        PropertyClassSet set;
        window->gdbProjectSystem()->addRegisteredProperties(project, QStringLiteral("Debug"), set);
        QStringList debugPage;
        for (const PropertyClass *definition : set) {
            if (definition->page() == QLatin1String("Debug"))
                debugPage << definition->name();
        }
        // Only the presence of these three keys is required, so the page may hold further
        // properties.
        for (const char *key : {"gdb_executable", "remote_protocol", "remote_target"})
            QVERIFY2(debugPage.contains(QLatin1String(key)), key);
    }

    // The shipped window's connection: the status field unconnected with its
    // menu, the upload and switch commands in the Debug menu, the frame
    // selector's text, and the debug project editors of the project's
    // properties.
    void gdbWindowConnectionState()
    {
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        auto *window = dynamic_cast<LumoraGDBWindow *>(product.window());
        QVERIFY(window);

        auto *status = qobject_cast<TextIconLabel *>(window->statusFields().value(0));
        QVERIFY(status);
        QCOMPARE(status->objectName(), QStringLiteral("TargetStatus"));
        QCOMPARE(status->text(0), QStringLiteral(" Disconnected (GDB)"));
        TargetWindow *targets = TargetWindow::instance();
        QVERIFY(targets);
        const QList<QByteArray> kinds = debugWindowHost()->targetInterfaceFactory()->typeNames();
        // Creates the target first: the connect menu of the status field is then the one of a
        // Targets window with an entry to connect.
        targets->newTarget(int(kinds.indexOf("GDB")));
        // Emitting the label's signal takes the same path as a right click on the field, without
        // depending on where the field lies on the screen.
        const PopupSeen menu = popupOf([&] { Q_EMIT status->contextMenuRequested(QPoint(20, 20)); });
        QVERIFY2(!menu.texts.isEmpty(), "the Targets window's connect menu");
        QVERIFY(menu.shortcutTextsHidden);

        QMenu *debug = nullptr;
        for (QAction *entry : studioMenuBar(window)->actions()) {
            if (entry->menu() && entry->menu()->title() == QLatin1String("&Debug"))
                debug = entry->menu();
        }
        QVERIFY(debug);
        QAction *upload = nullptr;
        QMenu *switcher = nullptr;
        for (QAction *entry : debug->actions()) {
            if (entry->objectName() == QLatin1String("TargetUploadConnected"))
                upload = entry;
            if (entry->menu() && entry->menu()->objectName() == QLatin1String("DebugSwitchProject"))
                switcher = entry->menu();
        }
        // The menu and the command table have to share one action. With two, enabling one of them
        // would leave the other as it was.
        QCOMPARE(upload, commandTable->findCommand(QStringLiteral("TargetUploadConnected")));
        QVERIFY(upload && !upload->isEnabled());
        QVERIFY(!upload->text().isEmpty());
        QVERIFY(switcher);
        // The signal makes the menu fill itself as it would on opening, but without showing it.
        // Its entries are only read after that.
        Q_EMIT switcher->aboutToShow();
        QCOMPARE(switcher->actions().size(), 1);
        QCOMPARE(switcher->actions().first()->text(), QStringLiteral("(Not connected)"));
        QVERIFY(!switcher->actions().first()->isEnabled());

        window->selectCallFrame(0);
        QCOMPARE(window->switchFrameComboBox()->emptyText(), QStringLiteral("Not debugging"));

        // The Targets window connects through the window: a debug project
        // for the active project, the target in the status field, the
        // upload command offered; its disconnect command ends it.
        TargetInterface *gdbTarget = targets->targetInterfaces().last();
        targets->connectTarget(gdbTarget);
        QCOMPARE(window->targetInterface(), gdbTarget);
        QCOMPARE(window->debugProjects().size(), 1);
        QCOMPARE(window->debugProjects().first()->project, window->projectWindow()->activeProject());
        QVERIFY(dynamic_cast<LumoraGDBDebugger *>(window->debugger()));
        // The field shows the name between two blanks while connected, and " Disconnected (name)"
        // once the connection has ended. The name is taken from the target and not written out, so
        // a renamed target still passes.
        QCOMPARE(status->text(0), QLatin1Char(' ') + gdbTarget->name() + QLatin1Char(' '));
        QVERIFY(upload->isEnabled());
        // The command reaches the window's upload, which tells at once that
        // the gdb target has no memory of its own to upload (one error box,
        // no upload dialog).
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        upload->trigger();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Error reported"});
        QVERIFY(!QApplication::activeModalWidget());
        MessageBoxAnswerQueue::clear();
        QAction *disconnect = commandTable->findCommand(QStringLiteral("TargetDisconnectConnected"));
        QVERIFY(disconnect && disconnect->isEnabled());
        disconnect->trigger();
        // Disconnecting also removes the debug project that connecting had created, so both are
        // checked, and the upload command is off again.
        QCOMPARE(window->targetInterface(), nullptr);
        QVERIFY(window->debugProjects().isEmpty());
        QCOMPARE(status->text(0), QStringLiteral(" Disconnected (") + gdbTarget->name() + QLatin1Char(')'));
        QVERIFY(!upload->isEnabled());

        // The project's debug project lists open their own choosers.
        ProjectElement *project = window->projectWindow()->activeProject();
        QVERIFY(project);
        ProjectSystem *system = window->projectSystem();
        // Two of the keys share one editor, which lists projects; the third has its own for
        // configurations.
        const struct
        {
            const char *key;
            const char *editor;
        } rows[] = {{"debug_dependent_projects", "DebugAdditionalProjectsEditor"},
                    {"debug_load_additional_projects", "DebugAdditionalProjectsEditor"},
                    {"debug_additional_configurations", "DebugAdditionalConfigurationsEditor"}};
        for (const auto &row : rows) {
            const PropertyClass *definition = system->findPropertyClass(QLatin1String(row.key));
            QVERIFY2(definition, row.key);
            // Asked on its own before an editor is made, so a failure tells a missing registration
            // from an editor that could not be created.
            QVERIFY2(propertyEditorHost()->hasPropertyEditor(definition), row.key);
            // The value is declared before the editor that works on it, so the editor is destroyed
            // first and never outlives it.
            ProjectPropertyValue value(system, definition, QStringLiteral("Debug"), project);
            std::unique_ptr<PropertyEditor> editor = propertyEditorHost()->createPropertyEditor(&value, window);
            QVERIFY2(editor, row.key);
            QCOMPARE(QLatin1String(editor->metaObject()->className()), QLatin1String(row.editor));
        }
    }
};

// The test class is declared in this .cpp file with Q_OBJECT, so the moc output is included after
// it. Without that include the class would have no meta-object, and QTest finds its slots through
// that.
TESSARY_GUI_TEST_MAIN(TestLumoraWindow_)
#include "tst_lumorawindow.moc"
