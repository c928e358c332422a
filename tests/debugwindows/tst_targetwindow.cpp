// The Targets window: the rows of the stored list, the enable rules of the
// seventeen target commands, the context menu and "ConnectMenu", badges and
// the presence scan, the Properties window link, the editing commands, and
// import, export and restore through the window, all driven with real key
// and mouse events where the user would use them.

#include "testdebugwindowhost.h"
#include "tests/guitest.h"
#include "tests/target/definitiontargets.h"
#include "tests/target/idlescanchain.h"

#include "debugwindows/targetconnectionchooser.h"
#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "properties/simplepropertiesdialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "support/installation.h"
#include "target/jtaginterface.h"
#include "target/targetdefinitionlist.h"
#include "target/targetswindowlink.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The order matters. enabledCommands() walks this table from the top, and the expected lists in
// enableRules_data() are compared with the result as ordered lists, so an entry moved here has to
// move there as well.
const char *const commandNames[] = {
    "TargetProperties",         "TargetConnectSelected",     "TargetDisconnectSelected", "TargetDisconnectConnected",
    "TargetReconnectSelected",  "TargetReconnectConnected",  "TargetResetSelected",      "TargetResetConnected",
    "BlankCheckAllConnected",   "EraseAllConnected",         "EraseMemoryRangeConnected", "LockAllConnected",
    "LockMemoryRangeConnected", "UnlockAllConnected",        "UnlockMemoryRangeConnected", "ExploreSelectedTarget",
    "ProgramConnectedTarget"};

// A kind with JTAG access that can explore its chain.
class ChainTarget : public DefinitionTarget, public IdleScanChain
{
public:
    // The DefinitionTarget base is listed and built first, so the pointer handed to IdleScanChain
    // already refers to a constructed target.
    explicit ChainTarget(TargetInterfaceHelperFunctions *host)
        : DefinitionTarget("Chain", 0, false, host), IdleScanChain(this)
    {
    }
};

// Makes a third kind beside those DefinitionKinds brings, so that the rules for exploring a chain
// have a target to apply to.
class ChainFactory : public TargetInterfaceFactory
{
public:
    explicit ChainFactory(TargetInterfaceHelperFunctions *host) : TargetInterfaceFactory(host)
    {
        // "Chain" is also the element name that threeTargets uses for its third entry, so the two
        // have to agree for that entry to load.
        addEntry("Chain", "chain");
    }
    // A new target per call, built on the helper functions the factory got in its constructor. The
    // caller owns it.
    std::unique_ptr<TargetInterface> create() override { return std::make_unique<ChainTarget>(helperFunctions()); }
};

// Settings, target kinds, host and installation of one test.
struct TargetFixture
{
    // Declared first because the initialisers of the settings below take paths from it. Members
    // are destroyed in reverse order, so the directory is still there while the others go.
    QTemporaryDir directory;
    LumoraEnvironmentSettings settings{false, directory.filePath(QStringLiteral("shared")),
                                       directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")}};
    DefinitionKinds kinds;
    // Takes the address of a member of kinds, and therefore has to be declared after it.
    ChainFactory chain{&kinds.host};
    TestDebugWindowHost host;

    // Sets up state that outlives a single test object: the debug window host, the install
    // directory and the message box queue. A test builds its fixture before its window, because
    // loading the window reads all of these.
    TargetFixture()
    {
        // Added after the kinds already registered, so Chain gets the last index. newTarget(0)
        // then still means Probe, and the "New Target Interface" submenu reads Probe, Simulator,
        // Chain.
        kinds.factories.add(&chain);
        host.factories = &kinds.factories;
        setDebugWindowHost(&host);
        // The installation is given as a program path within install/bin, while writeDefaults()
        // puts its file in the neighbouring install/targets, both under the temporary directory.
        QDir().mkpath(directory.filePath(QStringLiteral("install/bin")));
        setInstallDirectory(directory.filePath(QStringLiteral("install/bin/studio")), 1);
        set("Environment/Targets Window/Background Target Scan", "No");
        // The queue is shared by the whole program. An answer left from an earlier test would be
        // taken by a box of this one, and log() is compared with exact lists.
        MessageBoxAnswerQueue::clear();
    }
    // Tests declare the fixture before the window, so the window is destroyed first and can still
    // reach the host. Reversing the two declarations would have the window go after its host.
    ~TargetFixture()
    {
        setDebugWindowHost(nullptr);
        MessageBoxAnswerQueue::clear();
        // The functions set by tests capture local variables by reference. They must not stay
        // installed once the test has returned, or a later window would call into a dead stack
        // frame.
        TargetWindow::setFileQuestion({});
        TargetWindow::setDialogRunner({});
    }

    // Changes one environment setting by its full key. A key that is not found is passed over
    // without a failure, so a mistyped key shows up only in the checks that depend on the setting.
    static void set(const char *key, const QString &value)
    {
        if (EnvironmentPropertyValue *setting = environmentSetting(QLatin1String(key)))
            setting->setPropertyValue(value);
    }
    // Writes the default target definitions of the installation, with the entries placed inside
    // the objects element. Call it before the load that should see them. QVERIFY leaves just this
    // helper when it fails: the test is marked as failed, but the caller runs on.
    void writeDefaults(const QByteArray &entries)
    {
        QDir().mkpath(directory.filePath(QStringLiteral("install/targets")));
        QFile file(directory.filePath(QStringLiteral("install/targets/targets.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed, and so flushed, when the local QFile goes out of scope at the end of
        // the function. A load right after the call reads the complete text.
        file.write("<!DOCTYPE Lumora_Target_Definition_File>\n<objects>" + entries + "</objects>\n");
    }
    // Gives back the full path of the written file, or an empty string when it cannot be opened. A
    // file of the same name is overwritten.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(directory.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return file.fileName();
    }
    // The window over the stored list of these entries.
    std::unique_ptr<TargetWindow> window(const QByteArray &entries)
    {
        // Stored before the window exists, because load() below reads its rows from this setting
        // and not from an argument.
        TargetDefinitionList::setStoredList(QString::fromUtf8("<objects>" + entries + "</objects>"));
        auto made = std::make_unique<TargetWindow>(QStringLiteral("Targets"), QIcon(), "TargetWindow", nullptr,
                                                   "TargetWindow");
        // The instance is a plain pointer to the window the caller will own. When a test calls
        // window() twice, as sessionAttributes() does, the second window becomes the instance
        // while the first is still alive.
        TargetWindow::setInstance(made.get());
        made->load();
        return made;
    }
};

// The names come in the order of rows(), so comparing the result with a list checks the sorting as
// well as the contents.
QStringList rowNames(const TargetWindow &window)
{
    QStringList names;
    for (const TargetInterfaceListViewItem *row : window.rows())
        names << row->text(0);
    return names;
}

// Finds the first row whose first column equals the name, with case counting, or null. Where two
// rows share a name, as after two pastes, the second cannot be reached this way and the test walks
// rows() instead.
TargetInterfaceListViewItem *rowOf(const TargetWindow &window, const QString &name)
{
    for (TargetInterfaceListViewItem *row : window.rows())
        if (row->text(0) == name)
            return row;
    return nullptr;
}

// The window's rows as each timer event reaches the window, before it
// answers it: what the tick before left ("index 1: A=0 B=2 C=0").
class ScanRecorder : public QObject
{
public:
    // Needs no matching removal: Qt drops an event filter when the filter object is destroyed. The
    // window is kept by reference, so it has to outlive the recorder.
    explicit ScanRecorder(TargetWindow &window) : m_window(window) { window.installEventFilter(this); }
    QStringList seen;

    // The first state with the scan at `index`: the one its tick left.
    QString firstAt(int index) const
    {
        // The colon in the pattern keeps index 1 from matching index 10. With no match, value(0)
        // gives an empty string, which presenceScan() polls for.
        const QStringList found = seen.filter(QRegularExpression(QStringLiteral("^index %1:").arg(index)));
        return found.value(0);
    }

protected:
    // A filter runs before the watched object handles the event. For rows A, B and C the first
    // tick is recorded as "index 0: A=0 B=0 C=0", and the result of that tick appears in the
    // second record, "index 1: A=0 B=2 C=0".
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every timer event sent to the window itself is recorded, whichever of its timers it
        // belongs to. Records may therefore repeat an index, which is why firstAt() takes the
        // first one.
        if (watched == &m_window && event->type() == QEvent::Timer) {
            QString state = QStringLiteral("index %1:").arg(m_window.scanIndex());
            for (const TargetInterfaceListViewItem *row : m_window.rows())
                state += QStringLiteral(" %1=%2").arg(row->text(0)).arg(row->presentCount());
            seen.append(state);
        }
        // Returning false lets the event go on to the window. Returning true would swallow the
        // tick and the scan would stand still.
        return false;
    }

private:
    TargetWindow &m_window;
};

// The cast is unchecked. It relies on the kinds of the fixture making targets derived from
// DefinitionTarget, as ChainFactory does; a kind that does not would need a different helper. Null
// when there is no such row.
DefinitionTarget *targetOf(const TargetWindow &window, const QString &name)
{
    TargetInterfaceListViewItem *row = rowOf(window, name);
    return row ? static_cast<DefinitionTarget *>(row->target()) : nullptr;
}

// Names the enabled commands in table order. Comparing the result with a full list also proves
// that the commands left out are disabled.
QStringList enabledCommands(const TargetWindow &window)
{
    QStringList names;
    for (const char *name : commandNames)
        if (window.action(name)->isEnabled())
            names << QLatin1String(name);
    return names;
}

// A menu's entries: commands by name, others by text, "(off)" when
// disabled, "*" when checked, submenus with their entries in brackets.
QStringList describeMenu(const QMenu *menu)
{
    // Calls itself for submenus and adds marks in a fixed order: brackets, then "*", then "
    // (off)". A connection submenu with USB checked reads "&Select Target
    // Connection[USB*,TCP,Serial]", and a disabled paste entry reads "&Paste (off)".
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            entries << QStringLiteral("-");
            continue;
        }
        // The object name wins over the text because the text of a target command can carry a
        // target's name, while its object name stays the same. Entries without an object name keep
        // their "&" marks.
        QString entry = action->objectName().isEmpty() ? action->text() : action->objectName();
        if (action->menu())
            entry += u'[' + describeMenu(action->menu()).join(u',') + u']';
        if (action->isChecked())
            entry += u'*';
        if (!action->isEnabled())
            entry += QStringLiteral(" (off)");
        entries << entry;
    }
    return entries;
}

