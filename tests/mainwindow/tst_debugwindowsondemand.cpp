// The debug windows of the real product window are made on first need: right
// after the start only those the start itself shows or keeps state in exist,
// while every window's commands are there for the menus and look-ups; a
// command makes its window, docked where a perspective would have put it,
// and a session's state for a window not made yet makes it and reaches it.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "debugwindows/debugwindowset.h"
#include "debugwindows/model/debugwindownames.h"
#include "debugwindows/watchwindow.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/sessionobject.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"

#include <QDomDocument>

namespace {

// The windows the start makes: the Breakpoints window holds the editors'
// breakpoint marks, and the Standard perspective shows the Targets window.
const QStringList madeAtStart = {QStringLiteral("BreakpointWindow"), QStringLiteral("TargetWindow")};

const QStringList commandPrefixes = {QStringLiteral("Focus"), QStringLiteral("Show"), QStringLiteral("Hide"),
                                     QStringLiteral("Toggle")};

CommandAction *command(const QString &name)
{
    return qobject_cast<CommandAction *>(commandTable ? commandTable->findCommand(name) : nullptr);
}

// The element's attributes and children as text, its own name left out.
QString stateText(const QDomElement &element)
{
    QDomDocument copy;
    QDomElement renamed = copy.importNode(element, true).toElement();
    renamed.setTagName(QStringLiteral("state"));
    copy.appendChild(renamed);
    return copy.toString(1);
}

} // namespace

