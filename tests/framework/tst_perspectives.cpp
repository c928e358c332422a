/*
 * Docks test windows in areas under a named perspective and checks what WindowGroup stores in the
 * settings about each window's area and state, and how those records put the windows back. Tests
 * place pages either directly or through run(), which plays a list of steps; dock() and area()
 * create windows and areas on first mention, and stored() reads the result as "site/state". The
 * perspective set in the recording host decides where a placement is recorded, so a test that
 * changes it must do so before moving windows. Windows registered with DeferredDockWindows but not
 * made yet, and resetLayout(), are tested against the same areas.
 */
#include "framework/docking/windowgroup.h"

#include "framework/docking/deferreddockwindows.h"

#include "framework/docking/pagestate.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/settings.h"
#include "tests/framework/dockingtest.h"
#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <memory>

using frameworktest::DockingFixture;
using frameworktest::TestDockWindow;

namespace {

// One step: "add <page> <area> <state>" or "state <page> <state>".
struct Step
{
    // run() compares this with "add" alone; any other text is taken as a state change.
    const char *action;
    const char *page;
    // Read for "add" steps only, so "state" steps leave it empty.
    const char *area;
    // As the rows of recording_data() use it: 0 hides, 1 shows, 2 raises and 3 raises with focus.
    int state;
};

// Every key with its text and state, for comparing the store.
QStringList snapshot(const Settings &store)
{
    // The state is part of each entry, so a write that leaves the text alone but changes the state
    // still makes two snapshots differ.
    QStringList entries;
    for (auto it = store.entries().cbegin(); it != store.entries().cend(); ++it)
        entries.append(QStringLiteral("%1=%2 (%3)").arg(it.key(), it.value().text).arg(it.value().state));
    return entries;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace. It lets QList<Step> travel through the test table's QVariants.
Q_DECLARE_METATYPE(Step)

class TestPerspectives : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() for every test and every data row, so no window, area or setting is
    // carried from one to the next.
    std::unique_ptr<DockingFixture> m_fixture;
    // Looks windows up by title without owning them: the main window is their parent. A QPointer
    // turns null when its window is destroyed, so dock() then makes a new one instead of returning
    // a dangling pointer.
    QHash<QString, QPointer<TestDockWindow>> m_docks;

    frameworktest::RecordingHost &host() { return *m_fixture->host; }
    Settings *store() const { return m_fixture->settings->settingsStore(EnvironmentSettings::VersionStore); }

    // Finds or makes the window of a title. The site counts only when the window is made:
    // dock("Shown") after dock("Shown", "*DockLeftTop") returns the same window, and the default
    // site is ignored.
    TestDockWindow *dock(const QString &title, const QString &site = QStringLiteral("DockRightTop"))
    {
        if (TestDockWindow *made = m_docks.value(title))
            return made;
        auto *made = new TestDockWindow(title, title.toLatin1().constData(), site);
        made->setParent(m_fixture->mainWindow.get());
        m_docks.insert(title, made);
        return made;
    }

    // Finds or makes the area of a name. Creating it on demand lets steps name areas freely, but a
    // test in which restoring or resetting must find an area has to call this beforehand.
    WindowGroup *area(const QString &name)
    {
        if (WindowGroup *made = WindowGroup::groupByName(name))
            return made;
        return new WindowGroup(m_fixture->mainWindow.get(), name.toLatin1().constData(), name);
    }

    // "site/state" of the dock window's stored settings, "-" for a key not
    // stored (the default).
    QString stored(const QString &title, const QString &perspective)
    {
        // For title "Memory" and perspective "Debug" the two keys are
        // "Environment/Memory/Perspectives/Debug/Dock Site Host" and the same path ending in
        // "State".
        const QString stem = QStringLiteral("Environment/%1/Perspectives/%2/").arg(title, perspective);
        // Asking contains() first keeps a default apart from a stored text; value() alone would
        // not show whether anything had been written.
        const auto text = [this](const QString &key) {
            return store()->contains(key) ? store()->value(key) : QStringLiteral("-");
        };
        return text(stem + QStringLiteral("Dock Site Host")) + QLatin1Char('/') + text(stem + QStringLiteral("State"));
    }

    // Plays the steps in order. Pages are made here with the default site DockRightTop, which is
    // why placing one there leaves no stored site.
    void run(const QList<Step> &steps)
    {
        for (const Step &step : steps) {
            TestDockWindow *page = dock(QString::fromLatin1(step.page));
            // A "state" step needs an earlier "add" for its page, because the group found by
            // groupOf() is used without a null check.
            if (QByteArray(step.action) == "add")
                area(QString::fromLatin1(step.area))->addWidget(page, step.state);
            else
                WindowGroup::groupOf(page)->setPageState(page, step.state);
        }
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Placements are recorded
    // under "Debug" until a test sets another perspective.
    void init()
    {
        m_fixture = std::make_unique<DockingFixture>();
        host().perspective = QStringLiteral("Debug");
    }

    void cleanup()
    {
        // The lookup table is emptied before the fixture takes the main window and its child
        // windows down.
        m_docks.clear();
        m_fixture.reset();
        // Objects given to deleteLater() wait for an event loop that does not run between tests.
        // Sending the deferred deletes here destroys them now rather than in the middle of the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The expected texts have the form returned by stored(). A window that no step mentions is
    // expected as "-/-", nothing stored.
    void recording_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("memory");
        QTest::addColumn<QString>("watch");
        QTest::newRow("placing records the area")
            << QList<Step>{{"add", "Memory", "DockBottom", 2}} << "DockBottom/Active" << "-/-";
        // Watch joins with state 1 while Memory stays raised. "Show" is stored because it differs
        // from the default of a window whose site has no mark, which is hidden.
        QTest::newRow("shown beside the raised one")
            << QList<Step>{{"add", "Memory", "DockBottom", 2}, {"add", "Watch", "DockBottom", 1}}
            << "DockBottom/Active" << "DockBottom/Show";
        // One step on Watch has to change two records: Watch becomes Active, and Memory, which was
        // Active, falls back to Show.
        QTest::newRow("raising makes the others shown")
            << QList<Step>{{"add", "Memory", "DockBottom", 2}, {"add", "Watch", "DockBottom", 1},
                           {"state", "Watch", "", 2}}
            << "DockBottom/Show" << "DockBottom/Active";
        // State 3 has no text of its own. It is stored as "Active", just like state 2, so focus is
        // not part of the record.
        QTest::newRow("active with focus is recorded as active")
            << QList<Step>{{"add", "Memory", "DockBottom", 2}, {"add", "Watch", "DockBottom", 3}}
            << "DockBottom/Show" << "DockBottom/Active";
        QTest::newRow("hiding records the default, which is not stored")
            << QList<Step>{{"add", "Memory", "DockBottom", 2}, {"add", "Watch", "DockBottom", 1},
                           {"state", "Watch", "", 0}}
            << "DockBottom/Active" << "DockBottom/-";
        // The second step asks only for state 1, yet "Active" is expected, as Memory is alone in
        // DockLeftTop. The record follows the state the page ends up in, not the number passed.
        QTest::newRow("moving to another area")
            << QList<Step>{{"add", "Memory", "DockBottom", 2}, {"add", "Memory", "DockLeftTop", 1}}
            << "DockLeftTop/Active" << "-/-";
        QTest::newRow("the default site is not stored")
            << QList<Step>{{"add", "Memory", "DockRightTop", 2}} << "-/Active" << "-/-";
    }

    void recording()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, memory);
        QFETCH(QString, watch);
        run(steps);
        QCOMPARE(stored(QStringLiteral("Memory"), QStringLiteral("Debug")), memory);
        QCOMPARE(stored(QStringLiteral("Watch"), QStringLiteral("Debug")), watch);
        // The perspective stays "Debug" throughout, so a record under "Standard" would mean that a
        // placement was written to the wrong perspective.
        QCOMPARE(stored(QStringLiteral("Memory"), QStringLiteral("Standard")), QStringLiteral("-/-"));
    }