// Events sent through the window handle need an exposed window, so callers check the result before
// they click. The fixed size leaves room below a few rows for a click on empty space.
bool showWindow(TargetWindow &window)
{
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowExposed(&window);
}

// The point is in viewport coordinates. For a null row it lies 5 pixels above the lower edge of
// the viewport, which is empty only as long as the rows do not fill the window's height.
QPoint rowPoint(TargetWindow &window, QTreeWidgetItem *row)
{
    StudioListView *list = window.list();
    return row ? list->visualItemRect(row).center() : QPoint(10, list->viewport()->height() - 5);
}

// The menu a right click on the row (null: empty space) opens, read while
// it is open.
QStringList contextMenu(TargetWindow &window, QTreeWidgetItem *row)
{
    if (!showWindow(window))
        return {QStringLiteral("(window not exposed)")};
    // The click goes to the top-level window handle, so the point is translated from the viewport
    // to the window first.
    const QPoint at = window.list()->viewport()->mapTo(&window, rowPoint(window, row));
    QStringList entries;
    bool read = false;
    // Queued before the click on purpose. If the menu runs its own event loop, mouseClick() does
    // not return until the menu closes, and only a timer already waiting can read the menu and
    // close it.
    QTimer::singleShot(50, &window, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Set even when no popup is open, so the wait below ends at once and the caller gets an
        // empty list to compare.
        read = true;
        if (!menu)
            return;
        entries = describeMenu(menu);
        // An open popup would take the mouse and key events of whatever is tested next.
        menu->close();
    });
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    // Covers the case where mouseClick() returns before the 50 ms are over. The lambda writes to
    // locals of this function, so it should have run before the function is left.
    if (!QTest::qWaitFor([&] { return read; }, 2000))
        return {QStringLiteral("(no menu)")};
    return entries;
}

// One target for each kind: a probe with a choice of connections, a simulator without reset or
// memory commands, and a target with a scan chain.
const QByteArray threeTargets = "<Probe name=\"Board\"/><Simulator name=\"Sim\"/><Chain name=\"Scan\"/>";

} // namespace