class TestDebugWindowsOnDemand : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

    QWidget *madeWindow(const QString &windowName) const
    {
        return m_product->window()->findChild<QWidget *>(windowName);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->window(), qPrintable(m_product->error));
    }

    // Runs first, on the window as the start left it.
    void startMakesOnlyWhatItNeeds()
    {
        QStringList made;
        QStringList withoutCommands;
        for (const DebugWindowName &name : debugWindowNames()) {
            const QString windowName = QLatin1String(name.windowName);
            if (madeWindow(windowName) && !madeAtStart.contains(windowName))
                made.append(windowName);
            for (const QString &prefix : commandPrefixes) {
                if (!command(prefix + windowName))
                    withoutCommands.append(prefix + windowName);
            }
        }
        QVERIFY2(made.isEmpty(), qPrintable(made.join(QLatin1Char(' '))));
        QVERIFY2(withoutCommands.isEmpty(), qPrintable(withoutCommands.join(QLatin1Char(' '))));
        for (const QString &windowName : madeAtStart)
            QVERIFY2(madeWindow(windowName), qPrintable(windowName));
    }

    void commandMakesItsWindow_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("Watch 2 by Show") << "Watch2Window" << "Show";
        QTest::newRow("Disassembly by Focus") << "DisassemblyWindow" << "Focus";
        QTest::newRow("Memory 3 by Toggle") << "Memory3Window" << "Toggle";
        QTest::newRow("Registers 2 by Show") << "Registers2Window" << "Show";
        QTest::newRow("Calculator by Show") << "CalcpadWindow" << "Show";
        QTest::newRow("Trace by Toggle") << "TraceWindow" << "Toggle";
    }

    void commandMakesItsWindow()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, prefix);
        QVERIFY(!madeWindow(windowName));
        CommandAction *fired = command(prefix + windowName);
        QVERIFY(fired);
        QVERIFY(fired->isEnabled());
        if (fired->isCheckable())
            fired->setChecked(true);
        else
            fired->activate();
        QApplication::processEvents();
        QWidget *made = madeWindow(windowName);
        QVERIFY(made);
        QVERIFY(made->isVisible());
        // Docked in an area, as a perspective places it, never loose at the
        // main window's corner.
        QVERIFY(WindowGroup::groupOf(made));
        QCOMPARE(DebugWindowSet::instance()->madeWindow(windowName), made);
        // The window took the commands over: Hide hides it, and firing Show
        // again shows the same window, no second one.
        command(QStringLiteral("Hide") + windowName)->activate();
        QApplication::processEvents();
        QVERIFY(!made->isVisible());
        command(QStringLiteral("Show") + windowName)->activate();
        QApplication::processEvents();
        QVERIFY(made->isVisible());
        QCOMPARE(m_product->window()->findChildren<QWidget *>(windowName), QList<QWidget *>{made});
    }

    // A caller that needs a window (the editor's Add Watch, Locate Memory)
    // gets it made; one that only tells made windows does not make it.
    void askingForAWindowMakesIt()
    {
        DebugWindowSet *set = DebugWindowSet::instance();
        QVERIFY(set);
        QVERIFY(!set->madeWindow(QStringLiteral("GlobalsWindow")));
        QWidget *globals = set->window(QStringLiteral("GlobalsWindow"));
        QVERIFY(globals);
        QCOMPARE(madeWindow(QStringLiteral("GlobalsWindow")), globals);
        QVERIFY(WindowGroup::groupOf(globals));
        QVERIFY(!globals->isVisible());
    }

    // The main window's own needs of the Disassembly window (a stop with no
    // source, Switch Debug Mode) go through the set, which makes a window
    // not made yet (askingForAWindowMakesIt), not through the made ones.
    void mainWindowAsksTheSetForTheDisassembly()
    {
        DebugWindowSet *set = DebugWindowSet::instance();
        QVERIFY(set);
        QWidget *disassembly = StudioDebugWindows::disassemblyWindow();
        QVERIFY(disassembly);
        QCOMPARE(disassembly, set->window(QStringLiteral("DisassemblyWindow")));
        QVERIFY(StudioDebugWindows::disassemblyEditor());
    }

    // The state a session file holds for a window not made yet makes it and
    // is the window's; an element without state leaves it unmade and is
    // written back as it was.
    void sessionStateReachesALaterWindow()
    {
        DebugWindowSet *set = DebugWindowSet::instance();
        auto *source = qobject_cast<WatchWindow *>(set->window(QStringLiteral("Watch1Window")));
        QVERIFY(source);
        source->addWatch(QStringLiteral("counter + 1"));
        QDomDocument document;
        QDomElement saved = document.createElement(QStringLiteral("Watch3Window"));
        source->saveSessionState(document, saved, QString());
        QVERIFY(saved.hasChildNodes() || saved.hasAttributes());

        SessionObject *kept = guiHost()->sessionObjects().value(QStringLiteral("Watch3Window"));
        QVERIFY(kept);
        QVERIFY(!madeWindow(QStringLiteral("Watch3Window")));
        kept->restoreSessionState(document, saved, QString());
        auto *later = qobject_cast<WatchWindow *>(madeWindow(QStringLiteral("Watch3Window")));
        QVERIFY(later);
        QCOMPARE(guiHost()->sessionObjects().value(QStringLiteral("Watch3Window")), static_cast<SessionObject *>(later));
        QDomElement again = document.createElement(QStringLiteral("Watch3Window"));
        later->saveSessionState(document, again, QString());
        QCOMPARE(stateText(again), stateText(saved));

        SessionObject *empty = guiHost()->sessionObjects().value(QStringLiteral("Watch4Window"));
        QVERIFY(empty);
        QDomElement none = document.createElement(QStringLiteral("Watch4Window"));
        empty->restoreSessionState(document, none, QString());
        QVERIFY(!madeWindow(QStringLiteral("Watch4Window")));
        QDomElement written = document.createElement(QStringLiteral("Watch4Window"));
        empty->saveSessionState(document, written, QString());
        QCOMPARE(stateText(written), stateText(none));
    }

    // The Debug perspective shows its windows: those not made yet are made
    // for it and placed.
    void perspectiveMakesTheWindowsItShows()
    {
        LumoraWindow *window = m_product->window();
        QVERIFY(!madeWindow(QStringLiteral("CallStackWindow")));
        const QString before = window->perspective();
        window->setPerspective(QStringLiteral("Debug"));
        QApplication::processEvents();
        // Open in their areas (a page that is not raised is open but not
        // visible).
        for (const char *shown : {"CallStackWindow", "LocalsWindow", "Memory1Window", "Registers1Window"}) {
            QWidget *made = madeWindow(QLatin1String(shown));
            QVERIFY2(made, shown);
            WindowGroup *area = WindowGroup::groupOf(made);
            QVERIFY2(area && area->openWindows().contains(made), shown);
        }
        QVERIFY(madeWindow(QStringLiteral("Registers1Window"))->isVisible());
        QVERIFY(!madeWindow(QStringLiteral("FrameBuffer2Window")));
        window->setPerspective(before);
        QApplication::processEvents();
        QVERIFY(!madeWindow(QStringLiteral("CallStackWindow"))->isVisible());
    }

    // Runs last: it makes every window. A window not made yet has a place in
    // the session file exactly when the window it becomes keeps session
    // state, so no state is lost before it is made nor kept for a window
    // that has none.
    void waitingWindowsKeepStateAsTheirWindowsDo()
    {
        DebugWindowSet *set = DebugWindowSet::instance();
        int waiting = 0;
        for (const DebugWindowName &name : debugWindowNames()) {
            const QString windowName = QLatin1String(name.windowName);
            if (madeWindow(windowName) || !command(QStringLiteral("Toggle") + windowName))
                continue;
            ++waiting;
            const bool placeKept = guiHost()->sessionObjects().contains(windowName);
            QWidget *made = set->window(windowName);
            QVERIFY2(made, name.windowName);
            QCOMPARE(placeKept, dynamic_cast<SessionObject *>(made) != nullptr);
            if (placeKept)
                QCOMPARE(guiHost()->sessionObjects().value(windowName), dynamic_cast<SessionObject *>(made));
        }
        QVERIFY(waiting > 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestDebugWindowsOnDemand)
#include "tst_debugwindowsondemand.moc"