    // Records of "Debug" made there, then the windows moved in "Standard";
    // restoring "Debug" puts them back and writes nothing.
    void restoring()
    {
        // Leaves four kinds of record for "Debug": Memory shown, Watch active, Calls placed but
        // hidden, and Stray, whose site is replaced below.
        run({{"add", "Memory", "DockBottom", 1}, {"add", "Watch", "DockBottom", 2}, {"add", "Calls", "DockBottom", 1},
             {"state", "Calls", "", 0}, {"add", "Stray", "DockBottom", 1}});
        // Points the record at an area that does not exist, so restoring has nowhere to put Stray
        // and must leave it where it is.
        WindowGroup::dockSiteSetting(QStringLiteral("Debug"), dock(QStringLiteral("Stray")))
            ->setPropertyValue(QStringLiteral("NoSuchArea"));
        // Switched before the windows move. Otherwise the moves would overwrite the "Debug"
        // records that are to be restored.
        host().perspective = QStringLiteral("Standard");
        run({{"add", "Memory", "DockLeftTop", 2}, {"add", "Watch", "DockLeftTop", 1}, {"add", "Calls", "DockLeftTop", 1},
             {"add", "Stray", "DockLeftTop", 1}});
        TestDockWindow *calls = dock(QStringLiteral("Calls"));
        {
            // Checks the command without announcing it, so restoring has a checked state to
            // correct. The inner scope ends the blocking before the spy is set up; with signals
            // still blocked, the spy would stay empty whatever restoring did.
            const QSignalBlocker preset(calls->toggleCommand());
            calls->toggleCommand()->setChecked(true);
        }
        QSignalSpy toggled(calls->toggleCommand(), &QAction::toggled);

        // Taken after the edit of Stray's site and the moves in "Standard", so a difference later
        // can come only from restoring.
        const QStringList before = snapshot(*store());
        host().perspective = QStringLiteral("Debug");
        // Restores group by group through the member function; the next test uses the static
        // function that takes all the groups in one call.
        for (WindowGroup *group : WindowGroup::windowGroups())
            group->restorePerspective(QStringLiteral("Debug"));
        QCOMPARE(snapshot(*store()), before);
        // The restoring state must end with the call; this reads it after the last group has
        // finished.
        QVERIFY(!WindowGroup::restoringPerspective());

        WindowGroup *bottom = area(QStringLiteral("DockBottom"));
        QCOMPARE(bottom->activeWidget(), dock(QStringLiteral("Watch")));
        // Both the members and their order count here: Memory before Watch, as they were added
        // under "Debug". Calls is missing because its record says hidden.
        QCOMPARE(bottom->openWindows(), (QList<QWidget *>{dock(QStringLiteral("Memory")), dock(QStringLiteral("Watch"))}));
        // A hidden window still belongs to its recorded area. It is among the pages but not among
        // the open windows.
        QVERIFY(bottom->pages().contains(calls));
        QVERIFY(calls->isHidden());
        QVERIFY(!calls->toggleCommand()->isChecked());
        // The command went from checked to unchecked without emitting toggled, so a slot connected
        // to it does not take restoring for a click by the user.
        QVERIFY(toggled.isEmpty());
        QCOMPARE(WindowGroup::groupOf(dock(QStringLiteral("Stray"))), area(QStringLiteral("DockLeftTop")));
        // The host has logged no calls at all, from the placing or from the restoring.
        QCOMPARE(host().calls, QStringList());
    }