// Every test function builds its own TargetFixture, so rows, settings and queued answers do not
// pass from one test to the next and the functions can be run singly or in another order.
class TestTargetWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The enabled states after a selection change: selected row, connected
    // target, busy target and the main window's state.
    void enableRules_data()
    {
        // The expected lists name every command that must be on; whatever they leave out must be
        // off. The two last columns are the target names that the "Selected" and "Connected"
        // commands put in their menu texts.
        QTest::addColumn<QString>("selected"); // empty: no current row
        QTest::addColumn<QString>("connected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("connectArgument");
        QTest::addColumn<QString>("connectedArgument");
        const QString p = QStringLiteral("TargetProperties");
        QTest::newRow("no row") << "" << "" << false << 0 << QStringList{} << "" << "";
        // Nothing is connected, so the commands for the connected target are off and their text
        // argument is empty, while connecting the selected row is possible.
        QTest::newRow("disconnected row") << "Board" << "" << false << 0
                                          << QStringList{p, "TargetConnectSelected"} << "Board" << "";
        QTest::newRow("connected")
            << "Board" << "Board" << false << 0
            << QStringList{p, "TargetDisconnectSelected", "TargetDisconnectConnected", "TargetReconnectSelected",
                           "TargetReconnectConnected", "TargetResetSelected", "TargetResetConnected",
                           "EraseAllConnected", "EraseMemoryRangeConnected", "ProgramConnectedTarget"}
            << "Board" << "Board";
        // A busy target keeps only its properties and the reset of the selected row. Disconnecting
        // and reconnecting are off, and so is TargetResetConnected, although both reset commands
        // would act on Board.
        QTest::newRow("busy") << "Board" << "Board" << true << 0 << QStringList{p, "TargetResetSelected"} << "Board"
                              << "Board";
        // Compared with the "connected" row, the reset of the connected target, both erase
        // commands and programming are gone, while disconnecting, reconnecting and the reset of
        // the selected row stay.
        QTest::newRow("debugging")
            << "Board" << "Board" << false << 3
            << QStringList{p, "TargetDisconnectSelected", "TargetDisconnectConnected", "TargetReconnectSelected",
                           "TargetReconnectConnected", "TargetResetSelected"}
            << "Board" << "Board";
        // The simulator offers neither reset command when connected, and no erase or program
        // command either.
        QTest::newRow("no reset bit")
            << "Sim" << "Sim" << false << 0
            << QStringList{p, "TargetDisconnectSelected", "TargetDisconnectConnected", "TargetReconnectSelected",
                           "TargetReconnectConnected"}
            << "Sim" << "Sim";
        // Separates the two families. "Selected" commands follow Sim, which is not connected and
        // so can be connected; "Connected" commands follow Board. The erase and program commands
        // are off here although Board has them on when it is also the selected row.
        QTest::newRow("another target connected")
            << "Sim" << "Board" << false << 0
            << QStringList{p, "TargetConnectSelected", "TargetDisconnectConnected", "TargetReconnectConnected",
                           "TargetResetConnected"}
            << "Sim" << "Board";
        // Exploring needs no connection: the command is on for a disconnected target that has a
        // scan chain, and the next row shows the state of the main window turning it off.
        QTest::newRow("JTAG target") << "Scan" << "" << false << 0
                                     << QStringList{p, "TargetConnectSelected", "ExploreSelectedTarget"} << "Scan" << "";
        QTest::newRow("JTAG target while debugging")
            << "Scan" << "" << false << 2 << QStringList{p, "TargetConnectSelected"} << "Scan" << "";
    }
    void enableRules()
    {
        QFETCH(QString, selected);
        QFETCH(QString, connected);
        QFETCH(bool, busy);
        QFETCH(int, state);
        QFETCH(QStringList, enabled);
        QFETCH(QString, connectArgument);
        QFETCH(QString, connectedArgument);
        TargetFixture fixture;
        auto window = fixture.window(threeTargets);
        // A connection has two sides, the target's own flag and the host's pointer. Both are set
        // by hand because nothing is really connected in this test.
        if (!connected.isEmpty()) {
            DefinitionTarget *target = targetOf(*window, connected);
            target->connected = true;
            fixture.host.connected = target;
        }
        fixture.host.targetBusy = busy;
        fixture.host.state = state;
        window->list()->setCurrentItem(selected.isEmpty() ? nullptr : rowOf(*window, selected));
        // Assigning the host's fields notifies nobody, and setting a current row that is current
        // already may signal nothing. The explicit call makes the window work out the states from
        // the values just set.
        window->targetSelectionChanged();
        QCOMPARE(enabledCommands(*window), enabled);
        QCOMPARE(window->action("TargetConnectSelected")->menuTextArgument(), connectArgument);
        // Checked with the selected and connected names differing in one data row, Sim and Board,
        // so a command that takes its name from the wrong target is caught.
        QCOMPARE(window->action("TargetDisconnectConnected")->menuTextArgument(), connectedArgument);
        QCOMPARE(window->action("TargetResetConnected")->menuTextArgument(), connectedArgument);
    }

    void contextMenus_data()
    {
        QTest::addColumn<QString>("row"); // empty: empty space
        QTest::addColumn<QString>("connected");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QStringList>("entries");
        // The submenu lists the kinds in the order of their factories, whether or not a target of
        // the kind is in the list; no chain target is loaded in this test.
        const QString kinds = QStringLiteral("&New Target Interface[Probe,Simulator,Chain]");
        const QString admin = QStringLiteral("&Admin[Re&store Default Targets,E&xport Target Definitions To XML...,"
                                             "&Import Target Definitions From XML...]");
        // The block that a probe's menu carries. Its first two entries are the erase commands, a
        // position that connectedMemory below relies on.
        const QStringList memory{"EraseAllConnected (off)", "EraseMemoryRangeConnected (off)",
                                 "BlankCheckAllConnected (off)", "LockAllConnected (off)",
                                 "LockMemoryRangeConnected (off)", "UnlockAllConnected (off)",
                                 "UnlockMemoryRangeConnected (off)"};
        QTest::newRow("probe, nothing connected")
            << "Board" << "" << false
            << QStringList{"&Select Target Connection[USB*,TCP,Serial]", "TargetConnectSelected",
                           "ExploreSelectedTarget (off)", "TargetDisconnectSelected (off)",
                           "TargetReconnectSelected (off)", "-", "TargetResetSelected (off)", "-"}
                   + memory
                   + QStringList{"-", "&Copy", "&Paste (off)", "De&lete", "Rena&me", "Make &Favorite", kinds, "-",
                                 admin, "-", "TargetProperties"};
        // Entries 0 and 1 lose their "(off)" once the probe is connected. Blank check, lock and
        // unlock stay off, as they do in the enable rules for Board.
        QStringList connectedMemory = memory;
        connectedMemory[0] = QStringLiteral("EraseAllConnected");
        connectedMemory[1] = QStringLiteral("EraseMemoryRangeConnected");
        // The connection submenu is absent while the probe is connected, and the target can be
        // neither deleted nor renamed. Making it a favourite is still allowed.
        QTest::newRow("probe connected")
            << "Board" << "Board" << false
            << QStringList{"TargetConnectSelected (off)", "ExploreSelectedTarget (off)", "TargetDisconnectSelected",
                           "TargetReconnectSelected", "-", "TargetResetSelected", "-"}
                   + connectedMemory
                   + QStringList{"-", "&Copy", "&Paste (off)", "De&lete (off)", "Rena&me (off)", "Make &Favorite",
                                 kinds, "-", admin, "-", "TargetProperties"};
        // A simulator has no connection submenu, and its memory block is left out altogether
        // instead of being shown disabled. The paste entry is on here because the row is run after
        // a copy.
        QTest::newRow("simulator without memory commands")
            << "Sim" << "" << true
            << QStringList{"TargetConnectSelected", "ExploreSelectedTarget (off)", "TargetDisconnectSelected (off)",
                           "TargetReconnectSelected (off)", "-", "TargetResetSelected (off)", "-", "&Copy",
                           "&Paste", "De&lete", "Rena&me", "Make &Favorite", kinds, "-", admin, "-",
                           "TargetProperties"};
        // Without a row under the mouse the menu holds just what needs no target: new, paste and
        // the admin entries.
        QTest::newRow("empty space") << "" << "" << false << QStringList{kinds, "&Paste (off)", "-", admin};
        QTest::newRow("empty space after a copy") << "" << "" << true << QStringList{kinds, "&Paste", "-", admin};
    }
    void contextMenus()
    {
        QFETCH(QString, row);
        QFETCH(QString, connected);
        QFETCH(bool, copied);
        QFETCH(QStringList, entries);
        TargetFixture fixture;
        auto window = fixture.window("<Probe name=\"Board\"/><Simulator name=\"Sim\"/>");
        if (!connected.isEmpty()) {
            targetOf(*window, connected)->connected = true;
            fixture.host.connected = targetOf(*window, connected);
        }
        // Sim is copied first and the tested row made current afterwards, so the paste entry has
        // to depend on the copy and not on the row under the mouse.
        if (copied) {
            window->list()->setCurrentItem(rowOf(*window, QStringLiteral("Sim")));
            window->copy();
        }
        QTreeWidgetItem *under = row.isEmpty() ? nullptr : rowOf(*window, row);
        window->list()->setCurrentItem(under);
        // Brings the commands up to date with the host's connected target, which was assigned
        // behind the window's back.
        window->targetSelectionChanged();
        // For the empty space the null row makes rowPoint() aim below the two rows.
        QCOMPARE(contextMenu(*window, under), entries);
    }

    // Choosing a connection of the submenu stores it.
    void selectTargetConnection()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Probe name=\"Board\"/>");
        QVERIFY(showWindow(*window));
        QTreeWidgetItem *row = rowOf(*window, QStringLiteral("Board"));
        bool chosen = false;
        // As in contextMenu(), the timer has to be waiting before the click. It gets the window as
        // context, so it does not fire once the window is gone.
        QTimer::singleShot(50, window.get(), [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions())
                if (action->menu() && action->text() == QLatin1String("&Select Target Connection")) {
                    // The submenu holds USB, TCP and Serial, so index 1 is TCP. USB is checked at
                    // the start, and choosing another entry makes the change visible.
                    action->menu()->actions().at(1)->trigger();
                    chosen = true;
                }
            menu->close();
        });
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          window->list()->viewport()->mapTo(window.get(), rowPoint(*window, row)));
        // The flag stays false if no popup or no such submenu turned up, so a missing menu fails
        // here and not as a wrong connection further down.
        QTRY_VERIFY(chosen);
        QCOMPARE(targetOf(*window, QStringLiteral("Board"))->connection(), QStringLiteral("TCP"));
        // The live target and the stored setting are checked separately: the choice has to be
        // written out at once, not at some later save.
        QVERIFY(TargetDefinitionList::storedList().contains(QLatin1String("Connection=\"TCP\"")));
    }

    void connectMenu()
    {
        TargetFixture fixture;
        // Listed as Beta, Alpha, so that the menu order expected below cannot come from the order
        // of the file.
        auto window = fixture.window("<Simulator name=\"Beta\"/><Simulator name=\"Alpha\"/>");
        DefinitionTarget *beta = targetOf(*window, QStringLiteral("Beta"));
        beta->connected = true;
        fixture.host.connected = beta;
        StudioPopupMenu *menu = window->targetMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("ConnectMenu"));
        // Emits the signal by name, which lets the menu fill itself without being shown and
        // without a popup loop to get out of.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        // Alphabetical as in the window, with the connected target checked. The entries appear by
        // their text, since describeMenu() falls back to it when there is no object name.
        QCOMPARE(describeMenu(menu), (QStringList{"Alpha", "Beta*"}));
        for (QAction *entry : menu->actions())
            QVERIFY(entry->isCheckable());
        // The first entry is Alpha, while Beta is still connected, so this also covers switching
        // from one target to another.
        menu->actions().first()->trigger();
        QVERIFY(fixture.host.calls.contains(QStringLiteral("connectTargetInterface Alpha 1")));
        QCOMPARE(fixture.host.connected, static_cast<TargetInterface *>(targetOf(*window, QStringLiteral("Alpha"))));
    }

    void badges_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("badge");
        // A single target shows the plain word and a number appears from two up, so 1 gives
        // "Present" and 3 gives "3 Present". A connection hides the count in both of the rows that
        // follow.
        QTest::newRow("absent") << 0 << false << QString();
        QTest::newRow("one present") << 1 << false << "Present";
        QTest::newRow("three present") << 3 << false << "3 Present";
        QTest::newRow("connected wins") << 3 << true << "Connected";
        QTest::newRow("connected, none present") << 0 << true << "Connected";
    }
    void badges()
    {
        QFETCH(int, present);
        QFETCH(bool, connected);
        QFETCH(QString, badge);
        TargetFixture fixture;
        // With the scan setting off, a selection change turns the counts to 0, and "Present" could
        // not appear.
        TargetFixture::set("Environment/Targets Window/Background Target Scan", "Yes");
        auto window = fixture.window("<Simulator name=\"Sim\"/>");
        DefinitionTarget *target = targetOf(*window, QStringLiteral("Sim"));
        target->present = present;
        target->connected = connected;
        // Brings the row up to date at once, so the badge can be read without waiting for a tick
        // of the scan.
        window->targetSelectionChanged();
        QCOMPARE(rowOf(*window, QStringLiteral("Sim"))->badgeText(0, 0), badge);
        QCOMPARE(rowOf(*window, QStringLiteral("Sim"))->badgeText(0, 1), QString());
    }

    // One row per tick, the second row first (the state the first tick
    // left is seen as the second comes, however late); with the setting off
    // every count turns 0 at the next selection change.
    void presenceScan()
    {
        TargetFixture fixture;
        TargetFixture::set("Environment/Targets Window/Background Target Scan", "Yes");
        auto window = fixture.window("<Simulator name=\"A\"/><Simulator name=\"B\"/><Simulator name=\"C\"/>");
        // No tick has been handled yet. The first one moves the index to 1 before it looks at a
        // row, which is why the second row comes first.
        QCOMPARE(window->scanIndex(), 0);
        // Installed before the event loop runs again, so the first tick cannot be missed.
        ScanRecorder scans(*window);
        for (TargetInterfaceListViewItem *row : window->rows())
            static_cast<DefinitionTarget *>(row->target())->present = 2;
        // Waits for a record, not for a time. However late the ticks come, the record at index 1
        // holds what the first tick left, so a slow machine does not change the result.
        QTRY_VERIFY_WITH_TIMEOUT(!scans.firstAt(1).isEmpty(), 5000);
        QCOMPARE(scans.firstAt(1), QStringLiteral("index 1: A=0 B=2 C=0"));
        // Row A has index 0 and is reached last, after B and C, when the index wraps round. A
        // count of 2 here means that the scan has been through the whole list.
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(*window, QStringLiteral("A"))->presentCount(), 2, 5000);
        TargetFixture::set("Environment/Targets Window/Background Target Scan", "No");
        // Switching the setting off does not clear the counts in this test by itself; the check is
        // made after the selection change that does.
        window->targetSelectionChanged();
        for (TargetInterfaceListViewItem *row : window->rows())
            QCOMPARE(row->presentCount(), 0);
    }

    void dockSites_data()
    {
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<QString>("site");
        // The leading "*" comes only for the exact name. The last row shows that the comparison
        // minds the case: "standard" gets the same site as any other perspective.
        QTest::newRow("standard") << "Standard" << "*DockRightMiddle";
        QTest::newRow("debug") << "Debug" << "DockRightMiddle";
        QTest::newRow("lower case") << "standard" << "DockRightMiddle";
    }
    void dockSites()
    {
        QFETCH(QString, perspective);
        QFETCH(QString, site);
        TargetFixture fixture;
        auto window = fixture.window("");
        QCOMPARE(window->dockSite(perspective), site);
    }

    void sessionAttributes()
    {
        TargetFixture fixture;
        auto window = fixture.window("");
        // The position carries the meaning: entry 1 is saved as programFileName, entry 4 as
        // programSize and entry 5 as programAction. Six different values make a swap visible.
        const QStringList choices{"Flash", "/tmp/app.hex", "Intel Hex", "0x8000000", "4096", "Program"};
        window->setProgrammingChoices(choices);
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("TargetWindow"));
        window->saveSessionState(document, element, QString());
        QCOMPARE(element.attribute(QStringLiteral("programFileName")), QStringLiteral("/tmp/app.hex"));
        QCOMPARE(element.attribute(QStringLiteral("programAction")), QStringLiteral("Program"));
        // A second window, so that the choices can only have come from the element and not from
        // what the first window remembers.
        auto restored = fixture.window("");
        restored->restoreSessionState(document, element, QString());
        QCOMPARE(restored->programmingChoices(), choices);
        QDomElement sparse = document.createElement(QStringLiteral("TargetWindow"));
        sparse.setAttribute(QStringLiteral("programSize"), QStringLiteral("16"));
        // Restoring replaces all six choices. The window still held the full set from the step
        // before, yet attributes that are absent come back as empty strings, and just the size, at
        // position 4, has a value.
        restored->restoreSessionState(document, sparse, QString());
        QCOMPARE(restored->programmingChoices(), (QStringList{"", "", "", "", "16", ""}));
    }

    // A double click and Return on a row connect it through the host.
    void doubleClickAndReturnConnect()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Sim\"/><Probe name=\"Board\"/>");
        QVERIFY(showWindow(*window));
        StudioListView *list = window->list();
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           list->viewport()->mapTo(window.get(), rowPoint(*window, rowOf(*window, QStringLiteral("Sim")))));
        // Compares the host's pointer with the row's target, so connecting a different target of
        // the same name would not pass.
        QTRY_COMPARE(fixture.host.connected, static_cast<TargetInterface *>(targetOf(*window, QStringLiteral("Sim"))));
        QVERIFY(fixture.host.calls.contains(QStringLiteral("showTargetOutput 1")));
        QCOMPARE(rowOf(*window, QStringLiteral("Sim"))->badgeText(0, 0), QStringLiteral("Connected"));
        // A key event acts on the current row of the list that has the focus, so both are set
        // before Return is sent.
        list->setFocus();
        list->setCurrentItem(rowOf(*window, QStringLiteral("Board")));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(fixture.host.connected, static_cast<TargetInterface *>(targetOf(*window, QStringLiteral("Board"))));
        // The filter matches any call containing the text. The exact list therefore shows that one
        // call, naming no target, came before the two connects, and that going from Sim to Board
        // took a single call with nothing between.
        QCOMPARE(fixture.host.calls.filter(QStringLiteral("connectTargetInterface")),
                 (QStringList{"connectTargetInterface (none) 1", "connectTargetInterface Sim 1",
                              "connectTargetInterface Board 1"}));
    }

    // F2 opens the name for editing; typing and Return rename the target
    // and store the list.
    void renameByTyping()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Sim\"/>");
        QVERIFY(showWindow(*window));
        StudioListView *list = window->list();
        list->setFocus();
        list->setCurrentItem(rowOf(*window, QStringLiteral("Sim")));
        QTest::keyClick(list, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        // The item view creates its editor as a child of the viewport. The lookup is repeated
        // because the editor need not be there as soon as the key is handled.
        QTRY_VERIFY((editor = list->viewport()->findChild<QLineEdit *>()) != nullptr);
        // Makes the typed text replace the old name whatever the editor had selected when it
        // opened.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Bench board"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(rowNames(*window), QStringList{"Bench board"});
        // The row, the target and the stored list are checked one by one, since an edit could
        // reach the cell alone.
        QCOMPARE(window->rows().first()->target()->name(), QStringLiteral("Bench board"));
        QVERIFY(TargetDefinitionList::storedList().contains(QLatin1String("name=\"Bench board\"")));
    }

    // Copy, delete the source, paste: "Copy Of " and the copied target's
    // values that are neither defaults nor read-only; values changed after
    // the copy are carried over; two pastes give two rows.
    void copyDeletePaste()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Probe name=\"Board\" Speed=\"250\" Serial=\"S-9\"/>");
        DefinitionTarget *source = targetOf(*window, QStringLiteral("Board"));
        // The serial number is read from the stored list even though it is read-only for the user.
        // Without this check its absence after the paste would prove nothing.
        QCOMPARE(source->serial.propertyValue(), QStringLiteral("S-9"));
        window->list()->setCurrentItem(rowOf(*window, QStringLiteral("Board")));
        window->copy();
        source->script.setPropertyValue(QStringLiteral("late.js"));
        // Answers are queued before the call that opens the box, because del() does not return
        // until the box has been answered.
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        window->del();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"About to delete Board"});
        QCOMPARE(rowNames(*window), QStringList());
        window->paste();
        // The copy is not used up by the first paste, and the name is not made unique: both rows
        // are called "Copy Of Board".
        window->paste();
        QCOMPARE(rowNames(*window), (QStringList{"Copy Of Board", "Copy Of Board"}));
        for (TargetInterfaceListViewItem *row : window->rows()) {
            auto *pasted = static_cast<DefinitionTarget *>(row->target());
            QVERIFY(pasted != source);
            // Speed was set in the list and script after the copy, so both differ from their
            // defaults and have to arrive. The serial number is read-only and falls back to
            // "none".
            QCOMPARE(pasted->speed.propertyValue(), QStringLiteral("250"));
            QCOMPARE(pasted->script.propertyValue(), QStringLiteral("late.js"));
            QCOMPARE(pasted->serial.propertyValue(), QStringLiteral("none"));
            QVERIFY(!row->favourite());
            QCOMPARE(row->typeName(), QByteArray("Probe"));
        }
        const QString stored = TargetDefinitionList::storedList();
        QCOMPARE(stored.count(QLatin1String("name=\"Copy Of Board\"")), 2);
        // The source is deleted and the pasted targets have the default serial number, so the
        // attribute must not be written at all.
        QVERIFY(!stored.contains(QLatin1String("Serial")));
    }

    void deleteAnswers_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("answer"); // 0: no box expected
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("yes") << false << int(StudioDialog::Yes) << QStringList{"Beta"};
        QTest::newRow("no") << false << int(StudioDialog::No) << QStringList{"Alpha", "Beta"};
        QTest::newRow("connected target stays") << true << 0 << QStringList{"Alpha", "Beta"};
    }
    void deleteAnswers()
    {
        QFETCH(bool, connected);
        QFETCH(int, answer);
        QFETCH(QStringList, rows);
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Alpha\"/><Simulator name=\"Beta\"/>");
        // Only the target's own flag is set and the host is told nothing, so the refusal to delete
        // has to come from the state of the target.
        targetOf(*window, QStringLiteral("Alpha"))->connected = connected;
        window->list()->setCurrentItem(rowOf(*window, QStringLiteral("Alpha")));
        // When no box is expected nothing is queued, and the size of the log below proves that
        // none was opened.
        if (answer)
            MessageBoxAnswerQueue::push({answer});
        window->del();
        QCOMPARE(rowNames(*window), rows);
        QCOMPARE(MessageBoxAnswerQueue::log().size(), answer ? 1 : 0);
        // The stored list has to agree with the rows for each answer, so a refused delete must not
        // have touched it.
        QCOMPARE(TargetDefinitionList::storedList().contains(QLatin1String("Alpha")), rows.contains("Alpha"));
    }

    // The connection chooser over Zeta (a favourite), Board A and Board B:
    // typed "boa" offers both boards highlighted over their first three
    // letters, an empty text all three with Zeta first and the connected
    // one marked; Return connects the current entry, unless the connected
    // target is busy, when the chooser only closes.
    void connectionChooserNarrowsAndConnects()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Board B\"/><Simulator name=\"Board A\"/>"
                                     "<Simulator favorite=\"Yes\" name=\"Zeta\"/>");
        // Stored as Board B, Board A, Zeta. The favourite goes first although its name sorts last,
        // and the rest follow by name.
        QCOMPARE(rowNames(*window), (QStringList{"Zeta", "Board A", "Board B"}));
        DefinitionTarget *boardB = targetOf(*window, QStringLiteral("Board B"));
        boardB->connected = true;
        ConnectionIterator iterator;
        const QList<MatchIterator::Match> all = iterator.matches(QString());
        QStringList shown;
        // Joined as text, badge and index. "Board B|Connected|2" is the third row of the window,
        // so the index refers to the order of the rows.
        for (const MatchIterator::Match &match : all)
            shown << match.text + u'|' + match.badge + u'|' + QString::number(match.index);
        QCOMPARE(shown, (QStringList{"Zeta||0", "Board A||1", "Board B|Connected|2"}));
        const QList<MatchIterator::Match> boards = iterator.matches(QStringLiteral("boa"));
        QCOMPARE(boards.size(), 2);
        // A range is a start and a length. "boa" matches "Boa" without regard to case, which gives
        // 0 and 3 for both boards.
        for (const MatchIterator::Match &match : boards)
            QCOMPARE(match.ranges, (QList<QPair<int, int>>{{0, 3}}));
        // The match may begin inside a word and run across the space: in "Board B" the text "rd b"
        // starts at 3 and is 4 long. "Board A" does not contain it, so the first match is Board B.
        QCOMPARE(iterator.matches(QStringLiteral("rd b")).first().ranges, (QList<QPair<int, int>>{{3, 4}}));

        // The busy pass comes first and must change nothing, so the second pass starts from the
        // same connections.
        for (const bool busy : {true, false}) {
            fixture.host.targetBusy = busy;
            fixture.host.calls.clear();
            // The chooser deletes itself on closing. The guarded pointer turns null when that has
            // happened, and the loop waits for this below instead of keeping an object of its own
            // to delete.
            QPointer<ConnectionSelector> chooser =
                new ConnectionSelector(nullptr, "ConnectionSelector", ConnectionSelector::popupFlags());
            chooser->setAttribute(Qt::WA_DeleteOnClose);
            QCOMPARE(chooser->windowFlags() & ConnectionSelector::popupFlags(), ConnectionSelector::popupFlags());
            chooser->show();
            QVERIFY(QTest::qWaitForWindowExposed(chooser.data()));
            QTest::keyClicks(chooser->lineEdit(), QStringLiteral("boa"));
            // Return acts on the current entry, so the list has to be narrowed to the two boards
            // first. Of these, Board A comes first and is the one connected.
            QTRY_COMPARE(chooser->listBox()->count(), 2);
            QTest::keyClick(chooser->lineEdit(), Qt::Key_Return);
            QTRY_VERIFY(!chooser);
            const QStringList connects = fixture.host.calls.filter(QStringLiteral("connectTargetInterface"));
            QCOMPARE(connects.size(), busy ? 0 : 1);
            // The space at the end of the prefix closes the name, so a longer name that begins
            // with "Board A" would not match. The argument after it is left open.
            if (!busy)
                QVERIFY2(connects.first().startsWith(QLatin1String("connectTargetInterface Board A ")),
                         qPrintable(connects.first()));
        }
    }

    void favouriteMovesToTheTopAndIsStored()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Alpha\"/><Simulator name=\"Beta\"/>");
        window->list()->setCurrentItem(rowOf(*window, QStringLiteral("Beta")));
        window->toggleFavorite();
        QCOMPARE(rowNames(*window), (QStringList{"Beta", "Alpha"}));
        // The list of targets has to follow the rows after they are sorted again, and not keep the
        // order of loading.
        QCOMPARE(window->targetInterfaces(),
                 (QList<TargetInterface *>{targetOf(*window, QStringLiteral("Beta")),
                                           targetOf(*window, QStringLiteral("Alpha"))}));
        QVERIFY(rowOf(*window, QStringLiteral("Beta"))->favourite());
        // A priority below that of ordinary rows is what lifts a favourite above them, whatever
        // the names are.
        QCOMPARE(rowOf(*window, QStringLiteral("Beta"))->sortPriority(), -1);
        QVERIFY(TargetDefinitionList::storedList().contains(
            QLatin1String("<Simulator favorite=\"Yes\" name=\"Beta\"/>")));
        // Acts on the current row without selecting it again, so Beta has to have stayed current
        // while it moved to the top.
        window->toggleFavorite();
        QCOMPARE(rowNames(*window), (QStringList{"Alpha", "Beta"}));
        QVERIFY(!TargetDefinitionList::storedList().contains(QLatin1String("\"Yes\"")));
    }

    void newTargetOfAKind()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Zed\"/>");
        window->newTarget(0);
        // The three kinds have the indexes 0 to 2, so 7 names none of them. The call has to be
        // ignored, as the two rows checked next show.
        window->newTarget(7);
        // A new target gets the name of its kind and is sorted in, so Probe stands before Zed
        // although it was added later.
        QCOMPARE(rowNames(*window), (QStringList{"Probe", "Zed"}));
        const QString stored = TargetDefinitionList::storedList();
        // The search begins at the favorite attribute and leaves open what the element holds
        // before it. The whole text is printed on failure.
        QVERIFY2(stored.contains(QLatin1String("favorite=\"No\" name=\"Probe\"/>")), qPrintable(stored));
        QVERIFY(stored.contains(QLatin1String("<Simulator favorite=\"No\" name=\"Zed\"/>")));
    }

    // The modal dialog edits the live values; a target without properties
    // opens none.
    void propertiesDialog_data()
    {
        QTest::addColumn<bool>("bare");
        QTest::addColumn<int>("runs");
        QTest::newRow("properties") << false << 1;
        QTest::newRow("no properties") << true << 0;
    }
    void propertiesDialog()
    {
        QFETCH(bool, bare);
        QFETCH(int, runs);
        TargetFixture fixture;
        // Set before the window is made, because the targets are created while the list is loaded.
        fixture.kinds.simulator.bare = bare;
        auto window = fixture.window("<Simulator name=\"Sim\"/>");
        int ran = 0;
        QString title;
        // Stands in for running the modal dialog, which would block the test. The value is changed
        // while the dialog counts as open, and the returned 1 tells the window that it was
        // accepted.
        TargetWindow::setDialogRunner([&](QDialog *dialog) {
            ++ran;
            title = dialog->windowTitle();
            targetOf(*window, QStringLiteral("Sim"))->speed.setPropertyValue(QStringLiteral("77"));
            return 1;
        });
        window->list()->setCurrentItem(rowOf(*window, QStringLiteral("Sim")));
        window->action("TargetProperties")->activate();
        QCOMPARE(ran, runs);
        QCOMPARE(title, runs ? QStringLiteral("Target Properties") : QString());
        // The change is made inside the runner, so it is in the stored list only if the window
        // stores after the dialog has ended. Without properties the runner is not called and
        // nothing changes.
        QCOMPARE(TargetDefinitionList::storedList().contains(QLatin1String("Speed=\"77\"")), runs == 1);
    }

    // A file that cannot be imported leaves the list and the stored
    // setting as they were and says why; a good one replaces the list.
    void importThroughTheWindow()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Mine\"/>");
        const QString before = TargetDefinitionList::storedList();
        QString offered;
        QStringList asked;
        // The variable is captured by reference: giving it another path later changes the next
        // answer without setting a new function.
        TargetWindow::setFileQuestion(
            [&](QWidget *, bool save, const QString &caption, const QString &name, const QString &filter) {
                asked << QStringLiteral("%1 %2 [%3] %4").arg(save).arg(caption, name, filter);
                return offered;
            });
        // The text breaks off inside a tag, so it cannot be parsed. Opening the file succeeds,
        // which makes this a failure of the contents.
        offered = fixture.writeFile(QStringLiteral("bad.xml"), "<!DOCTYPE Lumora_Target_Definition_File><objects><Sim");
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        window->importTargetDefinitions();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Target System"});
        // The old row must survive, so the file has to be read successfully before anything is
        // removed from the list.
        QCOMPARE(rowNames(*window), QStringList{"Mine"});
        QCOMPARE(TargetDefinitionList::storedList(), before);
        offered = fixture.writeFile(QStringLiteral("good.xml"), "<!DOCTYPE Lumora_Target_Definition_File>"
                                                                 "<objects><Probe name=\"B\"/><Simulator name=\"A\"/>"
                                                                 "</objects>");
        window->importTargetDefinitions();
        QCOMPARE(rowNames(*window), (QStringList{"A", "B"}));
        const QString stored = TargetDefinitionList::storedList();
        // The file names B before A. The stored list has them the other way round, so it is
        // written in the order of the rows and not copied from the file.
        QVERIFY(stored.indexOf(QLatin1String("name=\"A\"")) < stored.indexOf(QLatin1String("name=\"B\"")));
        QVERIFY(!stored.contains(QLatin1String("Mine")));
        // The leading 0 is the save flag, which tells a question for opening from one for saving,
        // and the empty brackets show that no file name is suggested.
        QCOMPARE(asked.first(), QStringLiteral("0 Import Target Definitions From XML File [] XML Files (*.xml);;All "
                                               "Files (*)"));
    }

    void exportThroughTheWindow()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Mine\"/>");
        // The file has to exist before the export, as that is what brings up the question about
        // overwriting.
        const QString path = fixture.writeFile(QStringLiteral("out.xml"), "old");
        QStringList asked;
        TargetWindow::setFileQuestion(
            [&](QWidget *, bool save, const QString &caption, const QString &name, const QString &) {
                asked << QStringLiteral("%1 %2 [%3]").arg(save).arg(caption, name);
                return path;
            });
        // The answer No must leave the file as it was; its old contents are read back below.
        MessageBoxAnswerQueue::push({StudioDialog::No});
        window->exportTargetDefinitions();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"File already exists"});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        // Closed before the second export, since some platforms do not let a file be replaced
        // while it is open.
        kept.close();
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        window->exportTargetDefinitions();
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Fixes the start of the written file: the document type, then the objects element with
        // its entries indented by one space.
        QVERIFY(written.readAll().startsWith("<!DOCTYPE Lumora_Target_Definition_File>\n<objects>\n <Simulator"));
        QCOMPARE(asked.first(), QStringLiteral("1 Export Target Definitions To XML File [targets.xml]"));
    }

    // Defaults come once; a deleted one comes back only with restore.
    void defaultsAndRestore()
    {
        TargetFixture fixture;
        // Written before the window is made, since the first load is the one that adds the
        // defaults to the empty list.
        fixture.writeDefaults("<Simulator name=\"One\"/><Probe name=\"Two\"/>");
        auto window = fixture.window("");
        QCOMPARE(rowNames(*window), (QStringList{"One", "Two"}));
        // The names of defaults once added are recorded apart from the list. This record is what
        // tells a default the user deleted from one that was never there.
        QCOMPARE(TargetDefinitionList::initialisedTargets(), (QStringList{"One", "Two"}));
        window->list()->setCurrentItem(rowOf(*window, QStringLiteral("One")));
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        window->del();
        // One is gone from the list but still in the record, so loading again must not bring it
        // back.
        window->load();
        QCOMPARE(rowNames(*window), QStringList{"Two"});
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        window->restoreDefaultTargets();
        // Only the last entry is looked at, because the log also holds the box of the delete
        // above.
        QCOMPARE(MessageBoxAnswerQueue::log().last(), QStringLiteral("Overwrite targets"));
        QCOMPARE(rowNames(*window), (QStringList{"One", "Two"}));
        QCOMPARE(TargetDefinitionList::initialisedTargets(), (QStringList{"One", "Two"}));
    }

    // Without target kinds the stored list and the record of defaults are
    // left alone; once there are kinds they are read.
    void noKindsLeaveTheStoredListAlone()
    {
        TargetFixture fixture;
        fixture.writeDefaults("<Simulator name=\"One\"/>");
        // Has to come after the constructor, which sets the factories, and before the window is
        // made and loaded.
        fixture.host.factories = nullptr;
        auto window = fixture.window("<Probe name=\"Board\"/>");
        QCOMPARE(rowNames(*window), QStringList());
        // Compared as a whole, so even writing the same targets back in another form would fail.
        // Saving an empty window here would lose the user's list.
        QCOMPARE(TargetDefinitionList::storedList(), QStringLiteral("<objects><Probe name=\"Board\"/></objects>"));
        QCOMPARE(TargetDefinitionList::initialisedTargets(), QStringList());
        window->newTarget(0);
        QCOMPARE(rowNames(*window), QStringList());
        fixture.host.factories = &fixture.kinds.factories;
        window->load();
        // One load now reads both sources: Board from the untouched list, and One as a default
        // whose name was not yet in the record.
        QCOMPARE(rowNames(*window), (QStringList{"Board", "One"}));
    }

    // A connected target that stays connected (the user kept the debugger)
    // leaves the list as it is.
    void loadWhileATargetStaysConnected()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Sim\"/>");
        DefinitionTarget *target = targetOf(*window, QStringLiteral("Sim"));
        target->connected = true;
        fixture.host.connected = target;
        // Makes the host hold on to its target when the window asks to let it go, as when the user
        // declines to stop debugging.
        fixture.host.keepConnected = true;
        // A list that differs from the rows, so that the check after the load can tell whether it
        // was read.
        TargetDefinitionList::setStoredList(QStringLiteral("<objects><Probe name=\"Other\"/></objects>"));
        window->load();
        QCOMPARE(rowNames(*window), QStringList{"Sim"});

        // Restore then keeps the list and stores it again, with the record
        // of defaults empty so that the next load adds them.
        fixture.writeDefaults("<Probe name=\"Default\"/>");
        // Marks the default as already added. If restore failed to clear the record, the last load
        // of this test would not add it.
        TargetDefinitionList::setInitialisedTargets({QStringLiteral("Default")});
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        window->restoreDefaultTargets();
        QCOMPARE(rowNames(*window), QStringList{"Sim"});
        // The setting held Other until now. Finding Sim shows that the rows were written over it.
        QVERIFY(TargetDefinitionList::storedList().contains(QLatin1String("name=\"Sim\"")));
        QCOMPARE(TargetDefinitionList::initialisedTargets(), QStringList());
        fixture.host.keepConnected = false;
        window->load();
        QCOMPARE(rowNames(*window), (QStringList{"Default", "Sim"}));
    }

    // Property changes of a row's target queue a refresh through the link,
    // none while the list loads; a load that fails leaves the flag down.
    void refreshThroughTheLink()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Sim\" Speed=\"12\"/>");
        QCOMPARE(TargetsWindowLink::window(), static_cast<QObject *>(window.get()));
        DefinitionTarget *target = targetOf(*window, QStringLiteral("Sim"));
        QCOMPARE(target->speed.propertyValue(), QStringLiteral("12"));
        // Behind the window's back: only a refresh shows the new name.
        target->setName(QStringLiteral("Renamed"));
        QCoreApplication::processEvents();
        // Events have been processed, so a refresh queued by the new name would have shown by now.
        // The old name proves that setting it queued none.
        QCOMPARE(window->action("TargetConnectSelected")->menuTextArgument(), QStringLiteral("Sim"));
        target->speed.setPropertyValue(QStringLiteral("13"));
        // The refresh is queued and not run directly by the property change, so the text still has
        // to be checked after the events are delivered.
        QCoreApplication::processEvents();
        QCOMPARE(window->action("TargetConnectSelected")->menuTextArgument(), QStringLiteral("Renamed"));

        TargetDefinitionList::setStoredList(QStringLiteral("<objects><Simulator"));
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        window->load();
        // A list that breaks off inside a tag is reported to the user in the same box as a failed
        // import.
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Target System"});
        // The flag is raised during a load and holds back refreshes. Left up after a failure, it
        // would stop later property changes from reaching the window.
        QVERIFY(!TargetsWindowLink::isLoading());
        // Here the rows are gone after the failure, unlike a failed import, which keeps them.
        QCOMPARE(rowNames(*window), QStringList());
    }

    // The host lets go of a connected target of a window that goes.
    void hostForgetsTheTargetsOfAWindowThatGoes()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Sim\"/><Simulator name=\"Other\"/>");
        window->list()->setCurrentItem(rowOf(*window, QStringLiteral("Sim")));
        window->connectSelectedTargetInterface();
        QVERIFY(fixture.host.connected);
        // The window is destroyed while the fixture and its host still exist. The targets go with
        // it, so a pointer kept by the host would refer to a deleted object.
        window.reset();
        QCOMPARE(fixture.host.connected, static_cast<TargetInterface *>(nullptr));
    }

    // The current row's live values in the Properties window: a change
    // there stores the list.
    void propertyValuesStoreTheList()
    {
        TargetFixture fixture;
        auto window = fixture.window("<Simulator name=\"Sim\"/>");
        DefinitionTarget *target = targetOf(*window, QStringLiteral("Sim"));
        // Wraps the target's own value and does not hold a second one: the default of 4000 is read
        // through it, and what is set through it arrives in the target.
        TargetWindowPropertyValue shown(&target->speed);
        QCOMPARE(shown.propertyValue(), QStringLiteral("4000"));
        shown.setPropertyValue(QStringLiteral("99"));
        QCOMPARE(target->speed.propertyValue(), QStringLiteral("99"));
        // The list is stored by setting the value through the wrapper alone, with no call to the
        // window in between.
        QVERIFY(TargetDefinitionList::storedList().contains(QLatin1String("Speed=\"99\"")));
        TargetWindowPropertyValue readOnly(&target->serial);
        // The wrapper passes on the read-only state of the value it wraps, which keeps the serial
        // number from being edited in the Properties window.
        QVERIFY(readOnly.isReadOnly());
    }
};

// The test class is declared in a source file and not in a header, so the generated moc file has
// to be included here, after the class, for its slots to be found.
TESSARY_GUI_TEST_MAIN(TestTargetWindow)
#include "tst_targetwindow.moc"
