/*
 * Tests how dock windows describe their default place and how their focus, show, hide and toggle
 * commands act. A DockingFixture made afresh for each run supplies the main window and a host that
 * logs calls as text. Commands are expected to end up in that log, while showDockWindow and
 * hideDockWindow act on the widget directly and leave it empty.
 */
#include "framework/docking/studiodockwindow.h"

#include "tests/framework/dockingtest.h"
#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"

#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

using frameworktest::DockingFixture;
using frameworktest::TestDockWindow;

class TestDockCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DockingFixture> m_fixture;

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DockingFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // A leading "^" stands for state 2, a leading "*" for 1 and no mark for 0. Only the first
    // character is removed, so "^*DockBottom" gives state 2 and the site "*DockBottom".
    void defaults_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("defaultSite");
        QTest::addColumn<int>("defaultState");
        QTest::newRow("raised") << "^DockRightTop" << "DockRightTop" << 2;
        QTest::newRow("shown") << "*DockBottom" << "DockBottom" << 1;
        QTest::newRow("hidden") << "DockLeftMiddle" << "DockLeftMiddle" << 0;
        QTest::newRow("only one mark is taken") << "^*DockBottom" << "*DockBottom" << 2;
        QTest::newRow("a mark alone") << "*" << "" << 1;
        QTest::newRow("empty") << "" << "" << 0;
    }

    void defaults()
    {
        QFETCH(QString, site);
        QFETCH(QString, defaultSite);
        QFETCH(int, defaultState);
        TestDockWindow dock(QStringLiteral("Memory"), "Memory", site);
        // The "::" is needed because the variables fetched above have the same names as the
        // functions and hide them.
        QCOMPARE(::defaultSite(&dock, QStringLiteral("Debug")), defaultSite);
        QCOMPARE(::defaultState(&dock, QStringLiteral("Debug")), defaultState);
    }

    // A widget that is no dock window, and a null pointer, both give an empty site and state 0.
    void defaultsOfOtherWidgets()
    {
        QWidget plain;
        QCOMPARE(::defaultSite(&plain, QStringLiteral("Debug")), QString());
        QCOMPARE(::defaultState(&plain, QStringLiteral("Debug")), 0);
        QCOMPARE(::defaultSite(nullptr, QStringLiteral("Debug")), QString());
        QCOMPARE(::defaultState(nullptr, QStringLiteral("Debug")), 0);
    }

    void showAndHideSetToggleQuietly_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("blockedBefore");
        QTest::newRow("show") << true << false;
        QTest::newRow("hide") << false << false;
        QTest::newRow("show, signals blocked before") << true << true;
        QTest::newRow("hide, signals blocked before") << false << true;
    }

    void showAndHideSetToggleQuietly()
    {
        QFETCH(bool, show);
        QFETCH(bool, blockedBefore);
        // Owned by the fixture's main window once setParent is called, so cleanup deletes it.
        auto *dock = new TestDockWindow(QStringLiteral("Memory"), "Memory");
        dock->setParent(m_fixture->mainWindow.get());
        StudioAction *toggle = dock->toggleCommand();
        {
            // Starts from the opposite state, so the call under test has something to change. The
            // blocker ends with the braces, before blockedBefore is applied and the spy is
            // attached.
            const QSignalBlocker preset(toggle);
            toggle->setChecked(!show);
            dock->setVisible(!show);
        }
        toggle->blockSignals(blockedBefore);
        QSignalSpy toggled(toggle, &QAction::toggled);
        if (show)
            dock->showDockWindow();
        else
            dock->hideDockWindow();
        QCOMPARE(toggle->isChecked(), show);
        QCOMPARE(dock->isHidden(), !show);
        QVERIFY(toggled.isEmpty());
        // The toggle's blocking must be put back as it was found, not simply switched off; the
        // rows with signals blocked beforehand tell the two apart.
        QCOMPARE(toggle->signalsBlocked(), blockedBefore);
        QVERIFY(m_fixture->host->calls.isEmpty());
        toggle->blockSignals(false);
    }

    void commandsReachTheHost_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("focus") << "Focus" << QStringList{QStringLiteral("focusWindow MemoryWindow")};
        QTest::newRow("show") << "Show" << QStringList{QStringLiteral("showWindow MemoryWindow")};
        QTest::newRow("hide") << "Hide" << QStringList{QStringLiteral("hideWindow MemoryWindow")};
        QTest::newRow("toggle on and off")
            << "Toggle"
            << QStringList{QStringLiteral("showWindow MemoryWindow"), QStringLiteral("hideWindow MemoryWindow")};
    }

    void commandsReachTheHost()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, calls);
        auto *dock = new TestDockWindow(QStringLiteral("&Memory"), "Memory");
        dock->setObjectName(QStringLiteral("MemoryWindow"));
        dock->setParent(m_fixture->mainWindow.get());
        StudioAction *target = nullptr;
        for (StudioAction *candidate :
             {dock->focusCommand(), dock->showCommand(), dock->hideCommand(), dock->toggleCommand()}) {
            // Command names are the verb plus the window's name, as in "FocusMemory"; the "&" of
            // the title does not get in. The log uses the window's object name, "MemoryWindow".
            if (candidate->objectName() == command + QStringLiteral("Memory"))
                target = candidate;
        }
        QVERIFY(target);
        // Only the toggle is checkable. It starts unchecked, so the first trigger asks for show
        // and the second for hide.
        if (target->isCheckable()) {
            // As a click on its menu entry or button does.
            target->trigger();
            target->trigger();
        } else {
            target->activate();
        }
        QCOMPARE(m_fixture->host->calls, calls);
    }

    void commandsOfAGoneWindowDoNothing()
    {
        auto *dock = new TestDockWindow(QStringLiteral("Memory"), "Memory");
        // QPointer turns null when its action is destroyed, so the check after the delete proves
        // that the commands outlived their window. Using them then must not touch the deleted
        // window or call the host.
        const QPointer<StudioAction> show = dock->showCommand();
        const QPointer<StudioAction> toggle = dock->toggleCommand();
        delete dock;
        QVERIFY(show && toggle); // the main window owns them
        show->activate();
        toggle->trigger();
        QVERIFY(m_fixture->host->calls.isEmpty());
    }

    // Windows are listed in order of creation and leave the list when destroyed. The exact
    // comparison needs no other dock window to be alive, so tests must not leave one behind.
    void dockWindowList()
    {
        auto first = std::make_unique<TestDockWindow>(QStringLiteral("One"), "One");
        auto second = std::make_unique<TestDockWindow>(QStringLiteral("Two"), "Two");
        QCOMPARE(StudioDockWindow::dockWindowList(), (QList<QWidget *>{first.get(), second.get()}));
        first.reset();
        QCOMPARE(StudioDockWindow::dockWindowList(), QList<QWidget *>{second.get()});
    }
};

TESSARY_GUI_TEST_MAIN(TestDockCommands)
#include "tst_dockcommands.moc"