    // Restoring over every area asks each window not made yet once, before
    // the first area places anything, and the window it makes is placed at
    // its recorded area with the others.
    void restoringMakesWaitingWindowsOnce()
    {
        // The areas are made up front, so there are three places that could each ask for the
        // waiting windows.
        const QStringList areas{QStringLiteral("DockBottom"), QStringLiteral("DockLeftTop"),
                                QStringLiteral("DockRightTop")};
        for (const QString &name : areas)
            area(name);
        // "Shown" is shown by default in its area, "Unshown" (no mark) is not.
        QHash<QString, int> asked;
        // Counts the windows really made. The callbacks below hold this counter and the hash by
        // reference, so no registration may outlive this function.
        int made = 0;
        for (const auto &[name, site] : {std::pair{QStringLiteral("Shown"), QStringLiteral("*DockLeftTop")},
                                         std::pair{QStringLiteral("Unshown"), QStringLiteral("DockBottom")}}) {
            // The name and site are captured by copy, because the pairs they refer to are gone
            // when the loop ends, while the callbacks run later.
            DeferredDockWindows::add(
                m_fixture->mainWindow.get(), name, name,
                [&asked, name, site](const QString &) {
                    ++asked[name];
                    return site;
                },
                [this, &made, name, site]() -> QWidget * {
                    // The window is made through dock(), so looking its title up afterwards finds
                    // this one instead of making another.
                    ++made;
                    return dock(name, site);
                });
        }
        // One call covers all areas. Restoring area by area could ask a waiting window once for
        // each of them, giving 3 instead of the 1 expected below.
        WindowGroup::restorePerspective(WindowGroup::windowGroups(), QStringLiteral("Debug"));
        QCOMPARE(asked.value(QStringLiteral("Shown")), 1);
        QCOMPARE(asked.value(QStringLiteral("Unshown")), 1);
        QCOMPARE(made, 1);
        QVERIFY(!DeferredDockWindows::isDeferred(QStringLiteral("Shown")));
        // Asking is not making: Unshown was asked for its site, but with no record and no mark it
        // is not due to appear, so it goes on waiting.
        QVERIFY(DeferredDockWindows::isDeferred(QStringLiteral("Unshown")));
        QCOMPARE(WindowGroup::groupOf(dock(QStringLiteral("Shown"))), area(QStringLiteral("DockLeftTop")));
        QVERIFY(!WindowGroup::restoringPerspective());
        // Unshown was not made, so its registration still refers to the local counters and is
        // taken out before they disappear.
        DeferredDockWindows::remove(QStringLiteral("Unshown"));
    }

