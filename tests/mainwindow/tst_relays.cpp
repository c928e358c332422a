/*
 * Drives a TestStudioWindow through its public calls and checks the visible result: pages raised,
 * hidden and focused in docking areas, status bar messages and settings, signals passed between
 * the window and its code editors, and a command activation delivered later by an event. The tests
 * build their own StudioSettings and window, so neither is handed from one test to the next. The
 * settings object is declared before the window, which makes it outlive the window when the test
 * returns.
 */
#include "editor/core/codeedit.h"
#include "framework/docking/hud.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/locateinterface.h"
#include "mainwindow/studiowindow/deferredaction.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/controls/studiostatusbar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// A window that steps through locations, for the last-locate record.
class LocateWidget : public QWidget, public LocateInterface
{
public:
    // Stepping can stay empty because the test compares only which widget was recorded.
    void locateNext() override {}
    void locatePrevious() override {}
};

// A command whose activation the deferred event delivers.
class Command : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void activated();
};

// The key has to name an existing boolean setting, as the looked-up object is dereferenced
// directly.
bool settingValue(StudioSettings &settings, const char *key)
{
    return settings.settings->setting(QLatin1String(key))->booleanValue();
}

} // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data supplies the rows for
// the one it is named after.
class TestRelays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showWindowRevealsHudAndRaisesPage()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        HUD *frame = window.newFloatingFrame(&window);
        WindowGroup *area = frame->middleGroup();
        auto *first = new QLineEdit;
        auto *second = new LocateWidget;
        // The locate page goes in behind the active line edit, so it can become the active widget
        // later only if showWindow raises it.
        area->addWidget(first, PageActive);
        area->addWidget(second, PageShown);
        // Hiding the whole frame means showWindow has two things to do: reveal the frame and raise
        // the page inside it.
        frame->hide();
        QVERIFY(!frame->isVisible());

        window.showWindow(second, false);
        QVERIFY(frame->isVisible());
        QCOMPARE(area->activeWidget(), second);
        // Neither locate method has been called, so showing the page is enough to record it.
        QCOMPARE(window.lastLocateWindow(), second);
    }

    void showWindowOfDockWindowGoesThroughArea()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        WindowGroup *area = window.bottomLeftGroup();
        auto *dock = new QWidget;
        dock->setObjectName(QStringLiteral("Dock"));
        auto *other = new QWidget;
        area->addWidget(dock, PageShown);
        area->addWidget(other, PageActive);
        // Confirms that the dock page starts behind the other one; otherwise the check after
        // showWindow would prove nothing.
        QCOMPARE(area->activeWidget(), other);
        window.showWindow(dock);
        QCOMPARE(area->activeWidget(), dock);
        QVERIFY(dock->isVisible());
    }

    void focusComesBackWhenFocusOnShowIsOff()
    {
        StudioSettings settings;
        TestStudioWindow window;
        auto *edit = new QLineEdit;
        window.editLeftGroup()->addWidget(edit, PageActive);
        auto *page = new QLineEdit;
        window.bottomLeftGroup()->addWidget(page, PageShown);
        window.show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks need an active window first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        window.setFocusOnShow(false);
        window.showWindow(page, true);
        QVERIFY(page->isVisible());
        // The page is shown although focus was requested for it, yet the focus is still in the
        // editor area. The direct focusWindow call below is held back by the same switch.
        QCOMPARE(QApplication::focusWidget(), edit);
        window.focusWindow(page);
        QCOMPARE(QApplication::focusWidget(), edit);

        // Repeating the same call with the switch on shows that the page can take focus, so the
        // earlier result came from the switch.
        window.setFocusOnShow(true);
        window.showWindow(page, true);
        QCOMPARE(QApplication::focusWidget(), page);
    }

    void focusWindowEndsAtLastProxy()
    {
        StudioSettings settings;
        TestStudioWindow window;
        auto *outer = new QWidget;
        auto *middle = new QLineEdit(outer);
        auto *inner = new QLineEdit(outer);
        outer->setFocusProxy(middle);
        // The chain is outer to middle to inner. Two links are needed: code that followed just one
        // proxy would stop at middle and fail the check.
        middle->setFocusProxy(inner);
        window.bottomLeftGroup()->addWidget(outer, PageShown);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.focusWindow(outer);
        QCOMPARE(QApplication::focusWidget(), inner);
        // A null window is accepted and leaves the focus where it was.
        window.focusWindow(nullptr);
        QCOMPARE(QApplication::focusWidget(), inner);
    }

    void hideAndToggle()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        auto *page = new QWidget;
        window.bottomLeftGroup()->addWidget(page, PageActive);
        window.showWindow(page);
        QVERIFY(page->isVisible());
        window.hideWindow(page);
        QVERIFY(!page->isVisible());
        // Three toggles from the hidden state give visible, hidden, visible, so both directions
        // are covered and showing works a second time.
        window.toggleWindow(page);
        QVERIFY(page->isVisible());
        window.toggleWindow(page);
        QVERIFY(!page->isVisible());
        window.toggleWindow(page);
        QVERIFY(page->isVisible());

        // Outside any area the widget itself is hidden and shown.
        auto *loose = new QWidget(window.centralWidget());
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        loose->show();
        window.hideWindow(loose);
        // isHidden() reports the widget's own state, while isVisible() would also depend on its
        // ancestors.
        QVERIFY(loose->isHidden());
        window.setVisible(loose, true);
        QVERIFY(!loose->isHidden());
    }

    void emptyMessageClearsStickyAndShown()
    {
        StudioSettings settings;
        TestStudioWindow window;
        StudioStatusBar *bar = window.studioStatusBar();
        bar->error(QStringLiteral("Build failed"));
        QCOMPARE(bar->messageText(), QStringLiteral("Build failed"));
        // The qualified call runs StudioWindow's own version, whatever TestStudioWindow may
        // override. The message appears as the current one after the error text was set.
        window.StudioWindow::showMessage(QStringLiteral("Working"));
        QCOMPARE(bar->currentMessage(), QStringLiteral("Working"));
        // One empty message clears both texts: the error read through messageText() and "Working"
        // read through currentMessage().
        window.StudioWindow::showMessage(QString());
        QCOMPARE(bar->messageText(), QString());
        QCOMPARE(bar->currentMessage(), QString());
    }

    void copyStatusBarMessage()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.StudioWindow::showMessage(QStringLiteral("Line 12 copied"));
        window.copyStatusBarMessage();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Line 12 copied"));
    }

    void statusBarToggles_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("key");
        // Each row pairs a method, invoked by name without arguments, with the setting it must
        // flip. The method name doubles as the row's tag in the test output.
        const char *const rows[][2] = {
            {"toggleStatusBar", "Environment/Status Bar"},
            {"toggleTargetDeviceStatusDisplay", "Environment/General/Status Bar/Show Target"},
            {"toggleBuildStatusDisplay", "Environment/General/Status Bar/Show Build Status"},
            {"toggleInsertOverwriteStatusDisplay", "Environment/General/Status Bar/Show Insert Mode"},
            {"toggleReadOnlyStatusDisplay", "Environment/General/Status Bar/Show Read Only"},
            {"toggleCaretPositionStatusDisplay", "Environment/General/Status Bar/Show Caret Pos"},
            {"toggleTimeDisplay", "Environment/General/Status Bar/Show Time"},
            {"toggleStatusBarSizeGrip", "Environment/General/Status Bar/Show Size Grip"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }

    void statusBarToggles()
    {
        QFETCH(QString, slot);
        QFETCH(QString, key);
        StudioSettings settings;
        TestStudioWindow window;
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the call.
        const bool before = settingValue(settings, key.toLatin1().constData());
        // invokeMethod returns false when no method matches, so a misspelt name in the table fails
        // here at run time.
        QVERIFY(QMetaObject::invokeMethod(&window, slot.toLatin1().constData()));
        QCOMPARE(settingValue(settings, key.toLatin1().constData()), !before);
        // The second toggle must restore the start value: a setting that begins true reads false,
        // then true again.
        QVERIFY(QMetaObject::invokeMethod(&window, slot.toLatin1().constData()));
        QCOMPARE(settingValue(settings, key.toLatin1().constData()), before);
    }

    void statusBarShowAndHide()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // Hiding comes first so that the true read after showStatusBar is a change from a known
        // false.
        window.hideStatusBar();
        QCOMPARE(settingValue(settings, "Environment/Status Bar"), false);
        window.showStatusBar();
        QCOMPARE(settingValue(settings, "Environment/Status Bar"), true);
    }

    void editorLinesRelayNeedsACodeEditor()
    {
        StudioSettings settings;
        TestStudioWindow window;
        auto *editor = new CodeEdit(&window);
        // The relayed signal carries the editor's path, so the document needs one before the
        // emission.
        inspect(editor).document().setPath(Path(QStringLiteral("/tmp/relay.c")));
        window.addEditor(editor, nullptr);
        QSignalSpy lines(&window, &StudioWindow::fileLinesChanged);
        // The two numbers differ, so swapped arguments would be noticed.
        Q_EMIT editor->numberOfLinesChanged(4, 2);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).at(0).value<Path>(), Path(QStringLiteral("/tmp/relay.c")));
        QCOMPARE(lines.at(0).at(1).toInt(), 4);
        QCOMPARE(lines.at(0).at(2).toInt(), 2);
        // Called directly instead of through an editor's signal, the relay has no code editor to
        // take a path from and emits nothing; the count stays at 1.
        window.editorLinesChanged(1, 1);
        QCOMPARE(lines.size(), 1);
    }

    void breakpointRelaysReachEveryEditor()
    {
        StudioSettings settings;
        TestStudioWindow window;
        int repaints[2] = {0, 0};
        for (int &count : repaints) {
            auto *editor = new CodeEdit(&window);
            // The capture refers to the array element itself, so each hook keeps its own counter
            // after the loop iteration ends. Partial repaints add nothing.
            inspect(editor).paintState().rowRepaint.setPaintHook([&count](bool whole) { count += whole ? 1 : 0; });
            window.addEditor(editor, nullptr);
        }
        window.invalidateDebugBreakPointCache();
        QCOMPARE(repaints[0], 1);
        QCOMPARE(repaints[1], 1);
        // Neither editor was given this path, yet both repaint as a whole, taking each counter
        // from 1 to 2.
        window.sourceBreakpointStateChanged(Path(QStringLiteral("/tmp/a.c")), 1);
        QCOMPARE(repaints[0], 2);
        QCOMPARE(repaints[1], 2);
    }

    // The activation waits for the event loop, runs once, and a command
    // deleted before the delivery is skipped (run under ASan, a use after
    // free would be reported here).
    void deferredActivation()
    {
        StudioSettings settings;
        TestStudioWindow window;
        Command command;
        QSignalSpy activations(&command, &Command::activated);
        window.postDeferredActivation(&command);
        QCOMPARE(activations.size(), 0);
        // Delivers the queued events at once, without entering an event loop.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(activations.size(), 1);
        // A second pass finds nothing left to deliver, which is how running once is checked.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(activations.size(), 1);

        auto *doomed = new Command;
        bool fired = false;
        connect(doomed, &Command::activated, this, [&fired] { fired = true; });
        window.postDeferredActivation(doomed);
        // The deletion has to fall between posting and delivery, as that is the case under test.
        delete doomed;
        QCoreApplication::sendPostedEvents();
        QVERIFY(!fired);
    }
};

TESSARY_GUI_TEST_MAIN(TestRelays)
#include "tst_relays.moc"
