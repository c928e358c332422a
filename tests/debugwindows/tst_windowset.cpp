// The one maker of the debug windows: it makes the windows whose makers are
// registered in the order of its names table, with the table's titles and
// window names, registers those with session state under their window names
// in that order, and its references answer null once their window is gone.

#include "debugwindows/debugwindowset.h"
#include "debugwindows/model/debugwindownames.h"
#include "framework/documents/sessionobject.h"
#include "support/gui/guihost.h"
#include "tests/debugwindows/countingdisplaywindow.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/guitest.h"

#include <QDomDocument>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// A display window that keeps session state.
class SessionDisplayWindow : public CountingDisplayWindow, public SessionObject
{
public:
    SessionDisplayWindow(const QString &title, const char *windowName, QWidget *parent)
        : CountingDisplayWindow(true, title, windowName, parent)
    {
    }
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}
};

// The session file as the set meets it: every registration and removal in
// order.
class SessionRecordingHost : public WindowOnlyGuiHost
{
public:
    QStringList events;
    void addSessionObject(const QString &name, SessionObject *object) override
    {
        events << QStringLiteral("add ") + name;
        GuiHost::addSessionObject(name, object);
    }
    void removeSessionObject(SessionObject *object) override
    {
        events << QStringLiteral("remove ") + sessionObjects().key(object);
        GuiHost::removeSessionObject(object);
    }
};

DebugWindowSet::Maker windowMaker(bool withSession)
{
    return [withSession](QWidget *parent, const QString &title, const char *windowName) -> QWidget * {
        if (withSession)
            return new SessionDisplayWindow(title, windowName, parent);
        return new CountingDisplayWindow(true, title, windowName, parent);
    };
}

const char *const windowSetTestNames[] = {"BreakpointWindow", "Watch1Window", "LocalsWindow"};

} // namespace

class TestWindowSet : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDebugWindowHost> m_debugHost;
    std::unique_ptr<SessionRecordingHost> m_sessionHost;

private Q_SLOTS:
    void init()
    {
        m_debugHost = std::make_unique<TestDebugWindowHost>();
        setDebugWindowHost(m_debugHost.get());
        m_sessionHost = std::make_unique<SessionRecordingHost>();
        setGuiHost(m_sessionHost.get());
        // The library's own windows are not part of these tests.
        for (const DebugWindowName &name : debugWindowNames())
            DebugWindowSet::registerMaker(QLatin1String(name.windowName), nullptr);
        // Registered out of the table's order on purpose.
        QVERIFY(DebugWindowSet::registerMaker(QStringLiteral("BreakpointWindow"), windowMaker(true)));
        QVERIFY(DebugWindowSet::registerMaker(QStringLiteral("Watch1Window"), windowMaker(false)));
        QVERIFY(DebugWindowSet::registerMaker(QStringLiteral("LocalsWindow"), windowMaker(true)));
    }
    void cleanup()
    {
        for (const char *name : windowSetTestNames)
            DebugWindowSet::registerMaker(QLatin1String(name), nullptr);
        setGuiHost(nullptr);
        m_sessionHost.reset();
        m_debugHost.reset();
    }

    void makesWindowsInTableOrder()
    {
        QWidget mainWindow;
        auto *set = new DebugWindowSet(&mainWindow);
        QCOMPARE(DebugWindowSet::instance(), set);
        QStringList made;
        for (QWidget *window : set->windows())
            made << window->windowTitle() + QStringLiteral("/") + window->objectName();
        QCOMPARE(made, (QStringList{"Locals/LocalsWindow", "Watch 1/Watch1Window", "Breakpoints/BreakpointWindow"}));
        QCOMPARE(m_sessionHost->events, (QStringList{"add LocalsWindow", "add BreakpointWindow"}));
        QCOMPARE(set->window(QStringLiteral("Watch1Window"))->parentWidget(), &mainWindow);
        delete set;
        QVERIFY(!DebugWindowSet::instance());
    }

    // Made for a main window, the windows wait hidden until they are
    // docked: shown with the window, they would sit at its corner.
    void windowsWaitHiddenWithTheMainWindow()
    {
        QWidget mainWindow;
        DebugWindowSet set(&mainWindow, nullptr);
        mainWindow.resize(300, 200);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        QCOMPARE(set.windows().size(), 3);
        for (QWidget *made : set.windows())
            QVERIFY2(!made->isVisible(), qPrintable(made->objectName()));
    }

    void unknownNamesAreRefused()
    {
        QVERIFY(!DebugWindowSet::registerMaker(QStringLiteral("Watch5Window"), windowMaker(false)));
    }

    // The references follow their windows' lives, and a window that goes
    // leaves the session file.
    void referencesEndWithTheirWindows()
    {
        QWidget mainWindow;
        DebugWindowSet set(&mainWindow, nullptr);
        QPointer<QWidget> breakpoints = set.breakpointWindow();
        QVERIFY(breakpoints);
        QWidget *watch = set.window(QStringLiteral("Watch1Window"));
        set.setCurrentWatchWindow(watch);
        set.setActiveMemoryWindow(watch);
        QCOMPARE(set.currentWatchWindow(), watch);
        m_sessionHost->events.clear();

        delete breakpoints.data();
        QVERIFY(!set.breakpointWindow());
        QCOMPARE(m_sessionHost->events, QStringList{"remove BreakpointWindow"});
        delete watch;
        QVERIFY(!set.currentWatchWindow());
        QVERIFY(!set.activeMemoryWindow());
        QVERIFY(!set.window(QStringLiteral("Watch1Window")));
        QVERIFY(!set.callStackWindow());
        QVERIFY(!set.disassemblyWindow());
    }
};

TESSARY_GUI_TEST_MAIN(TestWindowSet)
#include "tst_windowset.moc"