    // A window not made yet has its four commands from the start, Focus and
    // Show toggling with Shift as the window's own would; the window takes
    // the same commands over.
    void waitingWindowsCommandsAreTheWindows()
    {
        QObject *owner = m_fixture->mainWindow.get();
        DeferredDockWindows::add(owner, QStringLiteral("Later"), QStringLiteral("Later"),
                                 [](const QString &) { return QStringLiteral("DockBottom"); },
                                 [this]() -> QWidget * { return dock(QStringLiteral("Later")); });
        // Builds names such as "ToggleLater". Only direct children are searched, so an action that
        // belongs to a window inside the main window cannot be mistaken for the early command.
        const auto command = [owner](const char *prefix) {
            return owner->findChild<StudioAction *>(QLatin1String(prefix) + QStringLiteral("Later"),
                                                    Qt::FindDirectChildrenOnly);
        };
        StudioAction *toggle = command("Toggle");
        QVERIFY(toggle && toggle->isCheckable());
        QVERIFY(command("Hide") && !command("Hide")->isCheckable());
        QCOMPARE(command("Focus")->shiftAction(), toggle);
        QCOMPARE(command("Show")->shiftAction(), toggle);
        auto *made = qobject_cast<StudioDockWindow *>(DeferredDockWindows::make(QStringLiteral("Later")));
        QVERIFY(made);
        // The pointers are compared, so a new command with the same name and texts would not pass.
        QCOMPARE(made->toggleCommand(), toggle);
        QCOMPARE(made->focusCommand(), command("Focus"));
        QCOMPARE(made->focusCommand()->shiftAction(), toggle);
    }

    void keys()
    {
        // A title of its own: the settings of a title are made once, with
        // the defaults of the first window asking.
        TestDockWindow *memory = dock(QStringLiteral("Memory Map"), QStringLiteral("*DockBottom"));
        PropertyValue *site = WindowGroup::dockSiteSetting(QStringLiteral("Debug"), memory);
        PropertyValue *state = WindowGroup::stateSetting(QStringLiteral("Debug"), memory);
        QCOMPARE(site->propertyClass()->name(), QStringLiteral("Environment/Memory Map/Perspectives/Debug/Dock Site Host"));
        QCOMPARE(state->propertyClass()->name(), QStringLiteral("Environment/Memory Map/Perspectives/Debug/State"));
        // The default site "*DockBottom" is split in two: the name without its mark becomes the
        // site, and the mark "*" becomes the state "Show".
        QCOMPARE(site->propertyValue(), QStringLiteral("DockBottom"));
        QCOMPARE(state->propertyValue(), QStringLiteral("Show"));
        // The order matters as well: the positions 0, 1 and 2 agree with the state numbers that
        // hide, show and raise a page.
        QCOMPARE(state->propertyClass()->choices(),
                 (QStringList{QStringLiteral("Hide"), QStringLiteral("Show"), QStringLiteral("Active")}));
        QCOMPARE(site->propertyClass()->page(), QStringLiteral("(Internal)"));
        // Asking again must return the same object; a second one for the same key could hold a
        // different value.
        QCOMPARE(WindowGroup::dockSiteSetting(QStringLiteral("Debug"), memory), site);

        // Names with "/" keep their own settings.
        TestDockWindow *slashed = dock(QStringLiteral("B/C"));
        TestDockWindow *plain = dock(QStringLiteral("C"));
        PropertyValue *first = WindowGroup::dockSiteSetting(QStringLiteral("A"), slashed);
        PropertyValue *second = WindowGroup::dockSiteSetting(QStringLiteral("A/B"), plain);
        // Joined with "/", perspective "A" with title "B/C" and perspective "A/B" with title "C"
        // both read "A/B/C". A lookup by such a joined text would hand out one setting for both.
        QVERIFY(first != second);
        QCOMPARE(first->propertyClass()->name(), QStringLiteral("Environment/B/C/Perspectives/A/Dock Site Host"));
        QCOMPARE(second->propertyClass()->name(), QStringLiteral("Environment/C/Perspectives/A/B/Dock Site Host"));
    }

    void windowsOfOneTitleShareSettings()
    {
        TestDockWindow *first = dock(QStringLiteral("Memory"));
        // Built directly, since dock() would return the first window for the same title.
        auto *second = new TestDockWindow(QStringLiteral("Memory"), "Memory2");
        second->setParent(m_fixture->mainWindow.get());
        QCOMPARE(WindowGroup::dockSiteSetting(QStringLiteral("Debug"), second),
                 WindowGroup::dockSiteSetting(QStringLiteral("Debug"), first));
        // Placing the second window is read back through the first: the record belongs to the
        // title, not to the window object.
        area(QStringLiteral("DockBottom"))->addWidget(second, PageActive);
        QCOMPARE(WindowGroup::dockSiteSetting(QStringLiteral("Debug"), first)->propertyValue(),
                 QStringLiteral("DockBottom"));
    }

    void retitledWindowUsesItsNewTitle()
    {
        run({{"add", "Memory", "DockBottom", 2}});
        TestDockWindow *memory = dock(QStringLiteral("Memory"));
        // Stored before the new title is set, so the text is already there when the setting of
        // "Memory 1" is first asked for.
        store()->setValue(QStringLiteral("Environment/Memory 1/Perspectives/Debug/Dock Site Host"),
                          QStringLiteral("DockLeftTop"));
        memory->setWindowTitle(QStringLiteral("Memory 1"));
        QCOMPARE(WindowGroup::dockSiteSetting(QStringLiteral("Debug"), memory)->propertyValue(),
                 QStringLiteral("DockLeftTop"));
        area(QStringLiteral("DockLeftBottom"))->addWidget(memory, PageActive);
        QCOMPARE(stored(QStringLiteral("Memory 1"), QStringLiteral("Debug")), QStringLiteral("DockLeftBottom/Active"));
        // Placing the window under its new title must leave the record made under the old one
        // untouched.
        QCOMPARE(stored(QStringLiteral("Memory"), QStringLiteral("Debug")), QStringLiteral("DockBottom/Active"));
    }

    // Covers each form of default site: "*" shows the window in its area, "^" raises it, no mark
    // places it hidden, and an unknown area leaves it where it is.
    void resetLayout()
    {
        for (const char *name : {"DockRightTop", "DockBottom", "DockLeftMiddle"})
            area(QString::fromLatin1(name));
        TestDockWindow *shown = dock(QStringLiteral("Output"), QStringLiteral("*DockBottom"));
        TestDockWindow *raised = dock(QStringLiteral("Build"), QStringLiteral("^DockBottom"));
        TestDockWindow *top = dock(QStringLiteral("Project"), QStringLiteral("^DockRightTop"));
        TestDockWindow *hidden = dock(QStringLiteral("Disk"), QStringLiteral("DockLeftMiddle"));
        TestDockWindow *nowhere = dock(QStringLiteral("Lost"), QStringLiteral("^NoSuchArea"));
        area(QStringLiteral("DockLeftTop"))->addWidget(shown, PageActive);
        area(QStringLiteral("DockLeftTop"))->addWidget(nowhere, PageActive);
        // Output was added as active, but Lost was then raised over it, so its state fell to Show.
        // That is the default for a "*" site and is therefore not stored, which leaves
        // "DockLeftTop/-".
        QCOMPARE(stored(QStringLiteral("Output"), QStringLiteral("Debug")), QStringLiteral("DockLeftTop/-"));

        WindowGroup::resetLayout(QStringLiteral("Debug"));
        WindowGroup *bottom = area(QStringLiteral("DockBottom"));
        QVERIFY(bottom->openWindows().contains(shown));
        QCOMPARE(bottom->activeWidget(), raised);
        QCOMPARE(area(QStringLiteral("DockRightTop"))->activeWidget(), top);
        WindowGroup *left = area(QStringLiteral("DockLeftMiddle"));
        // A window without a mark is still moved into its default area, but as a hidden page.
        QVERIFY(left->pages().contains(hidden));
        QVERIFY(!left->openWindows().contains(hidden));
        QCOMPARE(WindowGroup::groupOf(nowhere), area(QStringLiteral("DockLeftTop")));
        // Recorded as the current perspective's layout: back to the
        // defaults, which are not stored.
        QCOMPARE(stored(QStringLiteral("Output"), QStringLiteral("Debug")), QStringLiteral("-/-"));
        QCOMPARE(stored(QStringLiteral("Build"), QStringLiteral("Debug")), QStringLiteral("-/-"));
        QCOMPARE(stored(QStringLiteral("Disk"), QStringLiteral("Debug")), QStringLiteral("-/-"));
        // Nothing is stored for the state any more, yet the setting answers "Show", the default
        // taken from the "*" mark.
        QCOMPARE(WindowGroup::stateSetting(QStringLiteral("Debug"), shown)->propertyValue(), QStringLiteral("Show"));
    }
};

TESSARY_GUI_TEST_MAIN(TestPerspectives)
#include "tst_perspectives.moc"
